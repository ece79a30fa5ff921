/*
 * Makes starting a thread fail while a page of 1000 polygons goes through the scanner, then takes
 * the runs and checks the point count and last point of each polygon, so that both order and
 * numbers are shown to hold without workers.
 */
#include <QtTest>

#include <QBuffer>

#include "OvPageTestHelpers.h"
#include "../OvRefusedThreads.h"
#include "storage/OvPolygonElementScanner.h"

// A page's point lists are read ahead on worker threads: where none can be
// started, the page is read all the same, on the reader's own thread.
class tst_OvPolygonElementScannerWithoutThreads : public QObject
{
    Q_OBJECT
private slots:
    void pointListsAreReadWhenNoWorkerStarts();
};

void tst_OvPolygonElementScannerWithoutThreads::pointListsAreReadWhenNoWorkerStarts()
{
    constexpr int polygons = 1000;
    QString content;
    for (int i = 0; i < polygons; ++i)
        content += QStringLiteral("<polygon points=\"%1.5,2 %1,3.25 4,%1\" fill=\"#000000\"/>\n").arg(i);
    QByteArray bytes = OvPageTest::pageFile(QString(), content);
    QBuffer source(&bytes);
    QVERIFY(source.open(QIODevice::ReadOnly));

    // Set before the scanner is made and put back only after the inner block has destroyed it, so
    // its whole life falls under the refusal.
    OvRefusedThreads::refused = true;
    int read = 0;
    {
        OvPolygonElementScanner scanner(&source);
        const QByteArray passed = scanner.readAll();
        const int runs = passed.count(("<?" + scanner.runTarget() + ' ').toLatin1());
        for (int r = 0; r < runs; ++r) {
            const OvPolygonElementScanner::Run run = scanner.takeRun();
            for (int polygon = 0; polygon < run.polygonEnds.size(); ++polygon) {
                const int index = read++;
                QCOMPARE(run.pointCounts.at(polygon), 3);
                // Polygon 7 ends in the point "4,7", so the second coordinate also shows that the
                // order was kept.
                QCOMPARE(run.points.at(run.pointStarts.at(polygon) + 2), QPointF(4, index));
            }
        }
    }
    OvRefusedThreads::refused = false;
    QCOMPARE(read, polygons);
}

QTEST_GUILESS_MAIN(tst_OvPolygonElementScannerWithoutThreads)
#include "tst_OvPolygonElementScannerWithoutThreads.moc"
