#include "scene/OvInkMask.h"

#include "app/OvGeometryUtils.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The polygons waiting in a mask, and the room to work them out in: kept
// from one mask to the next, as a page's thumbnail makes one a stroke.
struct Room
{
    // Device points of the polygons taken in, and where each ends.
    QVector<QPointF> points;
    QVector<int> ends;
    // The device rectangle of each.
    QVector<QRectF> bounds;
    // What of the page each pixel of the picture lets through.
    QVector<float> through;
    QImage picture;
    QRgb shades[256] = {};
    QRgb shadesOf = 0;
};

Room &room()
{
    thread_local Room room;
    return room;
}

// Floor and ceiling of coordinates far inside the range of int: without
// instructions of their own, the library's take several times as long, and
// a polygon's edges need a few a pixel.
int floorOf(qreal x)
{
    const int i = int(x);
    return i > x ? i - 1 : i;
}

int ceilingOf(qreal x)
{
    const int i = int(x);
    return i < x ? i + 1 : i;
}

// A polygon's signed coverage of the pixels of its own small area, built
// up edge by edge: each cell holds what the edges add to the coverage from
// that pixel rightwards along its row, as the toolkit's own rasteriser
// counts them.
class Cells
{
public:
    Cells(int left, int top, int width, int height) : mLeft(left), mTop(top), mWidth(width), mHeight(height)
    {
        std::fill(mCells, mCells + width * height, 0.f);
    }

    void addEdge(QPointF from, QPointF to)
    {
        from -= QPointF(mLeft, mTop);
        to -= QPointF(mLeft, mTop);
        if (from.y() == to.y())
            return;
        float direction = 1;
        if (from.y() > to.y()) {
            std::swap(from, to);
            direction = -1;
        }
        const double slope = (to.x() - from.x()) / (to.y() - from.y());
        const double lastX = mWidth - 1;
        double x = from.x();
        const int last = std::min(mHeight, ceilingOf(to.y()));
        for (int y = std::max(0, int(from.y())); y < last; ++y) {
            float *row = mCells + y * mWidth;
            const double dy = std::min<double>(y + 1, to.y()) - std::max<double>(y, from.y());
            const double nextX = x + slope * dy;
            const float d = float(dy) * direction;
            const double x0 = std::clamp(std::min(x, nextX), 0.0, lastX);
            const double x1 = std::clamp(std::max(x, nextX), 0.0, lastX);
            const int x0i = floorOf(x0);
            const double x0Floor = x0i;
            const int x1i = ceilingOf(x1);
            const double x1Ceil = x1i;
            if (x1i <= x0i + 1) {
                // Within one pixel: the part left of the edge's middle stays in it.
                const float middle = float(0.5 * (x0 + x1) - x0Floor);
                row[x0i] += d - d * middle;
                row[x0i + 1] += d * middle;
            } else {
                // Across pixels: each takes the area of the edge's triangle over it.
                const float s = float(1 / (x1 - x0));
                const float x0f = float(x0 - x0Floor);
                const float first = 0.5f * s * (1 - x0f) * (1 - x0f);
                const float x1f = float(x1 - x1Ceil + 1);
                const float lastPart = 0.5f * s * x1f * x1f;
                row[x0i] += d * first;
                if (x1i == x0i + 2) {
                    row[x0i + 1] += d * (1 - first - lastPart);
                } else {
                    const float second = s * (1.5f - x0f);
                    row[x0i + 1] += d * (second - first);
                    for (int xi = x0i + 2; xi < x1i - 1; ++xi)
                        row[xi] += d * s;
                    const float beforeLast = second + (x1i - x0i - 3) * s;
                    row[x1i - 1] += d * (1 - beforeLast - lastPart);
                }
                row[x1i] += d * lastPart;
            }
            x = nextX;
        }
    }

    // Lets through of each pixel what the polygon leaves uncovered, its
    // coverage taken as the toolkit's odd-even fill takes it.
    void cover(float *through, int throughLeft, int throughTop, int throughWidth) const
    {
        for (int y = 0; y < mHeight; ++y) {
            const float *row = mCells + y * mWidth;
            float *target = through + (mTop - throughTop + y) * throughWidth + (mLeft - throughLeft);
            float sum = 0;
            for (int x = 0; x < mWidth; ++x) {
                sum += row[x];
                float coverage = std::abs(sum);
                if (coverage > 1) {
                    coverage = std::fmod(coverage, 2.f);
                    if (coverage > 1)
                        coverage = 2 - coverage;
                }
                target[x] *= 1 - coverage;
            }
        }
    }

    // The cells a polygon the mask takes needs at the most.
    static constexpr int largest = (int(OvInkMask::largestPolygon) + 3) * (int(OvInkMask::largestPolygon) + 3);

private:
    int mLeft;
    int mTop;
    int mWidth;
    int mHeight;
    float mCells[largest];
};

constexpr qreal farthest = 1 << 24;

} // namespace

namespace {

// Whether the painter's clip, if any, lets each pixel through whole or not
// at all: a region, or one rectangle upright on the device (which the
// toolkit rounds to whole pixels). A clip across pixels lets part of each
// polygon through at its edge, and the polygons laid one over another there
// darken it further than the mask's one picture does.
bool clipsWholePixels(const QPainter *painter)
{
    if (!painter->hasClipping())
        return true;
    const QPainterPath clip = painter->deviceTransform().map(painter->clipPath());
    const auto whole = [](qreal x) { return std::abs(x - std::round(x)) < 1e-6; };
    const auto same = [](qreal a, qreal b) { return std::abs(a - b) < 1e-6; };
    const int rectangle = 5;
    bool wholePixels = true;
    QPointF previous;
    for (int i = 0; i < clip.elementCount(); ++i) {
        const QPainterPath::Element element = clip.elementAt(i);
        if (!element.isMoveTo() && !element.isLineTo())
            return false;
        const QPointF point(element.x, element.y);
        if (element.isLineTo() && !same(point.x(), previous.x()) && !same(point.y(), previous.y()))
            return false;
        wholePixels = wholePixels && whole(point.x()) && whole(point.y());
        previous = point;
    }
    return wholePixels || clip.elementCount() <= rectangle;
}

} // namespace

bool OvInkMask::suits(const QPainter *painter)
{
    const QPaintEngine *engine = painter->paintEngine();
    // Fewer bits a pixel round each polygon laid over the others away from
    // what one picture laid once gives, by more than the eye forgives.
    return engine && engine->type() == QPaintEngine::Raster && painter->device()->depth() >= 24
           && painter->testRenderHint(QPainter::Antialiasing)
           && painter->opacity() >= 1 && painter->compositionMode() == QPainter::CompositionMode_SourceOver
           && painter->deviceTransform() == painter->worldTransform()
           && painter->worldTransform().type() <= QTransform::TxShear && clipsWholePixels(painter);
}

OvInkMask::OvInkMask(QPainter *painter, const QColor &color)
    : OvInkMask(painter->deviceTransform(), color,
                [painter](const QPoint &topLeft, const QImage &picture) { lay(painter, topLeft, picture); })
{
}

void OvInkMask::lay(QPainter *painter, const QPoint &topLeft, const QImage &picture)
{
    const QTransform transform = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(topLeft, picture);
    painter->setWorldTransform(transform);
}

OvInkMask::OvInkMask(const QTransform &toDevice, const QColor &color, Lay lay)
    : mLay(std::move(lay)), mColor(color), mToDevice(toDevice)
{
    room().points.clear();
    room().ends.clear();
    room().bounds.clear();
}

bool OvInkMask::add(const QPointF *points, int count)
{
    if (count < 3)
        return false;
    Room &waiting = room();
    const int start = waiting.points.size();
    waiting.points.resize(start + count);
    QPointF *mapped = waiting.points.data() + start;
    // A thumbnail maps some millions of points: a plane transformation
    // written out, as the toolkit works it out, rather than asked of it
    // point by point.
    const bool plane = mToDevice.type() <= QTransform::TxShear;
    const QTransform &m = mToDevice;
    for (int i = 0; i < count; ++i) {
        const qreal x = points[i].x();
        const qreal y = points[i].y();
        mapped[i] = plane ? QPointF(m.m11() * x + m.m21() * y + m.dx(), m.m12() * x + m.m22() * y + m.dy())
                          : m.map(points[i]);
        // Pixels are counted in ints; and no number is near anything else.
        if (!(std::abs(mapped[i].x()) < farthest && std::abs(mapped[i].y()) < farthest)) {
            waiting.points.resize(start);
            return false;
        }
    }
    const QRectF bounds = OvGeometryUtils::boundsOf(mapped, count);
    if (bounds.width() > largestPolygon || bounds.height() > largestPolygon) {
        waiting.points.resize(start);
        return false;
    }
    // Spanned by hand: QRectF::united passes over an empty rectangle, such as
    // the bounds of a polygon whose points all lie on one spot, and the
    // picture would then leave that polygon's cells outside it.
    const QRectF together = waiting.ends.isEmpty()
                                ? bounds
                                : QRectF(QPointF(std::min(mBounds.left(), bounds.left()),
                                                 std::min(mBounds.top(), bounds.top())),
                                         QPointF(std::max(mBounds.right(), bounds.right()),
                                                 std::max(mBounds.bottom(), bounds.bottom())));
    if (together.width() > largestPicture || together.height() > largestPicture) {
        // A picture at a time: the polygons waiting go down first, these
        // points moved to the front of the room.
        QVector<QPointF> kept(mapped, mapped + count);
        waiting.points.resize(start);
        finish();
        waiting.points = kept;
        mBounds = bounds;
    } else {
        mBounds = together;
    }
    waiting.ends.append(waiting.points.size());
    waiting.bounds.append(bounds);
    return true;
}

void OvInkMask::finish()
{
    Room &waiting = room();
    if (waiting.ends.isEmpty())
        return;
    const int left = floorOf(mBounds.left());
    const int top = floorOf(mBounds.top());
    const int width = ceilingOf(mBounds.right()) - left + 2;
    const int height = ceilingOf(mBounds.bottom()) - top + 1;
    waiting.through.fill(1.f, width * height);
    int start = 0;
    for (int polygon = 0; polygon < waiting.ends.size(); ++polygon) {
        const int end = waiting.ends.at(polygon);
        const QPointF *points = waiting.points.constData() + start;
        const int count = end - start;
        const QRectF &bounds = waiting.bounds.at(polygon);
        const int cellsLeft = floorOf(bounds.left());
        const int cellsTop = floorOf(bounds.top());
        Cells cells(cellsLeft, cellsTop, ceilingOf(bounds.right()) - cellsLeft + 2,
                    ceilingOf(bounds.bottom()) - cellsTop + 1);
        for (int i = 1; i < count; ++i)
            cells.addEdge(points[i - 1], points[i]);
        cells.addEdge(points[count - 1], points[0]);
        cells.cover(waiting.through.data(), left, top, width);
        start = end;
    }

    if (waiting.shadesOf != mColor.rgba() || waiting.shades[255] == 0) {
        waiting.shadesOf = mColor.rgba();
        for (int alpha = 0; alpha < 256; ++alpha)
            waiting.shades[alpha] = qPremultiply(qRgba(mColor.red(), mColor.green(), mColor.blue(), alpha));
    }
    if (waiting.picture.width() < width || waiting.picture.height() < height)
        waiting.picture = QImage(std::max(width, waiting.picture.width()), std::max(height, waiting.picture.height()),
                                 QImage::Format_ARGB32_Premultiplied);
    QImage picture(waiting.picture.bits(), width, height, waiting.picture.bytesPerLine(),
                   QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const float *through = waiting.through.constData() + y * width;
        for (int x = 0; x < width; ++x)
            line[x] = waiting.shades[std::clamp(int((1 - through[x]) * 255 + 0.5f), 0, 255)];
    }
    mLay(QPoint(left, top), picture);

    waiting.points.clear();
    waiting.ends.clear();
    waiting.bounds.clear();
    mBounds = QRectF();
}
