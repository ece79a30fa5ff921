#pragma once

#include "scene/OvGraphicsScene.h"
#include "storage/OvSceneCacheID.h"

#include <QHash>
#include <QList>
#include <QMetaObject>

class OvDocumentProxy;

// The page scenes loaded so far, by document and page index, so that going
// back to a page reuses its scene. At most App/PageCacheSize scenes stay,
// plus those that a view shows or that hold unsaved changes; the least
// recently used of the others goes first. The cache decides when a scene is
// deleted; destroying the cache deletes none.
class OvSceneCache : public QHash<OvSceneCacheID, OvGraphicsScene *>
{
public:
    OvSceneCache() = default;
    virtual ~OvSceneCache();

    OvSceneCache(const OvSceneCache &) = delete;
    OvSceneCache &operator=(const OvSceneCache &) = delete;

    OvGraphicsScene *createScene(OvDocumentProxy *proxy, int pageIndex, bool useUndoRedoStack);
    void insert(OvDocumentProxy *proxy, int pageIndex, OvGraphicsScene *scene);
    // How many scenes stay beside those shown or holding unsaved changes.
    int capacity() const;
    bool contains(OvDocumentProxy *proxy, int pageIndex) const;
    // Makes the page the most recently used one.
    OvGraphicsScene *value(OvDocumentProxy *proxy, int pageIndex);
    // Leaves a scene that a view shows in place; otherwise remembers its view
    // state and deletes it later.
    void removeScene(OvDocumentProxy *proxy, int pageIndex);
    int removeAllScenes(OvDocumentProxy *proxy);
    // The page goes from one index to the other; those between shift by one.
    void moveScene(OvDocumentProxy *proxy, int sourceIndex, int targetIndex);
    // Makes room at firstIndex: the entries up to lastIndex go up by one.
    void shiftScenesUp(OvDocumentProxy *proxy, int firstIndex, int lastIndex);
    void reassignDocument(OvDocumentProxy *newDocument, OvDocumentProxy *oldDocument);

    // The recency order, least recently used first.
    QList<OvSceneCacheID> recencyOrder() const { return mCachedKeyFIFO; }
    void dumpCacheContent() const;

private:
    void moveEntry(OvDocumentProxy *proxy, int sourceIndex, int targetIndex);
    void evictOneScene();
    void removeEntry(const OvSceneCacheID &key);
    void watch(OvGraphicsScene *scene);
    void forget(QObject *scene);

    QList<OvSceneCacheID> mCachedKeyFIFO;
    QHash<OvSceneCacheID, OvGraphicsScene::SceneViewState> mViewStateInCache;
    // A scene deleted with its document leaves the cache on the spot.
    QHash<QObject *, QMetaObject::Connection> mWatched;
};
