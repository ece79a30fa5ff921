#include "OvProgramOnScreen.h"

#include <QColor>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QDir>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QImage>
#include <QProcessEnvironment>
#include <QIcon>
#include <QRect>
#include <QSettings>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVector>
#include <QWidget>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>

namespace {

// The main window of the program started last.
QString gMainWindow;

// A connection of the test's own to the X server, for what xdotool cannot
// wait for. Requests naming a window that is gone fail quietly.
class XConnection
{
public:
    XConnection()
        : mDisplay(XOpenDisplay(nullptr))
        , mPreviousHandler(XSetErrorHandler([](Display *, XErrorEvent *) { return 0; }))
    {
    }
    ~XConnection()
    {
        if (mDisplay) {
            XSync(mDisplay, False);
            XCloseDisplay(mDisplay);
        }
        XSetErrorHandler(mPreviousHandler);
    }
    XConnection(const XConnection &) = delete;
    XConnection &operator=(const XConnection &) = delete;

    bool exists(Window window)
    {
        XWindowAttributes attributes;
        return mDisplay && window && XGetWindowAttributes(mDisplay, window, &attributes);
    }

    // A round trip through the event queue of the program owning window:
    // it answers a window manager's ping (sent back to the root window)
    // only once it has handled every event that came before.
    bool ping(Window window, int milliseconds)
    {
        if (!exists(window))
            return false;
        static long serial = 0;
        const long sent = ++serial;
        const Window root = DefaultRootWindow(mDisplay);
        XSelectInput(mDisplay, root, StructureNotifyMask);
        sendProtocol(window, "_NET_WM_PING", sent);
        const Atom protocols = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(mDisplay, "_NET_WM_PING", False);
        return OvProgramOnScreen::waitFor(
            [&] {
                while (XPending(mDisplay)) {
                    XEvent event;
                    XNextEvent(mDisplay, &event);
                    if (event.type == ClientMessage && event.xclient.message_type == protocols
                        && Atom(event.xclient.data.l[0]) == ping && event.xclient.data.l[1] == sent)
                        return true;
                }
                return !exists(window);
            },
            milliseconds)
            && exists(window);
    }

    // A message of the window manager's protocol to the window's owner.
    void sendProtocol(Window window, const char *protocol, long data)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = window;
        event.xclient.message_type = XInternAtom(mDisplay, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(mDisplay, protocol, False));
        event.xclient.data.l[1] = data ? data : long(CurrentTime);
        event.xclient.data.l[2] = long(window);
        XSendEvent(mDisplay, window, False, NoEventMask, &event);
        XFlush(mDisplay);
    }

    // Whether the window is a splash screen, which a start shows over its
    // main window until the start is done.
    bool splash(Window window)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long left = 0;
        unsigned char *data = nullptr;
        if (!mDisplay
            || XGetWindowProperty(mDisplay, window, XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE", False), 0, 16, False,
                                  XA_ATOM, &type, &format, &count, &left, &data)
                != Success
            || !data)
            return false;
        const Atom wanted = XInternAtom(mDisplay, "_NET_WM_WINDOW_TYPE_SPLASH", False);
        const Atom *types = reinterpret_cast<const Atom *>(data);
        const bool found = format == 32 && std::find(types, types + count, wanted) != types + count;
        XFree(data);
        return found;
    }

    bool viewable(Window window)
    {
        XWindowAttributes attributes;
        return mDisplay && window && XGetWindowAttributes(mDisplay, window, &attributes)
            && attributes.map_state == IsViewable;
    }

    // Without a window manager the focus stays where the last client put
    // it, and the program itself moves it when it shows a window: it is
    // given again until it holds, and taken once the program has handled
    // the focus event.
    bool giveFocus(Window window, int milliseconds)
    {
        QDeadlineTimer again;
        const bool held = OvProgramOnScreen::waitFor(
            [&] {
                if (!viewable(window))
                    return false;
                if (focused() == window)
                    return true;
                if (again.hasExpired()) {
                    setFocus(window);
                    again.setRemainingTime(500);
                }
                return false;
            },
            milliseconds);
        return held && ping(window, 60000);
    }

    // The shown windows that no window manager would place: the menus
    // and popups open now.
    QList<Window> popups()
    {
        return topWindows([this](Window window) {
            XWindowAttributes attributes;
            return XGetWindowAttributes(mDisplay, window, &attributes) && attributes.override_redirect
                && attributes.map_state == IsViewable;
        });
    }

    Window focused()
    {
        Window window = 0;
        int revert = 0;
        if (mDisplay)
            XGetInputFocus(mDisplay, &window, &revert);
        return window;
    }

    void setFocus(Window window)
    {
        XSetInputFocus(mDisplay, window, RevertToParent, CurrentTime);
        XSync(mDisplay, False);
    }

    // The windows shown on the root window, the lowest first.
    QList<Window> stacked()
    {
        return topWindows([this](Window window) { return viewable(window); });
    }

    // The root window's children that pass, the lowest first.
    QList<Window> topWindows(const std::function<bool(Window)> &passes)
    {
        QList<Window> found;
        Window root = 0;
        Window parent = 0;
        Window *children = nullptr;
        unsigned int count = 0;
        if (!mDisplay || !XQueryTree(mDisplay, DefaultRootWindow(mDisplay), &root, &parent, &children, &count))
            return found;
        for (unsigned int i = 0; i < count; ++i) {
            if (passes(children[i]))
                found << children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

private:
    Display *mDisplay;
    XErrorHandler mPreviousHandler;
};

// xdotool presses the keys for a window that has the focus through the X
// server's test extension, and releases them there only while the window
// still has the focus: a key that closes the window, or moves the focus,
// stayed pressed in the server, repeating into the next program's window.
void releaseKeys(const QString &keys)
{
    OvProgramOnScreen::runTool("xdotool", QStringList{"keyup"} + keys.split(' ', Qt::SkipEmptyParts));
}

Window windowOf(const QString &window)
{
    return Window((window.isEmpty() ? gMainWindow : window).toULong());
}

} // namespace

namespace OvProgramOnScreen {

namespace {

// The palettes' grey, which the keyboard's panel shows around its keys.
const QRgb panelGrey = qRgb(127, 127, 127);
// The panel lies this far inside the keyboard's window (its close button's
// border and the panel's own inset).
constexpr int panelInset = 13;
// The keys of the key size a first start chooses.
constexpr int keyPitch = 29;

} // namespace

int deadline(int milliseconds)
{
    bool ok = false;
    const double factor = qEnvironmentVariable("OV_TEST_TIME_SCALE").toDouble(&ok);
    return ok && factor > 0 ? int(milliseconds * factor) : milliseconds;
}

bool waitFor(const std::function<bool()> &done, int milliseconds)
{
    QDeadlineTimer timer(deadline(milliseconds));
    while (!done()) {
        if (timer.hasExpired())
            return false;
        // The test's own windows go on being served meanwhile.
        QTest::qWait(20);
    }
    return true;
}

QString mainWindow()
{
    return gMainWindow;
}

namespace {

// Waits until the screen has stayed the same for longer than an
// animation's frames lie apart, each look after a round trip when
// roundTrip is given; what never rests (a video playing, a page loading)
// ends the wait after a moment instead. False when a round trip failed.
bool screenRests(const std::function<bool()> &roundTrip)
{
    QImage previous = grabScreen();
    QElapsedTimer unchanged;
    unchanged.start();
    QDeadlineTimer restless(deadline(2000));
    while (!restless.hasExpired()) {
        if (roundTrip && !roundTrip())
            return false;
        const QImage shot = grabScreen();
        if (shot != previous) {
            previous = shot;
            unchanged.restart();
        } else if (unchanged.elapsed() >= 300) {
            break;
        }
        QTest::qWait(30);
    }
    return true;
}

} // namespace

bool settle(const QString &window)
{
    XConnection x;
    Window target = windowOf(window);
    // With no program on the screen, the test's own widgets are the ones
    // to wait for.
    const QWindowList own = QGuiApplication::topLevelWindows();
    for (int i = 0; i < own.size() && !x.exists(target); ++i) {
        if (own.at(i)->isVisible())
            target = Window(own.at(i)->winId());
    }
    if (!x.ping(target, 60000))
        return false;
    // The screen may go on changing for a while (a palette folding, a tree
    // unfolding, a page drawn in steps).
    return screenRests([&] { return x.ping(target, 60000); });
}

bool handled(const QString &window)
{
    XConnection x;
    return x.ping(windowOf(window), 60000);
}

namespace {

bool answered(Rest rest, const QString &window = QString())
{
    return rest == Rest::Screen ? settle(window) : handled(window);
}

} // namespace

bool focus(const QString &window)
{
    XConnection x;
    return x.giveFocus(windowOf(window), 30000);
}

QStringList stackedWindows()
{
    XConnection x;
    QStringList ids;
    for (Window window : x.stacked())
        ids << QString::number(window);
    return ids;
}

QString dialog()
{
    XConnection x;
    const Window main = windowOf(QString());
    Window found = 0;
    const bool taken = waitFor([&] {
        const Window focused = x.focused();
        if (focused == main || focused == None || focused == PointerRoot || !x.viewable(focused))
            return false;
        found = focused;
        return true;
    });
    return taken && x.ping(found, 60000) ? QString::number(found) : QString();
}

bool key(const QString &keys, const QString &window, Rest rest)
{
    const QString target = window.isEmpty() ? gMainWindow : window;
    focus(target);
    bool ok = false;
    runTool("xdotool", QStringList{"key", "--window", target} + keys.split(' ', Qt::SkipEmptyParts), &ok);
    releaseKeys(keys);
    return answered(rest, target) && ok;
}

bool chooseFile(const QString &path)
{
    const QString chooser = dialog();
    if (chooser.isEmpty())
        return false;
    key("ctrl+a", chooser);
    type(path, chooser);
    key("Return", chooser, Rest::Events);
    return true;
}

bool menuKeys(const QString &keys)
{
    // No round trips while the menu is open: a window manager's ping that
    // came while the program ran a menu of its own left that menu on the
    // screen after its choice. The menu is watched from afar instead: each
    // key's highlight shows, and the choice closes it.
    XConnection x;
    // A busy program maps its menu some time after the click that opened it;
    // keys sent before then go to the window below.
    QList<Window> menus;
    bool ok = waitFor([&] { return !(menus = x.popups()).isEmpty(); });
    for (const QString &name : keys.split(' ', Qt::SkipEmptyParts)) {
        bool pressed = false;
        runTool("xdotool", {"key", name}, &pressed);
        ok = screenRests({}) && pressed && ok;
    }
    ok = waitFor([&] { return std::none_of(menus.begin(), menus.end(), [&](Window menu) { return x.viewable(menu); }); })
        && ok;
    return settle() && ok;
}

bool type(const QString &text, const QString &window)
{
    const QString target = window.isEmpty() ? gMainWindow : window;
    focus(target);
    bool ok = false;
    runTool("xdotool", {"type", "--window", target, "--delay", "20", text}, &ok);
    return settle(target) && ok;
}

QString runTool(const QString &tool, const QStringList &arguments, bool *ok)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable(tool), arguments);
    const bool finished = process.waitForFinished(30000);
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

void collapseLeftDock(bool libraryToo)
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    const QString folder = data + QStringLiteral("/Tremando IWB/Tremando IWB");
    const QString path = folder + QStringLiteral("/OlvaneUser.config");
    if (data.isEmpty() || QFile::exists(path))
        return;
    QDir().mkpath(folder);
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("Board/LeftLibPaletteBoardModeIsCollapsed"), true);
    if (libraryToo)
        settings.setValue(QStringLiteral("Board/RightLibPaletteBoardModeIsCollapsed"), true);
}

void presetUserSetting(const QString &key, const QVariant &value)
{
    collapseLeftDock();
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    if (data.isEmpty())
        return;
    QSettings settings(data + QStringLiteral("/Tremando IWB/Tremando IWB/OlvaneUser.config"), QSettings::IniFormat);
    settings.setValue(key, value);
}

bool forgetEarlierStarts()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    return !data.isEmpty() && QDir(data + QStringLiteral("/Tremando IWB")).removeRecursively();
}

namespace {

// Whether the screen shows anything but black, which is what a window
// mapped but not yet painted shows.
bool painted(const QImage &shot)
{
    for (int y = 0; y < shot.height(); y += 8) {
        for (int x = 0; x < shot.width(); x += 8) {
            if (qGray(shot.pixel(x, y)) > 16)
                return true;
        }
    }
    return false;
}

} // namespace

QString startProgram(QProcess &program, const QStringList &arguments, QProcess::ProcessChannelMode channels)
{
    collapseLeftDock();
    program.setProcessChannelMode(channels);
    program.start(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("src/tremando-iwb"), arguments);
    gMainWindow.clear();
    if (!program.waitForStarted(deadline(30000)))
        return QString();
    // The main window, once it shows, the splash screen is gone and the
    // screen rests: the start shows other windows of that name for a moment
    // (the display screen's window, hidden again on a single screen), and
    // its main window mapped but not yet painted under the splash screen,
    // which a busy machine leaves unchanged for seconds while the start goes
    // on. The start is only watched, from afar: focus given, or round trips
    // through the program's events made, while it starts made it end at
    // once now and then.
    XConnection x;
    QString window;
    QImage previous;
    QElapsedTimer unchanged;
    unchanged.start();
    const bool shown = waitFor(
        [&] {
            if (program.state() != QProcess::Running)
                return true;
            QTest::qWait(100);
            const QList<Window> shownWindows = x.stacked();
            const bool splashShown = std::any_of(shownWindows.begin(), shownWindows.end(),
                                                 [&x](Window shownWindow) { return x.splash(shownWindow); });
            const QString found = splashShown
                ? QString()
                : runTool("xdotool", {"search", "--onlyvisible", "--name", "^Tremando IWB$"}).section('\n', 0, 0);
            const QImage shot = grabScreen();
            if (found.isEmpty() || found != window || shot != previous || !painted(shot)) {
                window = found;
                previous = shot;
                unchanged.restart();
                return false;
            }
            return unchanged.elapsed() >= 1000;
        },
        90000);
    if (program.state() != QProcess::Running) {
        qWarning("the program ended during its start");
        return QString();
    }
    if (!shown) {
        qWarning("no main window showed (last found: %s)", qPrintable(window));
        return QString();
    }
    gMainWindow = window;
    if (!focus(window)) {
        qWarning("the main window took no keyboard focus");
        return QString();
    }
    // What the start left to its first turns of the event loop (the board's
    // page, a message about it) is on the screen.
    if (!settle(window)) {
        qWarning("the main window did not answer after its start");
        return QString();
    }
    return window;
}

QImage grabScreen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void saveShot(const QImage &shot, const QString &name)
{
    // The test's own temporary folder: a run never leaves files in the build.
    shot.save(QDir(QDir::tempPath()).filePath(name));
}

QImage grabWidget(QWidget *widget, const QString &name)
{
    const QImage image = widget->screen()->grabWindow(widget->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    saveShot(image, name + ".png");
    return image;
}

bool quit(QProcess &program, const QString &window)
{
    const QString target = window.isEmpty() ? gMainWindow : window;
    for (int attempt = 0; attempt < 3 && program.state() != QProcess::NotRunning; ++attempt) {
        // Sent to the window itself: a key sent to whatever has the focus
        // went elsewhere when the focus moved between alt and F4.
        focus(target);
        runTool("xdotool", {"key", "--window", target, "alt+F4"});
        releaseKeys(QStringLiteral("alt+F4"));
        program.waitForFinished(deadline(20000));
    }
    if (program.state() != QProcess::NotRunning) {
        qWarning("the quit key did not end the program: its window is asked to close");
        XConnection().sendProtocol(windowOf(target), "WM_DELETE_WINDOW", 0);
        program.waitForFinished(deadline(60000));
    }
    return program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::NormalExit
        && program.exitCode() == 0;
}

int xpathCount(const QString &file, const QString &xpath)
{
    bool ok = false;
    const QString result = runTool("xmllint", {"--xpath", "count(" + xpath + ")", file}, &ok);
    return ok ? result.toInt() : -1;
}

QStringList storedPages()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QStringList pages;
    QDirIterator it(data, {"page*.svg"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        pages << it.next();
    pages.sort();
    return pages;
}

QRect colourBounds(const QImage &shot, const QColor &colour)
{
    const auto near = [&colour](QRgb pixel) {
        return qAbs(qRed(pixel) - colour.red()) < 30 && qAbs(qGreen(pixel) - colour.green()) < 30
            && qAbs(qBlue(pixel) - colour.blue()) < 30;
    };
    QRect bounds;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (near(shot.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

double colourShare(const QImage &shot, const QColor &colour)
{
    qint64 found = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor pixel(shot.pixel(x, y));
            if (qAbs(pixel.red() - colour.red()) < 40 && qAbs(pixel.green() - colour.green()) < 40
                && qAbs(pixel.blue() - colour.blue()) < 40)
                ++found;
        }
    }
    return double(found) / ((shot.width() / 2) * (shot.height() / 2));
}

void drag(const QList<QPoint> &path)
{
    const auto at = [](const QPoint &point) {
        return QStringList{QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())};
    };
    runTool("xdotool", at(path.first()));
    settle();
    runTool("xdotool", {"mousedown", "1"});
    for (const QPoint &point : path.mid(1)) {
        QTest::qWait(50);
        runTool("xdotool", at(point));
    }
    QTest::qWait(50);
    runTool("xdotool", {"mouseup", "1"});
    settle();
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

QImage openDocumentsMode(const QString &window)
{
    key(QStringLiteral("ctrl+d"), window);
    // The tree's background is the grey #a3a3a3; the tree then unfolds to
    // the selected row, animated.
    const bool shown = waitFor([] {
        const QImage shot = screen();
        return shot.pixelColor(200, shot.height() - 60) == QColor(0xa3, 0xa3, 0xa3);
    });
    return shown && settle(window) ? screen() : QImage();
}

QPoint selectedRow(const QImage &shot)
{
    const QColor highlight = QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
    int top = -1;
    int bottom = -1;
    int middle = 0;
    for (int y = 0; y < shot.height(); ++y) {
        int run = 0;
        int longest = 0;
        for (int x = 0; x < 420 && x < shot.width(); ++x) {
            run = shot.pixelColor(x, y) == highlight ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                middle = x - run / 2;
            }
        }
        if (longest > 100) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return top < 0 ? QPoint() : QPoint(middle, (top + bottom) / 2);
}

QStringList storedDocuments(const QString &name)
{
    QStringList folders;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"metadata.rdf"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(">" + name.toUtf8() + "<"))
            folders << QFileInfo(file.fileName()).path();
    }
    return folders;
}

QPoint findPicture(const QImage &shot, const QString &picture, const QRect &area, const QSize &iconSize)
{
    // The icon as the buttons show it; only its opaque pixels count,
    // whatever lies under them.
    const QImage icon = QIcon(picture).pixmap(iconSize).toImage().convertToFormat(QImage::Format_ARGB32);
    QList<QPoint> opaque;
    for (int y = 0; y < icon.height(); y += 2)
        for (int x = 0; x < icon.width(); x += 2)
            if (qAlpha(icon.pixel(x, y)) == 255)
                opaque << QPoint(x, y);
    if (opaque.isEmpty())
        return QPoint();
    QVector<QRgb> wanted;
    for (const QPoint &point : qAsConst(opaque))
        wanted << icon.pixel(point);
    const QImage seen = shot.convertToFormat(QImage::Format_RGB32);
    // Near enough the picture itself on every opaque pixel; a place is
    // given up as soon as it is further off than that, or than the best so
    // far, which keeps a search of a large screen short on a busy machine.
    const qint64 nearEnough = opaque.size() * 12;
    const QRect within = area.intersected(seen.rect());
    qint64 best = nearEnough + 1;
    QPoint found;
    for (int y = within.top(); y + icon.height() <= within.bottom() + 1; ++y) {
        for (int x = within.left(); x + icon.width() <= within.right() + 1; ++x) {
            qint64 difference = 0;
            for (int i = 0; i < opaque.size() && difference < best; ++i) {
                const QRgb a = wanted.at(i);
                const QPoint &point = opaque.at(i);
                const QRgb b = reinterpret_cast<const QRgb *>(seen.constScanLine(y + point.y()))[x + point.x()];
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
            if (difference < best) {
                best = difference;
                found = QPoint(x + icon.width() / 2, y + icon.height() / 2);
            }
        }
    }
    return best <= nearEnough ? found : QPoint();
}

void click(const QPoint &point, Rest rest)
{
    runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
    // The program sees the pointer arrive (and, say, a button light up)
    // before it is pressed.
    answered(rest);
    runTool("xdotool", {"click", "1"});
    answered(rest);
}

void longPress(const QPoint &point, int milliseconds)
{
    runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
    settle();
    runTool("xdotool", {"mousedown", "1"});
    handled();
    // The press lasts that long as the program counts it, from when it saw it.
    QTest::qWait(milliseconds);
    runTool("xdotool", {"mouseup", "1"});
    settle();
}

QRect keyboardOnScreen(const QImage &shot, const QRect &area)
{
    const int strip = keyboardSize.width() - 2 * panelInset - 40;
    QRect panel;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        int run = 0;
        for (int x = area.left(); x <= area.right() + 1; ++x) {
            if (x <= area.right() && shot.pixel(x, y) == panelGrey) {
                ++run;
                continue;
            }
            if (run >= strip)
                panel |= QRect(x - run, y, run, 1);
            run = 0;
        }
    }
    if (panel.isEmpty())
        return QRect();
    return panel.adjusted(-panelInset, -panelInset, panelInset, panelInset);
}

QPoint keyCentre(const QPoint &origin, const QString &name)
{
    const int x0 = origin.x() + 22;
    const int y0 = origin.y() + 22;
    const int half = keyPitch / 2;
    const int x1 = int(x0 + 2.5 * keyPitch);
    bool isNumber = false;
    const int k = name.toInt(&isNumber);
    if (isNumber) {
        if (k <= 12)
            return {x0 + k * keyPitch + half, y0 + half};
        if (k <= 24)
            return {x0 + keyPitch / 2 + 2 * keyPitch + (k - 13) * keyPitch + half, y0 + keyPitch + half};
        if (k <= 36)
            return {x0 + keyPitch + (k - 25) * keyPitch + half, y0 + 2 * keyPitch + half};
        return {x1 + (k - 37) * keyPitch + half, y0 + 3 * keyPitch + half};
    }
    if (name == QLatin1String("shift"))
        return {x0 + int(2.5 * keyPitch) / 2, y0 + 3 * keyPitch + half};
    if (name == QLatin1String("alt"))
        return {x0 + 2 * keyPitch, y0 + 4 * keyPitch + half};
    if (name == QLatin1String("space"))
        return {x0 + 3 * keyPitch + 9 * keyPitch / 2, y0 + 4 * keyPitch + half};
    if (name == QLatin1String("layout"))
        return {x0 + 13 * keyPitch, y0 + 4 * keyPitch + half};
    return {};
}

QPoint podcastRecordButton()
{
    const QImage shot = grabScreen();
    for (const char *icon : {":/images/toolbar/record.png", ":/images/toolbar/stop.png"}) {
        const QPoint at = findPicture(shot, QLatin1String(icon), shot.rect().adjusted(0, 70, 0, 0));
        if (!at.isNull())
            return at;
    }
    return QPoint();
}

QPoint openPodcastPalette()
{
    const QImage shot = grabScreen();
    const QPoint menu = findPicture(shot, QStringLiteral(":/images/toolbar/menu.png"), QRect(0, 0, shot.width(), 70),
                                    QSize(32, 32));
    if (menu.isNull())
        return QPoint();
    click(menu);
    // The entry is the last but one, from below; the open menu has the keyboard.
    menuKeys(QStringLiteral("Up Up Return"));
    QPoint button;
    waitFor([&button] { return !(button = podcastRecordButton()).isNull(); });
    return button;
}

} // namespace OvProgramOnScreen
