#include "scene/OvPackedPolygons.h"

#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsStrokesGroup.h"

#include <QPainter>
#include <QRandomGenerator>

namespace {

// What QPolygonF::boundingRect gives for the points.
QRectF boundsOf(const QPointF *points, int count)
{
    if (count == 0)
        return QRectF(0, 0, 0, 0);
    qreal left = points[0].x();
    qreal right = left;
    qreal top = points[0].y();
    qreal bottom = top;
    for (int i = 1; i < count; ++i) {
        const QPointF &point = points[i];
        if (point.x() < left)
            left = point.x();
        else if (point.x() > right)
            right = point.x();
        if (point.y() < top)
            top = point.y();
        else if (point.y() > bottom)
            bottom = point.y();
    }
    return QRectF(left, top, right - left, bottom - top);
}

bool isOutlined(const QColor &color)
{
    return color.alphaF() < 1;
}

} // namespace

void OvPackedPolygons::append(const QPointF *points, int count, const Colors &colors)
{
    const int startAt = mPoints.size();
    mPoints.resize(startAt + count);
    std::copy(points, points + count, mPoints.begin() + startAt);
    mEnds.append(mPoints.size());
    const auto same = [&colors](const Colors &other) {
        return other.color == colors.color && other.onDarkBackground == colors.onDarkBackground
               && other.onLightBackground == colors.onLightBackground;
    };
    if (mColors.isEmpty() || !same(mColors.last()))
        mColors.append(colors);
    mColorsOf.append(mColors.size() - 1);
    addToBounds(size() - 1);
}

QPolygonF OvPackedPolygons::polygon(int index) const
{
    QPolygonF result(pointCount(index));
    std::copy(points(index), points(index) + pointCount(index), result.begin());
    return result;
}

QUuid OvPackedPolygons::uuid(int index) const
{
    if (mUuids.size() != size()) {
        mUuids.resize(size());
        for (QUuid &uuid : mUuids)
            uuid = OvGraphicsPolygonItem::newUuid();
    }
    return mUuids.at(index);
}

void OvPackedPolygons::setColor(const QColor &color, int kind)
{
    for (Colors &colors : mColors) {
        if (kind == OvGraphicsStrokesGroup::CurrentColor)
            colors.color = color;
        else if (kind == OvGraphicsStrokesGroup::ColorOnLightBackground)
            colors.onLightBackground = color;
        else if (kind == OvGraphicsStrokesGroup::ColorOnDarkBackground)
            colors.onDarkBackground = color;
    }
    // The rectangle stays as it was, as a group's does when its items change
    // their colour.
}

QColor OvPackedPolygons::color(int kind) const
{
    if (isEmpty())
        return QColor();
    const Colors &last = colors(size() - 1);
    if (kind == OvGraphicsStrokesGroup::CurrentColor)
        return last.color;
    if (kind == OvGraphicsStrokesGroup::ColorOnLightBackground)
        return last.onLightBackground;
    if (kind == OvGraphicsStrokesGroup::ColorOnDarkBackground)
        return last.onDarkBackground;
    return QColor();
}

void OvPackedPolygons::addToBounds(int index)
{
    // As a group adds up the rectangles of the items it takes in, those of
    // their children (none) with them: an empty rectangle counts for none.
    mBounds |= itemBoundingRect(index) | QRectF();
}

QRectF OvPackedPolygons::shapeRect(int index) const
{
    const QRectF bounds = boundsOf(points(index), pointCount(index));
    // An outlined item's shape takes in half the outline.
    return isOutlined(colors(index).color) ? bounds.adjusted(-0.5, -0.5, 0.5, 0.5) : bounds;
}

QRectF OvPackedPolygons::itemBoundingRect(int index) const
{
    if (!isOutlined(colors(index).color))
        return boundsOf(points(index), pointCount(index));
    // An outlined item's rectangle comes from its shape, as a path.
    QPainterPath shape;
    shape.addRect(shapeRect(index));
    return shape.controlPointRect();
}

QPainterPath OvPackedPolygons::shape() const
{
    // A stroke's polygons overlap where its segments meet: a point inside
    // two of them is inside the stroke all the same.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (int i = 0; i < size(); ++i) {
        QPainterPath itemShape;
        itemShape.addRect(shapeRect(i));
        path.addPath(itemShape);
    }
    return path;
}

void OvPackedPolygons::paint(QPainter *painter, bool lightBackground) const
{
    const QPainter::CompositionMode mode = painter->compositionMode();
    int current = -1;
    for (int i = 0; i < size(); ++i) {
        if (mColorsOf.at(i) != current) {
            current = mColorsOf.at(i);
            const QColor &color = mColors.at(current).color;
            painter->setPen(OvGraphicsPolygonItem::outlineOf(color));
            painter->setBrush(OvGraphicsPolygonItem::fillOf(color));
            painter->setCompositionMode(isOutlined(color) && lightBackground ? QPainter::CompositionMode_Darken
                                                                               : mode);
        }
        painter->drawPolygon(points(i), pointCount(i), Qt::OddEvenFill);
    }
    painter->setCompositionMode(mode);
}

OvPackedPolygons OvPackedPolygons::copy() const
{
    OvPackedPolygons copied(*this);
    copied.mUuids.clear();
    return copied;
}
