#include "../browser/BrowserPages.h"
#include "../support/OvProgramOnScreen.h"
#include "WebModeOnScreen.h"

#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace BrowserPages;
using namespace WebModeOnScreen;
using OvProgramOnScreen::click;
using OvProgramOnScreen::colourShare;
using OvProgramOnScreen::drag;
using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::runTool;

namespace {

const QColor homeColour(0, 192, 0);
const QColor linksColour(255, 255, 0);
const QColor linkColour(0, 0, 255);
const QColor targetColour(255, 0, 255);

QByteArray colouredPage(const QString &title, const QColor &colour, const QString &body = QString())
{
    return QStringLiteral("<html><head><title>%1</title></head><body style='margin:0; background:%2'>%3</body></html>")
        .arg(title, colour.name(), body)
        .toUtf8();
}

} // namespace

// Web mode of the built program on a real X screen, used as a user would:
// the system's browser switched off after start (every start switches it
// on), web mode opens the built-in browser on its home page; an address
// typed into the address line loads and the loading indicator comes to
// rest; Ctrl and a click on a link open it in a tab behind; Back returns to
// the home page; the whole page and an area of the screen, captured with
// web mode's tools, go onto the board's page.
class tst_OvWebModeOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void browseAndCaptureInWebMode();

private:
    PageServer mPages;
};

void tst_OvWebModeOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY(!userSettingsPath().isEmpty());
    QVERIFY(writePage(mPages.folder(), "home.html", colouredPage("Home", homeColour)));
    QVERIFY(writePage(mPages.folder(), "target.html", colouredPage("Target", targetColour)));
    QVERIFY(writePage(mPages.folder(), "yellow.html",
                      colouredPage("Links", linksColour,
                                   QStringLiteral("<a href='target.html' style='display:block; margin:60px; width:300px; "
                                                  "height:150px; background:%1'>&nbsp;</a>")
                                       .arg(linkColour.name()))));
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
}

void tst_OvWebModeOnScreen::browseAndCaptureInWebMode()
{
    // The start switched the system's browser on; the user switches it off.
    ProgramRun program;
    QString failure;
    const QString window = startWithBuiltInBrowser(program, mPages.page("home.html"), &failure);
    QVERIFY2(!window.isEmpty(), qPrintable(failure));
    QImage screen;

    // Web mode: the built-in browser on the home page.
    runTool("xdotool", {"key", "ctrl+w"});
    QVERIFY2(waitForColour(homeColour, 0.3, &screen), "web mode shows no home page");
    shot("web-mode-home.png");
    const QRect home = OvProgramOnScreen::colourBounds(screen, homeColour);
    const int toolBarHeight = home.top() - 40;
    QVERIFY(toolBarHeight > 20);

    // An address typed into the address line.
    const QPoint line = addressLine(screen, toolBarHeight);
    QVERIFY2(!line.isNull(), "no address line on the web toolbar");
    click(line);
    runTool("xdotool", {"key", "ctrl+a"});
    runTool("xdotool", {"type", "--delay", "20", mPages.page("yellow.html").toString()});
    runTool("xdotool", {"key", "Return"});
    const bool typedLoaded = waitForColour(linksColour, 0.3, &screen);
    OvProgramOnScreen::saveShot(screen, QStringLiteral("web-mode-typed.png"));
    QVERIFY2(typedLoaded, "the typed address did not load");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), OvProgramOnScreen::deadline(10000));
    screen = OvProgramOnScreen::grabScreen();

    // Ctrl and a click on the link: it opens in a second tab, behind.
    const QRect link = OvProgramOnScreen::colourBounds(screen, linkColour);
    QVERIFY2(link.width() > 100, "no link on the page");
    runTool("xdotool", {"mousemove", "--sync", QString::number(link.center().x()), QString::number(link.center().y()),
                        "keydown", "ctrl", "click", "1", "keyup", "ctrl"});
    QTest::qWait(2000);
    screen = shot("web-mode-background-tab.png");
    QVERIFY(colourShare(screen, linksColour) > 0.3);
    QVERIFY(colourShare(screen, targetColour) < 0.01);
    // The second tab holds the link's page.
    runTool("xdotool", {"key", "alt+2"});
    QVERIFY2(waitForColour(targetColour, 0.3, &screen, 5000), "no second tab with the link's page");
    runTool("xdotool", {"key", "alt+1"});
    QVERIFY2(waitForColour(linksColour, 0.3, &screen, 5000), "the first tab is gone");

    // Back, on the toolbar, returns to the home page.
    screen = OvProgramOnScreen::grabScreen();
    const QRect toolBar(0, 0, screen.width(), toolBarHeight + 40);
    const QPoint back = findIcon(screen, QStringLiteral(":/images/toolbar/previousPageOn.png"), toolBar);
    QVERIFY2(!back.isNull(), "no Back button on the web toolbar");
    click(back);
    QVERIFY2(waitForColour(homeColour, 0.3, &screen), "Back did not return to the home page");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), OvProgramOnScreen::deadline(10000));

    // The whole page, captured from web mode's tools palette, goes onto the
    // board's page through the palette that asks where it goes.
    screen = shot("web-mode-back.png");
    const QRect right(screen.width() / 2, toolBarHeight, screen.width() / 2, screen.height() - toolBarHeight);
    screen = captureWholePageOntoBoard(right, QStringLiteral("web-mode"), &failure);
    QVERIFY2(!screen.isNull(), qPrintable(failure));
    QVERIFY2(waitForColour(homeColour, 0.2, &screen, 5000),
             qPrintable(QString("the page's picture covers %1 of the board").arg(colourShare(screen, homeColour))));
    // Web mode's tools stay in web mode.
    QVERIFY(findPicture(screen, QStringLiteral(":/images/toolbar/captureWindow.png"), right).isNull());

    // Back in web mode, on the link's page in the second tab, an area of the
    // screen dragged out over the still picture of the screen goes onto the
    // board too.
    runTool("xdotool", {"key", "ctrl+w"});
    QVERIFY2(waitForColour(homeColour, 0.3, &screen), "web mode did not come back");
    runTool("xdotool", {"key", "alt+2"});
    QVERIFY2(waitForColour(targetColour, 0.3, &screen, 5000), "no second tab with the link's page");
    const QPoint area = findPicture(screen, QStringLiteral(":/images/toolbar/captureArea.png"), right);
    QVERIFY2(!area.isNull(), "no area capture on web mode's tools palette");
    // The still picture is a window of its own over the program's.
    const QPoint from(200, toolBarHeight + 150);
    runTool("xdotool", {"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())});
    const QString programWindow = windowUnderPointer();
    const QImage beforeArea = screen;
    click(area);
    runTool("xdotool", {"mousemove", "--sync", QString::number(from.x()), QString::number(from.y())});
    QElapsedTimer waited;
    waited.start();
    while (windowUnderPointer() == programWindow && waited.elapsed() < 15000)
        QTest::qWait(200);
    QVERIFY2(windowUnderPointer() != programWindow, "no still picture of the screen to drag an area out on");
    drag({from, from + QPoint(100, 70), from + QPoint(200, 140), from + QPoint(300, 200)});
    screen = putCaptureOntoPage(beforeArea, area, QStringLiteral("area"), QStringLiteral("web-mode-area"), &failure);
    QVERIFY2(!screen.isNull(), qPrintable(failure));
    QRect placed;
    const auto areaPlaced = [&placed](const QImage &shown) {
        placed = OvProgramOnScreen::colourBounds(shown, targetColour);
        return placed.width() >= 250 && placed.height() >= 160;
    };
    QVERIFY2(waitForScreen(areaPlaced, &screen, 5000),
             qPrintable(QString("the area's picture is %1 x %2 on the board").arg(placed.width()).arg(placed.height())));

    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvWebModeOnScreen)
#include "tst_OvWebModeOnScreen.moc"
