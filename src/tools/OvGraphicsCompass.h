#pragma once

#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QCursor>
#include <QGraphicsRectItem>
#include <QObject>
#include <QPainterPath>

class QGraphicsSvgItem;

// A pair of compasses lying flat on a page: the needle at the left end, the
// pencil at the right, the hinge in the middle; the rectangle's width is the
// radius. With the selector the user drags the pencil round the needle to
// draw an arc, drags the hinge to turn it, opens and closes it by its resize
// button, drags it anywhere else to move it and closes it. Other tools pass
// it by.
class OvGraphicsCompass : public QObject, public QGraphicsRectItem, public OvItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::CompassItemType };

    OvGraphicsCompass();

    int type() const override { return Type; }

    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

    QPointF needlePosition() const;
    QPointF pencilPosition() const;
    QRectF hingeRect() const;
    QRectF closeButtonRect() const;
    QRectF resizeButtonRect() const;
    // The compass's direction on the page, degrees counter-clockwise.
    qreal angleInDegrees() const;
    // Degrees turned since the arc began, clockwise on the screen.
    qreal turnCounter() const { return spanAngle; }
    // How thick the pencil's lead is drawn for a pen width index.
    static int leadThickness(int penWidthIndex);
    bool buttonsShown() const { return showButtons; }

    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    static const QRect defaultRect;
    static constexpr int minWidth = 192;
    // The turn counter runs within this many degrees either way.
    static constexpr qreal turnLimit = 1080;

signals:
    // The user closed the compass with its close button.
    void hidden();

public slots:
    void penColorChanged();
    void lineWidthChanged();

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    QPainterPath needleShape() const;
    QPainterPath needleBaseShape() const;
    QPainterPath needleArmShape() const;
    QPainterPath hingeShape() const;
    QPainterPath pencilArmShape() const;
    QPainterPath pencilBaseShape() const;
    QPainterPath pencilShape() const;

    void rotateAroundNeedle(qreal angle);
    void updateArc();
    void paintCenterCross();
    void paintAngleValue(QPainter *painter);
    void paintRadiusValue(QPainter *painter);
    // The top edge of the compass on the page, along which its direction is read.
    QLineF sceneTopEdge() const;
    void updateResizeCursor();
    void updateDrawCursor();
    void updateSelectorCursor(const QPointF &pos);
    void adoptButtons();
    bool inPencilZone(const QPointF &pos) const;
    // The split user at a scene x, by the board view's rule.
    int userAtSceneX(qreal x) const;
    bool isSelectorAt(const QPointF &scenePos) const;
    // The user whose pencil this is: the one where the last arc began.
    int pencilUser() const;
    bool onDarkBackground() const;
    QColor drawColor() const;
    QColor fillColor() const;
    QColor middleFillColor() const;
    static QFont font();
    void repaintPencilTip();

    QCursor outerCursor;
    QCursor resizeCursor;
    QCursor drawCursor;
    bool resizing = false;
    bool rotating = false;
    bool drawing = false;
    bool showButtons = false;
    bool closePressed = false;
    qreal spanAngle = 0;
    QPointF arcStartScenePoint;
    bool fullCircleDrawn = false;
    QGraphicsSvgItem *closeButton;
    QGraphicsSvgItem *resizeButton;
    qreal antiScaleRatio = 1;
    bool centerCrossDrawn = false;
    int pixelsPerMillimeter;
};
