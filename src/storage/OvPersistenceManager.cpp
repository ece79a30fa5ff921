#include "storage/OvPersistenceManager.h"

#include "app/OvBrand.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentTreeModel.h"
#include "documents/OvDocumentTreeNode.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvFoldersXmlAdaptor.h"
#include "storage/OvLastDocumentRecord.h"
#include "storage/OvMetadataDcSubsetAdaptor.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/OvThumbnailAdaptor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QTimer>

#include <algorithm>
#include <vector>

#include <sys/stat.h>
#include <time.h>

namespace {

// A step of the scan in the event loop: short enough that the board follows
// the pen while documents are still being read.
constexpr qint64 scanStepMilliseconds = 8;

// The folders imports read into, hidden from the scan: ".import 4242-1".
const QString importFolderPrefix = QStringLiteral(".import ");

// A path's modification time as a local clock reading, in milliseconds,
// as the toolkit's file information gives it; read straight from the
// system, since the toolkit converts to local time at a cost the start over
// a thousand documents feels. The zone is read by the caller.
qint64 localModifiedMilliseconds(const QString &path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return 0;
    const time_t seconds = status.st_mtim.tv_sec;
    struct tm local {};
    const qint64 offset = localtime_r(&seconds, &local) ? qint64(local.tm_gmtoff) : 0;
    return (qint64(seconds) + offset) * 1000 + status.st_mtim.tv_nsec / 1000000;
}

// The order of the toolkit's sort by time, reversed: the modification times
// as local clock readings, names last first where those are equal. That sort
// reads the local time of both entries at every comparison; here each
// entry's is read once. Indexes into paths.
std::vector<int> oldestModifiedOrder(const QStringList &paths)
{
    struct Entry
    {
        qint64 modified;
        QString name;
        int index;
    };
    ::tzset();
    std::vector<Entry> keyed;
    keyed.reserve(size_t(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        keyed.push_back({localModifiedMilliseconds(path), path.mid(path.lastIndexOf(QLatin1Char('/')) + 1), i});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Entry &a, const Entry &b) {
        if (a.modified != b.modified)
            return a.modified < b.modified;
        return a.name.compare(b.name) > 0;
    });
    std::vector<int> order;
    order.reserve(keyed.size());
    for (const Entry &entry : keyed)
        order.push_back(entry.index);
    return order;
}

} // namespace

QPointer<OvPersistenceManager> OvPersistenceManager::sInstance;

OvPersistenceManager *OvPersistenceManager::instance()
{
    if (!sInstance) {
        new OvPersistenceManager(QCoreApplication::instance());
        // The cached pages may still be shown in views. Left to the
        // application's children, they would go after its widgets had been
        // torn down, and taking them out of their views then crashes; the
        // application's post routines run while its widgets still work.
        // Registered once for every application object.
        qRemovePostRoutine(&OvPersistenceManager::destroyInstance);
        qAddPostRoutine(&OvPersistenceManager::destroyInstance);
    }
    return sInstance;
}

void OvPersistenceManager::destroyInstance()
{
    delete sInstance.data();
    sInstance.clear();
}

OvPersistenceManager::OvPersistenceManager(QObject *parent)
    : QObject(parent)
{
    if (!sInstance)
        sInstance = this;
    mDocumentRepositoryPath = OvSettings::userDocumentDirectory();
    mFoldersXmlStorageName = mDocumentRepositoryPath + QLatin1Char('/') + OvFoldersXmlAdaptor::fileName;
    mDocumentTreeModel = new OvDocumentTreeModel(this);
    QDir().mkpath(mDocumentRepositoryPath);
    // What imports cut short by an end of the program left: no document.
    OvFileSystemUtils::removeLeftProcessFolders(mDocumentRepositoryPath, importFolderPrefix);
    OvFileSystemUtils::removeLeftUnpackDirs();
    // The documents of the repository are the folders it holds now: one the
    // program makes from here on (an import, a new document) is no stored
    // document to read, even before the scan has ended. Links are left out:
    // a document folder lies inside the repository.
    mFolderNames = QDir(mDocumentRepositoryPath)
                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Unsorted);

    mScanTimer = new QTimer(this);
    mScanTimer->setInterval(0);
    connect(mScanTimer, &QTimer::timeout, this, &OvPersistenceManager::scanStep);
    openFirstDocument();
    if (mRecordedDocument)
        mScanTimer->start();
    else
        finishRepositoryScan();
}

OvPersistenceManager::~OvPersistenceManager() = default;

QString OvPersistenceManager::lastDocumentRecordPath() const
{
    return QFileInfo(mDocumentRepositoryPath).path() + QLatin1Char('/') + OvLastDocumentRecord::fileName;
}

void OvPersistenceManager::openFirstDocument()
{
    const bool recorded = QFileInfo::exists(lastDocumentRecordPath());
    const QString name = OvLastDocumentRecord(lastDocumentRecordPath(), mDocumentRepositoryPath).take();
    if (!name.isEmpty())
        mRecordedDocument = openBeforeTheScan(QFileInfo(mDocumentRepositoryPath + QLatin1Char('/') + name));
    // A record that does not hold tells of documents that came or went
    // since: those copied in keep their dates in new folders, so only
    // reading them all finds the newest.
    if (mRecordedDocument || recorded)
        return;
    // No record: the run before ended without writing one (a crash). The
    // documents it changed are those whose folders changed last (every save
    // replaces a file in its folder), and the folder times are all the start
    // reads of the others before the board shows; the scan lists them in
    // its steps afterwards.
    QStringList paths;
    paths.reserve(mFolderNames.size());
    for (const QString &name : qAsConst(mFolderNames))
        paths.append(mDocumentRepositoryPath + QLatin1Char('/') + name);
    const std::vector<int> order = oldestModifiedOrder(paths);
    for (auto it = order.crbegin(); it != order.crend() && !mRecordedDocument; ++it)
        mRecordedDocument = openBeforeTheScan(QFileInfo(paths.at(*it)));
    if (mRecordedDocument)
        mFoldersInTree.insert(QDir::cleanPath(mRecordedDocument->persistencePath()));
}

OvDocumentProxy *OvPersistenceManager::openBeforeTheScan(const QFileInfo &folder)
{
    OvDocumentProxy *proxy = readStoredDocument(folder, false);
    if (!proxy)
        return nullptr;
    // Only a document the board would open after reading all of them.
    if (proxy->pageCount() <= 0 || !OvDocumentTreeModel::isPathInMyDocuments(proxy->groupName())) {
        delete proxy;
        return nullptr;
    }
    return placeStoredDocument(proxy, false) ? proxy : nullptr;
}

bool OvPersistenceManager::listRepository(qint64 budgetMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (mPendingFolders.size() < mFolderNames.size()) {
        if (budgetMilliseconds >= 0 && clock.elapsed() >= budgetMilliseconds)
            return false;
        mPendingFolders.append(
            QFileInfo(mDocumentRepositoryPath + QLatin1Char('/') + mFolderNames.at(mPendingFolders.size())));
    }
    mFolderNames.clear();
    mPendingFolders = oldestModifiedFirst(mPendingFolders);
    mNextPending = 0;
    for (const OvDocumentProxy *document : mDocumentTreeModel->documentsBelow(QModelIndex()))
        mFoldersInTree.insert(QDir::cleanPath(document->persistencePath()));
    mListed = true;
    return true;
}

void OvPersistenceManager::scanFolder(const QFileInfo &folder)
{
    const QString path = QDir::cleanPath(folder.absoluteFilePath());
    if (mFoldersInTree.contains(path)) {
        // The document opened first takes the row reading it in turn gives it.
        if (mRecordedDocument && QDir::cleanPath(mRecordedDocument->persistencePath()) == path)
            mDocumentTreeModel->settleDocument(mRecordedDocument);
        return;
    }
    if (OvDocumentProxy *proxy = readStoredDocument(folder, false))
        placeStoredDocument(proxy, false);
}

void OvPersistenceManager::scanStep()
{
    if (!mScanPending)
        return;
    if (!mListed) {
        listRepository(scanStepMilliseconds);
        return;
    }
    QElapsedTimer clock;
    clock.start();
    while (mNextPending < mPendingFolders.size() && clock.elapsed() < scanStepMilliseconds)
        scanFolder(mPendingFolders.at(mNextPending++));
    if (mNextPending >= mPendingFolders.size())
        completeScan();
}

void OvPersistenceManager::finishRepositoryScan()
{
    if (!mScanPending)
        return;
    if (!mListed)
        listRepository(-1);
    while (mNextPending < mPendingFolders.size())
        scanFolder(mPendingFolders.at(mNextPending++));
    completeScan();
}

void OvPersistenceManager::completeScan()
{
    if (!mScanPending)
        return;
    mScanPending = false;
    mScanTimer->stop();
    mPendingFolders.clear();
    mFoldersInTree.clear();
    OvFoldersXmlAdaptor::read(mDocumentTreeModel, mFoldersXmlStorageName);
    emit proxyListChanged();
    emit repositoryScanned();
}

OvDocumentProxy *OvPersistenceManager::lastUsedDocument() const
{
    if (mScanPending && mRecordedDocument)
        return mRecordedDocument;
    return mDocumentTreeModel->lastUsedDocument();
}

void OvPersistenceManager::rememberLastUsedDocument()
{
    const OvLastDocumentRecord record(lastDocumentRecordPath(), mDocumentRepositoryPath);
    if (mRepositoryLost) {
        record.clear();
        return;
    }
    finishRepositoryScan();
    const OvDocumentProxy *last = mDocumentTreeModel->lastUsedDocument();
    record.write(last ? last->persistencePath() : QString());
}

QFileInfoList OvPersistenceManager::oldestModifiedFirst(const QFileInfoList &entries)
{
    QStringList paths;
    paths.reserve(entries.size());
    for (const QFileInfo &entry : entries)
        paths.append(entry.absoluteFilePath());
    QFileInfoList sorted;
    sorted.reserve(entries.size());
    for (const int index : oldestModifiedOrder(paths))
        sorted.append(entries.at(index));
    return sorted;
}

OvDocumentTreeModel *OvPersistenceManager::documentTreeModel() const
{
    return mDocumentTreeModel;
}

QString OvPersistenceManager::documentRepositoryPath() const
{
    return mDocumentRepositoryPath;
}

void OvPersistenceManager::createDocumentProxiesStructure(const QFileInfoList &folders, bool interactive)
{
    // Names are compared with every document of a folder.
    finishRepositoryScan();
    for (const QFileInfo &folder : folders) {
        if (OvDocumentProxy *proxy = readStoredDocument(folder, interactive))
            placeStoredDocument(proxy, interactive);
    }
}

OvDocumentProxy *OvPersistenceManager::readStoredDocument(const QFileInfo &folder, bool interactive)
{
    const QString path = folder.absoluteFilePath();
    if (QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return nullptr;

    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(path);
    if (!interactive && metadata.value(OvDocumentProxy::lessonKey).toString().isEmpty()) {
        qCDebug(lcStorage) << "Group name and document name are empty in "
                    "OvPersistenceManager::createDocumentProxiesStructure()";
        return nullptr;
    }

    auto *proxy = new OvDocumentProxy(path, metadata);
    if (interactive) {
        // A document of a set the user imports shows where they imported
        // it, under a name the tree shows, now and after the next start.
        const QString name = proxy->name();
        const QString group = proxy->groupName();
        placeArrivingDocument(proxy, QString(), folder.fileName());
        if ((proxy->name() != name || proxy->groupName() != group) && !OvMetadataDcSubsetAdaptor::persist(proxy))
            qWarning() << "cannot write the metadata of" << path;
    }
    if (!proxy->metaData(OvDocumentProxy::defaultBackgroundImageKey).toString().isEmpty())
        proxy->setHasDefaultImageBackground(true);
    proxy->setPageCount(sceneCount(proxy));
    return proxy;
}

bool OvPersistenceManager::placeStoredDocument(OvDocumentProxy *proxy, bool interactive)
{
    // One document whose folder the tree cannot make hides no other.
    const QModelIndex parent = mDocumentTreeModel->goTo(proxy->groupName());
    if (parent.isValid() && (!interactive || resolveDocumentNameConflict(proxy) == 1)) {
        mDocumentTreeModel->addDocument(proxy, parent);
        return true;
    }
    delete proxy;
    return false;
}

void OvPersistenceManager::placeArrivingDocument(OvDocumentProxy *proxy, const QString &groupName,
                                                 const QString &fallbackName)
{
    const QString name = OvDocumentTreeModel::showableDocumentName(proxy->name());
    proxy->setMetaData(OvDocumentProxy::lessonKey, name.isEmpty() ? fallbackName : name);
    if (!OvDocumentTreeModel::isPathInMyDocuments(proxy->groupName())) {
        const bool groupInMyDocuments = OvDocumentTreeModel::isPathInMyDocuments(groupName);
        proxy->setMetaData(OvDocumentProxy::subjectKey, groupInMyDocuments ? groupName : QString());
    }
}

int OvPersistenceManager::resolveDocumentNameConflict(OvDocumentProxy *proxy)
{
    finishRepositoryScan();
    // The question needs the pointer, whatever a long import has set.
    const bool cursorOverridden = QGuiApplication::overrideCursor();
    if (cursorOverridden)
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    const int result = askForDocumentName(proxy);
    if (cursorOverridden)
        QGuiApplication::restoreOverrideCursor();
    return result;
}

int OvPersistenceManager::askForDocumentName(OvDocumentProxy *proxy)
{
    const QModelIndex folder = mDocumentTreeModel->goTo(proxy->groupName());
    if (!folder.isValid())
        return 0;
    // A row whose document is gone holds no name; the rows stay in step.
    QStringList names = mDocumentTreeModel->nodeNameList(folder);
    for (int row = 0; row < names.size(); ++row) {
        const QModelIndex child = mDocumentTreeModel->index(row, 0, folder);
        if (mDocumentTreeModel->isDocument(child) && !mDocumentTreeModel->proxyForIndex(child))
            names[row].clear();
    }
    if (!names.contains(proxy->name(), Qt::CaseSensitive))
        return 1;
    // Without documents mode there is nobody to ask: the new document is dropped.
    QString chosen;
    if (!OvBoardServices::instance()->chooseDocumentName(proxy->name(), names, chosen))
        return 0;
    const int row = names.indexOf(chosen);
    if (row >= 0) {
        // The document replaced goes to the Trash, where the user can still
        // take it back.
        const QModelIndex replaced = mDocumentTreeModel->index(row, 0, folder);
        if (mDocumentTreeModel->isDocument(replaced) && mDocumentTreeModel->proxyForIndex(replaced) != proxy)
            mDocumentTreeModel->moveIndex(replaced, mDocumentTreeModel->trashIndex());
    }
    proxy->setMetaData(OvDocumentProxy::lessonKey, chosen);
    return 1;
}

QString OvPersistenceManager::generateUniqueDocumentPath()
{
    return generateUniqueDocumentPath(mDocumentRepositoryPath);
}

QString OvPersistenceManager::generateUniqueDocumentPath(const QString &baseFolder)
{
    const QString prefix = OvBrand::brandFlag ? QStringLiteral("/KestranoDigital Document %1")
                                                : QStringLiteral("/Tremando Document %1");
    QDateTime time = QDateTime::currentDateTime();
    QString path;
    for (;;) {
        path = baseFolder + prefix.arg(time.toString(QStringLiteral("yyyy-MM-dd hh-mm-ss.zzz")));
        // Two documents made within one millisecond would share a folder.
        if (path != mLastGeneratedPath && !QFileInfo::exists(path))
            break;
        time = time.addMSecs(1);
    }
    mLastGeneratedPath = path;
    return path;
}

QString OvPersistenceManager::createImportFolder(const QString &baseFolder)
{
    return OvFileSystemUtils::createOwnFolder(baseFolder + QLatin1Char('/')
                                              + OvFileSystemUtils::processFolderPrefix(importFolderPrefix));
}

bool OvPersistenceManager::placeImportFolder(const QString &importFolder, const QString &target)
{
    // Within one folder a rename is whole: the document is there or not.
    if (QDir().rename(importFolder, target))
        return true;
    qWarning() << "cannot move the import" << importFolder << "to" << target;
    return false;
}

OvDocumentProxy *OvPersistenceManager::createImportingDocument(const QString &groupName, const QString &name,
                                                               bool withEmptyPage)
{
    if (!verifyRepositoryAccess())
        return nullptr;
    const QString folder = createImportFolder(mDocumentRepositoryPath);
    if (folder.isEmpty())
        return nullptr;
    OvDocumentProxy *document = createDocument(groupName, name, withEmptyPage, folder, 0, true);
    // A name clash the user cancelled took the folder with the document.
    if (!document && QFileInfo::exists(folder))
        OvFileSystemUtils::deleteDir(folder);
    return document;
}

bool OvPersistenceManager::placeImportedDocument(OvDocumentProxy *document)
{
    if (!isImporting(document))
        return false;
    const QString target = generateUniqueDocumentPath();
    if (!placeImportFolder(document->persistencePath(), target))
        return false;
    // Everything that reads or writes the document's files asks the proxy
    // for its folder, so the move is over within this turn of the event loop.
    document->setPersistencePath(target);
    return true;
}

bool OvPersistenceManager::isImporting(const OvDocumentProxy *document)
{
    return document && QFileInfo(document->persistencePath()).fileName().startsWith(importFolderPrefix);
}

void OvPersistenceManager::ensureDocumentPath(OvDocumentProxy *proxy)
{
    if (proxy && proxy->persistencePath().isEmpty())
        proxy->setPersistencePath(generateUniqueDocumentPath());
}

bool OvPersistenceManager::verifyRepositoryAccess()
{
    if (!mRepositoryLost && QFileInfo(mDocumentRepositoryPath).isDir())
        return true;
    // Once lost, the repository stays lost for this run: nothing may
    // re-create it, and the user has been told once.
    if (mRepositoryLost)
        return false;
    mRepositoryLost = true;

    const QString title = tr("Document Repository Loss");
    const QString text = tr("Tremando has lost access to the document repository '%1'. Unfortunately the "
                            "application must shut down to avoid data corruption. Latest changes may be "
                            "lost as well.")
                             .arg(QDir::toNativeSeparators(QDir::cleanPath(mDocumentRepositoryPath)));
    // Before the main window exists (and in programs without one) the
    // notice goes to the debug output.
    if (!OvBoardServices::instance()->warning(title, text))
        qWarning().noquote() << title + ": " + text;
    QCoreApplication::quit();
    return false;
}

void OvPersistenceManager::documentRepositoryChanged(const QString &path)
{
    Q_UNUSED(path);
    verifyRepositoryAccess();
}

QString OvPersistenceManager::pageFilePath(const OvDocumentProxy *proxy, int index) const
{
    return OvDocumentContainer::pageFilePath(proxy->persistencePath(), OvDocumentFolderNames::pageFile, index);
}

int OvPersistenceManager::sceneCount(const OvDocumentProxy *proxy) const
{
    if (!proxy || proxy->persistencePath().isEmpty())
        return 0;
    int count = 0;
    // A title page whose file has not been written yet still counts.
    const bool titlePageMissing = OvDocumentContainer::pageFromSceneIndex(0) == 0 && !QFileInfo::exists(pageFilePath(proxy, 0));
    if (titlePageMissing)
        count = 1;
    while (QFileInfo::exists(pageFilePath(proxy, count)))
        ++count;
    return titlePageMissing && count == 1 ? 0 : count;
}

QString OvPersistenceManager::creationVersion()
{
    QString version = QCoreApplication::applicationVersion();
    version.chop(1);
    return version;
}

OvDocumentProxy *OvPersistenceManager::createDocument(const QString &groupName, const QString &name,
                                                      bool withEmptyPage, const QString &directory,
                                                      int pageCount, bool promptDialogIfExists)
{
    OvDocumentProxy *proxy = nullptr;
    if (!directory.isEmpty()) {
        proxy = new OvDocumentProxy(directory);
        proxy->setPageCount(pageCount);
    } else {
        if (!verifyRepositoryAccess())
            return nullptr;
        proxy = new OvDocumentProxy();
        proxy->setPageCount(0);
    }

    if (!groupName.isEmpty())
        proxy->setMetaData(OvDocumentProxy::subjectKey, groupName);
    if (!name.isEmpty())
        proxy->setMetaData(OvDocumentProxy::lessonKey, name);
    const QString now = toUtcIsoDateTime(QDateTime::currentDateTimeUtc());
    proxy->setMetaData(OvDocumentProxy::versionKey, OvMetadataDcSubsetAdaptor::documentVersion);
    proxy->setMetaData(OvDocumentProxy::updatedAtKey, now);
    proxy->setMetaData(OvDocumentProxy::dateKey, now);
    proxy->setMetaData(OvDocumentProxy::versionCreationKey, creationVersion());

    if (withEmptyPage) {
        createDocumentSceneAt(proxy, 0, true);
    } else {
        ensureDocumentPath(proxy);
        QDir().mkpath(proxy->persistencePath());
    }
    if (!QFileInfo(proxy->persistencePath()).isDir()) {
        qCDebug(lcStorage) << "cannot create document folder" << proxy->persistencePath();
        delete proxy;
        return nullptr;
    }

    if (!promptDialogIfExists || resolveDocumentNameConflict(proxy) == 1) {
        mDocumentTreeModel->addDocument(proxy, QModelIndex());
        emit proxyListChanged();
        return proxy;
    }
    deleteDocument(proxy);
    return nullptr;
}

OvDocumentProxy *OvPersistenceManager::createNewDocument(const QString &groupName, const QString &name,
                                                         bool withEmptyPage, const QString &directory,
                                                         int pageCount, bool promptDialogIfExists)
{
    OvDocumentProxy *proxy =
        createDocument(groupName, name, withEmptyPage, directory, pageCount, promptDialogIfExists);
    if (proxy)
        mDocumentTreeModel->rememberDocument(proxy);
    return proxy;
}

OvDocumentProxy *OvPersistenceManager::createDocumentFromDir(const QString &directory, const QString &groupName,
                                                             const QString &name, bool withEmptyPage,
                                                             bool addTitlePage, bool promptDialogIfExists,
                                                             bool renewPageUuids)
{
    if (!verifyRepositoryAccess())
        return nullptr;
    auto *proxy = new OvDocumentProxy(directory);
    // A document made now is named after the time it is made.
    const QString madeNowName = proxy->name();
    if (!groupName.isEmpty())
        proxy->setMetaData(OvDocumentProxy::subjectKey, groupName);
    if (!name.isEmpty())
        proxy->setMetaData(OvDocumentProxy::lessonKey, name);

    const QMap<QString, QVariant> metadata = OvMetadataDcSubsetAdaptor::load(directory);
    if (!metadata.value(OvDocumentProxy::defaultBackgroundImageKey).toString().isEmpty())
        proxy->setHasDefaultImageBackground(true);
    if (withEmptyPage)
        createDocumentSceneAt(proxy, 0, true);
    if (addTitlePage)
        persistDocumentScene(proxy, mSceneCache.createScene(proxy, 0, false), 0);
    for (auto it = metadata.constBegin(); it != metadata.constEnd(); ++it)
        proxy->setMetaData(it.key(), it.value());
    const QString givenName = OvDocumentTreeModel::showableDocumentName(name);
    placeArrivingDocument(proxy, groupName, givenName.isEmpty() ? madeNowName : givenName);
    proxy->setUuid(QUuid::createUuid());

    proxy->setPageCount(sceneCount(proxy));
    if (!OvMetadataDcSubsetAdaptor::persist(proxy)) {
        delete proxy;
        return nullptr;
    }
    for (int index = 0; renewPageUuids && index < proxy->pageCount(); ++index)
        OvSvgSubsetAdaptor::rewritePageUuid(proxy, index, QUuid::createUuid());

    const QString storedName = proxy->name();
    if (!promptDialogIfExists || resolveDocumentNameConflict(proxy) == 1) {
        // A name the user gave in the name-clash question stays the
        // document's name after a restart.
        if (proxy->name() != storedName && !OvMetadataDcSubsetAdaptor::persist(proxy))
            qWarning() << "cannot write the metadata of" << proxy->persistencePath();
        mDocumentTreeModel->addDocument(proxy, QModelIndex());
        emit proxyListChanged();
        emit documentCreated(proxy);
        return proxy;
    }
    deleteDocument(proxy);
    return nullptr;
}

OvDocumentProxy *OvPersistenceManager::persistDocumentMetadata(OvDocumentProxy *document)
{
    const bool written = OvMetadataDcSubsetAdaptor::persist(document);
    emit documentMetadataChanged(document);
    return written ? document : nullptr;
}

OvDocumentProxy *OvPersistenceManager::duplicateDocument(OvDocumentProxy *source)
{
    if (!source || !verifyRepositoryAccess())
        return nullptr;
    if (!QFileInfo(source->persistencePath()).isDir()) {
        qCDebug(lcStorage) << "does not exist" << source->persistencePath();
        return nullptr;
    }
    auto *copy = new OvDocumentProxy();
    ensureDocumentPath(copy);
    const QString copyPath = copy->persistencePath();

    if (!OvFileSystemUtils::copyDir(source->persistencePath(), copyPath)) {
        qCDebug(lcStorage) << "can't copy dir" << source->persistencePath() << "to" << copyPath;
        OvFileSystemUtils::deleteDir(copyPath);
        delete copy;
        return nullptr;
    }
    for (int index = 0; index < source->pageCount(); ++index) {
        const QUuid uuid = QUuid::createUuid();
        if (!OvSvgSubsetAdaptor::rewritePageUuid(source, index, uuid))
            continue;
        // A loaded page takes its new identity too: saved later with the old
        // one, it would share the identity of its copy.
        if (OvGraphicsScene *scene = mSceneCache.QHash::value(OvSceneCacheID(source, index)))
            scene->setUuid(uuid);
    }

    const QHash<QString, QVariant> metadata = source->metaDatas();
    for (auto it = metadata.constBegin(); it != metadata.constEnd(); ++it)
        copy->setMetaData(it.key(), it.value());
    copy->setMetaData(OvDocumentProxy::lessonKey,
                      source->metaData(OvDocumentProxy::lessonKey).toString() + QLatin1Char(' ') + tr("(copy)"));
    copy->setUuid(QUuid::createUuid());
    copy->setMetaData(OvDocumentProxy::versionCreationKey, creationVersion());
    if (!copy->metaData(OvDocumentProxy::defaultBackgroundImageKey).toString().isEmpty())
        copy->setHasDefaultImageBackground(true);

    // Without its own metadata the copy would carry the source's name and
    // identity into the next start.
    if (!OvMetadataDcSubsetAdaptor::persist(copy)) {
        OvFileSystemUtils::deleteDir(copyPath);
        delete copy;
        return nullptr;
    }
    emit documentMetadataChanged(copy);
    copy->setPageCount(sceneCount(copy));
    emit proxyListChanged();
    emit documentCreated(copy);
    return copy;
}

void OvPersistenceManager::deleteDocument(OvDocumentProxy *document)
{
    if (!document || !verifyRepositoryAccess())
        return;
    emit documentWillBeDeleted(document);
    const QString path = document->persistencePath();
    // Only document folders of the repository are removed from disk.
    if (isSubPathOf(path, mDocumentRepositoryPath) && QDir::cleanPath(path) != QDir::cleanPath(mDocumentRepositoryPath))
        OvFileSystemUtils::deleteDir(path);
    else if (!path.isEmpty())
        qCDebug(lcStorage) << "not deleting" << path << "outside the document repository";
    mSceneCache.removeAllScenes(document);
    // The tree shows only documents that exist.
    mDocumentTreeModel->removeDocument(document);
    document->deleteLater();
}

bool OvPersistenceManager::isEmpty(OvDocumentProxy *document)
{
    if (!document)
        return true;
    if (document->pageCount() > 1)
        return false;
    // Unsaved content of a cached first page counts too.
    if (OvGraphicsScene *cached = mSceneCache.QHash::value(OvSceneCacheID(document, 0)))
        return cached->isEmpty();
    OvGraphicsScene *scene = OvSvgSubsetAdaptor::loadScene(document, 0);
    if (!scene)
        return true;
    const bool empty = scene->isEmpty();
    delete scene;
    return empty;
}

void OvPersistenceManager::purgeEmptyDocuments()
{
    static const QStringList titlePageKeys = {
        OvDocumentProxy::sessionTitleKey,   OvDocumentProxy::sessionAuthorsKey,
        OvDocumentProxy::sessionObjectivesKey, OvDocumentProxy::sessionKeywordsKey,
        OvDocumentProxy::sessionGradeLevelKey, OvDocumentProxy::sessionSubjectsKey,
        OvDocumentProxy::sessionTypeKey};

    QList<OvDocumentProxy *> emptyDocuments;
    for (OvDocumentProxy *proxy : mDocumentTreeModel->newDocuments()) {
        if (!isEmpty(proxy) || !proxy->teacherGuideFiles().isEmpty())
            continue;
        bool hasTitlePage = false;
        for (const QString &key : titlePageKeys)
            hasTitlePage = hasTitlePage || !proxy->metaData(key).toString().isEmpty();
        if (!hasTitlePage)
            emptyDocuments.append(proxy);
    }
    for (OvDocumentProxy *proxy : emptyDocuments)
        deleteDocument(proxy);
}

bool OvPersistenceManager::writeFoldersXml()
{
    // A lost repository is not made again, not even for this file.
    if (mRepositoryLost)
        return false;
    // Folders without documents are known from this file alone until the
    // scan has ended: written before, it would lose them.
    finishRepositoryScan();
    return OvFoldersXmlAdaptor::write(mDocumentTreeModel, mFoldersXmlStorageName);
}

bool OvPersistenceManager::persistDocumentFolder(OvDocumentProxy *proxy)
{
    if (!verifyRepositoryAccess())
        return false;
    ensureDocumentPath(proxy);
    if (!QDir().mkpath(proxy->persistencePath()))
        return false;
    return !proxy->isModified() || OvMetadataDcSubsetAdaptor::persist(proxy);
}

