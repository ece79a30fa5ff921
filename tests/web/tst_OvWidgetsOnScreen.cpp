#include "OvProgramOnScreen.h"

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
// board shows its page there, moves when the user drags its frame and is on
// the board again, where it was left, after a restart.
class tst_OvWidgetsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pastedWidgetShowsMovesAndStays();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    // The bounds of the widget's colour, once it covers at least a tenth of
    // its size; an empty rectangle when it does not show in time.
    static QRect waitForWidget();

    QTemporaryDir mFiles;
};

namespace {

const QColor widgetColour(0, 192, 0);

} // namespace

void tst_OvWidgetsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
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

void tst_OvWidgetsOnScreen::pastedWidgetShowsMovesAndStays()
{
    const QString package = mFiles.filePath("green.wgt");
    QVERIFY(QDir().mkpath(package));
    QFile config(package + "/config.xml");
    QVERIFY(config.open(QIODevice::WriteOnly));
    config.write("<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"300\" height=\"200\"><name>Green</name>"
                 "</widget>");
    config.close();
    QFile page(package + "/index.html");
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write("<html><body style=\"margin:0;background:#00c000\"></body></html>");
    page.close();

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QTest::qWait(1500);
    QVERIFY(OvProgramOnScreen::colourBounds(screen(), widgetColour).isEmpty());

    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(package)});
    QGuiApplication::clipboard()->setMimeData(data);
    QTest::qWait(200);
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

    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"key", "alt+F4"});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    QGuiApplication::clipboard()->clear();

    QProcess again;
    QVERIFY2(!OvProgramOnScreen::startProgram(again, {}).isEmpty(), "no visible main window after the restart");
    const QRect restored = waitForWidget();
    QVERIFY(screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-after-restart.png")));
    QVERIFY2(!restored.isEmpty(), "the widget is not on the board after the restart");
    QVERIFY2((restored.topLeft() - moved.topLeft()).manhattanLength() < 8 && restored.size() == moved.size(),
             qPrintable(QString("%1,%2 %3 x %4").arg(restored.x()).arg(restored.y()).arg(restored.width())
                            .arg(restored.height())));
    runTool("xdotool", {"key", "alt+F4"});
    QVERIFY(again.waitForFinished(30000));
}

QTEST_MAIN(tst_OvWidgetsOnScreen)
#include "tst_OvWidgetsOnScreen.moc"
