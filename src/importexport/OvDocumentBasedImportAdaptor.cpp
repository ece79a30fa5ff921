/*
 * Sets up the base for importers of whole documents and shortens file names for messages:
 * "a.b.pdf" becomes "a".
 */
#include "importexport/OvDocumentBasedImportAdaptor.h"

#include <QFile>
#include <QFileInfo>

OvDocumentBasedImportAdaptor::OvDocumentBasedImportAdaptor(QObject *parent)
    : OvImportAdaptor(true, parent)
{
}

QString OvDocumentBasedImportAdaptor::shownName(const QFile &file)
{
    return QFileInfo(file.fileName()).baseName();
}
