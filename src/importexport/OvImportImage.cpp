/*
 * Loads a picture file into one pixmap item and makes that picture the background of a new page.
 * The item from importAsItems is just a carrier: placeItem takes the pixmap out of it, lets the
 * scene create its own item and deletes the carrier. The file filter is built from the extension
 * list, so both follow the formats the toolkit reports at run time.
 */
#include "importexport/OvImportImage.h"

#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"

#include <QImageReader>
#include <QPixmap>

OvImportImage::OvImportImage(QObject *parent)
    : OvPageBasedImportAdaptor(parent)
{
}

QStringList OvImportImage::fileExtensions() const
{
    QStringList extensions;
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    for (const QByteArray &format : formats)
        extensions << QString::fromLatin1(format).toLower();
    return extensions;
}

QString OvImportImage::fileFilter() const
{
    QStringList patterns;
    const QStringList extensions = fileExtensions();
    // With the extensions png and jpg the finished filter ends in "(*.png *.jpg)".
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    return tr("Image Format (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

const QString &OvImportImage::mediaFolder() const
{
    // The method returns a reference, so the empty string has to outlive the call.
    static const QString none;
    return none;
}

QList<OvGraphicsItem *> OvImportImage::importAsItems(const QUuid &uuid, const QString &filePath)
{
    Q_UNUSED(uuid);
    // The reader tells the format by the content, whatever the name says.
    const QPixmap picture(filePath);
    if (picture.isNull())
        return {};
    auto *item = new OvGraphicsPixmapItem;
    item->setPixmap(picture);
    return {item};
}

void OvImportImage::placeItem(OvGraphicsScene *scene, OvGraphicsItem *item)
{
    if (auto *picture = dynamic_cast<OvGraphicsPixmapItem *>(item)) {
        OvGraphicsPixmapItem *background = scene->addPixmap(picture->pixmap(), nullptr, QPointF(0, 0), 1.0, false);
        scene->setAsBackgroundObject(background, true, false, 0);
    }
    // Reached for an item of another type as well, which is deleted without giving the page a
    // background.
    delete item;
}
