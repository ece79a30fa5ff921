#include "CaptureFixture.h"
#include "OvProgramOnScreen.h"
#include "WebModeOnScreen.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::click;
using OvProgramOnScreen::colourShare;
using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::runTool;
using namespace WebModeOnScreen;

namespace {

const QColor homeColour(0, 192, 0);
const QColor videoPageColour(255, 255, 0);

// The program's visible window of that size, as xdotool finds it; empty
// when there is none.
QRect visibleWindowOfSize(const QSize &size)
{
    const QString ids = runTool("xdotool", {"search", "--onlyvisible", "--name", ".*"});
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        QMap<QString, int> values;
        const QString text = runTool("xdotool", {"getwindowgeometry", "--shell", id});
        for (const QString &line : text.split('\n', Qt::SkipEmptyParts))
            values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
        const QRect geometry(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
        if (geometry.size() == size)
            return geometry;
    }
    return QRect();
}

// The files below the test's data folder whose name matches and whose
// content holds the text.
QStringList storedFilesHolding(const QString &nameFilter, const QByteArray &text)
{
    QStringList found;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {nameFilter}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

} // namespace

// Web capture in the built program on a real X screen, as a user does it:
// with the system's browser switched off after start (every start switches
// it on), the user opens web mode, types the address of a page holding a
// video, opens the capture window from web mode's tools, picks the video
// and adds a link to it to the current page, where its wrapper widget
// stands; back in web mode the whole page captured from the tools goes onto
// the page as a picture. Both are in the stored page.
class tst_OvWebCaptureOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void videoAndWholePageOntoTheBoard();

private:
    OvFixtureServer mServer{webDataServer()};
};

void tst_OvWebCaptureOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    QVERIFY(!userSettingsPath().isEmpty());
    QVERIFY2(mServer.start(), qPrintable(mServer.errorString()));
}

void tst_OvWebCaptureOnScreen::videoAndWholePageOntoTheBoard()
{
    const QUrl videoPage = mServer.url("/static/capture/video.html");
    ProgramRun program;
    QString failure;
    const QString window = startWithBuiltInBrowser(program, mServer.url("/static/capture/home.html"), &failure);
    QVERIFY2(!window.isEmpty(), qPrintable(failure));

    // Web mode, and the video page's address typed into the address line.
    runTool("xdotool", {"key", "ctrl+w"});
    QImage screen;
    QVERIFY2(waitForColour(homeColour, 0.3, &screen), "web mode shows no home page");
    const int toolBarHeight = OvProgramOnScreen::colourBounds(screen, homeColour).top() - 40;
    const QPoint line = addressLine(screen, toolBarHeight);
    QVERIFY2(!line.isNull(), "no address line on the web toolbar");
    click(line);
    runTool("xdotool", {"key", "ctrl+a"});
    runTool("xdotool", {"type", "--delay", "20", videoPage.toString()});
    runTool("xdotool", {"key", "Return"});
    QVERIFY2(waitForColour(videoPageColour, 0.3, &screen), "the video page did not load");
    QTest::qWait(1000);
    screen = shot("web-capture-page.png");

    // The capture window, from web mode's tools palette.
    const QRect right(screen.width() / 2, 0, screen.width() / 2, screen.height());
    const QPoint trap = findPicture(screen, QStringLiteral(":/images/toolbar/addToolToLibrary.png"), right);
    QVERIFY2(!trap.isNull(), "no content capture on web mode's tools palette");
    click(trap);
    OvProgramOnScreen::settle();
    screen = shot("web-capture-window.png");
    const QRect dialog = visibleWindowOfSize(QSize(800, 600));
    QVERIFY2(!dialog.isEmpty(), "no capture window of 800 x 600 shows");

    // The video, the list's first entry after "Whole page", then the link
    // to the current page.
    click(dialog.topLeft() + QPoint(dialog.width() / 2, 15));
    runTool("xdotool", {"key", "Down"});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"key", "Return"});
    OvProgramOnScreen::settle();
    screen = shot("web-capture-video-chosen.png");
    const QRect buttons(dialog.right() - 200, dialog.top(), 200, dialog.height());
    // The buttons draw their pictures somewhat smaller than their own size.
    QPoint linkToPage;
    for (int size = 85; size >= 61 && linkToPage.isNull(); size -= 2)
        linkToPage = findPicture(screen, QStringLiteral(":/images/trapFlashPalette/linkToBoard.svg"), buttons,
                                 QSize(size, size));
    QVERIFY2(!linkToPage.isNull(), "no button adds a link to the current page");
    click(linkToPage);
    OvProgramOnScreen::settle();
    screen = shot("web-capture-video-on-board.png");
    QVERIFY2(visibleWindowOfSize(QSize(800, 600)).isEmpty(), "the capture window is still open");
    QVERIFY2(colourShare(screen, videoPageColour) < 0.05, "the board does not show");

    // Back in web mode (its button on the board's toolbar), the whole page
    // goes onto the page as a picture.
    const QPoint web = findIcon(screen, QStringLiteral(":/images/toolbar/web.png"), QRect(0, 0, screen.width(), 120));
    QVERIFY2(!web.isNull(), "no web mode button on the board's toolbar");
    click(web);
    QVERIFY2(waitForColour(videoPageColour, 0.3, &screen), "web mode does not show the video page again");
    QTest::qWait(500);
    screen = captureWholePageOntoBoard(right, QStringLiteral("web-capture"), &failure);
    QVERIFY2(!screen.isNull(), qPrintable(failure));
    QVERIFY2(colourShare(screen, videoPageColour) > 0.2,
             qPrintable(QString("the page's picture covers %1 of the board").arg(colourShare(screen, videoPageColour))));

    QVERIFY(OvProgramOnScreen::quit(program));
    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), "//*[local-name()='foreignObject']"), 1);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), "//*[local-name()='image']"), 1);
    // The widget's page plays the video from the page's site.
    const QStringList wrappers =
        storedFilesHolding("*.html", mServer.url("/static/capture/clip.mp4").toString().toUtf8());
    QVERIFY2(wrappers.size() == 1 && wrappers.first().contains(".wgt/"), qPrintable(wrappers.join(", ")));
}

QTEST_MAIN(tst_OvWebCaptureOnScreen)
#include "tst_OvWebCaptureOnScreen.moc"
