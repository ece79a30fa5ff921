/*
 * Holds one document and a list of page pictures that runs parallel to its pages: entry i belongs
 * to scene index i. Page operations change the stored document first through the persistence
 * manager and then mend the list. They end with documentThumbnailsUpdated, from which views
 * redraw, except duplicatePages(), which leaves the reloading to its caller. The static helpers at
 * the end turn scene indexes into page numbers and back, by a setting that makes index 0 a title
 * page.
 */
#include "documents/OvDocumentContainer.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvThumbnailAdaptor.h"

#include <QPixmap>

OvDocumentContainer::OvDocumentContainer(QObject *parent)
    : QObject(parent)
{
}

OvDocumentContainer::~OvDocumentContainer()
{
    // The list holds plain pointers that this object owns, so they have to be released here.
    OvThumbnailAdaptor::clearThumbnails(mDocumentThumbs);
}

OvDocumentProxy *OvDocumentContainer::selectedDocument() const
{
    return mCurrentDocument;
}

void OvDocumentContainer::setDocument(OvDocumentProxy *document, bool forceReload)
{
    if (document == mCurrentDocument && !forceReload)
        return;
    mCurrentDocument = document;
    // The thumbnails are read before documentSet goes out, so its receivers find pageCount() and
    // pageAt() already fitting the new document.
    reloadThumbnails();
    emit documentSet(mCurrentDocument);
}

void OvDocumentContainer::setDocumentWithoutReload(OvDocumentProxy *document)
{
    // No thumbnails are read and no signal is sent, so the list stays as last loaded until a later
    // reload.
    mCurrentDocument = document;
}

int OvDocumentContainer::pageCount() const
{
    return mDocumentThumbs.size();
}

const QPixmap *OvDocumentContainer::pageAt(int index) const
{
    // The index must lie in 0 to pageCount() - 1, as QList::at() does no recovery. The container
    // keeps ownership, and the pointer dies with the next reload.
    return mDocumentThumbs.at(index);
}

void OvDocumentContainer::addPage(int index)
{
    if (!mCurrentDocument)
        return;
    // A page that could not be made has no thumbnail to show.
    if (!OvPersistenceManager::instance()->createDocumentSceneAt(mCurrentDocument, index, true))
        return;
    insertThumbPage(index);
    emit documentThumbnailsUpdated(this);
}

void OvDocumentContainer::duplicatePages(const QList<int> &pageIndexes)
{
    if (!mCurrentDocument)
        return;
    // Each copy lands right after its page and shifts the pages after it.
    int offset = 0;
    // The indexes must ascend for the offset to fit. For pages 1 and 3, page 1 is copied to 2; old
    // page 3 then sits at 4 and is copied to 5. The thumbnail list is left alone.
    for (int index : pageIndexes) {
        OvPersistenceManager::instance()->copyDocumentScene(mCurrentDocument, index + offset,
                                                            mCurrentDocument, index + offset + 1);
        ++offset;
    }
}

bool OvDocumentContainer::movePageToIndex(int source, int target)
{
    // Indexes of no page would take the thumbnail list out of its bounds;
    // a title page stays first.
    if ((source == 0 && titlePageActive()) || !mCurrentDocument || source < 0 || source >= pageCount() || target < 0
        || target >= pageCount())
        return false;
    OvPersistenceManager::instance()->moveSceneToIndex(mCurrentDocument, source, target);
    // Removing before inserting makes target the final place: moving 0 to 2 in A B C D gives B C A
    // D. The picture is read again by its new index, so the stored move has to come first.
    deleteThumbPage(source);
    insertThumbPage(target);
    emit documentThumbnailsUpdated(this);
    return true;
}

void OvDocumentContainer::deletePages(const QList<int> &pageIndexes)
{
    if (!mCurrentDocument)
        return;
    OvPersistenceManager::instance()->deleteDocumentScenes(mCurrentDocument, pageIndexes);
    int offset = 0;
    for (int index : pageIndexes) {
        // Earlier removals have shifted the list: for pages 1 and 3, the second removal takes
        // entry 3 - 1 = 2.
        deleteThumbPage(index - offset);
        ++offset;
    }
    emit documentThumbnailsUpdated(this);
}

void OvDocumentContainer::updatePage(int index)
{
    updateThumbPage(index);
    emit documentThumbnailsUpdated(this);
}

void OvDocumentContainer::reloadThumbnails()
{
    OvThumbnailAdaptor::clearThumbnails(mDocumentThumbs);
    // Without a document the list stays empty, and the signal still goes out so that views clear
    // themselves.
    if (mCurrentDocument)
        OvThumbnailAdaptor::load(mCurrentDocument, mDocumentThumbs, mThumbnailWidth);
    emit documentThumbnailsUpdated(this);
}

void OvDocumentContainer::showThumbnailsAt(int width)
{
    // Width 0 means full size and so counts as the widest. Going from 150 to 200 or to 0 reads
    // again; going from 200 to 150, or from 0 to anything, keeps the larger pictures.
    const bool wider = mThumbnailWidth > 0 && (width == 0 || width > mThumbnailWidth);
    mThumbnailWidth = width;
    if (wider)
        reloadThumbnails();
}

void OvDocumentContainer::insertThumbPage(int index)
{
    mDocumentThumbs.insert(index, OvThumbnailAdaptor::get(mCurrentDocument, index, mThumbnailWidth));
}

void OvDocumentContainer::deleteThumbPage(int index)
{
    if (index < 0 || index >= mDocumentThumbs.size())
        return;
    delete mDocumentThumbs.takeAt(index);
}

void OvDocumentContainer::updateThumbPage(int index)
{
    if (index < 0 || index >= mDocumentThumbs.size())
        return;
    delete mDocumentThumbs.at(index);
    // The entry is replaced in place, so the indexes of the other pages do not shift.
    mDocumentThumbs[index] = OvThumbnailAdaptor::get(mCurrentDocument, index, mThumbnailWidth);
    emit documentPageUpdated(index);
}

void OvDocumentContainer::insertThumbnail(int index, QPixmap *thumbnail)
{
    mDocumentThumbs.insert(index, thumbnail);
    emit documentThumbnailsUpdated(this);
}

bool OvDocumentContainer::titlePageActive()
{
    return OvSettings::settings()->value(QStringLiteral("DockPalette/TeacherGuideActivatePageZero"), true).toBool();
}

int OvDocumentContainer::pageFromSceneIndex(int sceneIndex)
{
    // Scene index 2 is page 2 with a title page and page 3 without one.
    return titlePageActive() ? sceneIndex : sceneIndex + 1;
}

QString OvDocumentContainer::pageName(int sceneIndex)
{
    const int page = pageFromSceneIndex(sceneIndex);
    return page == 0 ? tr("Title page") : tr("Page %1").arg(page);
}

QString OvDocumentContainer::pageFilePath(const QString &folder, const QString &name, int sceneIndex)
{
    return folder + QLatin1Char('/') + OvFileSystemUtils::digitFileFormat(name, pageFromSceneIndex(sceneIndex));
}

int OvDocumentContainer::sceneIndexFromPage(int page)
{
    // Undoes pageFromSceneIndex(). Page 0 without a title page gives -1, which callers have to
    // expect.
    return titlePageActive() ? page : page - 1;
}
