#include "palettes/OvStylusPalette.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QLayout>

namespace {

const QSize toolIconSize(50, 50);

// A palette's own copy of a main window action.
QAction *copyOf(QAction *source, QWidget *owner)
{
    auto *action = new QAction(owner);
    OvActionPalette::copyActionProperties(action, source);
    return action;
}

} // namespace

OvStylusPalette::OvStylusPalette(QWidget *parent, Qt::Orientation orientation)
    : OvActionPalette(Qt::TopRightCorner, parent, orientation)
{
    // The floating palette's show handler and the button layout know it by name.
    setObjectName(QStringLiteral("StylusPalette"));

    OvMainWindow *w = OvApplication::mainWindow;
    // Parented to the main window, which deletes them.
    mPen = copyOf(w->actionPen, w);
    mEraser = copyOf(w->actionEraser, w);
    mMarker = copyOf(w->actionMarker, w);
    mSelector = copyOf(w->actionSelector, w);
    mHand = copyOf(w->actionHand, w);
    mZoomIn = copyOf(w->actionZoomIn, w);
    mZoomOut = copyOf(w->actionZoomOut, w);
    mPointer = copyOf(w->actionPointer, w);
    mLine = copyOf(w->actionLine, w);
    mText = copyOf(w->actionText, w);
    mCapture = copyOf(w->actionCapture, w);

    setButtonIconSize(toolIconSize);
    setActions({mPen, mEraser, mMarker, mLine, mPointer, mSelector, mHand, mZoomIn, mZoomOut, mText, mCapture,
                w->actionVirtualKeyboard});

    if (OvPlatformUtils::hasVirtualKeyboard()) {
        // The keyboard button shows and hides the keyboard whatever the tool:
        // it stays out of the tools' group.
        mButtonGroup = new QButtonGroup(this);
        mButtonGroup->setExclusive(true);
        for (int i = 0; i < mButtons.size() - 1; ++i)
            mButtonGroup->addButton(mButtons.at(i), i);
        connect(mButtonGroup, &QButtonGroup::idClicked, this, &OvActionPalette::buttonGroupClicked);
    } else {
        groupActions();
    }

    // The grip's margins come before the size is taken, so that the palette
    // is fitted to the layout it keeps.
    updateMargins();
    adjustSizeAndPosition(true, true);
    initPosition();

    for (OvActionPaletteButton *button : qAsConst(mButtons))
        connect(button, &OvActionPaletteButton::doubleClicked, this,
                QOverload<>::of(&OvStylusPalette::stylusToolDoubleClicked));

    OvApplication::stylusPalettes.append(this);
}

OvStylusPalette::~OvStylusPalette()
{
    const int entry = OvApplication::stylusPalettes.indexOf(this);
    if (entry >= 0)
        OvApplication::stylusPalettes[entry] = nullptr;
}

QList<QAction *> OvStylusPalette::toolActions() const
{
    return {mPen, mEraser, mMarker, mSelector, mHand, mZoomIn, mZoomOut, mPointer, mLine, mText, mCapture};
}

void OvStylusPalette::initPosition()
{
    // With the toolbar's column layout the palette manager places it.
    if (OvSettings::settings()->appToolBarOrientationVertical->get().toBool() || !parentWidget())
        return;
    const QWidget *parent = parentWidget();
    setCustomPosition(true);
    moveInsideParent(QPoint(parent->width() / 2 - width() / 2, parent->height() - border() - height()));
}

void OvStylusPalette::updateMargins()
{
    setGripMargins(orientation());
}

void OvStylusPalette::stylusToolDoubleClicked()
{
    // The first click of the double click checked the button already.
    emit stylusToolDoubleClicked(mButtonGroup->checkedId() - 1);
}

void OvStylusPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    paintWithGrip(orientation());
}
