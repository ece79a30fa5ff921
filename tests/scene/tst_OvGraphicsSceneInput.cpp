/*
 * Feeds presses, moves and releases into a page scene and checks the ink, colours, undo commands
 * and modified state that result. A press carries a position, a flag, a touch number and a
 * pressure, and the user follows from the position; moves and releases name user and touch
 * themselves. inputDeviceRelease closes the action and records it as one command, while
 * inputDeviceReleaseWithoutUndo lifts a touch and leaves its stroke to that later command.
 * Settings, board and undo stack are shared by the tests and reset before each one, so a test sets
 * its tool, scale, zoom and split before the press that uses them.
 */
#include "OvInkTestSupport.h"

#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsItemUndoCommand.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>

// Pen, marker, line, eraser, pointer and compass input of a page scene. The
// offscreen platform's primary screen is 800 pixels wide, so with four users
// the scene strips are [-400, -200), [-200, 0), [0, 200) and [200, 400).
class tst_OvGraphicsSceneInput : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these three itself: initTestCase once at the start, init before each test
    // function and again before each data row, cleanupTestCase once at the end.
    void initTestCase();
    void init();
    void cleanupTestCase();

    // Each private slot from here on runs as a test in this order. A slot ending in _data is not a
    // test but supplies the rows for the slot of the same name without the suffix.
    void tapLeavesOneRoundDot();
    void widths_data();
    void widths();
    void eraserAndPointerSizes();
    void colors_data();
    void colors();
    void backgroundSwitchRecolorsStrokes();
    void lineSnapping_data();
    void lineSnapping();
    void markerCutsOutEarlierSegments();
    void penKeepsWholeSegments();
    void eraserCutsAcrossStroke();
    void eraserRemovesCoveredPolygon();
    void eraserTouchingNothing();
    void eraserLeavesStrokesBeingDrawn();
    void twoTouchesOneUndoStep();
    void liftedFingerSurvivesLineOfAnother();
    void fourUsersTenTouches();
    void pressWhilePressedIsMove();
    void redoPutsStrokeOnTop();
    void undoAfterSceneIsGone();
    void sceneWithoutUndoRecording();
    void compassArcs();
    void touchOutsideSlotsIgnored();

private:
    // The whole action is the one undo step: undo leaves no ink, redo brings back every group.
    void checkOneUndoStep(QGraphicsScene *scene, int groups);

    // Owned by this object, from initTestCase to cleanupTestCase. Tests reach the undo stack and
    // the board through it, while setTool is static and needs no instance.
    OvTestEnvironment *mEnvironment = nullptr;
};

// Expects the action under test to be the sole command on the stack. It ends with a redo, so the
// ink is in place again and the caller can go on drawing. A failed check returns from this helper
// alone; the calling test continues after it.
void tst_OvGraphicsSceneInput::checkOneUndoStep(QGraphicsScene *scene, int groups)
{
    QCOMPARE(strokesGroupsOf(scene).size(), groups);
    QCOMPARE(mEnvironment->stack.count(), 1);
    mEnvironment->stack.undo();
    QVERIFY(strokesGroupsOf(scene).isEmpty());
    // Looks past the groups, because a polygon could stay in the scene on its own after its group
    // is gone.
    QVERIFY(allPolygonsOf(scene).isEmpty());
    mEnvironment->stack.redo();
    QCOMPARE(strokesGroupsOf(scene).size(), groups);
}

void tst_OvGraphicsSceneInput::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsSceneInput::init()
{
    // The stack counts in the tests start from zero, so this has to run between data rows as well:
    // each row of lineSnapping expects a count of 1.
    mEnvironment->reset();
}

void tst_OvGraphicsSceneInput::cleanupTestCase()
{
    delete mEnvironment;
}

void tst_OvGraphicsSceneInput::tapLeavesOneRoundDot()
{
    // Declared before the scene that holds a pointer to it, and the scene is deleted at the end of
    // the test, so the document outlives the scene.
    OvDocumentProxy document;
    auto *scene = new OvGraphicsScene(&document);
    // The stamp has whole seconds, so a release at 5.9 s is written as 5 s and would seem earlier
    // than a start taken at 5.8 s. Going back one second absorbs that.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);

    QVERIFY(scene->inputDevicePress(QPointF(10, 20), true, 0, 1.0));
    QVERIFY(scene->inputDeviceRelease(0, 0));

    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene);
    QCOMPARE(groups.size(), 1);
    // The item types are compared as plain numbers, so renumbering either class makes this test
    // fail even if the code still agrees with itself.
    QCOMPARE(groups.first()->type(), 65548);
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(groups.first());
    QCOMPARE(polygons.size(), 1);
    QCOMPARE(polygons.first()->type(), 65537);
    QCOMPARE(polygons.first()->strokesGroup(), groups.first());
    // The dot is 4 wide and centred on the press at x = 10. The tolerance of 0.1 leaves room for a
    // polygon that approximates a circle.
    const QRectF bounds = polygons.first()->polygon().boundingRect();
    QVERIFY(std::abs(bounds.width() - 4) < 0.1);
    QVERIFY(std::abs(bounds.height() - 4) < 0.1);
    QVERIFY(std::abs(bounds.center().x() - 10) < 0.1);
    // Group and polygon carry different layer types under the same data key: the group counts as
    // an object of the page, the polygon inside it as graphic content.
    QCOMPARE(groups.first()->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ObjectLayer));
    QCOMPARE(polygons.first()->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::GraphicLayer));

    // The release stamps the document.
    const QString stamp = document.metaData(OvDocumentProxy::updatedAtKey).toString();
    QVERIFY2(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$").match(stamp).hasMatch(),
             qPrintable(stamp));
    // The trailing Z makes Qt parse the stamp as UTC, which matches the UTC start time, so the
    // comparison holds in whatever time zone the test runs.
    QVERIFY(QDateTime::fromString(stamp, Qt::ISODate) >= before);

    QCOMPARE(mEnvironment->stack.count(), 1);
    mEnvironment->stack.undo();
    QVERIFY(strokesGroupsOf(scene).isEmpty());
    QVERIFY(allPolygonsOf(scene).isEmpty());
    mEnvironment->stack.redo();
    // Both lists hold pointers, so this demands that redo puts the same group and the same polygon
    // back rather than equal copies.
    QCOMPARE(strokesGroupsOf(scene), groups);
    QCOMPARE(polygonsOf(groups.first()), polygons);
    // Drops the command while the scene and its items still exist; undoAfterSceneIsGone covers the
    // opposite order.
    mEnvironment->stack.clear();
    delete scene;
}

// The expected width is tool width / scale / zoom * pressure, with pressure left out for the line.
// For example 16 / 2 / 2 * 0.5 = 2 for the pen at zoom 2, and 12 / 1 / 0.5 * 1 = 24 for the marker
// zoomed out.
void tst_OvGraphicsSceneInput::widths_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<qreal>("toolWidth");
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<qreal>("pressure");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("pen") << int(OvStylusTool::Pen) << qreal(4) << qreal(1) << qreal(1) << qreal(1) << qreal(4);
    QTest::newRow("pen, scale 2, half pressure")
        << int(OvStylusTool::Pen) << qreal(16) << qreal(2) << qreal(1) << qreal(0.5) << qreal(4);
    QTest::newRow("pen, scale 2, zoom 2") << int(OvStylusTool::Pen) << qreal(16) << qreal(2) << qreal(2)
                                          << qreal(0.5) << qreal(2);
    QTest::newRow("marker, zoomed out") << int(OvStylusTool::Marker) << qreal(12) << qreal(1) << qreal(0.5)
                                        << qreal(1) << qreal(24);
    QTest::newRow("marker, light pressure")
        << int(OvStylusTool::Marker) << qreal(12) << qreal(1) << qreal(1) << qreal(0.25) << qreal(3);
    // 16 / 2 = 8 although the move comes with half pressure; if pressure counted, the result would
    // be 4.
    QTest::newRow("line ignores pressure")
        << int(OvStylusTool::Line) << qreal(16) << qreal(2) << qreal(1) << qreal(0.5) << qreal(8);
}

void tst_OvGraphicsSceneInput::widths()
{
    QFETCH(int, tool);
    QFETCH(qreal, toolWidth);
    QFETCH(qreal, scale);
    QFETCH(qreal, zoom);
    QFETCH(qreal, pressure);
    QFETCH(qreal, expected);

    OvSettings *settings = OvSettings::settings();
    // Both widths get the value of the row, so one body serves all the tools.
    settings->boardPenFineWidth->set(toolWidth);
    settings->boardMarkerFineWidth->set(toolWidth);
    OvTestEnvironment::setTool(0, tool);
    mEnvironment->board.setSystemScaleFactor(scale);
    mEnvironment->board.setCurrentZoom(zoom);

    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    // The pressure under test comes with the move. The press before it is at full pressure, which
    // lets the dot and the segment of one stroke show different widths.
    scene.inputDeviceMove(QPointF(-50, -50), pressure, 0, 0);
    scene.inputDeviceRelease(0, 0);

    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(&scene);
    QCOMPARE(groups.size(), 1);
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(groups.first());
    QVERIFY(!polygons.isEmpty());
    // The list of the stroke is in drawing order, dot first and newest segment last, so first()
    // and last() pick the press and the move here.
    OvGraphicsPolygonItem *segment = polygons.first()->stroke()->polygons().last();
    // The press is made at full pressure; the line keeps only its last segment.
    const int expectedCount = tool == OvStylusTool::Line ? 1 : 2;
    QCOMPARE(polygons.size(), expectedCount);
    QVERIFY2(std::abs(segment->nominalWidth() - expected) < 1e-9, qPrintable(QString::number(segment->nominalWidth())));
    if (tool != OvStylusTool::Line) {
        OvGraphicsPolygonItem *dot = polygons.first()->stroke()->polygons().first();
        // The dot is the width without the pressure factor: with 16, scale 2 and half pressure the
        // dot is 8 wide and the segment after it 4.
        QVERIFY(std::abs(dot->nominalWidth() - toolWidth / scale / zoom) < 1e-9);
    }
}

void tst_OvGraphicsSceneInput::eraserAndPointerSizes()
{
    // Scale 2 and zoom 0.5 cancel each other for the eraser: width / 2 / 0.5 is the width from the
    // settings again. Leaving out just one of the two would halve or double the circle.
    mEnvironment->board.setSystemScaleFactor(2);
    mEnvironment->board.setCurrentZoom(0.5);
    OvTestEnvironment::setTool(0, OvStylusTool::Eraser);
    OvGraphicsScene scene(nullptr);

    // The circle follows without a press but stays hidden.
    QVERIFY(scene.inputDeviceMove(QPointF(10, 10), 1.0, 0, 3));
    QVERIFY(visibleEraserCircles(&scene).isEmpty());

    QVERIFY(scene.inputDevicePress(QPointF(30, 40), false, 3, 1.0));
    const QList<QGraphicsEllipseItem *> circles = visibleEraserCircles(&scene);
    QCOMPARE(circles.size(), 1);
    const qreal width = OvSettings::settings()->currentEraserWidth(0) / 2 / 0.5;
    // A QGraphicsEllipseItem takes its rectangle by the top left corner, so half the width is
    // taken off both coordinates to centre the circle on the press.
    QCOMPARE(circles.first()->rect(), QRectF(30 - width / 2, 40 - width / 2, width, width));
    QVERIFY(scene.inputDeviceRelease(0, 3));
    QVERIFY(visibleEraserCircles(&scene).isEmpty());

    // The pointer dot ignores the system scale factor.
    OvTestEnvironment::setTool(0, OvStylusTool::Pointer);
    QVERIFY(scene.inputDevicePress(QPointF(5, 5), false, 2, 1.0));
    QGraphicsEllipseItem *dot = nullptr;
    const QList<QGraphicsItem *> all = scene.items();
    // The eraser circle was hidden by its release, so the visible item on the tool layer is the
    // pointer dot. The static_cast relies on tool layer items being ellipses.
    for (QGraphicsItem *item : all) {
        if (item->data(OvGraphicsItemData::LayerTypeKey).toInt() == OvItemLayerType::ToolLayer && item->isVisible())
            dot = static_cast<QGraphicsEllipseItem *>(item);
    }
    QVERIFY(dot);
    // 80 across, so the corner lies 40 left of and above the press at (5, 5).
    QCOMPARE(dot->rect(), QRectF(5 - 40, 5 - 40, 80, 80));
    // A press of a tool without input is not accepted.
    OvTestEnvironment::setTool(0, OvStylusTool::Selector);
    // Uses touch 1 because the pointer still holds touch 2, and a press on a held touch is handled
    // as a move instead of being judged as a new press.
    QVERIFY(!scene.inputDevicePress(QPointF(5, 5), false, 1, 1.0));
}

// Each row checks both stored colours as well as the current one, because a polygon carries the
// dark and the light variant whatever the page is when it is drawn.
void tst_OvGraphicsSceneInput::colors_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("dark");

    QTest::newRow("pen, light page") << int(OvStylusTool::Pen) << false;
    QTest::newRow("pen, dark page") << int(OvStylusTool::Pen) << true;
    QTest::newRow("marker, light page") << int(OvStylusTool::Marker) << false;
    QTest::newRow("marker, dark page") << int(OvStylusTool::Marker) << true;
    QTest::newRow("line, dark page") << int(OvStylusTool::Line) << true;
}

void tst_OvGraphicsSceneInput::colors()
{
    QFETCH(int, tool);
    QFETCH(bool, dark);

    // User 2 draws, so the colours come from the board's colours of side 2.
    mEnvironment->board.split = 3;
    OvTestEnvironment::setTool(2, tool);
    const OvTestBoardServices &board = mEnvironment->board;
    const bool marker = tool == OvStylusTool::Marker;
    const QColor onDark = marker ? board.markerColorOnDarkBackground(2) : board.penColorOnDarkBackground(2);
    const QColor onLight = marker ? board.markerColorOnLightBackground(2) : board.penColorOnLightBackground(2);
    QVERIFY(onDark.isValid() && onLight.isValid());
    // With equal colours the checks below could not tell which of the two was picked.
    QVERIFY(onDark != onLight);

    OvGraphicsScene scene(nullptr);
    scene.setBackground(dark, OvPageBackground::Plain);
    scene.inputDevicePress(QPointF(50, 0), false, 0, 1.0);
    scene.inputDeviceMove(QPointF(150, 10), 1.0, 2, 0);
    scene.inputDeviceRelease(2, 0);

    const QList<OvGraphicsPolygonItem *> polygons = allPolygonsOf(&scene);
    QVERIFY(!polygons.isEmpty());
    for (OvGraphicsPolygonItem *polygon : polygons) {
        QCOMPARE(polygon->color(), dark ? onDark : onLight);
        QCOMPARE(polygon->colorOnDarkBackground(), onDark);
        QCOMPARE(polygon->colorOnLightBackground(), onLight);
        QCOMPARE(polygon->hasAlpha(), marker);
        // The marker is the one tool here with alpha, and also the one whose polygons have an
        // outline pen. Pen and line polygons are filled without an outline.
        QCOMPARE(polygon->pen().style() == Qt::NoPen, !marker);
    }
}

// Switching the background has to reach polygons that are already grouped. Going to dark and back
// again shows that the light colour is kept and not overwritten by the switch.
void tst_OvGraphicsSceneInput::backgroundSwitchRecolorsStrokes()
{
    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(-50, 0), false, 0, 1.0);
    scene.inputDeviceMove(QPointF(50, 0), 1.0, 0, 0);
    scene.inputDeviceRelease(0, 0);
    OvGraphicsStrokesGroup *group = strokesGroupsOf(&scene).value(0);
    QVERIFY(group);
    const QColor onDark = group->color(OvGraphicsStrokesGroup::ColorOnDarkBackground);
    const QColor onLight = group->color(OvGraphicsStrokesGroup::ColorOnLightBackground);
    // The scene starts on a light page, so the light colour is the current one before any
    // setBackground call.
    QCOMPARE(group->color(OvGraphicsStrokesGroup::CurrentColor), onLight);

    scene.setBackground(true, OvPageBackground::Plain);
    for (OvGraphicsPolygonItem *polygon : polygonsOf(group))
        QCOMPARE(polygon->color(), onDark);
    scene.setBackground(false, OvPageBackground::Plain);
    for (OvGraphicsPolygonItem *polygon : polygonsOf(group))
        QCOMPARE(polygon->color(), onLight);
}

void tst_OvGraphicsSceneInput::lineSnapping_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("expected");

    // Snapped only when the snapped end lies within min(16, int(length / 20)) of the pointer.
    QTest::newRow("almost flat snaps") << QPointF(100, 3) << QPointF(std::hypot(100.0, 3.0), 0);
    // The tolerance is again 5, but the horizontal is about 30 away.
    QTest::newRow("too steep stays") << QPointF(100, 30) << QPointF(100, 30);
    // Length 100.42 on the diagonal ends at (71.01, 71.01), about 1.4 from the pointer and within
    // the tolerance of 5.
    QTest::newRow("near diagonal snaps") << QPointF(70, 72)
                                         << QPointF(std::hypot(70.0, 72.0) / std::sqrt(2.0),
                                                    std::hypot(70.0, 72.0) / std::sqrt(2.0));
    // Length 90.02 gives a tolerance of 4, and the vertical is 2 away. Negative coordinates show
    // that snapping works in the upward direction too.
    QTest::newRow("upwards snaps to vertical") << QPointF(-2, -90) << QPointF(0, -std::hypot(2.0, 90.0));
    // int(1000.11 / 20) is 50, so the cap of 16 decides. The distance of 15 passes here, while the
    // 40 in the next row would pass without the cap but fails with it.
    QTest::newRow("long line, within 16") << QPointF(1000, 15) << QPointF(std::hypot(1000.0, 15.0), 0);
    QTest::newRow("long line, beyond 16") << QPointF(1000, 40) << QPointF(1000, 40);
    // int(19.007 / 20) is 0, so even half a unit of distance is too much. Lines shorter than 20
    // have no tolerance at all.
    QTest::newRow("short line never snaps") << QPointF(19, 0.5) << QPointF(19, 0.5);
}

void tst_OvGraphicsSceneInput::lineSnapping()
{
    QFETCH(QPointF, end);
    QFETCH(QPointF, expected);

    OvTestEnvironment::setTool(0, OvStylusTool::Line);
    OvGraphicsScene scene(nullptr);
    const QPointF start(-300, -200);
    scene.inputDevicePress(start, true, 0, 1.0);
    // This end must leave no trace: the next move replaces the segment instead of adding to it,
    // which the polygon count of 1 below confirms.
    scene.inputDeviceMove(start + QPointF(10, 40), 0.3, 0, 0);
    scene.inputDeviceMove(start + end, 0.3, 0, 0);
    scene.inputDeviceRelease(0, 0);

    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(&scene);
    QCOMPARE(groups.size(), 1);
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(groups.first());
    QCOMPARE(polygons.size(), 1);
    const QLineF line = polygons.first()->sourceLine();
    // Snapping turns the line about its start, so the start has to stay exactly where the press
    // was.
    QCOMPARE(line.p1(), start);
    QVERIFY2(QLineF(line.p2(), start + expected).length() < 0.01,
             qPrintable(QString("%1, %2").arg(line.p2().x() - start.x()).arg(line.p2().y() - start.y())));
    QCOMPARE(polygons.first()->nominalWidth(), qreal(4));
    QCOMPARE(mEnvironment->stack.count(), 1);
}

namespace {

// Sample points covered by two or more of the polygons, and by any.
QPair<int, int> coverage(const QList<OvGraphicsPolygonItem *> &polygons)
{
    QRectF bounds;
    for (const OvGraphicsPolygonItem *polygon : polygons)
        bounds |= polygon->sceneBoundingRect();
    int twice = 0;
    int once = 0;
    // The odd offsets here and in the x loop keep samples off the round coordinates, where a point
    // on a shared edge of two polygons could be counted for either.
    for (qreal y = bounds.top() + 0.13; y < bounds.bottom(); y += 0.5) {
        for (qreal x = bounds.left() + 0.17; x < bounds.right(); x += 0.5) {
            int hits = 0;
            for (const OvGraphicsPolygonItem *polygon : polygons) {
                if (polygon->mapToScene(polygon->polygon()).containsPoint(QPointF(x, y), Qt::OddEvenFill))
                    ++hits;
            }
            if (hits >= 1)
                ++once;
            if (hits >= 2)
                ++twice;
        }
    }
    return {twice, once};
}

} // namespace

void tst_OvGraphicsSceneInput::markerCutsOutEarlierSegments()
{
    OvTestEnvironment::setTool(0, OvStylusTool::Marker);
    OvGraphicsScene scene(nullptr);
    // Out, back over itself, and across.
    scene.inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    scene.inputDeviceMove(QPointF(0, 0), 1.0, 0, 0);
    // Runs back along the segment from -100 to 0 with a rise of just 3, so at marker width the two
    // bands overlap for most of the 60 units. The last move then crosses both.
    scene.inputDeviceMove(QPointF(-60, 3), 1.0, 0, 0);
    scene.inputDeviceMove(QPointF(-30, -40), 1.0, 0, 0);
    scene.inputDeviceMove(QPointF(-30, 40), 1.0, 0, 0);
    scene.inputDeviceRelease(0, 0);

    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(strokesGroupsOf(&scene).value(0));
    // One dot for the press and one polygon for each of the four moves. Cutting changes the shapes
    // but adds or removes no polygon here.
    QCOMPARE(polygons.size(), 5);
    const QPair<int, int> covered = coverage(polygons);
    QVERIFY(covered.second > 1000);
    // Allows one sample in a thousand to be covered twice, for rounding along the cut edges. More
    // would show as darker spots in translucent ink.
    QVERIFY2(covered.first * 1000 <= covered.second, qPrintable(QString("%1 of %2").arg(covered.first).arg(covered.second)));
    // The segments drawn over earlier ones lost their plain band.
    QVERIFY(!polygons.at(2)->hasNominalWidth());
}

// Draws the start of the marker path with the pen. Opaque ink may overlap itself, so the segments
// keep their nominal width and more than 100 samples, about 25 square units, are covered twice.
void tst_OvGraphicsSceneInput::penKeepsWholeSegments()
{
    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    scene.inputDeviceMove(QPointF(0, 0), 1.0, 0, 0);
    scene.inputDeviceMove(QPointF(-60, 3), 1.0, 0, 0);
    scene.inputDeviceRelease(0, 0);

    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(strokesGroupsOf(&scene).value(0));
    QCOMPARE(polygons.size(), 3);
    for (OvGraphicsPolygonItem *polygon : polygons)
        QVERIFY(polygon->hasNominalWidth());
    QVERIFY(coverage(polygons).first > 100);
}

void tst_OvGraphicsSceneInput::eraserCutsAcrossStroke()
{
    OvDocumentProxy document;
    auto *scene = new OvGraphicsScene(&document);
    scene->inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    scene->inputDeviceMove(QPointF(100, 0), 1.0, 0, 0);
    scene->inputDeviceRelease(0, 0);
    OvGraphicsStrokesGroup *group = strokesGroupsOf(scene).value(0);
    QVERIFY(group);
    // The group was moved after drawing; erasing works in page coordinates.
    group->setPos(0, 50);
    QList<OvGraphicsPolygonItem *> before = polygonsOf(group);
    QCOMPARE(before.size(), 2);
    // Takes the segment and not the dot of the press; the dot at x = -100 is far from the cut at x
    // = 0 and has to survive it.
    OvGraphicsPolygonItem *segment = before.first()->stroke()->polygons().last();
    QVERIFY(segment->sourceLine().length() > 0);
    const QColor color = segment->color();

    OvTestEnvironment::setTool(0, OvStylusTool::Eraser);
    // Drawing has set the flag already. Cleared here, it can be set again by the erasing alone,
    // and the check before the release shows that the move sets it.
    scene->setModified(false);
    scene->inputDevicePress(QPointF(0, 0), false, 0, 1.0);
    scene->inputDeviceMove(QPointF(0, 100), 1.0, 0, 0);
    QVERIFY(scene->isModified());
    scene->inputDeviceRelease(0, 0);

    QCOMPARE(mEnvironment->stack.count(), 2);
    // Command 0 is the drawing and command 1 the erasing. The pointer stays good through the undo
    // and redo below, because the stack keeps its commands until something new is pushed or it is
    // cleared.
    const auto *command = dynamic_cast<const OvGraphicsItemUndoCommand *>(mEnvironment->stack.command(1));
    QVERIFY(command);
    QCOMPARE(command->getType(), 3);
    QCOMPARE(command->removedItems(), QSet<QGraphicsItem *>{segment});
    QCOMPARE(command->addedItems().size(), 2);

    const QList<OvGraphicsPolygonItem *> after = polygonsOf(group);
    // Dot and segment make two polygons; minus the cut segment, plus two pieces makes three.
    QCOMPARE(after.size(), 3);
    QVERIFY(!after.contains(segment));
    QVERIFY(segment->scene() == nullptr);
    // Spans x from -2 to 2 and y from 45 to 55, around the point where the eraser crosses the
    // moved stroke. No piece may reach into it.
    const QRectF erasedBand(-2, 45, 4, 10);
    for (QGraphicsItem *item : command->addedItems()) {
        auto *piece = static_cast<OvGraphicsPolygonItem *>(item);
        QVERIFY(after.contains(piece));
        QCOMPARE(piece->strokesGroup(), group);
        // The pieces join the stroke of the segment they replace, so code that goes from a polygon
        // to its stroke keeps working after a cut.
        QCOMPARE(piece->stroke(), segment->stroke());
        QCOMPARE(piece->color(), color);
        QCOMPARE(piece->colorOnDarkBackground(), segment->colorOnDarkBackground());
        QVERIFY(!piece->sceneBoundingRect().intersects(erasedBand));
        QVERIFY(std::abs(piece->sceneBoundingRect().center().y() - 50) < 0.5);
    }
    // The two pieces lie left and right of the cut.
    QRectF left;
    QRectF right;
    for (QGraphicsItem *item : command->addedItems())
        (item->sceneBoundingRect().center().x() < 0 ? left : right) = item->sceneBoundingRect();
    QVERIFY(left.isValid() && right.isValid());

    mEnvironment->stack.undo();
    QCOMPARE(polygonsOf(group).size(), 2);
    QVERIFY(polygonsOf(group).contains(segment));
    // Put back at 50 and not at 0, so undo returns the segment to its group and not just to the
    // scene.
    QCOMPARE(segment->sceneBoundingRect().center().y(), 50.0);
    for (QGraphicsItem *item : command->addedItems())
        QVERIFY(item->scene() == nullptr);

    mEnvironment->stack.redo();
    QCOMPARE(polygonsOf(group).size(), 3);
    QVERIFY(!polygonsOf(group).contains(segment));
    for (QGraphicsItem *item : command->addedItems())
        QCOMPARE(item->parentItem(), group);

    // Takes back the erasing and then the drawing, and redoes both in order. The erase command
    // refers to items by pointer, so this works because redoing the drawing brings back the same
    // group and segment.
    mEnvironment->stack.undo();
    mEnvironment->stack.undo();
    QVERIFY(strokesGroupsOf(scene).isEmpty());
    mEnvironment->stack.redo();
    mEnvironment->stack.redo();
    QCOMPARE(polygonsOf(group).size(), 3);
    mEnvironment->stack.clear();
    delete scene;
}

// The dot reaches from 8 to 12, and the eraser passes from x = 5 to x = 15 through its centre.
// Nothing is left over, so the command has a removed item and no added ones, and the group stays
// usable for the undo.
void tst_OvGraphicsSceneInput::eraserRemovesCoveredPolygon()
{
    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(10, 10), true, 0, 1.0);
    scene.inputDeviceRelease(0, 0);
    OvGraphicsStrokesGroup *group = strokesGroupsOf(&scene).value(0);
    OvGraphicsPolygonItem *dot = polygonsOf(group).value(0);
    QVERIFY(dot);

    OvTestEnvironment::setTool(0, OvStylusTool::Eraser);
    scene.inputDevicePress(QPointF(5, 10), false, 0, 1.0);
    scene.inputDeviceMove(QPointF(15, 10), 1.0, 0, 0);
    scene.inputDeviceRelease(0, 0);

    QVERIFY(polygonsOf(group).isEmpty());
    const auto *command = dynamic_cast<const OvGraphicsItemUndoCommand *>(mEnvironment->stack.command(1));
    QVERIFY(command);
    QCOMPARE(command->removedItems(), QSet<QGraphicsItem *>{dot});
    QVERIFY(command->addedItems().isEmpty());
    mEnvironment->stack.undo();
    QCOMPARE(polygonsOf(group), QList<OvGraphicsPolygonItem *>{dot});
}

// The eraser stays about 190 units away from the dot. Such an action leaves neither a command nor
// the modified flag, so an undo afterwards still takes back the drawing.
void tst_OvGraphicsSceneInput::eraserTouchingNothing()
{
    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(10, 10), true, 0, 1.0);
    scene.inputDeviceRelease(0, 0);
    QCOMPARE(mEnvironment->stack.count(), 1);

    OvTestEnvironment::setTool(0, OvStylusTool::Eraser);
    scene.setModified(false);
    scene.inputDevicePress(QPointF(200, 200), false, 0, 1.0);
    scene.inputDeviceMove(QPointF(250, 200), 1.0, 0, 0);
    scene.inputDeviceRelease(0, 0);
    QVERIFY(!scene.isModified());
    QCOMPARE(mEnvironment->stack.count(), 1);
}

void tst_OvGraphicsSceneInput::eraserLeavesStrokesBeingDrawn()
{
    // User 0 draws on the left half, user 1 erases on the right half.
    mEnvironment->board.split = 1;
    OvTestEnvironment::setTool(1, OvStylusTool::Eraser);
    OvGraphicsScene scene(nullptr);

    scene.inputDevicePress(QPointF(-300, 0), true, 0, 1.0);
    // The stroke runs on into the half of user 1. The move names user 0 itself, so crossing the
    // border does not hand the stroke to the other user.
    scene.inputDeviceMove(QPointF(300, 0), 1.0, 0, 0);
    const QList<OvGraphicsPolygonItem *> drawing = allPolygonsOf(&scene);
    QCOMPARE(drawing.size(), 2);

    scene.inputDevicePress(QPointF(100, -50), false, 1, 1.0);
    scene.inputDeviceMove(QPointF(100, 50), 1.0, 1, 1);
    // User 0 is still drawing, so the eraser is lifted without closing the action. Nothing was
    // cut, and nothing goes onto the stack for it.
    scene.inputDeviceReleaseWithoutUndo(1, 1);
    QCOMPARE(allPolygonsOf(&scene).size(), 2);
    for (OvGraphicsPolygonItem *polygon : drawing)
        QVERIFY(polygon->hasNominalWidth());

    // Once grouped the stroke can be cut.
    scene.inputDeviceRelease(0, 0);
    QCOMPARE(mEnvironment->stack.count(), 1);
    scene.inputDevicePress(QPointF(100, -50), false, 1, 1.0);
    scene.inputDeviceMove(QPointF(100, 50), 1.0, 1, 1);
    scene.inputDeviceRelease(1, 1);
    // The same path as before now cuts: two polygons minus the segment plus two pieces makes
    // three.
    QCOMPARE(allPolygonsOf(&scene).size(), 3);
    QCOMPARE(mEnvironment->stack.count(), 2);
}

void tst_OvGraphicsSceneInput::twoTouchesOneUndoStep()
{
    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    scene.inputDevicePress(QPointF(100, 0), false, 1, 1.0);
    scene.inputDeviceMove(QPointF(-100, 50), 1.0, 0, 0);
    scene.inputDeviceMove(QPointF(100, 50), 1.0, 0, 1);
    // The first finger is lifted while the other one still draws.
    scene.inputDeviceReleaseWithoutUndo(0, 0);
    QCOMPARE(strokesGroupsOf(&scene).size(), 1);
    // The lifted finger already has its group in the scene, but the command waits for the last
    // release.
    QCOMPARE(mEnvironment->stack.count(), 0);
    scene.inputDeviceMove(QPointF(100, 100), 1.0, 0, 1);
    scene.inputDeviceRelease(0, 1);

    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(&scene);
    QCOMPARE(groups.size(), 2);
    // The first finger has a dot and one segment, the second a dot and two. The sum is compared
    // because the order of the groups is not fixed.
    QCOMPARE(polygonsOf(groups.at(0)).size() + polygonsOf(groups.at(1)).size(), 2 + 3);
    checkOneUndoStep(&scene, 2);

    // The next action starts afresh.
    scene.inputDevicePress(QPointF(0.5, 200), true, 0, 1.0);
    scene.inputDeviceRelease(0, 0);
    // If the closed action were still held, its groups would be part of this command too, and the
    // undo below would take away more than the new dot.
    QCOMPARE(mEnvironment->stack.count(), 2);
    mEnvironment->stack.undo();
    QCOMPARE(strokesGroupsOf(&scene).size(), 2);
}

void tst_OvGraphicsSceneInput::liftedFingerSurvivesLineOfAnother()
{
    // User 0 writes on the left and lifts the finger; user 1 then moves a line
    // on the right, whose every move starts its segment set afresh.
    mEnvironment->board.split = 1;
    OvTestEnvironment::setTool(1, OvStylusTool::Line);
    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(-200, 0), true, 0, 1.0);
    scene.inputDeviceMove(QPointF(-150, 30), 1.0, 0, 0);
    scene.inputDevicePress(QPointF(100, 0), false, 1, 1.0);
    scene.inputDeviceReleaseWithoutUndo(0, 0);
    scene.inputDeviceMove(QPointF(150, 30), 1.0, 1, 1);
    scene.inputDeviceMove(QPointF(200, 60), 1.0, 1, 1);
    scene.inputDeviceRelease(1, 1);

    // Two groups in one step: if the restart of the line also cleared what the lifted finger left
    // behind, undo would leave the group of user 0 in the scene.
    checkOneUndoStep(&scene, 2);
}

void tst_OvGraphicsSceneInput::fourUsersTenTouches()
{
    mEnvironment->board.split = 3;
    OvSettings *settings = OvSettings::settings();
    OvTestEnvironment::setTool(1, OvStylusTool::Marker);
    OvTestEnvironment::setTool(2, OvStylusTool::Line);
    // Here the width index comes first and the user second, the other way round from setTool. It
    // gives user 3 the width 8 in the table below.
    settings->setPenWidthIndex(1, 3);
    const qreal widths[4] = {4, 12, 4, 8};

    OvGraphicsScene scene(nullptr);
    // The remainder picks the strip and the quotient the column inside it. Touch 9 starts at x =
    // -400 + 200 + 30 + 80 = -90, in the strip of user 1, and at y = -100 + 63 = -37.
    auto startOf = [](int touch) {
        return QPointF(-400 + 200 * (touch % 4) + 30 + 40 * (touch / 4), -100 + 7 * touch);
    };
    for (int touch = 0; touch < 10; ++touch)
        QVERIFY(scene.inputDevicePress(startOf(touch), touch == 0, touch, 1.0));
    // The touches advance in turn, step by step, so the ten strokes are interleaved and the scene
    // has to keep the state of each touch apart.
    for (int step = 1; step <= 3; ++step) {
        for (int touch = 0; touch < 10; ++touch)
            QVERIFY(scene.inputDeviceMove(startOf(touch) + QPointF(0, 20 * step), 0.5, touch % 4, touch));
    }
    for (int touch = 0; touch < 9; ++touch)
        scene.inputDeviceReleaseWithoutUndo(touch % 4, touch);
    // The tenth touch closes the action for all ten strokes, hence a single command.
    scene.inputDeviceRelease(9 % 4, 9);

    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(&scene);
    QCOMPARE(groups.size(), 10);
    QCOMPARE(mEnvironment->stack.count(), 1);
    for (OvGraphicsStrokesGroup *group : groups) {
        const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(group);
        QVERIFY(!polygons.isEmpty());
        // Groups come back in no promised order, so each is matched to its touch by its start. The
        // starts differ because y grows by 7 per touch. This works for the line too, as its
        // remaining segment still begins at the press.
        const QPointF start = polygons.first()->stroke()->polygons().first()->sourceLine().p1();
        int touch = -1;
        for (int t = 0; t < 10; ++t) {
            if (start == startOf(t))
                touch = t;
        }
        QVERIFY(touch >= 0);
        const int user = touch % 4;
        const bool marker = user == 1;
        const QColor light = marker ? mEnvironment->board.markerColorOnLightBackground(user)
                                    : mEnvironment->board.penColorOnLightBackground(user);
        // A press and three moves make four polygons; the line of user 2 keeps one.
        QCOMPARE(polygons.size(), user == 2 ? 1 : 4);
        for (OvGraphicsPolygonItem *polygon : polygons) {
            QCOMPARE(polygon->color(), light);
            // The touches move straight down, so a segment that ends at another x has been mixed
            // up with another touch.
            QVERIFY(std::abs(polygon->sourceLine().x2() - start.x()) < 1e-9);
        }
        // Moves carry half pressure, except for the line.
        const QList<OvGraphicsPolygonItem *> inOrder = polygons.first()->stroke()->polygons();
        // For user 3 that is 8 for the dot and 4 for the moves, for the marker 12 and 6, while the
        // line stays at 4.
        const qreal moveWidth = user == 2 ? widths[user] : widths[user] / 2;
        QCOMPARE(inOrder.last()->nominalWidth(), moveWidth);
        if (user == 2)
            QCOMPARE(inOrder.last()->sourceLine().p2(), startOf(touch) + QPointF(0, 60));
        else
            QCOMPARE(inOrder.first()->nominalWidth(), widths[user]);
    }

    checkOneUndoStep(&scene, 10);
}

void tst_OvGraphicsSceneInput::pressWhilePressedIsMove()
{
    OvGraphicsScene scene(nullptr);
    scene.inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    // The text must match exactly, including the two spaces before the touch number. Qt Test fails
    // the function if the announced warning does not arrive.
    QTest::ignoreMessage(QtWarningMsg,
                         "scene received input device pressed, without input device release, muting event as "
                         "input device move  0");
    scene.inputDevicePress(QPointF(0, 0), true, 0, 1.0);
    scene.inputDeviceRelease(0, 0);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(&scene);
    QCOMPARE(groups.size(), 1);
    // A dot and one segment to (0, 0), so the second press extends the running stroke and does not
    // start another.
    QCOMPARE(polygonsOf(groups.first()).size(), 2);
}

void tst_OvGraphicsSceneInput::redoPutsStrokeOnTop()
{
    OvGraphicsScene scene(nullptr);
    for (int i = 0; i < 2; ++i) {
        scene.inputDevicePress(QPointF(-100, 10 * i), true, 0, 1.0);
        scene.inputDeviceMove(QPointF(100, 10 * i), 1.0, 0, 0);
        scene.inputDeviceRelease(0, 0);
    }
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(&scene);
    QCOMPARE(groups.size(), 2);
    OvGraphicsStrokesGroup *first = groups.first()->zValue() < groups.last()->zValue() ? groups.first() : groups.last();
    OvGraphicsStrokesGroup *second = first == groups.first() ? groups.last() : groups.first();
    // The z values of objects lie between these two bounds, and newer groups take higher ones.
    QVERIFY(first->zValue() > -10000000 && second->zValue() < 0);

    mEnvironment->stack.undo();
    mEnvironment->stack.undo();
    mEnvironment->stack.redo();
    mEnvironment->stack.redo();
    // Put back, each group gets the next z of the object scope, above the other.
    QVERIFY(second->zValue() > first->zValue());
    mEnvironment->stack.undo();
    mEnvironment->stack.undo();
    mEnvironment->stack.redo();
    QCOMPARE(first->scene(), &scene);
    // Only the first group is back in the scene, and it now lies above the z the second one still
    // holds from the earlier redo. A redo therefore hands out a new z and does not restore the old
    // one.
    QVERIFY(first->zValue() > second->zValue());
}

void tst_OvGraphicsSceneInput::undoAfterSceneIsGone()
{
    auto *scene = new OvGraphicsScene(nullptr);
    scene->inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    scene->inputDeviceMove(QPointF(100, 0), 1.0, 0, 0);
    scene->inputDeviceRelease(0, 0);
    OvTestEnvironment::setTool(0, OvStylusTool::Eraser);
    scene->inputDevicePress(QPointF(0, -50), false, 0, 1.0);
    scene->inputDeviceMove(QPointF(0, 50), 1.0, 0, 0);
    scene->inputDeviceRelease(0, 0);
    QCOMPARE(mEnvironment->stack.count(), 2);
    // Leaves one command applied and one undone, so at the deletion the stack refers both to items
    // inside the scene and to pieces outside it.
    mEnvironment->stack.undo();
    delete scene;

    // Nothing to act on: both directions do nothing.
    mEnvironment->stack.undo();
    mEnvironment->stack.redo();
    mEnvironment->stack.redo();
    // The index goes from 1 to 0, then to 1 and 2. The stack keeps counting although the commands
    // have no scene left to change.
    QCOMPARE(mEnvironment->stack.index(), 2);
}

void tst_OvGraphicsSceneInput::sceneWithoutUndoRecording()
{
    // The second argument turns recording off. The stroke is still grouped at the release as
    // usual, but the shared stack stays empty.
    OvGraphicsScene scene(nullptr, false);
    scene.inputDevicePress(QPointF(-100, 0), true, 0, 1.0);
    scene.inputDeviceRelease(0, 0);
    QCOMPARE(strokesGroupsOf(&scene).size(), 1);
    QCOMPARE(mEnvironment->stack.count(), 0);
}

void tst_OvGraphicsSceneInput::compassArcs()
{
    // The selector accepts no press, so this shows that arcs need neither a drawing tool nor a
    // press. initStroke and moveTo take the place of the press, and the release then groups the
    // arc and records it.
    OvTestEnvironment::setTool(0, OvStylusTool::Selector);
    OvGraphicsScene scene(nullptr);
    const QPointF centre(-150, 20);
    scene.initStroke();
    scene.moveTo(centre + QPointF(100, 0), 0);
    scene.drawArcTo(centre, 45);
    // The angle counts from the start point and not from the previous call, and the new arc
    // replaces the old one. Were the angles added up to 135 degrees, the bounds would be about 170
    // wide instead of just over 100.
    scene.drawArcTo(centre, 90);
    QCOMPARE(allPolygonsOf(&scene).size(), 1);
    QVERIFY(scene.inputDeviceRelease(0, 0));

    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(&scene);
    QCOMPARE(groups.size(), 1);
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(groups.first());
    QCOMPARE(polygons.size(), 1);
    QCOMPARE(polygons.first()->stroke()->polygons(), polygons);
    QVERIFY(!polygons.first()->hasNominalWidth());
    // A quarter arc of radius 100 and the pen's width (4).
    const QRectF bounds = polygons.first()->sceneBoundingRect();
    QVERIFY(bounds.width() > 100 && bounds.width() < 106);
    QVERIFY(bounds.height() > 100 && bounds.height() < 106);
    QCOMPARE(mEnvironment->stack.count(), 1);
    mEnvironment->stack.undo();
    QVERIFY(allPolygonsOf(&scene).isEmpty());
}

void tst_OvGraphicsSceneInput::touchOutsideSlotsIgnored()
{
    // Touch numbers 0 to 9 are accepted, as fourUsersTenTouches shows. The values just outside, 10
    // and -1, are refused with false by press, move and release and leave no ink.
    OvGraphicsScene scene(nullptr);
    QVERIFY(!scene.inputDevicePress(QPointF(0, 0), false, 10, 1.0));
    QVERIFY(!scene.inputDeviceMove(QPointF(5, 0), 1.0, 0, -1));
    QVERIFY(!scene.inputDeviceRelease(0, 10));
    QVERIFY(allPolygonsOf(&scene).isEmpty());
}

// Supplies main with the application object that graphics items need. The moc include after it is
// required because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_OvGraphicsSceneInput)
#include "tst_OvGraphicsSceneInput.moc"
