#pragma once

#include "delegates/OvAbstractEditable.h"
#include "delegates/OvAbstractGraphicsItem.h"

// A closed shape reshaped with its handles: the fill-and-stroke base with the
// edit-mode click protocol.
class OvAbstractEditableGraphicsShapeItem : public OvAbstractGraphicsItem, public OvAbstractEditable
{
public:
    explicit OvAbstractEditableGraphicsShapeItem(QGraphicsItem *parent = nullptr);

    // Puts the handles on the shape's outline before they are shown.
    virtual void placeHandles() {}
    void deactivateEditMode() override;

protected:
    // Binds every handle of the list to this shape: parent item and editable object.
    void bindHandles();

    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // In edit mode the rectangle grown by margin on every side, for the handles.
    QRectF withEditMargin(const QRectF &rect, qreal margin) const;
    // The whole box in edit mode, so the handles' margin takes the clicks.
    QPainterPath boxOrOutline(const QPainterPath &outline) const;
    // The dotted box drawn around an ellipse or circle in edit mode.
    void paintEditBox(QPainter *painter, const QRectF &box) const;
};
