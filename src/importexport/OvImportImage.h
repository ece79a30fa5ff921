#pragma once

#include "importexport/OvPageBasedImportAdaptor.h"

// Reads every picture format the toolkit reads: one page whose background is
// the picture, fitted to the page. The file is not copied into the document;
// the page stores its picture when it is written.
class OvImportImage : public OvPageBasedImportAdaptor
{
    Q_OBJECT

public:
    explicit OvImportImage(QObject *parent = nullptr);

    // The toolkit's picture formats, lower-cased, in its own order.
    QStringList fileExtensions() const override;
    QString fileFilter() const override;
    // One picture item, or none when the file is no readable picture.
    QList<OvGraphicsItem *> importAsItems(const QUuid &uuid, const QString &filePath) override;
    // The picture becomes the page's background, fitted to the page; the
    // item handed in is deleted.
    void placeItem(OvGraphicsScene *scene, OvGraphicsItem *item) override;
    const QString &mediaFolder() const override;
};
