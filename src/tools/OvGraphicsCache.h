#pragma once

#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QColor>
#include <QCursor>
#include <QGraphicsRectItem>
#include <QPoint>
#include <QSize>

class OvGraphicsScene;

// The spotlight mask of a page: it darkens the whole page but for a hole, a
// circle or a square, that opens where the pointer presses (mode 0) or
// follows the hovering pointer once a press has opened it (mode 1). Each
// page scene has at most one, made by instance().
class OvGraphicsCache : public QGraphicsRectItem, public OvItem
{
public:
    enum { Type = OvGraphicsItemType::CacheItemType };
    enum Shape { Circle = 0, Square = 1 };

    // The scene's mask, made on the first request.
    static OvGraphicsCache *instance(OvGraphicsScene *scene);
    ~OvGraphicsCache() override;

    int type() const override { return Type; }

    QColor maskColor() const { return mMaskColor; }
    void setMaskColor(const QColor &color);
    int maskShape() const { return mShape; }
    void setMaskShape(int shape);
    int shapeWidth() const { return mHoleSize.width(); }
    int shapeHeight() const { return mHoleSize.height(); }
    // Each keeps the new hole size for the next mask.
    void setShapeWidth(int width);
    void setShapeHeight(int height);
    // A size seen on the control view, in its pixels, at its scale.
    void setShapeSize(const QSize &size);
    int mode() const { return mMode; }
    void setMode(int mode);
    bool isHoleShown() const { return mHoleShown; }
    QPointF holePosition() const { return mHolePosition; }
    // The mask as movable and selectable as a page item.
    void enableMoving();

    OvGraphicsScene *scene() override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // The mask with its hole, in item coordinates.
    QPainterPath maskPath() const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;

private:
    explicit OvGraphicsCache(OvGraphicsScene *scene);

    static QColor colorFromSetting();
    void showHole(bool shown);
    void moveHole(const QPointF &position);
    // The old and the new hole, for a hole moving to position.
    QRect repaintRegion(const QPointF &position) const;
    void repaintAround(const QPointF &position);
    void storeHoleSize();

    QColor mMaskColor;
    int mShape = Circle;
    bool mHoleShown = false;
    QPointF mHolePosition;
    QSize mPreviousHoleSize = QSize(-1, -1);
    QPointF mPreviousHolePosition;
    OvGraphicsScene *mScene;
    bool mShowOnEnter = false;
    int mMode = 0;
    QSize mHoleSize;
    QCursor mSavedCursor;
    QCursor mBlankCursor;
};
