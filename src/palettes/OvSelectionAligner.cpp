/*
 * Lines up the selected items by measuring them all first and moving them afterwards. Each slot
 * gives align() a function that picks one line of an outline, a comparison that picks the winning
 * line, and a direction. The item that holds the winning line stays put and the others move by
 * their distance to it. With an undo stack at hand the moves are wrapped in one macro, in which an
 * item with a delegate records its own step.
 */
#include "palettes/OvSelectionAligner.h"

#include "board/OvBoardServices.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsScene.h"

#include <QPolygon>
#include <QUndoStack>

#include <functional>

namespace {

// An item's outline on the page in whole pixels.
struct Outline
{
    int left;
    int right;
    int top;
    int bottom;
};

Outline outlineOf(const QGraphicsItem *item)
{
    // The item's own transform is applied before its position, so a rotated or scaled item is
    // measured by the upright box around its turned corners.
    const QPolygon polygon =
        item->transform().mapToPolygon(item->boundingRect().toRect()).translated(item->pos().toPoint());
    // The corners of this rectangle are the extreme points of the polygon, so right() is the
    // largest x itself: points from 0 to 100 give 100, not 99.
    const QRect bounds = polygon.boundingRect();
    return {bounds.left(), bounds.right(), bounds.top(), bounds.bottom()};
}

int verticalCentre(const Outline &outline)
{
    // Whole-number halving drops the half pixel: left 10 and right 15 give 12.
    return outline.left + (outline.right - outline.left) / 2;
}

int horizontalCentre(const Outline &outline)
{
    return outline.top + (outline.bottom - outline.top) / 2;
}

// edge: the line of an item that is lined up; beyond: whether a candidate
// replaces the target; horizontal: the direction of the moves.
void align(const std::function<int(const Outline &)> &edge, const std::function<bool(int, int)> &beyond,
           bool horizontal, const QString &stepName)
{
    const OvBoardServices *board = OvBoardServices::instance();
    OvGraphicsScene *scene = board->activeScene();
    if (!scene)
        return;
    const QList<QGraphicsItem *> selection = scene->selectedItems();
    if (selection.isEmpty())
        return;

    QList<int> edges;
    for (const QGraphicsItem *item : selection)
        edges.append(edge(outlineOf(item)));
    int target = edges.first();
    int reference = 0;
    for (int i = 1; i < edges.size(); ++i) {
        // The comparison is strict, so the first of several equal edges stays the reference. With
        // std::less, edges 30, 10, 10 give target 10 and reference 1; only the first item then
        // moves, by 10 - 30 = -20.
        if (beyond(edges.at(i), target)) {
            target = edges.at(i);
            reference = i;
        }
    }

    // Items already on the target make no step of their own, and a
    // selection that is already aligned makes no step at all.
    QList<int> moving;
    for (int i = 0; i < selection.size(); ++i) {
        if (i != reference && edges.at(i) != target)
            moving.append(i);
    }
    if (moving.isEmpty())
        return;

    QUndoStack *stack = board->undoStack();
    if (stack)
        stack->beginMacro(stepName);
    for (int i : qAsConst(moving)) {
        QGraphicsItem *item = selection.at(i);
        const int distance = target - edges.at(i);
        const auto *boardItem = dynamic_cast<OvGraphicsItem *>(item);
        OvGraphicsItemDelegate *delegate = boardItem ? boardItem->delegate() : nullptr;
        if (delegate)
            delegate->startUndoStep();
        item->moveBy(horizontal ? distance : 0, horizontal ? 0 : distance);
        if (delegate)
            delegate->commitUndoStep();
    }
    if (stack)
        stack->endMacro();
}

} // namespace

OvSelectionAligner::OvSelectionAligner(QObject *parent)
    : QObject(parent)
{
}

void OvSelectionAligner::alignLeft()
{
    align([](const Outline &o) { return o.left; }, std::less<int>(), true, QStringLiteral("leftAlign"));
}

void OvSelectionAligner::alignRight()
{
    align([](const Outline &o) { return o.right; }, std::greater<int>(), true, QStringLiteral("rightAlign"));
}

void OvSelectionAligner::alignTop()
{
    align([](const Outline &o) { return o.top; }, std::less<int>(), false, QStringLiteral("topAlign"));
}

void OvSelectionAligner::alignBottom()
{
    align([](const Outline &o) { return o.bottom; }, std::greater<int>(), false, QStringLiteral("bottomAlign"));
}

void OvSelectionAligner::alignVerticalCenter()
{
    // std::less applies to centres too: items line up on the leftmost centre, not on the middle of
    // the selection.
    align(verticalCentre, std::less<int>(), true, QStringLiteral("verticalAlign"));
}

void OvSelectionAligner::alignHorizontalCenter()
{
    align(horizontalCentre, std::less<int>(), false, QStringLiteral("horizontalAlign"));
}
