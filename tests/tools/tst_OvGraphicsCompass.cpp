#include "OvRecordingPaintDevice.h"
#include "OvTestEnvironment.h"
#include "OvToolTestSupport.h"

#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvAbstractDrawRuler.h"
#include "tools/OvGraphicsCompass.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>

namespace {
// An item data key nothing in the program uses.
constexpr int arcTag = 1000;
}

// The compass at 4 pixels per millimetre on a page: arcs drawn by turning
// the pencil round the needle (direction, full circle once, the turn
// counter), the centre cross, opening it, its texts and pencil lead, and
// that only the selector works it.
class tst_OvGraphicsCompass : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void newCompass();
    void arcFollowsThePencil();
    void fullCircleOnce();
    void turnCounter_data();
    void turnCounter();
    void centreCrossOncePerPlace();
    void arcIsOneUndoStep();
    void resizeStops_data();
    void resizeStops();
    void radiusText_data();
    void radiusText();
    void lead_data();
    void lead();
    void otherToolsPassItBy_data();
    void otherToolsPassItBy();
    void closeHides();

private:
    OvGraphicsCompass *compassOnPage();
    // Presses the pencil, turns it by the angles in turn (degrees, clockwise
    // on the screen), in steps of at most ten degrees, and lets go as the
    // board view does, finishing the stroke.
    // redrawn receives, for each move, whether it drew the arc anew.
    void turnPencil(OvGraphicsCompass *compass, const QList<qreal> &turns, QList<bool> *redrawn = nullptr);
    // The polygon of the arc being drawn: the widest ink not yet in a group.
    QGraphicsItem *latestArc() const;
    // A drag of the compass's body by the selector, as the scene delivers it.
    static void moveBody(OvGraphicsCompass *compass, const QPointF &from, const QPointF &by);
    QList<OvRecordedText> textsOf(OvGraphicsCompass *compass) const;

    OvTestEnvironment *mEnvironment = nullptr;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
};

void tst_OvGraphicsCompass::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
    OvAbstractDrawRuler::overridePixelsPerMillimeter(4);
}

void tst_OvGraphicsCompass::init()
{
    mScene.reset();
    mEnvironment->reset();
    OvTestEnvironment::setTool(0, OvStylusTool::Selector);
    mDocument = std::make_unique<OvDocumentProxy>();
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
}

OvGraphicsCompass *tst_OvGraphicsCompass::compassOnPage()
{
    mScene->addCompass(QPointF(450, 204));
    for (QGraphicsItem *item : mScene->items()) {
        if (item->type() == OvGraphicsCompass::Type)
            return static_cast<OvGraphicsCompass *>(item);
    }
    return nullptr;
}

QGraphicsItem *tst_OvGraphicsCompass::latestArc() const
{
    QGraphicsItem *widest = nullptr;
    for (OvGraphicsPolygonItem *polygon : inkOf(mScene.get())) {
        if (!polygon->parentItem() && (!widest || polygon->boundingRect().width() > widest->boundingRect().width()))
            widest = polygon;
    }
    return widest;
}

void tst_OvGraphicsCompass::moveBody(OvGraphicsCompass *compass, const QPointF &from, const QPointF &by)
{
    const QPointF press = compass->mapToScene(from);
    const auto send = [compass, &press](QEvent::Type type, const QPointF &scenePoint) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(scenePoint);
        event.setPos(compass->mapFromScene(scenePoint));
        event.setLastScenePos(press);
        event.setLastPos(compass->mapFromScene(press));
        event.setButtonDownScenePos(Qt::LeftButton, press);
        event.setButtonDownPos(Qt::LeftButton, compass->mapFromScene(press));
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        compass->scene()->sendEvent(compass, &event);
    };
    send(QEvent::GraphicsSceneMousePress, press);
    send(QEvent::GraphicsSceneMouseMove, press + by);
    send(QEvent::GraphicsSceneMouseRelease, press + by);
}

void tst_OvGraphicsCompass::turnPencil(OvGraphicsCompass *compass, const QList<qreal> &turns,
                                       QList<bool> *redrawn)
{
    const QPointF needle = compass->mapToScene(compass->needlePosition());
    QPointF last = compass->mapToScene(compass->pencilPosition() - QPointF(10, 0));
    const auto send = [compass](QEvent::Type type, const QPointF &scenePoint, const QPointF &lastScenePoint) {
        sendMouse(compass, type, compass->mapFromScene(scenePoint), compass->mapFromScene(lastScenePoint));
    };
    send(QEvent::GraphicsSceneMousePress, last, last);
    for (qreal turn : turns) {
        const int steps = int(std::ceil(std::abs(turn) / 10));
        for (int step = 0; step < steps; ++step) {
            const QPointF next = needle + QTransform().rotate(turn / steps).map(last - needle);
            send(QEvent::GraphicsSceneMouseMove, next, last);
            last = next;
            // An arc kept from the move before still wears its tag.
            QGraphicsItem *arc = latestArc();
            if (redrawn && arc) {
                redrawn->append(!arc->data(arcTag).isValid());
                arc->setData(arcTag, true);
            }
        }
    }
    send(QEvent::GraphicsSceneMouseRelease, last, last);
    mScene->inputDeviceRelease(0, 0);
}

QList<OvRecordedText> tst_OvGraphicsCompass::textsOf(OvGraphicsCompass *compass) const
{
    OvRecordingPaintDevice device;
    QPainter painter(&device);
    compass->paint(&painter, nullptr, nullptr);
    painter.end();
    return device.engine.texts;
}

void tst_OvGraphicsCompass::newCompass()
{
    OvGraphicsCompass compass;
    QCOMPARE(compass.type(), 65546);
    QCOMPARE(compass.rect(), QRectF(0, -20, 300, 48));
    QCOMPARE(compass.needlePosition(), QPointF(0, 4));
    QCOMPARE(compass.pencilPosition(), QPointF(300, 4));
    QCOMPARE(compass.hingeRect(), QRectF(126, -20, 48, 48));
    QCOMPARE(compass.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::DrawingToolScope));
    QVERIFY(!(compass.flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(compass.flags() & QGraphicsItem::ItemIsMovable);
    for (QGraphicsItem *button : compass.childItems()) {
        QVERIFY(!button->isVisible());
        QCOMPARE(button->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ControlLayer));
    }
    // The buttons follow their pictures, centred on the compass's axis.
    QCOMPARE(compass.closeButtonRect(), QRectF(44, -7, 27, 22));
    QCOMPARE(compass.resizeButtonRect(), QRectF(300 - 16 - 24 - 22 - 4, -7, 22, 22));
}

void tst_OvGraphicsCompass::arcFollowsThePencil()
{
    OvGraphicsCompass *compass = compassOnPage();
    const QPointF needle = compass->mapToScene(compass->needlePosition());
    turnPencil(compass, {90});
    QVERIFY2(qAbs(compass->turnCounter() - 90) < 1e-6, qPrintable(QString::number(compass->turnCounter())));
    // Clockwise on the screen: from the right of the needle down below it.
    const QPointF tip = compass->mapToScene(compass->pencilPosition());
    QVERIFY2(QLineF(tip, needle + QPointF(0, 300)).length() < 1e-6, qPrintable(QString("%1 %2").arg(tip.x()).arg(tip.y())));
    QPainterPath ink;
    for (OvGraphicsPolygonItem *polygon : inkOf(mScene.get()))
        ink.addPolygon(polygon->mapToScene(polygon->polygon()));
    // The arc ends at the pencil's tip and runs through the quarter it turned, not the other way.
    QVERIFY(ink.contains(tip));
    QVERIFY(ink.contains(needle + QTransform().rotate(45).map(QPointF(300, 0))));
    QVERIFY(!ink.contains(needle + QTransform().rotate(-45).map(QPointF(300, 0))));
    QVERIFY(!ink.contains(needle + QTransform().rotate(135).map(QPointF(300, 0))));
}

void tst_OvGraphicsCompass::fullCircleOnce()
{
    OvGraphicsCompass *compass = compassOnPage();
    QList<bool> redrawn;
    // 400 degrees on, 40 back, then 30 further back: each step a move of at most 10 degrees.
    turnPencil(compass, {400, -40, -30}, &redrawn);
    QCOMPARE(redrawn.size(), 40 + 4 + 3);
    // Each move up to the one that reaches 360 draws the arc anew, the last one the circle.
    for (int i = 0; i < 36; ++i)
        QVERIFY2(redrawn[i], qPrintable(QString::number(i)));
    // Turning on draws nothing more, nor does turning back to the full turn.
    for (int i = 36; i < 44; ++i)
        QVERIFY2(!redrawn[i], qPrintable(QString::number(i)));
    // Further back the circle opens again.
    QVERIFY(redrawn[44]);
    QVERIFY2(qAbs(compass->turnCounter() - 330) < 1e-6, qPrintable(QString::number(compass->turnCounter())));
}

void tst_OvGraphicsCompass::turnCounter_data()
{
    QTest::addColumn<QList<qreal>>("turns");
    QTest::addColumn<qreal>("counter");
    QTest::newRow("one turn and a bit") << QList<qreal>{400} << 400.0;
    QTest::newRow("three turns wrap at 1080") << QList<qreal>{1080} << 720.0;
    QTest::newRow("further on") << QList<qreal>{1500} << 780.0;
    QTest::newRow("the other way") << QList<qreal>{-1500} << -780.0;
    QTest::newRow("back unwinds first") << QList<qreal>{1500, -500} << 280.0;
}

void tst_OvGraphicsCompass::turnCounter()
{
    QFETCH(QList<qreal>, turns);
    QFETCH(qreal, counter);
    OvGraphicsCompass *compass = compassOnPage();
    turnPencil(compass, turns);
    QVERIFY2(qAbs(compass->turnCounter() - counter) < 1e-6, qPrintable(QString::number(compass->turnCounter())));
    QVERIFY(std::abs(compass->turnCounter()) < OvGraphicsCompass::turnLimit);
}

void tst_OvGraphicsCompass::centreCrossOncePerPlace()
{
    OvGraphicsCompass *compass = compassOnPage();
    const auto crossLines = [this]() {
        int count = 0;
        for (OvGraphicsPolygonItem *polygon : inkOf(mScene.get())) {
            const QRectF bounds = polygon->mapToScene(polygon->polygon()).boundingRect();
            count += std::max(bounds.width(), bounds.height()) < 12 && std::min(bounds.width(), bounds.height()) < 2;
        }
        return count;
    };
    turnPencil(compass, {60});
    QCOMPARE(crossLines(), 2);
    const QPointF needle = compass->mapToScene(compass->needlePosition());
    QList<QPointF> crossPoints{needle + QPointF(-4, 0), needle + QPointF(4, 0), needle + QPointF(0, -4),
                               needle + QPointF(0, 4)};
    for (const QPointF &point : crossPoints) {
        bool covered = false;
        for (OvGraphicsPolygonItem *polygon : inkOf(mScene.get()))
            covered = covered || polygon->mapToScene(polygon->polygon()).containsPoint(point, Qt::WindingFill);
        QVERIFY(covered);
    }
    // A second arc from the same place: no second cross.
    turnPencil(compass, {30});
    QCOMPARE(crossLines(), 2);
    // Moved by its body, it marks its new centre with the next arc.
    moveBody(compass, QPointF(100, 4), QPointF(0, 100));
    QCOMPARE(compass->mapToScene(compass->needlePosition()), needle + QPointF(0, 100));
    turnPencil(compass, {30});
    QCOMPARE(crossLines(), 4);
}

void tst_OvGraphicsCompass::arcIsOneUndoStep()
{
    OvGraphicsCompass *compass = compassOnPage();
    turnPencil(compass, {380});
    // One strokes group of the circle and its centre cross.
    QCOMPARE(mEnvironment->stack.count(), 1);
    QCOMPARE(inkOf(mScene.get()).size(), 3);
    for (OvGraphicsPolygonItem *polygon : inkOf(mScene.get()))
        QVERIFY(polygon->parentItem());
    mEnvironment->stack.undo();
    QCOMPARE(inkOf(mScene.get()).size(), 0);
}

void tst_OvGraphicsCompass::resizeStops_data()
{
    QTest::addColumn<qreal>("dragBy");
    QTest::addColumn<qreal>("width");
    QTest::newRow("opened") << 100.0 << 400.0;
    QTest::newRow("closed a little") << -50.0 << 250.0;
    QTest::newRow("closed too far") << -200.0 << 192.0;
    QTest::newRow("vertical changes nothing") << 0.0 << 300.0;
}

void tst_OvGraphicsCompass::resizeStops()
{
    QFETCH(qreal, dragBy);
    QFETCH(qreal, width);
    OvGraphicsCompass *compass = compassOnPage();
    const QPointF needle = compass->mapToScene(compass->needlePosition());
    const QPointF grip = compass->resizeButtonRect().center();
    drag(compass, grip, grip + QPointF(dragBy, dragBy == 0 ? 80 : 0), 5);
    QCOMPARE(compass->rect().width(), width);
    // The needle stays in its place.
    QCOMPARE(compass->mapToScene(compass->needlePosition()), needle);
    QCOMPARE(inkOf(mScene.get()).size(), 0);
}

void tst_OvGraphicsCompass::radiusText_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("centreX");
    // Between the needle's base and the hinge up to 300 wide; beside the pencil beyond.
    QTest::newRow("new") << 300.0 << " 7.5 " << (40 + 126) / 2.0;
    QTest::newRow("narrower than 250") << 200.0 << "5.0" << (40 + 76) / 2.0;
    QTest::newRow("long") << 400.0 << " 10.0 " << -1.0;
}

void tst_OvGraphicsCompass::radiusText()
{
    QFETCH(qreal, width);
    QFETCH(QString, text);
    QFETCH(qreal, centreX);
    OvGraphicsCompass *compass = compassOnPage();
    compass->setRect(QRectF(compass->rect().topLeft(), QSizeF(width, 48)));
    const qreal left = compass->rect().left();
    // Shown while the hinge is held.
    const QPointF hinge = compass->hingeRect().center();
    sendMouse(compass, QEvent::GraphicsSceneMousePress, hinge, hinge);
    const QList<OvRecordedText> texts = textsOf(compass);
    sendMouse(compass, QEvent::GraphicsSceneMouseRelease, hinge, hinge);
    const auto found = std::find_if(texts.begin(), texts.end(), [&text](const OvRecordedText &t) {
        return t.text == text;
    });
    QVERIFY2(found != texts.end(), qPrintable(texts.isEmpty() ? QString() : texts.first().text));
    if (centreX >= 0)
        QVERIFY2(qAbs(found->centreX - left - centreX) < 0.5, qPrintable(QString::number(found->centreX - left)));
    else
        QVERIFY(found->centreX - left > compass->hingeRect().right() - left);
    // Not shown when the compass is only lying there.
    QVERIFY(textsOf(compass).isEmpty());
}

void tst_OvGraphicsCompass::lead_data()
{
    QTest::addColumn<int>("widthIndex");
    QTest::addColumn<int>("thickness");
    QTest::newRow("fine") << 0 << 2;
    QTest::newRow("medium") << 1 << 4;
    QTest::newRow("strong") << 2 << 8;
}

void tst_OvGraphicsCompass::lead()
{
    QFETCH(int, widthIndex);
    QFETCH(int, thickness);
    QCOMPARE(OvGraphicsCompass::leadThickness(widthIndex), thickness);
    // The user's pen width shapes the pencil's tip.
    OvTestEnvironment::setTool(0, OvStylusTool::Pen);
    OvDrawingController::drawingController(0)->setLineWidthIndex(widthIndex);
    QCOMPARE(OvSettings::settings()->currentPenWidthIndex(0), widthIndex);
    OvGraphicsCompass compass;
    const QRectF tip = compass.shape().intersected([] {
        QPainterPath beyondBase;
        beyondBase.addRect(QRectF(288, -20, 20, 48));
        return beyondBase;
    }()).boundingRect();
    QVERIFY2(qAbs(tip.height() - thickness) < 0.01, qPrintable(QString::number(tip.height())));
}

void tst_OvGraphicsCompass::otherToolsPassItBy_data()
{
    QTest::addColumn<int>("tool");
    QTest::newRow("pen") << int(OvStylusTool::Pen);
    QTest::newRow("marker") << int(OvStylusTool::Marker);
    QTest::newRow("eraser") << int(OvStylusTool::Eraser);
    QTest::newRow("hand") << int(OvStylusTool::Hand);
}

void tst_OvGraphicsCompass::otherToolsPassItBy()
{
    QFETCH(int, tool);
    OvGraphicsCompass *compass = compassOnPage();
    OvTestEnvironment::setTool(0, tool);
    const QTransform before = compass->transform();
    const QRectF rect = compass->rect();
    const QPointF pos = compass->pos();
    sendHover(compass, QEvent::GraphicsSceneHoverEnter, QPointF(150, 4));
    QVERIFY(!compass->buttonsShown());
    QVERIFY(!compass->hasCursor());
    turnPencil(compass, {90});
    drag(compass, compass->hingeRect().center(), compass->hingeRect().center() + QPointF(0, 100));
    drag(compass, compass->resizeButtonRect().center(), compass->resizeButtonRect().center() + QPointF(-60, 0));
    moveBody(compass, QPointF(100, 4), QPointF(0, 100));
    QCOMPARE(compass->transform(), before);
    QCOMPARE(compass->rect(), rect);
    QCOMPARE(compass->pos(), pos);
    QCOMPARE(compass->turnCounter(), 0.0);
    QCOMPARE(inkOf(mScene.get()).size(), 0);
    QVERIFY(compass->isVisible());
}

void tst_OvGraphicsCompass::closeHides()
{
    OvGraphicsCompass *compass = compassOnPage();
    QSignalSpy hidden(compass, &OvGraphicsCompass::hidden);
    mScene->setModified(false);
    const QPointF close = compass->closeButtonRect().center();
    drag(compass, close, close, 1);
    QVERIFY(!compass->isVisible());
    QCOMPARE(hidden.count(), 1);
    QCOMPARE(compass->scene(), mScene.get());
    QVERIFY(mScene->isModified());
}

QTEST_MAIN(tst_OvGraphicsCompass)
#include "tst_OvGraphicsCompass.moc"
