#pragma once

#include "delegates/OvAbstractGraphicsItem.h"

#include <QPainterPath>

class QGraphicsPathItem;

// An open shape kept as a painter path, with a decoration at either end: a
// dot or an arrow head drawn as a child item that follows the end point, the
// path's direction there and the pen.
class OvAbstractGraphicsPathItem : public OvAbstractGraphicsItem
{
public:
    enum ArrowType { NoArrow = 0, RoundArrow = 1, Arrow = 2 };
    enum End { StartEnd = 0, FinalEnd = 1 };

    explicit OvAbstractGraphicsPathItem(QGraphicsItem *parent = nullptr);

    // Appends a point to the path; each shape says how.
    virtual void addPoint(const QPointF &point) = 0;
    // Makes or moves the decorations after the path, pen or arrow types changed.
    virtual void updateDecorations();
    // Degrees by which the decoration of that end is turned.
    virtual qreal decorationAngle(int end) const;

    void copyItemParameters(OvItem *copy) const override;

    QPainterPath path() const { return mPath; }
    void setPath(const QPainterPath &path) { mPath = path; }

    int startArrowType() const { return mStartArrowType; }
    int endArrowType() const { return mEndArrowType; }
    void setStartArrowType(int type);
    void setEndArrowType(int type);
    QGraphicsPathItem *startDecoration() const { return mStartDecoration; }
    QGraphicsPathItem *endDecoration() const { return mEndDecoration; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    static QPointF elementPoint(const QPainterPath &path, int index)
    {
        const QPainterPath::Element element = path.elementAt(index);
        return QPointF(element.x, element.y);
    }

protected:
    // The circle that marks a path end while the path is drawn; its corner
    // lies on whole units.
    static void drawCaptureCircle(QPainter *painter, const QPointF &centre, int diameter);

    QPainterPath mPath;

private:
    void updateDecoration(int end, int type, QGraphicsPathItem *&decoration);

    int mStartArrowType = NoArrow;
    int mEndArrowType = NoArrow;
    QGraphicsPathItem *mStartDecoration = nullptr;
    QGraphicsPathItem *mEndDecoration = nullptr;
};
