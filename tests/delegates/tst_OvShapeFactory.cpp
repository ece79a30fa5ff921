/*
 * Drives the shape factory with hand-made mouse events and checks the items that appear in a real
 * scene. Each test chooses a shape or a setting for a user index, then presses, moves and releases
 * at scene points, and reads the result back through shapes() or onlyShape(). The factory finds
 * its scene and view through the board of the shared test environment, so init() wires these up
 * before making the factory and cleanup() takes them down in reverse. Stylus tools belong to the
 * drawing controller of each user, and changing one can end a drawing in progress.
 */
#include "OvTestEnvironment.h"

#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "delegates/OvEditableGraphicsPolygonItem.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "delegates/OvGraphicsFreehandItem.h"
#include "delegates/OvShapeFactory.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QtTest>

#include <memory>

// Drawing shapes from the pointer, the users' settings and what they change.
class tst_OvShapeFactory : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    // The view does not own the scene it shows, so both are held here. Declaration order makes the
    // factory go first and the environment last if cleanup() has not already released them.
    std::unique_ptr<OvGraphicsScene> mScene;
    std::unique_ptr<QGraphicsView> mView;
    std::unique_ptr<OvShapeFactory> mFactory;

    // Calls the factory's handlers directly instead of posting to the view, so points outside the
    // 400 x 400 viewport work as well. mapFromScene() rounds to whole pixels; the tests therefore
    // use whole coordinates. Moves and releases also carry the left button, unlike the events of a
    // real mouse.
    void mouse(QEvent::Type type, const QPointF &scenePoint, int user = 0)
    {
        QMouseEvent event(type, mView->mapFromScene(scenePoint), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        if (type == QEvent::MouseButtonPress)
            mFactory->onMousePress(&event, user);
        else if (type == QEvent::MouseMove)
            mFactory->onMouseMove(&event, user);
        else
            mFactory->onMouseRelease(&event, user);
    }
    void press(const QPointF &p, int user = 0) { mouse(QEvent::MouseButtonPress, p, user); }
    void move(const QPointF &p, int user = 0) { mouse(QEvent::MouseMove, p, user); }
    void release(const QPointF &p, int user = 0) { mouse(QEvent::MouseButtonRelease, p, user); }
    // The last point is sent twice, once as a move and once as the release, so a shape has its
    // final size before the button goes up. The list must not be empty.
    void drag(const QList<QPointF> &points, int user = 0)
    {
        press(points.first(), user);
        for (int i = 1; i < points.size(); ++i)
            move(points.at(i), user);
        release(points.last(), user);
    }
    // No move is sent between press and release; that is what sets a click apart from a drag to
    // the same point.
    void click(const QPointF &p, int user = 0)
    {
        press(p, user);
        release(p, user);
    }

    // The shapes on the page, handles and decorations left out.
    QList<QGraphicsItem *> shapes() const
    {
        QList<QGraphicsItem *> found;
        // The scene lists items from the topmost down, not in the order they were drawn, so tests
        // with several shapes search by type rather than by index.
        const QList<QGraphicsItem *> items = mScene->items();
        for (QGraphicsItem *item : items) {
            if (isShapeItem(item))
                found << item;
        }
        return found;
    }
    // Null means either that the page does not hold exactly one shape or that the shape is of
    // another type. One QVERIFY on the result therefore checks both the count and the type.
    template<typename T> T *onlyShape() const
    {
        const QList<QGraphicsItem *> found = shapes();
        return found.size() == 1 ? dynamic_cast<T *>(found.first()) : nullptr;
    }
    int tool(int user) const { return OvDrawingController::drawingController(user)->stylusTool(); }

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }

    void init()
    {
        // The environment outlives the tests, so what the previous one changed in it is reset
        // before the new scene and view are made.
        mEnvironment->reset();
        mScene.reset(new OvGraphicsScene(nullptr, false));
        // A fixed rectangle keeps the scene from growing as items are added, which would shift the
        // view's mapping from scene to viewport in the middle of a drag.
        mScene->setSceneRect(-500, -500, 1000, 1000);
        mView.reset(new QGraphicsView(mScene.get()));
        mView->resize(400, 400);
        mEnvironment->board.scene = mScene.get();
        mEnvironment->board.control = mView.get();
        // Made only after the board knows its scene and view, so the factory never starts without
        // them.
        mFactory.reset(new OvShapeFactory);
        mFactory->init(mView.get());
    }

    void cleanup()
    {
        // The factory goes while the scene and view still exist. The board's pointers are then
        // cleared before the objects behind them are destroyed.
        mFactory.reset();
        mEnvironment->board.control = nullptr;
        mEnvironment->board.scene = nullptr;
        mView.reset();
        mScene.reset();
    }

    void normalizedRectCoversTheSameArea_data()
    {
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<QRectF>("normalized");
        // Built from two corners, the rectangle has width 10 - 50 = -40 and height 10 - 40 = -30.
        // The normalized one starts at the other corner with both signs turned.
        QTest::newRow("up left") << QRectF(QPointF(50, 40), QPointF(10, 10)) << QRectF(10, 10, 40, 30);
        QTest::newRow("up right") << QRectF(QPointF(10, 40), QPointF(50, 10)) << QRectF(10, 10, 40, 30);
        QTest::newRow("down left") << QRectF(QPointF(50, 10), QPointF(10, 40)) << QRectF(10, 10, 40, 30);
        QTest::newRow("down right") << QRectF(10, 10, 40, 30) << QRectF(10, 10, 40, 30);
        // A zero side leaves the other one as it was.
        QTest::newRow("exactly left") << QRectF(QPointF(50, 10), QPointF(10, 10)) << QRectF(50, 10, -40, 0);
    }
    void normalizedRectCoversTheSameArea()
    {
        QFETCH(QRectF, rect);
        QFETCH(QRectF, normalized);
        QCOMPARE(OvShapeFactory::normalizedRect(rect), normalized);
    }

    void choosingAShapeTurnsShapeDrawingOn()
    {
        // Passing false chooses nothing: the pen stays the tool and the drag below adds no shape.
        mFactory->createEllipse(false, 0);
        QCOMPARE(mFactory->shapeKind(0), int(OvShapeFactory::NoShape));
        QCOMPARE(tool(0), int(OvStylusTool::Pen));
        drag({QPointF(0, 0), QPointF(40, 40)});
        QVERIFY(shapes().isEmpty());

        mFactory->createEllipse(true, 0);
        QCOMPARE(tool(0), int(OvStylusTool::ShapeDrawing));
        QVERIFY(mFactory->isCreationActive(0));
        drag({QPointF(0, 0), QPointF(40, 20)});
        auto *ellipse = onlyShape<Ov3HEditableGraphicsEllipseItem>();
        QVERIFY(ellipse);
        QCOMPARE(ellipse->rect(), QRectF(0, 0, 40, 20));

        // Another tool ends shape drawing.
        OvTestEnvironment::setTool(0, OvStylusTool::Selector);
        QVERIFY(!mFactory->isCreationActive(0));
        drag({QPointF(100, 100), QPointF(140, 140)});
        QCOMPARE(shapes().size(), 1);
    }

    // User 0 asks for five corners, then user 1 asks for three, and user 0's next shape has three.
    // The count is one value for both users, unlike stroke settings, and the last call wins.
    void theVertexCountIsShared()
    {
        mEnvironment->board.split = 1;
        mFactory->createRegularPolygon(5, 0);
        mFactory->createRegularPolygon(3, 1);
        drag({QPointF(0, 0), QPointF(60, 60)});
        auto *shape = onlyShape<OvEditableGraphicsRegularShapeItem>();
        QVERIFY(shape);
        QCOMPARE(shape->nVertices(), 3);
        QCOMPARE(shape->startPoint(), QPointF(0, 0));
    }

    void draggedRectanglesEndWithPositiveSizes_data()
    {
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("down right") << QPointF(10, 10) << QPointF(60, 40) << QRectF(10, 10, 50, 30);
        QTest::newRow("up left") << QPointF(60, 40) << QPointF(10, 10) << QRectF(10, 10, 50, 30);
        QTest::newRow("up right") << QPointF(10, 40) << QPointF(60, 10) << QRectF(10, 10, 50, 30);
        // The exception to the rows above: with no height the width stays negative, as in
        // normalizedRect(). Code that reads rect() of a drawn shape must be ready for this.
        QTest::newRow("exactly left") << QPointF(60, 10) << QPointF(10, 10) << QRectF(60, 10, -50, 0);
    }
    void draggedRectanglesEndWithPositiveSizes()
    {
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QFETCH(QRectF, rect);
        mFactory->createRectangle(true, 0);
        // The halfway move makes the shape pass through an intermediate size, so the result has to
        // come from the last point. For the first row the moves go to (35, 25) and (60, 40).
        drag({from, (from + to) / 2, to});
        auto *shape = onlyShape<Ov3HEditableGraphicsRectItem>();
        QVERIFY(shape);
        QCOMPARE(shape->rect(), rect);
        // The release ends the drawing; a shape still held here would be taken up by later mouse
        // events.
        QVERIFY(!mFactory->currentShape());
    }

    void aClickWithoutADragLeavesNoShape()
    {
        mFactory->createRectangle(true, 0);
        click(QPointF(20, 20));
        QVERIFY(shapes().isEmpty());
        mFactory->createLine(true, 0);
        click(QPointF(20, 20));
        QVERIFY(shapes().isEmpty());

        // A polygon takes its first point from a click and stays in creation.
        mFactory->createPolygon(true, 0);
        // One path element is the bare starting point, with no line yet. The release does not
        // finish a polygon, which is why the factory still holds it as the current shape.
        click(QPointF(20, 20));
        auto *polygon = onlyShape<OvEditableGraphicsPolygonItem>();
        QVERIFY(polygon);
        QVERIFY(polygon->isInCreationMode());
        QCOMPARE(polygon->path().elementCount(), 1);
        QCOMPARE(mFactory->currentShape(), polygon);
    }

    void shapesTakeTheUsersStrokeAndArrows()
    {
        mEnvironment->board.split = 1;
        mFactory->createLine(true, 1);
        // Nothing has been drawn yet, so these calls only store settings for user 1, and the drag
        // that follows picks them up.
        mFactory->setStrokeColor(Qt::red, 1);
        mFactory->setThickness(7, 1);
        mFactory->setEndArrowType(OvAbstractGraphicsPathItem::Arrow, 1);
        drag({QPointF(0, 0), QPointF(100, 50)}, 1);
        auto *line = onlyShape<OvEditableGraphicsLineItem>();
        QVERIFY(line);
        QCOMPARE(line->pen().color(), QColor(Qt::red));
        QCOMPARE(line->pen().width(), 7);
        QCOMPARE(line->endArrowType(), int(OvAbstractGraphicsPathItem::Arrow));
        // The two ends of a line are set separately: giving the end an arrow leaves the start
        // bare.
        QCOMPARE(line->startArrowType(), int(OvAbstractGraphicsPathItem::NoArrow));

        // User 0 kept the defaults and round dots stay dots.
        mFactory->setStrokeStyle(Qt::CustomDashLine, 0);
        mFactory->createRectangle(true, 0);
        line->setSelected(false);
        drag({QPointF(200, 200), QPointF(250, 250)});
        // The page now holds a line and a rectangle, so onlyShape() would return null and the
        // rectangle is looked up by type.
        Ov3HEditableGraphicsRectItem *rect = nullptr;
        for (QGraphicsItem *item : shapes()) {
            if (auto *found = dynamic_cast<Ov3HEditableGraphicsRectItem *>(item))
                rect = found;
        }
        QVERIFY(rect);
        QCOMPARE(rect->pen().width(), 3);
        QCOMPARE(rect->pen().color(), QColor(Qt::black));
        QCOMPARE(rect->pen().capStyle(), Qt::RoundCap);
        QCOMPARE(rect->pen().dashPattern(), OvShapeFactory::dashPattern());
    }

    void polygonsCloseNearTheirStartAndEndNearTheirLastPoint_data()
    {
        QTest::addColumn<QPointF>("last");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("openEnded");
        // The fourth click is about 7 units from the start (0, 0), near enough to close the
        // polygon without having to hit the point exactly.
        QTest::newRow("near the start") << QPointF(5, 5) << true << false;
        // This click is about 1.4 units from the third vertex (100, 100) and far from the start,
        // so the polygon ends as an open line.
        QTest::newRow("near the last vertex") << QPointF(101, 101) << false << true;
    }
    void polygonsCloseNearTheirStartAndEndNearTheirLastPoint()
    {
        QFETCH(QPointF, last);
        QFETCH(bool, closed);
        QFETCH(bool, openEnded);
        mFactory->createPolygon(true, 0);
        for (const QPointF &p : {QPointF(0, 0), QPointF(100, 0), QPointF(100, 100), last})
            click(p);
        auto *polygon = onlyShape<OvEditableGraphicsPolygonItem>();
        QVERIFY(polygon);
        QCOMPARE(polygon->isClosed(), closed);
        QCOMPARE(polygon->isOpenEnded(), openEnded);
        // Both ways of ending let go of the polygon. If one did not, the click at (300, 300) would
        // extend the old polygon instead of starting a second.
        QVERIFY(!mFactory->currentShape());
        // The next press starts another polygon.
        click(QPointF(300, 300));
        QCOMPARE(shapes().size(), 2);
    }

    void aPolygonWithOnePointIsDroppedByTheNextTool()
    {
        mFactory->createPolygon(true, 0);
        click(QPointF(20, 20));
        QCOMPARE(shapes().size(), 1);
        // The change of tool alone removes the unfinished polygon, before setTool() returns; no
        // further mouse event is needed.
        OvTestEnvironment::setTool(0, OvStylusTool::Pen);
        QVERIFY(shapes().isEmpty());
        QVERIFY(!mFactory->currentShape());
    }

    void freehandStrokesEndingNearTheirStartAreClosedAndFilled_data()
    {
        QTest::addColumn<QPointF>("end");
        QTest::addColumn<bool>("filled");
        // (4, 3) lies 5 units from the start, which counts as back at it; (60, 60) in the next row
        // is about 85 away, so that stroke stays open and gets no fill although a full fill is
        // set.
        QTest::newRow("back at the start") << QPointF(4, 3) << true;
        QTest::newRow("far from the start") << QPointF(60, 60) << false;
    }
    void freehandStrokesEndingNearTheirStartAreClosedAndFilled()
    {
        QFETCH(QPointF, end);
        QFETCH(bool, filled);
        mFactory->setFillType(OvShapeFactory::Full, 0);
        mFactory->setFillFirstColor(Qt::green, 0);
        mFactory->createPen(true, 0);
        drag({QPointF(0, 0), QPointF(50, 0), QPointF(50, 50), QPointF(1, 50), end});
        auto *freehand = onlyShape<OvGraphicsFreehandItem>();
        QVERIFY(freehand);
        QVERIFY(!freehand->isInCreationMode());
        QCOMPARE(freehand->hasFillColor(), filled);
        if (filled) {
            QCOMPARE(freehand->brush().color(), QColor(Qt::green));
            const QPainterPath path = freehand->path();
            // The closed path ends exactly on the starting point, not at (4, 3) where the pointer
            // was released.
            QCOMPARE(OvAbstractGraphicsPathItem::elementPoint(path, path.elementCount() - 1), QPointF(0, 0));
        }
        // A slow stroke takes no point closer than 3 to the path's end.
        drag({QPointF(200, 200), QPointF(201, 201), QPointF(202, 200), QPointF(260, 200)});
        QCOMPARE(shapes().size(), 2);
        for (QGraphicsItem *item : shapes()) {
            // The cast holds because freehand is the only kind drawn in this test; the first
            // stroke is told apart by its address.
            auto *path = static_cast<OvGraphicsFreehandItem *>(item);
            if (path != freehand)
                QCOMPARE(path->path().elementCount(), 2);
        }
    }

    void theGradientSpansTheFinalShape()
    {
        mFactory->setFillType(OvShapeFactory::Gradient, 0);
        mFactory->setFillFirstColor(Qt::red, 0);
        mFactory->setFillSecondColor(Qt::blue, 0);
        mFactory->createRectangle(true, 0);
        // The rectangle is 20 wide after the first move and 120 at the end. A gradient computed
        // once at the start of the drag would fail the check on its final stop.
        drag({QPointF(0, 0), QPointF(20, 20), QPointF(120, 60)});
        auto *rect = onlyShape<Ov3HEditableGraphicsRectItem>();
        QVERIFY(rect);
        const auto *gradient = static_cast<const QLinearGradient *>(rect->brush().gradient());
        QVERIFY(gradient);
        QCOMPARE(gradient->type(), QGradient::LinearGradient);
        // From the left edge to the right edge of the final shape, pen or no pen.
        const QRectF bounds = rect->boundingRect();
        QCOMPARE(gradient->start().y(), gradient->finalStop().y());
        // The ends may lie anywhere between the shape's edge and its bounding rectangle, which is
        // wider by the pen's margin, so the check does not depend on which of the two the gradient
        // was measured from.
        QVERIFY(gradient->start().x() >= bounds.left() && gradient->start().x() <= 0);
        QVERIFY(gradient->finalStop().x() >= 120 && gradient->finalStop().x() <= bounds.right());
        QCOMPARE(gradient->stops().first().second, QColor(Qt::red));
        QCOMPARE(gradient->stops().last().second, QColor(Qt::blue));
    }

    void settingsChangeEverySelectedShape()
    {
        mEnvironment->board.split = 1;
        mFactory->createRectangle(true, 0);
        drag({QPointF(0, 0), QPointF(50, 50)});
        mFactory->createLine(true, 0);
        drag({QPointF(200, 0), QPointF(300, 0)});
        auto *picture = mScene->addPixmap(QPixmap(10, 10), nullptr);
        // Pixmap items are not selectable by default, and setSelected() has no effect on such
        // items. The selected picture makes the setters meet an item that is not a shape.
        picture->setFlag(QGraphicsItem::ItemIsSelectable, true);
        for (QGraphicsItem *item : shapes())
            item->setSelected(true);
        picture->setSelected(true);

        // The fill type alone changes nothing; the colour after it does.
        mFactory->setFillType(OvShapeFactory::Diagonal, 1);
        for (QGraphicsItem *item : shapes()) {
            if (auto *rect = dynamic_cast<Ov3HEditableGraphicsRectItem *>(item))
                QCOMPARE(rect->brush().style(), Qt::SolidPattern);
        }
        mFactory->setFillFirstColor(Qt::darkGreen, 1);
        // User 1's thickness also reaches the shapes in user 0's strip.
        mFactory->setThickness(8, 1);
        mFactory->setStartArrowType(OvAbstractGraphicsPathItem::RoundArrow, 1);
        for (QGraphicsItem *item : shapes()) {
            // Unchecked cast: shapes() leaves the picture out, and the rectangle and the line are
            // the only shapes drawn here.
            auto *shape = static_cast<OvAbstractGraphicsItem *>(item);
            QCOMPARE(shape->pen().width(), 8);
            if (auto *rect = dynamic_cast<Ov3HEditableGraphicsRectItem *>(item)) {
                QCOMPARE(rect->brush().style(), Qt::TexturePattern);
                QCOMPARE(rect->fillPattern(), int(OvAbstractGraphicsItem::DiagonalPattern));
                QCOMPARE(rect->brush().color(), QColor(Qt::darkGreen));
            } else {
                auto *line = dynamic_cast<OvEditableGraphicsLineItem *>(item);
                QVERIFY(line);
                QCOMPARE(line->startArrowType(), int(OvAbstractGraphicsPathItem::RoundArrow));
            }
        }
        // The selected shapes of both users changed, but the stored value only for user 1: the
        // next shape of user 0 would again be 3 wide.
        QCOMPARE(mFactory->thickness(1), 8);
        QCOMPARE(mFactory->thickness(0), 3);
    }

    void fillModeFillsTheShapeUnderThePress()
    {
        mFactory->createRectangle(true, 0);
        drag({QPointF(0, 0), QPointF(50, 50)});
        auto *picture = mScene->addPixmap(QPixmap(10, 10), nullptr);
        // Away from the rectangle at 0 to 50, so that each press below hits exactly one item:
        // (205, 205) the picture, (25, 25) the rectangle.
        picture->setPos(200, 200);
        mFactory->setFillType(OvShapeFactory::Full, 0);
        mFactory->setFillFirstColor(Qt::yellow, 0);
        mFactory->prepareChangeFill(0);
        QCOMPARE(tool(0), int(OvStylusTool::Fill));
        QCOMPARE(mFactory->shapeKind(0), int(OvShapeFactory::NoShape));

        // Cleared so that the flag read after the call can only come from changeFillColor(), not
        // from the drawing above.
        mScene->setModified(false);
        mFactory->changeFillColor(QPointF(205, 205), 0);
        QVERIFY(mScene->isModified());
        mFactory->changeFillColor(QPointF(25, 25), 0);
        auto *rect = onlyShape<Ov3HEditableGraphicsRectItem>();
        QVERIFY(rect);
        QCOMPARE(rect->brush().color(), QColor(Qt::yellow));
        // Presses in fill mode draw nothing.
        drag({QPointF(100, 100), QPointF(150, 150)});
        QCOMPARE(shapes().size(), 1);
    }

    void aClosedPolygonReturnsToCreationForTheUserOfItsStrip()
    {
        QAction polygonAction;
        polygonAction.setCheckable(true);
        mEnvironment->board.polygon = &polygonAction;
        mEnvironment->board.split = 1;
        // The index is asked from the board for the place where the polygon starts, so the test
        // does not depend on how the strips are numbered.
        const int user = mEnvironment->board.userIndexAt(250, 0);
        mFactory->createPolygon(true, user);
        // The last click is about 2.8 units from the start (250, 0) and closes the polygon.
        for (const QPointF &p : {QPointF(250, 0), QPointF(350, 0), QPointF(350, 100), QPointF(252, 2)})
            click(p, user);
        auto *polygon = onlyShape<OvEditableGraphicsPolygonItem>();
        QVERIFY(polygon);
        QVERIFY(polygon->isClosed());
        // returnToCreationMode() gets no user, only the polygon. Its position is set to the point
        // whose strip gave the index above, so that both lead to the same user.
        polygon->setPos(250, 0);
        polygon->setSelected(true);
        // Leaves shape drawing first; otherwise the checks for the tool below would pass without
        // returnToCreationMode() doing anything.
        OvTestEnvironment::setTool(user, OvStylusTool::Selector);

        mFactory->returnToCreationMode(polygon);
        QCOMPARE(tool(user), int(OvStylusTool::ShapeDrawing));
        QVERIFY(polygonAction.isChecked());
        QVERIFY(!polygon->isClosed());
        QVERIFY(polygon->isInCreationMode());
        QVERIFY(!polygon->isSelected());
        QCOMPARE(mFactory->currentShape(), polygon);
        QCOMPARE(mFactory->shapeKind(user), int(OvShapeFactory::Polygon));
        // Counted after reopening, so the test does not rely on how many elements closing or
        // reopening the path adds or removes.
        const int before = polygon->path().elementCount();
        // Far from both the start and the last vertex, so the click adds one vertex to the
        // reopened polygon and neither ends it nor starts another.
        click(QPointF(700, 300), user);
        QCOMPARE(shapes().size(), 1);
        QCOMPARE(polygon->path().elementCount(), before + 1);
    }
};

QTEST_MAIN(tst_OvShapeFactory)
#include "tst_OvShapeFactory.moc"
