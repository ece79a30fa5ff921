// The board controller's pages: showing a page of a document, leaving it,
// moving between pages, and making, copying, moving, deleting, clearing and
// sizing them.

#include "app/OvLogging.h"
#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "board/OvPageReadAhead.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentNavigator.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvSplitModePalette.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvPageSizeUndoCommand.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvPersistenceManager.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

namespace {

// The wait cursor while a page operation runs.
class WaitCursor
{
public:
    // Qt stacks override cursors, so each one set must be restored exactly once. Tying the pair to
    // a local object keeps them matched on the early returns that the page operations below take.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time and take away one set by somebody else.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// Stores the present time as a UTC ISO string under the updated-at key of the selected document,
// and does nothing when none is selected. Callers stamp only once their change has gone through,
// except deleteScene, which stamps just before the page goes.
void OvBoardController::stampDocument()
{
    if (OvDocumentProxy *document = selectedDocument())
        document->setMetaData(OvDocumentProxy::updatedAtKey, toUtcIsoDateTime(QDateTime::currentDateTime()));
}

// Tries the pages in ascending order and stops at the first that loads. The index is written only
// on success, so after a null result the caller still holds the index it asked for.
OvGraphicsScene *OvBoardController::firstReadablePage(OvDocumentProxy *document, int *index) const
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    for (int i = 0; i < document->pageCount(); ++i) {
        if (OvGraphicsScene *scene = persistence->loadDocumentScene(document, i)) {
            *index = i;
            return scene;
        }
    }
    return nullptr;
}

// Shows the message for a page that failed to load, or, with partly set, for one that loaded with
// gaps and is shown all the same.
void OvBoardController::reportUnreadPage(int index, bool partly)
{
    const QString page = pageName(index);
    showMessage(partly ? tr("%1 could not be read completely").arg(page) : tr("%1 could not be read").arg(page));
}

// Every change of the page shown ends here. The outgoing page is saved and frozen while it is
// still the active one, then scene, index and document are switched together, and the views and
// settings follow. If the wanted page cannot be read and another is already shown, that one stays,
// and only the selection and background actions are refreshed.
void OvBoardController::activateDocumentScene(OvDocumentProxy *document, int pageIndex, bool forceReload,
                                              bool onImport)
{
    // Must come before mActiveScene is replaced, because restoreViewState later runs for the
    // incoming page.
    saveViewState();

    // An index past the end falls back to the last page: with 5 pages, 7 becomes 4. A negative
    // index is passed on unchanged.
    int index = pageIndex;
    if (document && index >= document->pageCount() && document->pageCount() > 0)
        index = document->pageCount() - 1;

    OvGraphicsScene *target = document ? OvPersistenceManager::instance()->loadDocumentScene(document, index) : nullptr;
    if (document && !target) {
        reportUnreadPage(index, false);
        // A board that shows nothing yet opens on what can be read.
        if (!mActiveScene)
            target = firstReadablePage(document, &index);
    }
    // Compared now, since mActiveScene is overwritten below. Showing the same scene again gives
    // false and so emits no signals at the end.
    const bool sceneChange = target && target != mActiveScene;
    if (sceneChange && target->isReadIncomplete())
        reportUnreadPage(index, true);

    if (target) {
        // With nothing shown yet, or on an import, no outgoing page is saved and the undo stack is
        // simply emptied. In both branches old undo steps are dropped, as they belong to the scene
        // being left.
        if (!mActiveScene || onImport) {
            if (QUndoStack *stack = OvApplication::undoStack)
                stack->clear();
        } else {
            // Saving uses mActiveScene and mActiveSceneIndex, so it has to happen before both take
            // their new values.
            saveActiveScene();
            freezeW3CWidgets(true);
            ClearUndoStack();
        }
        // Read before the index and the document are switched. An index from another document
        // means nothing in this one, so the read-ahead then gets -1.
        const int previousIndex = document == selectedDocument() ? mActiveSceneIndex : -1;
        mActiveScene = target;
        mActiveSceneIndex = index;
        setDocument(document, forceReload);
        if (mReadAhead)
            mReadAhead->pageShown(document, index, previousIndex);
        restoreViewState();
        if (mControlView)
            mControlView->setScene(mActiveScene);
        if (mDisplayView)
            mDisplayView->setScene(mActiveScene);
        // The view's horizontal scale is its zoom. It is read after restoreViewState, so that the
        // background gets the zoom of the page now shown.
        if (mControlView)
            mActiveScene->setBackgroundZoomFactor(mControlView->transform().m11());
        // The document is certain to exist here, because a target is only ever loaded from one.
        // The size of the page last shown becomes the document's default.
        document->setDefaultDocumentSize(mActiveScene->nominalSize());
        updatePageSizeActions();
        recenterControlView();
        OvSettings::settings()->setDarkBackground(mActiveScene->isDarkBackground());
        OvSettings::settings()->setCrossedBackground(mActiveScene->isCrossedBackground());
        freezeW3CWidgets(false);
    }

    selectionChanged();
    if (mActiveScene) {
        updateBackgroundActionsState(mActiveScene->isDarkBackground(),
                                     static_cast<OvPageBackground>(mActiveScene->backgroundStyle()));
    }
    // Emitted last, when scene, index, document and views agree, so a listener can query the board
    // at once.
    if (sceneChange) {
        emit activeSceneChanged();
        emit pageChanged();
    }
}

void OvBoardController::activateScene(int index)
{
    activateDocumentScene(selectedDocument(), index, false, false);
}

// Writes the shown page only if it was modified and its index is neither being deleted nor moved;
// during those operations the index may no longer belong to this scene. A given target replaces
// the document written to, while the index stays that of the shown page.
void OvBoardController::saveActiveScene(OvDocumentProxy *target)
{
    OvDocumentProxy *document = selectedDocument();
    if (!document || !mActiveScene || mActiveSceneIndex < 0 || mActiveSceneIndex == mDeletingSceneIndex
        || mActiveSceneIndex == mMovingSceneIndex || !mActiveScene->isModified())
        return;
    OvPersistenceManager::instance()->persistDocumentScene(target ? target : document, mActiveScene,
                                                           mActiveSceneIndex);
    updatePage(mActiveSceneIndex);
}

// Remembers the scene point under the middle of the viewport. Being in scene coordinates, it still
// names the same spot after the zoom changes.
void OvBoardController::saveViewCenter()
{
    if (!mActiveScene || !mControlView)
        return;
    const QRect rect = mControlView->viewport()->rect();
    mActiveScene->setViewCenter(mControlView->mapToScene(rect.x() + rect.width() / 2, rect.y() + rect.height() / 2));
}

// The centre must be stored before activateScene, while the outgoing scene is still in the view.
// If the new page cannot be read, the old scene stays active and is centred on the point just
// stored.
void OvBoardController::turnToPage(int index)
{
    WaitCursor wait;
    saveViewCenter();
    saveActiveScene();
    activateScene(index);
    // A page never left before keeps its opening view.
    if (mActiveScene && mActiveScene->hasViewCenter())
        centerOn(mActiveScene->viewCenter());
}

// On the first page nothing turns, yet the actions are refreshed and pageChanged is still emitted.
// The three methods below do the same at their ends.
void OvBoardController::previousScene()
{
    if (mActiveSceneIndex > 0)
        turnToPage(mActiveSceneIndex - 1);
    updateActionStates();
    emit pageChanged();
}

// With 3 pages the last index is 2, and 2 < 2 fails, so the board stays there.
void OvBoardController::nextScene()
{
    OvDocumentProxy *document = selectedDocument();
    if (document && mActiveSceneIndex < document->pageCount() - 1)
        turnToPage(mActiveSceneIndex + 1);
    updateActionStates();
    emit pageChanged();
}

void OvBoardController::firstScene()
{
    if (mActiveSceneIndex > 0)
        turnToPage(0);
    updateActionStates();
    emit pageChanged();
}

void OvBoardController::lastScene()
{
    OvDocumentProxy *document = selectedDocument();
    if (document && mActiveSceneIndex < document->pageCount() - 1)
        turnToPage(document->pageCount() - 1);
    updateActionStates();
    emit pageChanged();
}

// Adds an empty page behind the shown one and turns to it. The shown page is saved first, while
// its index still holds.
void OvBoardController::addScene()
{
    OvDocumentProxy *document = selectedDocument();
    if (!document)
        return;
    WaitCursor wait;
    saveViewCenter();
    saveActiveScene();
    // addPage reports no result here, so success is told from the page count having changed.
    const int pages = pageCount();
    addPage(mActiveSceneIndex + 1);
    // A page that could not be made leaves the board where it was.
    if (pageCount() == pages)
        return;
    stampDocument();
    reloadThumbnails();
    // The active index still names the old page, so adding one gives the new page.
    activateScene(mActiveSceneIndex + 1);

    // A document with a default background picture gives it to each page made here, loaded from
    // its own images folder with the stored disposition.
    const QString background = document->metaData(OvDocumentProxy::defaultBackgroundImageKey).toString();
    if (!background.isEmpty()) {
        downloadURL(QUrl(QStringLiteral("file:///") + document->persistencePath() + QLatin1Char('/')
                         + OvDocumentFolderNames::imagesFolder + QLatin1Char('/') + background),
                    QString(), QPointF(), QSize(), true, false,
                    document->metaData(OvDocumentProxy::defaultBackgroundImageDispositionKey).toInt());
    }
    if (mPaletteManager && mPaletteManager->splitModePalette())
        mPaletteManager->splitModePalette()->layoutUsers(OvApplicationController::splitMode);
}

// Copies the files a page refers to from its own document's folder into the same relative places
// of the selected document. False means only that a document or the source folder is lacking; a
// file that is skipped or fails to copy does not change the result.
bool OvBoardController::copyPageDependencies(OvGraphicsScene *scene) const
{
    const OvDocumentProxy *source = scene->document();
    const OvDocumentProxy *target = selectedDocument();
    if (!source || !target)
        return false;
    // The canonical path resolves symbolic links and is empty for a folder that does not exist.
    // The comparisons below need both sides resolved alike.
    const QString sourceFolder = QFileInfo(source->persistencePath()).canonicalFilePath();
    const QString targetFolder = QDir::cleanPath(target->persistencePath());
    if (sourceFolder.isEmpty())
        return false;
    const QList<QUrl> dependencies = scene->relativeDependencies();
    for (const QUrl &dependency : dependencies) {
        // The page names its files inside its document folder, or with that
        // folder in front: either way they are looked for inside it.
        const QString path = dependency.toLocalFile();
        // With the source folder /docs/A, images/a.png becomes /docs/A/images/a.png, while an
        // absolute path already below /docs/A is used as it is.
        const QString inFolder = QDir::isAbsolutePath(path) && isSubPathOf(path, source->persistencePath())
            ? path
            : source->persistencePath() + QLatin1Char('/') + path;
        // Resolving links and ".." first means the folder check sees where the file really lies. A
        // missing file gives an empty path and is skipped. For a target /docs/B the example file
        // ends up at /docs/B/images/a.png.
        const QString from = QFileInfo(inFolder).canonicalFilePath();
        const QString relative = QDir(sourceFolder).relativeFilePath(from);
        const QString to = QDir::cleanPath(targetFolder + QLatin1Char('/') + relative);
        // A page file of another document names the files it needs: only
        // files of that document are taken, and only into this one.
        if (from.isEmpty() || from == sourceFolder || !isSubPathOf(from, sourceFolder) || to == targetFolder
            || !isSubPathOf(to, targetFolder)) {
            qCDebug(lcBoard) << "not copying" << path << "of the page: it lies outside its document";
            continue;
        }
        // QFile::copy does not create folders, so the subfolder has to exist first.
        QDir().mkpath(QFileInfo(to).absolutePath());
        // A file already there stays as it is.
        QFile::copy(from, to);
    }
    return true;
}

void OvBoardController::addScene(OvGraphicsScene *scene, bool replaceActiveIfEmpty)
{
    OvDocumentProxy *document = selectedDocument();
    if (!scene || !document)
        return;
    if (scene->document() != document)
        copyPageDependencies(scene);
    if (replaceActiveIfEmpty && mActiveScene && mActiveScene->isEmpty()) {
        activateScene(mActiveSceneIndex);
        return;
    }
    // Has to precede the insertion, because it writes under the index of the page now shown.
    saveActiveScene();
    // A copy of the page becomes the new page: the scene itself stays the
    // page of its own document.
    OvGraphicsScene *copy = scene->duplicateScene();
    // saveActiveScene passes over unmodified scenes, so the copy is marked to be written.
    copy->setModified(true);
    const int pages = document->pageCount();
    OvPersistenceManager::instance()->insertDocumentSceneAt(document, copy, mActiveSceneIndex + 1, true);
    // An unchanged count means the insertion failed. The copy then belongs to nobody else and is
    // deleted here.
    if (document->pageCount() == pages) {
        delete copy;
        return;
    }
    insertThumbPage(mActiveSceneIndex + 1);
    activateScene(mActiveSceneIndex + 1);
    stampDocument();
}

// Brings the thumbnails and actions up to date for a page already inserted at this index. The page
// shown does not change.
void OvBoardController::showInsertedPage(int index)
{
    insertThumbPage(index);
    emit documentThumbnailsUpdated(this);
    updateActionStates();
}

void OvBoardController::addScene(OvDocumentProxy *document, int sceneIndex, bool replaceActiveIfEmpty)
{
    if (OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, sceneIndex))
        addScene(scene, replaceActiveIfEmpty);
}

void OvBoardController::duplicateScene()
{
    const OvApplicationController *application = OvApplication::applicationController;
    if (!application || application->mainMode() == OvApplicationController::Board)
        duplicateScene(mActiveSceneIndex);
}

// The copy is expected directly behind its original: duplicating index 2 turns the board to index
// 3. The shown page is saved first, so that its latest changes are stored before the duplication.
// The inner block ends the wait cursor before the signal and the thumbnail reload.
void OvBoardController::duplicateScene(int index)
{
    OvDocumentProxy *document = selectedDocument();
    if (!document || index < 0 || index >= document->pageCount())
        return;
    {
        WaitCursor wait;
        saveActiveScene();
        const int pages = document->pageCount();
        duplicatePages({index});
        if (document->pageCount() == pages)
            return;
        insertThumbPage(index);
        emit documentThumbnailsUpdated(this);
        stampDocument();
        activateScene(index + 1);
    }
    emit pageChanged();
    reloadThumbnails();
}

// The page must leave the board before it is deleted. Deleting index 3 of 5 shows index 2, whose
// number the deletion does not alter. A document's only page is never deleted.
void OvBoardController::deleteScene(int index)
{
    OvDocumentProxy *document = selectedDocument();
    if (!document || document->pageCount() < 2 || index < 0 || index >= document->pageCount())
        return;
    // The title page stays while the document has one.
    if (index == 0 && pageFromSceneIndex(0) == 0)
        return;
    // Set before any saving, so that neither the call below nor the one inside activateScene
    // writes the page that is about to go.
    mDeletingSceneIndex = index;
    WaitCursor wait;
    saveActiveScene();
    showMessage(tr("Delete page %1 from document").arg(index + 1), true);
    stampDocument();

    int shown = index;
    if (shown >= pageCount())
        shown = pageCount() - 1;
    // The first page has no page before it: the next one is shown while it
    // goes, then the page that takes its place.
    activateScene(shown == 0 ? 1 : shown - 1);
    deletePages({index});
    reloadThumbnails();
    if (shown == 0) {
        // The page shown moved down into the deleted page's place.
        mActiveSceneIndex = 0;
        // Index 0 now names the surviving page. Left set, the mark would keep that page from being
        // saved when it is activated again.
        mDeletingSceneIndex = -1;
        activateScene(0);
    }

    showMessage(tr("Page %1 deleted").arg(index + 1), false);
    mDeletingSceneIndex = -1;
}

// The shown page is saved under its old index, then the index is adjusted to the new order. Moving
// 1 to 3 while 2 is shown makes it 1; moving 3 to 1 while 2 is shown makes it 3. Finally the board
// turns to the moved page.
void OvBoardController::moveScene(int source, int target)
{
    OvDocumentProxy *document = selectedDocument();
    if (!document)
        return;
    saveActiveScene();
    if (!movePageToIndex(source, target))
        return;
    stampDocument();
    OvMetadataDcSubsetAdaptor::persist(document);
    // The page shown went along with the pages between the two indexes.
    if (mActiveSceneIndex == source)
        mActiveSceneIndex = target;
    else if (source < mActiveSceneIndex && mActiveSceneIndex <= target)
        --mActiveSceneIndex;
    else if (target <= mActiveSceneIndex && mActiveSceneIndex < source)
        ++mActiveSceneIndex;
    // While the board turns, an outgoing page that now has the source index is not written; it was
    // saved before the move.
    mMovingSceneIndex = source;
    activateScene(target);
    mMovingSceneIndex = -1;
    // activateScene stays silent if the moved page was already the one shown, but its position has
    // changed all the same.
    emit activeSceneChanged();
}

// The modes that remove items freeze the widgets before the content goes. Only clearing the whole
// page also puts the view back to the origin.
void OvBoardController::clearContent(int mode)
{
    if (mPaletteManager && mPaletteManager->splitModePalette())
        mPaletteManager->splitModePalette()->drawingStarted = false;
    if (!mActiveScene)
        return;
    if (mode == OvClearMode::ClearPage || mode == OvClearMode::ClearItems)
        freezeW3CWidgets(true);
    mActiveScene->removeContent(mode);
    if (mode == OvClearMode::ClearPage) {
        mActiveScene->setViewCenter(QPointF(0, 0));
        centerOn(QPointF(0, 0));
    }
    updateActionStates();
}

void OvBoardController::clearScene()
{
    clearContent(OvClearMode::ClearPage);
}

void OvBoardController::clearSceneItems()
{
    clearContent(OvClearMode::ClearItems);
}

void OvBoardController::clearSceneAnnotation()
{
    clearContent(OvClearMode::ClearAnnotations);
}

void OvBoardController::clearSceneBackground()
{
    clearContent(OvClearMode::ClearBackground);
}

void OvBoardController::applyPageSizeSetting()
{
    if (!mActiveScene)
        return;
    const QSize size = OvSettings::settings()->pageSizeTable.value(1);
    const QSize current = mActiveScene->nominalSize();
    if (current == size)
        return;
    // QUndoStack::push runs the command's redo at once. If that already sets the size,
    // applyPageSize below finds nothing to change and returns.
    if (QUndoStack *stack = OvApplication::undoStack)
        stack->push(new OvPageSizeUndoCommand(mActiveScene, current, size));
    applyPageSize(size);
}

void OvBoardController::setWidePageSize(bool checked)
{
    Q_UNUSED(checked);
    applyPageSizeSetting();
}

void OvBoardController::setWidePageSize16_10(bool checked)
{
    Q_UNUSED(checked);
    applyPageSizeSetting();
}

void OvBoardController::setRegularPageSize(bool checked)
{
    Q_UNUSED(checked);
    applyPageSizeSetting();
}

// Returns true only if the size really changed. The scene gets its size first, as the view, the
// actions and the background layout below all depend on it.
bool OvBoardController::applyPageSize(const QSize &size)
{
    if (!mActiveScene || mActiveScene->nominalSize() == size)
        return false;
    mActiveScene->setNominalSize(size);
    restoreViewState();
    updatePageSizeActions();
    recenterControlView();
    // The two scrolls cancel each other, so the view ends where it was centred.
    handScroll(1.0, 0);
    handScroll(-1.0, 0);
    reloadThumbnails();

    // The page's background picture, the document's own for every page
    // included, is laid out again for the new size with its disposition: the
    // other pages keep their size, and nothing is asked.
    if (mActiveScene->backgroundObject())
        setImageBackground(mActiveScene->backgroundImageDisposition());
    stampDocument();
    // The size is also kept as the board's default page size setting.
    OvSettings::settings()->boardDefaultPageSize->set(size);
    return true;
}

// Checks the action for the table's entry 1, the same entry applyPageSizeSetting applies, and the
// custom action for all other sizes.
void OvBoardController::updatePageSizeActions()
{
    if (!mActiveScene)
        return;
    if (mActiveScene->nominalSize() == OvSettings::settings()->pageSizeTable.value(1))
        mMainWindow->actionWidePageSize->setChecked(true);
    else
        mMainWindow->actionCustomPageSize->setChecked(true);
}

void OvBoardController::regenerateThumbnails()
{
    if (mPageNavigator)
        mPageNavigator->generateThumbnails(this);
}
