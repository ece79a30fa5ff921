#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

class OvDocumentProxy;
class OvGraphicsScene;
class QPixmap;

// Stored page thumbnails of a document: "page%1.thumbnail.jpg" next to each
// page file, a JPEG picture 400 pixels wide in the page's proportions.
class OvThumbnailAdaptor
{
    Q_DECLARE_TR_FUNCTIONS(OvThumbnailAdaptor)

public:
    OvThumbnailAdaptor() = delete;

    static constexpr int thumbnailWidth = 400;

    // Writes the thumbnail when the scene is modified, when forced or when
    // the page has none yet; the old file stays until the new one is complete.
    static void persistScene(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex,
                             bool overrideModified = false);
    // A thumbnail drawn and not yet stored: a value any thread may store.
    struct Thumbnail
    {
        // Empty when there is nothing to store.
        QString path;
        QImage picture;
    };
    // What persistScene stores, drawn on the scene's thread.
    static Thumbnail thumbnailOf(OvDocumentProxy *document, OvGraphicsScene *scene, int pageIndex,
                                 bool overrideModified = false);
    // Stores it, the old file staying until the new one is complete; false
    // when there is nothing to store or it cannot be written.
    static bool store(const Thumbnail &thumbnail);
    // A new pixmap owned by the caller; empty when the page has no thumbnail
    // file even after the missing ones were generated. With a width, at least
    // that wide (or as stored, if narrower), else as stored.
    static QPixmap *get(OvDocumentProxy *document, int pageIndex, int width = 0);
    // Appends a new pixmap for every page of the document, in page order.
    static void load(OvDocumentProxy *document, QList<const QPixmap *> &list, int width = 0);
    // Reads every page that has no thumbnail and writes one for it.
    static void generateMissingThumbnails(OvDocumentProxy *document);
    // Stores an empty title page when page 0 is the title page and has no file.
    static void createMissingTitlePage(OvDocumentProxy *document);
    static void clearThumbnails(QList<const QPixmap *> &list);
    static QUrl thumbnailUrl(OvDocumentProxy *document, int pageIndex);

    // The threads that work out the strokes' ink masks ahead while a
    // thumbnail is drawn; below zero as many as suit the machine.
    static void setInkThreads(int threads);

private:
    static QString thumbnailPath(const OvDocumentProxy *document, int pageIndex);
};
