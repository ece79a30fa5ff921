/*
 * Keeps loaded scenes in the hash itself, with a list that orders the same keys by use and a map
 * of view states that outlasts the scenes. Creating, inserting or looking up a scene puts its key
 * at the end of the list, and room for a new key is made from the front. Hash and list have to
 * change together, or eviction would work on keys that no longer match the entries. A scene taken
 * out by removeScene leaves its view state behind for the next scene inserted under that key.
 * Scenes destroyed elsewhere drop out through their destroyed signal.
 */
#include "storage/OvSceneCache.h"

#include "app/OvLogging.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"

#include <QDebug>
#include <QFileInfo>
#include <QGraphicsView>

OvSceneCache::~OvSceneCache()
{
    // The connections have no receiver object that would end them, and their lambda holds this
    // cache. A scene that outlives the cache would otherwise call forget on a destroyed object.
    for (const QMetaObject::Connection &connection : qAsConst(mWatched))
        QObject::disconnect(connection);
}

OvGraphicsScene *OvSceneCache::createScene(OvDocumentProxy *proxy, int pageIndex, bool useUndoRedoStack)
{
    auto *scene = new OvGraphicsScene(proxy, useUndoRedoStack);
    insert(proxy, pageIndex, scene);
    return scene;
}

void OvSceneCache::insert(OvDocumentProxy *proxy, int pageIndex, OvGraphicsScene *scene)
{
    if (!scene)
        return;
    const OvSceneCacheID key(proxy, pageIndex);

    // A scene is cached under one key at most.
    const QList<OvSceneCacheID> others = keys(scene);
    for (const OvSceneCacheID &other : others) {
        if (other != key)
            removeEntry(other);
    }

    if (QHash::contains(key)) {
        QHash::insert(key, scene);
        mCachedKeyFIFO.removeAll(key);
        mCachedKeyFIFO.append(key);
    } else {
        // Room is made before the insert, so the new scene cannot be the one evicted. With a
        // capacity of 20, the 21st scene first pushes one out; if none can go, the cache grows to
        // 21.
        if (size() >= capacity())
            evictOneScene();
        QHash::insert(key, scene);
        mCachedKeyFIFO.append(key);
    }
    watch(scene);

    const auto state = mViewStateInCache.constFind(key);
    if (state != mViewStateInCache.constEnd())
        scene->setViewState(state.value());
}

int OvSceneCache::capacity() const
{
    return OvSettings::settings()->value(QStringLiteral("App/PageCacheSize"), 20).toInt();
}

bool OvSceneCache::contains(OvDocumentProxy *proxy, int pageIndex) const
{
    return QHash::contains(OvSceneCacheID(proxy, pageIndex));
}

OvGraphicsScene *OvSceneCache::value(OvDocumentProxy *proxy, int pageIndex)
{
    const OvSceneCacheID key(proxy, pageIndex);
    const auto entry = constFind(key);
    if (entry == constEnd())
        return nullptr;
    // A lookup changes the recency order, which contains does not.
    mCachedKeyFIFO.removeAll(key);
    mCachedKeyFIFO.append(key);
    return entry.value();
}

void OvSceneCache::removeScene(OvDocumentProxy *proxy, int pageIndex)
{
    OvGraphicsScene *scene = value(proxy, pageIndex);
    if (!scene || !scene->views().isEmpty())
        return;
    const OvSceneCacheID key(proxy, pageIndex);
    // The entry goes first, so that no lookup returns the scene while its deletion is pending.
    removeEntry(key);
    mViewStateInCache.insert(key, scene->viewState());
    // Callers up the stack may still hold the scene.
    scene->deleteLater();
}

int OvSceneCache::removeAllScenes(OvDocumentProxy *proxy)
{
    const int count = proxy ? proxy->pageCount() : 0;
    for (int index = 0; index < count; ++index)
        removeScene(proxy, index);
    // This is the document's page count, not the number of scenes removed.
    return count;
}

void OvSceneCache::moveEntry(OvDocumentProxy *proxy, int sourceIndex, int targetIndex)
{
    const OvSceneCacheID source(proxy, sourceIndex);
    const OvSceneCacheID target(proxy, targetIndex);
    // The target ends up mirroring the source, even when the source has no scene: the target's
    // entry is then dropped, so that the index does not keep another page's scene.
    if (QHash::contains(source)) {
        OvGraphicsScene *scene = take(source);
        mCachedKeyFIFO.removeAll(source);
        QHash::insert(target, scene);
        mCachedKeyFIFO.removeAll(target);
        mCachedKeyFIFO.append(target);
    } else {
        removeEntry(target);
    }
}

void OvSceneCache::moveScene(OvDocumentProxy *proxy, int sourceIndex, int targetIndex)
{
    const OvSceneCacheID source(proxy, sourceIndex);
    OvGraphicsScene *moved = nullptr;
    if (QHash::contains(source)) {
        moved = take(source);
        mCachedKeyFIFO.removeAll(source);
    }

    // Each step fills the index vacated just before. Moving page 1 to 3 takes out 1, then moves 2
    // to 1 and 3 to 2, and puts the taken scene at 3.
    if (sourceIndex < targetIndex) {
        for (int i = sourceIndex + 1; i <= targetIndex; ++i)
            moveEntry(proxy, i, i - 1);
    } else {
        for (int i = sourceIndex - 1; i >= targetIndex; --i)
            moveEntry(proxy, i, i + 1);
    }

    if (moved)
        insert(proxy, targetIndex, moved);
    else
        removeEntry(OvSceneCacheID(proxy, targetIndex));
}

void OvSceneCache::shiftScenesUp(OvDocumentProxy *proxy, int firstIndex, int lastIndex)
{
    // Going from the top down keeps an entry from being overwritten before it has moved: for 2 to
    // 4, the steps are 4 to 5, 3 to 4, 2 to 3.
    for (int i = lastIndex; i >= firstIndex; --i)
        moveEntry(proxy, i, i + 1);
}

void OvSceneCache::reassignDocument(OvDocumentProxy *newDocument, OvDocumentProxy *oldDocument)
{
    if (!newDocument || !oldDocument || newDocument->pageCount() != oldDocument->pageCount()
        || !QFileInfo(oldDocument->persistencePath()).isDir())
        return;
    for (int index = 0; index < oldDocument->pageCount(); ++index) {
        const OvSceneCacheID oldKey(oldDocument, index);
        OvGraphicsScene *scene = QHash::value(oldKey);
        if (!scene)
            continue;
        scene->setDocument(newDocument);
        removeEntry(oldKey);
        insert(newDocument, index, scene);
    }
}

void OvSceneCache::dumpCacheContent() const
{
    for (auto it = constBegin(); it != constEnd(); ++it)
        qCDebug(lcStorage) << "OvSceneCache::dumpCacheContent:" << it.key().pageIndex << " : " << it.value();
}

void OvSceneCache::evictOneScene()
{
    // The count is fixed beforehand because passed-over keys go back to the end; without it the
    // loop would not finish when every scene must stay. With A shown and B and C free, the order
    // A, B, C becomes C, A.
    const int candidates = mCachedKeyFIFO.size();
    for (int i = 0; i < candidates && !mCachedKeyFIFO.isEmpty(); ++i) {
        const OvSceneCacheID key = mCachedKeyFIFO.takeFirst();
        OvGraphicsScene *scene = QHash::value(key);
        if (!scene)
            continue;
        // A shown page stays, and so does one whose changes are not saved yet.
        if (scene->views().isEmpty() && !scene->isModified()) {
            removeScene(key.documentProxy, key.pageIndex);
            return;
        }
        mCachedKeyFIFO.append(key);
    }
}

void OvSceneCache::removeEntry(const OvSceneCacheID &key)
{
    remove(key);
    mCachedKeyFIFO.removeAll(key);
}

void OvSceneCache::watch(OvGraphicsScene *scene)
{
    if (!scene || mWatched.contains(scene))
        return;
    mWatched.insert(scene, QObject::connect(scene, &QObject::destroyed, [this](QObject *gone) { forget(gone); }));
}

void OvSceneCache::forget(QObject *scene)
{
    // The scene is already being destroyed here, so its pointer is only compared. Dropping the
    // watch lets a later scene at the same address be watched again.
    mWatched.remove(scene);
    for (auto it = begin(); it != end();) {
        if (it.value() == scene) {
            mCachedKeyFIFO.removeAll(it.key());
            it = erase(it);
        } else {
            ++it;
        }
    }
}
