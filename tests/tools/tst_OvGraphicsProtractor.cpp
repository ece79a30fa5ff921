/*
 * Exercises the protractor in two ways: alone on the stack for its defaults, painting and hit
 * zones, and on a page for whatever needs the scene, such as dragging, the modified flag and
 * hovering. Painted output goes to a recording device, whose stored lines and texts are compared
 * by position instead of by pixel. Pointer work goes through sendMouse, sendHover and dragOnPage,
 * which send events straight to the item. Angles are in degrees, counter-clockwise, while item
 * coordinates have y growing downward, so a quarter turn takes (131, 0) to (0, -131). init
 * replaces the page before each test or data row, and the environment, with its zoom and tool, is
 * shared and reset there.
 */
#include "OvRecordingPaintDevice.h"
#include "OvTestEnvironment.h"
#include "OvToolTestSupport.h"

#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsProtractor.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <memory>

// The protractor: its scales and marker label as painted, its zones, the
// marker's limits, resizing about the centre whatever the pointer does,
// reset, close, copies, and that only the selector works it.
class tst_OvGraphicsProtractor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newProtractor();
    void scales();
    void markerLabel_data();
    void markerLabel();
    void zones_data();
    void zones();
    void buttonsCollapse_data();
    void buttonsCollapse();
    void markerClamps_data();
    void markerClamps();
    void turnThenResetKeepsScaleAndMarker();
    void resizeFollowsTheRatio_data();
    void resizeFollowsTheRatio();
    void resizeThroughTheCentreStaysFinite_data();
    void resizeThroughTheCentreStaysFinite();
    void closeHides();
    void hoverByTool_data();
    void hoverByTool();
    void copyKeepsAngles();

private:
    // The page owns the protractor that this returns.
    OvGraphicsProtractor *protractorOnPage();
    static QList<OvRecordedText> textsOf(OvGraphicsProtractor *protractor);
    // A drag of the selector given in scene points, as the scene maps them into the item.
    static void dragOnPage(OvGraphicsProtractor *protractor, const QList<QPointF> &scenePoints);

    // Made once in initTestCase and reset by every init, so that zoom and tool settings do not
    // pass from one test to the next.
    OvTestEnvironment *mEnvironment = nullptr;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
};

void tst_OvGraphicsProtractor::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
    // Fixes the resolution for the whole run, so that the screen of the machine running the tests
    // has no say in it.
    OvAbstractDrawRuler::overridePixelsPerMillimeter(4);
}

void tst_OvGraphicsProtractor::init()
{
    // There is no cleanup slot, so the previous test's page is still here. It has to go first,
    // because assigning mDocument below deletes the document it was built on.
    mScene.reset();
    mEnvironment->reset();
    OvTestEnvironment::setTool(0, OvStylusTool::Selector);
    mDocument = std::make_unique<OvDocumentProxy>();
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
}

// Adds through the scene, as the application would, and picks the item out by its type number,
// which is what allows the static_cast. Returns null if the scene holds no protractor.
OvGraphicsProtractor *tst_OvGraphicsProtractor::protractorOnPage()
{
    mScene->addProtractor(QPointF(0, 0));
    for (QGraphicsItem *item : mScene->items()) {
        if (item->type() == OvGraphicsProtractor::Type)
            return static_cast<OvGraphicsProtractor *>(item);
    }
    return nullptr;
}

// Paints the whole protractor, scales and marker label alike, and returns each text with its
// place. The list is returned by value because the device that recorded it ends with this
// function.
QList<OvRecordedText> tst_OvGraphicsProtractor::textsOf(OvGraphicsProtractor *protractor)
{
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    protractor->paint(&painter, nullptr, nullptr);
    painter.end();
    return device.engine.texts;
}

// Sends a press at the first point, a move to each later one and a release at the last. The list
// must not be empty; with a single point it is a click without a move.
void tst_OvGraphicsProtractor::dragOnPage(OvGraphicsProtractor *protractor, const QList<QPointF> &scenePoints)
{
    // Maps at the moment of each call, not once for the whole path: a move that resizes the item
    // changes where the next scene point lies in its coordinates.
    const auto at = [protractor](const QPointF &scenePoint) { return protractor->mapFromScene(scenePoint); };
    sendMouse(protractor, QEvent::GraphicsSceneMousePress, at(scenePoints.first()), at(scenePoints.first()));
    for (int i = 1; i < scenePoints.size(); ++i)
        sendMouse(protractor, QEvent::GraphicsSceneMouseMove, at(scenePoints[i]), at(scenePoints[i - 1]));
    sendMouse(protractor, QEvent::GraphicsSceneMouseRelease, at(scenePoints.last()), at(scenePoints.last()));
}

void tst_OvGraphicsProtractor::newProtractor()
{
    OvGraphicsProtractor protractor;
    QCOMPARE(protractor.type(), 65547);
    // The rectangle reaches 175 from the centre and the radius is 155, which leaves a margin of 20
    // all round.
    QCOMPARE(protractor.rect(), QRectF(-175, -175, 350, 350));
    // The item starts enlarged by 1.5 while scaleFactor reads 1, so scaleFactor counts from this
    // starting size and is not the matrix entry.
    QCOMPARE(protractor.transform(), QTransform::fromScale(1.5, 1.5));
    QCOMPARE(protractor.radius(), 155.0);
    // Spans and start angles are in sixteenths of a degree, as QPainter takes them: 180 * 16 =
    // 2880. angle() and markerAngle() are in plain degrees.
    QCOMPARE(protractor.spanAngle(), 2880);
    QCOMPARE(protractor.startAngle(), 0);
    QCOMPARE(protractor.angle(), 0.0);
    QCOMPARE(protractor.markerAngle(), 0.0);
    QCOMPARE(protractor.scaleFactor(), 1.0);
    QCOMPARE(protractor.cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    QVERIFY(!(protractor.flags() & QGraphicsItem::ItemIsSelectable));
    QCOMPARE(protractor.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::DrawingToolScope));
    // Four buttons for the selector and the marker, which belongs to the measurement.
    int controls = 0, tools = 0;
    // The children are told apart by their layer data alone, and each comparison adds 0 or 1 to
    // its count.
    for (QGraphicsItem *child : protractor.childItems()) {
        const int layer = child->data(OvGraphicsItemData::LayerTypeKey).toInt();
        controls += layer == OvItemLayerType::ControlLayer;
        tools += layer == OvItemLayerType::ToolLayer;
    }
    QCOMPARE(controls, 4);
    QCOMPARE(tools, 1);
}

void tst_OvGraphicsProtractor::scales()
{
    OvGraphicsProtractor protractor;
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    // Calls the graduations alone instead of paint, so that neither the marker nor its label gets
    // into the counts.
    protractor.paintGraduations(&painter);
    painter.end();

    int outerTicks = 0;
    // Counts the lines that begin on the rim, at 155 from the centre. The 179 expected fit one
    // tick for each degree from 1 to 179, with none at the two ends.
    for (const QLineF &line : device.engine.lines)
        outerTicks += qAbs(QLineF(QPointF(0, 0), line.p1()).length() - 155) < 0.01;
    QCOMPARE(outerTicks, 179);

    // The outer scale counts one way on the rim, the smaller inner one the other way.
    const QList<OvRecordedText> &texts = device.engine.texts;
    // Seventeen labels, 10 to 170 in tens, on each of two scales.
    QCOMPARE(texts.size(), 34);
    // Looks for a label by its text and horizontal centre only. Both are needed, since every
    // number occurs on both scales.
    const auto found = [&texts](const QString &label, qreal centreX) {
        return std::any_of(texts.begin(), texts.end(), [&](const OvRecordedText &text) {
            return text.text == label && qAbs(text.centreX - centreX) < 0.5;
        });
    };
    // At d = 60 the cosine is 0.5, so the outer "60" is expected at x = 66.25 and the inner "120"
    // at x = 50, on the same ray but nearer the centre.
    for (int d = 10; d <= 170; d += 10) {
        const qreal co = std::cos(qDegreesToRadians(qreal(d)));
        QVERIFY2(found(QString::number(d), 132.5 * co), qPrintable(QString("outer %1").arg(d)));
        QVERIFY2(found(QString::number(180 - d), 100 * co), qPrintable(QString("inner %1").arg(d)));
    }
}

void tst_OvGraphicsProtractor::markerLabel_data()
{
    QTest::addColumn<qreal>("marker");
    QTest::addColumn<qreal>("startAngle");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qreal>("direction");
    QTest::newRow("small angle stands at 90") << 45.0 << 0.0 << "45°" << 90.0;
    QTest::newRow("49.6 rounds, still at 90") << 49.6 << 0.0 << "50°" << 90.0;
    // Half of 120 is 60. In the next row the protractor's own turn is added: 60 + 30 = 90.
    QTest::newRow("120 at half of it") << 120.0 << 0.0 << "120°" << 60.0;
    QTest::newRow("turned protractor") << 120.0 << 30.0 << "120°" << 90.0;
    QTest::newRow("none at zero") << 0.0 << 0.0 << QString() << 0.0;
    // A full turn counts as zero, so it has no label either.
    QTest::newRow("none at a full turn") << 360.0 << 0.0 << QString() << 0.0;
}

void tst_OvGraphicsProtractor::markerLabel()
{
    QFETCH(qreal, marker);
    QFETCH(qreal, startAngle);
    QFETCH(QString, label);
    QFETCH(qreal, direction);
    OvGraphicsProtractor protractor;
    protractor.setAngle(startAngle);
    protractor.setMarkerAngle(marker);
    QList<OvRecordedText> degrees;
    // The degree sign separates the marker's label from the scale numbers, which are painted
    // without one.
    for (const OvRecordedText &text : textsOf(&protractor)) {
        if (text.text.endsWith(QStringLiteral("°")))
            degrees << text;
    }
    if (label.isEmpty()) {
        QVERIFY(degrees.isEmpty());
        return;
    }
    QCOMPARE(degrees.size(), 1);
    QCOMPARE(degrees.first().text, label);
    // A quarter of the radius from the centre, in the label's direction.
    const qreal expectedX = 0.25 * 155 * std::cos(qDegreesToRadians(direction));
    // A quarter of 155 is 38.75, so a label at 60 degrees is centred on x = 19.375 and one at 90
    // degrees on x = 0. Only the horizontal place is checked.
    QVERIFY2(qAbs(degrees.first().centreX - expectedX) < 0.5, qPrintable(QString::number(degrees.first().centreX)));
}

void tst_OvGraphicsProtractor::zones_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<qreal>("startAngle");
    QTest::addColumn<qreal>("marker");
    QTest::addColumn<int>("zone");
    // Radius 155: buttons of 15.5 wide, the close button at -139.5, reset at
    // -108.5, resize at 124, rotate (85.25, -77.5), the marker's grip from 158.
    QTest::newRow("resize") << QPointF(131, 0) << 0.0 << 0.0 << int(ProtractorResize);
    // The close button runs from -139.5 to -124 and the reset button from -108.5 to -93, so -131
    // and -100 each fall well inside their own button.
    QTest::newRow("close") << QPointF(-131, 0) << 0.0 << 0.0 << int(ProtractorClose);
    QTest::newRow("reset") << QPointF(-100, 0) << 0.0 << 0.0 << int(ProtractorReset);
    QTest::newRow("rotate") << QPointF(93, -70) << 0.0 << 0.0 << int(ProtractorRotate);
    QTest::newRow("marker") << QPointF(165, 0) << 0.0 << 0.0 << int(ProtractorMarker);
    QTest::newRow("body") << QPointF(0, -50) << 0.0 << 0.0 << int(ProtractorBody);
    // 170 from the centre is past the rim at 155 though still within the rectangle, which reaches
    // 175: the zones follow the round shape and not the rectangle.
    QTest::newRow("outside") << QPointF(0, -170) << 0.0 << 0.0 << int(ProtractorOutside);
    QTest::newRow("buttons turn with it") << QPointF(0, -131) << 90.0 << 0.0 << int(ProtractorResize);
    // Turned by 90 degrees, the half disc covers the directions from 90 to 270, and (-50, 0) lies
    // in the middle of them.
    QTest::newRow("body on the turned half") << QPointF(-50, 0) << 90.0 << 0.0 << int(ProtractorBody);
    QTest::newRow("marker turned") << QPointF(0, -165) << 0.0 << 90.0 << int(ProtractorMarker);
    // The marker's angle is counted from the turned base line: 90 + 90 = 180 degrees, which is the
    // left side.
    QTest::newRow("marker on a turned protractor") << QPointF(-165, 0) << 90.0 << 90.0 << int(ProtractorMarker);
}

void tst_OvGraphicsProtractor::zones()
{
    QFETCH(QPointF, pos);
    QFETCH(qreal, startAngle);
    QFETCH(qreal, marker);
    QFETCH(int, zone);
    OvGraphicsProtractor protractor;
    protractor.setAngle(startAngle);
    protractor.setMarkerAngle(marker);
    QCOMPARE(int(protractor.zoneAt(pos)), zone);
    // What can be pressed is inside the shape the scene finds.
    if (zone != ProtractorOutside)
        QVERIFY(protractor.shape().contains(pos));
    // The scene relies on boundingRect for finding and repainting items, so a shape reaching
    // outside it would miss presses and leave traces.
    QVERIFY(protractor.boundingRect().contains(protractor.shape().boundingRect()));
}

void tst_OvGraphicsProtractor::buttonsCollapse_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<qreal>("closeX");
    QTest::addColumn<bool>("collapsed");
    // w = 15.5; the view compensation a is 1 / zoom.
    QTest::newRow("a = 1") << 1.0 << -139.5 << false;
    // The button is 4 * 15.5 = 62 wide here, and its left edge lies at -108.5 - 62 = -170.5.
    QTest::newRow("a = 4: close beside reset") << 0.25 << -7 * 15.5 - 4 * 15.5 << false;
    // At 16 * 15.5 = 248 wide, a button centred on the origin starts at -124.
    QTest::newRow("a = 16: all on the centre") << 1.0 / 16 << -8 * 15.5 << true;
}

void tst_OvGraphicsProtractor::buttonsCollapse()
{
    QFETCH(qreal, zoom);
    QFETCH(qreal, closeX);
    QFETCH(bool, collapsed);
    // Set before any rectangle is asked for, since the button sizes follow the board's zoom.
    mEnvironment->board.setCurrentZoom(zoom);
    OvGraphicsProtractor protractor;
    QCOMPARE(protractor.closeButtonRect().left(), closeX);
    for (const QRectF &button : {protractor.closeButtonRect(), protractor.resetButtonRect(),
                                 protractor.resizeButtonRect()})
        QCOMPARE(button.center() == QPointF(0, 0), collapsed);
    // The button first tested takes a press on the centre.
    if (collapsed)
        QCOMPARE(int(protractor.zoneAt(QPointF(0, 0))), int(ProtractorResize));
}

// The turn is counted counter-clockwise, so 350 stands for 10 degrees clockwise. Adding it to the
// start gives the raw angle: 170 + 15 = 185 and 170 + 100 = 270 both stop at 180, while 10 + 261 =
// 271 and 0 + 350 = 350 go to 0. Past a half turn, 270 is the last angle that goes to the upper
// limit.
void tst_OvGraphicsProtractor::markerClamps_data()
{
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("turn");
    QTest::addColumn<qreal>("expected");
    QTest::newRow("within") << 0.0 << 90.0 << 90.0;
    QTest::newRow("past 180 stops there") << 170.0 << 15.0 << 180.0;
    QTest::newRow("270 still stops at 180") << 170.0 << 100.0 << 180.0;
    QTest::newRow("271 goes back to 0") << 10.0 << 261.0 << 0.0;
    QTest::newRow("clockwise below 0 stays at 0") << 0.0 << 350.0 << 0.0;
    // Only the remainder counts: 400 reads as 40.
    QTest::newRow("clockwise within") << 60.0 << 340.0 << 400.0;
}

void tst_OvGraphicsProtractor::markerClamps()
{
    QFETCH(qreal, from);
    QFETCH(qreal, turn);
    QFETCH(qreal, expected);
    OvGraphicsProtractor &protractor = *protractorOnPage();
    protractor.setMarkerAngle(from);
    // A point on the marker's grip, 165 from the centre. The sine is negated because y grows
    // downward.
    const auto grip = [](qreal degrees) {
        const qreal radians = qDegreesToRadians(degrees);
        return QPointF(165 * std::cos(radians), -165 * std::sin(radians));
    };
    // Makes sure that the press below takes hold of the marker; otherwise the drag would test some
    // other zone.
    QCOMPARE(int(protractor.zoneAt(grip(from))), int(ProtractorMarker));
    sendMouse(&protractor, QEvent::GraphicsSceneMousePress, grip(from), grip(from));
    // The whole turn comes in a single move, so the limits have to cope with a jump and not only
    // with small steps.
    sendMouse(&protractor, QEvent::GraphicsSceneMouseMove, grip(from + turn), grip(from));
    sendMouse(&protractor, QEvent::GraphicsSceneMouseRelease, grip(from + turn), grip(from + turn));
    QVERIFY2(qAbs(protractor.markerAngle() - expected) < 1e-6, qPrintable(QString::number(protractor.markerAngle())));
}

void tst_OvGraphicsProtractor::turnThenResetKeepsScaleAndMarker()
{
    OvGraphicsProtractor *protractor = protractorOnPage();
    QVERIFY(!protractor->buttonsShown());
    // Turn by the rotate button, hidden as it is, a quarter turn counter-clockwise.
    const QPointF rotate = protractor->rotateButtonRect().center();
    QList<QPointF> turn;
    // Ten points, 10 degrees apart: the first is the press and the nine after it add up to 90
    // degrees. QTransform turns clockwise on screen for positive angles, hence the minus.
    for (int step = 0; step <= 9; ++step)
        turn << protractor->mapToScene(QTransform().rotate(-10 * step).map(rotate));
    dragOnPage(protractor, turn);
    QVERIFY2(qAbs(protractor->angle() - 90) < 1e-6, qPrintable(QString::number(protractor->angle())));
    QCOMPARE(protractor->startAngle(), 90 * 16);
    protractor->setMarkerAngle(40);
    // Taken after the turn, so the comparison below shows that reset leaves the transform alone.
    const QTransform scaled = protractor->transform();

    // The reset button lies where the turn took it.
    const QPointF reset = QTransform().rotate(-90).map(QPointF(-100, 0));
    // The quarter turn has carried (-100, 0) to (0, 100), straight below the centre.
    QCOMPARE(int(protractor->zoneAt(reset)), int(ProtractorReset));
    mScene->setModified(false);
    sendMouse(protractor, QEvent::GraphicsSceneMousePress, reset, reset);
    sendMouse(protractor, QEvent::GraphicsSceneMouseRelease, reset, reset);
    QCOMPARE(protractor->angle(), 0.0);
    QCOMPARE(protractor->startAngle(), 0);
    QCOMPARE(protractor->markerAngle(), 40.0);
    QCOMPARE(protractor->transform(), scaled);
    QVERIFY(mScene->isModified());
    // They were hidden at the start and no hover was sent, so the mouse events alone brought them
    // up.
    QVERIFY(protractor->buttonsShown());
}

void tst_OvGraphicsProtractor::resizeFollowsTheRatio_data()
{
    QTest::addColumn<int>("steps");
    QTest::newRow("one move") << 1;
    QTest::newRow("three moves") << 3;
    QTest::newRow("twenty moves") << 20;
}

void tst_OvGraphicsProtractor::resizeFollowsTheRatio()
{
    QFETCH(int, steps);
    OvGraphicsProtractor *protractor = protractorOnPage();
    // Centre and press point are kept in scene coordinates, because the item's own coordinates are
    // rescaled during the drag.
    const QPointF centre = protractor->mapToScene(QPointF(0, 0));
    const QPointF press = protractor->mapToScene(QPointF(131, 0));
    const QRectF before = protractor->sceneBoundingRect();
    QList<QPointF> path{press};
    // Out and back in again, ending at 1.5 times the press distance.
    for (int step = 1; step <= steps; ++step) {
        // Odd steps go out to 2.2 times the press distance, even ones back to 1.1, and the last to
        // 1.5. Three moves therefore run 2.2, 1.1, 1.5.
        const qreal ratio = step == steps ? 1.5 : 1 + (step % 2 ? 1.2 : 0.1);
        path << centre + (press - centre) * ratio;
    }
    dragOnPage(protractor, path);
    // The result depends on where the pointer ends and not on its path; a scale that gathered
    // rounding errors from move to move would show up in the twenty-move row.
    QVERIFY2(qAbs(protractor->scaleFactor() - 1.5) < 1e-9, qPrintable(QString::number(protractor->scaleFactor())));
    // The starting enlargement times the new factor: 1.5 * 1.5 = 2.25.
    QVERIFY(qAbs(protractor->transform().m11() - 2.25) < 1e-9);
    // About its centre.
    QVERIFY(QLineF(protractor->mapToScene(QPointF(0, 0)), centre).length() < 1e-9);
    QVERIFY(qAbs(protractor->sceneBoundingRect().width() / before.width() - 1.5) < 0.05);
}

void tst_OvGraphicsProtractor::resizeThroughTheCentreStaysFinite_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<QPointF>("press");
    // At a = 16 the resize button sits on the centre: a press there gives no ratio.
    QTest::newRow("press on the centre") << 1.0 / 16 << QPointF(0, 0);
    QTest::newRow("press on the button") << 1.0 << QPointF(131, 0);
}

void tst_OvGraphicsProtractor::resizeThroughTheCentreStaysFinite()
{
    QFETCH(qreal, zoom);
    QFETCH(QPointF, press);
    // The zoom has to be in place before the zone check below, as it decides where the resize
    // button lies.
    mEnvironment->board.setCurrentZoom(zoom);
    OvGraphicsProtractor *protractor = protractorOnPage();
    QCOMPARE(int(protractor->zoneAt(press)), int(ProtractorResize));
    // The points below lie about this fixed scene point, at distances of 0, 0.01, 0.3, about 2.2
    // and, on the far side, 60. The nearest would shrink the item to almost nothing if the ratio
    // were taken as it comes.
    const QPointF centre = protractor->mapToScene(QPointF(0, 0));
    // Onto the centre, a hair beside it, and out the other side.
    dragOnPage(protractor, {protractor->mapToScene(press), centre, centre + QPointF(0.01, 0), centre + QPointF(0.3, 0),
                            centre + QPointF(2, 1), centre - QPointF(60, 0)});
    const QTransform t = protractor->transform();
    // isfinite rejects both infinity and NaN, the results to expect from dividing by a distance of
    // zero.
    for (qreal value : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy(), protractor->scaleFactor()})
        QVERIFY(std::isfinite(value));
    // A matrix without an inverse could no longer map pointer positions into the item, and no
    // later drag could bring it back.
    QVERIFY(t.isInvertible());
    QVERIFY(protractor->isVisible());
    // Measured on the page from the centre as it was before the drag, so the lower limit holds in
    // scene units, with the item's own scale included.
    const qreal sceneRadius = QLineF(centre, protractor->mapToScene(QPointF(protractor->radius(), 0))).length();
    QVERIFY2(sceneRadius >= OvGraphicsProtractor::minSceneRadius - 1e-9, qPrintable(QString::number(sceneRadius)));
    QVERIFY(protractor->sceneBoundingRect().isValid());
}

void tst_OvGraphicsProtractor::closeHides()
{
    OvGraphicsProtractor *protractor = protractorOnPage();
    QSignalSpy hidden(protractor, &OvAbstractDrawRuler::hidden);
    // Adding the protractor may have set the flag, so it is cleared to leave only the effect of
    // closing.
    mScene->setModified(false);
    const QPointF close(-131, 0);
    sendMouse(protractor, QEvent::GraphicsSceneMousePress, close, close);
    sendMouse(protractor, QEvent::GraphicsSceneMouseRelease, close, close);
    QVERIFY(!protractor->isVisible());
    QCOMPARE(hidden.count(), 1);
    // Closed means hidden: the item stays on its page, which goes on owning it.
    QCOMPARE(protractor->scene(), mScene.get());
    QVERIFY(mScene->isModified());
}

void tst_OvGraphicsProtractor::hoverByTool_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("works");
    QTest::newRow("selector") << int(OvStylusTool::Selector) << true;
    QTest::newRow("pen") << int(OvStylusTool::Pen) << false;
    QTest::newRow("marker") << int(OvStylusTool::Marker) << false;
    QTest::newRow("line") << int(OvStylusTool::Line) << false;
    QTest::newRow("eraser") << int(OvStylusTool::Eraser) << false;
}

void tst_OvGraphicsProtractor::hoverByTool()
{
    QFETCH(int, tool);
    QFETCH(bool, works);
    OvGraphicsProtractor *protractor = protractorOnPage();
    // The tool is changed with the protractor already on the page, so the hover has to go by the
    // tool of the moment.
    OvTestEnvironment::setTool(0, tool);
    sendHover(protractor, QEvent::GraphicsSceneHoverEnter, QPointF(0, -50));
    sendHover(protractor, QEvent::GraphicsSceneHoverMove, QPointF(0, -60));
    QCOMPARE(protractor->buttonsShown(), works);
    QCOMPARE(protractor->hasCursor(), works);
    // Nothing is ever drawn along it.
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
    sendHover(protractor, QEvent::GraphicsSceneHoverLeave, QPointF(0, -200));
    QVERIFY(!protractor->buttonsShown());
    QVERIFY(!protractor->hasCursor());
    // The rest concerns drawing, and one drawing tool is enough for it.
    if (tool != OvStylusTool::Pen)
        return;
    // Ink over it is freehand, and the page goes with the hovered protractor in it.
    sendHover(protractor, QEvent::GraphicsSceneHoverEnter, QPointF(0, -50));
    // Both ends lie over the upper half of the protractor, so a stroke that were held to an edge
    // or a rim would not reach both of them.
    const QPointF from = protractor->mapToScene(QPointF(-100, -100));
    const QPointF to = protractor->mapToScene(QPointF(100, -40));
    mScene->inputDevicePress(from, true, 0, 1.0);
    mScene->inputDeviceMove(to, 1.0, 0, 0);
    mScene->inputDeviceRelease(0, 0);
    const QRectF ink = inkBounds(mScene.get());
    QVERIFY(ink.contains(from) && ink.contains(to));
    // Deletes the page while the protractor is still hovered; the controller must not be left
    // pointing at it.
    mScene.reset();
    QVERIFY(!OvDrawingController::drawingController(0)->activeRuler());
}

void tst_OvGraphicsProtractor::copyKeepsAngles()
{
    OvGraphicsProtractor protractor;
    protractor.setPos(30, 40);
    protractor.setAngle(30);
    protractor.setMarkerAngle(70);
    std::unique_ptr<OvItem> copy(protractor.deepCopy());
    // deepCopy hands back an OvItem, so the cast also proves that the copy is a protractor and not
    // some simpler item.
    auto *copied = dynamic_cast<OvGraphicsProtractor *>(copy.get());
    QVERIFY(copied);
    QCOMPARE(copied->angle(), 30.0);
    QCOMPARE(copied->startAngle(), 30 * 16);
    QCOMPARE(copied->markerAngle(), 70.0);
    QCOMPARE(copied->pos(), protractor.pos());
    QCOMPARE(copied->transform(), protractor.transform());
    QCOMPARE(copied->rect(), protractor.rect());
    // Hit-tested at the same turn: the resize button a quarter of the way round.
    const QPointF resize = QTransform().rotate(-30).map(QPointF(131, 0));
    // The button's point, (131, 0), turned by 30 degrees counter-clockwise is about (113.4,
    // -65.5).
    QCOMPARE(int(copied->zoneAt(resize)), int(ProtractorResize));
    QCOMPARE(copied->boundingRect(), protractor.boundingRect());
}

QTEST_MAIN(tst_OvGraphicsProtractor)
#include "tst_OvGraphicsProtractor.moc"
