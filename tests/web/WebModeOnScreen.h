#pragma once

#include "OvProgramOnScreen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QProcessEnvironment>
#include <QSettings>
#include <QtTest>

#include <functional>

// Web mode of the built program on the test's X screen, as the on-screen
// tests of web mode drive it.
namespace WebModeOnScreen {

inline QString userSettingsPath()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    return data.isEmpty() ? QString() : data + QStringLiteral("/Tremando IWB/Tremando IWB/OlvaneUser.config");
}

inline QImage shot(const QString &name)
{
    const QImage image = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(image, name);
    return image;
}

// Waits until the screen shows what the check looks for; last is the
// screen last grabbed.
inline bool waitForScreen(const std::function<bool(const QImage &)> &shows, QImage *last, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QTest::qWait(200);
        *last = OvProgramOnScreen::grabScreen();
        if (shows(*last))
            return true;
    } while (waited.elapsed() < timeoutMs);
    return false;
}

// Waits until the colour covers at least share of the screen.
inline bool waitForColour(const QColor &colour, double share, QImage *last, int timeoutMs = 15000)
{
    return waitForScreen(
        [&colour, share](const QImage &shown) { return OvProgramOnScreen::colourShare(shown, colour) >= share; }, last,
        timeoutMs);
}

// The top-level window under the pointer, as xdotool names it.
inline QString windowUnderPointer()
{
    const QString text = OvProgramOnScreen::runTool("xdotool", {"getmouselocation", "--shell"});
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("WINDOW=")))
            return line.mid(7);
    }
    return QString();
}

// A toolbar button's picture, at the sizes toolbars show them.
inline QPoint findIcon(const QImage &screen, const QString &picture, const QRect &area)
{
    for (int size : {32, 48, 24}) {
        const QPoint found = OvProgramOnScreen::findPicture(screen, picture, area, QSize(size, size));
        if (!found.isNull())
            return found;
    }
    return QPoint();
}

// The top band of the screen, where the toolbar is, stays the same for a
// while: nothing on it turns (the loading indicator turns a step every
// 100 ms).
inline bool toolBarAtRest(int toolBarHeight)
{
    const auto band = [toolBarHeight] {
        const QImage screen = OvProgramOnScreen::grabScreen();
        return screen.copy(0, 0, screen.width(), toolBarHeight);
    };
    const QImage first = band();
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(120);
        if (band() != first)
            return false;
    }
    return true;
}

// The middle of the longest white run across the toolbar: the address
// line; null when there is none 200 pixels long.
inline QPoint addressLine(const QImage &screen, int toolBarHeight)
{
    QPoint best;
    int bestLength = 200;
    for (int y = 0; y < toolBarHeight; y += 2) {
        int run = 0;
        for (int x = 0; x < screen.width(); ++x) {
            run = screen.pixel(x, y) == qRgb(255, 255, 255) ? run + 1 : 0;
            if (run > bestLength) {
                bestLength = run;
                best = QPoint(x - run / 2, y);
            }
        }
    }
    return best;
}

// Starts the program with its browser's home page set and, after the start
// (which switches the system's browser on), switches the system's browser
// off: the program reads its settings file again when it next writes it,
// which it does when the user picks a pen width on the board's toolbar.
// Returns the main window's id; empty, with the reason in failure, when a
// step did not work.
inline QString startWithBuiltInBrowser(QProcess &program, const QUrl &homePage, QString *failure)
{
    {
        OvProgramOnScreen::collapseLeftDock();
        QSettings user(userSettingsPath(), QSettings::IniFormat);
        user.setValue("Web/Homepage", homePage.toString());
    }
    const QString window = OvProgramOnScreen::startProgram(program, {});
    if (window.isEmpty()) {
        *failure = QStringLiteral("no visible main window");
        return QString();
    }
    QTest::qWait(1500);
    {
        QSettings user(userSettingsPath(), QSettings::IniFormat);
        user.setValue("Web/UseExternalBrowser", false);
    }
    OvProgramOnScreen::runTool("xdotool", {"windowactivate", "--sync", window});
    const QImage screen = shot("web-mode-board.png");
    const QPoint width =
        findIcon(screen, QStringLiteral(":/images/toolbar/mediumPen.png"), QRect(0, 0, screen.width(), 120));
    if (width.isNull()) {
        *failure = QStringLiteral("no pen widths on the board's toolbar");
        return QString();
    }
    OvProgramOnScreen::click(width);
    OvProgramOnScreen::settle();
    if (QSettings(userSettingsPath(), QSettings::IniFormat).value("Web/UseExternalBrowser", true).toBool()) {
        *failure = QStringLiteral("the system's browser is still switched on");
        return QString();
    }
    OvProgramOnScreen::runTool("xdotool", {"windowactivate", "--sync", window});
    return window;
}

// Waits until the screen has changed from before and stays the same for a
// moment, and the check finds what it looks for there; the check runs once
// for each such screen (searching it for a picture takes long).
inline bool waitForSettledScreen(const QImage &before, const std::function<bool(const QImage &)> &shows, QImage *last,
                                 int timeoutMs = 15000)
{
    QImage previous = before;
    QImage checked;
    return waitForScreen(
        [&](const QImage &shown) {
            const bool settled = shown == previous && shown != before && shown != checked;
            previous = shown;
            if (!settled)
                return false;
            checked = shown;
            return shows(shown);
        },
        last, timeoutMs);
}

// The part of the screen where a button showing its picture at that size
// is centred on the point.
inline QRect buttonPlace(const QPoint &centre, const QSize &iconSize)
{
    return QRect(centre - QPoint(iconSize.width() / 2, iconSize.height() / 2), iconSize);
}

// Puts what web mode captured (what names it) onto the board's page
// through the palette that asks where it goes, once that shows over the
// screen before the capture, saving the screens under prefix. Returns the
// screen once the board shows: neither that palette's button nor web
// mode's tools palette button at toolButton (as before shows it) are where
// they were; null with the reason in failure when a step did not work.
inline QImage putCaptureOntoPage(const QImage &before, const QPoint &toolButton, const QString &what,
                                 const QString &prefix, QString *failure)
{
    // Its buttons show their pictures at 148 x 128.
    const QSize toPageSize(148, 128);
    QPoint toPage;
    const auto asks = [&toPage, &toPageSize](const QImage &shown) {
        toPage = OvProgramOnScreen::findPicture(shown, QStringLiteral(":/images/addItemToCurrentPage.svg"),
                                                shown.rect(), toPageSize);
        return !toPage.isNull();
    };
    QImage screen;
    const bool asked = waitForSettledScreen(before, asks, &screen);
    OvProgramOnScreen::saveShot(screen, prefix + QStringLiteral("-captured.png"));
    if (!asked) {
        *failure = QStringLiteral("no palette asks where the captured %1 goes").arg(what);
        return QImage();
    }
    const QRect toPagePlace = buttonPlace(toPage, toPageSize);
    const QImage toPageButton = screen.copy(toPagePlace);
    const QRect toolPlace = buttonPlace(toolButton, QSize(50, 50));
    const QImage tool = before.copy(toolPlace);
    OvProgramOnScreen::click(toPage);
    const bool board = waitForScreen(
        [&](const QImage &shown) { return shown.copy(toPagePlace) != toPageButton && shown.copy(toolPlace) != tool; },
        &screen);
    OvProgramOnScreen::saveShot(screen, prefix + QStringLiteral("-capture-on-board.png"));
    if (!board) {
        *failure = QStringLiteral("the board does not show after the captured %1 was put onto it").arg(what);
        return QImage();
    }
    return screen;
}

// Captures the whole page from web mode's tools palette (in area of the
// screen) and puts it onto the board's page as above.
inline QImage captureWholePageOntoBoard(const QRect &area, const QString &prefix, QString *failure)
{
    const QImage screen = OvProgramOnScreen::grabScreen();
    const QPoint capture = OvProgramOnScreen::findPicture(screen, QStringLiteral(":/images/toolbar/captureWindow.png"), area);
    if (capture.isNull()) {
        *failure = QStringLiteral("no window capture on web mode's tools palette");
        return QImage();
    }
    OvProgramOnScreen::click(capture);
    return putCaptureOntoPage(screen, capture, QStringLiteral("page"), prefix, failure);
}

} // namespace WebModeOnScreen
