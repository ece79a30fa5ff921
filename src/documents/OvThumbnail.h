#pragma once

#include "documents/OvThumbnailTextItem.h"

#include <QGraphicsItem>
#include <QPointer>
#include <QVariant>

class QGraphicsRectItem;

// What a page picture in a thumbnail grid has beside its graphics item: a
// light frame behind it (wider while selected), its cell in the grid, and
// the label under it that turns blue while it is selected. The item class
// that inherits it calls itemChange from its own item-change handling.
class OvThumbnail
{
public:
    OvThumbnail();
    virtual ~OvThumbnail();
    OvThumbnail(const OvThumbnail &) = delete;
    OvThumbnail &operator=(const OvThumbnail &) = delete;

    // Follows moves, transforms and selection of item (this thumbnail's
    // graphics item) once it is in a scene.
    virtual void itemChange(QGraphicsItem *item, QGraphicsItem::GraphicsItemChange change, const QVariant &value);

    int column() const { return mColumn; }
    void setColumn(int column) { mColumn = column; }
    int row() const { return mRow; }
    void setRow(int row) { mRow = row; }
    OvThumbnailTextItem *label() const { return mLabel; }
    void setLabel(OvThumbnailTextItem *label) { mLabel = label; }
    QGraphicsRectItem *selectionFrame() const { return mSelectionFrame; }

    static constexpr qreal frameWidth = 2;
    static constexpr qreal selectedFrameWidth = 7;
    static constexpr qreal frameMargin = 5;

private:
    // Owned until it enters a scene, which owns it from then on.
    QGraphicsRectItem *mSelectionFrame;
    bool mFrameInScene = false;
    int mColumn = 0;
    int mRow = 0;
    // The label lives in the same scene and may go first.
    QPointer<OvThumbnailTextItem> mLabel;
};
