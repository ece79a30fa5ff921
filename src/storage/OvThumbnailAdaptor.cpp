#include "storage/OvThumbnailAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentProxy.h"

#include <QFileInfo>
#include <QImage>
#include <QPixmap>

QPixmap *OvThumbnailAdaptor::get(OvDocumentProxy *document, int pageIndex)
{
    auto *pixmap = new QPixmap;
    if (!document)
        return pixmap;
    const QString path = document->persistencePath()
        + OvFileSystemUtils::digitFileFormat(QStringLiteral("/page%1.thumbnail.jpg"), pageIndex);
    // Read past the pixmap cache: thumbnails are rewritten in place when pages move.
    if (QFileInfo::exists(path))
        *pixmap = QPixmap::fromImage(QImage(path));
    return pixmap;
}

void OvThumbnailAdaptor::load(OvDocumentProxy *document, QList<const QPixmap *> &list)
{
    if (!document)
        return;
    for (int i = 0; i < document->pageCount(); ++i)
        list.append(get(document, i));
}

void OvThumbnailAdaptor::clearThumbnails(QList<const QPixmap *> &list)
{
    qDeleteAll(list);
    list.clear();
}
