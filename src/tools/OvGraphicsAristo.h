#pragma once

#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "tools/OvAbstractDrawRuler.h"

#include <QGraphicsPathItem>

// The set-square with a protractor: an isosceles right triangle whose
// hypotenuse is a ruler graduated from its middle outwards, with a half
// circle of degrees about that middle and an angle marker that reads out the
// angle it points at. With the selector the user moves, turns, flips,
// resizes and closes it; strokes of the pen, marker and line follow the
// hypotenuse.
class OvGraphicsAristo : public OvAbstractDrawRuler, public QGraphicsPathItem, public OvItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::AristoItemType };
    // Where the right-angle apex lies against the hypotenuse.
    enum Orientation { ApexDown = 0, ApexUp = 1, Unset = 2 };
    enum Zone { NoButton, ResizeButton, RotateButton, CloseButton, MarkerButton, FlipButton };

    OvGraphicsAristo();
    ~OvGraphicsAristo() override;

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
    void scaleAroundCenter(qreal factor);

    void setOrientation(Orientation orientation);
    Orientation getOrientation() const { return orientation; }
    void layoutFromRect(const QRectF &rect);
    qreal radius() const;
    // The button rectangles relative to the middle of the hypotenuse.
    QRectF flipButtonRect() const;
    QRectF rotateButtonRect() const;
    QRectF resizeButtonRect() const;
    QRectF markerButtonRect() const;
    Zone hitTest(const QPointF &pos) const;

    QPointF pointA() const { return mPointA; }
    QPointF pointB() const { return mPointB; }
    QPointF pointC() const { return mPointC; }
    qreal markerAngle() const { return mMarkerAngle; }
    void setMarkerAngle(qreal degrees) { mMarkerAngle = degrees; }
    qreal rotationAngle() const { return mRotationAngle; }
    // The angle the marker reads out, as it is shown.
    QString angleText() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The narrowest aristo whose resize button stays clear of the marker and
    // whose button column stays inside the triangle.
    static constexpr qreal minWidth = 480;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void updateButtonPositions();
    QPainterPath buildOutline() const;
    // The marker's turn, as the outline and the hit test use it.
    QTransform markerTurn() const;
    // The sign of a y value towards the apex.
    qreal apexSide() const { return orientation == ApexUp ? -1 : 1; }
    QPointF edgePoint(const QPointF &scenePoint) const;
    void paintStraightScale(QPainter *painter);
    void paintDegreeScale(QPainter *painter);
    void paintMarker(QPainter *painter);
    void setButtonsVisible(bool visible);
    void updateSelectorCursor(const QPointF &pos);

    bool marking = false;
    bool resizing = false;
    bool rotating = false;
    Orientation orientation = Unset;
    qreal mRotationAngle = 0;
    qreal mMarkerAngle = 0;
    qreal mStartAngle = 0;
    qreal mSpan = 180;
    QGraphicsSvgItem *flipButton;
    QGraphicsSvgItem *markerButton;
    QGraphicsSvgItem *resizeButton;
    QGraphicsSvgItem *rotateButton;
    QPointF mPointA;
    QPointF mPointB;
    QPointF mPointC;
};
