#include "app/OvToolkitServerTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QThread>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <xcb/xproto.h>

#include <memory>

namespace OvToolkitServerTime {

namespace {

const char timeProperty[] = "_TREMANDO_SERVER_TIME";
// The server answers at once; a busy machine may take its time to let the
// toolkit see the event.
constexpr int answerMilliseconds = 5000;

bool requestFailed = false;

int noteError(Display *, XErrorEvent *)
{
    requestFailed = true;
    return 0;
}

struct DisplayCloser
{
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// A window of the toolkit's, never shown, that tells when the toolkit has
// handled the property change: the toolkit takes the event's time just
// after handing it here.
class TimeWindow : public QWindow
{
public:
    explicit TimeWindow(Atom property) : mProperty(property) { create(); }

    bool awaitChange()
    {
        // Only the toolkit's own events are handled: no input, timer or
        // network work runs into the paste that waits for this.
        const QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents
                                                     | QEventLoop::ExcludeSocketNotifiers
                                                     | QEventLoop::X11ExcludeTimers;
        QElapsedTimer waited;
        waited.start();
        while (!mChanged && waited.elapsed() < answerMilliseconds) {
            QCoreApplication::processEvents(flags);
            if (!mChanged)
                QThread::yieldCurrentThread();
        }
        return mChanged;
    }

protected:
    bool nativeEvent(const QByteArray &eventType, void *message, long *result) override
    {
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if (eventType == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY
            && reinterpret_cast<const xcb_property_notify_event_t *>(event)->atom == mProperty)
            mChanged = true;
        return QWindow::nativeEvent(eventType, message, result);
    }

private:
    const Atom mProperty;
    bool mChanged = false;
};

} // namespace

bool catchUp()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    // A connection of our own: the toolkit's is private to it, and X windows
    // are shared by id across connections.
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display)
        return false;
    const Atom property = XInternAtom(display.get(), timeProperty, False);
    TimeWindow window(property);
    // A toolkit on another display than ours has no such window here: the
    // error must not end the program, and no change will come.
    requestFailed = false;
    const XErrorHandler previous = XSetErrorHandler(noteError);
    XChangeProperty(display.get(), window.winId(), property, XA_INTEGER, 32, PropModeReplace, nullptr, 0);
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    return !requestFailed && window.awaitChange();
}

} // namespace OvToolkitServerTime
