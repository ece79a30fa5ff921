/*
 * Builds a column of two rows, the background buttons above and the grid slider with its reset
 * button below, and ties the slider to the active page. Values travel both ways: showing or
 * refreshing the palette copies the page's spacing into the slider, and a slider move goes through
 * sliderValueChanged to the page and to OvSettings::gridSpacing. The slider is wired up only at
 * the first show, and init has to run before setActions, which needs the action row.
 */
#include "palettes/OvBackgroundPalette.h"

#include "app/OvApplication.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QSlider>

namespace {

constexpr int gridRowSpacing = 16;
constexpr int resetButtonSize = 24;

const char sliderStyle[] =
    "QSlider::groove:horizontal {\tborder: 1px solid #999999;\theight: 8px;"
    "\tbackground: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #B1B1B1, stop:1 #c4c4c4);\tmargin: 2px 0;}"
    "\tQSlider::handle:horizontal {\tbackground: #fff;\tborder: 1px solid #5c5c5c;\twidth: 18px;"
    "\tmargin: -2px 0;\tborder-radius: 3px;}";

OvGraphicsScene *activePage()
{
    return OvBoardServices::instance()->activeScene();
}

} // namespace

OvBackgroundPalette::OvBackgroundPalette(const QList<QAction *> &actions, QWidget *parent)
    : OvActionPalette(parent)
{
    init();
    setActions(actions);
}

void OvBackgroundPalette::init()
{
    clearLayout();
    // A widget holds one layout at a time: while an old one is still set, the new QVBoxLayout
    // would not be installed.
    delete layout();

    resetState();
    mButtonSize = QSize(128, 128);

    mMainLayout = new QVBoxLayout(this);
    mActionLayout = new QHBoxLayout;
    mGridLayout = new QHBoxLayout;
    mMainLayout->addLayout(mActionLayout);
    mMainLayout->addLayout(mGridLayout);

    mSlider = new QSlider(Qt::Horizontal, this);
    mSlider->setStyleSheet(QString::fromLatin1(sliderStyle));
    mSlider->setMinimum(OvSettings::minimumGridSize);
    mSlider->setMaximum(OvSettings::maximumGridSize);
    mSlider->setSingleStep(2);
    // Reports values while the handle is being dragged, so the page's grid follows at once.
    mSlider->setTracking(true);

    mLabel = new QLabel(tr("Grid size"), this);
    mLabel->setStyleSheet(QStringLiteral("QLabel {color: white;}"));

    QAction *resetAction = OvApplication::mainWindow->actionDefaultGridSize;
    mResetButton = createPaletteButton(resetAction, this);
    mResetButton->setFixedSize(resetButtonSize, resetButtonSize);
    mActions.append(resetAction);
    connect(resetAction, &QAction::triggered, this, &OvBackgroundPalette::defaultBackgroundGridSize);

    mGridLayout->addSpacing(gridRowSpacing);
    mGridLayout->addWidget(mLabel);
    mGridLayout->addWidget(mSlider);
    mGridLayout->addWidget(mResetButton);
    mGridLayout->addSpacing(gridRowSpacing);

    updateLayout();
}

void OvBackgroundPalette::setActions(const QList<QAction *> &actions)
{
    mActionButtons.clear();
    for (QAction *action : actions)
        addAction(action);
    actionChanged();
}

void OvBackgroundPalette::addAction(QAction *action)
{
    OvActionPaletteButton *button = createPaletteButton(action, this);
    mActionLayout->addWidget(button);
    mActions.append(action);
}

void OvBackgroundPalette::updateLayout()
{
    updateMargins();
}

int OvBackgroundPalette::activePageGridSize() const
{
    OvGraphicsScene *page = activePage();
    // With no page the slider's own value comes back, so setting the slider to it changes nothing.
    return page ? page->backgroundGridSize() : mSlider->value();
}

void OvBackgroundPalette::showEvent(QShowEvent *event)
{
    backgroundChanged();
    // Set before connecting: the first show does not write the page's value back.
    mSlider->setValue(activePageGridSize());
    // The palette can be shown many times; the unique connection keeps one slider move from being
    // handled more than once.
    connect(mSlider, &QSlider::valueChanged, this, &OvBackgroundPalette::sliderValueChanged, Qt::UniqueConnection);
    OvActionPalette::showEvent(event);
}

void OvBackgroundPalette::refresh()
{
    backgroundChanged();
    mSlider->setValue(activePageGridSize());
}

void OvBackgroundPalette::backgroundChanged()
{
}

void OvBackgroundPalette::sliderValueChanged(int value)
{
    if (OvGraphicsScene *page = activePage())
        page->setBackgroundGridSize(value);
    // Set even when no page is active.
    OvSettings::gridSpacing = value;
}

void OvBackgroundPalette::defaultBackgroundGridSize()
{
    mSlider->setValue(OvSettings::resetGridSize);
    // setValue reaches the page only if the slider moves and is already connected; the direct call
    // covers the other cases.
    sliderValueChanged(OvSettings::resetGridSize);
}
