#pragma once

#include <QList>

class OvDocumentProxy;
class QPixmap;

// Stored page thumbnails of a document ("page%1.thumbnail.jpg" in its folder).
// Not done yet: missing thumbnails are not generated from the page files.
class OvThumbnailAdaptor
{
public:
    OvThumbnailAdaptor() = delete;

    // A new pixmap owned by the caller; empty when the page has no thumbnail file.
    static QPixmap *get(OvDocumentProxy *document, int pageIndex);
    // Appends a new pixmap for every page of the document, in page order.
    static void load(OvDocumentProxy *document, QList<const QPixmap *> &list);
    static void clearThumbnails(QList<const QPixmap *> &list);
};
