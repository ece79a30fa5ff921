#include "OvProgramOnScreen.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::runTool;

// The built program on a real X server: a teacher opens the drawing
// palette from the toolbar, picks the rectangle from its shapes, drags one
// out on the board, fills it in a colour of the fill palette and finds it
// filled in the stored page and on the board after a restart.
class tst_OvDrawingPaletteOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        for (const char *tool : {"xdotool", "xmllint"})
            QVERIFY2(!QStandardPaths::findExecutable(tool).isEmpty(),
                     qPrintable(QString("%1 is needed (scripts/packages.txt)").arg(tool)));
    }

    void aDraggedRectangleIsStored();

private:
    static QImage screen() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }
    static void click(const QPoint &point)
    {
        runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y())});
        QTest::qWait(100);
        runTool("xdotool", {"click", "1"});
        QTest::qWait(700);
    }
    static int count(const QString &page, const QString &xpath)
    {
        bool ok = false;
        const QString result = runTool("xmllint", {"--xpath", "count(" + xpath + ")", page}, &ok);
        return ok ? result.toInt() : -1;
    }
    static bool quit(QProcess &program)
    {
        runTool("xdotool", {"key", "alt+F4"});
        return program.waitForFinished(30000) && program.exitStatus() == QProcess::NormalExit
            && program.exitCode() == 0;
    }
    static void save(const QImage &shot, const char *name)
    {
        shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath(QString::fromLatin1(name)));
    }
};

void tst_OvDrawingPaletteOnScreen::aDraggedRectangleIsStored()
{
    QProcess program;
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QTest::qWait(1500);
    runTool("xdotool", {"windowfocus", window});

    // The drawing button of the toolbar (its icons 32 high) opens the drawing palette.
    QImage shot = screen();
    const QRect toolBar(0, 0, shot.width(), 120);
    const QPoint drawing = findPicture(shot, QStringLiteral(":/images/drawingPalette/paint-palette.png"), toolBar,
                                       QSize(32, 32));
    save(shot, "drawing-palette-toolbar.png");
    QVERIFY2(!drawing.isNull(), "no drawing button on the toolbar");
    click(drawing);

    shot = screen();
    save(shot, "drawing-palette-open.png");
    const QRect board(0, toolBar.bottom(), shot.width(), shot.height() - toolBar.bottom());
    const QPoint shapes = findPicture(shot, QStringLiteral(":/images/drawingPalette/shapeArrow.png"), board);
    QVERIFY2(!shapes.isNull(), "no shapes button on the drawing palette");
    click(shapes);

    shot = screen();
    save(shot, "drawing-palette-shapes.png");
    const QRect around(shapes - QPoint(300, 300), QSize(600, 600));
    const QPoint rectangle = findPicture(shot, QStringLiteral(":/images/drawingPalette/rectangle.png"),
                                         around.intersected(shot.rect()));
    QVERIFY2(!rectangle.isNull(), "no rectangle in the shapes sub-palette");
    click(rectangle);

    // Away from the palettes, in the upper half of the board.
    const QPoint from(shot.width() / 4, board.top() + 120);
    const QPoint to(from + QPoint(240, 140));
    OvProgramOnScreen::drag({from, from + QPoint(80, 50), from + QPoint(160, 100), to});
    shot = screen();
    save(shot, "drawing-palette-rectangle.png");
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 0))) < 100, "no outline along the rectangle's top edge");
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 70))) > 200, "the new rectangle is filled");

    // The fill palette's colour from its dialog: the first basic colour, black.
    const QPoint fill = findPicture(shot, QStringLiteral(":/images/drawingPalette/fillArrow.png"), board);
    QVERIFY2(!fill.isNull(), "no fill button on the drawing palette");
    click(fill);
    shot = screen();
    save(shot, "drawing-palette-fill.png");
    const QPoint full = findPicture(shot, QStringLiteral(":/images/drawingPalette/fill-plain.png"),
                                    QRect(fill - QPoint(400, 400), QSize(800, 800)).intersected(shot.rect()));
    QVERIFY2(!full.isNull(), "no full fill in the fill sub-palette");
    // The colour button sits just before the full fill button.
    const bool vertical = qAbs(full.x() - fill.x()) < qAbs(full.y() - fill.y());
    click(full - (vertical ? QPoint(0, 45) : QPoint(45, 0)));
    QString dialog;
    for (int i = 0; i < 50 && dialog.isEmpty(); ++i) {
        QTest::qWait(100);
        dialog = runTool("xdotool", {"search", "--onlyvisible", "--name", "Select Color"});
    }
    QVERIFY2(!dialog.isEmpty(), "no colour dialog");
    runTool("xdotool", {"windowfocus", dialog.split('\n').first()});
    QTest::qWait(300);
    // The basic colours take the keys: from the last one (white) to the
    // first (black), chosen with the space bar.
    QStringList keys;
    for (int i = 0; i < 7; ++i)
        keys << QStringLiteral("Left");
    for (int i = 0; i < 5; ++i)
        keys << QStringLiteral("Up");
    runTool("xdotool", QStringList({"key", "--delay", "50"}) + keys + QStringList({"space"}));
    QTest::qWait(300);
    save(screen(), "drawing-palette-dialog.png");
    runTool("xdotool", {"key", "Return"});
    QTest::qWait(700);

    // Fill mode: a click inside the rectangle fills it.
    shot = screen();
    const QPoint bucket = findPicture(shot, QStringLiteral(":/images/drawingPalette/paint-bucket.png"), board);
    QVERIFY2(!bucket.isNull(), "no fill mode button on the drawing palette");
    click(bucket);
    click(from + QPoint(120, 70));
    shot = screen();
    save(shot, "drawing-palette-filled.png");
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 70))) < 100, "the rectangle was not filled");
    QVERIFY(quit(program));

    QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    // The page's background is a rect too; the shape is marked as one.
    const QString shape = QStringLiteral("//*[local-name()='rect' and @*[local-name()='shapeRect']='true'");
    QCOMPARE(count(pages.first(), shape + "]"), 1);
    QCOMPARE(count(pages.first(), shape + " and @width='240' and @height='140']"), 1);
    QCOMPARE(count(pages.first(), shape + " and @fill-opacity='1']"), 1);

    // After a restart the page still holds it.
    window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window after the restart");
    QTest::qWait(1500);
    shot = screen();
    save(shot, "drawing-palette-restarted.png");
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 70))) < 100, "the filled rectangle is gone after the restart");
    QVERIFY(quit(program));
    pages = OvProgramOnScreen::storedPages();
    QCOMPARE(count(pages.first(), shape + "]"), 1);
}

QTEST_MAIN(tst_OvDrawingPaletteOnScreen)
#include "tst_OvDrawingPaletteOnScreen.moc"
