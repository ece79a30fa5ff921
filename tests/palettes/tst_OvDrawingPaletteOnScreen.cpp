#include "OvProgramOnScreen.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcessEnvironment>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

using OvProgramOnScreen::click;
using OvProgramOnScreen::findPicture;
using OvProgramOnScreen::quit;
using OvProgramOnScreen::runTool;

// The built program on a real X server: a teacher opens the drawing
// palette from the toolbar, picks the rectangle from its shapes, drags one
// out on the board, fills it in a colour of the fill palette and finds it
// filled in the stored page and on the board after a restart. With the
// widest stroke and the dotted style of the stroke palette the rectangle's
// outline is a row of round dots as wide as that stroke.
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
    void aWideDottedRectangleFromTheStrokePalette();
    void oneToolIsShownChosenAtATime();

private:
    // Whether the palette button whose picture lies at centre shows checked:
    // a checked button is a darker square on the palette's grey.
    static bool shownChecked(const QImage &shot, const QPoint &centre)
    {
        return qGray(shot.pixel(centre + QPoint(-23, -21))) < 110;
    }
    // Starts the program, opens the drawing palette from the toolbar and
    // picks the rectangle from its shapes; board is the board's part of the
    // screen. A step that fails fails the test.
    static void startAndPickTheRectangle(QProcess &program, QRect *board, QPoint *shapesButton = nullptr);
    // The centre, on the row or column through on, where shot shows the
    // whole picture (its clear pixels too) on a palette button's grey.
    static QPoint findWholePicture(const QImage &shot, const QString &picture, const QPoint &on,
                                   Qt::Orientation along);
};

QPoint tst_OvDrawingPaletteOnScreen::findWholePicture(const QImage &shot, const QString &picture, const QPoint &on,
                                                      Qt::Orientation along)
{
    const QPixmap icon = QIcon(picture).pixmap(QSize(50, 50));
    QImage button(icon.size(), QImage::Format_RGB32);
    button.fill(QColor(0x7f, 0x7f, 0x7f));
    QPainter(&button).drawPixmap(0, 0, icon);
    const QPoint half(button.width() / 2, button.height() / 2);
    QPoint best;
    qint64 bestScore = -1;
    for (int d = -300; d <= 300; ++d) {
        const QPoint centre = on + (along == Qt::Vertical ? QPoint(0, d) : QPoint(d, 0));
        const QRect area(centre - half, button.size());
        if (!shot.rect().contains(area))
            continue;
        qint64 score = 0;
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x)
                score += qAbs(qGray(button.pixel(x, y)) - qGray(shot.pixel(area.topLeft() + QPoint(x, y))));
        if (bestScore < 0 || score < bestScore) {
            bestScore = score;
            best = centre;
        }
    }
    return best;
}

void tst_OvDrawingPaletteOnScreen::startAndPickTheRectangle(QProcess &program, QRect *board, QPoint *shapesButton)
{
    // The drawing palette laid out in a row, its sub-palettes in columns.
    OvProgramOnScreen::presetUserSetting(QStringLiteral("App/DrawingPaletteOrientationHorizontal"), true);
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    runTool("xdotool", {"windowfocus", window});

    // The drawing button of the toolbar (its icons 32 high) opens the drawing palette.
    QImage shot = OvProgramOnScreen::grabScreen();
    const QRect toolBar(0, 0, shot.width(), 120);
    const QPoint drawing = findPicture(shot, QStringLiteral(":/images/drawingPalette/paint-palette.png"), toolBar,
                                       QSize(32, 32));
    OvProgramOnScreen::saveShot(shot, QStringLiteral("drawing-palette-toolbar.png"));
    QVERIFY2(!drawing.isNull(), "no drawing button on the toolbar");
    click(drawing);

    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("drawing-palette-open.png"));
    *board = QRect(0, toolBar.bottom(), shot.width(), shot.height() - toolBar.bottom());
    const QPoint shapes = findPicture(shot, QStringLiteral(":/images/drawingPalette/shapeArrow.png"), *board);
    QVERIFY2(!shapes.isNull(), "no shapes button on the drawing palette");
    if (shapesButton)
        *shapesButton = shapes;
    click(shapes);

    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("drawing-palette-shapes.png"));
    const QRect around(shapes - QPoint(300, 300), QSize(600, 600));
    const QPoint rectangle = findPicture(shot, QStringLiteral(":/images/drawingPalette/rectangle.png"),
                                         around.intersected(shot.rect()));
    QVERIFY2(!rectangle.isNull(), "no rectangle in the shapes sub-palette");
    click(rectangle);
}

void tst_OvDrawingPaletteOnScreen::aDraggedRectangleIsStored()
{
    QProcess program;
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    QRect board;
    startAndPickTheRectangle(program, &board);
    if (QTest::currentTestFailed())
        return;
    QImage shot = OvProgramOnScreen::grabScreen();

    // Away from the palettes, in the upper half of the board.
    const QPoint from(shot.width() / 4, board.top() + 120);
    const QPoint to(from + QPoint(240, 140));
    OvProgramOnScreen::drag({from, from + QPoint(80, 50), from + QPoint(160, 100), to});
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("drawing-palette-rectangle.png"));
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 0))) < 100, "no outline along the rectangle's top edge");
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 70))) > 200, "the new rectangle is filled");

    // The fill palette's colour from its dialog: the first basic colour, black.
    const QPoint fill = findPicture(shot, QStringLiteral(":/images/drawingPalette/fillArrow.png"), board);
    QVERIFY2(!fill.isNull(), "no fill button on the drawing palette");
    click(fill);
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("drawing-palette-fill.png"));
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
    OvProgramOnScreen::settle();
    // The basic colours take the keys: from the last one (white) to the
    // first (black), chosen with the space bar.
    QStringList keys;
    for (int i = 0; i < 7; ++i)
        keys << QStringLiteral("Left");
    for (int i = 0; i < 5; ++i)
        keys << QStringLiteral("Up");
    runTool("xdotool", QStringList({"key", "--delay", "50"}) + keys + QStringList({"space"}));
    OvProgramOnScreen::settle();
    OvProgramOnScreen::saveShot(OvProgramOnScreen::grabScreen(), QStringLiteral("drawing-palette-dialog.png"));
    runTool("xdotool", {"key", "Return"});
    OvProgramOnScreen::settle();

    // Fill mode: a click inside the rectangle fills it.
    shot = OvProgramOnScreen::grabScreen();
    const QPoint bucket = findPicture(shot, QStringLiteral(":/images/drawingPalette/paint-bucket.png"), board);
    QVERIFY2(!bucket.isNull(), "no fill mode button on the drawing palette");
    click(bucket);
    click(from + QPoint(120, 70));
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("drawing-palette-filled.png"));
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 70))) < 100, "the rectangle was not filled");
    QVERIFY(quit(program));

    QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    // The page's background is a rect too; the shape is marked as one.
    const QString shape = QStringLiteral("//*[local-name()='rect' and @*[local-name()='shapeRect']='true'");
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), shape + "]"), 1);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), shape + " and @width='240' and @height='140']"), 1);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), shape + " and @fill-opacity='1']"), 1);

    // After a restart the page still holds it.
    const QString restarted = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!restarted.isEmpty(), "no visible main window after the restart");
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("drawing-palette-restarted.png"));
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 70))) < 100, "the filled rectangle is gone after the restart");
    QVERIFY(quit(program));
    pages = OvProgramOnScreen::storedPages();
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), shape + "]"), 1);
}

void tst_OvDrawingPaletteOnScreen::aWideDottedRectangleFromTheStrokePalette()
{
    QProcess program;
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    // A board of its own: the first test's page is not in the way.
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    QVERIFY(!data.isEmpty());
    QVERIFY(QDir(data).removeRecursively());
    QRect board;
    startAndPickTheRectangle(program, &board);
    if (QTest::currentTestFailed())
        return;

    QImage shot = OvProgramOnScreen::grabScreen();
    // The stroke palette stays open through both choices; its button closes it.
    const QPoint stroke = findPicture(shot, QStringLiteral(":/images/drawingPalette/line-thickness.png"), board);
    QVERIFY2(!stroke.isNull(), "no stroke button on the drawing palette");
    click(stroke);
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("stroke-palette-open.png"));
    const QRect around = QRect(stroke - QPoint(400, 400), QSize(800, 800)).intersected(shot.rect());
    // The largest dot and the solid line are found by their marks alone; the
    // custom dash's marks are part of the solid line's, so it is found as a
    // whole picture in the solid line's row or column.
    const QPoint widest = findPicture(shot, QStringLiteral(":/images/toolbar/largePen.png"), around);
    const QPoint solid = findPicture(shot, QStringLiteral(":/images/drawingPalette/strokeStyleSolidLine.png"), around);
    QVERIFY2(!widest.isNull(), "no widest stroke in the stroke sub-palette");
    QVERIFY2(!solid.isNull(), "no solid line in the stroke sub-palette");
    const bool vertical = qAbs(solid.x() - widest.x()) < qAbs(solid.y() - widest.y());
    const QPoint dotted = findWholePicture(shot, QStringLiteral(":/images/drawingPalette/strokeStyleCustomDash.png"),
                                           solid, vertical ? Qt::Vertical : Qt::Horizontal);
    QVERIFY2(dotted != solid, "the custom dash was found on the solid line");
    click(widest);
    click(dotted);
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("stroke-palette-chosen.png"));
    QVERIFY2(!findPicture(shot, QStringLiteral(":/images/toolbar/largePen.png"), around).isNull(),
             "a choice closed the stroke palette");
    click(stroke);

    const QPoint from(shot.width() / 4, board.top() + 120);
    const QPoint to(from + QPoint(240, 140));
    OvProgramOnScreen::drag({from, from + QPoint(80, 50), from + QPoint(160, 100), to});
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("stroke-dotted-rectangle.png"));

    // Along the top edge: dark dots with light gaps between them, not a line.
    QList<int> dotCentres;
    int runStart = -1;
    for (int x = from.x() + 12; x <= to.x() - 12; ++x) {
        const bool dark = qGray(shot.pixel(x, from.y())) < 100;
        if (dark && runStart < 0)
            runStart = x;
        if (!dark && runStart >= 0) {
            QVERIFY2(x - runStart <= 14, qPrintable(QString("a dash %1 px long at x = %2").arg(x - runStart).arg(runStart)));
            dotCentres << (runStart + x) / 2;
            runStart = -1;
        }
    }
    QVERIFY2(dotCentres.size() >= 5, qPrintable(QString("%1 dots along the top edge").arg(dotCentres.size())));
    // Each dot is as tall as the stroke is wide.
    for (int centre : qAsConst(dotCentres)) {
        int tall = 0;
        for (int y = from.y() - 12; y <= from.y() + 12; ++y)
            tall += qGray(shot.pixel(centre, y)) < 100 ? 1 : 0;
        QVERIFY2(tall >= 8 && tall <= 12, qPrintable(QString("a dot %1 px tall at x = %2").arg(tall).arg(centre)));
    }
    QVERIFY(quit(program));

    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    const QString shape = QStringLiteral("//*[local-name()='rect' and @*[local-name()='shapeRect']='true'");
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), shape + " and @stroke-width='10']"), 1);
}

// After a rectangle the stylus palette's pen no longer shows chosen, and a
// click on it gives the pen back: the next drag draws a stroke. Undo takes
// the rectangle away.
void tst_OvDrawingPaletteOnScreen::oneToolIsShownChosenAtATime()
{
    QProcess program;
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    // The documents of earlier cases go: the program starts on a new one.
    for (const QString &page : OvProgramOnScreen::storedPages())
        QDir(QFileInfo(page).absolutePath()).removeRecursively();
    QRect board;
    QPoint shapes;
    startAndPickTheRectangle(program, &board, &shapes);
    if (QTest::currentTestFailed())
        return;
    QImage shot = OvProgramOnScreen::grabScreen();
    const QRect bottom(0, shot.height() - 200, shot.width(), 200);
    const QPoint pen = findPicture(shot, QStringLiteral(":/images/stylusPalette/pen.png"), bottom);
    QVERIFY2(!pen.isNull(), "no pen on the stylus palette");

    const QPoint from(shot.width() / 4, board.top() + 120);
    const QPoint to(from + QPoint(240, 140));
    OvProgramOnScreen::drag({from, from + QPoint(80, 50), from + QPoint(160, 100), to});
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("one-tool-rectangle.png"));
    QVERIFY2(qGray(shot.pixel(from + QPoint(120, 0))) < 100, "no rectangle");
    QVERIFY2(shownChecked(shot, shapes), "the rectangle does not show chosen");
    QVERIFY2(!shownChecked(shot, pen), "the pen still shows chosen beside the rectangle");

    // Undo takes the rectangle away, redo puts it back.
    runTool("xdotool", {"key", "ctrl+z"});
    OvProgramOnScreen::settle();
    QVERIFY2(qGray(OvProgramOnScreen::grabScreen().pixel(from + QPoint(120, 0))) > 200, "undo left the rectangle");
    runTool("xdotool", {"key", "ctrl+y"});
    OvProgramOnScreen::settle();
    QVERIFY2(qGray(OvProgramOnScreen::grabScreen().pixel(from + QPoint(120, 0))) < 100, "redo did not bring it back");

    // One click on the pen chooses it; the next drag is a stroke.
    click(pen);
    shot = OvProgramOnScreen::grabScreen();
    QVERIFY2(shownChecked(shot, pen), "the pen does not show chosen");
    QVERIFY2(!shownChecked(shot, shapes), "the rectangle still shows chosen beside the pen");
    const QPoint start(shot.width() / 4, board.top() + 400);
    OvProgramOnScreen::drag({start, start + QPoint(80, 10), start + QPoint(160, 20), start + QPoint(240, 30)});
    shot = OvProgramOnScreen::grabScreen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("one-tool-stroke.png"));
    QVERIFY2(qGray(shot.pixel(start + QPoint(120, 15))) < 100, "no stroke along the drag");
    // A rectangle would have its right edge there.
    QVERIFY2(qGray(shot.pixel(start + QPoint(240, 2))) > 200, "the pen drew another rectangle");
    QVERIFY(quit(program));
    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    QCOMPARE(OvProgramOnScreen::xpathCount(pages.first(), "//*[@*[local-name()='shapeRect']='true']"), 1);
    QVERIFY(OvProgramOnScreen::xpathCount(pages.first(), "//*[local-name()='polygon']") > 0);
}

QTEST_MAIN(tst_OvDrawingPaletteOnScreen)
#include "tst_OvDrawingPaletteOnScreen.moc"
