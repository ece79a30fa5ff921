#pragma once

#include "scene/OvGraphicsScene.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"
#include "tools/OvAbstractDrawRuler.h"

#include <QGraphicsEllipseItem>

// The parts of a protractor a press can land on.
enum OvProtractorZone {
    ProtractorOutside = 0,
    ProtractorBody = 1,
    ProtractorResize = 2,
    ProtractorRotate = 3,
    ProtractorReset = 4,
    ProtractorClose = 5,
    ProtractorMarker = 6
};

// The protractor on a page: a half disc with an outer scale counting one way
// and an inner scale counting the other, and an angle marker that reads out
// its angle from the zero direction. With the selector the user moves it,
// turns it, puts it back level, resizes it about its centre and closes it.
// It only measures: nothing is drawn along it.
class OvGraphicsProtractor : public OvAbstractDrawRuler, public QGraphicsEllipseItem, public OvItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::ProtractorItemType };

    OvGraphicsProtractor();

    int type() const override { return Type; }

    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    OvGraphicsScene *scene() override;
    void rotateAroundCenter(qreal angle) override;
    QPointF rotationCenter() const override;
    QRectF closeButtonRect() const override;
    void paintGraduations(QPainter *painter) override;

    // The button rectangles relative to the centre, in the unturned frame.
    QRectF resetButtonRect() const;
    QRectF resizeButtonRect() const;
    QRectF rotateButtonRect() const;
    QRectF markerButtonRect() const;
    OvProtractorZone zoneAt(const QPointF &pos) const;

    // The direction of the zero graduation, degrees counter-clockwise.
    qreal angle() const { return mStartAngle; }
    void setAngle(qreal degrees);
    // The marker's angle from the zero graduation, degrees counter-clockwise.
    qreal markerAngle() const { return mMarkerAngle; }
    void setMarkerAngle(qreal degrees);
    qreal radius() const;
    qreal scaleFactor() const { return mScaleFactor; }
    bool buttonsShown() const { return mShowButtons; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // A resize step whose pointer or press lies closer to the centre than
    // this gives no usable ratio.
    static constexpr qreal resizeEpsilon = 0.5;
    // The protractor never shrinks below this radius on the page.
    static constexpr qreal minSceneRadius = 20;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QPointF centre() const { return rect().center(); }
    // How much the buttons are enlarged so that they keep their size on the screen.
    qreal viewCompensation() const;
    QSizeF buttonUnit() const;
    // From the unturned frame about the centre to item coordinates.
    QTransform turnAboutCentre(qreal degrees) const;
    void resizeBy(const QPointF &pos);
    void placeDecorations();
    void paintAngleMarker(QPainter *painter);
    void adoptDecorations();
    bool isSelectorAt(const QPointF &scenePos);

    QPointF mPreviousPos;
    OvProtractorZone mActiveZone = ProtractorOutside;
    bool mShowButtons = false;
    qreal mMarkerAngle = 0;
    qreal mSpan = 180;
    qreal mStartAngle = 0;
    qreal mScaleFactor = 1;
    QGraphicsSvgItem *mResetButton;
    QGraphicsSvgItem *mResizeButton;
    QGraphicsSvgItem *mMarkerButton;
    QGraphicsSvgItem *mRotateButton;
};
