#include "storage/OvThumbnailAdaptor.h"

#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentProxy.h"

#include <QFileInfo>
#include <QPixmap>

QPixmap *OvThumbnailAdaptor::get(OvDocumentProxy *document, int pageIndex)
{
    auto *pixmap = new QPixmap;
    const QString path = document->persistencePath() + QStringLiteral("/page%1.thumbnail.jpg")
        .arg(OvDocumentContainer::pageFromSceneIndex(pageIndex), 3, 10, QLatin1Char('0'));
    if (QFileInfo::exists(path))
        pixmap->load(path);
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
