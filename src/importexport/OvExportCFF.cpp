#include "importexport/OvExportCFF.h"

#include "documents/OvDocumentProxy.h"
#include "iwb/OvCFFAdaptor.h"


OvExportCFF::OvExportCFF(QObject *parent)
    : OvExportAdaptor(parent)
{
}

QString OvExportCFF::displayName() const
{
    return tr("Export to IWB");
}

QString OvExportCFF::fileExtension() const
{
    return QStringLiteral(".iwb");
}

bool OvExportCFF::appliesTo(const QModelIndex &index) const
{
    return isDocumentNode(index);
}

bool OvExportCFF::convert(const QString &documentFolder, const QString &filePath, QStringList &messages)
{
    // The converter removes its work folders as it goes.
    OvCFFAdaptor converter;
    const bool converted = converter.convertOVZToIWB(documentFolder, filePath);
    messages = converter.getConversionMessages();
    return converted;
}

void OvExportCFF::exportDocument(OvDocumentProxy *document)
{
    if (!document)
        return;
    const QString filePath = askForFileName(document, tr("Export as IWB File"));
    if (filePath.isEmpty())
        return;

    QStringList messages;
    // What was left out or why it failed is listed once the export is done.
    runExport([&] { return convert(document->persistencePath(), filePath, messages); }, &messages);
}
