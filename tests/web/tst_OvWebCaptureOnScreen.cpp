#include "CaptureFixture.h"
#include "OvProgramOnScreen.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::click;
using OvProgramOnScreen::colourShare;
using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::runTool;

namespace {

const QColor homeColour(0, 192, 0);
const QColor videoPageColour(255, 255, 0);

QString userSettingsPath()
{
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    return data.isEmpty() ? QString() : data + QStringLiteral("/Tremando IWB/Tremando IWB/OlvaneUser.config");
}

QImage shot(const QString &name)
{
    const QImage image = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(image, name);
    return image;
}

bool waitForColour(const QColor &colour, double share, QImage *last, int timeoutMs = 15000)
{
    QElapsedTimer waited;
    waited.start();
    do {
        QTest::qWait(200);
        *last = OvProgramOnScreen::grabScreen();
        if (colourShare(*last, colour) >= share)
            return true;
    } while (waited.elapsed() < timeoutMs);
    return false;
}

// The geometry of the active window as xdotool tells it; empty when none.
QRect activeWindowGeometry()
{
    bool ok = false;
    const QString text = runTool("xdotool", {"getactivewindow", "getwindowgeometry", "--shell"}, &ok);
    QMap<QString, int> values;
    for (const QString &line : text.split('\n', Qt::SkipEmptyParts))
        values.insert(line.section('=', 0, 0), line.section('=', 1).toInt());
    return ok ? QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT")) : QRect();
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
    {
        OvProgramOnScreen::collapseLeftDock();
        QSettings user(userSettingsPath(), QSettings::IniFormat);
        user.setValue("Web/Homepage", mServer.url("/static/capture/home.html").toString());
    }
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QTest::qWait(1500);

    // The user switches the system's browser off; the program reads its
    // settings file again when it next writes it, which a visit to
    // documents mode and back does.
    {
        QSettings user(userSettingsPath(), QSettings::IniFormat);
        user.setValue("Web/UseExternalBrowser", false);
    }
    runTool("xdotool", {"windowactivate", "--sync", window});
    runTool("xdotool", {"key", "ctrl+d"});
    QTest::qWait(1500);
    runTool("xdotool", {"key", "ctrl+b"});
    QTest::qWait(1500);
    runTool("xdotool", {"windowactivate", "--sync", window});

    // Web mode, and the video page's address typed into the address line.
    runTool("xdotool", {"key", "ctrl+w"});
    QImage screen;
    QVERIFY2(waitForColour(homeColour, 0.3, &screen), "web mode shows no home page");
    click(OvProgramOnScreen::colourBounds(screen, homeColour).center());
    runTool("xdotool", {"key", "F6"});
    QTest::qWait(300);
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
    QTest::qWait(1500);
    const QRect dialog = activeWindowGeometry();
    screen = shot("web-capture-window.png");
    QVERIFY2(dialog.size() == QSize(800, 600),
             qPrintable(QString("the active window is %1 x %2").arg(dialog.width()).arg(dialog.height())));

    // The video, the list's first entry after "Whole page", then the link
    // to the current page.
    click(dialog.topLeft() + QPoint(dialog.width() / 2, 15));
    runTool("xdotool", {"key", "Down"});
    QTest::qWait(200);
    runTool("xdotool", {"key", "Return"});
    QTest::qWait(1000);
    screen = shot("web-capture-video-chosen.png");
    const QRect buttons(dialog.right() - 200, dialog.top(), 200, dialog.height());
    const QPoint linkToPage =
        findPicture(screen, QStringLiteral(":/images/trapFlashPalette/linkToBoard.svg"), buttons, QSize(140, 85));
    QVERIFY2(!linkToPage.isNull(), "no button adds a link to the current page");
    click(linkToPage);
    QTest::qWait(2000);
    screen = shot("web-capture-video-on-board.png");
    QVERIFY2(activeWindowGeometry().size() != QSize(800, 600), "the capture window is still open");
    QVERIFY2(colourShare(screen, videoPageColour) < 0.05, "the board does not show");

    // Back in web mode, the whole page goes onto the page as a picture.
    runTool("xdotool", {"windowactivate", "--sync", window});
    runTool("xdotool", {"key", "ctrl+w"});
    QVERIFY2(waitForColour(videoPageColour, 0.3, &screen), "web mode does not show the video page again");
    QTest::qWait(500);
    screen = OvProgramOnScreen::grabScreen();
    const QPoint capture = findPicture(screen, QStringLiteral(":/images/toolbar/captureWindow.png"), right);
    QVERIFY2(!capture.isNull(), "no window capture on web mode's tools palette");
    click(capture);
    QTest::qWait(1000);
    screen = shot("web-capture-whole-page.png");
    const QPoint toPage = findPicture(screen, QStringLiteral(":/images/addItemToCurrentPage.svg"), screen.rect());
    QVERIFY2(!toPage.isNull(), "no palette asks where the captured page goes");
    click(toPage);
    QTest::qWait(1500);
    screen = shot("web-capture-both-on-board.png");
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
