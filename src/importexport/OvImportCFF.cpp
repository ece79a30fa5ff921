#include "importexport/OvImportCFF.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvFolderSync.h"
#include "app/OvStringUtils.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvArchiveReader.h"
#include "importexport/OvUnpackedFileReader.h"
#include "iwb/OvIwbContentReader.h"
#include "iwb/OvIwbNames.h"
#include "palettes/OvMessagesDialog.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvPersistenceManager.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <future>

namespace {

// How often the window paints while work of another thread is waited for.
constexpr int paintInterval = 20;

// The window keeps painting and its timers run while a large package is
// read, and the user sees how far it got; input waits until the import is
// over, so that nothing changes under it.
void keepWindowPainting()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Unpacking a large package takes a while: the files are written by a
// thread of their own, which touches nothing of the window's, while the
// window keeps painting. Where no thread can be had the work runs here.
bool paintUntilDone(std::future<bool> &done)
{
    do
        keepWindowPainting();
    while (done.wait_for(std::chrono::milliseconds(paintInterval)) == std::future_status::timeout);
    return done.get();
}

// The work is run through a reference: where no thread can be had, the
// library hands the deferred run what it moved into the thread it could not
// start, a work of emptied captures.
template <typename Work>
bool whileWindowPaints(Work work)
{
    std::future<bool> done = std::async(std::launch::async | std::launch::deferred, [&work] { return work(); });
    return paintUntilDone(done);
}

} // namespace

OvImportCFF::OvImportCFF(QObject *parent)
    : OvDocumentBasedImportAdaptor(parent)
{
}

QStringList OvImportCFF::fileExtensions() const
{
    return {QStringLiteral("iwb")};
}

QString OvImportCFF::fileFilter() const
{
    QStringList patterns;
    for (const QString &extension : fileExtensions())
        patterns << QStringLiteral("*.") + extension;
    return tr("Common File Format (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QString OvImportCFF::expandFileToDir(const QFile &file, const QString &tempRoot)
{
    return unpackPackage(file, tempRoot, false);
}

QString OvImportCFF::unpackPackage(const QFile &file, const QString &tempRoot, bool readingFirstPass)
{
    int error = 0;
    if (!OvArchiveReader::isArchive(file.fileName(), &error)) {
        qWarning() << "Import failed. Cause zip.open(): " << error;
        return QString();
    }
    QString folder;
    for (int n = 0;; ++n) {
        if (n > 99999) {
            qWarning() << "Import failed. Failed to create temporary directory for iwb file";
            return QString();
        }
        folder = QStringLiteral("%1/pelo%2.%3")
                     .arg(tempRoot, QDateTime::currentDateTime().toString(QStringLiteral("dd_MM_yyyy_HH-mm")))
                     .arg(n);
        if (!QFileInfo::exists(folder))
            break;
    }
    if (!QDir().mkpath(folder))
        qWarning() << "Import failed. Couse: failed to create temp folder for cff package";
    const QString package = file.fileName();
    const qint64 maximum = OvFileSystemUtils::maximumUnzipSize();
    if (!readingFirstPass) {
        const bool unpacked = whileWindowPaints([=] { return OvArchiveReader::unpack(package, folder, maximum); });
        return unpacked ? folder : QString();
    }
    // The window thread checks the content file as the unpacking thread
    // writes it, rather than waiting for it first: the two take about as
    // long. What it reads is the unpacked file itself, never a second copy
    // of the package's bytes.
    OvUnpackedFileReader content(folder + QLatin1Char('/') + OvIwbNames::contentFile, keepWindowPainting,
                                 paintInterval);
    // Handed over as a copy: the library moves what it is given into the
    // thread it tries first, and would leave the deferred call the moved-
    // from names where no thread can be had.
    const auto unpack = [&content, package, folder, maximum] {
        bool done = false;
        try {
            done = OvArchiveReader::unpack(package, folder, maximum,
                                           [&content](const QString &path, qint64 bytes) { content.written(path, bytes); });
        } catch (...) {
            // The window thread waits for the content's bytes: let it go
            // before the failure comes back to it through the future.
            content.finish(false);
            throw;
        }
        content.finish(done);
        return done;
    };
    std::future<bool> unpacked = std::async(std::launch::async | std::launch::deferred, unpack);
    // Where no thread can be had, the package is unpacked first and the
    // content reader makes its own first pass.
    if (unpacked.wait_for(std::chrono::seconds(0)) == std::future_status::deferred)
        return unpacked.get() ? folder : QString();
    std::shared_ptr<OvIwbContentReader::FirstPass> firstPass =
        OvIwbContentReader::readFirstPass(&content, [](int, int) { keepWindowPainting(); });
    if (!paintUntilDone(unpacked))
        return QString();
    if (content.readsTheFileLeft())
        mFirstPass = std::move(firstPass);
    return folder;
}

bool OvImportCFF::readContent(const QString &contentFile, OvDocumentProxy *document, QString *reason)
{
    OvBoardServices *services = OvBoardServices::instance();
    const auto progress = [services](int storedPages, int pages) {
        services->showMessage(tr("Importing page %1 of %2...").arg(qMin(storedPages + 1, pages)).arg(pages), true);
        keepWindowPainting();
    };
    // The document made of the folder reads its pages again from their files.
    return OvIwbContentReader::parseIwbDocument(contentFile, document, reason, &mLeftOut, progress,
                                                OvIwbContentReader::StoredPages::Released, std::move(mFirstPass));
}

QString OvImportCFF::doneText(bool done, const QString &reason) const
{
    if (!done)
        return reason.isEmpty() ? tr("Import failed.") : tr("Import failed.") + QLatin1Char(' ') + reason;
    if (mLeftOut.isEmpty())
        return tr("Import successful.");
    OvMessagesDialog::showList(tr("Content left out of the import"), mLeftOut,
                               OvBoardServices::instance()->mainWindow());
    return tr("Imported, but %n element(s) could not be read and were left out.", nullptr, mLeftOut.size());
}

QString OvImportCFF::contentFileOf(const QFile &file, const QString &tempRoot)
{
    mFirstPass.reset();
    const QString tempFolder = unpackPackage(file, tempRoot, true);
    if (!tempFolder.isEmpty())
        return tempFolder + QLatin1Char('/') + OvIwbNames::contentFile;
    // A package that holds a refused or damaged entry is not read at all.
    if (OvArchiveReader::isArchive(file.fileName()))
        return QString();
    // A bare content file is read from a copy alone in the private folder:
    // what it names is not taken from the folder it lies in, where any
    // download may have put files.
    const QString copy = tempRoot + QStringLiteral("/bare/") + OvIwbNames::contentFile;
    const QString bare = file.fileName();
    if (!OvFileSystemUtils::isRegularFile(bare) || !QDir().mkpath(QFileInfo(copy).path())
        || !whileWindowPaints([=] { return QFile::copy(bare, copy); }))
        return QString();
    return copy;
}

QString OvImportCFF::readIntoNewFolder(const QString &contentFile, const QHash<QString, QVariant> &metadata,
                                       Keeping keeping, QString *reason)
{
    QString folder =
        OvPersistenceManager::createImportFolder(OvPersistenceManager::instance()->documentRepositoryPath());
    mLeftOut.clear();
    if (folder.isEmpty()) {
        mFirstPass.reset();
        *reason = tr("No folder for the document could be made.");
        return folder;
    }
    // Nobody sees the folder before it is placed whole, so its files need
    // not reach the disk one by one as they are stored: they go together,
    // each while the next page is read, and all before the folder is placed.
    OvFolderSync sync(folder);
    OvDocumentProxy proxy(folder);
    for (auto it = metadata.constBegin(); it != metadata.constEnd(); ++it)
        proxy.setMetaData(it.key(), it.value());
    bool read = readContent(contentFile, &proxy, reason);
    // Of this content file only.
    mFirstPass.reset();
    // The pages the reader cached belong to this passing proxy: the
    // document made of the folder reads them again from their files.
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(&proxy);
    QString unsynced;
    if (read && keeping == Keeping::Placed && !sync.finish(keepWindowPainting, &unsynced)) {
        *reason = tr("The document could not be written to the disk: %1.").arg(unsynced);
        read = false;
    }
    if (!read) {
        OvFileSystemUtils::deleteDir(folder);
        folder.clear();
    }
    return folder;
}

OvDocumentProxy *OvImportCFF::importAsDocument(const QFile &file, const QString &group)
{
    OvBoardServices *services = OvBoardServices::instance();
    services->showMessage(tr("Importing file %1...").arg(shownName(file)), true);
    // Unpacked in a folder of this user only, so nobody can slip files or
    // links into it meanwhile.
    const QString tempRoot = OvFileSystemUtils::createUnpackDir();
    const QString contentFile = tempRoot.isEmpty() ? QString() : contentFileOf(file, tempRoot);

    OvDocumentProxy *document = nullptr;
    if (contentFile.isEmpty()) {
        services->showMessage(tr("Import of file %1 failed.").arg(shownName(file)));
    } else {
        QHash<QString, QVariant> metadata;
        if (!group.isEmpty())
            metadata.insert(OvDocumentProxy::subjectKey, group);
        if (!shownName(file).isEmpty())
            metadata.insert(OvDocumentProxy::lessonKey, shownName(file));
        metadata.insert(OvDocumentProxy::versionKey, OvMetadataDcSubsetAdaptor::documentVersion);
        metadata.insert(OvDocumentProxy::updatedAtKey, toUtcIsoDateTime(QDateTime::currentDateTime()));
        QString reason;
        OvPersistenceManager *persistence = OvPersistenceManager::instance();
        const QString read = readIntoNewFolder(contentFile, metadata, Keeping::Placed, &reason);
        // Only a whole document takes its place in the repository.
        QString folder = read.isEmpty() ? QString() : persistence->generateUniqueDocumentPath();
        if (!read.isEmpty() && !OvPersistenceManager::placeImportFolder(read, folder)) {
            OvFileSystemUtils::deleteDir(read);
            folder.clear();
            reason = tr("The document could not be moved into the repository.");
        }
        bool made = false;
        if (!folder.isEmpty()) {
            // Every page was made for this document and has a uuid no other
            // page has: rewriting each page file would only freeze the window.
            document = OvPersistenceManager::instance()->createDocumentFromDir(folder, QString(), QString(), false,
                                                                              false, true, false);
            // A cancelled name clash removes the folder with the document
            // and imports nothing.
            made = document != nullptr;
            if (!made && QFileInfo::exists(folder))
                OvFileSystemUtils::deleteDir(folder);
        }
        services->showMessage(doneText(made, reason));
    }
    if (!tempRoot.isEmpty())
        OvFileSystemUtils::deleteDir(tempRoot);
    return document;
}

bool OvImportCFF::appendToDocument(OvDocumentProxy *document, const QFile &file)
{
    OvBoardServices *services = OvBoardServices::instance();
    services->showMessage(tr("Importing file %1...").arg(shownName(file)), true);
    const QString tempRoot = OvFileSystemUtils::createUnpackDir();
    const QString contentFile = tempRoot.isEmpty() ? QString() : contentFileOf(file, tempRoot);

    bool appended = false;
    if (contentFile.isEmpty()) {
        services->showMessage(tr("Import of file %1 failed.").arg(shownName(file)));
    } else {
        QString reason;
        const QString folder = readIntoNewFolder(contentFile, {}, Keeping::Copied, &reason);
        if (!folder.isEmpty()) {
            appended = OvPersistenceManager::instance()->appendDocumentFolder(folder, document);
            OvFileSystemUtils::deleteDir(folder);
        }
        services->showMessage(doneText(appended, reason));
    }
    // The unpacked package goes as well.
    if (!tempRoot.isEmpty())
        OvFileSystemUtils::deleteDir(tempRoot);
    return appended;
}
