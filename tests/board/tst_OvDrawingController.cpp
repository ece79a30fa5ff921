/*
 * Exercises the controllers that hold each split user's tool, and the widths and colours they read
 * from and write to the shared settings. A test environment stands for the board: tests set its
 * split mode, presentation flag and scene directly, then call a controller and compare its state,
 * the settings and the emitted signals. The environment is made once and reset before every test.
 * Colours changed in the settings are put back by the tests that change them.
 */
#include "OvTestEnvironment.h"

#include "app/OvColorListSetting.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Looks the controller up at each call, so it also works after the controllers were destroyed and
// made anew.
OvDrawingController *user(int index)
{
    return OvDrawingController::drawingController(index);
}

} // namespace

// The tool state of the split users.
class tst_OvDrawingController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void oneControllerPerUser();
    void usersBeyondTheSplitModeAreNotOnTheBoard();
    void latestDrawingTool_data();
    void latestDrawingTool();
    void toolChangeAnnouncesWidthAndColour_data();
    void toolChangeAnnouncesWidthAndColour();
    void sameToolAgainChangesNothing();
    void widthIndexes_data();
    void widthIndexes();
    void colourIndexes();
    void widthAndColourOfTheTool();
    void paletteColoursAndMarkerAlpha();
    void stylusPaletteActions();
    void changingToolDeselectsTheUsersItems();
    void inferOpposite_data();
    void inferOpposite();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvDrawingController::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
}

void tst_OvDrawingController::init()
{
    mEnvironment->reset();
}

void tst_OvDrawingController::oneControllerPerUser()
{
    // Starts from no controllers at all, because the results below depend on which ones exist at
    // each step.
    OvDrawingController::destroyDrawingControllers();
    // Asking for user 2 first makes users 0 and 1 as well.
    OvDrawingController *second = user(2);
    QCOMPARE(second->user(), 2);
    QCOMPARE(user(2), second);
    QCOMPARE(user(0)->user(), 0);
    QCOMPARE(user(1)->user(), 1);
    // A new controller has no tool yet, which -1 stands for.
    QCOMPARE(user(0)->stylusTool(), -1);
    // Has to precede the call that prints the message; the test fails if the message never comes.
    QTest::ignoreMessage(QtDebugMsg, "Split > 3!!!!!");
    // An index too high gets the last controller that exists and makes no new one. Only 0 to 2
    // exist here, so 4 gives user 2; once user 3 has been made, 7 gives user 3.
    QCOMPARE(user(4), second);
    QTest::ignoreMessage(QtDebugMsg, "Split < 0!!!!!");
    QCOMPARE(user(-1), user(0));
    QCOMPARE(user(3)->user(), 3);
    QTest::ignoreMessage(QtDebugMsg, "Split > 3!!!!!");
    QCOMPARE(user(7), user(3));
    // The controllers made here started without a tool, so the environment is reset once more.
    mEnvironment->reset();
}

void tst_OvDrawingController::usersBeyondTheSplitModeAreNotOnTheBoard()
{
    // The split value is the highest user index on the board: 1 admits users 0 and 1, and user 2
    // has to wait for 2.
    mEnvironment->board.split = 1;
    OvDrawingController *third = user(2);
    const int before = third->stylusTool();
    QSignalSpy changes(third, &OvDrawingController::stylusToolChanged);
    third->setStylusTool(OvStylusTool::Marker);
    // The call is dropped quietly: no change of tool and no signal.
    QCOMPARE(third->stylusTool(), before);
    QCOMPARE(changes.count(), 0);
    user(1)->setStylusTool(OvStylusTool::Marker);
    QCOMPARE(user(1)->stylusTool(), int(OvStylusTool::Marker));
    mEnvironment->board.split = 2;
    third->setStylusTool(OvStylusTool::Marker);
    QCOMPARE(third->stylusTool(), int(OvStylusTool::Marker));
    QCOMPARE(changes.count(), 1);
    // The second argument of the signal is the user's index.
    QCOMPARE(changes.first().at(1).toInt(), 2);
}

void tst_OvDrawingController::latestDrawingTool_data()
{
    QTest::addColumn<QList<int>>("tools");
    QTest::addColumn<int>("latest");
    // The latest drawing tool is noted when a tool is left, not when it is chosen. Here the pen is
    // noted on the change to the eraser, and leaving the eraser does not replace it.
    QTest::newRow("pen, eraser, selector") << QList<int>{OvStylusTool::Eraser, OvStylusTool::Selector}
                                           << int(OvStylusTool::Pen);
    // The marker is noted only when the hand takes its place.
    QTest::newRow("line, marker, hand") << QList<int>{OvStylusTool::Line, OvStylusTool::Marker, OvStylusTool::Hand}
                                        << int(OvStylusTool::Marker);
    QTest::newRow("pen, text, line") << QList<int>{OvStylusTool::Text, OvStylusTool::Line} << int(OvStylusTool::Pen);
}

void tst_OvDrawingController::latestDrawingTool()
{
    QFETCH(QList<int>, tools);
    QFETCH(int, latest);
    for (int tool : tools)
        user(0)->setStylusTool(tool);
    QCOMPARE(user(0)->latestDrawingTool(), latest);
    QCOMPARE(user(0)->stylusTool(), tools.last());
}

void tst_OvDrawingController::toolChangeAnnouncesWidthAndColour_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("lineWidth");   // -1: not announced
    QTest::addColumn<int>("eraserWidth"); // -1: not announced
    QTest::addColumn<int>("colour");      // -1: not announced
    // The expected numbers are the indexes that the test stores for user 1. The line has none of
    // its own and announces the pen's width 1 and colour 2.
    QTest::newRow("line") << int(OvStylusTool::Line) << 1 << -1 << 2;
    QTest::newRow("marker") << int(OvStylusTool::Marker) << 2 << -1 << 1;
    QTest::newRow("eraser") << int(OvStylusTool::Eraser) << -1 << 0 << -1;
    QTest::newRow("hand") << int(OvStylusTool::Hand) << -1 << -1 << -1;
}

void tst_OvDrawingController::toolChangeAnnouncesWidthAndColour()
{
    QFETCH(int, tool);
    QFETCH(int, lineWidth);
    QFETCH(int, eraserWidth);
    QFETCH(int, colour);
    OvSettings *settings = OvSettings::settings();
    mEnvironment->board.split = 1;
    settings->setPenWidthIndex(1, 1);
    settings->setMarkerWidthIndex(2, 1);
    settings->setEraserWidthIndex(0, 1);
    settings->setPenColorIndex(2);
    settings->setMarkerColorIndex(1);
    OvDrawingController *second = user(1);
    // No row uses the selector, so the tool under test is always a real change. The spies are made
    // afterwards and do not see this one.
    second->setStylusTool(OvStylusTool::Selector);
    QSignalSpy lines(second, &OvDrawingController::lineWidthIndexChanged);
    QSignalSpy erasers(second, &OvDrawingController::eraserWidthIndexChanged);
    QSignalSpy colours(second, &OvDrawingController::colorIndexChanged);
    QSignalSpy tools(second, &OvDrawingController::stylusToolChanged);
    QSignalSpy palettes(second, &OvDrawingController::colorPaletteChanged);

    second->setStylusTool(tool);

    // Where the table has -1 the signal must not come at all; otherwise it comes once, with the
    // index and the user.
    QCOMPARE(lines.count(), lineWidth < 0 ? 0 : 1);
    if (lineWidth >= 0)
        QCOMPARE(lines.first(), QVariantList({lineWidth, 1}));
    QCOMPARE(erasers.count(), eraserWidth < 0 ? 0 : 1);
    if (eraserWidth >= 0)
        QCOMPARE(erasers.first(), QVariantList({eraserWidth, 1}));
    QCOMPARE(colours.count(), colour < 0 ? 0 : 1);
    if (colour >= 0)
        QCOMPARE(colours.first(), QVariantList({colour, 1}));
    QCOMPARE(tools.count(), 1);
    QCOMPARE(tools.first(), QVariantList({tool, 1}));
    // The palette is announced for every tool in the table, even for the hand, which has neither
    // width nor colour.
    QCOMPARE(palettes.count(), 1);
    QCOMPARE(palettes.first(), QVariantList({1}));
    // The colour indexes are not kept per user, so they would carry over into other tests.
    settings->setPenColorIndex(0);
    settings->setMarkerColorIndex(0);
}

void tst_OvDrawingController::sameToolAgainChangesNothing()
{
    user(0)->setStylusTool(OvStylusTool::Marker);
    QSignalSpy tools(user(0), &OvDrawingController::stylusToolChanged);
    QSignalSpy lines(user(0), &OvDrawingController::lineWidthIndexChanged);
    user(0)->setStylusTool(OvStylusTool::Marker);
    QCOMPARE(tools.count(), 0);
    QCOMPARE(lines.count(), 0);
    // The marker is in use but has not been left, so the pen is still the latest drawing tool.
    QCOMPARE(user(0)->latestDrawingTool(), int(OvStylusTool::Pen));
}

void tst_OvDrawingController::widthIndexes_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("eraser"); // setEraserWidthIndex, else setLineWidthIndex
    QTest::addColumn<int>("toolAfter");
    QTest::addColumn<QString>("stored"); // "pen", "marker" or "eraser"
    // Tools without a width of their own store the line width as the pen's. The selector stays in
    // use meanwhile, but the eraser gives way to the pen.
    QTest::newRow("line width with the selector") << int(OvStylusTool::Selector) << false
                                                  << int(OvStylusTool::Selector) << "pen";
    QTest::newRow("line width with the line") << int(OvStylusTool::Line) << false << int(OvStylusTool::Line) << "pen";
    QTest::newRow("line width with the eraser") << int(OvStylusTool::Eraser) << false << int(OvStylusTool::Pen)
                                                << "pen";
    QTest::newRow("line width with the marker") << int(OvStylusTool::Marker) << false << int(OvStylusTool::Marker)
                                                << "marker";
    // Setting the eraser's width also takes up the eraser, whichever tool was in use.
    QTest::newRow("eraser width with the pen") << int(OvStylusTool::Pen) << true << int(OvStylusTool::Eraser)
                                               << "eraser";
    QTest::newRow("eraser width with the marker") << int(OvStylusTool::Marker) << true
                                                  << int(OvStylusTool::Eraser) << "eraser";
}

void tst_OvDrawingController::widthIndexes()
{
    QFETCH(int, tool);
    QFETCH(bool, eraser);
    QFETCH(int, toolAfter);
    QFETCH(QString, stored);
    OvSettings *settings = OvSettings::settings();
    // The checks below expect 0 for each index that was not set, so the eraser's must start there.
    settings->setEraserWidthIndex(0, 0);
    user(0)->setStylusTool(tool);
    QSignalSpy lines(user(0), &OvDrawingController::lineWidthIndexChanged);
    QSignalSpy erasers(user(0), &OvDrawingController::eraserWidthIndexChanged);
    if (eraser)
        user(0)->setEraserWidthIndex(2, 0);
    else
        user(0)->setLineWidthIndex(2, 0);
    QCOMPARE(user(0)->stylusTool(), toolAfter);
    QCOMPARE(settings->currentPenWidthIndex(0), stored == "pen" ? 2 : 0);
    QCOMPARE(settings->currentMarkerWidthIndex(0), stored == "marker" ? 2 : 0);
    QCOMPARE(settings->currentEraserWidthIndex(0), stored == "eraser" ? 2 : 0);
    // The setter's own signal comes last, with the index set.
    QSignalSpy &spy = eraser ? erasers : lines;
    // The count is not fixed at one, because a change of tool caused by the setter can announce a
    // width as well.
    QVERIFY(spy.count() >= 1);
    QCOMPARE(spy.last(), QVariantList({2, 0}));
}

void tst_OvDrawingController::colourIndexes()
{
    OvSettings *settings = OvSettings::settings();
    QSignalSpy colours(user(0), &OvDrawingController::colorIndexChanged);
    // The index goes to the tool in use: first the pen, and after the change below the marker,
    // with the pen's index left alone.
    user(0)->setColorIndex(3, 0);
    QCOMPARE(settings->penColorIndex(), 3);
    user(0)->setStylusTool(OvStylusTool::Marker);
    // Taking up the marker announced its colour already, which must not count below.
    colours.clear();
    user(0)->setColorIndex(1, 0);
    QCOMPARE(settings->markerColorIndex(), 1);
    QCOMPARE(settings->penColorIndex(), 3);
    QCOMPARE(colours.count(), 1);
    // Outside the palette: nothing changes.
    user(0)->setColorIndex(settings->markerColors(true).size(), 0);
    user(0)->setColorIndex(-1, 0);
    QCOMPARE(settings->markerColorIndex(), 1);
    QCOMPARE(colours.count(), 1);
    settings->setPenColorIndex(0);
    settings->setMarkerColorIndex(0);
}

void tst_OvDrawingController::widthAndColourOfTheTool()
{
    OvSettings *settings = OvSettings::settings();
    settings->setPenWidthIndex(1, 0);
    OvDrawingController *first = user(0);
    QCOMPARE(first->currentToolWidth(0), settings->currentPenWidth(0));
    QCOMPARE(first->currentToolWidthIndex(), settings->penWidthIndex());
    QCOMPARE(first->toolColor(true), settings->penColor(true));
    first->setStylusTool(OvStylusTool::Eraser);
    // The eraser and every other tool without ink report the pen's width.
    QCOMPARE(first->currentToolWidth(0), settings->currentPenWidth(0));
    QCOMPARE(first->currentToolWidthIndex(), -1);
    QCOMPARE(first->currentToolColorIndex(), -1);
    // Without ink of its own the eraser reports plain contrast: white for a dark page (true) and
    // black for a light one.
    QCOMPARE(first->toolColor(true), QColor(Qt::white));
    QCOMPARE(first->toolColor(false), QColor(Qt::black));
    first->setStylusTool(OvStylusTool::Marker);
    QCOMPARE(first->currentToolWidth(0), settings->currentMarkerWidth(0));
    QCOMPARE(first->toolColor(false), settings->markerColor(false));
    QVERIFY(first->isDrawingTool());
    first->setStylusTool(OvStylusTool::Pointer);
    QVERIFY(!first->isDrawingTool());
}

void tst_OvDrawingController::paletteColoursAndMarkerAlpha()
{
    OvSettings *settings = OvSettings::settings();
    QSignalSpy palettes(user(1), &OvDrawingController::colorPaletteChanged);
    user(1)->setPenColor(true, QColor(10, 20, 30), 2, 1);
    // rgb() leaves out the alpha, so a transparent marker colour compares by its red, green and
    // blue alone.
    QCOMPARE(settings->penColors(true).at(2).rgb(), QColor(10, 20, 30).rgb());
    user(1)->setMarkerColor(false, QColor(40, 50, 60), 0, 3);
    QCOMPARE(settings->markerColors(false).at(0).rgb(), QColor(40, 50, 60).rgb());
    QCOMPARE(palettes.count(), 2);
    // The last argument of the colour setters comes back as the argument of the signal, here 3.
    QCOMPARE(palettes.at(1), QVariantList({3}));

    user(1)->setMarkerAlpha(0.25);
    QCOMPARE(palettes.last(), QVariantList({4}));
    QCOMPARE(settings->boardMarkerAlpha->get().toDouble(), 0.25);
    // The alpha applies to all marker colours of both backgrounds. A quarter of 255 is 63.75,
    // which reads back as 64.
    for (const QColor &color : settings->markerColors(true) + settings->markerColors(false))
        QCOMPARE(color.alpha(), 64);

    // A change of the page background reaches every user's palette at once.
    palettes.clear();
    settings->setDarkBackground(!settings->isDarkBackground());
    QCOMPARE(palettes.count(), 1);
    QCOMPARE(palettes.first(), QVariantList({4}));
    // Turned back, so that later tests find the same background.
    settings->setDarkBackground(!settings->isDarkBackground());

    // Only the two lists changed above, the pen's for dark pages and the marker's for light ones,
    // need to be put back.
    settings->boardPenDarkBackgroundSelectedColors->reset();
    settings->boardMarkerLightBackgroundSelectedColors->reset();
    user(1)->setMarkerAlpha(0.5);
}

void tst_OvDrawingController::stylusPaletteActions()
{
    QList<QAction *> actions;
    for (int i = 0; i < 11; ++i) {
        auto *action = new QAction(this);
        action->setCheckable(true);
        actions << action;
    }
    OvDrawingController *first = user(0);
    // The place in the list decides which tool an action stands for, so the order of the actions
    // matters.
    first->connectStylusPalette(actions);
    // Pen, eraser, marker, selector, hand, zoom in, zoom out, pointer, line, text, capture.
    const int tools[] = {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11};
    for (int i = 0; i < 11; ++i) {
        actions.at(i)->trigger();
        QCOMPARE(first->stylusTool(), tools[i]);
    }
    // A tool chosen elsewhere is checked on the palette.
    actions.at(2)->setChecked(false);
    first->setStylusTool(OvStylusTool::Marker);
    QVERIFY(actions.at(2)->isChecked());
    // Not in presentation mode, which has a palette of its own.
    mEnvironment->board.presentation = true;
    actions.at(1)->setChecked(false);
    QSignalSpy tools_(first, &OvDrawingController::stylusToolChanged);
    first->setStylusTool(OvStylusTool::Eraser);
    QVERIFY(!actions.at(1)->isChecked());
    // The tool does change and is announced in presentation mode; only the check mark is left
    // alone.
    QCOMPARE(tools_.count(), 1);
    mEnvironment->board.presentation = false;

    first->setExtraToolsVisible(false);
    for (int i = 0; i < 11; ++i) {
        // These are positions in the list, not tool numbers: selector, hand, zoom in, zoom out,
        // text and capture. Pen, eraser, marker, pointer and line stay visible.
        const bool extra = QList<int>{3, 4, 5, 6, 9, 10}.contains(i);
        QCOMPARE(actions.at(i)->isVisible(), !extra);
    }
    first->setExtraToolsVisible(true);
    QVERIFY(actions.at(3)->isVisible());

    // Actions handed over again replace the old ones.
    first->connectStylusPalette({});
    actions.at(0)->trigger();
    QCOMPARE(first->stylusTool(), int(OvStylusTool::Eraser));
    // They belong to the test object and would otherwise last until the end of the run. By now the
    // controller has let go of them.
    qDeleteAll(actions);
}

void tst_OvDrawingController::changingToolDeselectsTheUsersItems()
{
    OvGraphicsScene scene(nullptr, false);
    mEnvironment->board.scene = &scene;
    OvGraphicsPixmapItem *item = scene.addPixmap(QPixmap(10, 10), nullptr);
    // An item without this flag ignores setSelected(), and the test would pass without showing
    // anything.
    item->setFlag(QGraphicsItem::ItemIsSelectable);
    // The selector is taken up before the item is selected, because the change of tool itself
    // deselects.
    user(0)->setStylusTool(OvStylusTool::Selector);
    item->setSelected(true);
    user(0)->setStylusTool(OvStylusTool::Hand);
    QVERIFY(!item->isSelected());
    // The scene ends with this function, so the environment must not keep its address. The scene
    // deletes the item.
    mEnvironment->board.scene = nullptr;
}

void tst_OvDrawingController::inferOpposite_data()
{
    // Runs after initTestCase(), so the environment and its settings are ready.
    OvSettings *settings = OvSettings::settings();
    QTest::addColumn<QColor>("candidate");
    QTest::addColumn<char>("tool");
    QTest::addColumn<QColor>("opposite");
    // Colours of the dark and light lists are paired by position, so the entry at 1 in one answers
    // to the entry at 1 in the other. The letter picks the lists: p for the pen, m for the marker.
    QTest::newRow("pen colour of a dark page") << settings->penColors(true).at(1) << 'p'
                                               << settings->penColors(false).at(1);
    QTest::newRow("pen colour of a light page") << settings->penColors(false).at(2) << 'p'
                                                << settings->penColors(true).at(2);
    QTest::newRow("marker colour") << settings->markerColors(false).at(1) << 'm' << settings->markerColors(true).at(1);
    // A colour without a partner is inverted channel by channel, 255 - 10 = 245, 255 - 20 = 235
    // and 255 - 30 = 225, while its alpha of 77 is kept.
    QTest::newRow("in neither list") << QColor(10, 20, 30, 77) << 'p' << QColor(245, 235, 225, 77);
}

void tst_OvDrawingController::inferOpposite()
{
    QFETCH(QColor, candidate);
    QFETCH(char, tool);
    QFETCH(QColor, opposite);
    QCOMPARE(OvDrawingController::inferOpposite(candidate, tool), opposite);
}

QTEST_MAIN(tst_OvDrawingController)
#include "tst_OvDrawingController.moc"
