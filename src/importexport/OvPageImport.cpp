/*
 * Turns a list of ready items into pages at the end of a document, one for each successful
 * makeNextPage. The rest can be made either by continueBehind, which queues one page per turn of
 * the event loop, or by finishNow, which loops at once; both lead to end(). Waiting items belong
 * to this object, so those left over are deleted on failure or destruction.
 */
#include "importexport/OvPageImport.h"

#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvPageBasedImportAdaptor.h"
#include "scene/OvGraphicsItem.h"
#include "storage/OvPersistenceManager.h"

#include <QTimer>

OvPageImport::OvPageImport(OvPageBasedImportAdaptor *importer, OvDocumentProxy *document,
                           const QList<OvGraphicsItem *> &items, QObject *parent)
    : QObject(parent)
    , mImporter(importer)
    , mDocument(document)
    , mItems(items)
    , mTotal(items.size())
{
}

OvPageImport::~OvPageImport()
{
    qDeleteAll(mItems);
}

bool OvPageImport::makeNextPage()
{
    if (mItems.isEmpty())
        return false;
    // The guarded pointer turns null when the document is deleted between two turns.
    if (!mDocument) {
        qDeleteAll(mItems);
        mItems.clear();
        return false;
    }
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvBoardServices *services = OvBoardServices::instance();
    OvGraphicsItem *item = mItems.takeFirst();
    services->showMessage(tr("Inserting page %1 of %2").arg(mMade + 1).arg(mTotal), true);
    // Counted afresh for each page, since the user may have added or removed pages since the last
    // turn.
    const int index = mDocument->pageCount();
    OvGraphicsScene *scene = persistence->createDocumentSceneAt(mDocument, index, true);
    if (!scene) {
        // The page could not be made (the persistence manager said so): the
        // items left have no page to go to.
        delete item;
        qDeleteAll(mItems);
        mItems.clear();
        return false;
    }
    mImporter->placeItem(scene, item);
    // Written after placeItem, so that the stored page has the item on it.
    persistence->persistDocumentScene(mDocument, scene, index);
    if (services->selectedDocument() == mDocument)
        services->insertThumbPage(index);
    ++mMade;
    return true;
}

void OvPageImport::continueBehind()
{
    // The timer is bound to this object, so a turn still waiting is dropped if the object is
    // destroyed first.
    QTimer::singleShot(0, this, &OvPageImport::makePageBehind);
}

void OvPageImport::makePageBehind()
{
    if (makeNextPage() && hasPagesLeft()) {
        continueBehind();
        return;
    }
    end();
}

void OvPageImport::finishNow()
{
    while (makeNextPage()) {
    }
    end();
}

void OvPageImport::end()
{
    // A turn of the event loop already asked for may come after finishNow.
    if (mEnded)
        return;
    // Set before the signal, so a slot that calls finishNow cannot bring about a second end.
    mEnded = true;
    if (mDocument)
        OvPersistenceManager::instance()->persistDocumentMetadata(mDocument);
    // Carries null when the document is gone.
    emit finished(mDocument);
    deleteLater();
}
