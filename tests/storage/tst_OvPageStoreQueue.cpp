#include <QtTest>
#include <QTemporaryDir>

#include "../OvFewCores.h"
#include "../OvRefusedThreads.h"
#include "OvPageTestHelpers.h"
#include "OvStorageTestHelpers.h"
#include "OvTestEnvironment.h"
#include "app/OvAllowedCores.h"
#include "scene/OvGraphicsTextItem.h"
#include "storage/OvPageStoreQueue.h"
#include "storage/OvPolygonElementRun.h"
#include "storage/OvThumbnailAdaptor.h"

#include <limits>
#include <memory>

using namespace OvPageTest;
using namespace OvStorageTest;

namespace {

// A page of ink as a page read from a file or a package holds it: strokes
// groups of polygons held as data, in two colours by turns, one moved, a
// stroke of polygon items and a text among them.
std::unique_ptr<OvGraphicsScene> drawnPage(OvDocumentProxy *document, int seed)
{
    auto scene = std::make_unique<OvGraphicsScene>(document, false);
    for (int s = 0; s < 40; ++s) {
        auto *group = new OvGraphicsStrokesGroup;
        const QColor color = s % 2 ? QColor(200, 30, 30) : QColor(20, 20, 160);
        for (int p = 0; p < 30 + s % 5; ++p) {
            const QPointF at(-300 + s * 13.7 + p * 2.9 + seed, -200 + s * 6.1 - p * 1.3 + seed);
            const QPointF points[] = {at, at + QPointF(3.1, 0.2), at + QPointF(2.4, 2.7), at + QPointF(0.1, 1.9)};
            group->appendPolygonData(points, 4, {color, Qt::white, color}, group->zValue());
        }
        scene->addItem(group, true);
        if (s == 7)
            group->setPos(12, -8);
        if (s == 20) {
            auto *text = new OvGraphicsTextItem;
            scene->addItem(text, true);
            text->setPlainText(QStringLiteral("between <the> strokes %1").arg(seed));
        }
    }
    addStroke(scene.get(), {QPolygonF({QPointF(0, 0), QPointF(40, 5), QPointF(38, 12)})}, Qt::black, Qt::white,
              Qt::black);
    scene->setModified(true);
    return scene;
}

QString pageName(int index)
{
    return QStringLiteral("page%1.svg").arg(index, 3, 10, QLatin1Char('0'));
}

QString thumbnailName(int index)
{
    return QStringLiteral("page%1.thumbnail.jpg").arg(index, 3, 10, QLatin1Char('0'));
}

} // namespace

class tst_OvPageStoreQueue : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void pagesAreWrittenAsStoredOneByOne_data();
    void pagesAreWrittenAsStoredOneByOne();
    void pageThatCannotBeWrittenStopsTheStore_data();
    void pageThatCannotBeWrittenStopsTheStore();

private:
    // A fresh document folder of its own.
    std::unique_ptr<OvDocumentProxy> document(const QString &name);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mDir;
};

void tst_OvPageStoreQueue::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mDir.isValid());
}

std::unique_ptr<OvDocumentProxy> tst_OvPageStoreQueue::document(const QString &name)
{
    const QString path = mDir.filePath(name + "_" + QString(QTest::currentDataTag()).replace(' ', '_'));
    if (!QDir().mkpath(path))
        return nullptr;
    return std::make_unique<OvDocumentProxy>(path);
}

void tst_OvPageStoreQueue::pagesAreWrittenAsStoredOneByOne_data()
{
    QTest::addColumn<QString>("threads");
    QTest::addColumn<bool>("aside");
    QTest::newRow("as the machine allows") << "machine" << (OvAllowedCores::count() > 1);
    QTest::newRow("on one core") << "one core" << false;
    QTest::newRow("where no thread can be had") << "refused" << false;
    QTest::newRow("runs formatted by threads") << "formatting" << (OvAllowedCores::count() > 1);
}

void tst_OvPageStoreQueue::pagesAreWrittenAsStoredOneByOne()
{
    // Each page's file and thumbnail are those the page's own store writes,
    // byte for byte, whether a thread of the queue's wrote them while the
    // next page was built and its predecessor's scene was already gone, or
    // the caller at once.
    QFETCH(QString, threads);
    QFETCH(bool, aside);
    constexpr int pages = 4;
    const std::unique_ptr<OvDocumentProxy> serial = document("serial");
    const std::unique_ptr<OvDocumentProxy> queued = document("queued");
    QVERIFY(serial && queued);
    {
        std::unique_ptr<OvFewCores> oneCore(threads == "one core" ? new OvFewCores(1) : nullptr);
        if (oneCore && !oneCore->held())
            QSKIP("the test may not run on fewer cores");
        OvRefusedThreads::refused = threads == "refused";
        // The last row has every run of polygons, however short, formatted
        // by threads beside the one that writes the page.
        OvPolygonElementRun::setThreadedPolygons(threads == "formatting" ? 0 : std::numeric_limits<int>::max());
        int turns = 0;
        OvPageStoreQueue queue([&turns] { ++turns; });
        OvRefusedThreads::refused = false;
        QCOMPARE(queue.writesAside(), aside);
        for (int index = 0; index < pages; ++index) {
            std::unique_ptr<OvGraphicsScene> scene = drawnPage(queued.get(), index);
            QVERIFY(queue.store(queued.get(), scene.get(), index));
            // Written once put together, by the page's own store: the
            // polygons' uuids are made once, and both write the same.
            QVERIFY(OvSvgSubsetAdaptor::persistScene(serial.get(), scene.get(), index));
            OvThumbnailAdaptor::persistScene(serial.get(), scene.get(), index, true);
        }
        QVERIFY(queue.finish());
    }
    for (int index = 0; index < pages; ++index) {
        const QByteArray page = readAll(serial->persistencePath() + "/" + pageName(index));
        QVERIFY(page.contains("strokes " + QByteArray::number(index)));
        QVERIFY(readAll(queued->persistencePath() + "/" + pageName(index)) == page);
        const QByteArray thumbnail = readAll(serial->persistencePath() + "/" + thumbnailName(index));
        QVERIFY(thumbnail.startsWith("\xFF\xD8"));
        QVERIFY(readAll(queued->persistencePath() + "/" + thumbnailName(index)) == thumbnail);
    }
    // Nothing else: no file left half written.
    QCOMPARE(QDir(queued->persistencePath()).entryList(QDir::Files).size(), 2 * pages);
    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(queued.get(), pages - 1));
    QVERIFY(read);
    QCOMPARE(strokesGroupsOf(read.get()).size(), 41);
}

void tst_OvPageStoreQueue::pageThatCannotBeWrittenStopsTheStore_data()
{
    QTest::addColumn<bool>("refused");
    QTest::newRow("aside") << false;
    QTest::newRow("where no thread can be had") << true;
}

void tst_OvPageStoreQueue::pageThatCannotBeWrittenStopsTheStore()
{
    // A folder stands where the second page's file goes: the store says so,
    // at once or at the latest when it finishes, and writes nothing after it.
    QFETCH(bool, refused);
    const std::unique_ptr<OvDocumentProxy> queued = document("failing");
    QVERIFY(queued);
    QVERIFY(QDir().mkpath(queued->persistencePath() + "/" + pageName(1)));
    OvRefusedThreads::refused = refused;
    OvPageStoreQueue queue;
    OvRefusedThreads::refused = false;
    bool stored = true;
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^cannot open .*page001\\.svg.* for writing"));
    for (int index = 0; index < 4; ++index) {
        std::unique_ptr<OvGraphicsScene> scene = drawnPage(queued.get(), index);
        stored = queue.store(queued.get(), scene.get(), index) && stored;
        if (index == 1 && refused)
            QVERIFY(!stored);
    }
    QVERIFY(!queue.finish());
    QVERIFY(!stored || !refused);
    QVERIFY(QFileInfo(queued->persistencePath() + "/" + pageName(0)).isFile());
    QVERIFY(QFileInfo::exists(queued->persistencePath() + "/" + thumbnailName(0)));
    QVERIFY(!QFileInfo::exists(queued->persistencePath() + "/" + thumbnailName(1)));
    for (int index = 2; index < 4; ++index) {
        QVERIFY(!QFileInfo::exists(queued->persistencePath() + "/" + pageName(index)));
        QVERIFY(!QFileInfo::exists(queued->persistencePath() + "/" + thumbnailName(index)));
    }
    // Once failed, it takes no page more.
    std::unique_ptr<OvGraphicsScene> scene = drawnPage(queued.get(), 9);
    QVERIFY(!queue.store(queued.get(), scene.get(), 5));
}

QTEST_MAIN(tst_OvPageStoreQueue)
#include "tst_OvPageStoreQueue.moc"
