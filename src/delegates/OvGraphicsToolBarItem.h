#pragma once

#include <QGraphicsRectItem>
#include <QList>
#include <QObject>

// The grey strip that media and text items show along an edge while they are
// selected: it lays a row of items (their buttons) out from left to right and
// hides those that do not fit. A null entry of the row is a separator, laid
// out as a gap of separatorWidth.
class OvGraphicsToolBarItem : public QGraphicsRectItem, public QObject
{
public:
    static constexpr int defaultHeight = 26;
    static constexpr qreal separatorWidth = 10;

    // As wide as the parent item, hidden until its delegate shows it.
    explicit OvGraphicsToolBarItem(QGraphicsItem *parent = nullptr);

    // The items become children of the tool bar; the list does not own them.
    void setItemsOnToolBar(const QList<QGraphicsItem *> &items);
    QList<QGraphicsItem *> itemsOnToolBar() const { return mItems; }
    // True when the tool bar counts into the frame area of its item.
    void setShifting(bool shifting) { mShifting = shifting; }
    bool isShifting() const { return mShifting; }
    // The delegate shows the tool bar with its selected item only while set.
    void setVisibleOnBoard(bool visible) { mVisibleOnBoard = visible; }
    bool isVisibleOnBoard() const { return mVisibleOnBoard; }
    // The gap put after every item.
    int spacing() const { return mSpacing; }

    // Lays the items out left to right from the tool bar's left edge; an item
    // that does not end inside the rectangle is hidden, and so is every item
    // after it.
    void arrangeItems();
    void refresh() { update(); }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

private:
    bool mShifting = true;
    bool mVisibleOnBoard = false;
    int mSpacing = 0;
    QList<QGraphicsItem *> mItems;
};
