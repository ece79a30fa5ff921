#include "../OvFewCores.h"
#include "../OvRefusedThreads.h"
#include "scene/OvInkMaskPictures.h"
#include "scene/OvPackedPolygons.h"

#include <QImage>
#include <QPainter>
#include <QtTest>


#include <atomic>
#include <cmath>
#include <deque>
#include <memory>
#include <thread>

// The ink masks' pictures worked out ahead by threads against those worked
// out in place, and the painters that must not take them.
class tst_OvInkMaskPictures : public QObject
{
    Q_OBJECT

private slots:
    void paintsAsWorkedOutInPlace_data();
    void paintsAsWorkedOutInPlace();
    void picturesForAnotherTransformationAreNotTaken_data();
    void picturesForAnotherTransformationAreNotTaken();
    void paintsWhereTheSystemGivesNoThread();
    void waitsForStrokesBeyondThoseFirstWorkedOut();
    void startsNoThreadsOnTheOnlyCoresItMayUse_data();
    void startsNoThreadsOnTheOnlyCoresItMayUse();
};

namespace {

// Pen strokes of small segments in turns of two opaque colours, with a
// translucent one and a segment too large for a mask among them.
OvPackedPolygons strokes(int first)
{
    OvPackedPolygons polygons;
    const QColor colors[] = {QColor(200, 30, 30), QColor(20, 40, 210), QColor(0, 160, 0, 120)};
    for (int s = 0; s < 6; ++s) {
        const OvPackedPolygons::Colors ink{colors[(s + first) % 3], Qt::white, Qt::black};
        for (int k = 0; k < 40; ++k) {
            const QPointF at(10 + s * 23 + 3 * std::sin(k * 0.4), 8 + k * 2.3 + s);
            const qreal side = k == 17 ? 30 : 2.6;
            const QPointF points[] = {at, at + QPointF(side, 0.7), at + QPointF(side * 0.8, side), at + QPointF(0.3, 2)};
            polygons.append(points, 4, ink);
        }
    }
    return polygons;
}

QImage painted(const OvPackedPolygons &polygons, const QTransform &transform, OvInkMaskPictures *ahead)
{
    QImage image(240, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setWorldTransform(transform);
    const OvInkMaskPictures::Use use(ahead);
    polygons.paint(&painter, true);
    return image;
}

const QTransform shrunk = QTransform::fromTranslate(3.25, -1.5).scale(0.8, 0.8);
const QTransform moved = QTransform::fromTranslate(4.25, 2.5).scale(0.8, 0.8);

} // namespace

void tst_OvInkMaskPictures::paintsAsWorkedOutInPlace_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<bool>("workedOutAhead");

    // With none the asking thread works each out as it paints it.
    QTest::newRow("no thread") << 0 << false;
    QTest::newRow("one thread") << 1 << true;
    QTest::newRow("three threads") << 3 << true;
}

void tst_OvInkMaskPictures::paintsAsWorkedOutInPlace()
{
    QFETCH(int, threads);
    QFETCH(bool, workedOutAhead);
    const OvPackedPolygons first = strokes(0);
    const OvPackedPolygons second = strokes(1);
    const QImage inPlace[] = {painted(first, shrunk, nullptr), painted(second, moved, nullptr)};
    QVERIFY(inPlace[0] != inPlace[1]);
    {
        OvInkMaskPictures ahead({{&first, shrunk}, {&second, moved}}, threads);
        ahead.waitForThreads();
        QCOMPARE(painted(first, shrunk, &ahead), inPlace[0]);
        QCOMPARE(painted(second, moved, &ahead), inPlace[1]);
        // Each is taken once: painted again, the strokes work theirs out in place.
        QCOMPARE(painted(second, moved, &ahead), inPlace[1]);
    }
    OvInkMaskPictures ahead({{&first, shrunk}}, threads);
    ahead.waitForThreads();
    OvPackedPolygons::MaskSteps steps;
    QCOMPARE(ahead.take(&first, shrunk, steps), workedOutAhead);
    QCOMPARE(steps.empty(), !workedOutAhead);
}

void tst_OvInkMaskPictures::picturesForAnotherTransformationAreNotTaken_data()
{
    QTest::addColumn<QTransform>("madeFor");

    QTest::newRow("moved") << moved;
    // By less than a pixel's hundredth: still another picture.
    QTest::newRow("nearly the same") << QTransform::fromTranslate(3.25 + 1e-9, -1.5).scale(0.8, 0.8);
}

void tst_OvInkMaskPictures::picturesForAnotherTransformationAreNotTaken()
{
    QFETCH(QTransform, madeFor);
    const OvPackedPolygons polygons = strokes(0);
    const QImage inPlace = painted(polygons, shrunk, nullptr);
    OvInkMaskPictures ahead({{&polygons, madeFor}}, 2);
    ahead.waitForThreads();
    OvPackedPolygons::MaskSteps steps;
    OvInkMaskPictures worked({{&polygons, madeFor}}, 2);
    worked.waitForThreads();
    QVERIFY(!worked.take(&polygons, shrunk, steps));
    QVERIFY(steps.empty());
    QCOMPARE(painted(polygons, shrunk, &ahead), inPlace);
    // Nor by strokes it was not made for.
    const OvPackedPolygons other = strokes(1);
    QCOMPARE(painted(other, madeFor, &ahead), painted(other, madeFor, nullptr));
}

void tst_OvInkMaskPictures::paintsWhereTheSystemGivesNoThread()
{
    const OvPackedPolygons polygons = strokes(0);
    const QImage inPlace = painted(polygons, shrunk, nullptr);
    OvRefusedThreads::refused = true;
    OvInkMaskPictures ahead({{&polygons, shrunk}}, 3);
    OvRefusedThreads::refused = false;
    ahead.waitForThreads();
    QCOMPARE(painted(polygons, shrunk, &ahead), inPlace);
}

void tst_OvInkMaskPictures::waitsForStrokesBeyondThoseFirstWorkedOut()
{
    // More strokes than the threads work out ahead at first; the rendering
    // asks for one of the first, which lets the threads go a little further.
    std::deque<OvPackedPolygons> polygons;
    std::vector<OvInkMaskPictures::Stroke> painting;
    for (int i = 0; i < 300; ++i) {
        polygons.push_back(strokes(i % 2));
        painting.push_back({&polygons.back(), shrunk});
    }
    // Kept past a failure, as a thread may still wait on it.
    auto *ahead = new OvInkMaskPictures(std::move(painting), 1);
    ahead->waitForThreads();
    OvPackedPolygons::MaskSteps steps;
    QVERIFY(ahead->take(&polygons[9], shrunk, steps));
    auto waited = std::make_shared<std::atomic<bool>>(false);
    std::thread([ahead, waited] {
        ahead->waitForThreads();
        *waited = true;
    }).detach();
    QTRY_VERIFY_WITH_TIMEOUT(*waited, 30000);
    delete ahead;
}

void tst_OvInkMaskPictures::startsNoThreadsOnTheOnlyCoresItMayUse_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("threads");

    QTest::newRow("one") << 1 << 0;
    QTest::newRow("two") << 2 << 0;
    QTest::newRow("three") << 3 << 2;
}

void tst_OvInkMaskPictures::startsNoThreadsOnTheOnlyCoresItMayUse()
{
    QFETCH(int, cores);
    QFETCH(int, threads);
    // A machine of many cores, of which the process may run on a few only.
    OvFewCores few(cores);
    if (!few.held())
        QSKIP("this machine lets the test use fewer cores");
    QCOMPARE(OvInkMaskPictures::threadsForThisMachine(), threads);
}

QTEST_MAIN(tst_OvInkMaskPictures)
#include "tst_OvInkMaskPictures.moc"
