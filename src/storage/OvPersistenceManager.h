#pragma once

#include <QFileInfoList>
#include <QList>
#include <QDir>
#include <QObject>
#include <QPointer>
#include <QString>

class OvDocumentProxy;
class OvDocumentTreeModel;
class OvGraphicsScene;

// The only path to create, copy, move and delete documents and pages of the
// document repository, the folder of the data directory that holds one
// folder per document; owns the documents tree of the process.
// Not done yet: pages are neither loaded, saved nor cached: the page
// operations keep the page counts and announce the changes, a document
// made from a folder gets no title page written, and a stored first page
// counts as content for isEmpty. Conflicting names are not offered for
// replacement: without documents mode a document that asks for the
// replace dialog is dropped.
class OvPersistenceManager : public QObject
{
    Q_OBJECT

public:
    static OvPersistenceManager *instance();
    static void destroyInstance();
    ~OvPersistenceManager() override;

    OvDocumentTreeModel *documentTreeModel() const;
    QString documentRepositoryPath() const;
    // The sub-folders of folder (made when missing) as full paths, in listing order.
    QStringList widgetFolders(const QDir &folder) const;

    void createDocumentProxiesStructure(const QFileInfoList &folders, bool interactive);
    // 1 keeps the new document, 0 drops it.
    int resolveDocumentNameConflict(OvDocumentProxy *proxy);

    // A name for a new document folder in the repository, or in baseFolder
    // when given: the brand's prefix and the local creation time to the
    // millisecond, one millisecond later while that folder already exists.
    QString generateUniqueDocumentPath();
    QString generateUniqueDocumentPath(const QString &baseFolder);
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
    virtual OvDocumentProxy *createDocumentFromDir(const QString &directory, const QString &groupName,
                                                   const QString &name, bool withEmptyPage,
                                                   bool addTitlePage, bool promptDialogIfExists);
    // The document, or null when its metadata file could not be written.
    virtual OvDocumentProxy *persistDocumentMetadata(OvDocumentProxy *document);
    // The new document's proxy, or null when the copy failed.
    virtual OvDocumentProxy *duplicateDocument(OvDocumentProxy *source);
    virtual void deleteDocument(OvDocumentProxy *document);
    virtual void deleteDocumentScenes(OvDocumentProxy *document, const QList<int> &indexes);
    virtual void copyDocumentScene(OvDocumentProxy *source, int sourceIndex,
                                   OvDocumentProxy *target, int targetIndex);
    virtual OvGraphicsScene *createDocumentSceneAt(OvDocumentProxy *document, int index,
                                                   bool useUndoRedoStack);
    virtual void moveSceneToIndex(OvDocumentProxy *document, int source, int target);
    // The page read from its file; null when it has no readable page file.
    // Not done yet: the scene cache and the title page made for a document
    // without one.
    virtual OvGraphicsScene *loadDocumentScene(OvDocumentProxy *document, int index);
    // Writes the document folder, its metadata when changed and the page of
    // a modified scene. False when something could not be written: the
    // scene then stays modified and the user is told. Not done yet: the
    // thumbnail and the scene cache.
    virtual bool persistDocumentScene(OvDocumentProxy *document, OvGraphicsScene *scene, int index);
    virtual bool isEmpty(OvDocumentProxy *document);
    virtual void purgeEmptyDocuments();

    void documentRepositoryChanged(const QString &path);

public:
    void reassignCachedScenes(OvDocumentProxy *newDocument, OvDocumentProxy *oldDocument);

signals:
    void proxyListChanged();
    void documentCreated(OvDocumentProxy *document);
    void documentMetadataChanged(OvDocumentProxy *document);
    void documentWillBeDeleted(OvDocumentProxy *document);
    void documentSceneCreated(OvDocumentProxy *document, int index);
    void documentSceneWillBeDeleted(OvDocumentProxy *document, int index);

protected:
    // The first manager constructed becomes the instance; it scans the
    // repository at once.
    explicit OvPersistenceManager(QObject *parent = nullptr);

private:
    QString pageFilePath(const OvDocumentProxy *proxy, int index) const;
    // The document folder with its metadata: what saving a page stores of
    // the document itself.
    bool persistDocumentFolder(OvDocumentProxy *proxy);
    void scanRepository();
    static QString creationVersion();

    static QPointer<OvPersistenceManager> sInstance;

    QString mDocumentRepositoryPath;
    QString mFoldersXmlStorageName;
    OvDocumentTreeModel *mDocumentTreeModel = nullptr;
    QString mLastGeneratedPath;
    bool mRepositoryLost = false;
};
