#pragma once

#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsItem>

class OvAbstractEditable;

// A small round grip that reshapes its shape: a child of the shape, it moves
// as its subclass allows and then tells the shape, which may put it back.
class OvAbstractHandle : public QGraphicsItem, public OvItem
{
public:
    enum { Type = OvGraphicsItemType::HandleItemType };

    OvAbstractHandle();

    int id() const { return mId; }
    void setId(int id) { mId = id; }
    int size() const { return mSize; }
    OvAbstractEditable *editableObject() const { return mEditable; }
    void setEditableObject(OvAbstractEditable *editable) { mEditable = editable; }
    bool isPressed() const { return mPressed; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

    void copyItemParameters(OvItem *copy) const override;
    using QGraphicsItem::scene;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    // Moves the handle towards the pointer, given in the parent's coordinates.
    virtual void dragTo(const QPointF &pointer, QGraphicsSceneMouseEvent *event);

private:
    int mId = 0;
    bool mPressed = false;
    int mSize = 7;
    OvAbstractEditable *mEditable = nullptr;
};
