#pragma once

#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "tools/OvAbstractDrawRuler.h"

#include <QGraphicsPolygonItem>


// The set-square on a page: a right triangle drawn as a translucent frame
// 70 units wide around a transparent window, graduated in millimetres along
// its horizontal leg. With the selector the user moves it, stretches either
// leg by the handle in its acute corner, turns it, flips it and closes it;
// strokes of the pen, marker and line follow the outside of the horizontal leg.
class OvGraphicsTriangle : public OvAbstractDrawRuler, public QGraphicsPolygonItem, public OvItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::TriangleItemType };
    // The corner of the bounding rectangle that holds the right angle.
    enum Orientation { BottomLeft = 0, BottomRight = 1, TopLeft = 2, TopRight = 3 };

    OvGraphicsTriangle();
    ~OvGraphicsTriangle() override;

    int type() const override { return Type; }

    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    void setRect(const QRectF &rect, Orientation orientation);
    void setRect(qreal x, qreal y, qreal width, qreal height, Orientation orientation);
    void setOrientation(Orientation orientation);
    Orientation getOrientation() const { return orientation; }
    // The page file's names of the orientations: "BottomLeft" and so on;
    // empty for another value. A name not known exactly is BottomLeft.
    static QString orientationName(int orientation);
    static Orientation orientationFromName(const QString &name);

    QRectF hFlipButtonRect() const;
    QRectF vFlipButtonRect() const;
    QRectF rotateButtonRect() const;
    QPolygonF horizontalHandle() const;
    QPolygonF verticalHandle() const;
    QCursor resizeCursorHorizontal() const { return mResizeCursorHorizontal; }
    QCursor resizeCursorVertical() const { return mResizeCursorVertical; }
    QCursor flipCursor() const;
    void updateResizeCursor();

    // The inner window's corners, matching outerA, outerB and outerC.
    QPointF innerPointA() const { return innerA; }
    QPointF innerPointB() const { return innerB; }
    QPointF innerPointC() const { return innerC; }

    void StartLine(const QPointF &scenePoint, qreal width) override;
    void DrawLine(const QPointF &scenePoint, qreal width) override;
    void EndLine() override;
    OvGraphicsScene *scene() override;
    void rotateAroundCenter(qreal angle) override;
    QPointF rotationCenter() const override;
    QRectF closeButtonRect() const override;
    void paintGraduations(QPainter *painter) override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    QPainterPath shape() const override;

    static constexpr int frameWidth = 70;
    static constexpr int minWidth = 380;
    static constexpr int minHeight = 200;
    static constexpr int handleSize = 30;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void calculatePoints(const QRectF &r);
    bool isBottom() const { return orientation == BottomLeft || orientation == BottomRight; }
    bool isLeft() const { return orientation == BottomLeft || orientation == TopLeft; }
    QRectF outline() const { return polygon().boundingRect(); }
    void setButtonsVisible(bool visible);
    void updateSelectorCursor(const QPointF &pos);
    QPointF edgePoint(const QPointF &scenePoint, qreal width) const;

    QCursor mResizeCursorHorizontal;
    QCursor mResizeCursorVertical;
    bool resizingHorizontally = false;
    bool resizingVertically = false;
    bool rotating = false;
    QRect pressRect;
    QPointF pressPoint;
    QGraphicsSvgItem *hFlipButton;
    QGraphicsSvgItem *vFlipButton;
    QGraphicsSvgItem *rotateButton;
    Orientation orientation = BottomLeft;
    QPointF outerA, outerB, outerC;
    QPointF innerA, innerB, innerC;
    QPointF hypotenuseGradientStart;
};
