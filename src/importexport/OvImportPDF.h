#pragma once

#include "importexport/OvPageBasedImportAdaptor.h"

// Reads PDF files (".pdf"): one page per PDF page, each showing that page as
// its background at the page's own size. The document manager stores the
// file in the document's "objects" folder first; all pages of the file share
// the renderer of that copy.
class OvImportPDF : public OvPageBasedImportAdaptor
{
    Q_OBJECT

public:
    explicit OvImportPDF(QObject *parent = nullptr);

    QStringList fileExtensions() const override;
    QString fileFilter() const override;
    // One PDF page item per page of the copy, in page order; none (and
    // "PDF import failed." shown) when the file cannot be opened.
    QList<OvGraphicsItem *> importAsItems(const QUuid &uuid, const QString &filePath) override;
    // The page centred on the scene's origin as its background; the scene
    // takes the page's size in whole pixels.
    void placeItem(OvGraphicsScene *scene, OvGraphicsItem *item) override;
    const QString &mediaFolder() const override;

private:
    // The desktop's resolution when the importer was made: the pixels of a
    // page at that resolution are the page's scene units.
    const int mResolution;
};
