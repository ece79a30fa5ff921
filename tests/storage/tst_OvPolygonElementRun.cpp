#include "../OvFewCores.h"
#include "../OvRefusedThreads.h"
#include "OvPageTestHelpers.h"
#include "scene/OvPackedPolygons.h"
#include "storage/OvPolygonElementRun.h"

#include <QtTest>

#include <limits>

// A long run of polygons is formatted by threads of its own, as many as the
// cores the process may run on leave beside the writing thread.
class tst_OvPolygonElementRun : public QObject
{
    Q_OBJECT
private slots:
    void startsThreadsForTheCoresItMayUse_data();
    void startsThreadsForTheCoresItMayUse();
};

namespace {

// The run of one strokes group written inside an "svg" element.
QByteArray written(const OvPackedPolygons &polygons)
{
    qint64 largestWrite = 0;
    return OvPageTest::writtenAsOneGroup(polygons, largestWrite);
}

} // namespace

void tst_OvPolygonElementRun::startsThreadsForTheCoresItMayUse_data()
{
    QTest::addColumn<int>("cores");
    QTest::addColumn<int>("threads");

    QTest::newRow("one") << 1 << 0;
    QTest::newRow("two") << 2 << 1;
    QTest::newRow("three") << 3 << 2;
    QTest::newRow("six") << 6 << 4;
}

void tst_OvPolygonElementRun::startsThreadsForTheCoresItMayUse()
{
    QFETCH(int, cores);
    QFETCH(int, threads);
    // Pieces enough for more threads than any row starts.
    OvPackedPolygons polygons;
    for (int i = 0; i < 20000; ++i) {
        const QPointF at(i * 0.37, i * 0.11);
        const QPointF points[] = {at, at + QPointF(3.1, 0.2), at + QPointF(2.4, 2.7)};
        polygons.append(points, 3, {QColor(20, 30, 40), Qt::white, Qt::black}, QUuid::createUuid());
    }
    OvPolygonElementRun::setThreadedPolygons(std::numeric_limits<int>::max());
    const QByteArray alone = written(polygons);

    // A machine of many cores, of which the process may run on a few only.
    OvFewCores few(cores);
    if (!few.held())
        QSKIP("this machine lets the test use fewer cores");
    OvPolygonElementRun::setThreadedPolygons(0);
    const int before = OvRefusedThreads::started;
    const QByteArray byThreads = written(polygons);
    const int started = OvRefusedThreads::started - before;
    OvPolygonElementRun::setThreadedPolygons(std::numeric_limits<int>::max());
    QCOMPARE(started, threads);
    QVERIFY(byThreads == alone);
}

QTEST_GUILESS_MAIN(tst_OvPolygonElementRun)
#include "tst_OvPolygonElementRun.moc"
