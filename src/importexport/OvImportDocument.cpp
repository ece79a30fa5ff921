#include "importexport/OvImportDocument.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "importexport/OvArchiveReader.h"
#include "storage/OvPersistenceManager.h"

#include <QFile>
#include <QFileInfo>

OvImportDocument::OvImportDocument(QObject *parent)
    : OvDocumentBasedImportAdaptor(parent)
{
}

QStringList OvImportDocument::fileExtensions() const
{
    return {QStringLiteral("ovz")};
}

QString OvImportDocument::fileFilter() const
{
    return tr("Tremando (*.ovz)");
}

bool OvImportDocument::extractFileToDir(const QFile &file, const QString &baseFolder, QString &documentFolder)
{
    documentFolder = OvPersistenceManager::instance()->generateUniqueDocumentPath(baseFolder);
    if (OvArchiveReader::unpack(file.fileName(), documentFolder))
        return true;
    // A half-unpacked document would be read as a broken one later.
    OvFileSystemUtils::deleteDir(documentFolder);
    return false;
}

OvDocumentProxy *OvImportDocument::importAsDocument(const QFile &file, const QString &group)
{
    OvBoardServices *services = OvBoardServices::instance();
    services->showMessage(tr("Importing file %1...").arg(shownName(file)), true);

    // Unpacked beside the documents, and moved among them only whole.
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    const QString repository = OvSettings::userDocumentDirectory();
    const QString importFolder = OvPersistenceManager::createImportFolder(repository);
    const QString documentFolder = persistence->generateUniqueDocumentPath(repository);
    if (importFolder.isEmpty() || !OvArchiveReader::unpack(file.fileName(), importFolder)
        || !OvPersistenceManager::placeImportFolder(importFolder, documentFolder)) {
        if (!importFolder.isEmpty())
            OvFileSystemUtils::deleteDir(importFolder);
        services->showMessage(tr("Import of file %1 failed.").arg(shownName(file)));
        return nullptr;
    }
    // A document written without title page numbers its pages from 001.
    const bool addTitlePage = OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->get().toBool()
                              && !QFileInfo::exists(documentFolder + QLatin1Char('/')
                                                    + OvDocumentFolderNames::pageFile.arg(QStringLiteral("000")));
    // The archive's own title names the document; without one that the
    // tree can show, the file's name does.
    OvDocumentProxy *document = persistence->createDocumentFromDir(
        documentFolder, group, QFileInfo(file.fileName()).completeBaseName(), false, addTitlePage, true);
    // Nothing was imported when the folder could not be made a document, or
    // when the name clash was cancelled (which removed the folder with it).
    if (!document) {
        if (QFileInfo::exists(documentFolder))
            OvFileSystemUtils::deleteDir(documentFolder);
        services->showMessage(tr("Import of file %1 failed.").arg(shownName(file)));
        return nullptr;
    }
    services->showMessage(tr("Import successful."));
    return document;
}

bool OvImportDocument::appendToDocument(OvDocumentProxy *document, const QFile &file)
{
    OvBoardServices *services = OvBoardServices::instance();
    services->showMessage(tr("Importing file %1...").arg(shownName(file)), true);

    const QString tempRoot = OvFileSystemUtils::createUnpackDir();
    QString documentFolder;
    const bool appended = !tempRoot.isEmpty() && extractFileToDir(file, tempRoot, documentFolder)
                          && OvPersistenceManager::instance()->appendDocumentFolder(documentFolder, document);
    if (!tempRoot.isEmpty())
        OvFileSystemUtils::deleteDir(tempRoot);
    services->showMessage(appended ? tr("Import successful.") : tr("Import of file %1 failed.").arg(shownName(file)));
    return appended;
}
