// The page scene's ink: pen, marker, line, eraser, pointer and compass input.

#include "app/OvLogging.h"
#include "scene/OvGraphicsScene.h"

#include "app/OvGeometryUtils.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "tools/OvAbstractDrawRuler.h"

#include <QDateTime>
#include <QGraphicsEllipseItem>
#include <QGraphicsView>
#include <QPainterPath>
#include <QUndoStack>
#include <QtDebug>

#include <algorithm>
#include <cmath>

namespace {

// Turns presses, moves and releases of several touches into polygons on the page, erased pieces
// and pointer marks. A press opens an action, moves feed drawLineTo, eraseLineTo or the active
// ruler, and a release gathers the polygons into a strokes group. Each TouchSlot keeps one touch's
// start point, stroke and segments, while mAddedItems and mRemovedItems are shared and become one
// undo command. moveTo must precede a touch's first drawLineTo or eraseLineTo, as both start from
// the slot's previousPoint. Compass arcs use mCurrentStroke and mArcPolygonItem instead of a slot.
bool isTouchSlot(int touchId)
{
    return touchId >= 0 && touchId < OvGraphicsScene::touchSlotCount;
}

int toolOf(int side)
{
    // A side without a controller gives -1 instead of a tool.
    const OvDrawingController *controller = OvDrawingController::drawingController(side);
    return controller ? controller->stylusTool() : -1;
}

bool isDrawingToolOf(int side)
{
    const OvDrawingController *controller = OvDrawingController::drawingController(side);
    return controller && controller->isDrawingTool();
}

// The ruler-type tool the user's ink follows: only a shown tool of this page.
OvAbstractDrawRuler *activeRulerOf(int side, const QGraphicsScene *page)
{
    // The controller is used without a null check, so call this only after isDrawingToolOf(side)
    // has returned true, as the press and move handlers do.
    OvAbstractDrawRuler *ruler = OvDrawingController::drawingController(side)->activeRuler();
    if (!ruler || !ruler->toolItem())
        return nullptr;
    const QGraphicsItem *item = ruler->toolItem();
    return item->scene() == page && item->isVisible() ? ruler : nullptr;
}

qreal systemScaleFactor()
{
    return OvBoardServices::instance()->systemScaleFactor();
}

qreal currentZoom()
{
    return OvBoardServices::instance()->currentZoom();
}

} // namespace

// The message is logged only when x is exactly 0; a null message turns the logging off.
int OvGraphicsScene::sideOf(qreal x, const char *zeroMessage) const
{
    if (x == 0 && zeroMessage)
        qCDebug(lcScene) << zeroMessage;
    return OvBoardServices::instance()->userIndexAtSceneX(this, x);
}

// Gives the width in scene units, so ink looks equally thick on screen at every zoom. A tool width
// of 6 at pressure 0.5, scale factor 1 and zoom 2 gives 6 * 0.5 / 1 / 2 = 1.5; the line tool
// ignores pressure and gives 3. A side without a controller gives 0.
qreal OvGraphicsScene::drawingWidth(int side, qreal pressure) const
{
    const OvDrawingController *controller = OvDrawingController::drawingController(side);
    if (!controller)
        return 0;
    // The line keeps one width from end to end.
    if (controller->stylusTool() == OvStylusTool::Line)
        pressure = 1.0;
    return controller->currentToolWidth(side) * pressure / systemScaleFactor() / currentZoom();
}

qreal OvGraphicsScene::eraserWidth(int side) const
{
    // A setting of 20 with scale factor 2 and zoom 2 erases a band 5 scene units wide.
    return OvSettings::settings()->currentEraserWidth(side) / systemScaleFactor() / currentZoom();
}

// touchId indexes the slots unchecked, so callers must have validated it. A stroke that has
// polygons is left alone, because they still refer to it.
void OvGraphicsScene::discardEmptyStroke(int touchId)
{
    TouchSlot &slot = mTouches[touchId];
    if (slot.currentStroke && slot.currentStroke->polygons().isEmpty()) {
        delete slot.currentStroke;
        slot.currentStroke = nullptr;
    }
}

bool OvGraphicsScene::inputDevicePress(const QPointF &scenePos, bool continueWhenPressed, int touchId,
                                       const qreal &pressure)
{
    if (!isTouchSlot(touchId))
        return false;

    bool accepted = false;
    // With continueWhenPressed set, a second press during an action is handled as a move, so it
    // neither starts a new stroke nor resets the undo sets.
    if (mInputDeviceIsPressed && continueWhenPressed) {
        qWarning() << "scene received input device pressed, without input device release, muting event as input "
                      "device move "
                   << touchId;
        accepted = inputDeviceMove(scenePos, pressure, sideOf(scenePos.x()), touchId);
    } else {
        // A press while no action runs starts one; further fingers join it
        // and keep what the others did in the action's undo step.
        const bool startsAction = !mInputDeviceIsPressed;
        // Groups left from an earlier action must not slip into this action's undo step.
        if (startsAction)
            mActionGroups.clear();
        mInputDeviceIsPressed = true;
        const int side = sideOf(scenePos.x());
        // The user's open drawing sub-palettes close (the board listens).
        emit OvBoardServices::instance()->pagePressed(side);

        if (isDrawingToolOf(side)) {
            discardEmptyStroke(touchId);
            mTouches[touchId].currentStroke = new OvGraphicsStroke;
            const qreal width = drawingWidth(side, pressure);
            // Only the first finger empties the shared sets; a joining finger that did so would
            // drop the others' items from the undo step.
            if (startsAction) {
                mAddedItems.clear();
                mRemovedItems.clear();
            }
            if (OvAbstractDrawRuler *ruler = activeRulerOf(side, this)) {
                ruler->StartLine(scenePos, width);
            } else {
                // The press leaves a round dot.
                moveTo(scenePos, touchId);
                drawLineTo(scenePos, width, toolOf(side) == OvStylusTool::Line, side, touchId);
            }
            accepted = true;
        } else if (toolOf(side) == OvStylusTool::Eraser) {
            if (startsAction) {
                mAddedItems.clear();
                mRemovedItems.clear();
            }
            // Starting the band at the press point itself lets a mere tap erase what lies under
            // it.
            moveTo(scenePos, touchId);
            eraseLineTo(scenePos, eraserWidth(side), touchId);
            drawEraser(scenePos, side, touchId, true);
            accepted = true;
        } else if (toolOf(side) == OvStylusTool::Pointer) {
            drawPointer(scenePos, touchId, true);
            accepted = true;
        }
    }

    // A press that put no polygon into the new stroke leaves it empty, and it is deleted here.
    // drawLineTo makes another once there is a segment to hold.
    discardEmptyStroke(touchId);
    return accepted;
}

bool OvGraphicsScene::inputDeviceMove(const QPointF &scenePos, const qreal &pressure, int side, int touchId)
{
    if (!isTouchSlot(touchId))
        return false;

    const int tool = toolOf(side);
    bool accepted = false;
    // The eraser's circle follows the device before the pressed check, so it also tracks while
    // hovering. It is only moved here; the press is what shows it.
    if (tool == OvStylusTool::Eraser) {
        drawEraser(scenePos, side, touchId, false);
        accepted = true;
    }
    if (!mInputDeviceIsPressed)
        return accepted;

    TouchSlot &slot = mTouches[touchId];
    if (isDrawingToolOf(side)) {
        const qreal width = drawingWidth(side, pressure);
        QPointF point = scenePos;
        OvAbstractDrawRuler *ruler = activeRulerOf(side, this);
        if (tool == OvStylusTool::Line || ruler) {
            // The line, and the pen along a ruler, keep one segment from the
            // press point: the previous one goes. The marker adds segments.
            OvGraphicsPolygonItem *previous = slot.lastPolygon;
            // The marker is left out because its segments accumulate. The other tests make sure
            // there is a segment from this action to replace.
            if (tool != OvStylusTool::Marker && previous && slot.currentStroke && !mAddedItems.isEmpty()) {
                // The old segment has to leave the deletion list, the undo set, the scene and the
                // slot before it is deleted, or one of them would keep a dangling pointer.
                removeItemFromDeletion(previous);
                mAddedItems.remove(previous);
                // Read before the delete, because a stroke goes with its last polygon. If this was
                // the only one, the slot has to forget the stroke, and drawLineTo then makes a new
                // one.
                const bool strokeGoes = slot.currentStroke->polygons() == QList<OvGraphicsPolygonItem *>{previous};
                removeItem(previous);
                slot.previousPolygons.remove(previous);
                slot.lastPolygon = nullptr;
                delete previous;
                if (strokeGoes)
                    slot.currentStroke = nullptr;
            }

            // Snap to a multiple of 45 degrees when that moves the end only a little.
            const QPointF start = slot.previousPoint;
            // QLineF angles run counterclockwise while scene y grows downwards, hence the minus
            // sign for y below. From (0, 0) to (400, 10) the angle is about 358.6, which rounds to
            // 8 * 45 = 360, so the snapped end is about (400.1, 0).
            const QLineF line(start, point);
            const qreal angle = qRound(line.angle() / 45) * 45;
            const qreal length = line.length();
            const QPointF snapped(start.x() + length * std::cos(angle * OvGeometryUtils::PI / 180),
                                  start.y() - length * std::sin(angle * OvGeometryUtils::PI / 180));
            // The allowed shift is a twentieth of the length, cut to a whole number and capped at
            // 16. In the example it is min(16, 20) = 16 and the end moves about 10, so it snaps. A
            // line shorter than 20 has a limit of 0 and does not snap.
            if (QLineF(point, snapped).length() < std::min(16, int(length / 20)))
                point = snapped;
        }
        if (ruler)
            ruler->DrawLine(point, width);
        else
            drawLineTo(point, width, tool == OvStylusTool::Line, side, touchId);
        accepted = true;
    } else if (tool == OvStylusTool::Eraser) {
        eraseLineTo(scenePos, eraserWidth(side), touchId);
        accepted = true;
    } else if (tool == OvStylusTool::Pointer) {
        drawPointer(scenePos, touchId, false);
        accepted = true;
    }
    return accepted;
}

bool OvGraphicsScene::inputDeviceRelease(int side, int touchId)
{
    return releaseInput(side, touchId, true);
}

bool OvGraphicsScene::inputDeviceReleaseWithoutUndo(int side, int touchId)
{
    return releaseInput(side, touchId, false);
}

// Without recordUndo the stroke is still grouped, but the undo sets, mActionGroups and the pressed
// flag stay as they are, so the action remains open until a release that records.
bool OvGraphicsScene::releaseInput(int side, int touchId, bool recordUndo)
{
    if (!isTouchSlot(touchId))
        return false;

    bool accepted = false;
    if (QGraphicsEllipseItem *circle = mEraserCircles.value(touchId)) {
        circle->hide();
        accepted = true;
    }
    // The laser pointer shows only while it is pressed.
    if (QGraphicsEllipseItem *dot = mPointerDots.value(touchId))
        dot->hide();

    // A compass arc is grouped whatever tool is selected, and takes precedence over the touch's
    // own stroke.
    if (isDrawingToolOf(side) || mDrawWithCompass) {
        OvGraphicsStrokesGroup *group = nullptr;
        if (mArcPolygonItem)
            group = groupArc();
        else if (mTouches[touchId].currentStroke)
            group = groupStroke(touchId);
        // Not done yet: the new group's delegate placing its decoration.
        if (group)
            mActionGroups.insert(group);
    }

    // mActionGroups is needed because a line segment clears mAddedItems and groupArc replaces it.
    // Uniting the two puts back groups finished earlier: two fingers that each drew a stroke give
    // one undo step with both groups.
    if (recordUndo) {
        // Every finger's stroke of the action, not only the last one's.
        mAddedItems.unite(mActionGroups);
        mActionGroups.clear();
        if (!mRemovedItems.isEmpty() || !mAddedItems.isEmpty()) {
            if (QUndoStack *stack = recordingUndoStack())
                stack->push(new OvGraphicsItemUndoCommand(this, mRemovedItems, mAddedItems));
            // The sets are emptied even when recording is off and nothing was pushed, so the next
            // action does not inherit these items.
            mAddedItems.clear();
            mRemovedItems.clear();
            accepted = true;
        }
        mInputDeviceIsPressed = false;
    }
    setDocumentUpdated();

    // An empty stroke is deleted before the slot lets go of it. One with polygons is merely
    // released, since they keep their own pointer to it.
    discardEmptyStroke(touchId);
    mTouches[touchId].currentStroke = nullptr;
    if (mCurrentStroke && mCurrentStroke->polygons().isEmpty())
        delete mCurrentStroke;
    mCurrentStroke = nullptr;
    return accepted;
}

OvGraphicsStrokesGroup *OvGraphicsScene::groupArc()
{
    auto *group = new OvGraphicsStrokesGroup;
    // The arc comes first and leaves mAddedItems, so it is not listed twice when the other added
    // items follow.
    QList<QGraphicsItem *> members{mArcPolygonItem};
    mAddedItems.remove(mArcPolygonItem);
    for (QGraphicsItem *item : qAsConst(mAddedItems))
        members.append(item);
    for (QGraphicsItem *item : qAsConst(members)) {
        // Each member leaves the scene on its own and returns as part of the group, which is added
        // once it is complete.
        removeItem(item);
        removeItemFromDeletion(item);
        if (item->type() == OvGraphicsPolygonItem::Type)
            static_cast<OvGraphicsPolygonItem *>(item)->setStrokesGroup(group);
        group->addToGroup(item);
    }
    // From here the undo step knows the group alone, not the items inside it.
    mAddedItems = {group};
    addItem(group, true);
    mArcPolygonItem = nullptr;
    mDrawWithCompass = false;
    return group;
}

// The slot must hold a stroke; releaseInput checks that before calling.
OvGraphicsStrokesGroup *OvGraphicsScene::groupStroke(int touchId)
{
    TouchSlot &slot = mTouches[touchId];
    auto *group = new OvGraphicsStrokesGroup;
    const QList<OvGraphicsPolygonItem *> polygons = slot.currentStroke->polygons();
    for (OvGraphicsPolygonItem *polygon : polygons) {
        // eraseLineTo skips polygons found in a slot's previousPolygons, so a finished polygon
        // left there could not be erased until the slot's next moveTo.
        slot.previousPolygons.remove(polygon);
        removeItem(polygon);
        removeItemFromDeletion(polygon);
        polygon->setStrokesGroup(group);
        group->addToGroup(polygon);
        // The group stands in for its polygons in the undo step, so they must not be listed beside
        // it.
        mAddedItems.remove(polygon);
    }
    // inputDeviceMove deletes lastPolygon when it replaces a segment. Were it kept, the next line
    // could delete a polygon of this finished group.
    slot.lastPolygon = nullptr;
    mAddedItems.insert(group);
    addItem(group, true);
    return group;
}

void OvGraphicsScene::moveTo(const QPointF &point, int touchId)
{
    if (!isTouchSlot(touchId))
        return;
    // Only touch 0 sets the point from which drawArcTo measures its arcs.
    if (touchId == 0)
        mPreviousPoint = point;
    TouchSlot &slot = mTouches[touchId];
    slot.previousPoint = point;
    // A new stroke must not be cut by the segments of an earlier one, which drawLineTo would
    // otherwise subtract from translucent ink.
    slot.previousPolygons.clear();
    // The arc is only forgotten, not deleted, so the next drawArcTo leaves it on the page.
    mArcPolygonItem = nullptr;
    mDrawWithCompass = false;
}

void OvGraphicsScene::drawLineTo(const QPointF &endPoint, const qreal &width, bool lineStyle, int side,
                                 int touchId)
{
    if (!isTouchSlot(touchId))
        return;
    TouchSlot &slot = mTouches[touchId];
    OvGraphicsPolygonItem *segment = segmentPolygonItem(QLineF(slot.previousPoint, endPoint), width, side);

    // Translucent ink must not darken where the stroke overlaps itself.
    if (!segment->brush().isOpaque())
        subtractPreviousPolygons(segment, slot);

    // A line has one valid segment at a time, so older entries go. Groups other fingers have
    // finished come back from mActionGroups on release.
    if (lineStyle)
        mAddedItems.clear();
    slot.lastPolygon = segment;
    mAddedItems.insert(segment);
    addItem(segment, true);

    if (!slot.currentStroke)
        slot.currentStroke = new OvGraphicsStroke;
    segment->setStroke(slot.currentStroke);
    // Added only after the subtraction above, or a translucent segment would be subtracted from
    // itself.
    slot.previousPolygons.append(segment);

    // A line keeps its start at the press point, while freehand ink goes on from where this
    // segment ended.
    if (!lineStyle)
        slot.previousPoint = endPoint;
}

void OvGraphicsScene::subtractPreviousPolygons(OvGraphicsPolygonItem *segment, const TouchSlot &slot)
{
    // Only the earlier segments near the new one can overlap it.
    const QList<OvGraphicsPolygonItem *> near = slot.previousPolygons.intersecting(segment->boundingRect());
    for (OvGraphicsPolygonItem *previous : near)
        segment->subtract(previous);
}

// rect is in scene coordinates. Only bounding rectangles are compared, so callers still have to
// test the real outlines, and the result is in no stacking order.
QList<OvGraphicsPolygonItem *> OvGraphicsScene::polygonsMeeting(const QRectF &rect) const
{
    // Down from the page's own items into the groups that meet the rectangle:
    // a page of many strokes is crossed without asking each polygon.
    QList<OvGraphicsPolygonItem *> found;
    // A copy of the page's list serves as the stack, so taking entries off leaves mFastAccessItems
    // intact.
    QList<QGraphicsItem *> pending = mFastAccessItems;
    while (!pending.isEmpty()) {
        QGraphicsItem *item = pending.takeLast();
        // An item that misses the rectangle is dropped with its whole subtree. The list can also
        // hold items that are not on this scene.
        if (item->scene() != this || !item->sceneBoundingRect().intersects(rect))
            continue;
        if (item->type() == OvGraphicsPolygonItem::Type) {
            found.append(static_cast<OvGraphicsPolygonItem *>(item));
            continue;
        }
        // A stroke read from the page gets its polygon items once they are
        // to be met one by one.
        if (item->type() == OvGraphicsStrokesGroup::Type)
            static_cast<OvGraphicsStrokesGroup *>(item)->makePolygonItems();
        // The children are read after makePolygonItems, so that polygon items just made for a
        // stroke are visited too.
        pending.append(item->childItems());
    }
    return found;
}

void OvGraphicsScene::makeStrokePolygonItems()
{
    // The list is taken before the loop, so items created during it do not disturb the iteration.
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() == OvGraphicsStrokesGroup::Type)
            static_cast<OvGraphicsStrokesGroup *>(item)->makePolygonItems();
    }
}

// Works in two passes: the first compares each candidate with the band and notes the pieces left
// over, the second changes the page. The polygons are thus compared before any group or scene
// membership changes.
void OvGraphicsScene::eraseLineTo(const QPointF &endPoint, const qreal &width, int touchId)
{
    if (!isTouchSlot(touchId))
        return;
    TouchSlot &slot = mTouches[touchId];
    const QPolygonF band = OvGeometryUtils::lineToPolygon(QLineF(slot.previousPoint, endPoint), width);
    // The band is already built, so the point can move on; the next call then continues without a
    // gap.
    slot.previousPoint = endPoint;
    QPainterPath bandPath;
    bandPath.addPolygon(band);

    // An empty list of pieces means the polygon lies wholly inside the band and goes without a
    // replacement.
    struct Cut
    {
        OvGraphicsPolygonItem *polygon;
        QList<QPolygonF> pieces;
    };
    QList<Cut> cuts;

    const QList<OvGraphicsPolygonItem *> candidates = polygonsMeeting(band.boundingRect());
    for (OvGraphicsPolygonItem *polygon : candidates) {
        // Strokes still being drawn are left alone.
        const bool beingDrawn = std::any_of(std::begin(mTouches), std::end(mTouches), [polygon](const TouchSlot &t) {
            return t.previousPolygons.contains(polygon);
        });
        if (beingDrawn)
            continue;

        // Band and polygon are compared in scene coordinates, because a group may have moved or
        // scaled the polygon. With a scale of 2, a local point (10, 0) is tested at (20, 0), and a
        // piece's corner there is mapped back to (10, 0).
        const QTransform toScene = polygon->sceneTransform();
        QPainterPath path;
        path.addPolygon(toScene.map(polygon->polygon()));
        if (!bandPath.intersects(path))
            continue;
        if (bandPath.contains(path)) {
            cuts.append(Cut{polygon, {}});
        } else {
            const QTransform fromScene = toScene.inverted();
            QList<QPolygonF> pieces;
            // A band across the middle of a segment leaves two separate outlines, and each becomes
            // an item of its own.
            const QList<QPolygonF> remaining = path.subtracted(bandPath).simplified().toFillPolygons();
            for (const QPolygonF &piece : remaining)
                pieces.append(fromScene.map(piece));
            cuts.append(Cut{polygon, pieces});
        }
    }

    for (const Cut &cut : qAsConst(cuts)) {
        OvGraphicsPolygonItem *polygon = cut.polygon;
        // Read before the polygon leaves its group, because the pieces take the same parent.
        QGraphicsItem *parent = polygon->parentItem();
        for (const QPolygonF &pieceOutline : cut.pieces) {
            // A piece built with a parent joins the parent's scene by itself, which is why only
            // parentless pieces go through addItem.
            auto *piece = new OvGraphicsPolygonItem(pieceOutline, parent);
            polygon->copyItemParameters(piece);
            // The pieces keep the stroke and group of the polygon they came from, so they still
            // belong to the same ink.
            piece->setStroke(polygon->stroke());
            piece->setStrokesGroup(polygon->strokesGroup());
            // A polygon outside any group leaves its pieces on the page itself.
            if (!parent)
                addItem(piece, true);
            mAddedItems.insert(piece);
        }

        mRemovedItems.insert(polygon);
        bool keepTransform = false;
        QTransform sceneTransform;
        if (OvGraphicsStrokesGroup *group = polygon->strokesGroup()) {
            // When the strokes group itself sits inside another item, the polygon's scene
            // transform is saved before it leaves, and set again once it has no parent, so that it
            // keeps its place.
            if (group->parentItem()) {
                sceneTransform = polygon->sceneTransform();
                keepTransform = true;
            }
            group->removeFromGroup(polygon);
        }
        removeItem(polygon);
        // Off the page and out of its group, the cut polygon waits for an
        // undo; the page deletes it if none comes.
        addItemToDeletion(polygon);
        if (keepTransform)
            polygon->setTransform(sceneTransform);
    }

    // An eraser move that touched nothing does not mark the page as modified.
    if (!cuts.isEmpty())
        setModified(true);
}

// Called again for every step of the compass; each call replaces the whole arc rather than
// extending it.
void OvGraphicsScene::drawArcTo(const QPointF &centre, qreal spanAngle)
{
    // Lets the release group the arc even when the selected tool is not a drawing tool.
    mDrawWithCompass = true;
    if (mArcPolygonItem) {
        // The arc is drawn anew at every step; the previous one is no use to anyone.
        mAddedItems.remove(mArcPolygonItem);
        removeItem(mArcPolygonItem);
        removeItemFromDeletion(mArcPolygonItem);
        // The compass stroke goes with its last polygon; the arcs still to come need one.
        const bool strokeGoes =
            mCurrentStroke && mCurrentStroke->polygons() == QList<OvGraphicsPolygonItem *>{mArcPolygonItem};
        delete mArcPolygonItem;
        mArcPolygonItem = nullptr;
        // The old stroke went with the arc, so a new one takes its place before the next arc is
        // attached.
        if (strokeGoes)
            mCurrentStroke = new OvGraphicsStroke;
    }

    const int side = sideOf(centre.x(), "0 - OvGraphicsScene::drawArcTo");
    const qreal width = OvSettings::settings()->currentPenWidth(side) / systemScaleFactor() / currentZoom();

    // The line runs from the centre to mPreviousPoint, which this method leaves unchanged, so each
    // step of the arc is measured from the same point.
    mArcPolygonItem = arcToPolygonItem(QLineF(centre, mPreviousPoint), spanAngle, width);
    if (mCurrentStroke)
        mArcPolygonItem->setStroke(mCurrentStroke);
    mAddedItems.insert(mArcPolygonItem);
    addItem(mArcPolygonItem, true);
    setDocumentUpdated();
}

void OvGraphicsScene::drawEraser(const QPointF &point, int side, int touchId, bool show)
{
    QGraphicsEllipseItem *circle = mEraserCircles.value(touchId);
    if (!circle)
        return;
    const qreal width = eraserWidth(side);
    // The circle is centred on the point: at (50, 50) with width 10 it spans 45 to 55 both ways.
    circle->setRect(QRectF(point.x() - width / 2, point.y() - width / 2, width, width));
    // With show false the circle keeps its visibility, so a hidden one moves along unseen.
    if (show)
        circle->show();
}

void OvGraphicsScene::drawPointer(const QPointF &point, int touchId, bool show)
{
    if (!isTouchSlot(touchId))
        return;
    TouchSlot &slot = mTouches[touchId];
    // Dividing by the zoom keeps the dot equally large on screen: at zoom 2 it is 20 scene units
    // wide, with a radius of 10.
    slot.pointerDiameter = 40 / currentZoom();
    slot.pointerRadius = slot.pointerDiameter / 2;
    QGraphicsEllipseItem *dot = mPointerDots.value(touchId);
    if (!dot)
        return;
    dot->setRect(QRectF(point.x() - slot.pointerRadius, point.y() - slot.pointerRadius, slot.pointerDiameter,
                        slot.pointerDiameter));
    if (show)
        dot->show();
}

void OvGraphicsScene::hideEraser()
{
    for (QGraphicsEllipseItem *circle : qAsConst(mEraserCircles))
        circle->hide();
}

void OvGraphicsScene::hideTool()
{
    hideEraser();
    for (QGraphicsEllipseItem *dot : qAsConst(mPointerDots))
        dot->hide();
}

void OvGraphicsScene::initStroke()
{
    // An empty stroke has no polygon to keep it, so it is deleted before being replaced. One that
    // is in use is just let go.
    if (mCurrentStroke && mCurrentStroke->polygons().isEmpty())
        delete mCurrentStroke;
    mCurrentStroke = new OvGraphicsStroke;
}

// The item is coloured but not yet on any scene; the caller adds it.
OvGraphicsPolygonItem *OvGraphicsScene::segmentPolygonItem(const QLineF &line, const qreal &width, int side)
{
    auto *item = new OvGraphicsPolygonItem(line, width);
    applyStrokeColors(item, side);
    return item;
}

OvGraphicsPolygonItem *OvGraphicsScene::arcToPolygonItem(const QLineF &line, qreal spanAngle, qreal width)
{
    const QPolygonF polygon = OvGeometryUtils::arcToPolygon(line, spanAngle, width);
    // x1 is the arc's centre, so the colours come from the same side as the width chosen in
    // drawArcTo.
    return polygonToPolygonItem(polygon, sideOf(line.x1(), "0 - OvGraphicsScene::arcToPolygonItem"));
}

OvGraphicsPolygonItem *OvGraphicsScene::polygonToPolygonItem(const QPolygonF &polygon, int side)
{
    auto *item = new OvGraphicsPolygonItem(polygon);
    applyStrokeColors(item, side);
    return item;
}

// Both background variants are stored beside the current colour, so the ink can change with the
// background later without asking the drawing tools again.
void OvGraphicsScene::applyStrokeColors(OvGraphicsPolygonItem *item, int side)
{
    const OvPackedPolygons::Colors colors = strokeColors(side);
    item->setColor(colors.color);
    item->setColorOnDarkBackground(colors.onDarkBackground);
    item->setColorOnLightBackground(colors.onLightBackground);
    item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::GraphicLayer);
}

OvPackedPolygons::Colors OvGraphicsScene::strokeColors(int side) const
{
    const OvBoardServices *board = OvBoardServices::instance();
    // Every tool other than the marker draws in the pen's colours, the line and the compass
    // included.
    const bool marker = toolOf(side) == OvStylusTool::Marker;
    const QColor dark = marker ? board->markerColorOnDarkBackground(side) : board->penColorOnDarkBackground(side);
    const QColor light = marker ? board->markerColorOnLightBackground(side) : board->penColorOnLightBackground(side);
    // The order is current colour, then the one for dark and the one for light backgrounds. On a
    // dark page the first two are equal.
    return {mDarkBackground ? dark : light, dark, light};
}

void OvGraphicsScene::setDocumentUpdated()
{
    // A scene without a document has nothing to stamp.
    if (mDocument)
        mDocument->setMetaData(OvDocumentProxy::updatedAtKey, toUtcIsoDateTime(QDateTime::currentDateTime()));
}

void OvGraphicsScene::recolorStrokes()
{
    // Recolouring many strokes would repaint the views once per polygon.
    const QList<QGraphicsView *> sceneViews = views();
    // Holds each view's mode at the same index as in sceneViews; the last loop relies on that to
    // give every view its own mode back.
    QList<QGraphicsView::ViewportUpdateMode> modes;
    for (QGraphicsView *view : sceneViews) {
        modes.append(view->viewportUpdateMode());
        view->setViewportUpdateMode(QGraphicsView::NoViewportUpdate);
    }

    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        // Only grouped strokes are recoloured. A stroke still being drawn has no group yet and is
        // passed over.
        if (item->type() != OvGraphicsStrokesGroup::Type)
            continue;
        auto *group = static_cast<OvGraphicsStrokesGroup *>(item);
        const int kind = mDarkBackground ? OvGraphicsStrokesGroup::ColorOnDarkBackground
                                         : OvGraphicsStrokesGroup::ColorOnLightBackground;
        // Copies the variant stored for the page's present background into the current colour; the
        // stored variants remain for the next switch.
        group->setColor(group->color(kind), OvGraphicsStrokesGroup::CurrentColor);
    }

    for (int i = 0; i < sceneViews.size(); ++i)
        sceneViews.at(i)->setViewportUpdateMode(modes.at(i));
}

// Covers the stroke of every touch slot and the compass stroke. A slot whose stroke has polygons
// keeps it.
void OvGraphicsScene::deleteEmptyStrokes()
{
    for (int touch = 0; touch < touchSlotCount; ++touch)
        discardEmptyStroke(touch);
    if (mCurrentStroke && mCurrentStroke->polygons().isEmpty())
        delete mCurrentStroke;
    // Cleared whether or not the stroke was deleted; one with polygons lives on with them.
    mCurrentStroke = nullptr;
}
