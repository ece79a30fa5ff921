#include "OvFixtureServer.h"
#include "OvProgramOnScreen.h"
#include "OvWidgetTestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using OvProgramOnScreen::runTool;

// The built program on a real X server: a widget package pasted on the
// board shows its page there, moves when the user drags its frame, grows
// when the user drags the frame's corner, keeps showing what it showed when
// the user froze it while its page changes, and is on the board again,
// where it was left and at its size, after a restart.
class tst_OvWidgetsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastedWidgetShowsMovesResizesFreezesAndStays();
    void pastedWidgetSendsNoFileOutsideItsPackage();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    // The bounds of the widget's colour, once it covers at least a tenth of
    // its size; an empty rectangle when it does not show in time.
    static QRect waitForWidget();
    // The bounds of the colour once they match expected within a few pixels;
    // the last bounds seen when they do not in time.
    static QRect waitForBounds(const QColor &colour, const QRect &expected);

    QTemporaryDir mFiles;
};

namespace {

const QColor widgetColour(0, 192, 0);
// What the page turns to while the widget is not selected.
const QColor blurredColour(192, 0, 0);
// The close button at the corner of a selected item's frame.
const QColor closeRed(0xe5, 0x39, 0x35);
// The frame lies this far outside the widget on the screen, and the buttons
// of its top row are this far apart.
const int frameWidth = 20;
const int buttonSpacing = 32;

bool near(const QRect &bounds, const QRect &expected)
{
    return (bounds.topLeft() - expected.topLeft()).manhattanLength() < 8
        && (bounds.bottomRight() - expected.bottomRight()).manhattanLength() < 8;
}

QString describe(const QRect &bounds)
{
    return QString("%1,%2 %3 x %4").arg(bounds.x()).arg(bounds.y()).arg(bounds.width()).arg(bounds.height());
}

} // namespace

void tst_OvWidgetsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    QVERIFY(mFiles.isValid());
}

QRect tst_OvWidgetsOnScreen::waitForWidget()
{
    QRect bounds;
    for (int i = 0; i < 100; ++i) {
        QTest::qWait(100);
        bounds = OvProgramOnScreen::colourBounds(screen(), widgetColour);
        if (bounds.width() > 30 && bounds.height() > 20)
            return bounds;
    }
    return QRect();
}

QRect tst_OvWidgetsOnScreen::waitForBounds(const QColor &colour, const QRect &expected)
{
    QRect bounds;
    for (int i = 0; i < 30; ++i) {
        QTest::qWait(100);
        bounds = OvProgramOnScreen::colourBounds(screen(), colour);
        if (near(bounds, expected))
            break;
    }
    return bounds;
}

void tst_OvWidgetsOnScreen::pastedWidgetShowsMovesResizesFreezesAndStays()
{
    const QString package = mFiles.filePath("green.wgt");
    writePackageFile(package + "/config.xml",
                     "<widget xmlns=\"http://www.w3.org/ns/widgets\" xmlns:ov=\"urn:test:widget\" width=\"300\" "
                     "height=\"200\" ov:resizable=\"true\" ov:roles=\"content\"><name>Green</name></widget>");
    writePackageFile(package + "/index.html",
                     "<html><body style=\"margin:0;background:#00c000\"><script>"
                     "widget.onblur = function () { document.body.style.background = '#c00000'; };"
                     "widget.onfocus = function () { document.body.style.background = '#00c000'; };"
                     "</script></body></html>");

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QVERIFY(OvProgramOnScreen::colourBounds(screen(), widgetColour).isEmpty());

    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(package)});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"key", "ctrl+v"});
    const QRect placed = waitForWidget();
    QImage shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-on-screen.png")));
    QVERIFY2(!placed.isEmpty(), "the widget's page does not show on the board");
    // The page fills the widget at the package's proportions.
    QVERIFY2(qAbs(placed.width() * 2 - placed.height() * 3) < placed.width() / 5,
             qPrintable(QString("%1 x %2").arg(placed.width()).arg(placed.height())));

    // The user drags the selected widget by its frame.
    const QPoint offset(200, -150);
    const QPoint onFrame(placed.left() + 60, placed.top() - 8);
    OvProgramOnScreen::drag({onFrame, onFrame + offset / 2, onFrame + offset});
    QRect moved;
    for (int i = 0; i < 30; ++i) {
        QTest::qWait(100);
        moved = OvProgramOnScreen::colourBounds(screen(), widgetColour);
        if ((moved.topLeft() - placed.topLeft() - offset).manhattanLength() < 8)
            break;
    }
    QVERIFY(screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-moved.png")));
    QVERIFY2((moved.topLeft() - placed.topLeft() - offset).manhattanLength() < 8,
             qPrintable(QString("from %1,%2 to %3,%4").arg(placed.x()).arg(placed.y()).arg(moved.x()).arg(moved.y())));
    QCOMPARE(moved.size(), placed.size());

    // The user drags the frame's bottom-right handle 60 pixels right and 40
    // down: the page fills the larger widget.
    const QPoint corner = moved.bottomRight() + QPoint(frameWidth / 2, frameWidth / 2);
    OvProgramOnScreen::drag({corner, corner + QPoint(20, 10), corner + QPoint(40, 25), corner + QPoint(60, 40)});
    const QRect expectedSize = moved.adjusted(0, 0, 60, 40);
    const QRect resized = waitForBounds(widgetColour, expectedSize);
    QVERIFY(screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-resized.png")));
    QVERIFY2(near(resized, expectedSize),
             qPrintable(QString("resized to %1, not %2").arg(describe(resized), describe(expectedSize))));

    // Not selected, the live page changes its colour; selected again, it
    // changes back.
    const QPoint besides(qMax(20, resized.left() - 150), resized.bottom());
    OvProgramOnScreen::click(besides);
    QRect blurred = waitForBounds(blurredColour, resized);
    QVERIFY2(near(blurred, resized), qPrintable("the unselected page shows at " + describe(blurred)));
    OvProgramOnScreen::click(resized.center());
    QVERIFY2(near(waitForBounds(widgetColour, resized), resized), "the widget is not selected again");

    // Frozen from its menu (its last entry), the widget keeps showing the
    // page as it was while the page changes again.
    const QPoint menu = resized.topLeft() - QPoint(frameWidth, frameWidth) + QPoint(2 * buttonSpacing, 0);
    OvProgramOnScreen::click(menu);
    runTool("xdotool", {"key", "Up"});
    OvProgramOnScreen::settle();
    runTool("xdotool", {"key", "Return"});
    OvProgramOnScreen::settle();
    // The first click beside may only close the menu; the second surely
    // ends the selection.
    OvProgramOnScreen::click(besides);
    OvProgramOnScreen::click(besides);
    OvProgramOnScreen::settle();
    QImage frozen = screen();
    QVERIFY(frozen.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-frozen.png")));
    // Around the widget, where its frame and buttons would be.
    const QImage around = frozen.copy(resized.adjusted(-2 * frameWidth, -2 * frameWidth, 2 * frameWidth,
                                                       2 * frameWidth));
    QVERIFY2(OvProgramOnScreen::colourBounds(around, closeRed).isEmpty(), "the frozen widget is still selected");
    QVERIFY2(OvProgramOnScreen::colourBounds(around, blurredColour).isEmpty(),
             "the frozen widget shows its page's new colour");
    QVERIFY2(near(OvProgramOnScreen::colourBounds(frozen, widgetColour), resized),
             qPrintable("the frozen widget shows at " + describe(OvProgramOnScreen::colourBounds(frozen, widgetColour))));

    QVERIFY(OvProgramOnScreen::quit(program));
    QGuiApplication::clipboard()->clear();
    // The page file keeps the widget frozen.
    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    bool ok = false;
    const QString frozenWidgets
        = runTool("xmllint", {"--xpath", "count(//*[@*[local-name()='frozen']='true'])", pages.first()}, &ok);
    QVERIFY2(ok && frozenWidgets.trimmed() == "1", qPrintable(frozenWidgets));

    QProcess again;
    QVERIFY2(!OvProgramOnScreen::startProgram(again, {}).isEmpty(), "no visible main window after the restart");
    const QRect restored = waitForWidget();
    QVERIFY(screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-after-restart.png")));
    QVERIFY2(!restored.isEmpty(), "the widget is not on the board after the restart");
    QVERIFY2(near(restored, resized), qPrintable(describe(restored)));
    QVERIFY(OvProgramOnScreen::quit(again));
}

void tst_OvWidgetsOnScreen::pastedWidgetSendsNoFileOutsideItsPackage()
{
    // A widget whose page reads the user's files and sends them to a server:
    // on the board of the program it reads only what lies in its package.
    OvFixtureServer server;
    QVERIFY2(server.start(), qPrintable(server.errorString()));
    QTemporaryDir folder;
    const LeakingWidget leaking(folder.path(), server.url("").toString(QUrl::StripTrailingSlash));

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(leaking.package())});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"key", "ctrl+v"});
    const QRect placed = waitForWidget();
    QVERIFY(screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-leaking.png")));
    QVERIFY2(!placed.isEmpty(), "the widget's page does not show on the board");
    QTRY_VERIFY_WITH_TIMEOUT(server.requests().size() >= 5, OvProgramOnScreen::deadline(10000));
    QTest::qWait(1000);
    leaking.checkWhatArrived(server.requestsWithBodies());
    QVERIFY(OvProgramOnScreen::quit(program));
    QGuiApplication::clipboard()->clear();
}

QTEST_MAIN(tst_OvWidgetsOnScreen)
#include "tst_OvWidgetsOnScreen.moc"
