/*
 * Builds the board's page panel: the page strip on top, a row with counter and clock, and a
 * toolbar that takes over the main window's page buttons. The window must have created those
 * buttons before this constructor runs, since they are looked up only once. Afterwards the panel
 * changes through setPageNumber, which converts scene indexes to page numbers, and through a timer
 * that rewrites the clock. The clock's pattern comes from clockFormat, which needs no instance, so
 * other palettes can use it too.
 */
#include "palettes/OvPageNavigationWidget.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentNavigator.h"
#include "mainwindow/OvMainWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QTimerEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString pageNumberStyle = QStringLiteral(
    "QLabel { color: #7F7F7F; background-color: transparent; border: none; font-family: Calibri; "
    "font-weight: bold; font-size: 20px }");
const QString clockStyle = QStringLiteral(
    "QLabel {color: #7F7F7F; background-color: transparent; text-align: center; font-family: Calibri; "
    "font-weight: bold; font-size: 20px}");
const QString toolBarStyle = QStringLiteral("background: #7F7F7F; border-radius: 2px;");
constexpr int toolBarHeight = 64;
constexpr int toolBarIconSize = 42;
constexpr int clockInterval = 1000;

// One of these on each side of the buttons shares the free width equally and so keeps them in the
// middle.
QWidget *expandingSpacer()
{
    auto *spacer = new QWidget;
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return spacer;
}

// The main window's page buttons on the toolbar, their entries kept by the
// window. The buttons start hidden, so each entry is shown. A toolbar gives
// its icon size only to the buttons it makes itself.
void addPageButtons(QToolBar *toolBar)
{
    OvMainWindow *window = OvApplication::mainWindow;
    // Without a main window the toolbar is still built, with nothing but its spacers.
    if (!window)
        return;
    // Each button is paired with the address of the window's action pointer, so that the loop can
    // store the new action in the window itself.
    const struct {
        QToolButton *button;
        QAction **entry;
    } buttons[] = {{window->pagesButton, &window->pagesAction},
                   {window->previousPageButton, &window->previousPageAction},
                   {window->nextPageButton, &window->nextPageAction}};
    // Visibility is set on the action that addWidget returns, because a toolbar shows and hides
    // its widgets through their actions. A missing button is skipped and its action pointer stays
    // as it was.
    for (const auto &page : buttons) {
        if (!page.button)
            continue;
        page.button->setIconSize(QSize(toolBarIconSize, toolBarIconSize));
        page.button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        *page.entry = toolBar->addWidget(page.button);
        (*page.entry)->setVisible(true);
    }
    if (window->documentNewDocumentButton)
        window->documentNewDocumentButton->setEnabled(true);
}

} // namespace

OvPageNavigationWidget::OvPageNavigationWidget(QWidget *parent, const char *name)
    : OvDockPaletteWidget(parent, name)
    , mNavigator(nullptr)
    , mLayout(new QVBoxLayout(this))
    , mCounterRow(new QHBoxLayout)
    , mPageNumberLabel(new QLabel(this))
    , mClockLabel(new QLabel(this))
    , mTimerId(0)
{
    mName = QStringLiteral("PageNavigator");
    mVisibleState = true;
    setStyleSheet(OvFileSystemUtils::readTextFile(QStringLiteral(":style.qss")));

    mNavigator = new OvDocumentNavigator(this, "documentNavigator");
    mNavigator->setStyleSheet(QStringLiteral("border: none; border-radius: 2px;"));
    mLayout->addWidget(mNavigator, 2);

    mLayout->addLayout(mCounterRow);
    mCounterRow->addWidget(mPageNumberLabel);
    mCounterRow->addWidget(mClockLabel);

    mPageNumberLabel->setStyleSheet(pageNumberStyle);
    setPageNumber(0, 0);
    mPageNumberLabel->setAlignment(Qt::AlignHCenter);

    mClockLabel->setStyleSheet(clockStyle);
    // Read once, so the clock keeps this pattern even if the system's time format changes later.
    mTimeFormat = clockFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
    mClockLabel->setAlignment(Qt::AlignHCenter);
    mClockLabel->setText(QLocale::system().toString(QTime::currentTime(), mTimeFormat));

    mTimerId = startTimer(clockInterval);

    // Created without a parent; adding it to mLayout below makes this widget its parent.
    auto *toolBar = new QToolBar;
    toolBar->resize(mNavigator->width(), toolBarHeight);
    toolBar->addWidget(expandingSpacer());
    addPageButtons(toolBar);
    toolBar->addWidget(expandingSpacer());
    toolBar->setIconSize(QSize(toolBarIconSize, toolBarIconSize));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolBar->setStyleSheet(toolBarStyle);
    // The fixed height overrides the stretch of 1 given below, so extra height goes to the page
    // strip.
    toolBar->setFixedHeight(toolBarHeight);
    mLayout->addWidget(toolBar, 1);

    mLayout->setSpacing(0);
    mLayout->setContentsMargins(2, 2, 2, 2);
}

OvPageNavigationWidget::~OvPageNavigationWidget()
{
    killTimer(mTimerId);
}

QPixmap OvPageNavigationWidget::iconToRight() const
{
    return QPixmap(QStringLiteral(":images/pages_open.png"));
}

QPixmap OvPageNavigationWidget::iconToLeft() const
{
    return QPixmap(QStringLiteral(":images/pages_close.png"));
}

bool OvPageNavigationWidget::visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const
{
    Q_UNUSED(pageNumber);
    // The page number has no influence: the panel belongs to board mode on every page.
    return mode == eOvDockPaletteWidget_BoardMode;
}

QString OvPageNavigationWidget::clockFormat(const QString &localeFormat)
{
    QString format = localeFormat;
    // The longer pattern has to go first: removing ":s" from "HH:mm:ss" would leave "HH:mms". In
    // this order it becomes "HH:mm", and "h:mm:ss AP" becomes "h:mm AP". A format that separates
    // seconds by another sign keeps them.
    format.remove(QStringLiteral(":ss"));
    format.remove(QStringLiteral(":s"));
    return format;
}

void OvPageNavigationWidget::setPageNumber(int current, int total)
{
    // With no pages there is no last index; total - 1 would be negative.
    if (total <= 0) {
        mPageNumberLabel->setText(QStringLiteral("0 / 0"));
        return;
    }
    // current is an index counted from 0 while total is a count, so the last page's index is total
    // - 1. For 0 and 5 the conversion gets 0 and 4, which keeps both numbers in the same page
    // numbering.
    mPageNumberLabel->setText(QStringLiteral("%1 / %2")
                                  .arg(OvDocumentContainer::pageFromSceneIndex(current))
                                  .arg(OvDocumentContainer::pageFromSceneIndex(total - 1)));
}

void OvPageNavigationWidget::timerEvent(QTimerEvent *event)
{
    // Only this widget's own timer rewrites the clock; other timer events change nothing.
    if (event->timerId() == mTimerId && mClockLabel)
        mClockLabel->setText(QLocale::system().toString(QTime::currentTime(), mTimeFormat));
}
