#include "iwb/OvIwbContentReader.h"

#include "storage/OvMetadataDcSubsetAdaptor.h"

#include <QDebug>
#include <QFile>

bool OvIwbContentReader::parseIwbDocument(const QString &contentFile, OvDocumentProxy *document)
{
    if (!document || !OvMetadataDcSubsetAdaptor::persist(document))
        return false;
    QFile content(contentFile);
    if (!content.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Cannot open file " + contentFile + " for reading ...";
        return false;
    }
    qDebug() << "IWB content is not read yet:" << contentFile;
    return false;
}
