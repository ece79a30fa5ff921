/*
 * Checks which scenes the cache keeps, which it lets go and how its keys follow when pages or
 * documents change. Each test fills a cache of its own with scenes of a document that init() makes
 * and cleanup() deletes. The scenes belong to their document, and the cache gives up a scene by
 * deleting it later, so tests watch scenes through QPointer and run the pending deletions by hand.
 * The order of use is checked along with the entries, since the two must agree.
 */
#include <QtTest>

#include <QGraphicsView>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSceneCache.h"

namespace {

// A scene as the page reader leaves it: nothing to save.
OvGraphicsScene *savedScene(OvDocumentProxy *proxy)
{
    // Eviction passes over modified scenes, so with the flag set the eviction tests would find
    // nothing to evict. The caller does not own the scene; it goes with its document.
    auto *scene = new OvGraphicsScene(proxy, false);
    scene->setModified(false);
    return scene;
}

void runDeferredDeletes()
{
    // Deferred deletions normally wait for the event loop, which these tests do not enter. The
    // null receiver means the events of all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class tst_OvSceneCache : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysCompareBothMembers();
    void leastRecentlyUsedIsEvicted();
    void shownScenesAreNeverEvicted();
    void unsavedScenesAreNeverEvicted();
    void insertingACachedSceneMovesIt();
    void valueMakesTheEntryMostRecent();
    void moveScene_data();
    void moveScene();
    void shiftScenesUpMakesRoom();
    void removeSceneKeepsShownScenes();
    void removeAllScenesCoversThePageCount();
    void reassignDocument();
    void destroyedSceneLeavesTheCache();

private:
    QTemporaryDir mDir;
    // New for each test, and null once a test has deleted it itself.
    OvDocumentProxy *mProxy = nullptr;
};

void tst_OvSceneCache::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mDir.isValid());
}

void tst_OvSceneCache::init()
{
    // Put back before each test, because some lower it to 2. The tests that keep 20 insert three
    // scenes at most, so nothing is evicted in them.
    OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 20);
    mProxy = new OvDocumentProxy(mDir.path());
    // Five pages, so the tests work with indexes 0 to 4.
    mProxy->setPageCount(5);
}

void tst_OvSceneCache::cleanup()
{
    // Deleting null does nothing, so a test may delete the document early if it also clears the
    // pointer. The cache of the test is a local variable and already gone here.
    delete mProxy;
    mProxy = nullptr;
    runDeferredDeletes();
}

void tst_OvSceneCache::keysCompareBothMembers()
{
    OvDocumentProxy other;
    QVERIFY(OvSceneCacheID(mProxy, 1) == OvSceneCacheID(mProxy, 1));
    QVERIFY(OvSceneCacheID(mProxy, 1) != OvSceneCacheID(mProxy, 2));
    QVERIFY(OvSceneCacheID(mProxy, 1) != OvSceneCacheID(&other, 1));
    // Equal pages of different documents share a hash value, so it is the comparison that must
    // tell them apart in a hash table.
    QCOMPARE(qHash(OvSceneCacheID(mProxy, 7)), qHash(OvSceneCacheID(&other, 7)));
}

void tst_OvSceneCache::leastRecentlyUsedIsEvicted()
{
    // Set before the cache is made. With room for two, pages 0 and 1 fill it and page 2 pushes out
    // page 0.
    OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 2);
    OvSceneCache cache;
    QPointer<OvGraphicsScene> first = savedScene(mProxy);
    // Four different values, so a mix-up of two of them would show below.
    first->setViewState(OvGraphicsScene::SceneViewState(2.5, 10, 20, QPointF(3, 4)));
    cache.insert(mProxy, 0, first);
    cache.insert(mProxy, 1, savedScene(mProxy));
    cache.insert(mProxy, 2, savedScene(mProxy));

    QVERIFY(!cache.contains(mProxy, 0));
    QVERIFY(cache.contains(mProxy, 1));
    QVERIFY(cache.contains(mProxy, 2));
    QCOMPARE(cache.size(), 2);
    QVERIFY(first); // deleted later, not at once
    runDeferredDeletes();
    QVERIFY(!first);

    // Page 0 comes back from its file and gets the view it had.
    OvGraphicsScene *reloaded = savedScene(mProxy);
    // This is a new scene object, so the view state can only come from what the cache kept for
    // page 0 after the old scene went.
    cache.insert(mProxy, 0, reloaded);
    QCOMPARE(reloaded->viewState().zoomFactor, 2.5);
    QCOMPARE(reloaded->viewState().horizontalPosition, 10);
    QCOMPARE(reloaded->viewState().verticalPosition, 20);
    QCOMPARE(reloaded->viewState().lastSceneCentre, QPointF(3, 4));
    // The limit holds for the returning page too: 1 and 2 were cached, and 1 was the older.
    QVERIFY(!cache.contains(mProxy, 1));
}

void tst_OvSceneCache::shownScenesAreNeverEvicted()
{
    OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 2);
    OvSceneCache cache;
    QList<QGraphicsView *> views;
    for (int i = 0; i < 4; ++i) {
        OvGraphicsScene *scene = savedScene(mProxy);
        // The view is attached before the scene goes in, so no insert finds a scene it may evict
        // and the cache grows to four despite its limit of two.
        views << new QGraphicsView(scene);
        cache.insert(mProxy, i, scene);
    }
    QCOMPARE(cache.size(), 4);
    for (int i = 0; i < 4; ++i)
        QVERIFY(cache.contains(mProxy, i));

    // Once page 1 is off screen it is the one to go.
    views.at(1)->setScene(nullptr);
    // The new page has no view either, but the older page 1 goes. Pages 0, 2, 3 and 4 remain,
    // still more than the limit.
    cache.insert(mProxy, 4, savedScene(mProxy));
    QVERIFY(!cache.contains(mProxy, 1));
    QCOMPARE(cache.size(), 4);
    // A view does not own its scene and has no parent here, so the views are deleted by hand.
    qDeleteAll(views);
}

void tst_OvSceneCache::unsavedScenesAreNeverEvicted()
{
    OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 2);
    OvSceneCache cache;
    // createScene() also puts the scene into the cache. Page 0 is the oldest entry, so by age
    // alone it would go when page 2 comes; page 1 has to go in its place.
    QPointer<OvGraphicsScene> unsaved = cache.createScene(mProxy, 0, true);
    QVERIFY(unsaved->isModified());
    cache.insert(mProxy, 1, savedScene(mProxy));
    cache.insert(mProxy, 2, savedScene(mProxy));
    // Run before the check, since a scene waiting for its deletion would still look alive.
    runDeferredDeletes();
    QVERIFY(unsaved);
    QVERIFY(cache.contains(mProxy, 0));
    QVERIFY(!cache.contains(mProxy, 1));

    // Saved, it may go like any other page.
    unsaved->setModified(false);
    cache.insert(mProxy, 3, savedScene(mProxy));
    QVERIFY(!cache.contains(mProxy, 0));
}

void tst_OvSceneCache::insertingACachedSceneMovesIt()
{
    OvSceneCache cache;
    OvGraphicsScene *scene = savedScene(mProxy);
    cache.insert(mProxy, 1, scene);
    // A scene has one key at a time: the second insert takes it away from page 1 and adds no
    // second entry.
    cache.insert(mProxy, 3, scene);
    QVERIFY(!cache.contains(mProxy, 1));
    QCOMPARE(cache.value(mProxy, 3), scene);
    QCOMPARE(cache.size(), 1);
    QCOMPARE(cache.recencyOrder(), QList<OvSceneCacheID>{OvSceneCacheID(mProxy, 3)});
}

void tst_OvSceneCache::valueMakesTheEntryMostRecent()
{
    OvSceneCache cache;
    for (int i = 0; i < 3; ++i)
        cache.insert(mProxy, i, savedScene(mProxy));
    QVERIFY(cache.value(mProxy, 0));
    // contains() does not count as use; otherwise page 1 would end up last in the order below.
    QVERIFY(cache.contains(mProxy, 1));
    // The order runs from least to most recently used: 0 1 2 becomes 1 2 0. The outer parentheses
    // keep the macro from splitting the list at its commas.
    QCOMPARE(cache.recencyOrder(),
             (QList<OvSceneCacheID>{OvSceneCacheID(mProxy, 1), OvSceneCacheID(mProxy, 2), OvSceneCacheID(mProxy, 0)}));
    QVERIFY(!cache.value(mProxy, 4));
}

void tst_OvSceneCache::moveScene_data()
{
    QTest::addColumn<QList<int>>("cached");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Scene originally at index i, by index after the move (-1: none).
    QTest::addColumn<QList<int>>("expected");

    // Page 1 leaves its place, pages 2 and 3 each move down by one, and the moved scene lands on
    // 3.
    QTest::newRow("1 to 3, 1 to 3 cached") << QList<int>{1, 2, 3} << 1 << 3 << QList<int>{-1, 2, 3, 1, -1};
    QTest::newRow("3 to 1, 1 to 3 cached") << QList<int>{1, 2, 3} << 3 << 1 << QList<int>{-1, 3, 1, 2, -1};
    // The pages in between move even if the moved one has no scene; index 3 is then empty.
    QTest::newRow("moved page not cached") << QList<int>{2, 3} << 1 << 3 << QList<int>{-1, 2, 3, -1, -1};
    QTest::newRow("only the moved page") << QList<int>{0} << 0 << 4 << QList<int>{-1, -1, -1, -1, 0};
}

void tst_OvSceneCache::moveScene()
{
    QFETCH(QList<int>, cached);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, expected);

    OvSceneCache cache;
    // Remembers where each scene stood before the move, so it can be recognised by its pointer
    // afterwards.
    QHash<OvGraphicsScene *, int> original;
    for (int index : cached) {
        OvGraphicsScene *scene = savedScene(mProxy);
        original.insert(scene, index);
        cache.insert(mProxy, index, scene);
    }
    cache.moveScene(mProxy, from, to);
    for (int index = 0; index < expected.size(); ++index) {
        OvGraphicsScene *scene = cache.value(mProxy, index);
        // A missing scene needs its own -1, as the lookup would give 0 for an unknown pointer, and
        // 0 is also a page.
        QCOMPARE(scene ? original.value(scene) : -1, expected.at(index));
    }
    QCOMPARE(cache.recencyOrder().size(), cache.size());
}

void tst_OvSceneCache::shiftScenesUpMakesRoom()
{
    OvSceneCache cache;
    OvGraphicsScene *one = savedScene(mProxy);
    OvGraphicsScene *two = savedScene(mProxy);
    cache.insert(mProxy, 1, one);
    cache.insert(mProxy, 2, two);
    // Pages 1 to 2 move up by one and leave 1 free. Both scenes are checked, since moving 1 onto 2
    // too early would lose the second.
    cache.shiftScenesUp(mProxy, 1, 2);
    QVERIFY(!cache.contains(mProxy, 1));
    QCOMPARE(cache.value(mProxy, 2), one);
    QCOMPARE(cache.value(mProxy, 3), two);
}

void tst_OvSceneCache::removeSceneKeepsShownScenes()
{
    OvSceneCache cache;
    OvGraphicsScene *shown = savedScene(mProxy);
    QGraphicsView view(shown);
    cache.insert(mProxy, 0, shown);
    // Has no effect while a view shows the scene; the entry stays as well.
    cache.removeScene(mProxy, 0);
    QCOMPARE(cache.value(mProxy, 0), shown);

    QPointer<OvGraphicsScene> hidden = savedScene(mProxy);
    cache.insert(mProxy, 1, hidden);
    cache.removeScene(mProxy, 1);
    QVERIFY(!cache.contains(mProxy, 1));
    QCOMPARE(cache.recencyOrder(), QList<OvSceneCacheID>{OvSceneCacheID(mProxy, 0)});
    runDeferredDeletes();
    QVERIFY(!hidden);
}

void tst_OvSceneCache::removeAllScenesCoversThePageCount()
{
    OvSceneCache cache;
    mProxy->setPageCount(2);
    for (int i = 0; i < 3; ++i)
        cache.insert(mProxy, i, savedScene(mProxy));
    // Goes by the page count of the document: with two pages, 0 and 1 are removed and counted,
    // while the entry at 2 stays.
    QCOMPARE(cache.removeAllScenes(mProxy), 2);
    QVERIFY(!cache.contains(mProxy, 0));
    QVERIFY(!cache.contains(mProxy, 1));
    QVERIFY(cache.contains(mProxy, 2));
}

void tst_OvSceneCache::reassignDocument()
{
    OvSceneCache cache;
    OvGraphicsScene *scene = savedScene(mProxy);
    cache.insert(mProxy, 2, scene);

    OvDocumentProxy other(mDir.path());
    other.setPageCount(4);
    // The new document comes first, the old one second. Here both have the same directory but four
    // pages against five, and the entries stay with the old one.
    cache.reassignDocument(&other, mProxy);
    QCOMPARE(cache.value(mProxy, 2), scene);
    QCOMPARE(scene->document(), mProxy);

    OvDocumentProxy gone(mDir.path() + "/missing");
    gone.setPageCount(5);
    cache.reassignDocument(&other, &gone);
    // Neither an old document without entries nor a null new one touches the entries of mProxy.
    cache.reassignDocument(nullptr, mProxy);
    QCOMPARE(cache.value(mProxy, 2), scene);

    auto *moved = new OvDocumentProxy(mDir.path());
    moved->setPageCount(5);
    // Same directory and same page count, so the entries change over.
    cache.reassignDocument(moved, mProxy);
    QVERIFY(!cache.contains(mProxy, 2));
    QCOMPARE(cache.value(moved, 2), scene);
    QCOMPARE(scene->document(), moved);
    // The parent changes too, so from now on the scene is deleted with the new document and not
    // with mProxy.
    QCOMPARE(scene->parent(), moved);
    delete moved;
    QVERIFY(cache.isEmpty());
}

void tst_OvSceneCache::destroyedSceneLeavesTheCache()
{
    OvSceneCache cache;
    OvGraphicsScene *scene = savedScene(mProxy);
    cache.insert(mProxy, 0, scene);
    cache.insert(mProxy, 1, savedScene(mProxy));
    // Deleted without telling the cache, which must drop both the entry and its place in the
    // order.
    delete scene;
    QVERIFY(!cache.contains(mProxy, 0));
    QCOMPARE(cache.recencyOrder(), QList<OvSceneCacheID>{OvSceneCacheID(mProxy, 1)});
    // The document takes its scenes along.
    delete mProxy;
    // Cleared so that cleanup() does not delete the document a second time.
    mProxy = nullptr;
    QVERIFY(cache.isEmpty());
    QVERIFY(cache.recencyOrder().isEmpty());
}

QTEST_MAIN(tst_OvSceneCache)
#include "tst_OvSceneCache.moc"
