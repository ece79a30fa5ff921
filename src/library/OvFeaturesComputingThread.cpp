#include "library/OvFeaturesComputingThread.h"

#include "app/OvLogging.h"
#include "library/OvFeaturesController.h"


#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include <cerrno>
#include <cstring>

namespace {

// The thumbnail companions the library writes next to imported files.
const QString thumbnailMarker = QStringLiteral(".thumbnail.");
// A hand-over holds at most this many elements and waits at most this long,
// so that the lists fill while the user watches.
constexpr int batchSize = 128;
constexpr qint64 batchMilliseconds = 25;

bool isSubVirtualPath(const QString &path, const QString &prefix)
{
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}

} // namespace

OvFeaturesComputingThread::OvFeaturesComputingThread(QObject *parent)
    : QThread(parent)
{
    qRegisterMetaType<OvFeature>("OvFeature");
    qRegisterMetaType<QList<OvFeature>>("QList<OvFeature>");
}

OvFeaturesComputingThread::~OvFeaturesComputingThread()
{
    {
        QMutexLocker locker(&mMutex);
        mAbort.storeRelease(1);
        mWakeCondition.wakeOne();
    }
    wait();
}

void OvFeaturesComputingThread::requestScan(const QList<sFeatureCategory> &categories, const Favorites &favorites,
                                            const QList<sFeatureCategory> &extraRecords, int request)
{
    QMutexLocker locker(&mMutex);
    mRequest.categories = categories;
    mRequest.favorites = favorites;
    mRequest.extraRecords = extraRecords;
    mRequest.number = request;
    if (isRunning()) {
        mRestart.storeRelease(1);
        mWakeCondition.wakeOne();
    } else {
        start(QThread::LowPriority);
    }
}

bool OvFeaturesComputingThread::stopRequested() const
{
    return mAbort.loadAcquire() || mRestart.loadAcquire();
}

void OvFeaturesComputingThread::run()
{
    for (;;) {
        Request request;
        {
            QMutexLocker locker(&mMutex);
            if (mAbort.loadAcquire())
                return;
            request = mRequest;
            mRestart.storeRelease(0);
        }
        emit requestTaken(request.number);

        // One walk of the disk: the count lists the folders, the scan sends
        // what the count listed.
        int count = 0;
        QList<Listing> listings;
        for (const sFeatureCategory &category : qAsConst(request.categories)) {
            Listing listing;
            for (int kind : {sFeatureCategory::ApplicationFolder, sFeatureCategory::UserFolder}) {
                listing.append(category.folders.contains(kind)
                                   ? listFolder(category.folders.value(kind).toLocalFile(), count)
                                   : QList<Entry>());
            }
            listings.append(listing);
        }
        mBatch.clear();
        mBatchCounted = 0;
        mExtraRecordPaths.clear();
        for (const sFeatureCategory &record : qAsConst(request.extraRecords))
            mExtraRecordPaths << record.element.fullVirtualPath();
        if (!stopRequested()) {
            emit maxFilesCountEvaluated(count);
            emit scanStarted();
            for (int kind : {sFeatureCategory::ApplicationFolder, sFeatureCategory::UserFolder}) {
                for (int i = 0; i < request.categories.size() && !stopRequested(); ++i) {
                    const sFeatureCategory &category = request.categories.at(i);
                    emit scanCategory(category.element.displayName());
                    if (category.folders.contains(kind))
                        scanFolder(listings.at(i).at(kind), category.element.fullVirtualPath(), request.favorites,
                                   category.permissionsFor(kind), request.extraRecords,
                                   kind == sFeatureCategory::ApplicationFolder);
                }
            }
            if (!stopRequested())
                sendBatch();
            emit scanFinished();
        }

        QMutexLocker locker(&mMutex);
        if (mAbort.loadAcquire())
            return;
        if (!mRestart.loadAcquire())
            mWakeCondition.wait(&mMutex);
    }
}

QList<OvFeaturesComputingThread::Entry> OvFeaturesComputingThread::listFolder(const QString &folder, int &count) const
{
    QList<Entry> entries;
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return entries;
    const QString base = QDir::cleanPath(folderInfo.absoluteFilePath());
    QList<QPair<QString, bool>> listing;
    if (!readFolder(base, listing)) {
        qWarning().noquote() << "The library cannot read the folder" << folder << "(" << ::strerror(errno)
                             << "); its content is not listed.";
        return entries;
    }
    for (const QPair<QString, bool> &item : qAsConst(listing)) {
        if (stopRequested())
            break;
        const QString &fileName = item.first;
        if (fileName.contains(thumbnailMarker))
            continue;
        Entry entry{base + QLatin1Char('/') + fileName, fileName,
                    OvFeaturesController::listedElementType(fileName, item.second), {}};
        if (entry.type != OvFeatureElementType::Invalid)
            ++count;
        if (entry.type == OvFeatureElementType::Folder)
            entry.children = listFolder(entry.path, count);
        entries.append(entry);
    }
    return entries;
}

bool OvFeaturesComputingThread::readFolder(const QString &folder, QList<QPair<QString, bool>> &entries)
{
    const QByteArray path = QFile::encodeName(folder);
    DIR *directory = ::opendir(path.constData());
    if (!directory)
        return false;
    while (const dirent *entry = ::readdir(directory)) {
        // Hidden entries, "." and ".." are never shown.
        if (entry->d_name[0] == '.')
            continue;
        unsigned char kind = entry->d_type;
        if (kind == DT_UNKNOWN) {
            struct stat status;
            if (::fstatat(::dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            kind = S_ISDIR(status.st_mode) ? DT_DIR : (S_ISREG(status.st_mode) ? DT_REG : DT_UNKNOWN);
        }
        // Links and special files are not the library's.
        if (kind == DT_DIR || kind == DT_REG)
            entries.append(qMakePair(QFile::decodeName(entry->d_name), kind == DT_DIR));
    }
    ::closedir(directory);
    // Folders first, each group by name as the file system spells it.
    std::sort(entries.begin(), entries.end(), [](const QPair<QString, bool> &a, const QPair<QString, bool> &b) {
        if (a.second != b.second)
            return a.second;
        return a.first < b.first;
    });
    return true;
}

int OvFeaturesComputingThread::adjustedPermissions(const QString &virtualDirectory, const QString &name,
                                                   int permissions,
                                                   const QList<sFeatureCategory> &extraRecords) const
{
    for (int i = 0; i < extraRecords.size(); ++i) {
        const QString &recordPath = mExtraRecordPaths.at(i);
        // Most elements lie apart from every record: told without making
        // their path.
        if (!recordPath.startsWith(virtualDirectory) && !virtualDirectory.startsWith(recordPath))
            continue;
        const QString virtualPath = virtualDirectory + QLatin1Char('/') + name;
        if (!isSubVirtualPath(virtualPath, recordPath))
            continue;
        const sFeatureCategory &record = extraRecords.at(i);
        qCDebug(lcLibrary) << "catched";
        qCDebug(lcLibrary) << "ext" << recordPath << "test" << virtualPath;
        permissions = virtualPath.size() == recordPath.size() ? record.element.permissions()
                                                              : record.permissionsFor(sFeatureCategory::UserFolder);
    }
    return permissions;
}

void OvFeaturesComputingThread::scanFolder(const QList<Entry> &entries, const QString &virtualPath,
                                           const Favorites &favorites, int permissions,
                                           const QList<sFeatureCategory> &extraRecords, bool translated)
{
    for (const Entry &entry : entries) {
        if (stopRequested())
            return;
        const QImage thumbnail = OvFeaturesController::scanThumbnail(entry.path, entry.type);
        QString displayName = entry.fileName;
        if (translated) {
            const QByteArray key = entry.fileName.toUtf8();
            displayName = QCoreApplication::translate("OvFeaturesController", key.constData());
        }
        const QUrl fullPath = QUrl::fromLocalFile(entry.path);
        if (mBatch.isEmpty())
            mBatchAge.start();
        mBatch.append(OvFeature(virtualPath, entry.fileName, thumbnail, displayName, fullPath, entry.type,
                                adjustedPermissions(virtualPath, entry.fileName, permissions, extraRecords)));
        ++mBatchCounted;
        mBatchPath = entry.path;

        if (favorites.second.contains(fullPath)) {
            const sFeatureCategory &record = favorites.first;
            mBatch.append(OvFeature(record.element.fullVirtualPath(), entry.fileName, thumbnail, entry.fileName,
                                    fullPath, entry.type, record.permissionsFor(sFeatureCategory::ApplicationFolder)));
        }
        if (mBatch.size() >= batchSize || mBatchAge.elapsed() >= batchMilliseconds)
            sendBatch();
        if (entry.type == OvFeatureElementType::Folder)
            scanFolder(entry.children, virtualPath + QLatin1Char('/') + entry.fileName, favorites, permissions,
                       extraRecords, translated);
    }
}

void OvFeaturesComputingThread::sendBatch()
{
    if (mBatch.isEmpty())
        return;
    emit sendFeatures(mBatch, mBatchCounted);
    emit scanPath(mBatchPath);
    mBatch.clear();
    mBatchCounted = 0;
}
