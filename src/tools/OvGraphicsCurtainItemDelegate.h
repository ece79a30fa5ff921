#pragma once

#include "delegates/OvGraphicsItemDelegate.h"

class OvGraphicsCurtainItem;

// The item frame and buttons of a curtain: it is resized by its frame and
// closed by its close button, but neither copied nor moved in the z-order,
// and a first press only selects it.
class OvGraphicsCurtainItemDelegate : public OvGraphicsItemDelegate
{
    Q_OBJECT

public:
    explicit OvGraphicsCurtainItemDelegate(OvGraphicsCurtainItem *curtain);

    bool mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) override;
    void positionHandles() override;

    // Makes the frame and buttons; called once by the curtain.
    virtual void init();

public slots:
    // Hides the curtain and announces it; the page keeps it.
    virtual void remove(bool checked, bool canUndo = true);

private:
    void hideZOrderButtons();
};
