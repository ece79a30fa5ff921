#include "../board/BoardFixture.h"

#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvStylusPalette.h"
#include "palettes/OvZoomPalette.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QProcess>
#include <QScopeGuard>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

bool isPanelGrey(QRgb pixel)
{
    return qAbs(qRed(pixel) - 127) <= 2 && qAbs(qGreen(pixel) - 127) <= 2 && qAbs(qBlue(pixel) - 127) <= 2;
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The share of the points along the segment near which some pixel is in
// the gray range.
double shareAlong(const QImage &shot, const QLineF &segment, int darkest, int lightest)
{
    int found = 0;
    for (int step = 1; step < 10; ++step) {
        const QPoint point = segment.pointAt(step / 10.0).toPoint();
        bool hit = false;
        for (int dy = -3; dy <= 3 && !hit; ++dy) {
            for (int dx = -3; dx <= 3 && !hit; ++dx) {
                const int gray = qGray(shot.pixel(point + QPoint(dx, dy)));
                hit = gray >= darkest && gray <= lightest;
            }
        }
        found += hit ? 1 : 0;
    }
    return found / 9.0;
}

} // namespace

using OvProgramOnScreen::runTool;

// The board's palettes on a real X server of the smallest supported screen,
// used with the pointer as a teacher uses them: in a board made here, and in
// the built program.
class tst_OvBoardPalettesOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void palettesAndBubbleOnTheBoard();
    void programsStylusPaletteChoosesTheTools();

private:
    static QImage screen();
    void click(const QPoint &point);
    void drag(const QLineF &line);
    // Where the panel of the palette at the bottom of the screen begins: its
    // top left corner, found from the grey along the screen's middle.
    static QPoint bottomPanelCorner(const QImage &shot);
    // The centre of the place in area where the compiled-in picture shows
    // as a palette button's icon; null when it shows nowhere.
};

void tst_OvBoardPalettesOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

QImage tst_OvBoardPalettesOnScreen::screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

void tst_OvBoardPalettesOnScreen::click(const QPoint &point)
{
    bool ok = false;
    runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"}, &ok);
    QVERIFY(ok);
    // Let the X server's events reach the widgets.
    QTest::qWait(300);
}

void tst_OvBoardPalettesOnScreen::drag(const QLineF &line)
{
    QStringList arguments{"mousemove", QString::number(line.p1().x()), QString::number(line.p1().y()), "mousedown", "1"};
    for (int step = 1; step <= 8; ++step) {
        const QPointF at = line.pointAt(step / 8.0);
        arguments << "sleep" << "0.05" << "mousemove" << QString::number(at.x()) << QString::number(at.y());
    }
    arguments << "sleep" << "0.05" << "mouseup" << "1";
    bool ok = false;
    runTool("xdotool", arguments, &ok);
    QVERIFY(ok);
    QTest::qWait(500);
}

QPoint tst_OvBoardPalettesOnScreen::bottomPanelCorner(const QImage &shot)
{
    // Up the middle column from the bottom to the palette, then on up over
    // its buttons to the white board above it: the last grey below the
    // board is the top of the panel.
    const int middle = shot.width() / 2;
    int y = shot.height() - 1;
    while (y > shot.height() / 2 && !isPanelGrey(shot.pixel(middle, y)))
        --y;
    int top = y;
    for (int white = 0; y > shot.height() / 2 && white < 6; --y) {
        const QRgb pixel = shot.pixel(middle, y);
        white = qGray(pixel) > 250 ? white + 1 : 0;
        if (isPanelGrey(pixel))
            top = y;
    }
    // The panel's top rows are grey from one end to the other.
    int x = middle;
    while (x > 0 && isPanelGrey(shot.pixel(x - 1, top + 1)))
        --x;
    return QPoint(x, top);
}

void tst_OvBoardPalettesOnScreen::palettesAndBubbleOnTheBoard()
{
    auto board = std::make_unique<BoardFixture>();
    board->showNewDocument(1);
    board->window.setWindowFlags(Qt::FramelessWindowHint);
    board->window.setGeometry(0, 0, 1024, 768);
    board->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board->window));
    QTest::qWait(300);
    OvBoardController &controller = board->board;
    OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(0);
    OvZoomPalette *zoom = controller.paletteManager()->zoomPalette();
    QVERIFY(stylus && zoom);

    // Zoomed, with a busy task running.
    const QGraphicsView *view = controller.controlView();
    controller.zoom(2.0, view->mapToScene(view->viewport()->rect().center()));
    controller.showMessage(QStringLiteral("Saving the lesson..."), true);
    auto *bubble = view->findChild<OvMessageWindow *>();
    QVERIFY(bubble);
    QTest::qWait(500);
    QImage shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("board-palettes.png")));

    const QRect screenRect(0, 0, 1024, 768);
    const QRect boardRect = globalRect(controller.controlContainer());
    for (const QWidget *palette : {static_cast<QWidget *>(stylus), static_cast<QWidget *>(zoom),
                                   static_cast<QWidget *>(bubble)}) {
        QVERIFY2(palette->isVisible(), palette->metaObject()->className());
        const QRect rect = globalRect(palette);
        QVERIFY2(screenRect.contains(rect) && boardRect.contains(rect), palette->metaObject()->className());
        // The grey panel shows just inside its edges.
        QVERIFY2(isPanelGrey(shot.pixel(rect.topLeft() + QPoint(10, rect.height() / 2))),
                 palette->metaObject()->className());
    }
    // The stylus palette at the bottom centre, the zoom palette in the
    // bottom right corner, the bubble centred a fifth down the board.
    const QRect stylusRect = globalRect(stylus);
    QVERIFY(qAbs(stylusRect.center().x() - boardRect.center().x()) <= 2);
    QVERIFY(stylusRect.bottom() > boardRect.bottom() - 200);
    const QRect zoomRect = globalRect(zoom);
    QCOMPARE(boardRect.right() - zoomRect.right(), 10);
    QCOMPARE(boardRect.bottom() - zoomRect.bottom(), 20);
    const QRect bubbleRect = globalRect(bubble);
    QVERIFY(qAbs(bubbleRect.center().x() - globalRect(view).center().x()) <= 1);
    QCOMPARE(bubbleRect.top() - globalRect(view).top(), (view->height() - bubble->height()) / 5);
    // White text on the zoom palette and the bubble.
    const auto whiteIn = [&shot](const QRect &rect) {
        int white = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                white += qGray(shot.pixel(x, y)) > 240 ? 1 : 0;
        return white;
    };
    QVERIFY(whiteIn(globalRect(zoom->findChildren<QPushButton *>().first())) > 20);
    QVERIFY(whiteIn(bubbleRect.adjusted(30, 6, -10, -6)) > 20);

    // The palettes answer the pointer.
    click(globalRect(stylus->buttonForAction(stylus->markerAction())).center());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Marker));
    QPushButton *text = zoom->findChildren<QPushButton *>().first();
    const int zoomBottom = zoomRect.bottom();
    click(globalRect(text).center());
    QVERIFY(!zoom->isResetButtonShown());
    QCOMPARE(globalRect(zoom).bottom(), zoomBottom);
    click(globalRect(text).center());
    QVERIFY(zoom->isResetButtonShown());
    click(globalRect(zoom->findChildren<QPushButton *>().at(1)).center());
    QCOMPARE(controller.currentZoom(), 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(zoom->isHidden(), 2000);
    controller.hideMessage();
    QVERIFY(bubble->isHidden());
}

void tst_OvBoardPalettesOnScreen::programsStylusPaletteChoosesTheTools()
{
    // Started with a file that is no document, the program says so in its
    // bubble.
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QString broken = temp.filePath("lesson.ovz");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("this is no zipped document");
    file.close();

    QProcess program;
    // A failed check leaves no program behind.
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    const QString window = OvProgramOnScreen::startProgram(program, {broken});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QTest::qWait(1500);
    runTool("xdotool", {"windowfocus", window});

    QImage shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("program-palettes.png")));
    // The bubble: grey across the screen's middle somewhere in its upper half.
    int bubbleRow = -1;
    for (int y = 80; y < shot.height() / 2 && bubbleRow < 0; ++y) {
        if (isPanelGrey(shot.pixel(shot.width() / 2 - 40, y)) && isPanelGrey(shot.pixel(shot.width() / 2 + 40, y)))
            bubbleRow = y;
    }
    QVERIFY2(bubbleRow > 0, "no status bubble in the upper half of the board");

    const QPoint corner = bottomPanelCorner(shot);
    QVERIFY2(corner.y() > shot.height() / 2, "no stylus palette at the bottom of the board");
    // The buttons, found by their pictures as the user finds them.
    const QRect band(0, corner.y(), shot.width(), shot.height() - corner.y());
    using OvProgramOnScreen::findPicture;
    const QPoint marker = findPicture(shot, QStringLiteral(":/images/stylusPalette/marker.png"), band);
    const QPoint pen = findPicture(shot, QStringLiteral(":/images/stylusPalette/pen.png"), band);
    QVERIFY2(!marker.isNull() && !pen.isNull(), "the pen and the marker are not on the stylus palette");
    QVERIFY(pen.x() < marker.x());

    // The marker draws translucent ink, the pen dark ink.
    const QLineF markerLine(300, 300, 500, 380);
    const QLineF penLine(600, 300, 800, 380);
    click(marker);
    drag(markerLine);
    click(pen);
    drag(penLine);
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("program-marker-and-pen.png")));
    QVERIFY2(shareAlong(shot, markerLine, 90, 200) > 0.8, "no marker ink along the first stroke");
    QVERIFY2(shareAlong(shot, markerLine, 0, 60) < 0.2, "the marker drew dark ink");
    QVERIFY2(shareAlong(shot, penLine, 0, 60) > 0.8, "no pen ink along the second stroke");

    // The bubble fades out by itself.
    QTRY_VERIFY_WITH_TIMEOUT(!isPanelGrey(screen().pixel(shot.width() / 2 - 40, bubbleRow)), 8000);

    runTool("xdotool", {"key", "alt+F4"});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
}

QTEST_MAIN(tst_OvBoardPalettesOnScreen)
#include "tst_OvBoardPalettesOnScreen.moc"
