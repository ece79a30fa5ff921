/*
 * Lets the pages of a document be reordered by drag and drop. mouseMoveEvent packs the selected
 * pages into a drag; dragMoveEvent then keeps three things up to date for the drop: the page
 * nearest the pointer, the side of it the pointer is on, and the scroll speed near an edge.
 * dropEvent turns page and side into a target index, and emitMoves breaks the drop into single
 * page moves, sent as sceneDropped. The grid moves nothing itself. The title page is neither
 * picked up nor displaced.
 */
#include "documents/OvDocumentThumbnailWidget.h"

#include "app/OvMimeData.h"
#include "app/OvMimeFormats.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvSceneThumbnailPixmap.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsRectItem>
#include <QMouseEvent>
#include <QScrollBar>

#include <climits>

namespace {

bool isTitlePage(int sceneIndex)
{
    return OvDocumentContainer::pageFromSceneIndex(sceneIndex) == 0;
}

// The item's size is unscaled, so half of it is multiplied by the horizontal scale, which stands
// for both directions. An item at (10, 20) of 200 by 100 with scale 0.5 has its centre at (60,
// 45).
QPointF centreOf(const QGraphicsItem *item)
{
    const QRectF bounds = item->boundingRect();
    return item->pos() + QPointF(bounds.width(), bounds.height()) / 2 * item->transform().m11();
}

} // namespace

OvDocumentThumbnailWidget::OvDocumentThumbnailWidget(QWidget *parent)
    : OvThumbnailWidget(parent)
{
    // Pages are dragged as pages here, never as addresses.
    setCanDrag(false);
    connect(&mScrollTimer, &QTimer::timeout, this, &OvDocumentThumbnailWidget::autoScroll);
}

OvDocumentThumbnailWidget::~OvDocumentThumbnailWidget()
{
    delete mDropMarker;
}

void OvDocumentThumbnailWidget::setGraphicsItems(const QList<QGraphicsItem *> &items, const QList<QUrl> &itemUrls,
                                                 const QStringList &labels, const QString &mimeType)
{
    // Deleted before the base class replaces the items, so that no pointer to the marker is left
    // over if the scene is emptied.
    delete mDropMarker;
    mDropMarker = nullptr;
    // The items it was found among go now.
    mClosestDropItem = nullptr;
    OvThumbnailWidget::setGraphicsItems(items, itemUrls, labels, mimeType);
}

void OvDocumentThumbnailWidget::autoScroll()
{
    // The scroll bar keeps the value within its range, so ticks at either end change nothing.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + mScrollMagnitude);
}

void OvDocumentThumbnailWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!mDragEnabled) {
        event->ignore();
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if ((event->pos() - pressPosition()).manhattanLength() < QApplication::startDragDistance())
        return;

    // items() lists the topmost item first, so the first thumbnail found is the visible one. If
    // none is found the last cast leaves null here.
    OvSceneThumbnailPixmap *pressed = nullptr;
    const QList<QGraphicsItem *> underPress = items(pressPosition());
    for (QGraphicsItem *item : underPress) {
        if ((pressed = dynamic_cast<OvSceneThumbnailPixmap *>(item)))
            break;
    }
    // The title page stays where it is.
    if (pressed && !isTitlePage(pressed->sceneIndex())) {
        // A page is recorded by its position in the grid's list, together with the document of the
        // pressed page.
        QList<OvMimeDataItem> entries;
        const QList<QGraphicsItem *> selected = selectedThumbnails();
        for (QGraphicsItem *item : selected) {
            const int index = graphicsItems().indexOf(item);
            if (index >= 0)
                entries << OvMimeDataItem(pressed->documentProxy(), index);
        }
        auto *drag = new QDrag(this);
        drag->setMimeData(new OvMimeData(entries));
        const QPixmap picture = pressed->pixmap().scaledToWidth(dragPictureWidth, Qt::FastTransformation);
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
        drag->exec(Qt::MoveAction);
    }
    OvThumbnailWidget::mouseMoveEvent(event);
}

void OvDocumentThumbnailWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasFormat(OvMimeFormats::mimeTypeOlvanePage)) {
        // Files, addresses and text are no pages of this grid.
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    QGraphicsView::dragEnterEvent(event);
    // The grid's scene takes no drops of its own, so the grid takes the pages.
    event->acceptProposedAction();
}

void OvDocumentThumbnailWidget::dragMoveEvent(QDragMoveEvent *event)
{
    const QRect frame = frameRect();
    const int y = event->pos().y();
    const int toBottom = frame.bottom() - y;
    const int toTop = frame.top() - y;
    if (qAbs(toBottom) <= autoScrollBorder || qAbs(toTop) <= autoScrollBorder) {
        // The speed grows towards the edge: 6 pixels above the bottom gives (16 - 6) * 4 = 40
        // downwards, 6 pixels below the top gives (-16 + 6) * 4 = -40 upwards. Where both borders
        // apply the bottom one wins.
        mScrollMagnitude = qAbs(toBottom) <= autoScrollBorder ? (autoScrollBorder - toBottom) * autoScrollFactor
                                                              : (-autoScrollBorder - toTop) * autoScrollFactor;
        // A running timer is left alone: starting it again at each mouse move would put off the
        // tick for as long as the pointer moves.
        if (verticalScrollBar()->isVisible() && !mScrollTimer.isActive())
            mScrollTimer.start(autoScrollInterval);
    } else {
        mScrollMagnitude = 0;
        mScrollTimer.stop();
    }

    const QPointF pointer = mapToScene(event->pos());
    auto *under = dynamic_cast<OvSceneThumbnailPixmap *>(itemAt(event->pos()));
    if (under) {
        mClosestDropItem = under;
        if (isTitlePage(under->sceneIndex())) {
            event->acceptProposedAction();
            return;
        }
    } else {
        // The nearest page in sight, by the distance along the axes.
        mClosestDropItem = nullptr;
        int nearest = INT_MAX;
        const QList<QGraphicsItem *> visible = thumbnailsScene()->items(mapToScene(frame));
        for (QGraphicsItem *item : visible) {
            auto *candidate = dynamic_cast<OvSceneThumbnailPixmap *>(item);
            if (!candidate)
                continue;
            const int distance = (centreOf(candidate).toPoint() - pointer.toPoint()).manhattanLength();
            if (distance < nearest) {
                nearest = distance;
                mClosestDropItem = candidate;
            }
        }
    }

    if (mClosestDropItem && !isTitlePage(mClosestDropItem->sceneIndex())) {
        const QPointF centre = centreOf(mClosestDropItem);
        mDropIsRight = pointer.x() > centre.x();
        // With all pages selected there is no other page to put them beside, so no marker is made.
        if (!mDropMarker && selectedThumbnails().size() < graphicsItems().size()) {
            mDropMarker = thumbnailsScene()->addRect(QRectF(), QPen(Qt::darkGray), QBrush(Qt::lightGray));
        }
        if (mDropMarker) {
            const qreal scale = mClosestDropItem->transform().m11();
            const QRectF bounds = mClosestDropItem->boundingRect();
            // Places the marker in the middle of the gap beside the page. For a page at x 100, 200
            // wide, scale 0.5 and spacing 20, it starts at 209 on the right side and at 89 on the
            // left.
            const qreal x = mDropIsRight ? mClosestDropItem->x() + bounds.width() * scale + spacing() / 2 - 1
                                         : mClosestDropItem->x() - spacing() / 2 - 1;
            mDropMarker->setRect(x, mClosestDropItem->y(), markerWidth, bounds.height() * scale);
        }
    }
    event->acceptProposedAction();
}

void OvDocumentThumbnailWidget::stopDragTracking()
{
    // Leaves mClosestDropItem and mDropIsRight as they are, since dropEvent calls this first and
    // then reads both.
    if (mScrollTimer.isActive()) {
        mScrollMagnitude = 0;
        mScrollTimer.stop();
    }
    delete mDropMarker;
    mDropMarker = nullptr;
}

void OvDocumentThumbnailWidget::dragLeaveEvent(QDragLeaveEvent *event)
{
    stopDragTracking();
    QGraphicsView::dragLeaveEvent(event);
}

void OvDocumentThumbnailWidget::dropEvent(QDropEvent *event)
{
    stopDragTracking();
    if (mClosestDropItem) {
        const int closest = graphicsItems().indexOf(mClosestDropItem);
        // The target is the row the pages go in front of, counted before anything moves: right of
        // page 3 and left of page 4 both give 4.
        const int target = closest + (mDropIsRight ? 1 : 0);
        // Nothing goes before the title page.
        if (isTitlePage(target)) {
            event->ignore();
            return;
        }
        // Only pages of this grid's document move here.
        OvDocumentProxy *document = mClosestDropItem->documentProxy();
        QList<int> pageIndexes;
        const auto *pages = qobject_cast<const OvMimeData *>(event->mimeData());
        if (pages && document && pages->hasFormat(OvMimeFormats::mimeTypeOlvanePage)) {
            const QList<OvMimeDataItem> entries = pages->items();
            for (const OvMimeDataItem &entry : entries) {
                if (entry.documentProxy() == document)
                    pageIndexes << entry.sceneIndex();
            }
        }
        if (pageIndexes.size() == 1) {
            const int index = pageIndexes.first();
            // Dropped onto itself or beside itself: it would not move.
            if (index == closest || target == index || target == index + 1)
                return;
        }
        emitMoves(document, pageIndexes, target);
    }
    QGraphicsView::dropEvent(event);
    // The pages were taken, whatever the grid's own scene made of the drop.
    if (mClosestDropItem)
        event->acceptProposedAction();
}

// Sends one move per page, each index counted as if the earlier moves had been carried out, so
// receivers must act on each signal before the next. pageIndexes is taken to be ascending. Pages
// 1, 2 and 6 with target 4 give the moves 6 to 4, 2 to 3 and 1 to 2, which turns 0 1 2 3 4 5 6
// into 0 3 1 2 6 4 5.
void OvDocumentThumbnailWidget::emitMoves(OvDocumentProxy *document, const QList<int> &pageIndexes, int target)
{
    // From the last page to the first: pages before the target close up
    // towards it, pages after it follow one another into it.
    int moved = 0;
    int to = target;
    for (int i = pageIndexes.size() - 1; i >= 0; --i) {
        const int index = pageIndexes.at(i);
        if (index < target) {
            if (to != index + 1)
                emit sceneDropped(document, index, to - 1);
            --to;
        } else {
            // Each page already brought forward from behind this one was inserted before it and
            // pushed it back by one.
            const int source = index + moved;
            if (source != to)
                emit sceneDropped(document, source, to);
            ++moved;
        }
    }
}
