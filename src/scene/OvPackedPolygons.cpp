#include "scene/OvPackedPolygons.h"

#include "app/OvGeometryUtils.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvInkMask.h"
#include "scene/OvInkMaskPictures.h"

#include <QPainter>
#include <QRandomGenerator>

namespace {

bool isOutlined(const QColor &color)
{
    return color.alphaF() < 1;
}

} // namespace

void OvPackedPolygons::append(const QPointF *points, int count, const Colors &colors, const QUuid &uuid)
{
    if (!uuid.isNull()) {
        fillUuids(size());
        mUuids.append(uuid);
    }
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
    fillUuids(size());
    return mUuids.at(index);
}

void OvPackedPolygons::fillUuids(int count) const
{
    while (mUuids.size() < count)
        mUuids.append(OvGraphicsPolygonItem::newUuid());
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
    const QRectF bounds = OvGeometryUtils::boundsOf(points(index), pointCount(index));
    // An outlined item's shape takes in half the outline.
    return isOutlined(colors(index).color) ? bounds.adjusted(-0.5, -0.5, 0.5, 0.5) : bounds;
}

QRectF OvPackedPolygons::itemBoundingRect(int index) const
{
    if (!isOutlined(colors(index).color))
        return OvGeometryUtils::boundsOf(points(index), pointCount(index));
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

void OvPackedPolygons::useColors(QPainter *painter, int colorsIndex, bool lightBackground,
                                 QPainter::CompositionMode mode) const
{
    const QColor &color = mColors.at(colorsIndex).color;
    painter->setPen(OvGraphicsPolygonItem::outlineOf(color));
    painter->setBrush(OvGraphicsPolygonItem::fillOf(color));
    painter->setCompositionMode(isOutlined(color) && lightBackground ? QPainter::CompositionMode_Darken : mode);
}

OvPackedPolygons::MaskSteps OvPackedPolygons::maskSteps(const QTransform &toDevice) const
{
    MaskSteps steps;
    for (int i = 0; i < size();) {
        const int current = mColorsOf.at(i);
        const int runStart = i;
        const QColor &color = mColors.at(current).color;
        if (isOutlined(color)) {
            while (i < size() && mColorsOf.at(i) == current)
                ++i;
            continue;
        }
        // The mask's picture lives in its own room only until it hands the next one out.
        OvInkMask mask(toDevice, color, [&steps, runStart](const QPoint &topLeft, const QImage &picture) {
            steps.push_back({runStart, -1, topLeft, picture.copy()});
        });
        for (; i < size() && mColorsOf.at(i) == current; ++i) {
            if (!mask.add(points(i), pointCount(i)))
                steps.push_back({runStart, i, QPoint(), QImage()});
        }
        mask.finish();
    }
    return steps;
}

void OvPackedPolygons::paint(QPainter *painter, bool lightBackground) const
{
    const QPainter::CompositionMode mode = painter->compositionMode();
    const bool masked = OvInkMask::suits(painter);
    // A thumbnail's segments: the masks lay down those small enough for them at once.
    MaskSteps steps;
    if (masked) {
        OvInkMaskPictures *ahead = OvInkMaskPictures::current();
        if (!ahead || !ahead->take(this, painter->deviceTransform(), steps))
            steps = maskSteps(painter->deviceTransform());
    }
    std::size_t step = 0;
    for (int i = 0; i < size();) {
        const int current = mColorsOf.at(i);
        const int runStart = i;
        useColors(painter, current, lightBackground, mode);
        if (!masked || isOutlined(mColors.at(current).color)) {
            for (; i < size() && mColorsOf.at(i) == current; ++i)
                painter->drawPolygon(points(i), pointCount(i), Qt::OddEvenFill);
            continue;
        }
        for (; step < steps.size() && steps[step].runStart == runStart; ++step) {
            const MaskStep &next = steps[step];
            if (next.polygon >= 0)
                painter->drawPolygon(points(next.polygon), pointCount(next.polygon), Qt::OddEvenFill);
            else
                OvInkMask::lay(painter, next.topLeft, next.picture);
        }
        while (i < size() && mColorsOf.at(i) == current)
            ++i;
    }
    painter->setCompositionMode(mode);
}

namespace {

// The lines of a run of pen segments, drawn by a round pen of one width:
// the segments that follow on from one another make one polyline.
class PenLines
{
public:
    void add(const QLineF &line, qreal width)
    {
        const qreal tolerance = OvGeometryUtils::bandTolerance / 2 * width;
        Lines *lines = nullptr;
        for (Lines &candidate : mLines) {
            if (std::abs(candidate.width - width) <= tolerance / 5)
                lines = &candidate;
        }
        if (!lines) {
            mLines.append({width, QPainterPath(), QPointF()});
            lines = &mLines.last();
        }
        const QPointF gap = line.p1() - lines->end;
        if (lines->path.isEmpty() || std::abs(gap.x()) > tolerance || std::abs(gap.y()) > tolerance)
            lines->path.moveTo(line.p1());
        lines->path.lineTo(line.p2());
        lines->end = line.p2();
    }

    void draw(QPainter *painter, const QColor &color)
    {
        painter->setBrush(Qt::NoBrush);
        for (const Lines &lines : qAsConst(mLines)) {
            painter->setPen(QPen(color, lines.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter->drawPath(lines.path);
        }
        mLines.clear();
    }

    bool isEmpty() const { return mLines.isEmpty(); }

private:
    struct Lines
    {
        qreal width;
        QPainterPath path;
        QPointF end;
    };
    QVector<Lines> mLines;
};

} // namespace

void OvPackedPolygons::print(QPainter *painter, bool lightBackground) const
{
    const QPainter::CompositionMode mode = painter->compositionMode();
    PenLines lines;
    QPainterPath convex;
    convex.setFillRule(Qt::WindingFill);
    for (int i = 0; i < size();) {
        const int current = mColorsOf.at(i);
        useColors(painter, current, lightBackground, mode);
        const QColor &color = mColors.at(current).color;
        if (isOutlined(color)) {
            painter->drawPolygon(points(i), pointCount(i), Qt::OddEvenFill);
            ++i;
            continue;
        }
        // Opaque ink has no outline, and where its polygons overlap it looks
        // as each drawn over the other: the segments of the run go as the
        // lines their bands are drawn along, other convex polygons as one
        // path filling their union, the rest one by one.
        for (; i < size() && mColorsOf.at(i) == current; ++i) {
            QLineF line;
            qreal width = 0;
            if (OvGeometryUtils::bandOf(points(i), pointCount(i), &line, &width))
                lines.add(line, width);
            else if (!OvGeometryUtils::addConvexPolygon(&convex, points(i), pointCount(i)))
                painter->drawPolygon(points(i), pointCount(i), Qt::OddEvenFill);
        }
        if (!convex.isEmpty()) {
            painter->drawPath(convex);
            convex.clear();
        }
        if (!lines.isEmpty())
            lines.draw(painter, color);
    }
    painter->setCompositionMode(mode);
}

OvPackedPolygons OvPackedPolygons::copy() const
{
    OvPackedPolygons copied(*this);
    copied.mUuids.clear();
    return copied;
}
