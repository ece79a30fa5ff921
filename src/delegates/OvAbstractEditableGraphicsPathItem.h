#pragma once

#include "delegates/OvAbstractEditable.h"
#include "delegates/OvAbstractGraphicsPathItem.h"

// An open shape reshaped with handles, with the edit-mode click protocol.
class OvAbstractEditableGraphicsPathItem : public OvAbstractEditable, public OvAbstractGraphicsPathItem
{
public:
    explicit OvAbstractEditableGraphicsPathItem(QGraphicsItem *parent = nullptr);

    // Puts the handles on the path before they are shown.
    virtual void placeHandles() {}
    void deactivateEditMode() override;
    void handleClicked(OvAbstractHandle *handle) override;
    void updateDecorations() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
