#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvResizableGraphicsItem.h"

#include <QGraphicsProxyWidget>

// Base of the board items that show a toolkit widget. The delegate sees all
// input first; the item follows its selection with the scene's active window
// and never gets smaller than its widget's minimum size.
class OvAbstractGraphicsProxyWidget : public QGraphicsProxyWidget,
                                      public OvItem,
                                      public OvResizableGraphicsItem,
                                      public OvGraphicsItem
{
public:
    explicit OvAbstractGraphicsProxyWidget(QGraphicsItem *parent = nullptr);
    ~OvAbstractGraphicsProxyWidget() override;

    // Both the toolkit item and the board-item interface know a type number.
    int type() const override = 0;

    void setUuid(const QUuid &uuid) override;

    void resize(qreal width, qreal height) override;
    void resize(const QSizeF &size) override;
    QSizeF size() const override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
};
