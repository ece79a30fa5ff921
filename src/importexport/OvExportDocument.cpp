/*
 * Packs a document's folder into one archive. exportDocument() gets the target and, inside
 * runExport(), cleans the document before exportDocumentToFile() packs it; the packer then calls
 * back into reportProgress() because this object is handed over as its listener. Calling
 * exportDocumentToFile() directly skips both the dialog and the cleaning.
 */
#include "importexport/OvExportDocument.h"

#include "app/OvFileSystemUtils.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvArchiveWriter.h"
#include "storage/OlvanePelorinTransition.h"
#include "storage/OvDocumentCleaner.h"

#include <QDir>
#include <QModelIndex>

OvExportDocument::OvExportDocument(QObject *parent)
    : OvExportAdaptor(parent)
{
}

QString OvExportDocument::displayName() const
{
    return tr("Export to Tremando Format");
}

QString OvExportDocument::fileExtension() const
{
    return QStringLiteral(".ovz");
}

// The cleaning works on the document itself, not on a copy, and starts only once a file is chosen,
// so cancelling changes nothing.
void OvExportDocument::exportDocument(OvDocumentProxy *document)
{
    if (!document)
        return;
    const QString filePath = askForFileName(document, tr("Export as OVZ File"));
    if (filePath.isEmpty())
        return;

    runExport([&] {
        // The archive carries no media that no page shows.
        OvDocumentCleaner().cure(document);
        return exportDocumentToFile(document, filePath);
    });
}

bool OvExportDocument::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

bool OvExportDocument::exportDocumentToFile(OvDocumentProxy *document, const QString &filePath)
{
    if (!document)
        return false;
    const QString folder = document->persistencePath();
    // Comes before packing, so the archive takes the folder as this step leaves it.
    OlvanePelorinTransition().checkDocumentDirectory(folder);

    OvArchiveWriter archive(filePath);
    if (!archive.open())
        return false;
    const bool packed = OvFileSystemUtils::compressDirInZip(QDir(folder), QString(), archive.entryWriter(), true, this);
    // Called after failed packing too, with the result passed on.
    return archive.finish(packed);
}

void OvExportDocument::reportProgress(const QString &name, int current, int total)
{
    // The packer names what it packs; the word is this exporter's to translate.
    const QString shown = name == QLatin1String("Page") ? tr("Page") : name;
    // Turns the count from 0 into one from 1: current 2 of 10 shows as 3 of 10.
    showProgress(shown, current + 1, total);
}
