/*
 * Lets the user choose a window by pointing and takes its picture. The loop in execute() polls the
 * pointer, asks OvX11Desktop which window lies there and moves the outline to it. Its pauses run a
 * nested event loop, in which the application-wide eventFilter sees the input and sets the flags
 * that end the polling. Then the outline is hidden, the window raised, and its frame grabbed from
 * the screen that holds it.
 */
#include "desktop/OvWindowCaptureDelegate.h"

#include "desktop/OvWindowOutline.h"
#include "desktop/platform/OvX11Desktop.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

OvWindowCaptureDelegate::OvWindowCaptureDelegate(QObject *parent)
    : QObject(parent)
    , mOutline(new OvWindowOutline)
{
}

OvWindowCaptureDelegate::~OvWindowCaptureDelegate()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

namespace {

// Waits while the program goes on drawing and handling the window system.
void rest(int ms)
{
    QEventLoop pause;
    QTimer::singleShot(ms, &pause, &QEventLoop::quit);
    pause.exec();
}

} // namespace

int OvWindowCaptureDelegate::execute()
{
    mCapturing = true;
    mCancelled = false;
    // Stays installed until the destructor, so input is still held back while the chosen window is
    // raised and grabbed.
    QCoreApplication::instance()->installEventFilter(this);
    while (mCapturing && !mCancelled) {
        const QPoint cursor = QCursor::pos();
        // A pointer at rest costs no new lookup once a window is known; until then every pass asks
        // again.
        if (cursor != mLastCursorPosition || !mCurrentWindow) {
            const OvX11Desktop::WindowId under = OvX11Desktop::windowAt(cursor);
            // Where nothing lies under the pointer, the last window found stays the choice.
            if (under && under != mCurrentWindow)
                mCurrentWindow = under;
            mLastCursorPosition = cursor;
        }
        // A window that went away leaves no outline.
        mOutline->outline(OvX11Desktop::frameGeometry(mCurrentWindow));
        rest(passMs);
    }
    mOutline->hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A click before the pointer was over any window chooses nothing.
    if (mCancelled || !mCurrentWindow)
        return 0;

    OvX11Desktop::raise(mCurrentWindow);
    rest(repaintMs);
    // Read afresh, as the window may have moved since the last pass.
    const QRect frame = OvX11Desktop::frameGeometry(mCurrentWindow);
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen && !frame.isEmpty()) {
        // grabWindow counts from the screen's own corner: a frame at x 2000 on a screen that
        // begins at 1920 is grabbed from x 80.
        const QRect onScreen = frame.translated(-screen->geometry().topLeft());
        mCapturedPixmap = screen->grabWindow(0, onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
    }
    return 1;
}

bool OvWindowCaptureDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The outline has to be drawn; timers, painting and the window system go
    // on. Only the user's input is kept from the program.
    if (watched == mOutline.get() || watched == mOutline->windowHandle())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::WindowDeactivate:
        mCapturing = false;
        return true;
    case QEvent::KeyPress:
        mCancelled = true;
        return true;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::WindowActivate:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return true;
    // Timer events must get through, or the pause in rest() would never end and the capture would
    // hang.
    default:
        return false;
    }
}
