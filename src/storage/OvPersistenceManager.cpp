#include "storage/OvPersistenceManager.h"

#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"

#include <QCoreApplication>
#include <QDebug>

QPointer<OvPersistenceManager> OvPersistenceManager::sInstance;

OvPersistenceManager *OvPersistenceManager::instance()
{
    if (!sInstance)
        new OvPersistenceManager(QCoreApplication::instance());
    return sInstance;
}

OvPersistenceManager::OvPersistenceManager(QObject *parent)
    : QObject(parent)
{
    if (!sInstance)
        sInstance = this;
    mDocumentTreeModel = new OvDocumentTreeModel(this);
}

OvPersistenceManager::~OvPersistenceManager() = default;

OvDocumentTreeModel *OvPersistenceManager::documentTreeModel() const
{
    return mDocumentTreeModel;
}

OvDocumentProxy *OvPersistenceManager::persistDocumentMetadata(OvDocumentProxy *document)
{
    emit documentMetadataChanged(document);
    return document;
}

OvDocumentProxy *OvPersistenceManager::duplicateDocument(OvDocumentProxy *)
{
    return nullptr;
}

void OvPersistenceManager::deleteDocumentScenes(OvDocumentProxy *document, const QList<int> &indexes)
{
    for (int index : indexes) {
        emit documentSceneWillBeDeleted(document, index);
        document->decPageCount();
    }
}

void OvPersistenceManager::copyDocumentScene(OvDocumentProxy *source, int sourceIndex,
                                             OvDocumentProxy *target, int targetIndex)
{
    if (source == target && sourceIndex >= targetIndex) {
        qDebug() << "operation is not supported";
        return;
    }
    target->incPageCount();
}

OvGraphicsScene *OvPersistenceManager::createDocumentSceneAt(OvDocumentProxy *document, int index, bool)
{
    document->incPageCount();
    emit documentSceneCreated(document, index);
    return nullptr;
}

void OvPersistenceManager::moveSceneToIndex(OvDocumentProxy *, int, int)
{
}

void OvPersistenceManager::reassignCachedScenes(OvDocumentProxy *, OvDocumentProxy *)
{
}
