/*
 * Unpacks an archive of several documents into a private scratch folder and brings each folder at
 * its top into the destination as a document folder. importDocumentSet drives the run:
 * extractFileToDir fills the scratch folder, then each folder found is copied into an import
 * folder and moved from there to its final name. Both scratch places are removed before the result
 * is returned. A folder that cannot be copied or placed is missing from the result, while the
 * others still go through.
 */
#include "importexport/OvImportDocumentSetAdaptor.h"

#include "app/OvFileSystemUtils.h"
#include "importexport/OvArchiveReader.h"
#include "storage/OvPersistenceManager.h"

#include <QDir>
#include <QFile>

OvImportDocumentSetAdaptor::OvImportDocumentSetAdaptor(QObject *parent)
    : OvImportAdaptor(false, parent)
{
}

QStringList OvImportDocumentSetAdaptor::fileExtensions() const
{
    return {QStringLiteral("ovx")};
}

QString OvImportDocumentSetAdaptor::fileFilter() const
{
    return tr("Tremando (set of documents) (*.ovx)");
}

bool OvImportDocumentSetAdaptor::extractFileToDir(const QFile &file, const QString &folder)
{
    // The path is made absolute here, so a relative folder is resolved against the current
    // directory before the reader gets it.
    return OvArchiveReader::unpack(file.fileName(), QFileInfo(folder).absoluteFilePath());
}

QList<QFileInfo> OvImportDocumentSetAdaptor::importDocumentSet(const QString &filePath,
                                                               const QString &destinationFolder)
{
    QList<QFileInfo> imported;
    // Unpacked in a folder of this user only, so nobody can slip files or
    // links into it meanwhile.
    const QString privateRoot = OvFileSystemUtils::createUnpackDir();
    if (privateRoot.isEmpty())
        return imported;
    QString tempFolder;
    // The empty name forces a first pass, so the suffix 0 is tried first, then 1 if that path
    // exists, and so on.
    for (int n = 0; tempFolder.isEmpty() || QFileInfo::exists(tempFolder); ++n)
        tempFolder = privateRoot + QStringLiteral("/Pelorin_tmpImportOVX_") + QString::number(n);

    // Each document is copied beside the others and moved among them whole.
    const QString importFolder = OvPersistenceManager::createImportFolder(destinationFolder);
    // Tested from left to right up to the first failure; a failed unpacking therefore skips the
    // copying altogether, and what was half written goes with privateRoot.
    if (!importFolder.isEmpty() && QDir().mkpath(tempFolder) && extractFileToDir(QFile(filePath), tempFolder)) {
        OvPersistenceManager *persistence = OvPersistenceManager::instance();
        // Hidden folders count as documents too. Sorting by name fixes the order in which name
        // clashes are settled and results are listed.
        const QFileInfoList folders =
            QDir(tempFolder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &folder : folders) {
            QString name = folder.fileName();
            // Each new name is checked again: a name made within the same
            // millisecond as another could be taken too.
            while (QFileInfo::exists(destinationFolder + QLatin1Char('/') + name))
                name = QFileInfo(persistence->generateUniqueDocumentPath(destinationFolder)).fileName();
            const QString target = destinationFolder + QLatin1Char('/') + name;
            // The copy keeps the archive's folder name even when the target got a new one; names
            // within one directory differ, so copies cannot collide here.
            const QString copied = importFolder + QLatin1Char('/') + folder.fileName();
            if (OvFileSystemUtils::copy(folder.absoluteFilePath(), copied)
                && OvPersistenceManager::placeImportFolder(copied, target))
                imported << QFileInfo(target);
        }
    }
    if (!importFolder.isEmpty())
        OvFileSystemUtils::deleteDir(importFolder);
    OvFileSystemUtils::deleteDir(privateRoot);
    return imported;
}
