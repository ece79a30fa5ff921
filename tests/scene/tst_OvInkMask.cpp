#include "OvInkTestSupport.h"
#include "scene/OvInkMask.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPicture>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <thread>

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
    void paintsAsTheToolkitUnderAnyPainter_data();
    void paintsAsTheToolkitUnderAnyPainter();
    void paintsAloneInEachThread();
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
    const QPolygonF star({QPointF(4, 0), QPointF(6.5, 7.5), QPointF(0, 2.8), QPointF(8, 2.8), QPointF(1.5, 7.5)});
    QTest::newRow("a square across four pixels") << Polygons{square(10.5, 10.5, 2)} << QTransform();
    QTest::newRow("a sliver") << Polygons{QPolygonF({QPointF(3, 3), QPointF(10.7, 3.4), QPointF(3, 3.9)})}
                              << QTransform();
    QTest::newRow("crossing itself, filled odd-even") << Polygons{bowTie, star} << QTransform().translate(20, 20);
    QTest::newRow("overlapping, each over the other")
        << Polygons{square(10.2, 10.3, 3.1), square(11.7, 11.1, 3.3), square(12.9, 10.4, 2.2)} << QTransform();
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
        painter.setPen(Qt::NoPen);
        painter.setBrush(ink);
        for (const QPolygonF &polygon : polygons)
            painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    QImage masked = blank();
    {
        QPainter painter(&masked);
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
    QTest::newRow("a line") << QPolygonF(QVector<QPointF>{QPointF(1, 1), QPointF(3, 2)}) << false;
    QTest::newRow("a point not a number") << QPolygonF({QPointF(1, 1), QPointF(nan, 2), QPointF(2, 3)}) << false;
    QTest::newRow("a point far away") << QPolygonF({QPointF(1, 1), QPointF(infinity, 2), QPointF(2, 3)}) << false;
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
    QTest::newRow("clipped to whole pixels") << "image" << "clip" << true;
    QTest::newRow("clipped across pixels") << "image" << "turned clip" << false;
    QTest::newRow("clipped to an upright rectangle") << "image" << "rectangle clip" << true;
    QTest::newRow("clipped along pixels to a cross") << "image" << "cross clip" << false;
    QTest::newRow("a PDF file") << "pdf" << "" << false;
    QTest::newRow("a recording") << "picture" << "" << false;
}

void tst_OvInkMask::suitsPlainRasterPaintingOnly()
{
    QFETCH(QString, device);
    QFETCH(QString, state);
    QFETCH(bool, suits);
    QImage image = blank();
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
    painter.setRenderHint(QPainter::Antialiasing, state != QLatin1String("aliased"));
    if (state == QLatin1String("opacity"))
        painter.setOpacity(0.5);
    else if (state == QLatin1String("multiply"))
        painter.setCompositionMode(QPainter::CompositionMode_Multiply);
    else if (state == QLatin1String("perspective"))
        painter.setTransform(QTransform(1, 0, 0.001, 0, 1, 0, 0, 0, 1));
    else if (state == QLatin1String("window"))
        painter.setWindow(0, 0, 24, 24);
    else if (state == QLatin1String("clip"))
        painter.setClipRect(QRect(2, 3, 10, 10));
    else if (state == QLatin1String("rectangle clip"))
        painter.setClipRect(QRectF(2.3, 3.6, 10.2, 10.5));
    else if (state == QLatin1String("cross clip")) {
        QPainterPath cross;
        cross.addRect(QRectF(2.5, 6.5, 15, 3));
        cross.addRect(QRectF(8.5, 0.5, 3, 15));
        painter.setClipPath(cross);
    } else if (state == QLatin1String("turned clip")) {
        painter.rotate(10);
        painter.setClipRect(QRect(2, 3, 10, 10));
        painter.resetTransform();
    }
    QCOMPARE(OvInkMask::suits(&painter), suits);
}

namespace {

// Small polygons of a stroke's segments, seeded: triangles to hexagons a few
// pixels across, some crossing themselves, scattered over the area given.
Polygons scattered(unsigned seed, int count, const QRectF &area, qreal size)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<qreal> x(area.left(), area.right());
    std::uniform_real_distribution<qreal> y(area.top(), area.bottom());
    std::uniform_real_distribution<qreal> near(-size / 2, size / 2);
    std::uniform_int_distribution<int> corners(3, 6);
    Polygons polygons;
    for (int i = 0; i < count; ++i) {
        const QPointF centre(x(random), y(random));
        QPolygonF polygon;
        for (int c = corners(random); c > 0; --c)
            polygon.append(centre + QPointF(near(random), near(random)));
        polygons.append(polygon);
    }
    return polygons;
}

struct Painting
{
    QSize size;
    QImage::Format format;
    QTransform transform;
    QRect clip;
    qreal pixelRatio = 1;
};

// What the painting gives for the polygons, filled one by one by the
// toolkit or laid down by a mask as a stroke held as data lays them.
QImage painted(const Painting &painting, const Polygons &polygons, const QColor &ink, bool masked)
{
    QImage image(painting.size, painting.format);
    image.setDevicePixelRatio(painting.pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setTransform(painting.transform);
    if (!painting.clip.isNull())
        painter.setClipRect(painting.clip);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    if (!masked || !OvInkMask::suits(&painter)) {
        for (const QPolygonF &polygon : polygons)
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        return image;
    }
    OvInkMask mask(&painter, ink);
    for (const QPolygonF &polygon : polygons) {
        if (!mask.add(polygon.constData(), polygon.size()))
            painter.drawPolygon(polygon, Qt::OddEvenFill);
    }
    mask.finish();
    return image;
}

} // namespace

Q_DECLARE_METATYPE(Painting)

void tst_OvInkMask::paintsAsTheToolkitUnderAnyPainter_data()
{
    QTest::addColumn<Polygons>("polygons");
    QTest::addColumn<Painting>("painting");
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal infinity = std::numeric_limits<qreal>::infinity();
    const QSize side(64, 64);
    const QImage::Format argb = QImage::Format_ARGB32;
    const QRectF page(-10, -10, 84, 84);
    const Polygons stroke = scattered(1, 400, page, 5);
    const Polygons dense = scattered(2, 600, QRectF(20, 20, 6, 6), 4);
    const QTransform centred = QTransform::fromTranslate(32, 32);
    struct Turned
    {
        const char *name;
        QTransform transform;
    };
    const Turned turns[] = {
        {"plain", QTransform()},
        {"scaled down", QTransform::fromScale(0.37, 0.41)},
        {"turned", QTransform(centred).rotate(33).translate(-32, -32)},
        {"a quarter turn", QTransform(centred).rotate(90).translate(-32, -32)},
        {"sheared", QTransform(1, 0.3, -0.45, 1, 5, -4)},
        {"mirrored", QTransform(-1, 0, 0, 1, 64, 0)},
        {"upside down", QTransform(1, 0, 0, -1, 0, 64)},
        {"mirrored and turned", QTransform(centred).rotate(-71).scale(-0.8, 0.9).translate(-32, -32)},
        {"far away", QTransform::fromTranslate(-3e6, 5e6)},
    };
    for (const Turned &turn : turns) {
        QTest::addRow("a stroke, %s", turn.name) << stroke << Painting{side, argb, turn.transform, QRect()};
        QTest::addRow("segments over one another, %s", turn.name)
            << dense << Painting{side, argb, turn.transform, QRect()};
    }
    QTest::newRow("clipped") << stroke << Painting{side, argb, QTransform(), QRect(7, 9, 31, 22)};
    QTest::newRow("clipped and turned")
        << stroke << Painting{side, argb, QTransform(centred).rotate(20).translate(-32, -32), QRect(3, 30, 50, 9)};
    QTest::newRow("segments over one another, clipped and turned")
        << dense << Painting{side, argb, QTransform(centred).rotate(20).translate(-32, -32), QRect(21, 10, 30, 30)};
    QTest::newRow("segments over one another, clipped between pixels")
        << dense << Painting{side, argb, QTransform::fromScale(0.5, 0.5).translate(0.25, 0.25), QRect(45, 30, 30, 30)};
    QTest::newRow("segments over one another, clipped between pixels across them")
        << dense << Painting{side, argb, QTransform::fromScale(0.7, 0.7).translate(0.25, 0.25), QRect(23, 10, 30, 30)};
    QTest::newRow("a picture one pixel wide") << stroke << Painting{QSize(1, 64), argb, QTransform(), QRect()};
    QTest::newRow("a picture one pixel high") << stroke << Painting{QSize(64, 1), argb, QTransform(), QRect()};
    QTest::newRow("two pixels a point")
        << stroke << Painting{QSize(128, 128), argb, QTransform::fromTranslate(0.3, 0.6), QRect(), 2};
    QTest::newRow("two pixels a point, turned")
        << stroke << Painting{QSize(128, 128), argb, QTransform(centred).rotate(40).translate(-32, -32), QRect(), 2};
    QTest::newRow("premultiplied") << stroke << Painting{side, QImage::Format_ARGB32_Premultiplied, QTransform(), QRect()};
    QTest::newRow("without alpha") << stroke << Painting{side, QImage::Format_RGB32, QTransform(), QRect()};
    QTest::newRow("sixteen bits") << stroke << Painting{side, QImage::Format_RGB16, QTransform(), QRect()};
    QTest::newRow("grey") << stroke << Painting{side, QImage::Format_Grayscale8, QTransform(), QRect()};
    QTest::newRow("a stroke far larger than the picture")
        << scattered(3, 3000, QRectF(-2000, -1500, 5000, 4000), 6)
        << Painting{side, argb, QTransform::fromScale(0.02, 0.02), QRect()};
    // A damaged page file or a pen pressed and lifted without moving.
    const QPolygonF dot({QPointF(40, 40), QPointF(40, 40), QPointF(40, 40)});
    const QPolygonF farDot({QPointF(9e6, -9e6), QPointF(9e6, -9e6), QPointF(9e6, -9e6)});
    const QPolygonF flat({QPointF(3, 5), QPointF(7, 5), QPointF(5, 5)});
    const QPolygonF upright({QPointF(9, 3), QPointF(9, 8), QPointF(9, 5)});
    const Polygons hostile{farDot,
                           square(10, 10, 3),
                           dot,
                           square(12.5, 11.5, 2.5),
                           flat,
                           upright,
                           QPolygonF({QPointF(20, 20), QPointF(nan, 21), QPointF(22, 24)}),
                           QPolygonF({QPointF(30, 20), QPointF(infinity, 21), QPointF(32, 24)}),
                           QPolygonF({QPointF(-1e300, 20), QPointF(1e300, 21), QPointF(0, 24)}),
                           square(-3, -3, 5),
                           square(62, 62, 5),
                           square(-100, 30, 4),
                           square(50, 20, 30),
                           square(21, 40, 2),
                           dot};
    for (const Turned &turn : turns)
        QTest::addRow("hostile polygons, %s", turn.name) << hostile << Painting{side, argb, turn.transform, QRect()};
}

// The mask where it takes the polygons, against the toolkit filling them
// one over another. The toolkit rounds each polygon laid over the others,
// the mask once: where many cross one pixel, as in these scattered ones,
// the two part by a few shades, and a pixel near half dark may fall on
// either side of it (pen ink keeps to 1 % of the dark pixels, as the
// strokes group's own test shows).
void tst_OvInkMask::paintsAsTheToolkitUnderAnyPainter()
{
    QFETCH(Polygons, polygons);
    QFETCH(Painting, painting);
    for (const QColor &ink : {QColor(Qt::black), QColor(40, 20, 160), QColor(250, 250, 250)}) {
        const QImage filled = painted(painting, polygons, ink, false);
        const QImage masked = painted(painting, polygons, ink, true);
        const int dark = darkPixels(filled);
        QVERIFY2(std::abs(darkPixels(masked) - dark) <= std::max(1, dark / 50),
                 qPrintable(QStringLiteral("%1 dark pixels against %2").arg(darkPixels(masked)).arg(dark)));
        QVERIFY2(largestDifference(filled, masked) <= 10,
                 qPrintable(QStringLiteral("%1 apart in %2").arg(largestDifference(filled, masked)).arg(ink.name())));
    }
}

// Pages' thumbnails painted at once in threads of their own, each with its
// own colour and size, give what each gives painted alone.
void tst_OvInkMask::paintsAloneInEachThread()
{
    const Polygons stroke = scattered(4, 2000, QRectF(-10, -10, 150, 150), 5);
    const int threads = 4;
    std::vector<Painting> paintings;
    std::vector<QColor> inks;
    std::vector<QImage> alone;
    for (int i = 0; i < threads; ++i) {
        paintings.push_back(Painting{QSize(40 + 30 * i, 40 + 30 * i), QImage::Format_ARGB32,
                                     QTransform::fromScale(0.3 + 0.2 * i, 0.3 + 0.2 * i), QRect()});
        inks.push_back(QColor::fromHsv(80 * i, 255, 120));
        alone.push_back(painted(paintings[i], stroke, inks[i], true));
    }
    std::vector<QImage> together(threads);
    std::vector<std::thread> running;
    for (int i = 0; i < threads; ++i) {
        running.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round)
                together[i] = painted(paintings[i], stroke, inks[i], true);
        });
    }
    for (std::thread &thread : running)
        thread.join();
    for (int i = 0; i < threads; ++i)
        QCOMPARE(together[i], alone[i]);
}

QTEST_MAIN(tst_OvInkMask)
#include "tst_OvInkMask.moc"
