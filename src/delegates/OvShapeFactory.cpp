/*
 * Draws shapes on the board from mouse and touch input, with settings kept for each user. Choosing
 * a shape stores its kind; then a press goes through pressAt(), which creates the item with
 * createShape(), moves go through moveTo(), and a release through finish() and recordShape(). A
 * polygon instead gathers points over several presses and is recorded when its last point ends it.
 * The mouse works on mCurrentShape and each touch on its own slot; both are checked against the
 * page before a press, because an undo can delete the items.
 */
#include "delegates/OvShapeFactory.h"

#include "app/OvLogging.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/Ov1HEditableGraphicsCircleItem.h"
#include "delegates/Ov1HEditableGraphicsSquareItem.h"
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvAbstractEditable.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "delegates/OvEditableGraphicsPolygonItem.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "delegates/OvGraphicsFreehandItem.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include <QAction>
#include <QDebug>
#include <QGraphicsView>
#include <QLinearGradient>
#include <QUndoStack>
#include <QtMath>

namespace {
// Qt's brush style for a one-bit texture.
constexpr Qt::BrushStyle texturePatternStyle = Qt::TexturePattern;
// Pen style drawn as round dots.
constexpr int roundDotStyle = Qt::CustomDashLine;
// A freehand path takes a point only this far (Manhattan) from its end.
constexpr qreal freehandStep = 3;
// A freehand stroke ending this close to its start is closed.
constexpr qreal freehandCloseRadius = 10;

// Tests the type number, which the static casts to the polygon class rely on; null is no polygon.
bool isPolygon(const QGraphicsItem *item)
{
    return item && item->type() == OvGraphicsItemType::EditablePolygonItemType;
}

void placeDecorationOf(QGraphicsItem *item)
{
    if (auto *boardItem = dynamic_cast<OvGraphicsItem *>(item)) {
        if (OvGraphicsItemDelegate *delegate = boardItem->delegate())
            delegate->placeDecoration();
    }
}
} // namespace

bool isShapeItem(const QGraphicsItem *item)
{
    if (!item)
        return false;
    switch (item->type()) {
    case OvGraphicsItemType::ShapeItemType:
    case OvGraphicsItemType::EditablePolygonItemType:
    case OvGraphicsItemType::RegularShapeItemType:
    case OvGraphicsItemType::FreehandItemType:
        return true;
    default:
        return false;
    }
}

void leaveShapeEditMode(QGraphicsItem *item)
{
    // An item without an edit mode is left as it is, its selection included.
    auto *editable = dynamic_cast<OvAbstractEditable *>(item);
    if (!editable)
        return;
    editable->deactivateEditMode();
    item->setSelected(false);
}

bool isShapeInEditMode(const QGraphicsItem *item)
{
    const auto *editable = dynamic_cast<const OvAbstractEditable *>(item);
    return editable && editable->isInEditMode();
}

OvShapeFactory::OvShapeFactory(QObject *parent)
    : QObject(parent)
{
}

void OvShapeFactory::init(QGraphicsView *controlView)
{
    mControlView = controlView;
    ensureDrawingControllers(0);
    if (!controlView)
        return;
    // The view's signals carry the user of the press; the names are the
    // board view's.
    connect(controlView, SIGNAL(mousePress(QMouseEvent *, int)), this, SLOT(onMousePress(QMouseEvent *, int)));
    connect(controlView, SIGNAL(mouseMove(QMouseEvent *, int)), this, SLOT(onMouseMove(QMouseEvent *, int)));
    connect(controlView, SIGNAL(mouseRelease(QMouseEvent *, int)), this, SLOT(onMouseRelease(QMouseEvent *, int)));
    // The slots take the touch point by const reference, which Qt's signature matching treats like
    // the plain type, so these strings match. They are looked up at run time, and a wrong one only
    // prints a warning.
    connect(controlView, SIGNAL(onTouchPress(QTouchEvent::TouchPoint, int)), this,
            SLOT(onTouchPress(QTouchEvent::TouchPoint, int)));
    connect(controlView, SIGNAL(onTouchMove(QTouchEvent::TouchPoint, int)), this,
            SLOT(onTouchMove(QTouchEvent::TouchPoint, int)));
    connect(controlView, SIGNAL(onTouchRelease(QTouchEvent::TouchPoint, int)), this,
            SLOT(onTouchRelease(QTouchEvent::TouchPoint, int)));
}

// Turns a rectangle dragged up or left into one with positive sides by starting from the corner
// that is really the top left. A drag from (10, 10) by -4 and -6 has its bottom right at (6, 4),
// so the result starts there and measures 4 by 6.
QRectF OvShapeFactory::normalizedRect(const QRectF &rect)
{
    const qreal w = rect.width();
    const qreal h = rect.height();
    if (w < 0 && h < 0)
        return QRectF(rect.bottomRight(), rect.topLeft());
    if (w > 0 && h < 0)
        return QRectF(rect.bottomLeft(), rect.topRight());
    if (w < 0 && h > 0)
        return QRectF(rect.topRight(), rect.bottomLeft());
    return rect;
}

OvGraphicsScene *OvShapeFactory::scene() const
{
    return mControlView ? qobject_cast<OvGraphicsScene *>(mControlView->scene()) : nullptr;
}

QPointF OvShapeFactory::toScene(const QPoint &viewPos) const
{
    return mControlView ? mControlView->mapToScene(viewPos) : QPointF(viewPos);
}

void OvShapeFactory::ensureDrawingControllers(int user)
{
    // Fills the list without gaps, so that a position in it is also the controller's number: with
    // one entry, index 3 adds 1, 2 and 3. Each controller is connected once, when it is added.
    for (int i = mDrawingControllers.size(); i <= index(user); ++i) {
        OvDrawingController *controller = OvDrawingController::drawingController(i);
        mDrawingControllers.append(controller);
        // Any other tool ends the user's shape drawing.
        connect(controller, &OvDrawingController::stylusToolSet, this, &OvShapeFactory::onStylusToolSet);
    }
}

OvDrawingController *OvShapeFactory::drawingController(int user)
{
    ensureDrawingControllers(user);
    return mDrawingControllers.at(index(user));
}

void OvShapeFactory::onStylusToolSet(int tool, int user)
{
    // A new tool ends every polygon still taking points; one that never
    // became a segment is dropped.
    QList<OvEditableGraphicsPolygonItem *> polygons;
    if (OvGraphicsScene *page = scene()) {
        const QList<QGraphicsItem *> items = page->items();
        for (QGraphicsItem *item : items) {
            if (isPolygon(item))
                polygons << static_cast<OvEditableGraphicsPolygonItem *>(item);
        }
    }
    // Gathered before one is touched, since discard() deletes a polygon together with its child
    // items, and the page's item list may still hold those.
    for (OvEditableGraphicsPolygonItem *polygon : qAsConst(polygons)) {
        polygon->setCreationMode(false);
        // One element is only the starting point, with no segment drawn.
        if (polygon->path().elementCount() < 2)
            discard(polygon);
    }
    // Any other tool clears the user's shape; the shape tool does so only when the page holds
    // polygons, and chooseShape() writes the new choice afterwards.
    if (tool != OvStylusTool::ShapeDrawing || !polygons.isEmpty())
        desactivate(user);
}

void OvShapeFactory::chooseShape(int kind, int user)
{
    // The tool is set first: the controller's stylusToolSet signal leads to onStylusToolSet(),
    // which can clear the user's kind and creation flag. Written before this call, the new choice
    // could be lost.
    drawingController(user)->setStylusTool(OvStylusTool::ShapeDrawing);
    UserSettings &settings = mUsers[index(user)];
    // Kinds numbered up to Line are drawn by dragging. A new kind's place in the enumeration
    // therefore decides how pressAt() and moveTo() treat it.
    settings.dragCreation = kind <= Line;
    settings.creationActive = true;
    settings.kind = kind;
}

void OvShapeFactory::createEllipse(bool checked, int user)
{
    // Unchecking leaves the user's choice alone until another shape or tool replaces it. The other
    // slots with a checked flag do the same.
    if (checked)
        chooseShape(Ellipse, user);
}

void OvShapeFactory::createCircle(bool checked, int user)
{
    if (checked)
        chooseShape(Circle, user);
}

void OvShapeFactory::createRectangle(bool checked, int user)
{
    if (checked)
        chooseShape(Rectangle, user);
}

void OvShapeFactory::createSquare(bool checked, int user)
{
    if (checked)
        chooseShape(Square, user);
}

void OvShapeFactory::createLine(bool checked, int user)
{
    if (checked)
        chooseShape(Line, user);
}

void OvShapeFactory::createPen(bool checked, int user)
{
    if (checked)
        chooseShape(Pen, user);
}

void OvShapeFactory::createPolygon(bool checked, int user)
{
    if (checked)
        chooseShape(Polygon, user);
}

void OvShapeFactory::createRegularPolygon(int vertices, int user)
{
    chooseShape(RegularPolygon, user);
    // One vertex count for all users, read by createShape() at the press.
    mRegularVertices = vertices;
}

void OvShapeFactory::prepareChangeFill(int user)
{
    drawingController(user)->setStylusTool(OvStylusTool::Fill);
    UserSettings &settings = mUsers[index(user)];
    settings.dragCreation = false;
    settings.creationActive = false;
    settings.kind = NoShape;
}

void OvShapeFactory::changeFillColor(const QPointF &scenePoint, int user)
{
    OvGraphicsScene *page = scene();
    if (!page)
        return;
    if (auto *shape = dynamic_cast<OvAbstractGraphicsItem *>(page->itemAt(scenePoint, QTransform())))
        applyFill(shape, user);
    page->setModified(true);
}

// Drops the user's choice and the pointer to the current shape; the shape itself stays on the
// page. While creation is off, presses and moves are ignored.
void OvShapeFactory::desactivate(int user)
{
    UserSettings &settings = mUsers[index(user)];
    mMousePressed = false;
    settings.creationActive = false;
    mCurrentShape = nullptr;
    settings.kind = NoShape;
}

void OvShapeFactory::terminateShape(int user)
{
    if (mUsers[index(user)].kind == Polygon && isPolygon(mCurrentShape))
        static_cast<OvEditableGraphicsPolygonItem *>(mCurrentShape)->setCreationMode(false);
    mCurrentShape = nullptr;
}

void OvShapeFactory::applyRoundDots(OvAbstractGraphicsItem *item) const
{
    QPen pen = item->pen();
    pen.setCapStyle(Qt::RoundCap);
    // setDashPattern() also turns the pen style into Qt::CustomDashLine, the value of
    // roundDotStyle; the round cap is what rounds the dashes off.
    pen.setDashPattern(dashPattern());
    item->setPen(pen);
}

// Builds an item of the user's kind in the user's style and makes it the current shape. It is not
// on the page yet: the caller sets its place and adds it. Returns null for a kind that has no case
// here.
OvAbstractGraphicsItem *OvShapeFactory::createShape(int user)
{
    const UserSettings &settings = mUsers[index(user)];
    OvAbstractGraphicsItem *item = nullptr;
    switch (settings.kind) {
    case Ellipse:
        item = new Ov3HEditableGraphicsEllipseItem;
        break;
    case Circle:
        item = new Ov1HEditableGraphicsCircleItem;
        break;
    case Rectangle:
        item = new Ov3HEditableGraphicsRectItem;
        break;
    case Square:
        item = new Ov1HEditableGraphicsSquareItem;
        break;
    case Line:
        item = new OvEditableGraphicsLineItem;
        break;
    case Pen:
        item = new OvGraphicsFreehandItem;
        break;
    case RegularPolygon:
        item = new OvEditableGraphicsRegularShapeItem(mRegularVertices, QPointF(0, 0));
        break;
    case Polygon:
        item = new OvEditableGraphicsPolygonItem;
        break;
    default:
        return nullptr;
    }
    mCurrentShape = item;

    item->setStyle(Qt::SolidPattern, static_cast<Qt::PenStyle>(settings.strokeStyle));
    // The style alone brings no dash pattern, so the dots are set on the pen after it.
    if (settings.strokeStyle == roundDotStyle)
        applyRoundDots(item);
    applyFill(item, user);
    item->setStrokeColor(settings.strokeColor);
    item->setStrokeSize(settings.strokeWidth);
    if (auto *path = dynamic_cast<OvAbstractGraphicsPathItem *>(item)) {
        path->setStartArrowType(settings.startArrow);
        path->setEndArrowType(settings.endArrow);
    }
    return item;
}

// Deletes a shape and clears the pointers to it kept here. The caller's own pointer is among them
// when it is mCurrentShape or a touch slot, so the release handlers see null afterwards.
void OvShapeFactory::discard(QGraphicsItem *shape)
{
    if (OvGraphicsScene *page = scene()) {
        page->removeItem(shape);
        page->removeItemFromDeletion(shape);
    }
    if (mCurrentShape == shape)
        mCurrentShape = nullptr;
    for (TouchSlot &touch : mTouches) {
        if (touch.shape == shape)
            touch.shape = nullptr;
    }
    delete shape;
}

void OvShapeFactory::forgetShapesOffPage()
{
    // Compared, never followed: an undo or another page may have deleted them.
    const OvGraphicsScene *page = scene();
    const QList<QGraphicsItem *> items = page ? page->items() : QList<QGraphicsItem *>();
    if (mCurrentShape && !items.contains(mCurrentShape))
        mCurrentShape = nullptr;
    for (TouchSlot &touch : mTouches) {
        if (touch.shape && !items.contains(touch.shape))
            touch.shape = nullptr;
    }
}

// Starts or extends a shape at a scene point. shape and freehandReady refer to the caller's own
// variables, those of the mouse or of one touch slot, so that one finger does not write into
// another's shape.
void OvShapeFactory::pressAt(const QPointF &p, int user, QGraphicsItem *&shape, bool &freehandReady)
{
    OvGraphicsScene *page = scene();
    if (!page)
        return;
    const UserSettings &settings = mUsers[index(user)];
    auto add = [&](OvAbstractGraphicsItem *item) {
        shape = item;
        page->addItem(item, true);
    };

    if (settings.dragCreation) {
        OvAbstractGraphicsItem *item = createShape(user);
        switch (settings.kind) {
        case Rectangle:
            static_cast<Ov3HEditableGraphicsRectItem *>(item)->setRect(QRectF(p, QSizeF(0, 0)));
            break;
        case Square:
            static_cast<Ov1HEditableGraphicsSquareItem *>(item)->setRect(QRectF(p, QSizeF(0, 0)));
            break;
        case Line: {
            auto *line = static_cast<OvEditableGraphicsLineItem *>(item);
            line->setLine(p, p);
            line->setCreating(true);
            break;
        }
        default:
            // moveTo() takes pos() as the fixed corner of the drag, so the press point has to go
            // there.
            item->setPos(p);
            break;
        }
        add(item);
        return;
    }

    switch (settings.kind) {
    case RegularPolygon: {
        OvAbstractGraphicsItem *item = createShape(user);
        static_cast<OvEditableGraphicsRegularShapeItem *>(item)->setStartPoint(p);
        add(item);
        return;
    }
    case Pen:
        // A stroke starts only after the last one is finished: the flag goes down here and
        // finish() raises it again.
        if (freehandReady) {
            OvAbstractGraphicsItem *item = createShape(user);
            static_cast<OvGraphicsFreehandItem *>(item)->addPoint(p);
            freehandReady = false;
            add(item);
        }
        return;
    default:
        break;
    }

    // What is left here is a polygon, as creation is only active with a chosen kind. The first
    // press creates the item; later presses find it in shape and add points to the same one.
    if (!isPolygon(shape))
        add(createShape(user));
    auto *polygon = static_cast<OvEditableGraphicsPolygonItem *>(shape);
    polygon->addPoint(p);
    // The new point can end the polygon, closed or open ended. It is then dropped if it has fewer
    // than two elements and recorded otherwise, and the next press begins a new one.
    if (polygon->isClosed() || polygon->isOpenEnded()) {
        if (polygon->path().elementCount() < 2)
            discard(polygon);
        else
            completeShape(polygon);
        shape = nullptr;
        mCurrentShape = nullptr;
    }
}

void OvShapeFactory::moveTo(const QPointF &p, int user, QGraphicsItem *shape)
{
    // Tells the release handlers that this was more than a click.
    mMoved = true;
    const UserSettings &settings = mUsers[index(user)];
    if (shape && settings.dragCreation) {
        // Runs from the press point to the pointer and keeps its signs: from (10, 10) to (30, 4)
        // it is 20 wide and -6 high. finish() puts the sides right at the release.
        const QRectF spanned(shape->pos(), p);
        switch (settings.kind) {
        case Ellipse: {
            auto *ellipse = static_cast<Ov3HEditableGraphicsEllipseItem *>(shape);
            ellipse->setRadiusX(spanned.width() / 2);
            ellipse->setRadiusY(spanned.height() / 2);
            break;
        }
        case Circle:
            static_cast<Ov1HEditableGraphicsCircleItem *>(shape)->setRect(spanned);
            break;
        case Rectangle:
            static_cast<Ov3HEditableGraphicsRectItem *>(shape)->setRect(spanned);
            break;
        case Square:
            static_cast<Ov1HEditableGraphicsSquareItem *>(shape)->setRect(spanned);
            break;
        case Line:
            static_cast<OvEditableGraphicsLineItem *>(shape)->setEndPoint(p);
            break;
        default:
            break;
        }
    } else if (shape && settings.kind == Pen && shape->type() == OvGraphicsItemType::FreehandItemType) {
        auto *freehand = static_cast<OvGraphicsFreehandItem *>(shape);
        const QPainterPath path = freehand->path();
        // Thins out the points: after (0, 0), a move to (2, 1) has the distance 3 and is skipped,
        // one to (2, 2) has 4 and is taken.
        if ((p - path.currentPosition()).manhattanLength() > freehandStep)
            freehand->addPoint(p);
    } else if (shape && settings.kind == RegularPolygon) {
        static_cast<OvEditableGraphicsRegularShapeItem *>(shape)->dragTo(p);
    }

    auto *item = dynamic_cast<OvAbstractGraphicsItem *>(shape);
    // A gradient is laid over the bounding rectangle, so it has to be built again as the shape
    // changes its size.
    if (item && settings.fillType == Gradient && item->hasFillColor())
        applyGradient(item, user);
}

void OvShapeFactory::finish(int user, QGraphicsItem *shape, bool &freehandReady)
{
    const int kind = mUsers[index(user)].kind;
    if (!shape)
        return;
    // A line is told by its type, whatever the kind is now. With both ends in one place it is
    // discarded, which also clears the caller's pointer.
    if (auto *line = dynamic_cast<OvEditableGraphicsLineItem *>(shape)) {
        const QPointF d = line->startPoint() - line->endPoint();
        if (qAbs(d.x()) <= 1e-12 && qAbs(d.y()) <= 1e-12) {
            discard(line);
            return;
        }
        placeDecorationOf(line);
        return;
    }
    switch (kind) {
    case Rectangle:
        if (auto *rect = dynamic_cast<Ov3HEditableGraphicsRectItem *>(shape))
            rect->setRect(normalizedRect(rect->rect()));
        break;
    case Square:
        if (auto *square = dynamic_cast<Ov1HEditableGraphicsSquareItem *>(shape))
            square->setRect(normalizedRect(square->rect()));
        break;
    case Ellipse:
        if (auto *ellipse = dynamic_cast<Ov3HEditableGraphicsEllipseItem *>(shape))
            ellipse->setRect(normalizedRect(ellipse->rect()));
        break;
    case Circle:
        if (auto *circle = dynamic_cast<Ov1HEditableGraphicsCircleItem *>(shape))
            circle->setRect(normalizedRect(circle->rect()));
        break;
    case RegularPolygon:
        if (auto *regular = dynamic_cast<OvEditableGraphicsRegularShapeItem *>(shape))
            regular->setStartPoint(regular->normalizedStartPoint());
        break;
    case Pen:
        if (shape->type() == OvGraphicsItemType::FreehandItemType) {
            auto *freehand = static_cast<OvGraphicsFreehandItem *>(shape);
            const QPainterPath path = freehand->path();
            if (path.elementCount() > 2) {
                const QPointF first = OvAbstractGraphicsPathItem::elementPoint(path, 0);
                const QPointF last = OvAbstractGraphicsPathItem::elementPoint(path, path.elementCount() - 1);
                const QPointF d = last - first;
                const qreal r = freehandCloseRadius;
                // Compares squares: an end at (6, 7) from the start gives 85, below 100, and
                // closes the path; (6, 8) gives exactly 100 and leaves it open.
                if (d.x() * d.x() + d.y() * d.y() < r * r) {
                    // The first point is added again so that the path really ends where it began,
                    // and the fill is set once it is closed.
                    freehand->addPoint(first);
                    freehand->setClosed(true);
                    applyFill(freehand, user);
                }
                freehand->setCreationMode(false);
            }
        }
        freehandReady = true;
        break;
    default:
        return;
    }
    placeDecorationOf(shape);
}

void OvShapeFactory::completeShape(QGraphicsItem *shape)
{
    placeDecorationOf(shape);
    recordShape(shape);
}

// Puts a new shape on the undo stack; null is allowed, as a discarded shape leaves nothing to
// record. Nothing is pushed while the page is not recording or when there is no stack.
void OvShapeFactory::recordShape(QGraphicsItem *shape)
{
    if (!shape)
        return;
    OvGraphicsScene *page = dynamic_cast<OvGraphicsScene *>(shape->scene());
    QUndoStack *stack = OvBoardServices::instance()->undoStack();
    if (page && page->isUndoRecording() && stack)
        stack->push(new OvGraphicsItemUndoCommand(page, nullptr, shape));
}

void OvShapeFactory::onMousePress(QMouseEvent *event, int user)
{
    if (!mUsers[index(user)].creationActive)
        return;
    mMoved = false;
    mMousePressed = true;
    // Has to come before pressAt(), which would otherwise add a point to a polygon that an undo
    // has deleted.
    forgetShapesOffPage();
    pressAt(toScene(event->pos()), user, mCurrentShape, mMouseFreehandReady);
}

void OvShapeFactory::onMouseMove(QMouseEvent *event, int user)
{
    if (!mUsers[index(user)].creationActive || !mMousePressed)
        return;
    moveTo(toScene(event->pos()), user, mCurrentShape);
}

void OvShapeFactory::onMouseRelease(QMouseEvent *event, int user)
{
    Q_UNUSED(event);
    mMousePressed = false;
    const int kind = mUsers[index(user)].kind;
    finish(user, mCurrentShape, mMouseFreehandReady);
    // A click without a drag leaves nothing.
    if (!mMoved && mCurrentShape && kind != Polygon)
        discard(mCurrentShape);
    // A polygon stays current after the release, so that the next press adds to it; pressAt()
    // records it when it ends.
    if (kind != Polygon) {
        recordShape(mCurrentShape);
        mCurrentShape = nullptr;
    }
}

void OvShapeFactory::onTouchPress(const QTouchEvent::TouchPoint &point, int user)
{
    // The touch id is the index into mTouches, so ids outside the slots are ignored here and in
    // the two handlers below.
    if (!mUsers[index(user)].creationActive || point.id() < 0 || point.id() >= touchSlotCount)
        return;
    forgetShapesOffPage();
    TouchSlot &touch = mTouches[point.id()];
    mMoved = false;
    touch.down = true;
    QGraphicsItem *before = touch.shape;
    pressAt(toScene(point.pos().toPoint()), user, touch.shape, touch.freehandReady);
    // Only a shape made by this press becomes the current one; adding a point to a polygon does
    // not change mCurrentShape.
    if (touch.shape && touch.shape != before)
        mCurrentShape = touch.shape;
}

void OvShapeFactory::onTouchMove(const QTouchEvent::TouchPoint &point, int user)
{
    if (point.id() < 0 || point.id() >= touchSlotCount)
        return;
    TouchSlot &touch = mTouches[point.id()];
    if (!mUsers[index(user)].creationActive || !touch.down)
        return;
    moveTo(toScene(point.pos().toPoint()), user, touch.shape);
}

void OvShapeFactory::onTouchRelease(const QTouchEvent::TouchPoint &point, int user)
{
    if (point.id() < 0 || point.id() >= touchSlotCount)
        return;
    TouchSlot &touch = mTouches[point.id()];
    touch.down = false;
    const int kind = mUsers[index(user)].kind;
    finish(user, touch.shape, touch.freehandReady);
    if (!mMoved && touch.shape && kind != Polygon)
        discard(touch.shape);
    if (kind != Polygon) {
        qCDebug(lcDelegates) << "Set NULL 2";
        recordShape(touch.shape);
        touch.shape = nullptr;
    }
}

void OvShapeFactory::setFillType(int type, int user)
{
    // Only stored: the selection takes the new type on when a colour is set next.
    mUsers[index(user)].fillType = type;
}

void OvShapeFactory::setFillFirstColor(const QColor &color, int user)
{
    mUsers[index(user)].fillFirstColor = color;
    applyFillToSelection(user);
}

void OvShapeFactory::setFillSecondColor(const QColor &color, int user)
{
    mUsers[index(user)].fillSecondColor = color;
    applyFillToSelection(user);
}

// Fills by the user's fill type: the two patterns and the plain fill use the first colour alone,
// the gradient both. Items that take no fill are left alone.
void OvShapeFactory::applyFill(OvAbstractGraphicsItem *item, int user)
{
    if (!item || !item->hasFillColor())
        return;
    const UserSettings &settings = mUsers[index(user)];
    switch (settings.fillType) {
    case Diagonal:
    case Dense:
        item->setFillStyle(texturePatternStyle);
        item->setFillPattern(settings.fillType == Diagonal ? OvAbstractGraphicsItem::DiagonalPattern
                                                           : OvAbstractGraphicsItem::DensePattern);
        item->setFillColor(settings.fillFirstColor);
        break;
    case Gradient:
        applyGradient(item, user);
        break;
    default:
        item->setFillStyle(Qt::SolidPattern);
        item->setFillColor(settings.fillFirstColor);
        break;
    }
}

void OvShapeFactory::applyGradient(OvAbstractGraphicsItem *item, int user)
{
    const UserSettings &settings = mUsers[index(user)];
    const QRectF r = item->boundingRect();
    // Both points share the same y, so the colours run from left to right: on an item 100 wide,
    // the middle at 50 is an even mix.
    QLinearGradient gradient(r.topLeft(), r.topRight());
    gradient.setColorAt(0, settings.fillFirstColor);
    gradient.setColorAt(1, settings.fillSecondColor);
    item->setBrush(QBrush(gradient));
}

// Applies one change to the selected shapes; other selected items are only repainted. Without a
// page nothing happens, but the setters have stored the value for later shapes by then.
void OvShapeFactory::restyleSelection(const std::function<void(OvAbstractGraphicsItem *)> &change)
{
    OvGraphicsScene *page = scene();
    if (!page)
        return;
    const QList<QGraphicsItem *> selection = page->selectedItems();
    for (QGraphicsItem *item : selection) {
        if (auto *shape = dynamic_cast<OvAbstractGraphicsItem *>(item))
            change(shape);
        item->update();
    }
}

void OvShapeFactory::applyFillToSelection(int user)
{
    restyleSelection([this, user](OvAbstractGraphicsItem *shape) { applyFill(shape, user); });
}

void OvShapeFactory::setStartArrowType(int type, int user)
{
    mUsers[index(user)].startArrow = type;
    restyleSelection([type](OvAbstractGraphicsItem *shape) {
        if (auto *path = dynamic_cast<OvAbstractGraphicsPathItem *>(shape))
            path->setStartArrowType(type);
    });
}

void OvShapeFactory::setEndArrowType(int type, int user)
{
    mUsers[index(user)].endArrow = type;
    restyleSelection([type](OvAbstractGraphicsItem *shape) {
        if (auto *path = dynamic_cast<OvAbstractGraphicsPathItem *>(shape))
            path->setEndArrowType(type);
    });
}

void OvShapeFactory::setStrokeStyle(Qt::PenStyle style, int user)
{
    mUsers[index(user)].strokeStyle = style;
    restyleSelection([this, style](OvAbstractGraphicsItem *shape) {
        if (style == roundDotStyle)
            applyRoundDots(shape);
        else
            shape->setStrokeStyle(style);
    });
}

void OvShapeFactory::setThickness(int width, int user)
{
    mUsers[index(user)].strokeWidth = width;
    restyleSelection([width](OvAbstractGraphicsItem *shape) { shape->setStrokeSize(width); });
}

void OvShapeFactory::setStrokeColor(const QColor &color, int user)
{
    mUsers[index(user)].strokeColor = color;
    restyleSelection([color](OvAbstractGraphicsItem *shape) { shape->setStrokeColor(color); });
}

// Takes up a polygon again: finds the user from the item's place on the board, switches that user
// to the shape tool and makes the polygon the current shape, so that the next mouse press adds a
// point to it.
void OvShapeFactory::returnToCreationMode(QGraphicsItem *item)
{
    if (!item)
        return;
    int user = 0;
    const qreal x = item->scenePos().x();
    if (x > 0)
        user = OvBoardServices::instance()->userIndexAt(x, 0);
    else if (x < 0)
        qCDebug(lcDelegates) << "Trzeba dodac plus - OvShapeFactory::returnToCreationMode";

    // Setting the tool can end the polygons on the page and clear the current shape, so the
    // settings below must come after it.
    drawingController(user)->setStylusTool(OvStylusTool::ShapeDrawing);
    if (QAction *polygonAction = OvBoardServices::instance()->polygonAction())
        polygonAction->trigger();

    if (isPolygon(item)) {
        auto *polygon = static_cast<OvEditableGraphicsPolygonItem *>(item);
        mCurrentShape = polygon;
        UserSettings &settings = mUsers[index(user)];
        settings.kind = Polygon;
        settings.dragCreation = false;
        settings.creationActive = true;
        applyFill(polygon, user);
        // Either way the polygon counts as unfinished again; otherwise pressAt() could take it as
        // ended at the next point.
        if (polygon->isClosed())
            polygon->reopen();
        else
            polygon->setOpenEnded(false);
        polygon->setCreationMode(true);
    }
    item->setSelected(false);
    item->update();
}
