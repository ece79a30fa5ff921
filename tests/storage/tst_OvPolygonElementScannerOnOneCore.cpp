#include <QtTest>

#include "../OvFewCores.h"
#include "../OvRefusedThreads.h"
#include "OvPageTestHelpers.h"
#include "storage/OvPolygonElementScanner.h"

// A page's point lists are read ahead on worker threads, whose number is
// chosen at the first page read: where the process may run on one core
// only, none is started and the reader reads the lists itself, to the same
// numbers.
class tst_OvPolygonElementScannerOnOneCore : public QObject
{
    Q_OBJECT
private slots:
    void startsNoWorkerOnTheOnlyCoreItMayUse();
};

void tst_OvPolygonElementScannerOnOneCore::startsNoWorkerOnTheOnlyCoreItMayUse()
{
    using Reading = OvPolygonElementScanner::PointReading;
    constexpr int polygons = 3000;
    QString content;
    for (int i = 0; i < polygons; ++i)
        content += QStringLiteral("<polygon points=\"%1.5,2 %1,3.25 4,%1\" fill=\"#000000\"/>\n").arg(i);
    const QByteArray bytes = OvPageTest::pageFile(QString(), content);
    const QStringList inPlace = OvPageTest::readPointLists(bytes, Reading::InPlace);
    QCOMPARE(inPlace.size(), polygons);
    QCOMPARE(inPlace.last(), QStringLiteral("2999.5,2 2999,3.25 4,2999 "));

    // A machine of many cores, of which the process may run on one only.
    OvFewCores few(1);
    QVERIFY(few.held());
    const int before = OvRefusedThreads::started;
    const QStringList onWorkers = OvPageTest::readPointLists(bytes, Reading::OnWorkers);
    QCOMPARE(OvRefusedThreads::started - before, 0);
    QCOMPARE(onWorkers, inPlace);
}

QTEST_GUILESS_MAIN(tst_OvPolygonElementScannerOnOneCore)
#include "tst_OvPolygonElementScannerOnOneCore.moc"
