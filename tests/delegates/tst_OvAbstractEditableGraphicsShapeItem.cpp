/*
 * Checks the editable shapes and their resize handles in two ways. Geometry tests put a handle
 * somewhere and call updateHandle() on the shape, without a scene. The others send mouse events to
 * a scene, which finds the item under the pointer and passes it the moves and the release that
 * follow. Selection, focus and edit mode are tested in an OvGraphicsScene that has to be activated
 * first. One environment serves the whole run and is reset before each test.
 */
#include "OvTestEnvironment.h"

#include "delegates/DelegateButton.h"
#include "delegates/Ov1HEditableGraphicsCircleItem.h"
#include "delegates/Ov1HEditableGraphicsSquareItem.h"
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvDiagonalHandle.h"
#include "delegates/OvFreeHandle.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvHorizontalHandle.h"
#include "delegates/OvVerticalHandle.h"
#include "scene/OvGraphicsScene.h"

#include <QGraphicsRectItem>
#include <QGraphicsSceneMouseEvent>
#include <QtTest>

#include <memory>

namespace {
// Sends one left-button event with scene positions only; the scene maps them to the receiving
// item's coordinates. As in Qt's own events, a move names no causing button but has the left one
// held, and a release names the left one with none held.
void send(QGraphicsScene *scene, QEvent::Type type, const QPointF &at, const QPointF &last, const QPointF &down)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setLastScenePos(last);
    event.setButtonDownScenePos(Qt::LeftButton, down);
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    event.setAccepted(false);
    QCoreApplication::sendEvent(scene, &event);
}

// A press at from, moves by the offset in ten steps, a release.
void drag(QGraphicsScene *scene, const QPointF &from, const QPointF &offset)
{
    send(scene, QEvent::GraphicsSceneMousePress, from, from, from);
    QPointF last = from;
    // A null offset skips the moves altogether. Otherwise an offset of (40, 30) goes in steps of
    // (4, 3), where last follows the pointer and the place of the press stays at from.
    for (int i = 1; i <= 10 && !offset.isNull(); ++i) {
        const QPointF at = from + offset * i / 10.0;
        send(scene, QEvent::GraphicsSceneMouseMove, at, last, from);
        last = at;
    }
    send(scene, QEvent::GraphicsSceneMouseRelease, last, last, from);
}

// Press and release fall on the same spot with no move between them, which is what the shapes take
// for a click.
void click(QGraphicsScene *scene, const QPointF &at)
{
    drag(scene, at, QPointF());
}

// An item's hasFocus() is false while its scene is inactive. No view is there to activate the
// scene, so the tests send the event themselves, before the first click.
void activate(QGraphicsScene *scene)
{
    QEvent event(QEvent::WindowActivate);
    QCoreApplication::sendEvent(scene, &event);
}

// For shapes that have a delegate with a frame; neither pointer is checked.
bool frameShown(const OvAbstractGraphicsItem &shape)
{
    return shape.delegate()->frame()->isVisible();
}
}

class tst_OvAbstractEditableGraphicsShapeItem : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }
    void init() { mEnvironment->reset(); }

    // The diagonal handle moves by the smaller of the two offsets in both directions: (10, 4)
    // gives (4, 4) and (-10, 4) gives (-10, -10). The horizontal handle drops the y part and the
    // vertical one the x part.
    void handlesMoveInTheirDirection_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QPointF>("moved");
        QTest::newRow("diagonal right") << 0 << QPointF(10, 4) << QPointF(4, 4);
        QTest::newRow("diagonal left") << 0 << QPointF(-10, 4) << QPointF(-10, -10);
        QTest::newRow("horizontal") << 1 << QPointF(10, 7) << QPointF(10, 0);
        QTest::newRow("vertical") << 2 << QPointF(10, 7) << QPointF(0, 7);
        QTest::newRow("free") << 3 << QPointF(10, 7) << QPointF(10, 7);
    }
    void handlesMoveInTheirDirection()
    {
        QFETCH(int, kind);
        QFETCH(QPointF, offset);
        QFETCH(QPointF, moved);
        QGraphicsScene scene;
        auto *parent = new QGraphicsRectItem(0, 0, 10, 10);
        // With the parent away from the origin, scene and parent coordinates differ, so mixing
        // them up would show in the final position.
        parent->setPos(100, 50);
        scene.addItem(parent);
        OvAbstractHandle *handle = nullptr;
        switch (kind) {
        case 0: handle = new OvDiagonalHandle; break;
        case 1: handle = new OvHorizontalHandle; break;
        case 2: handle = new OvVerticalHandle; break;
        default: handle = new OvFreeHandle; break;
        }
        handle->setParentItem(parent);
        handle->setPos(40, 40);
        QCOMPARE(handle->boundingRect(), QRectF(-7, -7, 14, 14));
        // QGraphicsItem::UserType is 65536, so this is UserType + 24.
        QCOMPARE(handle->type(), 65560);
        // The handle's rectangle is centred on its origin, so its scene position, (140, 90), is a
        // point where the press hits it.
        const QPointF from = handle->scenePos();
        send(&scene, QEvent::GraphicsSceneMousePress, from, from, from);
        QVERIFY(handle->isPressed());
        send(&scene, QEvent::GraphicsSceneMouseMove, from + offset, from, from);
        // The release repeats the last position, so it must add nothing to the move.
        send(&scene, QEvent::GraphicsSceneMouseRelease, from + offset, from + offset, from);
        QVERIFY(!handle->isPressed());
        QCOMPARE(handle->pos(), QPointF(40, 40) + moved);
    }

    void handleSetsAndCopies()
    {
        Ov3HEditableGraphicsRectItem rect;
        QCOMPARE(rect.handles().size(), 3);
        QVERIFY(dynamic_cast<OvHorizontalHandle *>(rect.handles().at(0)));
        QVERIFY(dynamic_cast<OvVerticalHandle *>(rect.handles().at(1)));
        QVERIFY(dynamic_cast<OvDiagonalHandle *>(rect.handles().at(2)));
        // A handle's id is its index in the list: 0 horizontal, 1 vertical, 2 diagonal.
        // closedShapeMinimums() picks its handles by these numbers. They are children of the shape
        // and stay hidden until it is edited.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rect.handles().at(i)->id(), i);
            QCOMPARE(rect.handles().at(i)->parentItem(), &rect);
            QCOMPARE(rect.handles().at(i)->editableObject(), static_cast<OvAbstractEditable *>(&rect));
            QVERIFY(!rect.handles().at(i)->isVisible());
        }
        Ov1HEditableGraphicsCircleItem circle;
        QCOMPARE(circle.handles().size(), 1);
        QVERIFY(dynamic_cast<OvDiagonalHandle *>(circle.handle()));
        // The caller owns the copy. It still names the original shape as its editable object, and
        // being declared after rect it is destroyed before it.
        std::unique_ptr<OvItem> copy(rect.diagonalHandle()->deepCopy());
        auto *handleCopy = dynamic_cast<OvDiagonalHandle *>(copy.get());
        QVERIFY(handleCopy);
        QCOMPARE(handleCopy->editableObject(), static_cast<OvAbstractEditable *>(&rect));
    }

    void ellipseDiagonalHandleKeepsTheRatio()
    {
        Ov3HEditableGraphicsEllipseItem ellipse;
        ellipse.setRect(QRectF(0, 0, 200, 100));
        ellipse.diagonalHandle()->setPos(300, 300);
        // Setting the position alone is not enough: updateHandle() reads it, resizes the shape and
        // puts the handles back on the new outline. Here the width grows from 200 to 300, the
        // height follows in proportion from 100 to 150, and the handle's y of 300 is pulled back
        // to 150.
        ellipse.updateHandle(ellipse.diagonalHandle());
        QCOMPARE(ellipse.radiusX(), 150.0);
        QCOMPARE(ellipse.radiusY(), 75.0);
        QCOMPARE(ellipse.diagonalHandle()->pos(), QPointF(300, 150));
        QCOMPARE(ellipse.horizontalHandle()->pos(), QPointF(300, 75));
        QCOMPARE(ellipse.verticalHandle()->pos(), QPointF(150, 150));
        // Below the minimum of 28 nothing changes and the handle jumps back.
        ellipse.horizontalHandle()->setPos(20, 75);
        ellipse.updateHandle(ellipse.horizontalHandle());
        QCOMPARE(ellipse.radiusX(), 150.0);
        QCOMPARE(ellipse.horizontalHandle()->pos(), QPointF(300, 75));
        QCOMPARE(ellipse.center(), QPointF(150, 75));
    }

    void closedShapeMinimums_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("handle");
        QTest::addColumn<QPointF>("to");
        QTest::addColumn<QRectF>("rect");
        // Rectangle 100 x 80 at (0, 0): horizontal handle strictly above 28.
        QTest::newRow("rect x 28") << 0 << 0 << QPointF(28, 40) << QRectF(0, 0, 100, 80);
        QTest::newRow("rect x 29") << 0 << 0 << QPointF(29, 40) << QRectF(0, 0, 29, 80);
        // The vertical handle accepts 28 itself, unlike the horizontal one.
        QTest::newRow("rect y 28") << 0 << 1 << QPointF(50, 28) << QRectF(0, 0, 100, 28);
        // Circle of radius 50.
        QTest::newRow("circle 50,200") << 1 << 0 << QPointF(50, 200) << QRectF(0, 0, 100, 100);
        // The smaller coordinate becomes the diameter, and the results fit a minimum of 28 on the
        // radius: 50 would give 25 and is refused, 60 gives 30 and is taken.
        QTest::newRow("circle 60,200") << 1 << 0 << QPointF(60, 200) << QRectF(0, 0, 60, 60);
        // Square of side 100.
        QTest::newRow("square 29.7,100") << 2 << 0 << QPointF(29.7, 100) << QRectF(0, 0, 29, 29);
        // The side is the smaller coordinate cut to a whole number, so 29.7 became 29 in the row
        // before. A 28 is not above the minimum and leaves the side at 100.
        QTest::newRow("square 28,100") << 2 << 0 << QPointF(28, 100) << QRectF(0, 0, 100, 100);
    }
    void closedShapeMinimums()
    {
        QFETCH(int, kind);
        QFETCH(int, handle);
        QFETCH(QPointF, to);
        QFETCH(QRectF, rect);
        std::unique_ptr<OvAbstractEditableGraphicsShapeItem> shape;
        // The rectangle is read through the concrete type, so each branch keeps its raw pointer in
        // a lambda while shape takes ownership. The lambda may be called only as long as shape
        // holds the object.
        std::function<QRectF()> rectOf;
        if (kind == 0) {
            auto *r = new Ov3HEditableGraphicsRectItem;
            r->setRect(QRectF(0, 0, 100, 80));
            rectOf = [r] { return r->rect(); };
            shape.reset(r);
        } else if (kind == 1) {
            auto *c = new Ov1HEditableGraphicsCircleItem;
            c->setRect(QRectF(0, 0, 100, 100));
            rectOf = [c] { return c->rect(); };
            shape.reset(c);
        } else {
            auto *s = new Ov1HEditableGraphicsSquareItem;
            s->setRect(QRectF(0, 0, 100, 100));
            rectOf = [s] { return s->rect(); };
            shape.reset(s);
        }
        OvAbstractHandle *h = shape->handles().at(handle);
        h->setPos(to);
        shape->updateHandle(h);
        QCOMPARE(rectOf(), rect);
        // The single handle of a circle or square returns to the bottom right corner, even after a
        // refused change. The rectangle's horizontal and vertical handles do not sit at that
        // corner.
        if (kind != 0)
            QCOMPARE(h->pos(), rect.bottomRight());
    }

    void mirroredCircleWhileDrawn()
    {
        Ov1HEditableGraphicsCircleItem circle;
        // Negative sizes stand for drawing up and to the left. The side is the smaller magnitude,
        // 60 of 60 and 70, and keeps its sign; the position stays at the starting corner while the
        // scene rectangle covers 40 to 100.
        circle.setRect(QRectF(100, 100, -60, -70));
        QCOMPARE(circle.radius(), 30.0);
        QCOMPARE(circle.pos(), QPointF(100, 100));
        QCOMPARE(circle.rect(), QRectF(100, 100, -60, -60));
        QCOMPARE(circle.mapRectToScene(circle.boundingRect()), QRectF(40, 40, 60, 60));
        // Normalizing makes the top left corner the position, 100 - 60 = 40, without moving the
        // circle in the scene.
        circle.setRect(circle.rect().normalized());
        QCOMPARE(circle.pos(), QPointF(40, 40));
        QCOMPARE(circle.rect(), QRectF(40, 40, 60, 60));
    }

    void editModeMargins()
    {
        Ov3HEditableGraphicsRectItem rect;
        rect.setRect(QRectF(0, 0, 100, 50));
        Ov3HEditableGraphicsEllipseItem ellipse;
        ellipse.setRect(QRectF(0, 0, 100, 50));
        Ov1HEditableGraphicsSquareItem square;
        // A square takes the smaller side, so 100 x 50 becomes 50 x 50.
        square.setRect(QRectF(0, 0, 100, 50));
        const QRectF r = rect.boundingRect();
        const QRectF e = ellipse.boundingRect();
        const QRectF s = square.boundingRect();
        QCOMPARE(r, QRectF(0, 0, 100, 50));
        QCOMPARE(s, QRectF(0, 0, 50, 50));
        rect.setEditMode(true);
        ellipse.setEditMode(true);
        square.setEditMode(true);
        // The rectangle and the square grow by a handle's full size of 14 on all sides, the
        // ellipse by half of it. The 100 x 50 rectangle becomes 128 x 78, the ellipse 114 x 64.
        QCOMPARE(rect.boundingRect(), r.adjusted(-14, -14, 14, 14));
        QCOMPARE(square.boundingRect(), s.adjusted(-14, -14, 14, 14));
        QCOMPARE(ellipse.boundingRect(), e.adjusted(-7, -7, 7, 7));
    }

    // One continuous story: each step starts from the selection, mode and position that the step
    // before left behind, so steps cannot be reordered or removed on their own.
    void clickProtocol()
    {
        OvGraphicsScene scene(nullptr, false);
        activate(&scene);
        auto *rect = new Ov3HEditableGraphicsRectItem;
        rect->setRect(QRectF(100, 100, 200, 100));
        scene.addItem(rect, true);
        // A first click shows the handles and hides the frame.
        click(&scene, QPointF(150, 150));
        QVERIFY(rect->isSelected());
        QVERIFY(rect->isInEditMode());
        QVERIFY(rect->diagonalHandle()->isVisible());
        // The bottom right corner of the shape: 100 + 200 and 100 + 100.
        QCOMPARE(rect->diagonalHandle()->scenePos(), QPointF(300, 200));
        QVERIFY(!frameShown(*rect));
        QVERIFY(rect->hasFocus());
        // A drag in edit mode moves nothing.
        drag(&scene, QPointF(150, 150), QPointF(40, 30));
        QCOMPARE(rect->pos(), QPointF(100, 100));
        // A release after moves is not a click, so the drag does not toggle edit mode either.
        QVERIFY(rect->isInEditMode());
        // The second click hides the handles and shows the frame.
        click(&scene, QPointF(150, 150));
        QVERIFY(!rect->isInEditMode());
        QVERIFY(!rect->diagonalHandle()->isVisible());
        QVERIFY(frameShown(*rect));
        // A drag outside edit mode moves the shape; the next click edits.
        drag(&scene, QPointF(150, 150), QPointF(40, 30));
        QCOMPARE(rect->pos(), QPointF(140, 130));
        QVERIFY(!rect->isInEditMode());
        click(&scene, QPointF(200, 180));
        QVERIFY(rect->isInEditMode());
        // Dragging the diagonal handle resizes in proportion.
        drag(&scene, rect->diagonalHandle()->scenePos(), QPointF(100, 100));
        // The width grows by the dragged 100 to 300. The height keeps the ratio of 2 to 1 and
        // becomes 150, not the 200 that the pointer's y would give; the top left corner stays.
        QCOMPARE(rect->rect(), QRectF(140, 130, 300, 150));
        // Losing the focus leaves edit mode.
        auto *other = new Ov3HEditableGraphicsRectItem;
        other->setRect(QRectF(600, 600, 50, 50));
        scene.addItem(other, true);
        // Focus is moved by a call, without a click, so it is the loss of focus itself that ends
        // edit mode.
        other->setFocus();
        QVERIFY(!rect->isInEditMode());
        QVERIFY(!rect->diagonalHandle()->isVisible());
    }

    void lockedShapeNeverEditsNorMoves()
    {
        OvGraphicsScene scene(nullptr, false);
        activate(&scene);
        auto *circle = new Ov1HEditableGraphicsCircleItem;
        circle->setRect(QRectF(100, 100, 100, 100));
        // Locked before it joins the scene, so no click reaches it unlocked.
        circle->setData(OvGraphicsItemData::LockedKey, true);
        scene.addItem(circle, true);
        click(&scene, QPointF(150, 150));
        QVERIFY(!circle->isInEditMode());
        click(&scene, QPointF(150, 150));
        // Clicks on an unlocked shape switch edit mode on, off and on again. The checks therefore
        // follow the first and the third click, where a lock without effect would show.
        click(&scene, QPointF(150, 150));
        QVERIFY(!circle->isInEditMode());
        drag(&scene, QPointF(150, 150), QPointF(50, 50));
        QCOMPARE(circle->pos(), QPointF(100, 100));
        QVERIFY(!circle->isInEditMode());
    }
};

QTEST_MAIN(tst_OvAbstractEditableGraphicsShapeItem)
#include "tst_OvAbstractEditableGraphicsShapeItem.moc"
