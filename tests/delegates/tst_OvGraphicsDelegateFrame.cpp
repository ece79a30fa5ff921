/*
 * Drives the frame that surrounds a selected board item with synthetic mouse events and checks
 * what the drags do to the item. The helpers at the top send a press, moves and a release straight
 * to a page and read back angles, corners and matrices within a tolerance. The test class builds a
 * selected item with its frame, aims at a handle's zone or at the bare ring, drags, and compares
 * the item's transform, size, fixed corner and undo stack with worked numbers. The environment's
 * board services and undo stack are shared by the tests, so they are reset before each run. The
 * last test also sends a turned and scaled picture through the page file and back.
 */
#include "OvTestEnvironment.h"
#include "../scene/OvTestItems.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvItemEnums.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSvgItem>
#include <QGraphicsView>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <cmath>
#include <memory>

using Frame = OvGraphicsDelegateFrame;
using Offsets = QList<QPointF>;
using Angles = QList<qreal>;

namespace {

// Sends one left-button event to the page and returns once it is handled, so a check may follow
// directly. Only page coordinates are filled in; no view and no screen position takes part.
void send(QGraphicsScene *scene, QEvent::Type type, const QPointF &at, const QPointF &last, const QPointF &down)
{
    QGraphicsSceneMouseEvent event(type);
    event.setScenePos(at);
    event.setLastScenePos(last);
    event.setButtonDownScenePos(Qt::LeftButton, down);
    // A move names no button as its cause but still reports the left one as held. A release is the
    // reverse: the left button is its cause and none is held any more.
    event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
    event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
    // The event starts out as not accepted, so an accepted state afterwards can only come from
    // whoever handled it.
    event.setAccepted(false);
    QCoreApplication::sendEvent(scene, &event);
}

// A press of the left button on the page, moves through the points, and
// the release at the last, as the board view hands them to the page.
class Drag
{
public:
    // The press is sent on construction, so a test can look at the frame's state between press and
    // first move. There is no release on destruction: the owner must call release(), or the page
    // is left in the middle of a drag.
    Drag(QGraphicsScene *scene, const QPointF &at)
        : mScene(scene)
        , mDown(at)
        , mLast(at)
    {
        send(scene, QEvent::GraphicsSceneMousePress, at, at, at);
    }
    void moveTo(const QPointF &at)
    {
        // The previous point goes out with the event before it is replaced, so the receiver can
        // work from the last step as well as from the press point, which stays the same for the
        // whole drag.
        send(mScene, QEvent::GraphicsSceneMouseMove, at, mLast, mDown);
        mLast = at;
    }
    // The release reports the last point as both the present and the previous one: letting go adds
    // no movement of its own.
    void release() { send(mScene, QEvent::GraphicsSceneMouseRelease, mLast, mLast, mDown); }

private:
    QGraphicsScene *mScene;
    QPointF mDown;
    QPointF mLast;
};

// A whole drag in one call. The offsets are counted from the press point, not from one another:
// {10, 5} and {30, 20} end 30 right and 20 down, not 40 and 25.
void drag(QGraphicsScene *scene, const QPointF &from, const Offsets &offsets)
{
    Drag drag(scene, from);
    for (const QPointF &offset : offsets)
        drag.moveTo(from + offset);
    drag.release();
}

// The middle of a handle's zone in page coordinates. It is mapped through the frame as it stands
// now, so it must be asked for again after a drag that moved, turned or scaled the item.
QPointF zonePoint(const Frame *frame, Frame::Handle handle)
{
    return frame->mapToScene(frame->zoneRect(handle).center());
}

// A point of the ring in no zone and under no button: the top side, three
// quarters along.
QPointF ringPoint(const Frame *frame)
{
    const QRectF r = frame->rect();
    // Half a frame width below the top edge is the middle of the ring's band. The top zone sits
    // round the centre of that side, so three quarters along is clear of it.
    return frame->mapToScene(QPointF(r.left() + 0.75 * r.width(), r.top() + frame->frameWidth() / 2));
}

// The angle of the item's top edge on the page, 0 to 360.
qreal itemAngle(const QGraphicsItem *item)
{
    const QRectF b = item->boundingRect();
    // QLineF counts angles counter-clockwise as seen on the screen, while QTransform::rotate()
    // turns clockwise for positive values. An item given rotate(-20) therefore reads as 20 here.
    return QLineF(item->mapToScene(b.topLeft()), item->mapToScene(b.topRight())).angle();
}

// Absolute difference, with the limit itself still counting as near. The overloads for points and
// transforms below apply it to each part separately.
bool near(qreal a, qreal b, qreal tolerance = 1e-6)
{
    return qAbs(a - b) <= tolerance;
}

bool near(const QPointF &a, const QPointF &b, qreal tolerance = 1e-6)
{
    return near(a.x(), b.x(), tolerance) && near(a.y(), b.y(), tolerance);
}

// The default limit is tighter than for points and holds for the translation as well as for the
// factors. The projective parts of the matrix are not compared.
bool near(const QTransform &a, const QTransform &b, qreal tolerance = 1e-9)
{
    return near(a.m11(), b.m11(), tolerance) && near(a.m12(), b.m12(), tolerance)
        && near(a.m21(), b.m21(), tolerance) && near(a.m22(), b.m22(), tolerance)
        && near(a.dx(), b.dx(), tolerance) && near(a.dy(), b.dy(), tolerance);
}

QString text(const QPointF &p)
{
    return QString("(%1, %2)").arg(p.x()).arg(p.y());
}

// The six numbers of an SVG matrix(...) attribute.
QList<qreal> matrixNumbers(const QString &attribute)
{
    QList<qreal> numbers;
    // Takes what lies between the first opening and the next closing bracket: "matrix(1, 0, 0, 1,
    // 5, 6)" gives "1, 0, 0, 1, 5, 6". A part that is no number becomes 0, and an empty attribute
    // gives a single 0, so callers check the count before using the values.
    const QString inner = attribute.section('(', 1).section(')', 0, 0);
    for (const QString &part : inner.split(','))
        numbers << part.trimmed().toDouble();
    return numbers;
}

} // namespace

// QtTest calls the private slots by name: initTestCase() once, then init() and cleanup() around
// each test function and, where a slot ending in _data supplies a table, around each of its rows.
// A failed check returns from the slot at once.
class tst_OvGraphicsDelegateFrame : public QObject
{
    Q_OBJECT

private:
    // A board item of the picture type, selected on the page, with the
    // frame in the mode given.
    static TestBoardItem *addItem(OvGraphicsScene &scene, const QRectF &rect, const QPointF &pos = QPointF(),
                                  const QTransform &transform = QTransform(), int mode = Frame::ScaleTransform,
                                  bool flippable = true, bool respectRatio = true, bool rotatable = true)
    {
        auto *item = new TestBoardItem(OvGraphicsItemType::PixmapItemType, rect, Qt::red);
        // Qt ignores setSelected(true) on an item without the selectable flag, so the flags have
        // to be set before the selection at the end. ItemSendsGeometryChanges makes Qt tell the
        // item when its position or transform changes.
        item->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable
                       | QGraphicsItem::ItemSendsGeometryChanges);
        item->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
        auto *delegate = new OvGraphicsItemDelegate(item, nullptr, respectRatio, true, false, false);
        item->setDelegate(delegate);
        // The controls are made before the lines below reach for the frame and its buttons.
        delegate->createControls();
        delegate->setFlippable(flippable);
        delegate->setRotatable(rotatable);
        delegate->frame()->setOperationMode(mode);
        // The buttons around the frame lie over some zones of small items;
        // here the zones under them take the presses.
        for (DelegateButton *button : delegate->frameButtons())
            button->setAcceptedMouseButtons(Qt::NoButton);
        scene.addItem(item, true);
        item->setPos(pos);
        // The place is split in two: pos holds where the item was put, the transform its scale,
        // turn and shift. Several tests rely on the split, as they expect a drag to change the
        // transform and leave pos alone.
        item->setTransform(transform);
        item->setSelected(true);
        return item;
    }
    static Frame *frameOf(const TestBoardItem *item) { return item->delegate()->frame(); }

    OvTestBoardServices &board() { return mEnvironment->board; }
    QUndoStack &stack() { return mEnvironment->stack; }

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }
    // The arrow matters: this calls the environment's own reset() and keeps the environment. With
    // a dot it would be the smart pointer's reset(), which destroys it.
    void init() { mEnvironment->reset(); }
    // The rotation test changes this setting. Undoing it here rather than at the end of that test
    // also covers a row that stops early at a failed check.
    void cleanup() { OvSettings::settings()->angleTolerance->reset(); }

    void ringAndZonesKeepTheirSizeOnTheScreen()
    {
        // At zoom 2 the ring and its zones are half as wide on the page and
        // the pictures drawn at half size.
        board().setCurrentZoom(2);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addItem(scene, QRectF(0, 0, 300, 200), QPointF(40, 30));
        Frame *frame = frameOf(item);
        QCOMPARE(frame->frameWidth(), 10.0);
        // The ring adds one frame width on each side of the 300 x 200 item: 300 + 2 x 10 and 200 +
        // 2 x 10.
        QCOMPARE(frame->rect().size(), QSizeF(320, 220));
        const QRectF r = frame->rect();
        QCOMPARE(frame->zoneRect(Frame::CornerHandle), QRectF(r.right() - 10, r.bottom() - 10, 10, 10));
        // Zones on the sides are squares as wide as the ring, centred on their side, hence half a
        // width, 5, back from the middle. The corner zone above fills the bottom-right end of the
        // ring.
        QCOMPARE(frame->zoneRect(Frame::TopHandle), QRectF(r.center().x() - 5, r.top(), 10, 10));
        QCOMPARE(frame->zoneRect(Frame::LeftHandle), QRectF(r.left(), r.center().y() - 5, 10, 10));
        QCOMPARE(frame->handleZone(Frame::RightHandle)->rect(), frame->zoneRect(Frame::RightHandle));
        QGraphicsSvgItem *corner = frame->handlePicture(Frame::CornerHandle);
        // The first matrix entry is the horizontal factor on the page. One half at zoom 2 cancels
        // the zoom, so the picture looks the same size on the screen.
        QCOMPARE(corner->sceneTransform().m11(), 0.5);
        // The corner picture sits in the ring's bottom-right corner.
        const QRectF cornerOnFrame = corner->mapRectToParent(corner->boundingRect());
        QCOMPARE(cornerOnFrame.bottomRight(), r.bottomRight());
        QVERIFY(frame->zoneRect(Frame::CornerHandle).contains(cornerOnFrame));
        // Only the ring takes presses.
        QVERIFY(frame->shape().contains(frame->zoneRect(Frame::TopHandle).center()));
        // The middle of the frame lies over the item itself. It has to stay outside the shape so
        // that presses there can reach what is under the frame.
        QVERIFY(!frame->shape().contains(r.center()));
        // The other tests reckon with zoom 1, where the ring is 20 wide.
        board().setCurrentZoom(1);
    }

    void handlesShownByModeAndLock_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("rotatable");
        // corner, bottom, left, right, top, rotate
        QTest::addColumn<QList<bool>>("shown");
        QTest::newRow("scaled") << int(Frame::ScaleTransform) << false << true
                                << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("resized") << int(Frame::ResizeItem) << false << true
                                 << QList<bool>{true, true, true, true, true, true};
        QTest::newRow("width only") << int(Frame::ResizeWidthOnly) << false << true
                                    << QList<bool>{false, false, true, true, false, true};
        QTest::newRow("no resize handles") << int(Frame::NoResizeHandles) << false << true
                                           << QList<bool>{false, false, false, false, false, true};
        QTest::newRow("not rotatable") << int(Frame::ScaleTransform) << false << false
                                       << QList<bool>{true, true, true, true, true, false};
        QTest::newRow("locked") << int(Frame::ScaleTransform) << true << true
                                << QList<bool>{false, false, false, false, false, false};
    }
    void handlesShownByModeAndLock()
    {
        QFETCH(int, mode);
        QFETCH(bool, locked);
        QFETCH(bool, rotatable);
        QFETCH(QList<bool>, shown);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item =
            addItem(scene, QRectF(0, 0, 300, 200), QPointF(), QTransform(), mode, true, true, rotatable);
        item->delegate()->lock(locked);
        Frame *frame = frameOf(item);
        for (int handle = Frame::CornerHandle; handle <= Frame::RotateHandle; ++handle) {
            // The handle's value is also the index into the expected list, so the list has to
            // follow the order of the enumeration, from the corner to the rotate handle.
            QCOMPARE(frame->handlePicture(Frame::Handle(handle))->isVisible(), shown.at(handle));
            // The rotate handle is checked by its picture alone; a zone item is asked for only
            // with the handles that resize.
            if (handle != Frame::RotateHandle)
                QCOMPARE(frame->handleZone(Frame::Handle(handle))->isVisible(), shown.at(handle));
        }
        // A locked frame is drawn at a third of full opacity, 85 of 255.
        QCOMPARE(frame->brush().color().alpha(), locked ? 85 : 255);
    }

    void pressChoosesTheOperation_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("rotatable");
        // A handle, or -1 for the ring outside the zones.
        QTest::addColumn<int>("handle");
        QTest::addColumn<int>("operation");
        const int scale = Frame::ScaleTransform;
        const QTransform plain;
        // Each of these matrices turns the item over within its own 300 x 200 area. Here x becomes
        // 300 - x, so the item's right edge, x = 300, lands at 0 on the left. The item covers the
        // same place and only the edge under each handle differs.
        const QTransform mirrorX = QTransform(-1, 0, 0, 1, 300, 0);
        const QTransform mirrorY = QTransform(1, 0, 0, -1, 0, 200);
        const QTransform halfTurn = QTransform(-1, 0, 0, -1, 300, 200);
        const auto row = [](const char *name, int mode, const QTransform &transform, bool locked, bool rotatable,
                            int handle, Frame::FrameDrag operation) {
            // The operation is cast because QtTest wants the streamed type to match the column's
            // type exactly, and the column is declared as int.
            QTest::newRow(name) << mode << transform << locked << rotatable << handle << int(operation);
        };
        row("corner", scale, plain, false, true, Frame::CornerHandle, Frame::DragCorner);
        row("bottom", scale, plain, false, true, Frame::BottomHandle, Frame::DragBottomEdge);
        row("left", scale, plain, false, true, Frame::LeftHandle, Frame::DragLeftEdge);
        row("right", scale, plain, false, true, Frame::RightHandle, Frame::DragRightEdge);
        row("top", scale, plain, false, true, Frame::TopHandle, Frame::DragTopEdge);
        row("rotate", scale, plain, false, true, Frame::RotateHandle, Frame::RotateItem);
        row("ring", scale, plain, false, true, -1, Frame::MoveItem);
        // The handle is named by where it is seen, the operation by the item's own edge: mirrored
        // in x, the handle on the left takes hold of the item's right edge.
        row("mirrored x, left", scale, mirrorX, false, true, Frame::LeftHandle, Frame::DragRightEdge);
        row("mirrored x, right", scale, mirrorX, false, true, Frame::RightHandle, Frame::DragLeftEdge);
        row("mirrored x, bottom", scale, mirrorX, false, true, Frame::BottomHandle, Frame::DragBottomEdge);
        row("mirrored y, bottom", scale, mirrorY, false, true, Frame::BottomHandle, Frame::DragTopEdge);
        row("mirrored y, top", scale, mirrorY, false, true, Frame::TopHandle, Frame::DragBottomEdge);
        row("half turn, left", scale, halfTurn, false, true, Frame::LeftHandle, Frame::DragRightEdge);
        row("half turn, top", scale, halfTurn, false, true, Frame::TopHandle, Frame::DragBottomEdge);
        row("resized, corner", Frame::ResizeItem, plain, false, true, Frame::CornerHandle, Frame::DragCorner);
        // Where a mode has no such handle, its place counts as plain ring and a press there moves
        // the item. The same goes for the rotate handle of an item that cannot be rotated; a
        // locked item starts no operation at all.
        row("width only, corner", Frame::ResizeWidthOnly, plain, false, true, Frame::CornerHandle, Frame::MoveItem);
        row("width only, top", Frame::ResizeWidthOnly, plain, false, true, Frame::TopHandle, Frame::MoveItem);
        row("width only, bottom", Frame::ResizeWidthOnly, plain, false, true, Frame::BottomHandle, Frame::MoveItem);
        row("width only, left", Frame::ResizeWidthOnly, plain, false, true, Frame::LeftHandle, Frame::DragLeftEdge);
        row("no handles, corner", Frame::NoResizeHandles, plain, false, true, Frame::CornerHandle, Frame::MoveItem);
        row("no handles, right", Frame::NoResizeHandles, plain, false, true, Frame::RightHandle, Frame::MoveItem);
        row("no handles, rotate", Frame::NoResizeHandles, plain, false, true, Frame::RotateHandle, Frame::RotateItem);
        row("not rotatable", scale, plain, false, false, Frame::RotateHandle, Frame::MoveItem);
        row("locked, corner", scale, plain, true, true, Frame::CornerHandle, Frame::NoDrag);
        row("locked, ring", scale, plain, true, true, -1, Frame::NoDrag);
    }
    void pressChoosesTheOperation()
    {
        QFETCH(int, mode);
        QFETCH(QTransform, transform);
        QFETCH(bool, locked);
        QFETCH(bool, rotatable);
        QFETCH(int, handle);
        QFETCH(int, operation);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item =
            addItem(scene, QRectF(0, 0, 300, 200), QPointF(10, 20), transform, mode, true, true, rotatable);
        item->delegate()->lock(locked);
        Frame *frame = frameOf(item);
        const QPointF at = handle < 0 ? ringPoint(frame) : zonePoint(frame, Frame::Handle(handle));
        Drag press(&scene, at);
        // Checked after the press alone, since the choice is made there and not at the first move.
        QCOMPARE(int(frame->currentDrag()), operation);
        // A locked item does not follow the pointer.
        press.moveTo(at + QPointF(25, 15));
        if (locked)
            QCOMPARE(item->sceneTransform(), transform * QTransform::fromTranslate(10, 20));
        press.release();
        QCOMPARE(int(frame->currentDrag()), int(Frame::NoDrag));
        if (locked)
            QCOMPARE(stack().count(), 0);
    }

    void rotationSnaps_data()
    {
        QTest::addColumn<int>("tolerance");
        // The pointer's turns about the item's centre, counter-clockwise on
        // the screen, and the item's angle after each.
        QTest::addColumn<Angles>("turns");
        QTest::addColumn<Angles>("angles");
        QTest::newRow("43.5 snaps to 45") << 4 << Angles{43.5} << Angles{45};
        QTest::newRow("47 snaps to 45") << 4 << Angles{47} << Angles{45};
        // The rows fit a rule that compares the whole degrees of the pointer's angle with the snap
        // angle. 50 is 5 away from 45, more than the tolerance of 4, and so it stays.
        QTest::newRow("50 stays") << 4 << Angles{50} << Angles{50};
        QTest::newRow("58 snaps to 60") << 4 << Angles{58} << Angles{60};
        QTest::newRow("28 snaps to 30") << 4 << Angles{28} << Angles{30};
        QTest::newRow("3 snaps back to 0") << 4 << Angles{3} << Angles{0};
        // Held at 45 while the pointer stays within the tolerance, then the
        // angle follows the pointer again.
        QTest::newRow("held forwards") << 4 << Angles{45, 1.001, 1.001, 1.001, 1.001, 1.001}
                                       << Angles{45, 45, 45, 45, 45, 50.005};
        // Going back the pointer passes 44.001, 43.002, 42.003 and 41.004, all held. At 40.005 the
        // whole degrees are 40, which is 5 from 45, so it comes free although the real distance is
        // just under 5.
        QTest::newRow("held backwards") << 4 << Angles{45, -0.999, -0.999, -0.999, -0.999, -0.999}
                                        << Angles{45, 45, 45, 45, 45, 40.005};
        QTest::newRow("tolerance 0 snaps the integer part") << 0 << Angles{45.7} << Angles{45};
        // The pointer stands at 45, 45.5 and 46.1. The first two share the whole degree 45 and are
        // held; the third has left it.
        QTest::newRow("tolerance 0 holds below one degree") << 0 << Angles{45, 0.5, 0.6} << Angles{45, 45, 46.1};
        // A quick turn into a snap zone in one move snaps there and goes no
        // farther than the pointer.
        QTest::newRow("one quick turn") << 4 << Angles{20, 23.5, 10} << Angles{20, 45, 53.5};
        // The pointer goes 400 degrees in all, which is read as 40. That is 5 short of 45 and so
        // does not snap.
        QTest::newRow("past a full turn") << 4 << Angles{200, 200} << Angles{200, 40};
    }
    void rotationSnaps()
    {
        QFETCH(int, tolerance);
        QFETCH(Angles, turns);
        QFETCH(Angles, angles);
        OvSettings::settings()->angleTolerance->set(tolerance);
        QGraphicsView view;
        // The board is lent a view that lives on the stack, so that the cursor set during the turn
        // can be read from its viewport. The loan has to end before this function returns.
        board().control = &view;
        OvGraphicsScene scene(nullptr, false);
        // With this position the item's centre falls on the page's origin.
        TestBoardItem *item = addItem(scene, QRectF(0, 0, 300, 200), QPointF(-150, -100));
        Frame *frame = frameOf(item);
        // Taken before the press and used for every later move, so any drift of the item's centre
        // during the turn shows up in the check inside the loop.
        const QPointF centre = frame->sceneBoundingRect().center();
        const QPointF start = zonePoint(frame, Frame::RotateHandle);
        QLineF radius(centre, start);
        const qreal startAngle = radius.angle();
        Drag turn(&scene, start);
        qreal pointer = 0;
        for (int i = 0; i < turns.size(); ++i) {
            pointer += turns.at(i);
            // Changing the angle of a QLineF keeps its start and length and moves its end. The
            // pointer thus travels on a circle round the centre, beginning at the handle itself.
            radius.setAngle(startAngle + pointer);
            turn.moveTo(radius.p2());
            const qreal expected = std::fmod(angles.at(i) + 360, 360);
            const qreal angle = itemAngle(item);
            // Angles either side of a full turn are the same direction. When 0 is expected, a
            // measured 359.99 is near 0 + 360 and passes; the third comparison covers the opposite
            // case.
            QVERIFY2(near(angle, expected, 0.02) || near(angle, expected + 360, 0.02)
                         || near(angle + 360, expected, 0.02),
                     qPrintable(QString("after turn %1: %2, not %3").arg(i).arg(angle).arg(expected)));
            // It turns about its centre, and its frame with it.
            QVERIFY(near(item->sceneBoundingRect().center(), centre, 1e-6));
        }
        // The board's cursor shows the angle while the item turns.
        QCOMPARE(view.viewport()->cursor().pixmap().size(), QSize(45, 30));
        turn.release();
        // The row that snaps back to 0 leaves the item as it was, and such a drag must not put an
        // empty step on the undo stack.
        QCOMPARE(stack().count(), item->transform().isIdentity() ? 0 : 1);
        // The item's scale is left alone.
        QVERIFY(near(std::hypot(item->transform().m11(), item->transform().m12()), 1.0));
        board().control = nullptr;
    }

    void zoneCursorsTurnWithTheFrame()
    {
        // The resize cursors of an angle are made once for every frame: a
        // frame the user turns shows them turned with it, and a frame made
        // afterwards at no angle still shows them upright.
        const QPixmap picture(QStringLiteral(":/images/cursors/resize.png"));
        const auto turned = [&picture](qreal angle) {
            return picture.transformed(QTransform().rotate(angle), Qt::SmoothTransformation).toImage();
        };
        // Converted to an image because QImage can be compared by content, which QPixmap cannot.
        const auto shown = [](const Frame *frame, Frame::Handle handle) {
            return frame->handleZone(handle)->cursor().pixmap().toImage();
        };
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addItem(scene, QRectF(0, 0, 300, 200), QPointF(-150, -100));
        Frame *frame = frameOf(item);
        QCOMPARE(shown(frame, Frame::LeftHandle), turned(0));
        QLineF radius(frame->sceneBoundingRect().center(), zonePoint(frame, Frame::RotateHandle));
        Drag turn(&scene, radius.p2());
        radius.setAngle(radius.angle() + 30);
        turn.moveTo(radius.p2());
        turn.release();
        QVERIFY(near(itemAngle(item), 30, 0.02));
        // One picture serves all handles: unturned for left and right, -90 for top and bottom,
        // -135 for the corner. The item's 30 degrees counter-clockwise are -30 for QTransform,
        // which makes these -30, -120 and -165.
        QCOMPARE(shown(frame, Frame::RightHandle), turned(-30));
        QCOMPARE(shown(frame, Frame::TopHandle), turned(-120));
        QCOMPARE(shown(frame, Frame::CornerHandle), turned(-165));

        item->setSelected(false);
        const Frame *other = frameOf(addItem(scene, QRectF(0, 0, 100, 80), QPointF(300, 0)));
        // These are the same angles without the -30. If the turned frame had altered the shared
        // cursors, they would differ here.
        QCOMPARE(shown(other, Frame::LeftHandle), turned(0));
        QCOMPARE(shown(other, Frame::BottomHandle), turned(-90));
        QCOMPARE(shown(other, Frame::CornerHandle), turned(-135));
    }

    void cornerScales_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("respectRatio");
        QTest::addColumn<QTransform>("transform");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<qreal>("scaleX");
        QTest::addColumn<qreal>("scaleY");
        const QSizeF wide(200, 100);
        const QSizeF small(100, 50);
        // With the ratio kept, both sides get the mean of the two pulls. 20 on a width of 200 asks
        // for 1.1 and nothing on the height for 1.0, which gives 1.05. With a free ratio each side
        // takes its own value, as in the next rows.
        QTest::newRow("kept ratio") << wide << true << QTransform() << QPointF(20, 0) << 1.05 << 1.05;
        QTest::newRow("free ratio") << wide << false << QTransform() << QPointF(20, 0) << 1.1 << 1.0;
        QTest::newRow("free ratio, both") << wide << false << QTransform() << QPointF(-40, 30) << 0.8 << 1.3;
        // 50 x 0.8 = 40 is not more than two frame widths: the item keeps
        // the scale of the move before, half way there.
        QTest::newRow("0.8 refused") << small << true << QTransform() << QPointF(-20, -10) << 0.9 << 0.9;
        // 50 x 0.81 = 40.5, just above the two frame widths of 40.
        QTest::newRow("0.81 accepted") << small << true << QTransform() << QPointF(-19, -9.5) << 0.81 << 0.81;
        // Mirrored, the handle on the visual bottom-right is the item's
        // bottom-left: pulled outwards it still grows the item.
        QTest::newRow("mirrored x") << wide << true << QTransform(-1, 0, 0, 1, 200, 0) << QPointF(20, 0) << 1.05
                                    << 1.05;
        // Turned by 90 degrees: the pointer's offset is read along the item's sides.
        QTest::newRow("quarter turn") << wide << false << QTransform(0, -1, 1, 0, 0, 200) << QPointF(10, -20) << 1.1
                                      << 1.1;
    }
    void cornerScales()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, respectRatio);
        QFETCH(QTransform, transform);
        QFETCH(QPointF, offset);
        QFETCH(qreal, scaleX);
        QFETCH(qreal, scaleY);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addItem(scene, QRectF(QPointF(), size), QPointF(-50, -40), transform,
                                      Frame::ScaleTransform, true, respectRatio);
        Frame *frame = frameOf(item);
        const QTransform before = item->sceneTransform();
        // The item's corner opposite the handle, on the screen.
        const QPointF handle = zonePoint(frame, Frame::CornerHandle);
        QPointF opposite;
        qreal farthest = -1;
        // The fixed corner is found by distance and not by name, since mirroring and turning
        // change which of the item's corners faces the handle. In the mirrored row the handle is
        // at the bottom right of the page, and the item's own (200, 0) is the one farthest from
        // it.
        for (const QPointF &corner : {QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()),
                                      QPointF(size.width(), size.height())}) {
            const qreal distance = QLineF(before.map(corner), handle).length();
            if (distance > farthest) {
                farthest = distance;
                opposite = corner;
            }
        }
        const QPointF fixedBefore = before.map(opposite);
        // The half-way move matters for the refused row: it sets the scale of 0.9 that the item
        // must keep when the full offset is turned down.
        drag(&scene, handle, {offset * 0.5, offset});
        // Scaled along the item's own sides, neither turned nor turned over.
        const QTransform after = item->sceneTransform();
        const QPointF topRight(size.width(), 0);
        const QPointF bottomLeft(0, size.height());
        // A side of the item as it lies on the page, from its own origin to the given corner.
        // Comparing lengths before and after gives the scale along that side even if the item was
        // mirrored or turned to begin with.
        const auto side = [](const QTransform &t, const QPointF &end) { return QLineF(t.map(QPointF()), t.map(end)); };
        const qreal ratioX = side(after, topRight).length() / side(before, topRight).length();
        const qreal ratioY = side(after, bottomLeft).length() / side(before, bottomLeft).length();
        QVERIFY2(near(ratioX, scaleX) && near(ratioY, scaleY),
                 qPrintable(QString("scales %1 and %2").arg(ratioX).arg(ratioY)));
        QVERIFY(near(side(after, topRight).angle(), side(before, topRight).angle()));
        // The determinant changes sign when an item is turned over, so a positive product means
        // that it shows the same face as before.
        QVERIFY(after.determinant() * before.determinant() > 0);
        QVERIFY2(near(item->sceneTransform().map(opposite), fixedBefore, 1e-6),
                 qPrintable("the opposite corner moved to " + text(item->sceneTransform().map(opposite))));
        // The scaling and the shift that holds the opposite corner both went into the transform;
        // the position is left out of it.
        QCOMPARE(item->pos(), QPointF(-50, -40));
    }

    void edgeScales_data()
    {
        QTest::addColumn<bool>("flippable");
        QTest::addColumn<int>("handle");
        QTest::addColumn<Offsets>("moves");
        QTest::addColumn<qreal>("scaleX");
        QTest::addColumn<qreal>("scaleY");
        // The corner of the item (in its coordinates) that stays in place.
        QTest::addColumn<QPointF>("fixed");
        const QPointF topLeft(0, 0);
        const QPointF bottomRight(100, 50);
        // The item is 100 x 50; two frame widths are 40.
        QTest::newRow("right, wider") << false << int(Frame::RightHandle) << Offsets{{30, 0}} << 1.3 << 1.0 << topLeft;
        QTest::newRow("right, narrower") << false << int(Frame::RightHandle) << Offsets{{-50, 0}} << 0.5 << 1.0
                                         << topLeft;
        // The first move leaves a width of 50, which is accepted. The second would leave 30, less
        // than 40, and as this item may not turn over it stays at 50, a scale of 0.5.
        QTest::newRow("right, held at its last width") << false << int(Frame::RightHandle)
                                                       << Offsets{{-50, 0}, {-70, 0}} << 0.5 << 1.0 << topLeft;
        QTest::newRow("left, narrower") << false << int(Frame::LeftHandle) << Offsets{{50, 0}} << 0.5 << 1.0
                                        << bottomRight;
        QTest::newRow("top, taller") << false << int(Frame::TopHandle) << Offsets{{0, -25}} << 1.0 << 1.5
                                     << bottomRight;
        // Only the movement across the edge counts: the 5 to the right is ignored and 10 down
        // makes the height 60 of 50, or 1.2.
        QTest::newRow("bottom, lower") << false << int(Frame::BottomHandle) << Offsets{{5, 10}} << 1.0 << 1.2
                                       << topLeft;
        // A flippable item whose side comes within two frame widths of the
        // other turns over, full size; past it, it is held 40 beyond.
        QTest::newRow("flippable right, turns over") << true << int(Frame::RightHandle) << Offsets{{-70, 0}} << -1.0
                                                     << 1.0 << topLeft;
        // The pointer is 30 past the left edge, short of the 40 needed, so the width is held at 40
        // on the far side: -0.4.
        QTest::newRow("flippable right, held past the left") << true << int(Frame::RightHandle)
                                                             << Offsets{{-130, 0}} << -0.4 << 1.0 << topLeft;
        // The pointer is 150 past the left edge, beyond the held range, and the item follows it:
        // -1.5.
        QTest::newRow("flippable right, far past the left") << true << int(Frame::RightHandle)
                                                            << Offsets{{-250, 0}} << -1.5 << 1.0 << topLeft;
        // 65 up from the bottom of a 50 high item is 15 past the top. Held at 40 beyond, that is
        // -40 / 50 = -0.8.
        QTest::newRow("flippable bottom, held past the top") << true << int(Frame::BottomHandle)
                                                             << Offsets{{0, -65}} << 1.0 << -0.8 << topLeft;
        QTest::newRow("flippable top, turns over") << true << int(Frame::TopHandle) << Offsets{{0, 20}} << 1.0
                                                   << -1.0 << bottomRight;
    }
    void edgeScales()
    {
        QFETCH(bool, flippable);
        QFETCH(int, handle);
        QFETCH(Offsets, moves);
        QFETCH(qreal, scaleX);
        QFETCH(qreal, scaleY);
        QFETCH(QPointF, fixed);
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item =
            addItem(scene, QRectF(0, 0, 100, 50), QPointF(-50, -25), QTransform(), Frame::ScaleTransform, flippable);
        const QPointF fixedBefore = item->mapToScene(fixed);
        drag(&scene, zonePoint(frameOf(item), Frame::Handle(handle)), moves);
        // The item starts without turn or scale, so these two matrix entries are its scales, with
        // a minus sign where it has been turned over.
        const QTransform t = item->transform();
        QVERIFY2(near(t.m11(), scaleX) && near(t.m22(), scaleY),
                 qPrintable(QString("scales %1 and %2").arg(t.m11()).arg(t.m22())));
        QVERIFY2(near(item->mapToScene(fixed), fixedBefore),
                 qPrintable("the fixed corner moved to " + text(item->mapToScene(fixed))));
    }

    void flippedItemScalesFromItsCorner()
    {
        // Turned over by its right side, the item keeps its top-right corner
        // (now the visual top-left) when the corner handle scales it.
        OvGraphicsScene scene(nullptr, false);
        TestBoardItem *item = addItem(scene, QRectF(0, 0, 100, 50), QPointF(-50, -25));
        drag(&scene, zonePoint(frameOf(item), Frame::RightHandle), {{-70, 0}});
        QVERIFY(near(item->transform().m11(), -1));
        const QPointF fixed = item->mapToScene(QPointF(100, 0));
        // The handle is looked up afresh, as the flip has taken the frame to the other side of the
        // item's left edge. 20 on a width of 100 and 10 on a height of 50 both ask for 1.2, and
        // the horizontal scale keeps its minus sign.
        drag(&scene, zonePoint(frameOf(item), Frame::CornerHandle), {{20, 10}});
        QVERIFY(near(item->transform().m11(), -1.2));
        QVERIFY(near(item->transform().m22(), 1.2));
        QVERIFY2(near(item->mapToScene(QPointF(100, 0)), fixed), qPrintable(text(item->mapToScene(QPointF(100, 0)))));
    }

    void resizeModeChangesTheItemsSize_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<Offsets>("moves");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<QString>("fixedCorner");
        QTest::newRow("top, up by 30") << int(Frame::TopHandle) << Offsets{{0, -30}} << QSizeF(200, 130)
                                       << "bottom-left";
        QTest::newRow("bottom, down by 20") << int(Frame::BottomHandle) << Offsets{{0, 20}} << QSizeF(200, 120)
                                            << "top-left";
        QTest::newRow("left, out by 40") << int(Frame::LeftHandle) << Offsets{{-40, 5}} << QSizeF(240, 100)
                                         << "bottom-right";
        QTest::newRow("right, in by 50") << int(Frame::RightHandle) << Offsets{{-50, 0}} << QSizeF(150, 100)
                                         << "top-left";
        // The final size follows the last offset only: 200 + 30 by 100 + 20. Adding the two moves
        // up would give 240 x 125.
        QTest::newRow("corner, in two moves") << int(Frame::CornerHandle) << Offsets{{10, 5}, {30, 20}}
                                              << QSizeF(230, 120) << "top-left";
    }
    void resizeModeChangesTheItemsSize()
    {
        QFETCH(int, handle);
        QFETCH(Offsets, moves);
        QFETCH(QSizeF, size);
        QFETCH(QString, fixedCorner);
        OvGraphicsScene scene(nullptr, false);
        auto *text = new OvGraphicsTextItem;
        scene.addItem(text, true);
        text->resize(200, 100);
        text->setPos(-100, -50);
        text->setSelected(true);
        Frame *frame = text->delegate()->frame();
        // A text item comes with its frame in the resizing mode, so this test does not set one.
        QCOMPARE(frame->operationMode(), int(Frame::ResizeItem));
        const QTransform transform = text->transform();
        const QRectF before = text->sceneBoundingRect();
        drag(&scene, zonePoint(frame, Frame::Handle(handle)), moves);
        QCOMPARE(text->size(), size);
        // Resized, not scaled.
        QCOMPARE(text->transform(), transform);
        const QRectF after = text->sceneBoundingRect();
        // The movement of the corner that should stay put, in page coordinates. A name other than
        // the two tested here, in practice "top-left", falls through to the last branch.
        const QPointF stayed = fixedCorner == "bottom-left"    ? after.bottomLeft() - before.bottomLeft()
                               : fixedCorner == "bottom-right" ? after.bottomRight() - before.bottomRight()
                                                               : after.topLeft() - before.topLeft();
        // The colons reach the helper function, which the local variable of the same name hides.
        QVERIFY2(near(stayed, QPointF()), qPrintable("the corner moved by " + ::text(stayed)));
        QCOMPARE(stack().count(), 1);
        stack().undo();
        QCOMPARE(text->size(), QSizeF(200, 100));
        // Comparing the rectangle on the page checks the place as well as the size, so the single
        // undo step has to bring back both.
        QCOMPARE(text->sceneBoundingRect(), before);
    }

    void dragsAreOneUndoStepEach_data()
    {
        QTest::addColumn<int>("handle");
        QTest::addColumn<Offsets>("moves");
        QTest::newRow("move") << -1 << Offsets{{5, 0}, {15, -5}};
        QTest::newRow("rotate") << int(Frame::RotateHandle) << Offsets{{-20, -10}, {-60, -40}, {-90, 10}};
        QTest::newRow("corner") << int(Frame::CornerHandle) << Offsets{{10, 10}, {35, 20}};
        QTest::newRow("edge turned over") << int(Frame::LeftHandle) << Offsets{{200, 0}, {330, 0}};
    }
    void dragsAreOneUndoStepEach()
    {
        QFETCH(int, handle);
        QFETCH(Offsets, moves);
        OvGraphicsScene scene(nullptr, false);
        // Already turned and scaled: each drag starts from what the item is.
        const QTransform start = QTransform().translate(150, 100).rotate(-20).scale(1.5, 0.75).translate(-150, -100);
        TestBoardItem *item = addItem(scene, QRectF(0, 0, 300, 200), QPointF(30, 40), start);
        Frame *frame = frameOf(item);
        const QPointF from = handle < 0 ? ringPoint(frame) : zonePoint(frame, Frame::Handle(handle));
        drag(&scene, from, moves);
        const QTransform after = item->transform();
        QVERIFY(after != start);
        // The rows have two or three moves, yet only the finished drag is recorded.
        QCOMPARE(stack().count(), 1);
        stack().undo();
        QCOMPARE(item->transform(), start);
        QCOMPARE(item->pos(), QPointF(30, 40));
        stack().redo();
        QCOMPARE(item->transform(), after);
        // The frame's position only ever changes through resizing.
        QCOMPARE(item->pos(), QPointF(30, 40));
        if (handle < 0) {
            // A move changes only the translation of the transform.
            QVERIFY(near(after, start * QTransform::fromTranslate(15, -5)));
        }
    }

    void otherSelectedItemsMoveAlong_data()
    {
        QTest::addColumn<int>("split");
        QTest::addColumn<QPointF>("otherPosition");
        QTest::addColumn<bool>("otherLocked");
        QTest::addColumn<bool>("follows");
        QTest::newRow("one user") << 0 << QPointF(150, 0) << false << true;
        // With the screen split among four users, a move carries along only selected items in the
        // strip of the pressed one, which lies at the far left in this test. Without a split, the
        // same position follows.
        QTest::newRow("four users, other outside the first strip") << 3 << QPointF(150, 0) << false << false;
        QTest::newRow("four users, other in the first strip") << 3 << QPointF(-390, 120) << false << true;
        QTest::newRow("locked") << 0 << QPointF(150, 0) << true << false;
    }
    void otherSelectedItemsMoveAlong()
    {
        QFETCH(int, split);
        QFETCH(QPointF, otherPosition);
        QFETCH(bool, otherLocked);
        QFETCH(bool, follows);
        board().split = split;
        OvGraphicsScene scene(nullptr, false);
        // The page's origin is the centre of the screen.
        TestBoardItem *pressed = addItem(scene, QRectF(0, 0, 60, 40), QPointF(-380, -200));
        // The second item is turned by 10 degrees so that a shift along its own sides would give a
        // different result from one along the page's axes.
        TestBoardItem *other = addItem(scene, QRectF(0, 0, 60, 40), otherPosition, QTransform().rotate(10));
        TestBoardItem *unselected = addItem(scene, QRectF(0, 0, 60, 40), QPointF(-300, 100));
        unselected->setSelected(false);
        other->delegate()->lock(otherLocked);
        // Both have to be selected at this point, the locked one included. Otherwise the rows in
        // which the other item stays behind would pass simply because it was not selected.
        QVERIFY(pressed->isSelected() && other->isSelected());
        const QTransform otherBefore = other->transform();
        const QPointF from = ringPoint(frameOf(pressed));
        drag(&scene, from, {{10, 5}, {30, 20}});
        const QTransform otherMoved = follows ? otherBefore * QTransform::fromTranslate(30, 20) : otherBefore;
        QVERIFY(near(pressed->transform(), QTransform::fromTranslate(30, 20)));
        QVERIFY(near(other->transform(), otherMoved));
        QCOMPARE(unselected->transform(), QTransform());
        // One undo puts every moved item back.
        QCOMPARE(stack().count(), 1);
        stack().undo();
        QCOMPARE(pressed->transform(), QTransform());
        QCOMPARE(other->transform(), otherBefore);
        stack().redo();
        QVERIFY(near(other->transform(), otherMoved));
        // The next drag of the same frame, a turn, leaves the other alone.
        drag(&scene, zonePoint(frameOf(pressed), Frame::RotateHandle), {{-15, -15}});
        // Dragging as a group must not outlast the move: the turn adds an undo step of its own and
        // touches the pressed item alone.
        QVERIFY(near(other->transform(), otherMoved));
        QCOMPARE(stack().count(), 2);
        board().split = 0;
    }

    void transformsSurviveThePageFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString xmllint = QStandardPaths::findExecutable("xmllint");
        QVERIFY2(!xmllint.isEmpty(), "xmllint is needed (scripts/packages.txt)");
        OvDocumentProxy document(dir.filePath("doc"));
        // The page file is looked for in this directory further down, as page000.svg.
        QVERIFY(QDir().mkpath(document.persistencePath()));
        // Declared outside the block so that it outlives the first page. That page is gone before
        // the file is read, which leaves the file as the only source for the loaded item.
        QTransform turned;
        {
            OvGraphicsScene scene(&document, false);
            auto *picture = new OvGraphicsPixmapItem;
            QPixmap pixels(200, 100);
            pixels.fill(Qt::green);
            picture->setPixmap(pixels);
            scene.addItem(picture, true);
            // As the board makes pictures it places.
            picture->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable
                              | QGraphicsItem::ItemSendsGeometryChanges);
            picture->setPos(-100, -50);
            picture->setSelected(true);
            Frame *frame = picture->delegate()->frame();
            // A quarter turn less 30 degrees, then larger from the corner.
            const QPointF centre = frame->sceneBoundingRect().center();
            QLineF radius(centre, zonePoint(frame, Frame::RotateHandle));
            Drag turn(&scene, radius.p2());
            const qreal startAngle = radius.angle();
            // Six steps of 10 degrees. The pointer passes near 30 and 45 on the way, where the
            // item may be held, but it ends on 60, itself a snap angle.
            for (int step = 1; step <= 6; ++step) {
                radius.setAngle(startAngle + 10 * step);
                turn.moveTo(radius.p2());
            }
            turn.release();
            QVERIFY2(near(itemAngle(picture), 60, 1e-6), qPrintable(QString::number(itemAngle(picture))));
            drag(&scene, zonePoint(frame, Frame::CornerHandle), {{10, 10}, {30, 30}});
            turned = picture->sceneTransform();
            // Makes sure that the corner drag took effect. Along the sides of the item turned by
            // 60 degrees, (30, 30) is about -11 on the width of 200 and 41 on the height of 100;
            // the mean of 0.945 and 1.41 is near 1.18.
            QVERIFY(std::hypot(turned.m11(), turned.m12()) > 1.1);
            scene.setModified(true);
            QVERIFY(OvSvgSubsetAdaptor::persistScene(&document, &scene, 0));
        }

        // The page file holds the item's whole transform.
        QProcess lint;
        // SVG elements are in a namespace, which a plain "image" in the path would not match,
        // hence the test on the local name. string() yields the bare attribute value of the first
        // match.
        lint.start(xmllint, {"--xpath", "string(//*[local-name()='image']/@transform)",
                             QDir(document.persistencePath()).filePath("page000.svg")});
        QVERIFY(lint.waitForFinished(30000));
        QCOMPARE(lint.exitCode(), 0);
        const QList<qreal> stored = matrixNumbers(QString::fromUtf8(lint.readAllStandardOutput()));
        // Checked before the loop, which reads six entries by index.
        QCOMPARE(stored.size(), 6);
        const QList<qreal> expected{turned.m11(), turned.m12(), turned.m21(), turned.m22(), turned.dx(), turned.dy()};
        for (int i = 0; i < 6; ++i)
            QVERIFY2(near(stored.at(i), expected.at(i), 1e-3 * qMax(1.0, qAbs(expected.at(i)))),
                     qPrintable(QString("matrix part %1: %2, not %3").arg(i).arg(stored.at(i)).arg(expected.at(i))));

        // The caller owns the loaded page. The item found below belongs to it and is valid only as
        // long as this pointer holds the page.
        std::unique_ptr<OvGraphicsScene> loaded(OvSvgSubsetAdaptor::loadScene(&document, 0));
        QVERIFY(loaded);
        OvGraphicsPixmapItem *picture = nullptr;
        for (QGraphicsItem *item : loaded->items()) {
            if (!picture)
                picture = dynamic_cast<OvGraphicsPixmapItem *>(item);
        }
        QVERIFY(picture);
        const QTransform read = picture->sceneTransform();
        QVERIFY(near(itemAngle(picture), 60, 1e-3));
        QVERIFY(near(std::hypot(read.m11(), read.m12()), std::hypot(turned.m11(), turned.m12()), 1e-4));
        // Read back, a move from the frame keeps its angle and scale.
        picture->setSelected(true);
        Frame *frame = picture->delegate()->frame();
        drag(loaded.get(), ringPoint(frame), {{12, -8}});
        const QTransform moved = picture->sceneTransform();
        QVERIFY(near(moved.m11(), read.m11()) && near(moved.m12(), read.m12()) && near(moved.m21(), read.m21())
                && near(moved.m22(), read.m22()));
        // The offsets of the scene transform grow by exactly the drag, 12 right and 8 up, while
        // the other entries, checked above, stay as they were read.
        QVERIFY(near(QPointF(moved.dx(), moved.dy()), QPointF(read.dx() + 12, read.dy() - 8), 1e-6));
    }
};

// Supplies main() with the application object that pixmaps, cursors and views need. The include
// after it is required because a class with Q_OBJECT is declared in a source file rather than a
// header.
QTEST_MAIN(tst_OvGraphicsDelegateFrame)
#include "tst_OvGraphicsDelegateFrame.moc"
