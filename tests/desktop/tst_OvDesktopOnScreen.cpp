#include <QtTest>

#include <QDirIterator>
#include <QGuiApplication>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <functional>

#include "OvProgramOnScreen.h"

#include <X11/Xlib.h>

using OvProgramOnScreen::click;
using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::keyboardOnScreen;
using OvProgramOnScreen::runTool;
using OvProgramOnScreen::saveShot;
using OvProgramOnScreen::screen;

// A failed step ends the test there: each step after it would wait out its
// deadline on a program that is not where the step expects it.
#define STEP(call) \
    do { \
        call; \
        if (QTest::currentTestFailed()) \
            return; \
    } while (false)

namespace {

// Another program's window on the desktop, as far as the program is
// concerned: white, and counting the presses it gets.
class ClickRecorder : public QWidget
{
public:
    ClickRecorder()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
    {
        setWindowTitle(QStringLiteral("Click recorder"));
        setGeometry(area);
        setAutoFillBackground(true);
        QPalette white = palette();
        white.setColor(QPalette::Window, Qt::white);
        setPalette(white);
    }
    int presses = 0;
    static inline const QRect area{500, 350, 300, 200};

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

// Pixels of the recorder's white area (every second one each way) that a
// pen stroke darkened.
int inkedPixels(const QImage &shot)
{
    int count = 0;
    for (int y = ClickRecorder::area.top() + 4; y < ClickRecorder::area.bottom() - 4; y += 2) {
        for (int x = ClickRecorder::area.left() + 4; x < ClickRecorder::area.right() - 4; x += 2) {
            if (qGray(shot.pixel(x, y)) < 100)
                ++count;
        }
    }
    return count;
}

// Waits until the other window has had that many presses.
bool pressesReach(const ClickRecorder &other, int count)
{
    return OvProgramOnScreen::waitFor([&] { return other.presses == count; }, 10000);
}

// Waits until a stroke shows over the other window, or until none does.
bool waitForInk(bool shown)
{
    return OvProgramOnScreen::waitFor(
        [shown] { return shown ? inkedPixels(screen()) > 20 : inkedPixels(screen()) == 0; }, 10000);
}

QString visibleWindow(const QString &name)
{
    return runTool("xdotool", {"search", "--onlyvisible", "--name", "^" + name + "$"}).section('\n', 0, 0);
}

bool shown(const QString &window)
{
    return OvProgramOnScreen::stackedWindows().contains(window);
}

// The maps and unmaps of a window as the X server makes them, from this
// recorder's start on.
class MapRecorder
{
public:
    explicit MapRecorder(const QString &window)
        : mDisplay(XOpenDisplay(nullptr))
    {
        if (mDisplay) {
            XSelectInput(mDisplay, window.toULong(), StructureNotifyMask);
            XSync(mDisplay, False);
        }
    }
    ~MapRecorder()
    {
        if (mDisplay)
            XCloseDisplay(mDisplay);
    }
    MapRecorder(const MapRecorder &) = delete;
    MapRecorder &operator=(const MapRecorder &) = delete;

    // "shown" and "hidden", in their order so far.
    QStringList seen()
    {
        if (!mDisplay)
            return {QStringLiteral("no X connection")};
        XSync(mDisplay, False);
        while (XPending(mDisplay)) {
            XEvent event;
            XNextEvent(mDisplay, &event);
            if (event.type == MapNotify)
                mSeen << QStringLiteral("shown");
            else if (event.type == UnmapNotify)
                mSeen << QStringLiteral("hidden");
        }
        return mSeen;
    }

private:
    Display *mDisplay;
    QStringList mSeen;
};

// What a window manager sends when the user closes a window.
void askToClose(const QString &window)
{
    Display *display = XOpenDisplay(nullptr);
    QVERIFY(display);
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window.toULong();
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window.toULong(), False, NoEventMask, &event);
    XCloseDisplay(display);
}

// The grey panel of the palette that asks where a capture goes, in the
// middle of the screen (the desktop palette keeps to the left edge); empty
// while it does not show.
QRect addItemPalette()
{
    const QRect middle(200, 0, 700, 1024);
    const QRect grey = OvProgramOnScreen::colourBounds(screen().copy(middle), QColor(127, 127, 127));
    return grey.width() > 200 && grey.height() > 80 ? grey.translated(middle.topLeft()) : QRect();
}

// The pictures the program stored in its documents, by size.
QList<QSize> storedPictureSizes()
{
    QList<QSize> sizes;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"*.png"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (file.contains(QLatin1String("/images/")))
            sizes << QImageReader(file).size();
    }
    return sizes;
}

} // namespace

// Desktop mode in the built program on a real X server without a
// compositing manager, as a user tries it: entering it by its shortcut and
// by the web button, the selector's clicks reaching another program's
// window, the pen's strokes over it kept from it and kept across a return
// to the board, erasing them, the captures handed to the board, and the
// ways back.
class tst_OvDesktopOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsOverOtherWindowsAndCaptures();
    void browserThatCannotStartIsSaidOverTheDesktop();
    void theToolShownActsAndTheKeyboardComesBack();

private:
    // The desktop palette's buttons in the shot, found by the pictures of
    // the first and the two last; false when it does not show.
    bool findPalette(const QImage &shot);
    bool findPalette() { return findPalette(screen()); }
    QPoint button(int index) const { return mBoard + QPoint(0, index * mPitch); }
    // Waits for the add-item palette and puts the capture on the current
    // page, which brings the board back.
    void addCaptureToPage(const QString &window);
    void enterDesktop(const QString &window, const char *keys);
    // Takes the way back to the board and waits until the main window shows
    // again, once and to stay, and the program has done.
    void backToTheBoard(const QString &window, const std::function<void()> &way);
    // Clicks the area capture's button and waits for its still screen over
    // the desktop; its window.
    QString startAreaCapture();
    // Drags the desktop palette by its handle, checks that the desktop as
    // it was before the program started shows where the palette was, and
    // finds the palette at its new place.
    void movePaletteBy(const QPoint &offset);

    QTemporaryDir mTemp;
    QImage mDesktop;
    QPoint mBoard;
    QPoint mCaptureArea;
    QPoint mCaptureScreen;
    int mPitch = 0;
};

void tst_OvDesktopOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(mTemp.isValid());
}

bool tst_OvDesktopOnScreen::findPalette(const QImage &shot)
{
    const QRect column(0, 100, 140, 800);
    mBoard = findPicture(shot, QStringLiteral(":/images/toolbar/board.png"), column);
    mCaptureArea = findPicture(shot, QStringLiteral(":/images/toolbar/captureArea.png"), column);
    mCaptureScreen = findPicture(shot, QStringLiteral(":/images/toolbar/captureScreen.png"), column);
    if (mBoard.isNull() || mCaptureArea.isNull() || mCaptureScreen.isNull() || mCaptureScreen.x() != mBoard.x())
        return false;
    // The two captures end the column; nine buttons in all, or ten with
    // the on-screen keyboard's before the captures.
    mPitch = mCaptureScreen.y() - mCaptureArea.y();
    const int buttons = mPitch > 0 ? (mCaptureScreen.y() - mBoard.y()) / mPitch + 1 : 0;
    return mPitch >= 50 && (buttons == 9 || buttons == 10);
}

void tst_OvDesktopOnScreen::enterDesktop(const QString &window, const char *keys)
{
    OvProgramOnScreen::key(QString::fromLatin1(keys), window);
    QVERIFY2(OvProgramOnScreen::waitFor([] { return !visibleWindow(QStringLiteral("Tremando desktop")).isEmpty(); }),
             "the desktop layer did not show");
    QVERIFY2(OvProgramOnScreen::settle(), "the program did not answer over the desktop");
    QVERIFY2(!shown(window), "the main window stays");
    QVERIFY2(OvProgramOnScreen::waitFor([this] { return findPalette(); }, 10000), "no desktop palette");
}

void tst_OvDesktopOnScreen::backToTheBoard(const QString &window, const std::function<void()> &way)
{
    MapRecorder maps(window);
    way();
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return maps.seen().contains(QStringLiteral("shown")); }),
             "the board did not come back");
    QVERIFY2(OvProgramOnScreen::settle(window), "the program did not answer once the board showed");
    // Shown, taken away and shown again, the board flickers, and a look at
    // the screen in between finds no board.
    QVERIFY2(maps.seen() == QStringList{QStringLiteral("shown")},
             qPrintable(QStringLiteral("the board did not show once to stay: %1").arg(maps.seen().join(", "))));
    QVERIFY2(visibleWindow(QStringLiteral("Tremando desktop")).isEmpty(), "the desktop layer stays");
}

QString tst_OvDesktopOnScreen::startAreaCapture()
{
    const QStringList before = OvProgramOnScreen::stackedWindows();
    click(mCaptureArea);
    // The still screen comes over all windows: a busy program shows it some
    // time after the click, and a drag or a key before then goes to the
    // layer below.
    QString capture;
    const bool shows = OvProgramOnScreen::waitFor([&] {
        const QStringList now = OvProgramOnScreen::stackedWindows();
        capture = now.value(now.size() - 1);
        return !capture.isEmpty() && !before.contains(capture);
    });
    return shows && OvProgramOnScreen::settle() ? capture : QString();
}

void tst_OvDesktopOnScreen::movePaletteBy(const QPoint &offset)
{
    // Within the palette: its pen palette opens right beside it.
    const QRect before(mBoard + QPoint(-24, -38), mCaptureScreen + QPoint(24, 24));
    // The handle: the dotted strip above the first button.
    const QPoint handle = mBoard - QPoint(0, 32);
    OvProgramOnScreen::drag({handle, handle + offset / 4, handle + offset / 2, handle + offset * 3 / 4, handle + offset});
    const QImage shot = screen();
    saveShot(shot, QStringLiteral("desktop-palette-moved-%1.png").arg(offset.x()));
    const QRect after = before.translated(offset);
    const QPoint board = findPicture(shot, QStringLiteral(":/images/toolbar/board.png"), after);
    QVERIFY2((board - mBoard - offset).manhattanLength() < 4,
             qPrintable(QStringLiteral("board button at %1, %2").arg(board.x()).arg(board.y())));
    int stale = 0;
    for (const QRect &part : QRegion(before) - QRegion(after)) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const QRgb seen = shot.pixel(x, y);
                const QRgb desktop = mDesktop.pixel(x, y);
                if (qAbs(qRed(seen) - qRed(desktop)) + qAbs(qGreen(seen) - qGreen(desktop))
                        + qAbs(qBlue(seen) - qBlue(desktop))
                    > 60)
                    ++stale;
            }
        }
    }
    QVERIFY2(stale == 0, qPrintable(QStringLiteral("%1 pixels of the old place are not the desktop's").arg(stale)));
    mBoard = board;
    mCaptureArea += offset;
    mCaptureScreen += offset;
}

void tst_OvDesktopOnScreen::addCaptureToPage(const QString &window)
{
    QVERIFY2(OvProgramOnScreen::waitFor([] { return !addItemPalette().isEmpty(); }, 10000),
             "no palette asks where the capture goes");
    // Its buttons are found where it rests: found while it still came up,
    // the click went beside them and the board never came back.
    QVERIFY(OvProgramOnScreen::settle());
    const QRect palette = addItemPalette();
    QVERIFY2(!palette.isEmpty(), "the palette asking where the capture goes went");
    saveShot(screen(), "desktop-add-item.png");
    // Its first button: to the current page.
    backToTheBoard(window, [&] { click(QPoint(palette.left() + palette.width() / 6, palette.center().y())); });
}

void tst_OvDesktopOnScreen::drawsOverOtherWindowsAndCaptures()
{
    // The system's browser, as the program starts it, notes the address.
    const QString bin = mTemp.path() + QStringLiteral("/bin");
    const QString opened = mTemp.path() + QStringLiteral("/opened.txt");
    QVERIFY(QDir().mkpath(bin));
    QFile browser(bin + QStringLiteral("/xdg-open"));
    QVERIFY(browser.open(QIODevice::WriteOnly));
    browser.write("#!/bin/sh\necho \"$1\" >> '" + opened.toUtf8() + "'\n");
    browser.close();
    browser.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    OvProgramOnScreen::presetUserSetting(QStringLiteral("Web/Homepage"),
                                         QStringLiteral("http://127.0.0.1:9/lessons/rivers.html"));

    ClickRecorder other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QTest::qWait(200);
    mDesktop = screen();

    ProgramRun program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + environment.value(QStringLiteral("PATH")));
    program.setProcessEnvironment(environment);
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");

    // Show Desktop: the palette over the desktop, at its first place; with
    // the selector a click reaches the window below.
    STEP(enterDesktop(window, "ctrl+shift+h"));
    saveShot(screen(), "desktop-entered.png");
    QVERIFY2(mBoard.x() > 5 && mBoard.x() < 80 && mBoard.y() > 150 && mBoard.y() < 250,
             qPrintable(QStringLiteral("board button at %1, %2").arg(mBoard.x()).arg(mBoard.y())));
    click(button(5));
    const QPoint inside = ClickRecorder::area.center();
    click(inside);
    QVERIFY2(pressesReach(other, 1), "the click did not reach the window below");

    // The palette dragged by its handle over the other window and, with the
    // pen chosen while that program was too busy to repaint, back again:
    // each time the desktop behind it shows as it is.
    const QPoint away(ClickRecorder::area.center().x() - mBoard.x(), 200);
    STEP(movePaletteBy(away));
    runTool("xdotool", {"mousemove", QString::number(button(1).x()), QString::number(button(1).y())});
    OvProgramOnScreen::settle();
    QVERIFY(QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("1")}));
    QThread::msleep(1500);
    QTest::qWait(700);
    saveShot(screen(), "desktop-pen-over-busy-window.png");
    STEP(movePaletteBy(-away));
    QCOMPARE(other.presses, 1);

    // The pen: a drag over the window draws there, and the window gets nothing.
    click(button(1));
    OvProgramOnScreen::drag({inside + QPoint(-100, -40), inside + QPoint(-40, -20), inside + QPoint(20, 0),
                             inside + QPoint(100, 30)});
    QTest::qWait(500);
    QImage shot = screen();
    saveShot(shot, "desktop-stroke.png");
    QVERIFY2(inkedPixels(shot) > 20, qPrintable(QString::number(inkedPixels(shot))));
    QCOMPARE(other.presses, 1);

    // The selector again: clicks pass, the stroke stays in sight.
    click(button(5));
    click(inside + QPoint(0, 60));
    QVERIFY2(pressesReach(other, 2), "the click did not reach the window below");
    shot = screen();
    saveShot(shot, "desktop-selector.png");
    QVERIFY2(inkedPixels(shot) > 20, qPrintable(QString::number(inkedPixels(shot))));

    // Back on the board and over the desktop again: the stroke is there,
    // also over the other window brought to the front in between.
    STEP(backToTheBoard(window, [this] { click(mBoard); }));
    other.raise();
    QTest::qWait(300);
    STEP(enterDesktop(window, "ctrl+shift+h"));
    shot = screen();
    saveShot(shot, "desktop-again.png");
    QVERIFY2(inkedPixels(shot) > 20, qPrintable(QString::number(inkedPixels(shot))));
    // Erase Annotations takes it away, with the pen chosen as well as with
    // the selector, and so does the eraser.
    click(button(1));
    saveShot(screen(), "desktop-pen-again.png");
    click(button(3));
    saveShot(screen(), "desktop-erased-pen.png");
    QVERIFY2(waitForInk(false), "the strokes stay");
    const QList<QPoint> line{inside + QPoint(-100, 40), inside + QPoint(-30, 40), inside + QPoint(30, 40),
                             inside + QPoint(100, 40)};
    OvProgramOnScreen::drag(line);
    QVERIFY2(waitForInk(true), "the stroke does not show");
    click(button(2));
    OvProgramOnScreen::drag(line);
    saveShot(screen(), "desktop-rubbed-out.png");
    QVERIFY2(waitForInk(false), "the strokes stay");
    click(button(1));
    OvProgramOnScreen::drag(line);
    click(button(5));
    QVERIFY2(waitForInk(true), "the stroke does not show");
    click(button(3));
    QVERIFY2(waitForInk(false), "the strokes stay");

    // The screen capture goes to the board's page.
    click(mCaptureScreen);
    STEP(addCaptureToPage(window));

    // An area capture: a 200 x 150 drag over the still screen.
    STEP(enterDesktop(window, "ctrl+shift+h"));
    QVERIFY2(!startAreaCapture().isEmpty(), "the area capture shows no still screen");
    saveShot(screen(), "desktop-area.png");
    OvProgramOnScreen::drag({QPoint(300, 200), QPoint(400, 260), QPoint(500, 350)});
    STEP(addCaptureToPage(window));

    // Escape ends an area capture with nothing.
    STEP(enterDesktop(window, "ctrl+shift+h"));
    const QString capture = startAreaCapture();
    QVERIFY2(!capture.isEmpty(), "the area capture shows no still screen");
    OvProgramOnScreen::key(QStringLiteral("Escape"), capture);
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return !shown(capture); }), "Escape did not end the area capture");
    QVERIFY(OvProgramOnScreen::settle());
    QVERIFY(findPalette());
    QVERIFY(addItemPalette().isEmpty());

    // Closing the layer goes back to the board.
    STEP(backToTheBoard(window, [] { askToClose(visibleWindow(QStringLiteral("Tremando desktop"))); }));

    // The web button opens the home page in the system's browser over the
    // desktop.
    STEP(enterDesktop(window, "ctrl+w"));
    saveShot(screen(), "desktop-web.png");
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return QFile::exists(opened); }, 10000),
             "the system's browser was not started");
    QFile addresses(opened);
    QVERIFY(addresses.open(QIODevice::ReadOnly));
    QCOMPARE(addresses.readAll().trimmed(), QByteArray("http://127.0.0.1:9/lessons/rivers.html"));

    STEP(backToTheBoard(window, [this] { click(mBoard); }));
    QVERIFY(OvProgramOnScreen::quit(program));

    // The screen as it was, and the chosen area.
    const QList<QSize> pictures = storedPictureSizes();
    QVERIFY2(pictures.contains(QGuiApplication::primaryScreen()->size()), qPrintable(QString::number(pictures.size())));
    QVERIFY2(pictures.contains(QSize(200, 150)), qPrintable(QString::number(pictures.size())));
    QCOMPARE(pictures.size(), 2);
}

void tst_OvDesktopOnScreen::browserThatCannotStartIsSaidOverTheDesktop()
{
    // No system browser anywhere the program looks.
    const QString empty = mTemp.path() + QStringLiteral("/nothing");
    QVERIFY(QDir().mkpath(empty));
    ProgramRun program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PATH"), empty);
    environment.remove(QStringLiteral("BROWSER"));
    environment.remove(QStringLiteral("DEFAULT_BROWSER"));
    program.setProcessEnvironment(environment);
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");

    OvProgramOnScreen::key("ctrl+w", window, OvProgramOnScreen::Rest::Events);
    // The message shows for a few seconds only, from about when the desktop
    // does, and a loaded machine may paint the palette later: the screen is
    // watched from the key press on until both have shown. The message's
    // one line lies over the desktop above its middle (the docks' tabs keep
    // to the right edge).
    const QRect upper(150, 60, 750, 300);
    QRect message;
    const auto messageAndPalette = [&] {
        const QImage shot = screen();
        if (message.isEmpty()) {
            const QRect grey = OvProgramOnScreen::colourBounds(shot.copy(upper), QColor(127, 127, 127));
            if (grey.width() > 300) {
                message = grey;
                saveShot(shot, "desktop-no-browser.png");
            }
        }
        return !message.isEmpty() && findPalette(shot);
    };
    QVERIFY2(OvProgramOnScreen::waitFor(messageAndPalette), message.isEmpty() ? "no message" : "no desktop palette");
    QVERIFY2(message.height() < 60, qPrintable(QStringLiteral("%1 x %2").arg(message.width()).arg(message.height())));
    QVERIFY2(!shown(window), "the main window stays");
    QVERIFY(!visibleWindow(QStringLiteral("Tremando desktop")).isEmpty());

    STEP(backToTheBoard(window, [this] { click(mBoard); }));
    QVERIFY(OvProgramOnScreen::quit(program));
}

// Show Desktop with the pen, and again after leaving with the selector:
// the tool the palette shows draws at the first stroke. The on-screen
// keyboard of the board goes along with its layout menu readable, and comes
// back with the board.
void tst_OvDesktopOnScreen::theToolShownActsAndTheKeyboardComesBack()
{
    ClickRecorder other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QTest::qWait(2000);
    const QPoint inside = ClickRecorder::area.center();
    const QList<QPoint> line{inside + QPoint(-100, -40), inside + QPoint(-30, -30), inside + QPoint(30, -20),
                             inside + QPoint(100, -10)};

    STEP(enterDesktop(window, "ctrl+shift+h"));
    OvProgramOnScreen::drag(line);
    saveShot(screen(), "desktop-first-stroke.png");
    QVERIFY2(waitForInk(true), "the first stroke drew nothing");
    QCOMPARE(other.presses, 0);

    click(button(5));
    click(inside + QPoint(0, 60));
    QVERIFY2(pressesReach(other, 1), "the click did not reach the window below");
    STEP(backToTheBoard(window, [this] { click(mBoard); }));
    STEP(enterDesktop(window, "ctrl+shift+h"));
    click(button(3));
    QVERIFY2(waitForInk(false), "the strokes stay");
    OvProgramOnScreen::drag(line);
    saveShot(screen(), "desktop-stroke-after-selector.png");
    QVERIFY2(waitForInk(true), "the first stroke after the selector drew nothing");
    QCOMPARE(other.presses, 1);
    STEP(backToTheBoard(window, [this] { click(mBoard); }));

    // The keyboard from the stylus palette's button, over the desktop and back.
    QTest::qWait(1000);
    QImage shot = screen();
    const QRect bottom(0, shot.height() - 160, shot.width(), 160);
    const QPoint keyboardButton = findPicture(shot, QStringLiteral(":/images/extraPalette/keyboard.png"), bottom);
    QVERIFY2(!keyboardButton.isNull(), "no keyboard button on the stylus palette");
    click(keyboardButton);
    const QRect above(0, 80, shot.width(), keyboardButton.y() - 120);
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return !keyboardOnScreen(screen(), above).isEmpty(); }, 10000),
             "the keyboard button shows no keyboard");
    STEP(enterDesktop(window, "ctrl+shift+h"));
    QRect keyboard;
    const auto keyboardShown = [&] {
        shot = screen();
        saveShot(shot, "desktop-keyboard.png");
        keyboard = keyboardOnScreen(shot, above);
        return !keyboard.isEmpty();
    };
    QVERIFY2(OvProgramOnScreen::waitFor(keyboardShown, 10000), "no keyboard over the desktop");
    // The layout menu: its names, light on its dark grey.
    click(OvProgramOnScreen::keyCentre(keyboard.topLeft(), QStringLiteral("layout")));
    const QRect menuArea(keyboard.right() - 200, keyboard.bottom() - 80, 400, 300);
    QRect menu;
    int lit = 0;
    const auto menuWithNames = [&] {
        shot = screen();
        menu = OvProgramOnScreen::colourBounds(shot.copy(menuArea), QColor(0x3a, 0x3a, 0x3a)).translated(menuArea.topLeft());
        lit = 0;
        for (int y = menu.top(); y <= menu.bottom(); ++y)
            for (int x = menu.left(); x <= menu.right(); ++x)
                lit += qGray(shot.pixel(x, y)) > 150;
        return menu.width() > 100 && menu.height() > 100 && lit > 100;
    };
    QVERIFY2(OvProgramOnScreen::waitFor(menuWithNames, 10000), qPrintable(QStringLiteral("menu %1 x %2, %3 light pixels")
                                                 .arg(menu.width()).arg(menu.height()).arg(lit)));
    saveShot(shot, "desktop-layout-menu.png");
    // The first entry, the layout in use.
    click(QPoint(menu.left() + menu.width() / 3, menu.top() + 12));
    STEP(backToTheBoard(window, [this] { click(mBoard); }));
    QTest::qWait(1000);
    saveShot(screen(), "desktop-board-with-keyboard.png");
    QVERIFY2(!keyboardOnScreen(screen(), above).isEmpty(), "the keyboard went with the desktop");

    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvDesktopOnScreen)
#include "tst_OvDesktopOnScreen.moc"
