#pragma once

#include "importexport/OvImportAdaptor.h"

#include <QFileInfo>
#include <QList>

class QFile;

// Reads zipped document sets (".ovx"): each folder at the top of the archive
// is one document folder, copied into the repository. Registered with the
// document manager, but reached only through its importDocumentSet: it is
// of neither importer kind.
class OvImportDocumentSetAdaptor : public OvImportAdaptor
{
    Q_OBJECT

public:
    explicit OvImportDocumentSetAdaptor(QObject *parent = nullptr);

    QStringList fileExtensions() const override;
    QString fileFilter() const override;

    // The document folders made in destinationFolder, in the order made; a
    // folder whose name is taken there gets a new document folder name.
    // Empty when the archive cannot be read; files at the archive's top are
    // ignored.
    QList<QFileInfo> importDocumentSet(const QString &filePath, const QString &destinationFolder);
    // Unpacks the archive below folder.
    bool extractFileToDir(const QFile &file, const QString &folder);
};
