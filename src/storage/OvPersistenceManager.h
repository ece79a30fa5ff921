#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class OvDocumentProxy;
class OvDocumentTreeModel;
class OvGraphicsScene;

// The only path to create, copy, move and delete documents and pages of the
// document repository; owns the documents tree of the process.
// Not done yet: no file of the repository is read or written; the page
// operations only keep the page counts and announce the changes.
class OvPersistenceManager : public QObject
{
    Q_OBJECT

public:
    static OvPersistenceManager *instance();
    ~OvPersistenceManager() override;

    OvDocumentTreeModel *documentTreeModel() const;

    virtual OvDocumentProxy *persistDocumentMetadata(OvDocumentProxy *document);
    // The new document's proxy, or null when the copy failed.
    virtual OvDocumentProxy *duplicateDocument(OvDocumentProxy *source);
    virtual void deleteDocumentScenes(OvDocumentProxy *document, const QList<int> &indexes);
    virtual void copyDocumentScene(OvDocumentProxy *source, int sourceIndex,
                                   OvDocumentProxy *target, int targetIndex);
    virtual OvGraphicsScene *createDocumentSceneAt(OvDocumentProxy *document, int index,
                                                   bool useUndoRedoStack);
    virtual void moveSceneToIndex(OvDocumentProxy *document, int source, int target);
    void reassignCachedScenes(OvDocumentProxy *newDocument, OvDocumentProxy *oldDocument);

signals:
    void documentMetadataChanged(OvDocumentProxy *document);
    void documentSceneCreated(OvDocumentProxy *document, int index);
    void documentSceneWillBeDeleted(OvDocumentProxy *document, int index);

protected:
    // The first manager constructed becomes the instance.
    explicit OvPersistenceManager(QObject *parent = nullptr);

private:
    static QPointer<OvPersistenceManager> sInstance;

    OvDocumentTreeModel *mDocumentTreeModel = nullptr;
};
