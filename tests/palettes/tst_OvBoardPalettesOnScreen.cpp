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
#include <QMap>
#include <QClipboard>
#include <QMimeData>
#include <QSettings>
#include <QProcess>
#include <QProcessEnvironment>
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
    void programsToolsColourAndWidthActOnTheNextDrag();
    void programsPresentationModeHasItsOwnPalette();
    void programsSplitUsersGetTheirPalettes();
    void programsPagePicturesHoldNoBoardMarks();
    void programsCachePageEditsTheMask();

private:
    static QImage screen();
    void click(const QPoint &point);
    void drag(const QLineF &line);
    // Where the panel of the palette at the bottom of the screen begins: its
    // top left corner, found from the grey along the screen's middle.
    static QPoint bottomPanelCorner(const QImage &shot);
    // Starts the built program on an empty board and gives it the focus;
    // empty when no window showed.
    static QString startOnAnEmptyBoard(QProcess &program);
    // The centre of the compiled-in picture on a palette button within area,
    // or of a toolbar button (32 x 32 icons); null when it shows nowhere.
    static QPoint button(const QImage &shot, const QString &picture, const QRect &area,
                         const QSize &iconSize = QSize(50, 50));
    // The board's part of the screen below the toolbar and above the palettes.
    static QRect toolBarArea(const QImage &shot) { return QRect(0, 0, shot.width(), 70); }
    static QRect bottomBand(const QImage &shot)
    {
        return QRect(0, shot.height() / 2, shot.width(), shot.height() / 2);
    }
    // Chooses that many users in the split button's menu; the toolbar changes
    // with the users, so the button is looked for each time.
    void chooseUsers(int users);
    // How many pixels across the ink of a horizontal stroke is at x.
    static int thicknessAt(const QImage &shot, int x, int y);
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
    QTRY_VERIFY_WITH_TIMEOUT(zoom->isHidden(), OvProgramOnScreen::deadline(2000));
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
    QTRY_VERIFY_WITH_TIMEOUT(!isPanelGrey(screen().pixel(shot.width() / 2 - 40, bubbleRow)), OvProgramOnScreen::deadline(8000));

    QVERIFY(OvProgramOnScreen::quit(program));
}

QString tst_OvBoardPalettesOnScreen::startOnAnEmptyBoard(QProcess &program)
{
    // No document of an earlier start in the way.
    const QString data = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    if (data.isEmpty() || !QDir(data).removeRecursively())
        return QString();
    const QString window = OvProgramOnScreen::startProgram(program, {});
    if (window.isEmpty())
        return window;
    runTool("xdotool", {"windowfocus", window});
    return window;
}

QPoint tst_OvBoardPalettesOnScreen::button(const QImage &shot, const QString &picture, const QRect &area,
                                           const QSize &iconSize)
{
    return OvProgramOnScreen::findPicture(shot, picture, area, iconSize);
}

int tst_OvBoardPalettesOnScreen::thicknessAt(const QImage &shot, int x, int y)
{
    int thickness = 0;
    for (int dy = -15; dy <= 15; ++dy)
        thickness += qGray(shot.pixel(x, y + dy)) < 200 ? 1 : 0;
    return thickness;
}

void tst_OvBoardPalettesOnScreen::programsToolsColourAndWidthActOnTheNextDrag()
{
    ProgramRun program;
    QVERIFY2(!startOnAnEmptyBoard(program).isEmpty(), "no visible main window");
    QImage shot = screen();
    const QRect band = bottomBand(shot);
    const QString palette = QStringLiteral(":/images/stylusPalette/%1.png");
    QMap<QString, QPoint> tools;
    for (const char *tool : {"pen", "line", "eraser", "arrow", "hand"}) {
        tools[tool] = button(shot, palette.arg(tool), band);
        QVERIFY2(!tools[tool].isNull(), qPrintable(QString("no %1 on the stylus palette").arg(tool)));
    }

    // The pen at its first width, then in red at the widest width from the toolbar.
    const QLineF thin(150, 200, 450, 200);
    const QLineF wide(150, 300, 450, 300);
    click(tools["pen"]);
    drag(thin);
    const QRect red = OvProgramOnScreen::colourBounds(shot.copy(toolBarArea(shot)), Qt::red);
    QVERIFY2(!red.isEmpty(), "no red among the toolbar's colours");
    click(red.center());
    // The line widths follow the colours; the widest dot is the largest one.
    int widest = -1;
    int widestRun = 0;
    for (int x = red.right() + 1, run = 0; x < red.right() + 160; ++x) {
        run = qGray(shot.pixel(x, red.center().y())) < 100 ? run + 1 : 0;
        if (run > widestRun) {
            widestRun = run;
            widest = x - run / 2;
        }
    }
    QVERIFY2(widest > 0, "no line widths on the toolbar");
    click(QPoint(widest, red.center().y()));
    drag(wide);
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-colour-and-width.png"));
    QVERIFY2(shareAlong(shot, thin, 0, 60) > 0.8, "no dark ink along the first stroke");
    const QRgb middle = shot.pixel(300, 300);
    QVERIFY2(qRed(middle) > 200 && qGreen(middle) < 60 && qBlue(middle) < 60, "the second stroke is not red");
    QVERIFY2(thicknessAt(shot, 300, 300) >= thicknessAt(shot, 300, 200) + 3,
             qPrintable(QString("the widest stroke is %1 px, the first %2 px")
                            .arg(thicknessAt(shot, 300, 300)).arg(thicknessAt(shot, 300, 200))));

    // The line tool draws straight from the press to the release, whatever the way between.
    click(tools["line"]);
    OvProgramOnScreen::drag({QPoint(550, 200), QPoint(650, 260), QPoint(750, 140), QPoint(850, 200)});
    shot = screen();
    const QLineF straight(550, 200, 850, 200);
    QVERIFY2(shareAlong(shot, straight, 0, 200) > 0.8, "no straight line from the press to the release");
    QVERIFY2(shareAlong(shot, QLineF(650, 250, 650, 270), 0, 200) < 0.2, "the line tool drew the way");

    // The eraser takes the first stroke away.
    click(tools["eraser"]);
    drag(thin);
    shot = screen();
    QVERIFY2(shareAlong(shot, thin, 0, 200) < 0.2, "the eraser left the first stroke");
    QVERIFY2(shareAlong(shot, wide, 0, 200) > 0.8, "the eraser took the red stroke too");

    // The selector moves the straight line down by 150 pixels.
    click(tools["arrow"]);
    drag(QLineF(700, 200, 700, 350));
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-selector-moved.png"));
    QVERIFY2(shareAlong(shot, QLineF(570, 350, 830, 350), 0, 200) > 0.8, "the selector did not move the line");
    QVERIFY2(shareAlong(shot, QLineF(570, 200, 830, 200), 0, 200) < 0.2, "the line is still where it was");

    // The hand moves the whole page up by 100 pixels.
    click(tools["hand"]);
    drag(QLineF(500, 550, 500, 450));
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-hand-moved.png"));
    QVERIFY2(shareAlong(shot, QLineF(150, 200, 450, 200), 0, 200) > 0.8, "the hand did not move the red stroke up");
    QVERIFY2(shareAlong(shot, QLineF(570, 250, 830, 250), 0, 200) > 0.8, "the hand did not move the line up");

    QVERIFY(OvProgramOnScreen::quit(program));
}

void tst_OvBoardPalettesOnScreen::programsPresentationModeHasItsOwnPalette()
{
    ProgramRun program;
    QVERIFY2(!startOnAnEmptyBoard(program).isEmpty(), "no visible main window");
    QImage shot = screen();
    const QPoint presentation =
        button(shot, QStringLiteral(":/images/toolbar/presentation.png"), toolBarArea(shot), QSize(32, 32));
    QVERIFY2(!presentation.isNull(), "no presentation button on the toolbar");
    click(presentation);
    OvProgramOnScreen::settle();

    // The stylus palette goes; the presentation column shows at the left.
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-presentation.png"));
    const QRect left(0, 0, 160, shot.height());
    const QPoint board = button(shot, QStringLiteral(":/images/toolbar/board.png"), left);
    const QPoint marker = button(shot, QStringLiteral(":/images/stylusPalette/markerArrow.png"), left);
    QVERIFY2(!board.isNull() && !marker.isNull(), "no presentation palette at the left");
    QVERIFY2(button(shot, QStringLiteral(":/images/stylusPalette/pen.png"), bottomBand(shot)).isNull(),
             "the stylus palette shows in presentation mode");

    // Its marker draws.
    click(marker);
    const QLineF line(400, 300, 700, 380);
    drag(line);
    shot = screen();
    QVERIFY2(shareAlong(shot, line, 90, 200) > 0.8, "the presentation palette's marker drew nothing");

    // Its board button goes back to the board with the stylus palette.
    click(board);
    OvProgramOnScreen::settle();
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-presentation-left.png"));
    QVERIFY2(!button(shot, QStringLiteral(":/images/stylusPalette/pen.png"), bottomBand(shot)).isNull(),
             "no stylus palette back on the board");
    QVERIFY2(button(shot, QStringLiteral(":/images/toolbar/board.png"), left).isNull(),
             "the presentation palette stayed");
    // The toolbar is back above the board, which moves the page down.
    bool inked = false;
    for (int dy = 0; dy <= 120 && !inked; dy += 2)
        inked = shareAlong(shot, line.translated(0, dy), 90, 200) > 0.8;
    QVERIFY2(inked, "the marker's ink is gone");

    QVERIFY(OvProgramOnScreen::quit(program));
}

void tst_OvBoardPalettesOnScreen::programsSplitUsersGetTheirPalettes()
{
    ProgramRun program;
    QVERIFY2(!startOnAnEmptyBoard(program).isEmpty(), "no visible main window");
    QImage shot = screen();
    const QString pen = QStringLiteral(":/images/stylusPalette/pen.png");
    const QString hand = QStringLiteral(":/images/stylusPalette/hand.png");
    // Two users: a stylus palette in each half, without the extra tools.
    chooseUsers(2);
    if (QTest::currentTestFailed())
        return;
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-two-users.png"));
    const QRect band = bottomBand(shot);
    const QRect leftHalf(band.topLeft(), QSize(band.width() / 2, band.height()));
    const QRect rightHalf(leftHalf.topRight() + QPoint(1, 0), leftHalf.size());
    const QPoint leftPen = button(shot, pen, leftHalf);
    const QPoint rightPen = button(shot, pen, rightHalf);
    QVERIFY2(!leftPen.isNull() && !rightPen.isNull(), "not one stylus palette in each half");
    QVERIFY2(button(shot, hand, band).isNull(), "the hand shows with two users");
    // Each user draws in their own half with their pen.
    const QLineF leftLine(100, 200, 400, 260);
    const QLineF rightLine(620, 200, 920, 260);
    drag(leftLine);
    drag(rightLine);
    shot = screen();
    QVERIFY2(shareAlong(shot, leftLine, 0, 60) > 0.8 && shareAlong(shot, rightLine, 0, 60) > 0.8,
             "the users' pens drew nothing");

    // Back to one user: one palette with all its tools.
    chooseUsers(1);
    if (QTest::currentTestFailed())
        return;
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-one-user-again.png"));
    QVERIFY2(!button(shot, hand, band).isNull(), "no hand on the palette of one user");
    QVERIFY2(button(shot, pen, rightHalf).isNull(), "a second stylus palette stayed");

    QVERIFY(OvProgramOnScreen::quit(program));
}

void tst_OvBoardPalettesOnScreen::chooseUsers(int users)
{
    const QImage now = screen();
    const QPoint split = button(now, QStringLiteral(":/images/toolbar/splitMode.png"), toolBarArea(now), QSize(32, 32));
    QVERIFY2(!split.isNull(), "no split button on the toolbar");
    click(split);
    QStringList keys{"key"};
    for (int i = 0; i < users; ++i)
        keys << "Down";
    keys << "Return";
    runTool("xdotool", keys);
    OvProgramOnScreen::settle();
}

// The split users' column marks and the laser pointer's dot are the board's,
// not the page's: the dot goes with the release, and the page's stored
// picture shows neither the marks nor the separator between the columns.
void tst_OvBoardPalettesOnScreen::programsPagePicturesHoldNoBoardMarks()
{
    ProgramRun program;
    QVERIFY2(!startOnAnEmptyBoard(program).isEmpty(), "no visible main window");
    chooseUsers(2);
    if (QTest::currentTestFailed())
        return;
    QImage shot = screen();
    // The separator runs down the middle of the board, dashed in light grey.
    int marked = 0;
    for (int y = 100; y < shot.height() - 250; ++y)
        marked += qAbs(qGray(shot.pixel(shot.width() / 2, y)) - 211) < 20 ? 1 : 0;
    QVERIFY2(marked > 50, "no separator between the two users");
    const QLineF stroke(100, 150, 400, 190);
    drag(stroke);
    QVERIFY2(shareAlong(screen(), stroke, 0, 60) > 0.8, "the first user's pen drew nothing");

    // The second user's laser pointer: its dot shows while pressed only.
    const QRect rightHalf(shot.width() / 2, shot.height() / 2, shot.width() / 2, shot.height() / 2);
    const QPoint laser = button(shot, QStringLiteral(":/images/stylusPalette/laser.png"), rightHalf);
    QVERIFY2(!laser.isNull(), "no laser pointer on the second user's palette");
    click(laser);
    const QPoint pointed(800, 300);
    runTool("xdotool", {"mousemove", QString::number(pointed.x()), QString::number(pointed.y()), "mousedown", "1"});
    OvProgramOnScreen::settle();
    shot = screen();
    QVERIFY2(qRed(shot.pixel(pointed)) > 200 && qGreen(shot.pixel(pointed)) < 150, "no pointer dot while pressed");
    runTool("xdotool", {"mouseup", "1"});
    OvProgramOnScreen::settle();
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-pointer-released.png"));
    QVERIFY2(qGray(shot.pixel(pointed)) > 240, "the pointer dot stayed after the release");
    QVERIFY(OvProgramOnScreen::quit(program));

    const QStringList pages = OvProgramOnScreen::storedPages();
    QCOMPARE(pages.size(), 1);
    QString thumbnail = pages.first();
    thumbnail.replace(QStringLiteral(".svg"), QStringLiteral(".thumbnail.jpg"));
    const QImage picture(thumbnail);
    QVERIFY2(!picture.isNull(), qPrintable(thumbnail));
    picture.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("program-split-thumbnail.png"));
    // The stroke lies in the top left quarter; everything else is page.
    int off = 0;
    for (int y = picture.height() / 3; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            off += qGray(picture.pixel(x, y)) < 230 ? 1 : 0;
    }
    QVERIFY2(off == 0, qPrintable(QString("%1 pixels of marks in the page's picture").arg(off)));
}

void tst_OvBoardPalettesOnScreen::programsCachePageEditsTheMask()
{
    ProgramRun program;
    QVERIFY2(!startOnAnEmptyBoard(program).isEmpty(), "no visible main window");
    const auto key = [](const QStringList &keys) {
        runTool("xdotool", QStringList{"key", "--delay", "40"} + keys);
        OvProgramOnScreen::settle();
    };

    // The spotlight mask, as the library hands it to the board.
    auto *data = new QMimeData;
    data->setUrls({QUrl(QStringLiteral("olvaneTool://olvane/cache"))});
    QGuiApplication::clipboard()->setMimeData(data);
    QGuiApplication::sync();
    key({"ctrl+v"});
    runTool("xdotool", {"mousemove", "60", "700"});
    OvProgramOnScreen::settle();
    QImage shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-cache-mask.png"));
    QVERIFY2(OvProgramOnScreen::colourShare(shot, Qt::black) > 0.5, "the mask does not darken the page");

    // Its page's tab comes below the library's at the right edge; a click
    // opens the dock on it.
    const QRect strip(shot.width() - 30, 70, 30, 400);
    // The tabs are what is not the mask's black there.
    QRect tabs;
    for (int y = strip.top(); y <= strip.bottom(); ++y)
        for (int x = strip.left(); x <= strip.right(); ++x)
            if (qGray(shot.pixel(x, y)) > 40)
                tabs |= QRect(x, y, 1, 1);
    QVERIFY2(tabs.height() > 90, "no second tab at the right edge");
    click(QPoint(tabs.center().x(), tabs.bottom() - 25));
    OvProgramOnScreen::settle();
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-cache-page.png"));
    const QRect dock(shot.width() - 320, 70, 320, shot.height() - 70);
    const QPoint square = button(shot, QStringLiteral(":/images/cache_square.png"), dock, QSize(16, 16));
    QVERIFY2(!square.isNull(), "no square hole button on the cache page");

    // A square hole, the lightest mask, a wider hole and the persistent mode,
    // with the page's controls and the keyboard.
    click(square);
    key({"shift+Tab", "Home"});
    key({"Tab", "Tab", "Tab"});
    // Fifty steps wider; the height keeps the proportions.
    QStringList wider;
    for (int i = 0; i < 50; ++i)
        wider << "Right";
    key(wider);
    key({"Tab", "Tab", "Tab", "Down"});

    // A click on the page opens the hole, which stays.
    const QPoint at(400, 400);
    click(at);
    OvProgramOnScreen::settle();
    shot = screen();
    OvProgramOnScreen::saveShot(shot, QStringLiteral("program-cache-edited.png"));
    const auto gray = [&shot](const QPoint &point) { return qGray(shot.pixel(point)); };
    QVERIFY2(gray(at) > 240, "no hole where the page was clicked");
    // A square 150 wide: white up to its corners, the mask beyond its sides.
    QVERIFY2(gray(at + QPoint(60, 60)) > 240 && gray(at + QPoint(-60, -60)) > 240, "the hole is no square");
    const int beyond = gray(at + QPoint(100, 0));
    QVERIFY2(beyond > 50 && beyond < 120,
             qPrintable(QString("the mask beside the hole is %1 grey, not the lightest mask").arg(beyond)));
    QVERIFY(OvProgramOnScreen::quit(program));

    // The page keeps its choices in the Cache settings.
    const QString data_ = QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME");
    const QSettings settings(data_ + QStringLiteral("/Tremando IWB/Tremando IWB/OlvaneUser.config"),
                             QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("Cache/CasheMode")).toInt(), 1);
    QCOMPARE(settings.value(QStringLiteral("Cache/Color")).toString(), QStringLiteral("0 0 0 178"));
    QCOMPARE(settings.value(QStringLiteral("Cache/LastHoleSize")).toSize(), QSize(150, 150));
}

QTEST_MAIN(tst_OvBoardPalettesOnScreen)
#include "tst_OvBoardPalettesOnScreen.moc"
