#pragma once

#include <QGraphicsRectItem>
#include <QList>

// The strip of buttons a delegate shows with its item. A null entry of the
// item list is a separator, laid out as a 10-pixel gap.
class OvGraphicsToolBarItem : public QGraphicsRectItem
{
public:
    explicit OvGraphicsToolBarItem(QGraphicsItem *parent = nullptr);

    void setItemsOnToolBar(const QList<QGraphicsItem *> &items);
    QList<QGraphicsItem *> itemsOnToolBar() const { return mItems; }
    // True when the tool bar counts into the frame area of its item.
    void setShifting(bool shifting) { mShifting = shifting; }
    bool isShifting() const { return mShifting; }
    void setVisibleOnBoard(bool visible) { mVisibleOnBoard = visible; }
    bool isVisibleOnBoard() const { return mVisibleOnBoard; }

    // Lays the items out left to right in the rectangle, hiding those that do not fit.
    void arrangeItems();
    void refresh() { update(); }

    static constexpr qreal separatorWidth = 10;

private:
    QList<QGraphicsItem *> mItems;
    bool mShifting = true;
    bool mVisibleOnBoard = true;
};
