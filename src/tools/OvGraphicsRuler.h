#pragma once

#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "tools/OvAbstractDrawRuler.h"

#include <QGraphicsRectItem>


// The straight ruler on a page: a translucent bar graduated in millimetres
// along both long edges. With the selector the user moves it, lengthens or
// shortens it by its resize end, turns it about its zero mark and closes it;
// strokes of the pen, marker and line follow the edge nearer the press.
class OvGraphicsRuler : public OvAbstractDrawRuler, public QGraphicsRectItem, public OvItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::RulerItemType };

    OvGraphicsRuler();
    ~OvGraphicsRuler() override;

    int type() const override { return Type; }

    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    void StartLine(const QPointF &scenePoint, qreal width) override;
    void DrawLine(const QPointF &scenePoint, qreal width) override;
    void EndLine() override;
    OvGraphicsScene *scene() override;
    void rotateAroundCenter(qreal angle) override;
    QPointF rotationCenter() const override;
    QRectF closeButtonRect() const override;
    void paintGraduations(QPainter *painter) override;
    virtual QRectF resizeButtonRect() const;
    virtual QRectF rotateButtonRect() const;

    void updateResizeCursor();
    QCursor resizeCursor() const { return mResizeCursor; }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    static constexpr int minLength = 150;
    static constexpr int maxLength = 35000;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void fillBackground(QPainter *painter);
    void paintRotationCenter(QPainter *painter);
    // The point on the edge the stroke follows, kept 10 units inside the ends.
    QPointF edgePoint(const QPointF &scenePoint, qreal width) const;
    void setButtonsVisible(bool visible);
    void updateSelectorCursor(const QPointF &pos);

    bool resizing = false;
    bool rotating = false;
    QGraphicsSvgItem *rotateButton;
    QGraphicsSvgItem *resizeButton;
    QCursor mResizeCursor;
    bool drawAlongTopEdge = true;
};
