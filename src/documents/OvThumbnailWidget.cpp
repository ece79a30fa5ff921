/*
 * Shows page pictures with labels in a grid that reflows with the widget's width, and handles
 * selecting, dragging and keyboard movement in it. setGraphicsItems replaces the contents and
 * refreshScene computes each place; the row and column stored there are what sorting and the arrow
 * keys read later. Selection rests on an anchor, mLastSelectedThumbnail, and a signed distance to
 * the moving end, mSelectionSpan. Shift changes the distance and leaves the anchor alone, while a
 * plain or Control selection moves the anchor and sets the distance to 0.
 */
#include "documents/OvThumbnailWidget.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvThumbnail.h"
#include "documents/OvThumbnailTextItem.h"

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>

#include <algorithm>

namespace {

// A cross-cast between two unrelated bases, which needs the full object's type at run time. It
// gives null for labels, frames and a null item.
OvThumbnail *thumbnailOf(QGraphicsItem *item)
{
    return dynamic_cast<OvThumbnail *>(item);
}

QGraphicsItem *graphicsItemOf(OvThumbnail *thumbnail)
{
    return dynamic_cast<QGraphicsItem *>(thumbnail);
}

// Before in the grid: an earlier row, or the same row and an earlier
// column. Items that are no thumbnails have no place and stay where they are.
bool placedBefore(QGraphicsItem *a, QGraphicsItem *b)
{
    const OvThumbnail *first = thumbnailOf(a);
    const OvThumbnail *second = thumbnailOf(b);
    if (!first || !second)
        return false;
    if (first->row() != second->row())
        return first->row() < second->row();
    return first->column() < second->column();
}

} // namespace

OvThumbnailWidget::OvThumbnailWidget(QWidget *parent)
    : QGraphicsView(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setFrameShape(QFrame::NoFrame);
    setScene(&mThumbnailsScene);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(&mThumbnailsScene, &QGraphicsScene::selectionChanged, this, &OvThumbnailWidget::sceneSelectionChanged);
}

OvThumbnailWidget::~OvThumbnailWidget()
{
    // The scene is a member and is destroyed after this body. Disconnecting first keeps a
    // selection change during its teardown from reaching a half-destroyed widget.
    disconnect(&mThumbnailsScene, &QGraphicsScene::selectionChanged, this,
               &OvThumbnailWidget::sceneSelectionChanged);
}

void OvThumbnailWidget::setBackgroundBrush(const QBrush &brush)
{
    // Set on the scene, not on the view: the view paints the scene's background as long as it has
    // no brush of its own.
    mThumbnailsScene.setBackgroundBrush(brush);
}

void OvThumbnailWidget::setThumbnailWidth(qreal width)
{
    mThumbnailWidth = width;
    refreshScene();
}

void OvThumbnailWidget::setSpacing(qreal spacing)
{
    mSpacing = spacing;
    refreshScene();
}

void OvThumbnailWidget::deleteSceneItems(const QList<QGraphicsItem *> &keep)
{
    // An item handed in again stays, and so does its frame.
    QSet<QGraphicsItem *> kept;
    for (QGraphicsItem *item : keep) {
        kept.insert(item);
        if (const OvThumbnail *thumbnail = thumbnailOf(item))
            kept.insert(thumbnail->selectionFrame());
    }
    const QList<QGraphicsItem *> shown = mThumbnailsScene.items(Qt::AscendingOrder);
    // Collected first and deleted in a second pass, because deleting a parent deletes its
    // children, and the first loop would then read items that are gone.
    QList<QGraphicsItem *> doomed;
    for (QGraphicsItem *item : shown) {
        // Children go with their parents.
        if (!item->parentItem() && !kept.contains(item))
            doomed.append(item);
    }
    for (QGraphicsItem *item : qAsConst(doomed)) {
        mThumbnailsScene.removeItemFromDeletion(item);
        delete item;
    }
}

void OvThumbnailWidget::setGraphicsItems(const QList<QGraphicsItem *> &items, const QList<QUrl> &itemUrls,
                                         const QStringList &labels, const QString &mimeType)
{
    // These lists are matched by index: picture i goes with url i and label i. The urls and labels
    // may be shorter than the items.
    mGraphicItems = items;
    mItemsPaths = itemUrls;
    mMimeType = mimeType;
    mLabels = labels;

    // The labels shown stay and take the new texts: grids name their pages
    // alike, so most keep theirs and are not laid out again.
    while (mLabelsItems.size() > labels.size())
        mLabelsItems.removeLast();
    for (int i = 0; i < labels.size(); ++i) {
        if (i < mLabelsItems.size()) {
            mLabelsItems.at(i)->setText(labels.at(i));
            continue;
        }
        auto *labelItem = new OvThumbnailTextItem(labels.at(i));
        // The toolkit's scene deletes what it holds.
        mThumbnailsScene.addItem(labelItem, false);
        mLabelsItems.append(labelItem);
    }
    // Surplus labels dropped above are missing from this list, so the cleanup deletes them
    // together with the old pictures.
    QList<QGraphicsItem *> kept = items;
    for (OvThumbnailTextItem *label : qAsConst(mLabelsItems))
        kept.append(label);
    deleteSceneItems(kept);

    for (int i = 0; i < items.size(); ++i) {
        QGraphicsItem *item = items.at(i);
        if (auto *thumbnail = dynamic_cast<OvSceneThumbnailPixmap *>(item)) {
            // Null when there are fewer labels than pictures, which also clears a label the
            // picture had before.
            OvThumbnailTextItem *label = mLabelsItems.value(i);
            thumbnail->setLabel(label);
            if (label && item->isSelected())
                label->setHighlighted(true);
        }
        if (item->scene() != &mThumbnailsScene)
            mThumbnailsScene.addItem(item, false);
    }

    refreshScene();
    // The old anchor may have been deleted above. Until something is selected again, keys go
    // straight to the base view.
    mLastSelectedThumbnail = nullptr;
}

void OvThumbnailWidget::refreshScene()
{
    const qreal width = mThumbnailWidth;
    const qreal spacing = mSpacing;
    const int count = mGraphicItems.size();
    // One spacing is taken off for the left edge, then each column needs its width plus a spacing.
    // With 700 of room, width 150 and spacing 20 this is 680 / 170 = 4. A view too narrow for one
    // column still gets one.
    const int columns = qMax(1, int((geometry().width() - spacing) / (width + spacing)));
    const qreal labelHeight =
        mLabelsItems.isEmpty() ? 0 : QFontMetrics(mLabelsItems.first()->font()).lineSpacing() + 20;
    const qreal height = width / 1.33;

    for (int i = 0; i < count; ++i) {
        QGraphicsItem *item = mGraphicItems.at(i);
        // Selectable first: a selectable picture reaches half a pixel further.
        item->setFlag(QGraphicsItem::ItemIsSelectable, true);
        const QRectF bounds = item->boundingRect();
        OvThumbnail *thumbnail = thumbnailOf(item);
        // An item without size is shown as it is.
        qreal scale = 1;
        if (bounds.width() > 0 && bounds.height() > 0)
            scale = qMin(width / bounds.width(), height / bounds.height());
        // Thumbnails only shrink: a 100 by 50 picture in a 150 wide cell would get 1.5 and stays
        // at 1. Other items are enlarged to fill the cell.
        if (thumbnail)
            scale = qMin(scale, 1.0);
        item->setTransform(QTransform::fromScale(scale, scale));

        // With 4 columns, item 5 lands in column 1 of row 1.
        const int column = i % columns;
        const int row = i / columns;
        if (thumbnail) {
            thumbnail->setColumn(column);
            thumbnail->setRow(row);
        }
        const int w = int(bounds.width());
        const int h = int(bounds.height());
        // Half the room left over in the cell goes on either side, so pictures of different shapes
        // share a common centre.
        const qreal x = (width - w * scale) / 2 + spacing + column * (width + spacing);
        const qreal y = spacing + row * (spacing + height + labelHeight) + (height - h * scale) / 2;
        item->setPos(x, y);

        if (i < mLabelsItems.size()) {
            OvThumbnailTextItem *label = mLabelsItems.at(i);
            const QFontMetrics metrics(label->font(), this);
            // Measured from the full text in mLabels, so that a wider cell can bring back words
            // that were cut before.
            const QString elided = metrics.elidedText(mLabels.value(i), Qt::ElideRight, int(width));
            const int textWidth = metrics.horizontalAdvance(elided);
            // Plain first, so that a text that does not change is not laid
            // out again; the label elides its own text to the room it gets.
            label->setHighlighted(false);
            label->setWidth(textWidth + 2 * label->document()->documentMargin());
            label->setPos((width - textWidth) / 2 + spacing + column * (width + spacing),
                          y + (h * scale + height) / 2 + 5);
        }
    }

    const int scrollBarWidth = verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0;
    // Rows are rounded up: 9 items in 4 columns give 8 / 4 + 1 = 3. A visible scroll bar's width
    // is left out, so that the scene does not reach under it.
    mThumbnailsScene.setSceneRect(0, 0, geometry().width() - scrollBarWidth,
                                  spacing + ((count - 1) / columns + 1) * (height + spacing + labelHeight));

    // The loop above left the labels plain. The page shown on the board gets its highlight back if
    // its picture is selected.
    if (const OvBoardController *board = OvApplication::boardController) {
        const int shown = board->displayedPageNumber();
        if (shown >= 0 && shown < mLabelsItems.size() && shown < count)
            mLabelsItems.at(shown)->setHighlighted(mGraphicItems.at(shown)->isSelected());
    }
}

void OvThumbnailWidget::sceneSelectionChanged()
{
    emit selectionChanged();
}

QList<QGraphicsItem *> OvThumbnailWidget::selectedThumbnails() const
{
    // The scene returns selected items in no particular order. Grid order matters to dragging,
    // which lists the urls in this sequence.
    QList<QGraphicsItem *> selected = mThumbnailsScene.selectedItems();
    // Insertion sort: stable, and sound with items that have no place.
    for (int i = 1; i < selected.size(); ++i) {
        for (int j = i; j > 0 && placedBefore(selected.at(j), selected.at(j - 1)); --j)
            selected.swapItemsAt(j, j - 1);
    }
    return selected;
}

// An index outside the list selects nothing: it leaves the anchor null and, without extend, still
// clears the selection.
void OvThumbnailWidget::selectThumbnailAt(int index, bool extend)
{
    QGraphicsItem *item = index >= 0 && index < mGraphicItems.size() ? mGraphicItems.at(index) : nullptr;
    if (!extend) {
        mThumbnailsScene.clearSelection();
        for (QGraphicsItem *other : qAsConst(mGraphicItems)) {
            if (const OvThumbnail *thumbnail = thumbnailOf(other)) {
                if (thumbnail->label())
                    thumbnail->label()->setHighlighted(false);
            }
        }
    }
    // Set before setSelected, which emits the selection signal at once, so the anchor is already
    // the new one when listeners run.
    mLastSelectedThumbnail = thumbnailOf(item);
    if (item) {
        item->setSelected(true);
        ensureVisible(item, 50, 50);
    }
}

void OvThumbnailWidget::unselectThumbnailAt(int index)
{
    if (index >= 0 && index < mGraphicItems.size())
        mGraphicItems.at(index)->setSelected(false);
}

// Replaces the selection, since items outside the range are unselected. The anchor is not touched,
// so a range can be stretched again from the same place.
void OvThumbnailWidget::selectRange(int start, int count)
{
    for (int i = 0; i < mGraphicItems.size(); ++i)
        mGraphicItems.at(i)->setSelected(i >= start && i < start + count);
}

void OvThumbnailWidget::selectAllThumbnails()
{
    for (QGraphicsItem *item : qAsConst(mGraphicItems))
        item->setSelected(true);
}

int OvThumbnailWidget::rowCount() const
{
    const OvThumbnail *last = mGraphicItems.isEmpty() ? nullptr : thumbnailOf(mGraphicItems.last());
    return last ? last->row() + 1 : 0;
}

int OvThumbnailWidget::columnCount() const
{
    const OvThumbnail *last = mGraphicItems.isEmpty() ? nullptr : thumbnailOf(mGraphicItems.last());
    if (!last)
        return 0;
    const int count = mGraphicItems.size();
    if (last->row() <= 0)
        return count;
    // Works back from the last item: 9 items ending at row 2, column 0 give (9 - 0 - 1) / 2 = 4.
    // This is the grid as last laid out, whatever the width is now.
    return (count - last->column() - 1) / last->row();
}

int OvThumbnailWidget::anchorIndex() const
{
    // Gives -1 when there is no anchor or it is not in the list.
    return mGraphicItems.indexOf(graphicsItemOf(mLastSelectedThumbnail));
}

void OvThumbnailWidget::mousePressEvent(QMouseEvent *event)
{
    // Time and position are taken before any return, because release and move events compare
    // against them even after a press on empty space.
    mClickTime.start();
    mPressPosition = event->pos();

    auto *pressed = dynamic_cast<OvSceneThumbnailPixmap *>(itemAt(event->pos()));
    if (!pressed) {
        // Empty space or a label: nothing is chosen.
        event->ignore();
        return;
    }
    mMousePressScenePos = mapToScene(event->pos());

    if (event->modifiers() & Qt::ShiftModifier) {
        const int pressedIndex = mGraphicItems.indexOf(pressed);
        if (mLastSelectedThumbnail && pressedIndex >= 0) {
            const int anchor = anchorIndex();
            // The sign keeps the direction: anchor 5 and press on 2 give -3 and select 2 to 5. The
            // anchor stays at 5, so a further Shift press measures from there.
            mSelectionSpan = pressedIndex - anchor;
            selectRange(qMin(anchor, pressedIndex), qAbs(pressedIndex - anchor) + 1);
        }
        return;
    }

    mLastSelectedThumbnail = pressed;
    if (!pressed->isSelected())
        selectThumbnailAt(mGraphicItems.indexOf(pressed), event->modifiers() & Qt::ControlModifier);
    else
        // A press on a selection starts dragging all of it.
        QGraphicsView::mousePressEvent(event);
    // selectThumbnailAt clears the anchor when the pressed picture is not in the list; the first
    // picture then stands in.
    if (!mLastSelectedThumbnail && !mGraphicItems.isEmpty())
        mLastSelectedThumbnail = thumbnailOf(mGraphicItems.first());
    mSelectionSpan = 0;
}

void OvThumbnailWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // Small movements of the hand during a click stay below the platform's drag distance and start
    // nothing.
    if ((event->pos() - mPressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    const QList<QGraphicsItem *> selected = selectedThumbnails();
    if (selected.isEmpty())
        return;

    if (mCanDrag) {
        QList<QUrl> urls;
        for (QGraphicsItem *item : selected) {
            // Items without a url are skipped, and with no urls at all no drag starts.
            const int index = mGraphicItems.indexOf(item);
            if (index >= 0 && index < mItemsPaths.size())
                urls << mItemsPaths.at(index);
        }
        if (!urls.isEmpty()) {
            auto *drag = new QDrag(this);
            auto *mime = new QMimeData();
            // The custom type carries no data and only marks where the drag comes from; the
            // content is in the urls.
            if (!mMimeType.isEmpty())
                mime->setData(mMimeType, QByteArray());
            mime->setUrls(urls);
            drag->setMimeData(mime);
            drag->exec(Qt::CopyAction);
        }
    }
    QGraphicsView::mouseMoveEvent(event);
}

void OvThumbnailWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Judged before the base handler runs, so that time spent there does not turn a click into a
    // long press.
    const bool click = mClickTime.isValid() && mClickTime.elapsed() < clickTime;
    QGraphicsView::mouseReleaseEvent(event);
    // The item is null for a click on empty space, so receivers must expect that.
    if (click)
        emit mouseClick(itemAt(event->pos()), 0);
}

void OvThumbnailWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (QGraphicsItem *item = itemAt(event->pos()))
        emit mouseDoubleClick(item, mGraphicItems.indexOf(item));
}

// Selects everything between the two, both included, in either direction: anchor 5 and end 3 give
// span -2 and select 3, 4 and 5. Equal values select one item.
void OvThumbnailWidget::extendTo(int anchor, int end)
{
    if (anchor >= end) {
        mSelectionSpan = -(anchor - end);
        selectRange(end, anchor - end + 1);
    } else {
        mSelectionSpan = end - anchor;
        selectRange(anchor, end - anchor + 1);
    }
}

void OvThumbnailWidget::selectFromKeyboard(int index, bool extend)
{
    selectThumbnailAt(index, extend);
    mSelectionSpan = 0;
}

void OvThumbnailWidget::keyPressEvent(QKeyEvent *event)
{
    if (!mLastSelectedThumbnail) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (!graphicsItemOf(mLastSelectedThumbnail))
        return;

    const int anchor = anchorIndex();
    // Arrows move from this end, not from the anchor. After a Shift range from 2 to 5, a plain
    // Right selects 6 and makes it the anchor.
    const int end = anchor + mSelectionSpan;
    const int count = mGraphicItems.size();
    const int columns = columnCount();
    const int rows = rowCount();
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Null when the end lies outside the list, and Left and Right then do nothing.
    const OvThumbnail *atEnd = thumbnailOf(mGraphicItems.value(end));

    switch (event->key()) {
    case Qt::Key_Home:
        if (shift) {
            mSelectionSpan = -anchor;
            selectRange(0, anchor + 1);
        } else {
            selectFromKeyboard(0, ctrl);
        }
        break;
    case Qt::Key_End:
        if (shift) {
            // With 10 items and the anchor at 7 the span is 2, and items 7, 8 and 9 are selected.
            mSelectionSpan = count - anchor - 1;
            selectRange(anchor, mSelectionSpan + 1);
        } else {
            selectFromKeyboard(count - 1, ctrl);
        }
        break;
    case Qt::Key_Left:
        // Left stops at the row's first column and does not wrap to the row above.
        if (!atEnd || atEnd->column() == 0)
            break;
        if (!shift)
            selectFromKeyboard(end - 1, ctrl);
        else if (end - 1 >= 0)
            extendTo(anchor, end - 1);
        break;
    case Qt::Key_Right:
        // The last item is tested as well, because a partly filled last row ends before the last
        // column.
        if (!atEnd || atEnd->column() == columns - 1 || end == count - 1)
            break;
        if (!shift)
            selectFromKeyboard(end + 1, ctrl);
        else if (end + 1 < count)
            extendTo(anchor, end + 1);
        break;
    case Qt::Key_Up:
        if (rows <= 1 || end - columns < 0)
            break;
        if (shift)
            extendTo(anchor, end - columns);
        else
            selectFromKeyboard(end - columns, ctrl);
        break;
    case Qt::Key_Down:
        // Down needs an item straight below: with 10 items in 4 columns, 5 goes to 9, but 6 would
        // need 10 and stays.
        if (rows <= 1 || end + columns >= count)
            break;
        if (shift)
            extendTo(anchor, end + columns);
        else
            selectFromKeyboard(end + columns, ctrl);
        break;
    case Qt::Key_A:
        if (ctrl)
            selectAllThumbnails();
        break;
    default:
        break;
    }
    QGraphicsView::keyPressEvent(event);
}

void OvThumbnailWidget::focusInEvent(QFocusEvent *event)
{
    // Tabbing in with nothing selected picks the first picture, which gives the arrow keys an
    // anchor to start from. An existing selection is left alone.
    if (event->reason() == Qt::TabFocusReason && mThumbnailsScene.selectedItems().isEmpty()
        && !mGraphicItems.isEmpty()) {
        selectThumbnailAt(0, false);
        mSelectionSpan = 0;
    }
}

void OvThumbnailWidget::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
    // The column count depends on the width, so the grid is laid out again before listeners hear
    // of the new size.
    refreshScene();
    emit resized();
}
