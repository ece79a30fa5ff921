#pragma once

#include "delegates/OvAbstractEditableGraphicsPathItem.h"

// A polygon drawn point by point: a click near the first corner closes it
// (and fills it), one near the last corner ends it open. Every corner gets a
// free handle whose id is the index of the corner in the path.
class OvEditableGraphicsPolygonItem : public OvAbstractEditableGraphicsPathItem
{
public:
    enum { Type = OvGraphicsItemType::EditablePolygonItemType };

    explicit OvEditableGraphicsPolygonItem(QGraphicsItem *parent = nullptr);

    int type() const override { return Type; }
    // The point is in scene coordinates.
    void addPoint(const QPointF &point) override;
    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    void updateHandle(OvAbstractHandle *handle) override;

    void setClosed(bool closed);
    bool isClosed() const { return mClosed; }
    // Takes a closed polygon's closing segment off, so drawing can go on.
    void reopen();
    // The capture margin around the points belongs to the bounds only while
    // points are taken, so the page's index learns of the change.
    void setCreationMode(bool creationMode);
    bool isInCreationMode() const { return mCreationMode; }
    void setOpenEnded(bool openEnded) { mOpenEnded = openEnded; }
    bool isOpenEnded() const { return mOpenEnded; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    // Diameter of the circles that catch a click on the first or last corner.
    static const int captureSize = 20;

    // Capture circles around the first and last point while drawing.
    void paintCaptureCircles(QPainter *painter, const QPointF &first, const QPointF &last) const;
    void readEndPoints();

private:
    bool mClosed = false;
    bool mOpenEnded = false;
    bool mCreationMode = true;
    QPointF mFirstPoint;
    QPointF mLastPoint;
};
