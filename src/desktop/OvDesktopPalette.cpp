/*
 * Builds a vertical palette from the main window's tool actions and its own board and capture
 * actions, and folds it down to a single stylus button and back. Both changes clear the layout and
 * set new actions; unfolding also groups the buttons again and then emits maximized. The tool
 * actions are shared with the main window, so showing the palette changes their icons and hiding
 * it changes them back. Around a capture, hideForCapture and showAfterCapture must be called as a
 * pair.
 */
#include "desktop/OvDesktopPalette.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvPlatformUtils.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QIcon>
#include <QPainter>

namespace {

// The same pixmap serves both states, so checking a tool does not change its picture.
QIcon sameIconOnAndOff(const QString &file)
{
    QIcon icon;
    icon.addPixmap(QPixmap(file), QIcon::Normal, QIcon::On);
    icon.addPixmap(QPixmap(file), QIcon::Normal, QIcon::Off);
    return icon;
}

} // namespace

OvDesktopPalette::OvDesktopPalette(QWidget *parent, QWidget *host)
    : OvActionPalette(Qt::TopLeftCorner, parent, Qt::Vertical)
    , mCaptureScreenAction(new QAction(QIcon(QStringLiteral(":/images/toolbar/captureScreen.png")),
                                       tr("Capture the Screen"), this))
    , mStylusAction(new QAction(tr("Show the stylus palette"), this))
    , mBoardAction(new QAction(QIcon(QStringLiteral(":/images/toolbar/board.png")), tr("Show Tremando"), this))
    , mCaptureAreaAction(new QAction(QIcon(QStringLiteral(":/images/toolbar/captureArea.png")),
                                     tr("Capture Part of the Screen"), this))
    , mHost(host)
{
    setObjectName(QStringLiteral("DesktopPalette"));
    connect(mBoardAction, &QAction::triggered, this, &OvDesktopPalette::olvaneClick);
    connect(mCaptureAreaAction, &QAction::triggered, this, &OvDesktopPalette::customClick);
    connect(mCaptureScreenAction, &QAction::triggered, this, &OvDesktopPalette::screenClick);

    setActions(fullActions());
    setButtonIconSize(QSize(50, 50));
    adjustSizeAndPosition(true, true);
    groupButtons();

    QIcon stylus;
    stylus.addPixmap(QPixmap(QStringLiteral(":/images/toolbar/stylus.png")));
    mStylusAction->setIcon(stylus);
    connect(mStylusAction, &QAction::triggered, this, &OvDesktopPalette::maximizeMe);

    connect(this, &OvFloatingPalette::maximizeStart, this, &OvDesktopPalette::maximizeMe);
    connect(this, &OvFloatingPalette::minimizeStart, this, &OvDesktopPalette::minimizeMe);
    // QWidget itself has no resized() signal, so the host's class is asked at run time. A host
    // without it gives -1 and is not connected.
    if (host && host->metaObject()->indexOfSignal("resized()") >= 0)
        connect(host, SIGNAL(resized()), this, SLOT(parentResized()));
}

// The order matters: groupButtons finds buttons by position, counting from Pen and leaving out
// Keyboard. Without a main window only the board and capture actions remain.
QList<QAction *> OvDesktopPalette::fullActions() const
{
    QList<QAction *> actions{mBoardAction};
    if (const OvMainWindow *window = OvApplication::mainWindow) {
        actions << window->actionPen << window->actionEraser << window->actionEraseDesktopAnnotations
                << window->actionMarker << window->actionSelector << window->actionPointer;
        if (OvPlatformUtils::hasVirtualKeyboard())
            actions << window->actionVirtualKeyboard;
    }
    return actions << mCaptureAreaAction << mCaptureScreenAction;
}

void OvDesktopPalette::groupButtons()
{
    if (!OvPlatformUtils::hasVirtualKeyboard()) {
        groupActions();
        return;
    }
    // The keyboard opens beside any tool, so it stays out of the group.
    mButtonGroup = new QButtonGroup(this);
    mButtonGroup->setExclusive(true);
    for (int i = Pen; i < mButtons.size(); ++i) {
        // The index becomes the button's id, which idClicked passes on to buttonGroupClicked.
        if (i != Keyboard)
            mButtonGroup->addButton(mButtons.at(i), i);
    }
    connect(mButtonGroup, &QButtonGroup::idClicked, this, &OvActionPalette::buttonGroupClicked);
}

void OvDesktopPalette::hideForCapture()
{
    setWindowOpacity(0);
    // A child widget has no opacity of its own: it leaves the screen.
    setVisible(false);
    // Lets the pending hide and repaint events run before the caller grabs the screen. User input
    // stays queued, so a click cannot start something else in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void OvDesktopPalette::showAfterCapture()
{
    setWindowOpacity(1);
    setVisible(true);
}

void OvDesktopPalette::updateMargins()
{
    setGripMargins(orientation());
}

void OvDesktopPalette::showHideClick(bool show)
{
    if (OvApplicationController *application = OvApplication::applicationController)
        application->mirroring(show);
}

void OvDesktopPalette::updateShowHideState(bool shown)
{
    if (shown)
        raise();
}

void OvDesktopPalette::setShowHideButtonVisible(bool visible)
{
    Q_UNUSED(visible);
}

void OvDesktopPalette::setDisplaySelectButtonVisible(bool visible)
{
    // The action keeps this state while the palette is folded and unfolded, because only the
    // buttons are made anew.
    mCaptureScreenAction->setVisible(visible);
    actionChanged();
}

// The location plays no part here: the stylus button replaces the full set wherever the palette
// lies, and a click on it runs maximizeMe.
void OvDesktopPalette::minimizeMe(eMinimizedLocation location)
{
    Q_UNUSED(location);
    clearLayout();
    mMinimized = true;
    setActions({mStylusAction});
    adjustSizeAndPosition(true, false);
}

void OvDesktopPalette::maximizeMe()
{
    clearLayout();
    mMinimized = false;
    // The buttons are made anew, and grouped anew.
    delete mButtonGroup;
    // Cleared because groupButtons sets it only when there is a virtual keyboard; a stale pointer
    // would be deleted again at the next call.
    mButtonGroup = nullptr;
    setActions(fullActions());
    groupButtons();
    adjustSizeAndPosition(false, false);
    emit maximized();
}

void OvDesktopPalette::parentResized()
{
    QPoint position = pos();
    // A palette minimized at the right follows that edge: with a parent 1920 wide, an offset of
    // 100 and a palette 60 wide, x becomes 1760. Otherwise the old position is passed on.
    if (minimizedLocation() == eMinimizedLocation_Right && parentWidget())
        position.setX(parentWidget()->width() - parentRightOffset() - width());
    moveInsideParent(position);
}

void OvDesktopPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    paintWithGrip(orientation());
}

void OvDesktopPalette::showEvent(QShowEvent *event)
{
    // Unlike other palettes it keeps the place the controller gave it.
    QWidget::showEvent(event);
    setToolIcons(true);
}

void OvDesktopPalette::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    setToolIcons(false);
}

int OvDesktopPalette::parentRightOffset() const
{
    return mHost ? mHost->width() : 0;
}

void OvDesktopPalette::setToolIcons(bool withArrows)
{
    const OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return;
    const QString suffix = withArrows ? QStringLiteral("Arrow.png") : QStringLiteral(".png");
    window->actionPen->setIcon(sameIconOnAndOff(QStringLiteral(":images/stylusPalette/pen") + suffix));
    window->actionMarker->setIcon(sameIconOnAndOff(QStringLiteral(":images/stylusPalette/marker") + suffix));
    window->actionEraser->setIcon(sameIconOnAndOff(QStringLiteral(":images/stylusPalette/eraser") + suffix));
}
