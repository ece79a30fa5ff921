/*
 * Checks that polygons laid down through an OvInkMask match QPainter's own fill within a small
 * tolerance, and that the mask turns down the polygons and painters it should leave alone. The
 * fill test paints the same data twice, once with drawPolygon and once through suits, add and
 * finish, and compares the two images. The other two tests feed a table of polygons to add and a
 * table of painter states to suits. Pictures start as equal white images, so a comparison with a
 * fresh one tells whether anything was painted.
 */
#include "OvInkTestSupport.h"
#include "scene/OvInkMask.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>

// Small polygons laid down by the mask against the toolkit's fill of each,
// and the painters and polygons the mask leaves to the toolkit.
class tst_OvInkMask : public QObject
{
    Q_OBJECT

private slots:
    void fillsAsTheToolkitDoes_data();
    void fillsAsTheToolkitDoes();
    void takesSmallFinitePolygonsOnly_data();
    void takesSmallFinitePolygonsOnly();
    void suitsPlainRasterPaintingOnly_data();
    void suitsPlainRasterPaintingOnly();
};

using Polygons = QVector<QPolygonF>;
Q_DECLARE_METATYPE(Polygons)

namespace {

QImage blank()
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

// The outline is left open, four points and no repeated first one; filling joins the last corner
// to the first.
QPolygonF square(qreal x, qreal y, qreal side)
{
    return QPolygonF({QPointF(x, y), QPointF(x + side, y), QPointF(x + side, y + side), QPointF(x, y + side)});
}

} // namespace

void tst_OvInkMask::fillsAsTheToolkitDoes_data()
{
    QTest::addColumn<Polygons>("polygons");
    QTest::addColumn<QTransform>("transform");
    const QPolygonF bowTie({QPointF(1, 1), QPointF(6, 6), QPointF(6, 1), QPointF(1, 6)});
    // The star's outline goes round its middle twice, so an odd-even fill leaves the middle empty
    // where a winding fill would paint it.
    const QPolygonF star({QPointF(4, 0), QPointF(6.5, 7.5), QPointF(0, 2.8), QPointF(8, 2.8), QPointF(1.5, 7.5)});
    // From 10.5 to 12.5 the square touches three pixels each way: the centre is fully covered, the
    // four sides by half and the four corners by a quarter, which adds up to an area of four
    // pixels.
    QTest::newRow("a square across four pixels") << Polygons{square(10.5, 10.5, 2)} << QTransform();
    QTest::newRow("a sliver") << Polygons{QPolygonF({QPointF(3, 3), QPointF(10.7, 3.4), QPointF(3, 3.9)})}
                              << QTransform();
    QTest::newRow("crossing itself, filled odd-even") << Polygons{bowTie, star} << QTransform().translate(20, 20);
    // Edge pixels shared by two squares are blended once for each: covered by half twice, a pixel
    // ends at 75 % ink, neither 50 nor 100.
    QTest::newRow("overlapping, each over the other")
        << Polygons{square(10.2, 10.3, 3.1), square(11.7, 11.1, 3.3), square(12.9, 10.4, 2.2)} << QTransform();
    // Each call on a QTransform applies before the earlier ones, so points are scaled first, then
    // turned, then moved.
    QTest::newRow("scaled and turned") << Polygons{star, square(8, 2, 5)}
                                       << QTransform().translate(24, 24).rotate(27).scale(0.6, 0.45);
    // Far apart: the mask lays them down in more than one picture.
    Polygons spread;
    for (int i = 0; i < 12; ++i)
        spread.append(square(i * 30.3, i * 23.7, 2.5));
    QTest::newRow("far apart") << spread << QTransform().scale(0.15, 0.2);
}

void tst_OvInkMask::fillsAsTheToolkitDoes()
{
    QFETCH(Polygons, polygons);
    QFETCH(QTransform, transform);
    const QColor ink(40, 20, 160);

    QImage filled = blank();
    {
        QPainter painter(&filled);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setTransform(transform);
        // A pen would add an outline to the reference, while the mask is given only a fill colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        for (const QPolygonF &polygon : polygons)
            painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    QImage masked = blank();
    {
        QPainter painter(&masked);
        // Must come before suits, which answers false for a painter without anti-aliasing.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setTransform(transform);
        QVERIFY(OvInkMask::suits(&painter));
        OvInkMask mask(&painter, ink);
        for (const QPolygonF &polygon : polygons)
            QVERIFY(mask.add(polygon.constData(), polygon.size()));
        mask.finish();
        // Where the mask was laid down is the painter's to draw in as before.
        QVERIFY(painter.transform() == transform);
    }
    // Two empty pictures would match as well, so the reference must show some ink.
    QVERIFY(filled != blank());
    QVERIFY2(largestDifference(filled, masked) <= 3, qPrintable(QString::number(largestDifference(filled, masked))));
}

void tst_OvInkMask::takesSmallFinitePolygonsOnly_data()
{
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<bool>("taken");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal infinity = std::numeric_limits<qreal>::infinity();
    QTest::newRow("small") << square(2, 2, 7.5) << true;
    QTest::newRow("wider than the mask takes") << square(2, 2, 8.5) << false;
    // The vector is spelled out because two points in bare braces could also be read as the
    // corners of a QRectF.
    QTest::newRow("a line") << QPolygonF(QVector<QPointF>{QPointF(1, 1), QPointF(3, 2)}) << false;
    // Comparisons with a NaN are false, so a test for "too wide" alone need not catch this point.
    QTest::newRow("a point not a number") << QPolygonF({QPointF(1, 1), QPointF(nan, 2), QPointF(2, 3)}) << false;
    QTest::newRow("a point far away") << QPolygonF({QPointF(1, 1), QPointF(infinity, 2), QPointF(2, 3)}) << false;
    // At 1e300 adding 1 changes nothing, so this square's computed width is 0 and its size alone
    // does not rule it out.
    QTest::newRow("huge coordinates") << square(1e300, -1e300, 1) << false;
}

void tst_OvInkMask::takesSmallFinitePolygonsOnly()
{
    QFETCH(QPolygonF, polygon);
    QFETCH(bool, taken);
    QImage image = blank();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    OvInkMask mask(&painter, Qt::black);
    QCOMPARE(mask.add(polygon.constData(), polygon.size()), taken);
    mask.finish();
    // A refused polygon leaves the picture untouched, and an accepted one has to show on it.
    QCOMPARE(image == blank(), !taken);
}

void tst_OvInkMask::suitsPlainRasterPaintingOnly_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("state");
    QTest::addColumn<bool>("suits");
    QTest::newRow("an anti-aliased picture") << "image" << "" << true;
    QTest::newRow("not anti-aliased") << "image" << "aliased" << false;
    QTest::newRow("half transparent") << "image" << "opacity" << false;
    QTest::newRow("multiplying") << "image" << "multiply" << false;
    QTest::newRow("in perspective") << "image" << "perspective" << false;
    QTest::newRow("with a window of its own") << "image" << "window" << false;
    QTest::newRow("a PDF file") << "pdf" << "" << false;
    QTest::newRow("a recording") << "picture" << "" << false;
}

void tst_OvInkMask::suitsPlainRasterPaintingOnly()
{
    QFETCH(QString, device);
    QFETCH(QString, state);
    QFETCH(bool, suits);
    QImage image = blank();
    // Declared before the writer, so the folder is removed only after the writer is destroyed.
    QTemporaryDir folder;
    QPdfWriter pdf(folder.filePath(QStringLiteral("page.pdf")));
    QPicture picture;
    QPainter painter;
    if (device == QLatin1String("image"))
        painter.begin(&image);
    else if (device == QLatin1String("pdf"))
        painter.begin(&pdf);
    else
        painter.begin(&picture);
    // The state is set after begin, which resets the painter to its defaults.
    painter.setRenderHint(QPainter::Antialiasing, state != QLatin1String("aliased"));
    if (state == QLatin1String("opacity"))
        painter.setOpacity(0.5);
    else if (state == QLatin1String("multiply"))
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    else if (state == QLatin1String("perspective"))
        painter.setTransform(QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1));
    else if (state == QLatin1String("window"))
        painter.setWindow(0, 0, 24, 24);
    QCOMPARE(OvInkMask::suits(&painter), suits);
}

QTEST_MAIN(tst_OvInkMask)
#include "tst_OvInkMask.moc"
