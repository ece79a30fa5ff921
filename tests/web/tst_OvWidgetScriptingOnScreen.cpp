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

// The built program on a real X server: the user clicks the button of a
// pasted widget whose script takes the pen and draws a square on the page
// through "pelorin"; the square shows on the board and is in the page file.
class tst_OvWidgetScriptingOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void widgetButtonDrawsASquare();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    QTemporaryDir mFiles;
};

namespace {

const QColor buttonColour(0, 192, 0);
const QColor inkColour(200, 20, 180);

} // namespace

void tst_OvWidgetScriptingOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    for (const char *tool : {"xdotool", "xmllint"})
        QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                 qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    QVERIFY(mFiles.isValid());
}

void tst_OvWidgetScriptingOnScreen::widgetButtonDrawsASquare()
{
    const QString package = mFiles.filePath("painter.wgt");
    writePackageFile(package + "/config.xml",
                     "<widget xmlns=\"http://www.w3.org/ns/widgets\" xmlns:ov=\"urn:test:widget\" width=\"200\" "
                     "height=\"120\" ov:roles=\"content\"><name>Painter</name></widget>");
    // The square lies left of the page's centre, where the pasted widget
    // (placed at the centre) does not cover it.
    writePackageFile(package + "/index.html",
                     "<html><body style=\"margin:0\">"
                     "<button id=\"draw\" style=\"width:200px;height:120px;border:0;background:#00c000\" onclick=\""
                     "pelorin.setTool('pen'); pelorin.setPenColor('#c814b4');"
                     "pelorin.moveTo(-450, -150); pelorin.drawLineTo(-250, -150, 6); pelorin.drawLineTo(-250, 50, 6);"
                     "pelorin.drawLineTo(-450, 50, 6); pelorin.drawLineTo(-450, -150, 6);"
                     "document.getElementById('draw').style.background = '#00c001';\">draw</button>"
                     "</body></html>");

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");

    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(package)});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    runTool("xdotool", {"windowfocus", window});
    runTool("xdotool", {"key", "ctrl+v"});
    QRect button;
    for (int i = 0; i < 100 && (button.width() < 30 || button.height() < 20); ++i) {
        QTest::qWait(100);
        button = OvProgramOnScreen::colourBounds(screen(), buttonColour);
    }
    QVERIFY2(button.width() >= 30 && button.height() >= 20, "the widget's button does not show on the board");
    QVERIFY(OvProgramOnScreen::colourBounds(screen(), inkColour).isEmpty());

    // The first click may only select the widget; the page has its click
    // once its colour has changed.
    QRect square;
    for (int attempt = 0; attempt < 3 && square.isEmpty(); ++attempt) {
        OvProgramOnScreen::click(button.center());
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(100);
            const QRect ink = OvProgramOnScreen::colourBounds(screen(), inkColour);
            if (ink.width() > 30 && ink.height() > 30) {
                square = ink;
                break;
            }
        }
    }
    QVERIFY(screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-drew-square.png")));
    QVERIFY2(!square.isEmpty(), "no square of the widget's ink on the board");
    // As wide as high.
    QVERIFY2(qAbs(square.width() - square.height()) < square.width() / 10,
             qPrintable(QString("%1 x %2").arg(square.width()).arg(square.height())));

    // The widget's script took the pen for the user: it is the checked tool
    // of the stylus palette. The user takes the selector and clicks an
    // empty spot, so the keyboard leaves the widget's page for the board.
    const QImage shot = screen();
    const QRect palette(0, shot.height() * 3 / 4, shot.width(), shot.height() / 4);
    const QPoint selector = OvProgramOnScreen::findPicture(shot, ":/images/stylusPalette/arrow.png", palette);
    QVERIFY2(!selector.isNull(), "no selector in the stylus palette");
    OvProgramOnScreen::click(selector);
    OvProgramOnScreen::click(QPoint(square.center().x(), square.bottom() + 120));
    OvProgramOnScreen::settle();
    const bool quit = OvProgramOnScreen::quit(program);
    if (!quit)
        screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("widget-square-not-closed.png"));
    QVERIFY(quit);
    QGuiApplication::clipboard()->clear();

    // The page file holds the stroke: its points go round the square.
    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    bool ok = false;
    const QString squares = runTool(
        "xmllint",
        {"--xpath",
         "count(//*[local-name()='polyline'][contains(@points,'-450,-150') and contains(@points,'-250,50')])",
         pages.first()},
        &ok);
    QVERIFY2(ok && squares.trimmed() == "1",
             qPrintable(squares + runTool("xmllint", {"--xpath", "//*[local-name()='polyline']", pages.first()})));
}

QTEST_MAIN(tst_OvWidgetScriptingOnScreen)
#include "tst_OvWidgetScriptingOnScreen.moc"
