#pragma once

#include <QFileInfoList>
#include <QList>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QSet>
#include <QUuid>

#include <memory>

#include "documents/OvDocumentFolderNames.h"
#include "storage/OvSceneCache.h"

class OvDocumentProxy;
class OvDocumentTreeModel;
class OvGraphicsScene;
class QTimer;

// The only path to create, copy, move and delete documents and pages of the
// document repository, the folder of the data directory that holds one
// folder per document; owns the documents tree of the process and the cache
// of loaded pages. Page operations rename, copy and delete the page files
// and thumbnails and move the cache entries with them; a rename that fails
// undoes those before it and leaves the cache as it was.
// A new document whose name its folder holds is named by the user, who may
// replace the other document (it goes to the Trash); without documents mode
// it is dropped.
// Not done yet: pages copied into another document leave their media files behind, and
// documents mode is not refreshed after a page copy.
class OvPersistenceManager : public QObject
{
    Q_OBJECT

public:
    static OvPersistenceManager *instance();
    static void destroyInstance();
    ~OvPersistenceManager() override;

    OvDocumentTreeModel *documentTreeModel() const;
    QString documentRepositoryPath() const;

    void createDocumentProxiesStructure(const QFileInfoList &folders, bool interactive);

    // The document the board opens on: the one recorded when the program
    // last ended, while the scan has not read the others yet; otherwise the
    // tree's last used document.
    OvDocumentProxy *lastUsedDocument() const;
    // Whether every document folder of the repository is in the tree.
    bool isRepositoryScanned() const { return !mScanPending; }
    // Reads at once the document folders the scan has not reached: for
    // whatever needs the whole tree (documents mode, a name compared with
    // the others, a set exported, the folders file written).
    void finishRepositoryScan();
    // Keeps the last used document for the next start to open before it
    // has read the others; called when the program ends.
    void rememberLastUsedDocument();
    // 1 keeps the new document, 0 drops it.
    int resolveDocumentNameConflict(OvDocumentProxy *proxy);

    // A name for a new document folder in the repository, or in baseFolder
    // when given: the brand's prefix and the local creation time to the
    // millisecond, one millisecond later while that folder already exists.
    QString generateUniqueDocumentPath();
    QString generateUniqueDocumentPath(const QString &baseFolder);
    // A new folder in baseFolder that an import reads into: its name begins
    // with a dot, so that no scan takes it for a document, and names this
    // run, so that a later start removes what a killed import left. Empty
    // when it cannot be made.
    static QString createImportFolder(const QString &baseFolder);
    // Moves what an import read into place as the document folder target
    // (of the same base folder); false, with the import folder left, when
    // it cannot.
    static bool placeImportFolder(const QString &importFolder, const QString &target);
    // A new document of the tree that stands in an import folder
    // (createImportFolder) while an import makes its pages, so that a run
    // ended meanwhile leaves no document of it; null when none could be made.
    OvDocumentProxy *createImportingDocument(const QString &groupName, const QString &name, bool withEmptyPage);
    // Moves a document made by createImportingDocument among the documents,
    // the proxy following its folder; false, with the document left where it
    // is, when it cannot.
    bool placeImportedDocument(OvDocumentProxy *document);
    // Whether the document still stands in an import folder.
    static bool isImporting(const OvDocumentProxy *document);
    void ensureDocumentPath(OvDocumentProxy *proxy);
    // False when the repository folder is gone, after the repository-loss
    // box and the request to quit; the caller then stops.
    bool verifyRepositoryAccess();
    // Pages on disk: probes the page files from index 0 on.
    int sceneCount(const OvDocumentProxy *proxy) const;
    // False, with the old file left as it was, when the file cannot be written.
    bool writeFoldersXml();

public slots:
    virtual OvDocumentProxy *createDocument(const QString &groupName, const QString &name,
                                            bool withEmptyPage, const QString &directory,
                                            int pageCount, bool promptDialogIfExists);
    virtual OvDocumentProxy *createNewDocument(const QString &groupName, const QString &name,
                                               bool withEmptyPage, const QString &directory,
                                               int pageCount, bool promptDialogIfExists);
    // Each page of the folder gets a new uuid, unless renewPageUuids is
    // false: pages just made for the folder alone have uuids of their own.
    virtual OvDocumentProxy *createDocumentFromDir(const QString &directory, const QString &groupName,
                                                   const QString &name, bool withEmptyPage,
                                                   bool addTitlePage, bool promptDialogIfExists,
                                                   bool renewPageUuids = true);
    // The document, or null when its metadata file could not be written.
    virtual OvDocumentProxy *persistDocumentMetadata(OvDocumentProxy *document);
    // The new document's proxy, or null when the copy failed.
    virtual OvDocumentProxy *duplicateDocument(OvDocumentProxy *source);
    virtual void deleteDocument(OvDocumentProxy *document);
    virtual void deleteDocumentScenes(OvDocumentProxy *document, const QList<int> &indexes);
    virtual void duplicateDocumentScene(OvDocumentProxy *document, int index);
    virtual void copyDocumentScene(OvDocumentProxy *source, int sourceIndex,
                                   OvDocumentProxy *target, int targetIndex);
    // Writes the document folder, its metadata when changed, and the page
    // file and thumbnail of a modified scene, then caches the scene. False
    // when something could not be written: the scene then stays modified.
    virtual bool persistDocumentScene(OvDocumentProxy *document, OvGraphicsScene *scene, int index);
    // Null when the pages after index could not make room.
    virtual OvGraphicsScene *createDocumentSceneAt(OvDocumentProxy *document, int index,
                                                   bool useUndoRedoStack);
    // A new last page, after those the document counts, with no file yet,
    // for a maker that fills it and stores it itself, possibly once it has
    // made the next: it is not written empty first.
    OvGraphicsScene *appendUnstoredDocumentScene(OvDocumentProxy *document);
    virtual void insertDocumentSceneAt(OvDocumentProxy *document, OvGraphicsScene *scene, int index,
                                       bool persist);
    virtual void moveSceneToIndex(OvDocumentProxy *document, int source, int target);
    // The cached scene, or the page read from its file and cached; null
    // when the page has no readable file (a missing title page is made).
    virtual OvGraphicsScene *loadDocumentScene(OvDocumentProxy *document, int index);
    // Puts the page read from its file into the cache ahead of its use and
    // gives it; a page that is cached already, or cannot be read, is left as
    // it is (null), and nothing is written or reported.
    OvGraphicsScene *readDocumentSceneAhead(OvDocumentProxy *document, int index);
    // The page read from its file for the caller alone, the cache left as
    // it is; null when it cannot be read, and nothing is written or reported.
    std::unique_ptr<OvGraphicsScene> readDocumentSceneApart(OvDocumentProxy *document, int index);
    virtual QStringList shapeFiles();
    virtual QStringList gipFiles();
    virtual QStringList imageFiles(const QDir &folder);
    virtual QStringList videoFiles(const QDir &folder);
    virtual QStringList widgetFolders(const QDir &folder);
    virtual bool isEmpty(OvDocumentProxy *document);
    virtual void purgeEmptyDocuments();

    void documentRepositoryChanged(const QString &path);

public:
    // The entries in the order the repository is scanned: by modification
    // time, oldest first, as the toolkit's reversed sort by time gives them.
    static QFileInfoList oldestModifiedFirst(const QFileInfoList &entries);

    void reassignCachedScenes(OvDocumentProxy *newDocument, OvDocumentProxy *oldDocument);
    bool isSceneCached(OvDocumentProxy *document, int index) const;
    // Appends the pages and media folders of an unpacked document folder.
    bool appendDocumentFolder(const QString &folder, OvDocumentProxy *target);

    // Files stored in a document, named by the object's braced uuid and the
    // source's suffix in lower case. Each is written aside and renamed into place, so a
    // failed copy leaves no file behind; false also when the name is taken,
    // destinationPath then naming the file already there. Safe to call from
    // another thread.
    bool copyFileIntoDocument(const OvDocumentProxy *document, const QString &sourcePath,
                              const QString &subfolder, const QUuid &objectUuid, QString &destinationPath,
                              const QByteArray *data = nullptr);
    // The same for the folder of a document, for a thread that must not
    // touch the document's proxy.
    static bool copyFileIntoDocumentFolder(const QString &documentFolder, const QString &sourcePath,
                                           const QString &subfolder, const QUuid &objectUuid,
                                           QString &destinationPath, const QByteArray *data = nullptr);
    bool addWidgetToDocument(const OvDocumentProxy *document, const QString &widgetPath,
                             const QUuid &objectUuid, QString &destinationPath);
    QString teacherGuideObjectsPath(const OvDocumentProxy *document) const;
    // The stored absolute path, or "" when nothing could be stored.
    QString addFileToTeacherGuideObjects(const OvDocumentProxy *document, const QString &filePath);
    QString addDirectoryToTeacherGuideObjects(const OvDocumentProxy *document, const QString &folderPath);

    OvSceneCache &sceneCache() { return mSceneCache; }

signals:
    void proxyListChanged();
    // Every document folder of the repository is in the tree.
    void repositoryScanned();
    void documentCreated(OvDocumentProxy *document);
    void documentMetadataChanged(OvDocumentProxy *document);
    void documentWillBeDeleted(OvDocumentProxy *document);
    void documentSceneCreated(OvDocumentProxy *document, int index);
    void documentSceneWillBeDeleted(OvDocumentProxy *document, int index);

protected:
    // The first manager constructed becomes the instance; it scans the
    // repository at once, unless the record of the last used document holds:
    // that document is then read first, and the others in small steps of
    // the event loop.
    explicit OvPersistenceManager(QObject *parent = nullptr);

private:
    class PageFileJournal;

    QString pageFilePath(const OvDocumentProxy *proxy, int index) const;
    QString thumbnailFilePath(const OvDocumentProxy *proxy, int index) const;
    bool renamePageFiles(OvDocumentProxy *proxy, int fromIndex, int toIndex, PageFileJournal &journal);
    bool copyPageFiles(OvDocumentProxy *proxy, int fromIndex, int toIndex, PageFileJournal &journal);
    // Moves the pages from index to the last one up by one.
    bool makeRoomAt(OvDocumentProxy *proxy, int index, int lastIndex, PageFileJournal &journal);
    OvGraphicsScene *makeDocumentSceneAt(OvDocumentProxy *document, int index, bool useUndoRedoStack, bool stored);
    bool copyPageToTrash(OvDocumentProxy *proxy, int index, OvDocumentProxy *trash);
    void reportPageFailure(const QString &operation, const OvDocumentProxy *proxy);
    static QStringList pageFilesInFolder(const QString &folder);
    // Copies the entries of a media folder that the target folder lacks.
    static bool mergeMediaFolder(const QString &from, const QString &to);
    // The document folder with its metadata: what saving a page stores of
    // the document itself.
    bool persistDocumentFolder(OvDocumentProxy *proxy);
    // A folder of the repository as a document: null when it holds none.
    OvDocumentProxy *readStoredDocument(const QFileInfo &folder, bool interactive);
    // Puts the document into the tree, or deletes it when it has no place
    // there (or the user drops it); false then.
    bool placeStoredDocument(OvDocumentProxy *proxy, bool interactive);
    QString lastDocumentRecordPath() const;
    // Opens the document the board goes on with before the others are read:
    // the recorded one, or without any record the one changed last.
    void openFirstDocument();
    // The folder's document placed in the tree when the board may open it;
    // null otherwise.
    OvDocumentProxy *openBeforeTheScan(const QFileInfo &folder);
    // Reads the times of the repository's folders for as long as the budget
    // allows (a negative one: to the end); true when they are all read and
    // the folders sorted.
    bool listRepository(qint64 budgetMilliseconds);
    void scanFolder(const QFileInfo &folder);
    void scanStep();
    void completeScan();
    int askForDocumentName(OvDocumentProxy *proxy);
    // A document arriving from outside the repository (an archive, a set)
    // shows in the tree under a name and in a folder of "My documents",
    // whatever its metadata says: an unshowable name gives fallbackName, a
    // folder in "Models" or "Trash" gives groupName (the top when that is
    // no folder of "My documents" either).
    static void placeArrivingDocument(OvDocumentProxy *proxy, const QString &groupName,
                                      const QString &fallbackName);
    static QString creationVersion();

    static QPointer<OvPersistenceManager> sInstance;

    QString mDocumentRepositoryPath;
    QString mFoldersXmlStorageName;
    OvDocumentTreeModel *mDocumentTreeModel = nullptr;
    QString mLastGeneratedPath;
    bool mRepositoryLost = false;
    // The media folders of a document, copied when a document folder is appended.
    const QStringList mDocumentSubDirectories{OvDocumentFolderNames::imagesFolder, OvDocumentFolderNames::objectsFolder,
                                              OvDocumentFolderNames::widgetsFolder, OvDocumentFolderNames::videosFolder,
                                              OvDocumentFolderNames::audiosFolder,
                                              OvDocumentFolderNames::teacherGuideObjectsFolder,
                                              QStringLiteral("files")};
    OvSceneCache mSceneCache;

    // The scan of the repository: the names of its folders at the start,
    // the folders oldest first once their times are read, the next one to
    // read, and the documents the tree held before the scan reached them
    // (the one opened first, any made meanwhile).
    bool mScanPending = true;
    bool mListed = false;
    QStringList mFolderNames;
    QFileInfoList mPendingFolders;
    int mNextPending = 0;
    QSet<QString> mFoldersInTree;
    QPointer<OvDocumentProxy> mRecordedDocument;
    QTimer *mScanTimer = nullptr;
};
