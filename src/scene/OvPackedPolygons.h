#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QUuid>
#include <QVector>

#include <vector>

// The polygons of a stroke read from a page, kept as plain data instead of
// one item each: a drawn page holds them by the ten thousand, and most are
// only ever drawn and written again. Each keeps what its item would keep (its
// points, its colour and its colours for dark and for light pages, its uuid);
// the strokes group that holds them makes their items the moment something
// needs them one by one.
class OvPackedPolygons
{
public:
    struct Colors
    {
        QColor color;
        QColor onDarkBackground;
        QColor onLightBackground;
    };

    // A null uuid leaves the polygon's to be made when one is asked for.
    void append(const QPointF *points, int count, const Colors &colors, const QUuid &uuid = QUuid());

    int size() const { return mEnds.size(); }
    bool isEmpty() const { return mEnds.isEmpty(); }
    const QPointF *points(int index) const { return mPoints.constData() + start(index); }
    int pointCount(int index) const { return mEnds.at(index) - start(index); }
    QPolygonF polygon(int index) const;
    const Colors &colors(int index) const { return mColors.at(mColorsOf.at(index)); }
    // Made for those that were given none the first time one is asked for.
    QUuid uuid(int index) const;

    // The colour of the given kind (as the strokes group names them) for
    // every polygon, and that of the last polygon.
    void setColor(const QColor &color, int kind);
    QColor color(int kind) const;

    // As a group of their items has them: the union of the items' rectangles
    // and the union of their shapes.
    QRectF boundingRect() const { return mBounds; }
    QPainterPath shape() const;
    // The rectangle the polygon's item would give.
    QRectF itemBoundingRect(int index) const;

    // Draws them as their items would, one after the other; translucent ink
    // on a light page keeps the darker colour where it overlaps. A painter
    // that suits the ink mask takes the opaque ink's pictures worked out
    // ahead for its device transformation where the thread's
    // OvInkMaskPictures has them.
    void paint(QPainter *painter, bool lightBackground) const;

    // What paint lays down of its runs of opaque ink through ink masks,
    // in order: each polygon too large for a mask, by index, and each
    // picture of a mask (polygon -1), in device pixels.
    struct MaskStep
    {
        int runStart;
        int polygon;
        QPoint topLeft;
        QImage picture;
    };
    using MaskSteps = std::vector<MaskStep>;
    // Reads nothing but the polygons' points and colours: another thread may
    // work them out while nothing changes these polygons.
    MaskSteps maskSteps(const QTransform &toDevice) const;
    // Draws the same ink into a PDF file, which records every path with its
    // painter state and every point of it: in each run of polygons of one
    // opaque colour, the segments of a pen stroke as the polyline a round pen
    // draws them with and other convex polygons as one path filling their
    // union; translucent ink and the rest as paint draws them.
    void print(QPainter *painter, bool lightBackground) const;

    // The same polygons under new uuids, for a copy of the stroke.
    OvPackedPolygons copy() const;

private:
    int start(int index) const { return index == 0 ? 0 : mEnds.at(index - 1); }
    // Gives the first count polygons that have none a uuid.
    void fillUuids(int count) const;
    // The rectangle of the polygon's item's shape.
    QRectF shapeRect(int index) const;
    void addToBounds(int index);
    // Sets the painter's pen, brush and composition mode for the colours,
    // mode being the painter's own for opaque ink.
    void useColors(QPainter *painter, int colorsIndex, bool lightBackground, QPainter::CompositionMode mode) const;

    QVector<QPointF> mPoints;
    // Where each polygon's points end in mPoints.
    QVector<int> mEnds;
    // The colours of a stroke's polygons are nearly always the same few.
    QVector<Colors> mColors;
    QVector<int> mColorsOf;
    mutable QVector<QUuid> mUuids;
    QRectF mBounds;
};
