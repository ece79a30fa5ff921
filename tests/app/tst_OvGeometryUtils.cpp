#include "app/OvGeometryUtils.h"

#include <QtTest>

#include <cmath>

namespace {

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
};

void tst_OvGeometryUtils::lineBand_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QRectF>("bounds");

    QTest::newRow("horizontal") << QLineF(0, 0, 100, 0) << qreal(10) << QRectF(-5, -5, 110, 10);
    QTest::newRow("backwards") << QLineF(100, 0, 0, 0) << qreal(10) << QRectF(-5, -5, 110, 10);
    QTest::newRow("vertical") << QLineF(3, 0, 3, 50) << qreal(4) << QRectF(1, -2, 4, 54);
    QTest::newRow("tap") << QLineF(7, 8, 7, 8) << qreal(4) << QRectF(5, 6, 4, 4);
    const qreal d = 20 / std::sqrt(2.0);
    QTest::newRow("diagonal") << QLineF(0, 0, d, d) << qreal(6) << QRectF(-3, -3, d + 6, d + 6);
}

void tst_OvGeometryUtils::lineBand()
{
    QFETCH(QLineF, line);
    QFETCH(qreal, width);
    QFETCH(QRectF, bounds);

    const QPolygonF band = OvGeometryUtils::lineToPolygon(line, width);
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
    QVERIFY(!band.containsPoint(onCircle(centre, radius, s - span / 2), Qt::OddEvenFill));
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
    QTest::newRow("720") << qreal(720) << true;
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
    QVERIFY(band.size() > 8);
    QVERIFY(allFinite(band));
    // The ring without its hole: a disc of radius R + w/2 (the pen disc for R = 0).
    QVERIFY(band.containsPoint(centre, Qt::OddEvenFill));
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

    QTest::newRow("example") << QVector<QPointF>{{0, 0}, {0, 0}, {1, 1}, {0, 0}}
                             << QVector<QPointF>{{0, 0}, {1, 1}, {0, 0}};
    QTest::newRow("empty") << QVector<QPointF>{} << QVector<QPointF>{};
    QTest::newRow("one") << QVector<QPointF>{{3, 3}} << QVector<QPointF>{{3, 3}};
    QTest::newRow("all same") << QVector<QPointF>{{2, 2}, {2, 2}, {2, 2}}
                              << QVector<QPointF>{{2, 2}};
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

QTEST_APPLESS_MAIN(tst_OvGeometryUtils)
#include "tst_OvGeometryUtils.moc"
