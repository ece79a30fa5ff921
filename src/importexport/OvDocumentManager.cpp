/*
 * Routes files to the import adaptors that claim their suffix and turns the result into documents.
 * Importers of whole documents do the work themselves; for importers of pages this class creates
 * or extends the document and has importPages() drive an OvPageImport. A new document of pages is
 * created aside, filled, given its metadata and then moved into place, either at once or, when its
 * pages are made behind the first, from endImportBehind(). The manager that holds the instance
 * also relays document updates as a signal.
 */
#include "importexport/OvDocumentManager.h"

#include "app/OvLogging.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvDocumentBasedImportAdaptor.h"
#include "importexport/OvExportCFF.h"
#include "importexport/OvExportDocument.h"
#include "importexport/OvExportFullPDF.h"
#include "importexport/OvImportCFF.h"
#include "importexport/OvImportDocument.h"
#include "importexport/OvImportDocumentSetAdaptor.h"
#include "importexport/OvImportImage.h"
#include "importexport/OvImportPDF.h"
#include "importexport/OvPageBasedImportAdaptor.h"
#include "importexport/OvPageImport.h"
#include "scene/OvGraphicsItem.h"
#include "storage/OvPersistenceManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QUuid>

QPointer<OvDocumentManager> OvDocumentManager::sInstance;

OvDocumentManager *OvDocumentManager::instance()
{
    if (!sInstance) {
        // The pointer is not kept here, because the constructor stores itself in sInstance. As a
        // QPointer that falls back to null when the manager dies, after which the next call makes
        // a new one.
        new OvDocumentManager({new OvImportDocument, new OvImportDocumentSetAdaptor, new OvImportPDF,
                               new OvImportImage, new OvImportCFF},
                              {new OvExportDocument, new OvExportFullPDF, new OvExportCFF},
                              QCoreApplication::instance());
    }
    return sInstance;
}

OvDocumentManager::OvDocumentManager(const QList<OvImportAdaptor *> &importAdaptors,
                                     const QList<OvExportAdaptor *> &exportAdaptors, QObject *parent)
    : QObject(parent)
    , mImportAdaptors(importAdaptors)
    , mExportAdaptors(exportAdaptors)
{
    // Taken over as children, so the adaptors die with the manager and a caller must not delete
    // them.
    for (OvImportAdaptor *adaptor : mImportAdaptors)
        adaptor->setParent(this);
    for (OvExportAdaptor *adaptor : mExportAdaptors)
        adaptor->setParent(this);
    // A later manager leaves instance and listener as they are. The listener goes through
    // sInstance, so it must not outlive that manager; the destructor takes it away.
    if (!sInstance) {
        sInstance = this;
        OvDocumentProxy::setUpdateListener([](OvDocumentProxy *document) { sInstance->emitDocumentUpdated(document); });
    }
}

OvDocumentManager::~OvDocumentManager()
{
    // sInstance still holds here, as a QPointer is cleared in the QObject destructor, which runs
    // later. The end of another manager leaves the listener in place.
    if (sInstance == this)
        OvDocumentProxy::setUpdateListener(nullptr);
}

QList<OvExportAdaptor *> OvDocumentManager::exportAdaptors() const
{
    return mExportAdaptors;
}

QString OvDocumentManager::importFileFilter(bool excludeDocumentSets) const
{
    // A document set importer is known by its first extension, "ovx". value(0) yields an empty
    // string for an adaptor without extensions, which is therefore kept.
    const auto skipped = [excludeDocumentSets](const OvImportAdaptor *adaptor) {
        return excludeDocumentSets && adaptor->fileExtensions().value(0) == QLatin1String("ovx");
    };
    QStringList extensions;
    for (const OvImportAdaptor *adaptor : mImportAdaptors) {
        if (!skipped(adaptor))
            extensions << adaptor->fileExtensions();
    }
    // With the extensions "pdf" and "png" the first entry reads "(*.pdf *.png)"; the adaptors' own
    // filters follow, separated by ";;" as Qt's file dialogs expect.
    QString filter = tr("All supported files (*.%1)").arg(extensions.join(QStringLiteral(" *.")));
    for (const OvImportAdaptor *adaptor : mImportAdaptors) {
        if (skipped(adaptor) || adaptor->fileFilter().isEmpty())
            continue;
        if (!filter.isEmpty())
            filter += QStringLiteral(";;");
        filter += adaptor->fileFilter();
    }
    qCDebug(lcImportExport) << "import file filter" << filter;
    return filter;
}

QList<QFileInfo> OvDocumentManager::importDocumentSet(const QString &filePath, const QString &destinationFolder)
{
    // The first set importer registered does the work, whatever the file's suffix.
    for (OvImportAdaptor *adaptor : mImportAdaptors) {
        if (auto *setImporter = qobject_cast<OvImportDocumentSetAdaptor *>(adaptor))
            return setImporter->importDocumentSet(filePath, destinationFolder);
    }
    return {};
}

QList<OvImportAdaptor *> OvDocumentManager::importersFor(const QString &filePath) const
{
    const QString fileName = QFileInfo(filePath).fileName();
    // The last dot counts: "Unit.1.PDF" gives "pdf", and a name without a dot finds no importer.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    QList<OvImportAdaptor *> importers;
    if (dot < 0)
        return importers;
    const QString suffix = fileName.mid(dot + 1).toLower();
    for (OvImportAdaptor *adaptor : mImportAdaptors) {
        // The cast is tested along with the flag, because callers cast again and use the result
        // unchecked.
        const bool documentBased =
            adaptor->isDocumentBased() && qobject_cast<OvDocumentBasedImportAdaptor *>(adaptor);
        const bool pageBased = qobject_cast<OvPageBasedImportAdaptor *>(adaptor);
        if ((documentBased || pageBased) && adaptor->fileExtensions().contains(suffix))
            importers << adaptor;
    }
    return importers;
}

int OvDocumentManager::importPages(OvPageBasedImportAdaptor *importer, OvDocumentProxy *document,
                                   const QString &filePath, OvPageImport **rest)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // The same id goes to the stored copy and to the items made from it. An importer without a
    // media folder reads the file where it lies.
    const QUuid uuid = QUuid::createUuid();
    QString importPath = filePath;
    const bool copied = !importer->mediaFolder().isEmpty();
    if (copied && !persistence->copyFileIntoDocument(document, filePath, importer->mediaFolder(), uuid, importPath))
        return 0;

    // Owned by the manager, among whose children finishImports() looks for imports still running.
    auto *import = new OvPageImport(importer, document, importer->importAsItems(uuid, importPath), this);
    // With rest a single page is made and the others wait for continueBehind(); without it the
    // loop runs until no page is left.
    if (rest) {
        import->makeNextPage();
    } else {
        while (import->makeNextPage()) {
        }
    }
    // Taken now, because the import may be deleted below.
    const int made = import->pagesMade();
    // Guarded by copied, since otherwise importPath is still the user's own file.
    if (made == 0 && copied)
        QFile::remove(importPath);
    if (rest && made > 0 && import->hasPagesLeft()) {
        connect(import, &OvPageImport::finished, this, &OvDocumentManager::endImportBehind);
        *rest = import;
    } else {
        delete import;
    }
    return made;
}

OvDocumentProxy *OvDocumentManager::addFileToDocument(const QFile &file, const QString &group, bool firstPageFirst)
{
    const QList<OvImportAdaptor *> importers = importersFor(file.fileName());
    if (importers.isEmpty())
        return nullptr;
    OvImportAdaptor *importer = importers.first();
    OvBoardServices *services = OvBoardServices::instance();
    // Both returns below enable the board again; a new one must do so too.
    services->setDisabled(true);

    OvDocumentProxy *document = nullptr;
    if (auto *documentImporter = qobject_cast<OvDocumentBasedImportAdaptor *>(importer)) {
        document = documentImporter->importAsDocument(file, group);
        services->setDisabled(false);
        return document;
    }
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // completeBaseName() cuts just the last suffix: "Unit.1.pdf" becomes "Unit.1".
    document = persistence->createImportingDocument(group, QFileInfo(file.fileName()).completeBaseName(), false);
    OvPageImport *rest = nullptr;
    if (document) {
        if (importPages(qobject_cast<OvPageBasedImportAdaptor *>(importer), document, file.fileName(),
                        firstPageFirst ? &rest : nullptr)
            > 0) {
            persistence->persistDocumentMetadata(document);
            // With pages still to come, endImportBehind() places the document after the last of
            // them.
            if (!rest)
                placeImportedDocument(document);
        } else {
            // Nothing came of the file: no empty document is left of it.
            persistence->deleteDocument(document);
            document = nullptr;
        }
    }
    services->setDisabled(false);
    // The board shows the first page while the others are made behind it;
    // the document joins the others when they are all there.
    if (rest)
        rest->continueBehind();
    return document;
}

bool OvDocumentManager::placeImportedDocument(OvDocumentProxy *document)
{
    const bool placed = OvPersistenceManager::instance()->placeImportedDocument(document);
    OvBoardServices::instance()->showMessage(
        placed ? tr("Import successful.") : tr("The document could not be moved into the repository."));
    return placed;
}

void OvDocumentManager::endImportBehind(OvDocumentProxy *document)
{
    if (document)
        placeImportedDocument(document);
    // Sent with null too, so that a receiver waiting for the end hears of it.
    emit importFinished(document);
}

void OvDocumentManager::finishImports()
{
    // findChildren() returns a list of its own, so an import that leaves the children while it
    // finishes does not disturb the walk.
    for (OvPageImport *import : findChildren<OvPageImport *>(QString(), Qt::FindDirectChildrenOnly))
        import->finishNow();
}

int OvDocumentManager::addFilesToDocument(OvDocumentProxy *document, const QStringList &filePaths)
{
    if (!document)
        return 0;
    OvBoardServices *services = OvBoardServices::instance();
    int imported = 0;
    for (const QString &path : filePaths) {
        // Named as the user knows the file: a copy made of it for the
        // import (of a file from the web) bears the original's name.
        const QString name = QFileInfo(path).fileName();
        services->showMessage(tr("Importing file %1").arg(name));
        // A file that no importer claims passes through without an error and is not counted.
        for (OvImportAdaptor *importer : importersFor(path)) {
            services->setDisabled(true);
            if (auto *documentImporter = qobject_cast<OvDocumentBasedImportAdaptor *>(importer)) {
                if (documentImporter->appendToDocument(document, QFile(path)))
                    ++imported;
            } else if (importPages(qobject_cast<OvPageBasedImportAdaptor *>(importer), document, path) > 0) {
                OvPersistenceManager::instance()->persistDocumentMetadata(document);
                services->showMessage(tr("Import of file %1 successful.").arg(name));
                ++imported;
            }
            services->setDisabled(false);
        }
    }
    return imported;
}

int OvDocumentManager::addImageDirToDocument(const QDir &dir, OvDocumentProxy *document)
{
    QStringList paths;
    // The names are asked for unsorted, as sortByLastDigit() sets their order and with it the
    // order of the pages.
    for (const QString &name : sortByLastDigit(dir.entryList(QDir::Files, QDir::Unsorted)))
        paths << dir.absolutePath() + QLatin1Char('/') + name;
    return addFilesToDocument(document, paths);
}

OvDocumentProxy *OvDocumentManager::importDir(const QDir &dir, const QString &group)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = persistence->createImportingDocument(group, dir.dirName(), true);
    if (!document)
        return nullptr;
    // A folder without a picture that could be read leaves no empty document behind.
    if (addImageDirToDocument(dir, document) < 1) {
        persistence->deleteDocument(document);
        return nullptr;
    }
    document->setMetaData(OvDocumentProxy::subjectKey, group);
    document->setMetaData(OvDocumentProxy::lessonKey, dir.dirName());
    // Written while the document still stands aside, so that it has its metadata when it moves
    // into place.
    persistence->persistDocumentMetadata(document);
    // Goes to the persistence manager directly, as a failed move here also deletes the document
    // and a success names the folder in its message.
    if (!persistence->placeImportedDocument(document)) {
        persistence->deleteDocument(document);
        OvBoardServices::instance()->showMessage(tr("The document could not be moved into the repository."));
        return nullptr;
    }
    OvBoardServices::instance()->showMessage(tr("File %1 saved").arg(dir.dirName()));
    return document;
}

void OvDocumentManager::emitDocumentUpdated(OvDocumentProxy *document)
{
    emit documentUpdated(document);
}
