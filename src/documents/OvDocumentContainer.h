#pragma once

#include "documents/OvDocumentProxy.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QPixmap;

// Base of the controllers that show one document at a time (board and
// documents mode): the current document, the thumbnails of its pages, the
// page operations that change the page list, and the page-number rule.
class OvDocumentContainer : public QObject
{
    Q_OBJECT

public:
    explicit OvDocumentContainer(QObject *parent = nullptr);
    ~OvDocumentContainer() override;

    OvDocumentProxy *selectedDocument() const;
    virtual void setDocument(OvDocumentProxy *document, bool forceReload = false);
    void setDocumentWithoutReload(OvDocumentProxy *document);

    int pageCount() const;
    const QPixmap *pageAt(int index) const;

    void addPage(int index);
    void duplicatePages(const QList<int> &pageIndexes);
    bool movePageToIndex(int source, int target);
    // The indexes must be in ascending order.
    void deletePages(const QList<int> &pageIndexes);
    void updatePage(int index);
    void reloadThumbnails();
    // The width in pixels the thumbnails are shown at, 0 for as stored; they
    // are read again when it grows past what they were read at.
    void showThumbnailsAt(int width);

    void insertThumbPage(int index);
    void deleteThumbPage(int index);
    void updateThumbPage(int index);
    // Takes ownership of the pixmap.
    void insertThumbnail(int index, QPixmap *thumbnail);

    // Page number shown for a scene index: the index itself while page 0 is
    // the title page, else the index + 1.
    static int pageFromSceneIndex(int sceneIndex);
    static int sceneIndexFromPage(int page);
    // The page at a scene index as the page strip and documents mode label
    // it, and as messages about it name it: "Title page", or "Page 3".
    static QString pageName(int sceneIndex);
    // The path in a document folder of the file of the page at a scene
    // index, after one of the page file names of OvDocumentFolderNames.
    static QString pageFilePath(const QString &folder, const QString &name, int sceneIndex);

signals:
    void documentSet(OvDocumentProxy *document);
    void documentPageUpdated(int index);
    void documentThumbnailsUpdated(OvDocumentContainer *container);

protected:
    // Page 0 is the document's title page (a setting, read at every call).
    static bool titlePageActive();

private:

    // Cleared when the documents tree deletes the document.
    QPointer<OvDocumentProxy> mCurrentDocument;
    QList<const QPixmap *> mDocumentThumbs;
    int mThumbnailWidth = 0;
};
