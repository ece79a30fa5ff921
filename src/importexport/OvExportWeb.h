#pragma once

#include "importexport/OvExportAdaptor.h"

// Copies a document's folder to a folder the user chooses and adds
// "index.html", a static page that shows the pages in a web browser, then
// opens that page in the system's browser.
class OvExportWeb : public OvExportAdaptor
{
    Q_OBJECT

public:
    explicit OvExportWeb(QObject *parent = nullptr);

    QString displayName() const override;
    void exportDocument(OvDocumentProxy *document) override;
    bool appliesTo(const QModelIndex &index) const override;

    // The copy and its page, without dialog or browser; false when the
    // document folder could not be copied.
    bool exportDocumentToFolder(OvDocumentProxy *document, const QString &targetFolder);

    // The compiled-in page, copied unchanged.
    static const QString playerPage;
    static const QString indexFileName;
};
