#include "../board/BoardFixture.h"

#include "OvProgramOnScreen.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentNavigator.h"
#include "palettes/OvLeftPalette.h"
#include "palettes/OvPageNavigationWidget.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QToolBar>
#include <QtTest>

using OvProgramOnScreen::runTool;

namespace {

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QImage screen()
{
    return QGuiApplication::primaryScreen()->grabWindow(0).toImage();
}

// How many pixels of the area are nearly the colour.
int countNear(const QImage &shot, const QRect &area, const QColor &colour, int tolerance = 12)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(shot.pixel(x, y));
            if (qAbs(pixel.red() - colour.red()) <= tolerance && qAbs(pixel.green() - colour.green()) <= tolerance
                && qAbs(pixel.blue() - colour.blue()) <= tolerance)
                ++found;
        }
    }
    return found;
}

// Dark pixels of ink in the area.
int inkIn(const QImage &shot, const QRect &area)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            found += qGray(shot.pixel(x, y)) < 60 ? 1 : 0;
    }
    return found;
}

// Pixels of the area in a colour of its own (the buttons of an item's
// frame, the laser pointer's red), not white, grey or black ink.
int colouredIn(const QImage &shot, const QRect &area)
{
    int found = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel(shot.pixel(x, y));
            found += pixel.hsvSaturation() > 80 && pixel.value() > 60 ? 1 : 0;
        }
    }
    return found;
}

} // namespace

// The page strip in the left dock on a real X server of the smallest
// supported screen: how it looks, and how a teacher turns pages with it in
// the built program.
class tst_OvPageNavigationOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dockShowsTheStripCounterAndClock();
    void programsStripShowsThePageClicked();
    void programsLiveStripShowsOnlyWhatThePageHolds();

private:
    static void click(const QPoint &point);
    static QList<int> pagePictureTops(const QImage &shot, int bottom);
};

void tst_OvPageNavigationOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 768));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvPageNavigationOnScreen::click(const QPoint &point)
{
    bool ok = false;
    runTool("xdotool", {"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1"}, &ok);
    QVERIFY(ok);
    QTest::qWait(500);
}

void tst_OvPageNavigationOnScreen::dockShowsTheStripCounterAndClock()
{
    const auto forget = qScopeGuard([] {
        OvApplication::boardController = nullptr;
        OvApplication::mainWindow = nullptr;
    });
    BoardFixture fixture;
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    fixture.showNewDocument(3);
    OvPageNavigationWidget *page = fixture.board.paletteManager()->pageNavigationWidget();
    OvLeftPalette *dock = fixture.board.paletteManager()->leftPalette();
    QVERIFY(page);
    // The fixture puts the dock away; documents mode leaves it hidden and
    // board mode shows it with the page.
    fixture.board.paletteManager()->slot_changeMainMode(OvApplicationController::Document);
    QVERIFY(!dock->isVisible());
    fixture.board.paletteManager()->slot_changeMainMode(OvApplicationController::Board);
    QVERIFY(dock->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(page->isVisible(), OvProgramOnScreen::deadline(10000));
    QCOMPARE(dock->width(), 270);
    QTest::qWait(500);

    const QImage shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("page-navigation-dock.png")));
    const QRect strip = globalRect(page->navigator());
    const auto labels = page->findChildren<QLabel *>();
    QCOMPARE(labels.size(), 2);
    QLabel *counter = labels.at(0)->text().contains(QLatin1Char('/')) ? labels.at(0) : labels.at(1);
    QLabel *clock = counter == labels.at(0) ? labels.at(1) : labels.at(0);
    QCOMPARE(counter->text(), QStringLiteral("0 / 2"));
    QVERIFY(!clock->text().isEmpty());

    // The strip holds the three pages: white pictures of pages on the dock.
    QVERIFY2(countNear(shot, strip, Qt::white) > strip.width() * 20, "no page pictures in the strip");
    // The counter and the clock are written in grey.
    const QColor grey(0x7f, 0x7f, 0x7f);
    const int counterInk = countNear(shot, globalRect(counter), grey, 40);
    const int clockInk = countNear(shot, globalRect(clock), grey, 40);
    QVERIFY2(counterInk > 30, qPrintable(QStringLiteral("counter: %1 grey pixels").arg(counterInk)));
    QVERIFY2(clockInk > 30, qPrintable(QStringLiteral("clock: %1 grey pixels").arg(clockInk)));
    // The toolbar below them: a grey band of 64 rows with the page buttons.
    const QRect bar = globalRect(page->findChild<QToolBar *>());
    QCOMPARE(bar.height(), 64);
    QVERIFY(bar.top() > globalRect(counter).bottom());
    QVERIFY(countNear(shot, bar, grey, 6) > bar.width() * bar.height() / 3);
}

// The white pictures of pages down the strip, from the top, seen along a
// column near their left edge, where the pages here hold no ink.
QList<int> tst_OvPageNavigationOnScreen::pagePictureTops(const QImage &shot, int bottom)
{
    QList<int> tops;
    int run = 0;
    for (int y = 75; y < bottom; ++y) {
        run = qGray(shot.pixel(50, y)) > 245 ? run + 1 : 0;
        if (run == 30)
            tops << y - 29;
    }
    return tops;
}

void tst_OvPageNavigationOnScreen::programsStripShowsThePageClicked()
{
    QProcess program;
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");

    // The left dock starts collapsed; a click on its tab opens it with the
    // strip and the page buttons under it.
    QImage shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("program-page-strip-collapsed.png")));
    const QPoint tab = OvProgramOnScreen::findPicture(shot, QStringLiteral(":/images/pages_open.png"),
                                                      QRect(0, 70, 100, 200));
    QVERIFY2(!tab.isNull(), "no tab of the page strip at the board's left edge");
    click(tab);
    shot = screen();
    const QPoint pages = OvProgramOnScreen::findPicture(shot, QStringLiteral(":/images/toolbar/newDocument.png"),
                                                        QRect(0, 70, 270, shot.height() - 70), QSize(42, 42));
    QVERIFY2(!pages.isNull(), "no pages button on the left dock");
    QCOMPARE(pagePictureTops(shot, pages.y() - 60).size(), 1);

    // A pen stroke on the first page; the Insert key adds a page, which the
    // board shows, and the strip gets its picture.
    const QRect strokeArea(520, 280, 200, 120);
    OvProgramOnScreen::drag({QPoint(540, 300), QPoint(600, 340), QPoint(660, 360), QPoint(700, 380)});
    QVERIFY2(inkIn(screen(), strokeArea) > 50, "no ink of the stroke on the board");
    OvProgramOnScreen::key("Insert");
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(screen(), strokeArea) < 5, OvProgramOnScreen::deadline(5000));
    // The pictures' places are taken from the strip once it shows both: a
    // screen taken a fixed time after the key showed the one picture still,
    // on a busy machine, and the click went to where the second one came.
    QTRY_COMPARE_WITH_TIMEOUT(pagePictureTops(screen(), pages.y() - 60).size(), 2, OvProgramOnScreen::deadline(5000));
    QVERIFY(OvProgramOnScreen::settle());
    shot = screen();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("program-page-strip.png")));

    // A click on the first page's picture shows that page with its stroke.
    QList<int> tops = pagePictureTops(shot, pages.y() - 60);
    click(QPoint(135, tops.at(0) + 100));
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(screen(), strokeArea) > 50, OvProgramOnScreen::deadline(5000));
    QVERIFY(screen().save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("program-page-strip-first.png")));

    // And the second page's picture, below the page buttons at its top
    // left corner, the empty page again.
    tops = pagePictureTops(screen(), pages.y() - 60);
    QCOMPARE(tops.size(), 2);
    click(QPoint(135, tops.at(1) + 100));
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(screen(), strokeArea) < 5, OvProgramOnScreen::deadline(5000));

    QVERIFY(OvProgramOnScreen::quit(program));
}

// The strip's live picture of the page on the board shows what the page
// holds: not the selected stroke's frame and buttons, before, while or
// after it is dragged, nor the laser pointer's dot while it is held.
void tst_OvPageNavigationOnScreen::programsLiveStripShowsOnlyWhatThePageHolds()
{
    // A first start, on a new document of one page.
    QVERIFY(OvProgramOnScreen::forgetEarlierStarts());
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QImage shot;
    QPoint arrow;
    QTRY_VERIFY_WITH_TIMEOUT(
        !(arrow = OvProgramOnScreen::findPicture(shot = screen(), ":/images/stylusPalette/arrow.png",
                                                 QRect(0, shot.height() / 2, shot.width(), shot.height() / 2)))
             .isNull(),
        30000);
    const QPoint tab = OvProgramOnScreen::findPicture(shot, ":/images/pages_open.png", QRect(0, 70, 100, 200));
    if (!tab.isNull())
        click(tab);
    // The live picture: the white page in the dock, left of the board.
    QRect live;
    QTRY_VERIFY_WITH_TIMEOUT((live = OvProgramOnScreen::colourBounds(screen().copy(0, 75, 260, 500), Qt::white))
                                     .width()
                                 > 100,
                             10000);
    live.translate(0, 75);
    const int liveTop = live.top();
    live.adjust(2, 2, -2, -2);

    // A stroke, selected with the arrow: the board shows its frame's buttons.
    const QRect strokeArea(520, 280, 200, 120);
    OvProgramOnScreen::drag({QPoint(540, 300), QPoint(600, 340), QPoint(660, 360), QPoint(700, 380)});
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(screen(), strokeArea) > 50, 5000);
    click(arrow);
    click(QPoint(600, 340));
    QTRY_VERIFY_WITH_TIMEOUT(colouredIn(screen(), strokeArea.adjusted(-60, -60, 60, 60)) > 50, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(screen(), live) > 5, 5000);
    OvProgramOnScreen::saveShot(screen(), "program-live-strip-selected.png");
    QCOMPARE(colouredIn(screen(), live), 0);
    // Dragged by its stroke, twice, then let go of with a click beside it.
    OvProgramOnScreen::drag({QPoint(600, 340), QPoint(580, 360), QPoint(560, 380), QPoint(540, 400)});
    OvProgramOnScreen::drag({QPoint(540, 400), QPoint(560, 380), QPoint(580, 360), QPoint(620, 330)});
    QCOMPARE(colouredIn(screen(), live), 0);
    click(QPoint(800, 600));
    QTRY_VERIFY_WITH_TIMEOUT(colouredIn(screen(), strokeArea.adjusted(-60, -60, 60, 60)) == 0, 5000);
    OvProgramOnScreen::saveShot(screen(), "program-live-strip-let-go.png");
    const QImage letGo = screen().copy(live);
    QCOMPARE(colouredIn(letGo, letGo.rect()), 0);
    // No trace of where the frame was: the picture is the one the strip
    // makes anew when the page is shown again (after a new page).
    OvProgramOnScreen::key("Insert");
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(screen(), strokeArea) < 5, 5000);
    OvProgramOnScreen::key("Prior");
    QTRY_VERIFY_WITH_TIMEOUT(inkIn(screen(), strokeArea) > 50, 5000);
    QTest::qWait(500);
    // The strip holds two pages now: the first one's picture starts higher.
    const QImage strip = screen();
    int top = 75;
    while (top < live.bottom() && qGray(strip.pixel(live.left() + 2, top)) < 245)
        ++top;
    live.translate(0, top - liveTop);
    const QImage anew = strip.copy(live);
    OvProgramOnScreen::saveShot(screen(), "program-live-strip-anew.png");
    int differing = 0;
    for (int y = 0; y < anew.height(); ++y) {
        for (int x = 0; x < anew.width(); ++x)
            differing += qAbs(qGray(anew.pixel(x, y)) - qGray(letGo.pixel(x, y))) > 40 ? 1 : 0;
    }
    QVERIFY2(differing <= 3, qPrintable(QStringLiteral("%1 pixels differ from the picture made anew").arg(differing)));

    // The laser pointer held down on the page: its red dot on the board only.
    const QPoint laser = OvProgramOnScreen::findPicture(screen(), ":/images/stylusPalette/laser.png",
                                                        QRect(0, shot.height() / 2, shot.width(), shot.height() / 2));
    QVERIFY2(!laser.isNull(), "no laser pointer on the stylus palette");
    click(laser);
    runTool("xdotool", {"mousemove", "800", "500", "mousedown", "1", "mousemove", "805", "505"});
    QTRY_VERIFY_WITH_TIMEOUT(colouredIn(screen(), QRect(770, 470, 70, 70)) > 100, 5000);
    QTest::qWait(500);
    OvProgramOnScreen::saveShot(screen(), "program-live-strip-laser.png");
    const int laserInStrip = colouredIn(screen(), live);
    runTool("xdotool", {"mouseup", "1"});
    QCOMPARE(laserInStrip, 0);
    QVERIFY(OvProgramOnScreen::quit(program));
}

QTEST_MAIN(tst_OvPageNavigationOnScreen)
#include "tst_OvPageNavigationOnScreen.moc"
