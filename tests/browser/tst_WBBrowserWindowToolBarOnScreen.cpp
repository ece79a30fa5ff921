#include "../support/OvProgramOnScreen.h"
#include "../web/WebModeOnScreen.h"
#include "BrowserPages.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>
#include <QtTest>

using namespace BrowserPages;
using namespace WebModeOnScreen;
using OvProgramOnScreen::click;
using OvProgramOnScreen::colourBounds;
using OvProgramOnScreen::colourShare;
using OvProgramOnScreen::runTool;

namespace {

const QColor homeColour(0, 192, 0);
const QColor firstColour(255, 0, 0);
const QColor secondColour(0, 0, 255);
const QColor endColour(255, 0, 255);
const QColor pictureColour(255, 160, 0);

const char stopPicture[] = ":/images/toolbar/deleteDocument.png";
const char stopAtRestPicture[] = ":/images/toolbar/deleteDocumentD.png";
const char reloadPicture[] = ":/images/toolbar/reload.png";
const char reloadAtRestPicture[] = ":/images/toolbar/reloadD.png";

// A white page with a box of the colour, 400 x 300 pixels at zoom 1.
QByteArray boxPage(const QString &title, const QColor &colour)
{
    return QStringLiteral("<html><head><title>%1</title></head><body style='margin:0; background:#fff'>"
                          "<div style='margin:40px; width:400px; height:300px; background:%2'></div></body></html>")
        .arg(title, colour.name())
        .toUtf8();
}

// A page that shows nothing but a picture of its own, 400 x 300 pixels.
QByteArray picturePage()
{
    return QByteArrayLiteral("<html><head><title>Picture</title></head><body style='margin:0; background:#fff'>"
                             "<img src='box.png' style='margin:40px'></body></html>");
}

// A page whose colour comes with its last bytes: served in parts, it shows
// nothing of it while it loads.
QByteArray slowPage()
{
    return QStringLiteral("<html><head><title>Slow</title></head><body style='margin:0; background:#fff'><!-- %1 -->"
                          "<div style='position:fixed; left:0; top:0; right:0; bottom:0; background:%2'></div>"
                          "</body></html>")
        .arg(QString(40000, QLatin1Char('x')), endColour.name())
        .toUtf8();
}

} // namespace

// The web toolbar of the built program, used as a user would on pages of a
// local server: Back and Forward and the forward button's menu of pages,
// Reload, Home, Zoom-out and Stop each do what they say on the page in view,
// and Stop and Reload show whether they can act.
class tst_WBBrowserWindowToolBarOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyButtonActsOnThePage();

private:
    // Types the address into the address line and waits for the colour.
    bool typeAddress(const QUrl &url, const QColor &colour, QImage *screen);
    // Clicks the toolbar button showing the picture; false when none shows.
    bool clickButton(const QString &picture);
    int requestsFor(const QString &path);

    PageServer mPages;
    QPoint mAddressLine;
    QRect mToolBar;
};

void tst_WBBrowserWindowToolBarOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QVERIFY(!userSettingsPath().isEmpty());
    QVERIFY(writePage(mPages.folder(), "home.html", boxPage("Home", homeColour)));
    QVERIFY(writePage(mPages.folder(), "first.html", boxPage("First", firstColour)));
    QVERIFY(writePage(mPages.folder(), "second.html", boxPage("Second", secondColour)));
    QVERIFY(writePage(mPages.folder(), "slow.html", slowPage()));
    QVERIFY(writePage(mPages.folder(), "picture.html", picturePage()));
    QImage box(400, 300, QImage::Format_RGB32);
    box.fill(pictureColour);
    QVERIFY(box.save(QDir(mPages.folder().path()).filePath("box.png")));
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
}

bool tst_WBBrowserWindowToolBarOnScreen::typeAddress(const QUrl &url, const QColor &colour, QImage *screen)
{
    click(mAddressLine);
    runTool("xdotool", {"key", "ctrl+a"});
    runTool("xdotool", {"type", "--delay", "10", url.toString()});
    runTool("xdotool", {"key", "Return"});
    return waitForColour(colour, 0.05, screen);
}

bool tst_WBBrowserWindowToolBarOnScreen::clickButton(const QString &picture)
{
    const QPoint button = findIcon(OvProgramOnScreen::grabScreen(), picture, mToolBar);
    if (button.isNull())
        return false;
    click(button);
    return true;
}

int tst_WBBrowserWindowToolBarOnScreen::requestsFor(const QString &path)
{
    int count = 0;
    for (const QJsonValue &request : mPages.server().requests()) {
        if (request.toObject().value("path").toString() == path)
            ++count;
    }
    return count;
}

void tst_WBBrowserWindowToolBarOnScreen::everyButtonActsOnThePage()
{
    ProgramRun program;
    QString failure;
    const QString window = startWithBuiltInBrowser(program, mPages.page("home.html"), &failure);
    QVERIFY2(!window.isEmpty(), qPrintable(failure));
    QImage screen;

    runTool("xdotool", {"key", "ctrl+w"});
    QVERIFY2(waitForColour(homeColour, 0.05, &screen), "web mode shows no home page");
    const int toolBarHeight = colourBounds(screen, homeColour).top() - 40 - 40;
    QVERIFY(toolBarHeight > 20);
    mToolBar = QRect(0, 0, screen.width(), toolBarHeight + 40);
    mAddressLine = addressLine(screen, toolBarHeight);
    QVERIFY2(!mAddressLine.isNull(), "no address line on the web toolbar");
    // The tab's light title sits on a dark tab, between the toolbar and the
    // page.
    const int pageTop = colourBounds(screen, homeColour).top() - 40;
    const QImage tabs = screen.copy(0, toolBarHeight + 10, screen.width() / 2, pageTop - toolBarHeight - 10);
    OvProgramOnScreen::saveShot(tabs, QStringLiteral("toolbar-tabs.png"));
    QVERIFY2(colourShare(tabs, QColor(0x5c, 0x5c, 0x5c)) > 0.02, "the tab in view is not dark under its light title");

    QVERIFY2(typeAddress(mPages.page("first.html"), firstColour, &screen), "the first page did not load");
    QVERIFY2(typeAddress(mPages.page("second.html"), secondColour, &screen), "the second page did not load");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);

    // Back, then Forward again.
    QVERIFY2(clickButton(":/images/toolbar/previousPageOn.png"), "no Back button");
    QVERIFY2(waitForColour(firstColour, 0.05, &screen), "Back did not go to the first page");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);
    QVERIFY2(clickButton(":/images/toolbar/nextPageOn.png"), "no Forward button");
    QVERIFY2(waitForColour(secondColour, 0.05, &screen), "Forward did not go to the second page");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);

    // Twice back to the home page: the forward button's menu lists the first
    // and the second page, nearest first; its second entry goes there.
    QVERIFY(clickButton(":/images/toolbar/previousPageOn.png"));
    QVERIFY(waitForColour(firstColour, 0.05, &screen));
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);
    QVERIFY(clickButton(":/images/toolbar/previousPageOn.png"));
    QVERIFY2(waitForColour(homeColour, 0.05, &screen), "Back did not go to the home page");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);
    const QPoint forward = findIcon(OvProgramOnScreen::grabScreen(), ":/images/toolbar/nextPageOn.png", mToolBar);
    QVERIFY2(!forward.isNull(), "no Forward button");
    // Held down, the button opens its menu.
    runTool("xdotool", {"mousemove", "--sync", QString::number(forward.x()), QString::number(forward.y()),
                        "mousedown", "1"});
    QTest::qWait(1200);
    runTool("xdotool", {"mouseup", "1"});
    QTest::qWait(500);
    shot("toolbar-forward-menu.png");
    runTool("xdotool", {"key", "Down", "Down", "Return"});
    QVERIFY2(waitForColour(secondColour, 0.05, &screen), "the forward menu's second entry is not the second page");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);

    // Reload asks the server for the page again, once.
    const int before = requestsFor("/static/second.html");
    const QPoint reload = findIcon(OvProgramOnScreen::grabScreen(), reloadPicture, mToolBar);
    QVERIFY2(!reload.isNull(), "no Reload button");
    click(reload);
    QTRY_VERIFY2_WITH_TIMEOUT(requestsFor("/static/second.html") > before, "Reload did not load the page again", 10000);
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);
    QCOMPARE(requestsFor("/static/second.html"), before + 1);

    // Zoom-out makes the page's box smaller.
    screen = shot("toolbar-before-zoom.png");
    const int width = colourBounds(screen, secondColour).width();
    QVERIFY2(clickButton(":/images/stylusPalette/zoomOut.png"), "no Zoom-out button");
    QTest::qWait(1000);
    screen = shot("toolbar-zoomed-out.png");
    const int zoomed = colourBounds(screen, secondColour).width();
    QVERIFY2(zoomed < width - 20, qPrintable(QString("the box went from %1 to %2 pixels").arg(width).arg(zoomed)));

    // Home loads the home page.
    QVERIFY2(clickButton(":/images/toolbar/home.png"), "no Home button");
    QVERIFY2(waitForColour(homeColour, 0.03, &screen), "Home did not load the home page");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);

    // At rest, Stop shows that it has nothing to stop.
    screen = shot("toolbar-at-rest.png");
    QVERIFY2(findIcon(screen, stopPicture, mToolBar).isNull(), "Stop looks ready to act on a page at rest");
    QVERIFY2(!findIcon(screen, stopAtRestPicture, mToolBar).isNull(), "no resting Stop button");

    // Reload asks again, once, for a page and for the picture it shows.
    QVERIFY2(typeAddress(mPages.page("picture.html"), pictureColour, &screen), "the page with a picture did not load");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);
    const int pageAsked = requestsFor("/static/picture.html");
    const int pictureAsked = requestsFor("/static/box.png");
    QVERIFY(clickButton(reloadPicture));
    QTRY_VERIFY2_WITH_TIMEOUT(requestsFor("/static/box.png") > pictureAsked, "Reload did not ask for the picture again",
                              10000);
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 10000);
    QCOMPARE(requestsFor("/static/picture.html"), pageAsked + 1);
    QCOMPARE(requestsFor("/static/box.png"), pictureAsked + 1);

    // Stop ends a page that comes slowly: its end, which would colour the
    // whole page after ten seconds, never comes, and the indicator rests.
    click(mAddressLine);
    runTool("xdotool", {"key", "ctrl+a"});
    runTool("xdotool", {"type", "--delay", "10", mPages.server().url("/paced/500/slow.html").toString()});
    runTool("xdotool", {"key", "Return"});
    QTest::qWait(2000);
    QVERIFY2(!toolBarAtRest(toolBarHeight), "the slow page does not show as loading");
    QVERIFY2(clickButton(stopPicture), "no Stop button");
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 5000);
    QTest::qWait(10000);
    screen = shot("toolbar-stopped.png");
    QVERIFY2(colourShare(screen, endColour) < 0.01, "the stopped page still loaded to its end");

    // A server that holds its answer back for 10 s: Stop is there while the
    // page waits for it and lets the server go, so the page never finishes.
    mPages.server().stats(true);
    click(mAddressLine);
    runTool("xdotool", {"key", "ctrl+a"});
    runTool("xdotool",
            {"type", "--delay", "10", mPages.server().url("/slow?size=100&chunk=10&delay=1000&type=text/html").toString()});
    runTool("xdotool", {"key", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(mPages.server().stats().value("open").toInt(), 1, 10000);
    // Meanwhile Reload rests and shows it, and a click on it asks for
    // nothing: neither the held page once more nor the page before.
    screen = shot("toolbar-held.png");
    QVERIFY2(!findIcon(screen, reloadAtRestPicture, mToolBar).isNull(), "Reload does not rest while the page loads");
    QVERIFY2(findIcon(screen, stopAtRestPicture, mToolBar).isNull(), "Stop rests while the page loads");
    const int asked = mPages.server().requests().size();
    click(reload);
    QVERIFY2(clickButton(stopPicture), "no Stop button while the held page loads");
    QTRY_COMPARE_WITH_TIMEOUT(mPages.server().stats().value("open").toInt(), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(toolBarAtRest(toolBarHeight), 5000);
    QCOMPARE(requestsFor("/slow"), 1);
    QCOMPARE(mPages.server().requests().size(), asked);
    screen = shot("toolbar-stopped-held.png");
    QVERIFY2(!findIcon(screen, stopAtRestPicture, mToolBar).isNull(), "Stop does not rest after the load");
    QVERIFY2(!findIcon(screen, reloadPicture, mToolBar).isNull(), "Reload does not offer itself after the load");

    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_WBBrowserWindowToolBarOnScreen)
#include "tst_WBBrowserWindowToolBarOnScreen.moc"
