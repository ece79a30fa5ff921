#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>

class QImage;
class QPainter;

// Small polygons of one opaque colour, as a page's thumbnail draws a pen
// stroke's segments: the toolkit's anti-aliased fill costs about a
// microsecond a polygon whatever its size, far more than the few pixels
// such a polygon covers. The mask works out each polygon's coverage of the
// pixels itself, combines the polygons as drawing them over one another
// would (each letting through what the others left of the page), and lays
// the result on the painter's device as one picture. Opaque ink over itself
// gives the same pixels in any order, which lets the polygons too large for
// the mask be drawn as they come.
class OvInkMask
{
public:
    // Whether the painter draws what the mask lays down as it would draw
    // the polygons one by one: anti-aliased into a raster device of full
    // colour, through a plane transformation of its own alone, plainly over
    // what is there, within a clip of whole pixels.
    static bool suits(const QPainter *painter);

    // Lays each picture on the painter's device as it is ready.
    OvInkMask(QPainter *painter, const QColor &color);
    // Hands each picture, in device pixels from its top left point, to lay
    // instead, for whoever lays it down later: the mask then touches no
    // painter. The picture lasts only until lay returns.
    using Lay = std::function<void(const QPoint &topLeft, const QImage &picture)>;
    OvInkMask(const QTransform &toDevice, const QColor &color, Lay lay);

    // Lays a picture the mask handed out on the painter's device, as the
    // mask made with the painter does.
    static void lay(QPainter *painter, const QPoint &topLeft, const QImage &picture);

    // Takes the polygon in, or gives false where it is too large for the
    // mask, beyond any device or less than a triangle, for the caller to draw it
    // itself.
    bool add(const QPointF *points, int count);
    // Lays what it took in on the painter, and empties the mask.
    void finish();

    // A polygon the mask takes spans no more than this on each side, in
    // device pixels, and a picture of the mask no more than the other.
    static constexpr qreal largestPolygon = 8;
    static constexpr qreal largestPicture = 128;

private:
    Lay mLay;
    QColor mColor;
    QTransform mToDevice;
    // The device rectangle of the polygons taken in.
    QRectF mBounds;
};
