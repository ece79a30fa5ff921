// The pages of a document: counting, loading and saving them, and the
// operations that insert, duplicate, copy, move and delete them.

#include "app/OvLogging.h"
#include "documents/OvDocumentFolderNames.h"
#include "storage/OvPersistenceManager.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/OvThumbnailAdaptor.h"
#include "storage/PageCopier.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

// The renames and copies of one page operation, so that a step that fails
// can undo those before it: no page file is ever left under another
// page's name, and the cache keys move only once all files did.
class OvPersistenceManager::PageFileJournal
{
public:
    // Destruction undoes nothing: the steps stand unless rollBack was called, so each path that
    // gives up has to call it before it returns.
    ~PageFileJournal() = default;

    // Nothing to do for a missing source; false when the target is taken
    // or the rename fails.
    bool rename(const QString &from, const QString &to)
    {
        // A missing source counts as done and records no step, so a page without a thumbnail moves
        // through the same calls as one that has it, and a rollback has nothing to restore for it.
        return !QFileInfo::exists(from) || step(Renamed, from, to);
    }

    // Unlike rename, this fails on a missing source; callers test first for a file that may be
    // absent, such as a thumbnail.
    bool copy(const QString &from, const QString &to) { return step(Copied, from, to); }

    // Undoes every step, the last first.
    void rollBack()
    {
        // The order matters because QFile::rename never overwrites: after 4 to 5 and then 3 to 4,
        // the second must go back to 3 before 5 can take the name 4 again. A step that cannot be
        // undone is logged and the earlier ones are still tried.
        while (!mSteps.isEmpty()) {
            const Step step = mSteps.takeLast();
            const bool undone = step.kind == Renamed ? QFile::rename(step.to, step.from) : QFile::remove(step.to);
            if (!undone)
                qCritical() << "cannot undo the change of" << step.from << "to" << step.to;
        }
    }

private:
    enum Kind { Renamed, Copied };
    // Undoing a Renamed step gives the file its name back; undoing a Copied one removes "to", and
    // "from" then serves only the log message.
    struct Step
    {
        Kind kind;
        QString from;
        QString to;
    };

    // Carries out one change and records it only once it has succeeded, so rollBack never touches
    // a target that was there before.
    bool step(Kind kind, const QString &from, const QString &to)
    {
        const char *verb = kind == Renamed ? "rename" : "copy";
        // QFileInfo::exists follows links and is false for a link whose target is gone; the second
        // test keeps such a name from counting as free.
        if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
            qWarning() << "cannot" << verb << from << "to" << to << ": the target exists";
            return false;
        }
        if (!(kind == Renamed ? QFile::rename(from, to) : QFile::copy(from, to))) {
            qWarning() << "cannot" << verb << from << "to" << to;
            return false;
        }
        mSteps.append({kind, from, to});
        return true;
    }

    QList<Step> mSteps;
};

QString OvPersistenceManager::thumbnailFilePath(const OvDocumentProxy *proxy, int index) const
{
    return OvDocumentContainer::pageFilePath(proxy->persistencePath(), OvDocumentFolderNames::thumbnailFile, index);
}

// The page goes first, then its thumbnail. If the thumbnail fails, the page is already renamed and
// stands in the journal, so a false result obliges the caller to roll back. The cache is not
// touched here.
bool OvPersistenceManager::renamePageFiles(OvDocumentProxy *proxy, int fromIndex, int toIndex,
                                           PageFileJournal &journal)
{
    return journal.rename(pageFilePath(proxy, fromIndex), pageFilePath(proxy, toIndex))
        && journal.rename(thumbnailFilePath(proxy, fromIndex), thumbnailFilePath(proxy, toIndex));
}

bool OvPersistenceManager::copyPageFiles(OvDocumentProxy *proxy, int fromIndex, int toIndex,
                                         PageFileJournal &journal)
{
    if (!journal.copy(pageFilePath(proxy, fromIndex), pageFilePath(proxy, toIndex)))
        return false;
    // The copy would otherwise carry the uuid of the page it came from. This change needs no step
    // of its own, since a rollback removes the copied file whole.
    OvSvgSubsetAdaptor::rewritePageUuid(proxy, toIndex, QUuid::createUuid());
    const QString thumbnail = thumbnailFilePath(proxy, fromIndex);
    return !QFileInfo::exists(thumbnail) || journal.copy(thumbnail, thumbnailFilePath(proxy, toIndex));
}

bool OvPersistenceManager::makeRoomAt(OvDocumentProxy *proxy, int index, int lastIndex, PageFileJournal &journal)
{
    // Goes from the last page down, so that each target name has just been freed: for index 2 and
    // lastIndex 4 the renames are 4 to 5, 3 to 4, 2 to 3. When index is beyond lastIndex, as when
    // appending, nothing is renamed and the result is true.
    for (int i = lastIndex; i >= index; --i) {
        if (!renamePageFiles(proxy, i, i + 1, journal))
            return false;
    }
    return true;
}

// Only logs and tells the user; it undoes nothing, so a journal with steps in it is rolled back
// before this is called.
void OvPersistenceManager::reportPageFailure(const QString &operation, const OvDocumentProxy *proxy)
{
    qWarning() << operation << "failed on the pages of" << proxy->persistencePath()
               << ": the page files were left as they were";
    OvBoardServices::instance()->showMessage(tr("The pages could not be changed: their files are left as they were."));
}

bool OvPersistenceManager::isSceneCached(OvDocumentProxy *document, int index) const
{
    return mSceneCache.contains(document, index);
}

OvGraphicsScene *OvPersistenceManager::loadDocumentScene(OvDocumentProxy *document, int index)
{
    if (!document)
        return nullptr;
    if (OvGraphicsScene *cached = mSceneCache.value(document, index))
        return cached;

    OvGraphicsScene *scene = OvSvgSubsetAdaptor::loadScene(document, index);
    // Only a first page numbered 0 is replaced by a title page. An unreadable page at another
    // index falls through to the end: null is returned and nothing is cached, so the next call
    // tries the file again.
    if (!scene && index == 0 && OvDocumentContainer::pageFromSceneIndex(0) == 0) {
        if (QFileInfo::exists(pageFilePath(document, 0))) {
            // The stored first page cannot be read: a new title page goes
            // before it.
            return createDocumentSceneAt(document, 0, true);
        }
        // Written in place: moving the later pages up would leave a gap
        // that hides them.
        OvThumbnailAdaptor::createMissingTitlePage(document);
        // The result is taken from the cache, so it is null when no scene stands there for index 0
        // after the title page was made.
        return mSceneCache.value(document, 0);
    }
    if (scene)
        mSceneCache.insert(document, index, scene);
    return scene;
}

OvGraphicsScene *OvPersistenceManager::readDocumentSceneAhead(OvDocumentProxy *document, int index)
{
    if (!document || mSceneCache.contains(document, index))
        return nullptr;
    // Read through the adaptor and not through loadDocumentScene, which would make a title page
    // for a first page that cannot be read.
    OvGraphicsScene *scene = OvSvgSubsetAdaptor::loadScene(document, index);
    if (scene)
        mSceneCache.insert(document, index, scene);
    return scene;
}

std::unique_ptr<OvGraphicsScene> OvPersistenceManager::readDocumentSceneApart(OvDocumentProxy *document, int index)
{
    // The scene belongs to the caller and never enters the cache, so changes made to it do not
    // show in a cached scene of the same page.
    return std::unique_ptr<OvGraphicsScene>(document ? OvSvgSubsetAdaptor::loadScene(document, index) : nullptr);
}

bool OvPersistenceManager::persistDocumentScene(OvDocumentProxy *document, OvGraphicsScene *scene, int index)
{
    if (!document || !scene || !verifyRepositoryAccess())
        return false;
    // A selected item is lifted above the others and a text in its editor
    // may show its source: the page is written as it stands outside any edit.
    scene->deselectAllItems(4);
    // The folder and its metadata are stored even for an unmodified scene. If that fails, the page
    // file is not attempted and the scene keeps its modified flag.
    bool written = persistDocumentFolder(document);
    if (scene->isModified()) {
        // The thumbnail follows only once the page file is written, and the flags are cleared
        // last. copyPageToTrash relies on this: a scene still modified after the call tells it
        // that the page was not written.
        written = written && OvSvgSubsetAdaptor::persistScene(document, scene, index);
        if (written) {
            OvThumbnailAdaptor::persistScene(document, scene, index);
            scene->setModified(false);
            scene->setReadIncomplete(false);
        }
    }
    if (!written)
        OvBoardServices::instance()->showMessage(tr("The page could not be saved"));
    // Kept with its changes when they could not be written.
    mSceneCache.insert(document, index, scene);
    return written;
}

OvGraphicsScene *OvPersistenceManager::createDocumentSceneAt(OvDocumentProxy *document, int index,
                                                             bool useUndoRedoStack)
{
    return makeDocumentSceneAt(document, index, useUndoRedoStack, true);
}

OvGraphicsScene *OvPersistenceManager::appendUnstoredDocumentScene(OvDocumentProxy *document)
{
    // Only at the end: a page without a file before others would end the
    // pages counted from their files. After the pages counted, not after
    // the files: the file of the page made before may be still in writing.
    return document ? makeDocumentSceneAt(document, document->pageCount(), false, false) : nullptr;
}

OvGraphicsScene *OvPersistenceManager::makeDocumentSceneAt(OvDocumentProxy *document, int index,
                                                           bool useUndoRedoStack, bool stored)
{
    if (!document || !verifyRepositoryAccess())
        return nullptr;
    // Counted from the files, so it can be lower than the page count while appended pages have
    // none yet. With 6 pages counted and 4 files, lastIndex is 3, and an append at index 6 renames
    // nothing. An empty document gives -1, which renames nothing either.
    const int lastIndex = sceneCount(document) - 1;
    PageFileJournal journal;
    if (!makeRoomAt(document, index, lastIndex, journal)) {
        journal.rollBack();
        reportPageFailure(QStringLiteral("createDocumentSceneAt"), document);
        return nullptr;
    }
    // The cache keys follow only after all files have moved, and before the new scene is made, so
    // that index is free for it.
    mSceneCache.shiftScenesUp(document, index, lastIndex);

    OvGraphicsScene *scene = mSceneCache.createScene(document, index, useUndoRedoStack);
    OvSettings *settings = OvSettings::settings();
    scene->setBackground(settings->isDarkBackground(), static_cast<OvPageBackground>(settings->pageBackground()));
    // The result is not needed here: a page that could not be written stays cached with its
    // changes and is still counted and returned.
    if (stored)
        persistDocumentScene(document, scene, index);
    // Counted before the signal, so that a slot called directly sees the new page count.
    document->incPageCount();
    emit documentSceneCreated(document, index);
    return scene;
}

void OvPersistenceManager::insertDocumentSceneAt(OvDocumentProxy *document, OvGraphicsScene *scene, int index,
                                                 bool persist)
{
    if (!document || !scene)
        return;
    const int lastIndex = sceneCount(document) - 1;
    PageFileJournal journal;
    if (!makeRoomAt(document, index, lastIndex, journal)) {
        journal.rollBack();
        reportPageFailure(QStringLiteral("insertDocumentSceneAt"), document);
        return;
    }
    // The scene changes its document only once room was made. As this method returns nothing,
    // copyPageToTrash compares scene->document() with the target to learn whether the scene was
    // taken.
    scene->setDocument(document);
    mSceneCache.shiftScenesUp(document, index, lastIndex);
    mSceneCache.insert(document, index, scene);
    // Without persist the page has no file yet, though it is cached and counted.
    if (persist)
        persistDocumentScene(document, scene, index);
    document->incPageCount();
    emit documentSceneCreated(document, index);
}

void OvPersistenceManager::duplicateDocumentScene(OvDocumentProxy *document, int index)
{
    if (!document || !verifyRepositoryAccess())
        return;
    const int count = sceneCount(document);
    PageFileJournal journal;
    bool done = true;
    // Here count is the first free index, not the last page. With 5 pages and index 1, the renames
    // are 4 to 5, 3 to 4, 2 to 3, and page 1 is then copied to the free index 2.
    for (int c = count; c >= index + 2 && done; --c)
        done = renamePageFiles(document, c - 1, c, journal);
    // The copy is made from the stored file, so changes that the cached scene holds unsaved are
    // not in it.
    done = done && copyPageFiles(document, index, index + 1, journal);
    if (!done) {
        journal.rollBack();
        reportPageFailure(QStringLiteral("duplicateDocumentScene"), document);
        return;
    }
    // Repeats the file moves on the cache, in the same order. The new page gets no scene here; it
    // is read from its file when first loaded.
    for (int c = count; c >= index + 2; --c)
        mSceneCache.moveScene(document, c - 1, c);
    document->incPageCount();
    emit documentSceneCreated(document, index + 1);
}

void OvPersistenceManager::copyDocumentScene(OvDocumentProxy *source, int sourceIndex, OvDocumentProxy *target,
                                             int targetIndex)
{
    if (!source || !target)
        return;
    // Room is made before the source is read, so within one document an earlier target would shift
    // the source away: copying 3 to 1 renames 3 to 4 first, and index 3 then names the former page
    // 2. A later target leaves the source where it is.
    if (source == target && targetIndex <= sourceIndex) {
        qCDebug(lcStorage) << "operation is not supported"
                 << "OvPersistenceManager::copyDocumentScene(OvDocumentProxy *source, int sourceIndex, "
                    "OvDocumentProxy *target, int targetIndex) to an earlier or the same index";
        return;
    }
    if (!verifyRepositoryAccess())
        return;

    const int count = target->pageCount();
    PageFileJournal journal;
    bool done = true;
    // Frees targetIndex, last page first. With targetIndex equal to the page count there is
    // nothing to rename and the copy becomes the last page.
    for (int i = count; i >= targetIndex + 1 && done; --i)
        done = renamePageFiles(target, i - 1, i, journal);
    // The copy is a page of its own: it gets an identity and media of its own.
    done = done
        && PageCopier().copyPage(QUrl::fromLocalFile(source->persistencePath()), sourceIndex,
                                 QUrl::fromLocalFile(target->persistencePath()), targetIndex);
    if (!done) {
        journal.rollBack();
        reportPageFailure(QStringLiteral("copyDocumentScene"), target);
        return;
    }
    for (int i = count; i >= targetIndex + 1; --i)
        mSceneCache.moveScene(target, i - 1, i);
    target->incPageCount();

    // QFile::copy does not overwrite, so a file of that name is removed first. The thumbnail does
    // not decide the outcome: a source without one leaves the copy without one.
    const QString thumbnail = thumbnailFilePath(target, targetIndex);
    QFile::remove(thumbnail);
    QFile::copy(thumbnailFilePath(source, sourceIndex), thumbnail);
}

void OvPersistenceManager::moveSceneToIndex(OvDocumentProxy *document, int source, int target)
{
    if (!document || !verifyRepositoryAccess() || source == target)
        return;
    const int count = sceneCount(document);
    // Both ends must be existing pages, so the last allowed target is count - 1; moving never
    // lengthens the document.
    if (source < 0 || target < 0 || source >= count || target >= count) {
        qWarning() << "no page move from" << source << "to" << target << "in" << document->persistencePath();
        return;
    }
    const QString folder = document->persistencePath();
    const QString temporaryPage =
        OvDocumentContainer::pageFilePath(folder, OvDocumentFolderNames::temporaryPageFile, target);
    const QString temporaryThumbnail =
        OvDocumentContainer::pageFilePath(folder, OvDocumentFolderNames::temporaryThumbnailFile, target);

    // A temporary name left by an interrupted move is never written over:
    // it may be the only copy of a page.
    PageFileJournal journal;
    // Parking the page under a temporary name frees its index, the pages between shift by one
    // towards it, and the page then takes the target name. Moving 1 to 3 gives 1 to temporary, 2
    // to 1, 3 to 2, temporary to 3.
    bool done = journal.rename(pageFilePath(document, source), temporaryPage)
        && journal.rename(thumbnailFilePath(document, source), temporaryThumbnail);
    // Each direction starts next to the freed index, so that every rename finds its target free.
    // Moving 3 to 1 shifts 2 to 3, then 1 to 2.
    if (source < target) {
        for (int i = source + 1; i <= target && done; ++i)
            done = renamePageFiles(document, i, i - 1, journal);
    } else {
        for (int i = source - 1; i >= target && done; --i)
            done = renamePageFiles(document, i, i + 1, journal);
    }
    done = done && journal.rename(temporaryPage, pageFilePath(document, target))
        && journal.rename(temporaryThumbnail, thumbnailFilePath(document, target));
    if (!done) {
        journal.rollBack();
        reportPageFailure(QStringLiteral("moveSceneToIndex"), document);
        return;
    }
    mSceneCache.moveScene(document, source, target);
}

bool OvPersistenceManager::copyPageToTrash(OvDocumentProxy *proxy, int index, OvDocumentProxy *trash)
{
    // The page goes after those the trash document already has, so pages deleted together stand
    // there in the order they were passed, not in that of their numbers.
    const int trashIndex = trash->pageCount();
    // Read without the title-page rule of loadDocumentScene: a first page
    // that cannot be read must not get a new page put before it here.
    OvGraphicsScene *scene = mSceneCache.value(proxy, index);
    if (!scene)
        scene = OvSvgSubsetAdaptor::loadScene(proxy, index);
    if (scene) {
        const QString folder = proxy->persistencePath();
        const QString trashFolder = trash->persistencePath();
        const QList<QUrl> dependencies = scene->relativeDependencies();
        for (const QUrl &dependency : dependencies) {
            QString relative = dependency.toLocalFile();
            // A path inside the document folder is made relative, so that the file lands at the
            // same place under the trash folder. A path still absolute after this lies elsewhere
            // and is skipped below.
            if (relative.startsWith(folder + QLatin1Char('/')))
                relative = relative.mid(folder.size() + 1);
            // cleanPath resolves ".." before the folder test: "images/../../other/a.png" becomes a
            // path outside the folder and is refused.
            const QString from = QDir::cleanPath(folder + QLatin1Char('/') + relative);
            const QString to = QDir::cleanPath(trashFolder + QLatin1Char('/') + relative);
            // Only files of the document go, and only into the trash document.
            if (QDir::isAbsolutePath(relative) || !isSubPathOf(from, folder) || !isSubPathOf(to, trashFolder)) {
                qCDebug(lcStorage) << "not copying" << relative << "outside the document" << folder;
                continue;
            }
            QDir().mkpath(QFileInfo(to).absolutePath());
            // Pages deleted together may use the same medium; it is copied only for the first of
            // them.
            if (!QFileInfo::exists(to))
                OvFileSystemUtils::copy(from, to);
        }
        insertDocumentSceneAt(trash, scene, trashIndex, true);
        // Another document here means that no room could be made and the scene was not taken over,
        // so there is nothing to put back.
        if (scene->document() != trash)
            return false;
        if (!scene->isModified())
            return true;
        // Not written into the trash: the page stays where it was.
        scene->setDocument(proxy);
        // Takes back what the insertion did: the scene is cached for its own document again, and
        // the trash no longer counts the page.
        mSceneCache.insert(proxy, index, scene);
        trash->decPageCount();
        return false;
    }

    // A page that cannot be read still goes to the trash, as it is stored.
    PageFileJournal journal;
    const QString thumbnail = thumbnailFilePath(proxy, index);
    if (!journal.copy(pageFilePath(proxy, index), pageFilePath(trash, trashIndex))
        || (QFileInfo::exists(thumbnail) && !journal.copy(thumbnail, thumbnailFilePath(trash, trashIndex)))) {
        journal.rollBack();
        return false;
    }
    // The file copy bypasses insertDocumentSceneAt, so the count and the signal are given here.
    trash->incPageCount();
    emit documentSceneCreated(trash, trashIndex);
    return true;
}

void OvPersistenceManager::deleteDocumentScenes(OvDocumentProxy *document, const QList<int> &indexes)
{
    if (!document || !verifyRepositoryAccess())
        return;
    const int count = sceneCount(document);
    QList<int> pages;
    // Drops indexes without a page and repeated ones: with 4 pages, 2, 2, 9 leaves only 2. A
    // repeated index would otherwise lower the page count twice and distort the comparison with
    // count below.
    for (int index : indexes) {
        if (index < 0 || index >= count)
            qWarning() << "no page" << index << "to delete in" << document->persistencePath();
        else if (!pages.contains(index))
            pages.append(index);
    }
    // Deleting all pages deletes the document itself, so no document is left without pages. The
    // test comes before the one for an empty list, so a document without page files, where 0
    // equals 0, takes this way too.
    if (pages.size() == count) {
        deleteDocument(document);
        return;
    }
    if (pages.isEmpty())
        return;

    // Sent before any file or cache entry changes, so a slot called directly can still use the
    // page.
    for (int index : qAsConst(pages))
        emit documentSceneWillBeDeleted(document, index);

    // Made without an empty page and without asking about the name, so the first deleted page
    // takes index 0 in it.
    OvDocumentProxy *trash =
        createDocument(QStringLiteral("_Trash:"), document->metaData(OvDocumentProxy::lessonKey).toString(), false,
                       QString(), 0, false);
    if (!trash) {
        reportPageFailure(QStringLiteral("deleteDocumentScenes"), document);
        return;
    }
    trash->setMetaData(OvDocumentProxy::defaultBackgroundImageKey,
                       document->metaData(OvDocumentProxy::defaultBackgroundImageKey));
    trash->setMetaData(OvDocumentProxy::defaultBackgroundImageDispositionKey,
                       document->metaData(OvDocumentProxy::defaultBackgroundImageDispositionKey));

    for (int index : qAsConst(pages)) {
        // A page is deleted only once the trash holds it.
        if (!copyPageToTrash(document, index, trash)) {
            reportPageFailure(QStringLiteral("deleteDocumentScenes"), document);
            return;
        }
    }

    // Begins only after the loop above has copied all the pages, so a failed copy leaves the
    // document with all its files. Nothing has been renumbered yet, so the indexes still name the
    // right pages in whatever order they come.
    for (int index : qAsConst(pages)) {
        QFile::remove(pageFilePath(document, index));
        QFile::remove(thumbnailFilePath(document, index));
        mSceneCache.removeScene(document, index);
        document->decPageCount();
    }

    // The loop below starts after the lowest deleted page, which first() gives only in a sorted
    // list.
    std::sort(pages.begin(), pages.end());
    PageFileJournal journal;
    QList<QPair<int, int>> moves;
    int gap = 1;
    // gap counts the deleted pages below j, and going upwards keeps each target free. With 6 pages
    // and 1 and 3 deleted, 2 goes to 1, 4 to 2 and 5 to 3.
    for (int j = pages.first() + 1; j < count; ++j) {
        if (pages.contains(j)) {
            ++gap;
            continue;
        }
        if (!renamePageFiles(document, j, j - gap, journal)) {
            // The deleted pages are in the trash; the others stay where
            // they were rather than under another page's name.
            journal.rollBack();
            reportPageFailure(QStringLiteral("deleteDocumentScenes"), document);
            return;
        }
        moves.append(qMakePair(j, j - gap));
    }
    // Held back until all renames succeeded, so that after a rollback the cache keys still match
    // the files.
    for (const auto &move : qAsConst(moves))
        mSceneCache.moveScene(document, move.first, move.second);
}

QStringList OvPersistenceManager::pageFilesInFolder(const QString &folder)
{
    // Page numbers have three digits or more ("page999.svg", "page1000.svg"),
    // and the pages go in the order of their numbers, which that of the
    // names is not beyond 999.
    static const QRegularExpression pageName(QStringLiteral("^page(\\d{3}|[1-9]\\d{3,8})\\.svg$"));
    QList<QPair<int, QString>> pages;
    const QStringList names = QDir(folder).entryList({QStringLiteral("page*.svg")}, QDir::Files);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pageName.match(name);
        // The glob also lets in names such as "page1.svg" and "page0100.svg", which the pattern
        // refuses. Its limit of nine digits keeps the number within an int.
        if (match.hasMatch())
            pages.append(qMakePair(match.captured(1).toInt(), name));
    }
    std::sort(pages.begin(), pages.end());
    QStringList sorted;
    sorted.reserve(pages.size());
    for (const auto &page : qAsConst(pages))
        sorted.append(page.second);
    return sorted;
}

bool OvPersistenceManager::mergeMediaFolder(const QString &from, const QString &to)
{
    // A media folder that is itself a link is refused, so nothing is gathered through it from
    // elsewhere. mkpath also succeeds when the folder exists already.
    if (QFileInfo(from).isSymLink() || !QDir().mkpath(to))
        return false;
    // Media are named by their uuid: an entry the document holds already is
    // that same medium, and a copy over it would fail and stop the others.
    bool merged = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString destination = to + QLatin1Char('/') + entry.fileName();
        if (entry.isSymLink() || QFileInfo::exists(destination) || QFileInfo(destination).isSymLink())
            continue;
        // An entry that fails does not stop the rest; it only makes the final result false.
        if (!(entry.isDir() ? OvFileSystemUtils::copyDir(entry.filePath(), destination)
                            : QFile::copy(entry.filePath(), destination)))
            merged = false;
    }
    return merged;
}

bool OvPersistenceManager::appendDocumentFolder(const QString &folder, OvDocumentProxy *target)
{
    if (!target)
        return false;
    const QStringList names = pageFilesInFolder(folder);
    if (names.isEmpty())
        return false;

    const int first = target->pageCount();
    bool result = true;
    // Pages are numbered by their position in the list, not by their own number: page000, page002
    // and page005 appended to a document of 4 pages become indexes 4, 5 and 6, without a gap.
    for (int i = 0; i < names.size(); ++i) {
        const QString page = pageFilePath(target, first + i);
        // QFile::copy refuses an existing target as well, so no page of the document is written
        // over. The first failure ends the loop, and the pages copied before it stay.
        if (QFileInfo::exists(page) || !QFile::copy(folder + QLatin1Char('/') + names.at(i), page)) {
            qWarning() << "cannot copy" << names.at(i) << "to" << page;
            result = false;
            break;
        }
        OvSvgSubsetAdaptor::rewritePageUuid(target, first + i, QUuid::createUuid());
        // The result is not looked at: a page without a thumbnail is still appended.
        QFile::copy(OvDocumentContainer::pageFilePath(folder, OvDocumentFolderNames::thumbnailFile, i),
                    thumbnailFilePath(target, first + i));
    }

    // Media are copied only when all pages arrived; a folder that the source lacks is no failure.
    if (result) {
        for (const QString &name : mDocumentSubDirectories) {
            const QString from = folder + QLatin1Char('/') + name;
            const QString to = target->persistencePath() + QLatin1Char('/') + name;
            qCDebug(lcStorage) << "copying " + from + " to " + to;
            if (QFileInfo::exists(from) && !mergeMediaFolder(from, to))
                result = false;
        }
    }
    // Counted again from the files, which also takes in the pages that were copied before a
    // failure.
    target->setPageCount(sceneCount(target));
    return result;
}

void OvPersistenceManager::reassignCachedScenes(OvDocumentProxy *newDocument, OvDocumentProxy *oldDocument)
{
    mSceneCache.reassignDocument(newDocument, oldDocument);
}
