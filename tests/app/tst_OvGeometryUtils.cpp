/*
 * Checks the geometry behind drawn strokes: outlines of straight and curved bands with round ends,
 * recognising a band from its outline, clamping a point to a rectangle, dropping repeated points
 * and joining convex polygons in one path. Most expectations are computed independently, from
 * distances to the ideal segment or circle or by painting pixels. The band tests build on one
 * another: outlines from lineToPolygon are the input for bandOf and addConvexPolygon, so an error
 * in the former can show up in the tests of the latter. The test class has no fields, and each
 * data row stands alone.
 */
#include "app/OvGeometryUtils.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>

#include <cmath>

namespace {

// Catches the NaN and infinity that a division by a zero length would leave. An empty polygon
// passes, so tests for degenerate input check the size as well.
bool allFinite(const QPolygonF &polygon)
{
    for (const QPointF &p : polygon) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    }
    return true;
}

qreal distance(const QPointF &a, const QPointF &b)
{
    return QLineF(a, b).length();
}

// Angles grow from the x axis towards positive y, which is clockwise on a y-down screen: 90
// degrees gives the point below the centre. QLineF counts its angles the other way.
QPointF onCircle(const QPointF &centre, qreal radius, qreal degrees)
{
    const qreal a = degrees * OvGeometryUtils::PI / 180;
    return centre + radius * QPointF(std::cos(a), std::sin(a));
}

} // namespace

class tst_OvGeometryUtils : public QObject
{
    Q_OBJECT

private slots:
    void lineBand_data();
    void lineBand();
    void lineBandIsRoundAtTheEnds();
    void arcBandQuarter_data();
    void arcBandQuarter();
    void arcBandCloses_data();
    void arcBandCloses();
    void arcBandDegenerateRadius_data();
    void arcBandDegenerateRadius();
    void constrained_data();
    void constrained();
    void duplicates_data();
    void duplicates();
    void bandIsFound_data();
    void bandIsFound();
    void convexPolygonsFillTheirUnion_data();
    void convexPolygonsFillTheirUnion();
};

void tst_OvGeometryUtils::lineBand_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QRectF>("bounds");

    // Half the width is added on every side, at the ends too: 0 to 100 with width 10 gives -5 to
    // 105, thus 110 wide and 10 high.
    QTest::newRow("horizontal") << QLineF(0, 0, 100, 0) << qreal(10) << QRectF(-5, -5, 110, 10);
    QTest::newRow("backwards") << QLineF(100, 0, 0, 0) << qreal(10) << QRectF(-5, -5, 110, 10);
    QTest::newRow("vertical") << QLineF(3, 0, 3, 50) << qreal(4) << QRectF(1, -2, 4, 54);
    // A line of length zero still has to give a dot: half the width, 2, around (7, 8) makes the
    // square from (5, 6) of side 4.
    QTest::newRow("tap") << QLineF(7, 8, 7, 8) << qreal(4) << QRectF(5, 6, 4, 4);
    // Makes the diagonal exactly 20 long, as each leg is 20 divided by the root of 2.
    const qreal d = 20 / std::sqrt(2.0);
    QTest::newRow("diagonal") << QLineF(0, 0, d, d) << qreal(6) << QRectF(-3, -3, d + 6, d + 6);
}

void tst_OvGeometryUtils::lineBand()
{
    QFETCH(QLineF, line);
    QFETCH(qreal, width);
    QFETCH(QRectF, bounds);

    const QPolygonF band = OvGeometryUtils::lineToPolygon(line, width);
    // A plain rectangle would have no more than five points; more than eight means the ends are
    // rounded.
    QVERIFY(band.size() > 8);
    QVERIFY(allFinite(band));
    const QRectF r = band.boundingRect();
    QVERIFY2(std::abs(r.left() - bounds.left()) < 0.01, qPrintable(QString::number(r.left())));
    QVERIFY2(std::abs(r.top() - bounds.top()) < 0.01, qPrintable(QString::number(r.top())));
    QVERIFY2(std::abs(r.width() - bounds.width()) < 0.01, qPrintable(QString::number(r.width())));
    QVERIFY2(std::abs(r.height() - bounds.height()) < 0.01, qPrintable(QString::number(r.height())));

    // Every point of the outline lies exactly half the width from the segment.
    for (const QPointF &p : band) {
        const QPointF a = line.p1();
        const QPointF b = line.p2();
        const QPointF ab = b - a;
        const qreal len2 = QPointF::dotProduct(ab, ab);
        // Projects the point onto the line and clamps to the segment, so points on a round end are
        // measured from the end point. For (-5, 0) on the line from 0 to 100, t is -0.05, clamped
        // to 0, and the distance is 5. A tap has len2 of 0 and takes t = 0 to avoid the division.
        const qreal t = len2 > 0 ? qBound<qreal>(0, QPointF::dotProduct(p - a, ab) / len2, 1) : 0;
        QVERIFY(std::abs(distance(p, a + t * ab) - width / 2) < 0.05);
    }
}

void tst_OvGeometryUtils::lineBandIsRoundAtTheEnds()
{
    const QPolygonF band = OvGeometryUtils::lineToPolygon(QLineF(0, 0, 100, 0), 10);
    QVERIFY(band.containsPoint(QPointF(-4.9, 0), Qt::OddEvenFill));
    QVERIFY(band.containsPoint(QPointF(104.9, 0), Qt::OddEvenFill));
    QVERIFY(band.containsPoint(QPointF(50, 4.9), Qt::OddEvenFill));
    // The corners of the rectangle around the band are outside the round ends.
    QVERIFY(!band.containsPoint(QPointF(-4.5, -4.5), Qt::OddEvenFill));
    // The corner is about 6.4 from the end point (100, 0), more than the radius of 5, though it is
    // inside the bounding rectangle.
    QVERIFY(!band.containsPoint(QPointF(104.5, 4.5), Qt::OddEvenFill));
}

void tst_OvGeometryUtils::arcBandQuarter_data()
{
    QTest::addColumn<qreal>("startAngle"); // toolkit line angle of the start radius
    QTest::addColumn<qreal>("span");

    QTest::newRow("from east, 90") << qreal(0) << qreal(90);
    QTest::newRow("from east, -90") << qreal(0) << qreal(-90);
    QTest::newRow("from north, 120") << qreal(90) << qreal(120);
    QTest::newRow("from 300, -45") << qreal(300) << qreal(-45);
}

void tst_OvGeometryUtils::arcBandQuarter()
{
    QFETCH(qreal, startAngle);
    QFETCH(qreal, span);

    const QPointF centre(10, 20);
    const qreal radius = 100;
    const qreal width = 10;
    QLineF startRadius = QLineF::fromPolar(radius, startAngle).translated(centre);

    const QPolygonF band = OvGeometryUtils::arcToPolygon(startRadius, span, width);
    QVERIFY(allFinite(band));
    for (const QPointF &p : band) {
        const qreal d = distance(p, centre);
        // Width 10 at radius 100 allows distances from 95 to 105; the 0.05 is for curves flattened
        // into straight pieces.
        QVERIFY2(d > radius - width / 2 - 0.05 && d < radius + width / 2 + 0.05,
                 qPrintable(QString::number(d)));
    }

    // The arc runs from the start point by the span in the direction of the
    // y-down angles (start angle = the negated line angle).
    const qreal s = -startAngle;
    QVERIFY(band.containsPoint(onCircle(centre, radius, s), Qt::OddEvenFill));
    QVERIFY(band.containsPoint(onCircle(centre, radius, s + span / 2), Qt::OddEvenFill));
    QVERIFY(band.containsPoint(onCircle(centre, radius, s + span), Qt::OddEvenFill));
    // Round ends reach half the width beyond both ends along the circle.
    QVERIFY(band.containsPoint(onCircle(centre, radius, s + span + (span > 0 ? 2.5 : -2.5)),
                               Qt::OddEvenFill));
    // Half a span before the start has to be bare; this fails if the arc is drawn in the wrong
    // direction.
    QVERIFY(!band.containsPoint(onCircle(centre, radius, s - span / 2), Qt::OddEvenFill));
    // The band must not be filled like a slice of pie.
    QVERIFY(!band.containsPoint(centre, Qt::OddEvenFill));
}

void tst_OvGeometryUtils::arcBandCloses_data()
{
    QTest::addColumn<qreal>("span");
    QTest::addColumn<bool>("ring");

    // Width 10 at radius 100: the pen covers about 5.73 degrees.
    QTest::newRow("359") << qreal(359) << true;
    QTest::newRow("-359") << qreal(-359) << true;
    QTest::newRow("355") << qreal(355) << true;
    // Two full turns must still give one plain ring: in an outline covering itself twice, the
    // odd-even rule used below would count the doubled area as outside.
    QTest::newRow("720") << qreal(720) << true;
    // The gap of 10 degrees is wider than the 5.73 the round ends cover together, so about 4.3
    // degrees stay open. At 355 the gap of 5 is closed.
    QTest::newRow("350") << qreal(350) << false;
}

void tst_OvGeometryUtils::arcBandCloses()
{
    QFETCH(qreal, span);
    QFETCH(bool, ring);

    const QPointF centre(0, 0);
    const QPolygonF band = OvGeometryUtils::arcToPolygon(QLineF(centre, QPointF(100, 0)), span, 10);
    QVERIFY(allFinite(band));
    QVERIFY(!band.containsPoint(centre, Qt::OddEvenFill));
    int covered = 0;
    for (int deg = 0; deg < 360; ++deg) {
        // Samples every degree, half a degree off the whole numbers. The opening left at 350 is
        // wide enough to hold several samples, so it cannot slip between two of them.
        if (band.containsPoint(onCircle(centre, 100, deg + 0.5), Qt::OddEvenFill))
            ++covered;
    }
    QCOMPARE(covered == 360, ring);
}

void tst_OvGeometryUtils::arcBandDegenerateRadius_data()
{
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("span");

    QTest::newRow("zero radius") << qreal(0) << qreal(90);
    QTest::newRow("zero radius, zero span") << qreal(0) << qreal(0);
    QTest::newRow("radius 1, span 10") << qreal(1) << qreal(10);
    QTest::newRow("radius 4, span -200") << qreal(4) << qreal(-200);
    // Just under half the width of 10, at which the inner edge of the ring would have radius 0;
    // below that there is no hole to cut out.
    QTest::newRow("radius 4.99, span 359") << qreal(4.99) << qreal(359);
}

void tst_OvGeometryUtils::arcBandDegenerateRadius()
{
    QFETCH(qreal, radius);
    QFETCH(qreal, span);

    const QPointF centre(50, 50);
    const qreal width = 10;
    const QPolygonF band = OvGeometryUtils::arcToPolygon(
        QLineF(centre, centre + QPointF(radius, 0)), span, width);
    // Needed because the loop and the finite check below would both pass on an empty polygon.
    QVERIFY(band.size() > 8);
    QVERIFY(allFinite(band));
    // The ring without its hole: a disc of radius R + w/2 (the pen disc for R = 0).
    QVERIFY(band.containsPoint(centre, Qt::OddEvenFill));
    // The span plays no part once the hole is gone: radius 4 and width 10 give a full disc of
    // radius 9 even for -200 degrees.
    const qreal outer = radius + width / 2;
    for (const QPointF &p : band)
        QVERIFY(std::abs(distance(p, centre) - outer) < 0.05);
}

void tst_OvGeometryUtils::constrained_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("right and above") << QPoint(500, -3) << QRect(0, 0, 100, 50) << QPoint(100, 0);
    QTest::newRow("inside") << QPoint(20, 30) << QRect(0, 0, 100, 50) << QPoint(20, 30);
    QTest::newRow("bottom limit is y + height") << QPoint(20, 51) << QRect(0, 0, 100, 50)
                                                << QPoint(20, 50);
    // The limits are x + width and y + height, so y ends at 20 + 5 = 25, one more than
    // QRect::bottom() returns.
    QTest::newRow("left and below") << QPoint(-9, 900) << QRect(10, 20, 5, 5) << QPoint(10, 25);
}

void tst_OvGeometryUtils::constrained()
{
    QFETCH(QPoint, point);
    QFETCH(QRect, rect);
    QFETCH(QPoint, expected);
    QCOMPARE(OvGeometryUtils::pointConstrainedInRect(point, rect), expected);
}

void tst_OvGeometryUtils::duplicates_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QVector<QPointF>>("expected");

    // Only neighbours are compared: the second (0, 0) goes, but the last one stays because (1, 1)
    // is between.
    QTest::newRow("example") << QVector<QPointF>{{0, 0}, {0, 0}, {1, 1}, {0, 0}}
                             << QVector<QPointF>{{0, 0}, {1, 1}, {0, 0}};
    QTest::newRow("empty") << QVector<QPointF>{} << QVector<QPointF>{};
    QTest::newRow("one") << QVector<QPointF>{{3, 3}} << QVector<QPointF>{{3, 3}};
    QTest::newRow("all same") << QVector<QPointF>{{2, 2}, {2, 2}, {2, 2}}
                              << QVector<QPointF>{{2, 2}};
    // A difference of 1e-14 counts as none, and the first point of the run is the one kept.
    QTest::newRow("fuzzy") << QVector<QPointF>{{1, 1}, {1 + 1e-14, 1}, {1.5, 1}}
                           << QVector<QPointF>{{1, 1}, {1.5, 1}};
}

void tst_OvGeometryUtils::duplicates()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QVector<QPointF>, expected);
    OvGeometryUtils::removeConsecutiveDuplicates(points);
    QCOMPARE(points, expected);
}

namespace {

// Same shape, opposite direction of travel, for code that must not depend on the direction.
QPolygonF reversed(const QPolygonF &polygon)
{
    QPolygonF back;
    for (int i = polygon.size() - 1; i >= 0; --i)
        back << polygon.at(i);
    return back;
}

// The points with their numbers cut to what the page file keeps (six digits).
QPolygonF asStored(const QPolygonF &polygon)
{
    QPolygonF stored;
    // The format 'g' counts significant digits, not decimals: 104.123456 becomes 104.123, so the
    // rounding error grows with the distance from the origin.
    for (const QPointF &p : polygon)
        stored << QPointF(QString::number(p.x(), 'g', 6).toDouble(), QString::number(p.y(), 'g', 6).toDouble());
    return stored;
}

} // namespace

void tst_OvGeometryUtils::bandIsFound_data()
{
    // A width of 0 marks a row whose polygon must not be recognised; its line is then unused.
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<qreal>("width");

    const QList<QPair<QLineF, qreal>> bands = {
        {QLineF(0, 0, 100, 0), 10}, {QLineF(100, 0, 0, 0), 10},     {QLineF(3, 0, 3, 50), 4},
        {QLineF(-148.5, -301.3, -145.5, -297.7), 4}, {QLineF(0.3, 0.1, 2.9, 1.4), 2}, {QLineF(10, 10, 40, -20), 30},
    };
    for (const auto &band : bands) {
        const QString name = QString("%1,%2 to %3,%4 width %5")
                                 .arg(band.first.x1()).arg(band.first.y1()).arg(band.first.x2()).arg(band.first.y2())
                                 .arg(band.second);
        const QPolygonF polygon = OvGeometryUtils::lineToPolygon(band.first, band.second);
        QTest::newRow(qPrintable(name)) << polygon << band.first << band.second;
        // Each band is tried a second time with rounded coordinates, since recognition has to work
        // on outlines read back from a page.
        QTest::newRow(qPrintable(name + ", as stored")) << asStored(polygon) << band.first << band.second;
    }
    // What is no band, or no band the reader can take for one.
    const QPolygonF cut = OvGeometryUtils::lineToPolygon(QLineF(0, 0, 20, 0), 4)
                              .subtracted(QPolygonF(QRectF(8, -5, 4, 10)));
    QTest::newRow("cut in two by the eraser") << cut << QLineF() << qreal(0);
    QPolygonF shortened = OvGeometryUtils::lineToPolygon(QLineF(0, 0, 20, 0), 4);
    // Takes three points out of the middle of the outline, so one end is no longer a full half
    // circle while the rest is untouched.
    shortened.remove(shortened.size() / 2 - 1, 3);
    QTest::newRow("a round end cut off") << shortened << QLineF() << qreal(0);
    // Has the long parallel sides of a band but flat ends, which a round pen could not draw.
    QTest::newRow("a rectangle") << QPolygonF(QRectF(0, 0, 20, 4)) << QLineF() << qreal(0);
    // Ends flattened so coarsely that a round pen would draw more ink.
    QTest::newRow("a thin band") << OvGeometryUtils::lineToPolygon(QLineF(0.3, 0.1, 2.9, 1.4), 1.5) << QLineF()
                                 << qreal(0);
    // The outline of a tap is a disc, which has no long sides to read a segment from.
    QTest::newRow("a tap") << OvGeometryUtils::lineToPolygon(QLineF(7, 8, 7, 8), 4) << QLineF() << qreal(0);
    QTest::newRow("a triangle") << QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(10, 0), QPointF(5, 8)}) << QLineF() << qreal(0);
}

void tst_OvGeometryUtils::bandIsFound()
{
    QFETCH(QPolygonF, polygon);
    QFETCH(QLineF, line);
    QFETCH(qreal, width);

    QLineF found;
    qreal foundWidth = 0;
    // The return value alone decides whether there is a band; the two outputs are looked at only
    // when one was expected.
    QCOMPARE(OvGeometryUtils::bandOf(polygon.constData(), polygon.size(), &found, &foundWidth), width > 0);
    if (width == 0)
        return;
    // Scales with the pen: for width 4, ends and width may be off by 0.04, which leaves room for
    // flattened curves and stored digits.
    const qreal tolerance = 0.01 * width;
    // The ends are compared in order, so the direction of the stroke must be recovered too: the
    // band from 100 to 0 may not come back as 0 to 100.
    QVERIFY2(distance(found.p1(), line.p1()) < tolerance && distance(found.p2(), line.p2()) < tolerance,
             qPrintable(QString("%1,%2 to %3,%4").arg(found.x1()).arg(found.y1()).arg(found.x2()).arg(found.y2())));
    QVERIFY2(std::abs(foundWidth - width) < tolerance, qPrintable(QString::number(foundWidth)));
}

void tst_OvGeometryUtils::convexPolygonsFillTheirUnion_data()
{
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<bool>("convex");

    const QPolygonF band = OvGeometryUtils::lineToPolygon(QLineF(0, 0, 30, 10), 6);
    QTest::newRow("a band") << band << true;
    QTest::newRow("a band the other way round") << reversed(band) << true;
    QTest::newRow("a band as stored") << asStored(band) << true;
    QTest::newRow("a square") << QPolygonF(QRectF(0, 0, 10, 10)) << true;
    // The point (4, 5) lies inside the triangle of the other three and makes a notch.
    QTest::newRow("an arrow head") << QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(10, 5), QPointF(0, 10), QPointF(4, 5)}) << false;
    QPolygonF star;
    // Steps of 144 degrees visit every second corner. The outline turns the same way at each one
    // but goes round twice, 5 times 144 being 720, so testing the sense of the turns alone would
    // take it for convex.
    for (int i = 0; i < 5; ++i)
        star << onCircle(QPointF(), 10, i * 144);
    QTest::newRow("a five-pointed star, drawn in one line") << star << false;
    // The last edge but one runs back over the edge before it, from (10, 10) to (10, 5); such a
    // reversal has no left or right turn to give it away.
    QTest::newRow("a spike back") << QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(10, 0), QPointF(10, 10), QPointF(10, 5)})
                                  << false;
    QTest::newRow("two points") << QPolygonF(QVector<QPointF>{QPointF(0, 0), QPointF(10, 0)}) << false;
}

// A convex polygon is taken whichever way round it goes; overlapping ones
// in one path of the winding rule fill what either covers, as each drawn
// over the other does. Other polygons leave the path as it was.
void tst_OvGeometryUtils::convexPolygonsFillTheirUnion()
{
    QFETCH(QPolygonF, polygon);
    QFETCH(bool, convex);

    QPainterPath path;
    // Under this rule overlapping outlines of the same direction add up, while opposite ones
    // cancel to 0 and leave a hole. That is why the direction of each added polygon matters.
    path.setFillRule(Qt::WindingFill);
    // The square has its top left corner at the middle of the polygon's bounds, so the two
    // overlap. It is reversed so that, over the rows, polygons of both directions meet it.
    const QPolygonF other = reversed(QPolygonF(QRectF(polygon.boundingRect().center(), QSizeF(8, 8))));
    QVERIFY(OvGeometryUtils::addConvexPolygon(&path, other.constData(), other.size()));
    const QPainterPath before = path;
    QCOMPARE(OvGeometryUtils::addConvexPolygon(&path, polygon.constData(), polygon.size()), convex);
    if (!convex) {
        // A refused polygon must leave no partial outline in the path, so the whole path is
        // compared with its copy.
        QCOMPARE(path, before);
        return;
    }
    QImage each(64, 64, QImage::Format_ARGB32);
    QImage union_(64, 64, QImage::Format_ARGB32);
    const QRectF bounds = path.boundingRect();
    // The left factor applies first: the bounds move to the origin and are then stretched to 63
    // pixels each way, which fits the 64 pixel image.
    const QTransform toPicture = QTransform::fromTranslate(-bounds.left(), -bounds.top())
                                 * QTransform::fromScale(63 / bounds.width(), 63 / bounds.height());
    // A new QImage has undefined content, so both need a fill or the comparison would depend on
    // chance.
    each.fill(Qt::white);
    union_.fill(Qt::white);
    QPainter painter(&each);
    painter.setTransform(toPicture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // The reference picture: opaque black without antialiasing, so drawing over a black pixel
    // changes nothing and the two polygons together give their union.
    painter.drawPolygon(other, Qt::OddEvenFill);
    painter.drawPolygon(polygon, Qt::OddEvenFill);
    painter.end();
    // begin() resets the painter, so transform, pen and brush are set again for the second image.
    painter.begin(&union_);
    painter.setTransform(toPicture);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // Filled by the path's own winding rule; an overlap whose directions cancelled would stay
    // white and differ from the reference.
    painter.drawPath(path);
    painter.end();
    QCOMPARE(union_, each);
}

// Runs without any application object, which suffices here: painting shapes into a QImage needs no
// event loop, window or fonts.
QTEST_APPLESS_MAIN(tst_OvGeometryUtils)
#include "tst_OvGeometryUtils.moc"
