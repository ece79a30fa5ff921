#include "library/OvFeaturesComputingThread.h"

#include "app/OvLogging.h"
#include "library/OvFeaturesController.h"


#include <QCoreApplication>
#include <QDir>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThreadPool>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include <cerrno>
#include <cstring>

namespace {

// The thumbnail companions the library writes next to imported files.
const QString thumbnailMarker = QStringLiteral(".thumbnail.");
// A hand-over holds at most this many elements and waits at most this long,
// so that the lists fill while the user watches.
constexpr int batchSize = 128;
constexpr qint64 batchMilliseconds = 25;
constexpr int smallBatch = 16;

bool isSubVirtualPath(const QString &path, const QString &prefix)
{
    return path == prefix || path.startsWith(prefix + QLatin1Char('/'));
}

// The URL of a local file, equal to what QUrl::fromLocalFile makes. The scan
// makes one for each of thousands of entries: an absolute path without "%"
// has nothing of its own to escape, so it is set as it is, which spares the
// search for "%" that the toolkit prepares anew for every path.
QUrl localFileUrl(const QString &path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1String("//")) || path.contains(QLatin1Char('%')))
        return QUrl::fromLocalFile(path);
    static const QString fileScheme = QStringLiteral("file");
    QUrl url;
    url.setScheme(fileScheme);
    url.setPath(path, QUrl::TolerantMode);
    return url;
}

// The helpers of every scan of the process: their threads outlive a scan,
// so that the next one, like a first one whose helpers were started ahead,
// finds them waiting. A helper touches nothing but the runs it was started
// for, which it shares, so it may come after its scan has gone.
QThreadPool &helperPool()
{
    static QThreadPool pool;
    return pool;
}

// The helpers started ahead: each starts the next and waits until all are
// there, so that no thread is taken again for the next one, and the pool
// holds as many as a scan may recruit.
struct Gathering
{
    QMutex mutex;
    QWaitCondition complete;
    int started = 0;
    int count = 0;
};
// A helper waits no longer for the others: the pool may be busy meanwhile.
constexpr unsigned long gatheringMilliseconds = 2000;

void gatherHelper(const std::shared_ptr<Gathering> &gathering)
{
    QMutexLocker locker(&gathering->mutex);
    if (++gathering->started < gathering->count) {
        locker.unlock();
        helperPool().start([gathering] { gatherHelper(gathering); });
        locker.relock();
    }
    gathering->complete.wakeAll();
    while (gathering->started < gathering->count) {
        if (!gathering->complete.wait(&gathering->mutex, gatheringMilliseconds))
            return;
    }
}

} // namespace

void OvFeaturesComputingThread::prepareHelpers()
{
    const auto gathering = std::make_shared<Gathering>();
    gathering->count = helperPool().maxThreadCount();
    helperPool().start([gathering] { gatherHelper(gathering); });
}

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
    mRequested = true;
    if (isRunning()) {
        mRestart.storeRelease(1);
        mWakeCondition.wakeOne();
    } else {
        start(QThread::LowPriority);
    }
}

void OvFeaturesComputingThread::startWaiting()
{
    QMutexLocker locker(&mMutex);
    if (!isRunning())
        start(QThread::LowPriority);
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
            while (!mRequested && !mAbort.loadAcquire())
                mWakeCondition.wait(&mMutex);
            if (mAbort.loadAcquire())
                return;
            request = mRequest;
            mRequested = false;
            mRestart.storeRelease(0);
        }
        emit requestTaken(request.number);

        // The folders are read first: their count goes out before the
        // first element. The elements are made after it, side by side, and
        // each part goes to the main thread as soon as it and those before
        // it are made, so that the list fills while the rest is made.
        mExtraRecordPaths.clear();
        for (const sFeatureCategory &record : qAsConst(request.extraRecords))
            mExtraRecordPaths << record.element.fullVirtualPath();
        int count = 0;
        const int kinds[] = {sFeatureCategory::ApplicationFolder, sFeatureCategory::UserFolder};
        QList<QVector<std::vector<Listing>>> listings;
        for (const sFeatureCategory &category : qAsConst(request.categories)) {
            QVector<std::vector<Listing>> listing;
            for (int kind : kinds) {
                listing.append(category.folders.contains(kind)
                                   ? listTree(category.folders.value(kind).toLocalFile(),
                                              category.element.fullVirtualPath())
                                   : std::vector<Listing>());
                for (const Listing &part : listing.last())
                    count += part.count;
            }
            listings.append(listing);
        }
        mBatch.clear();
        mBatchCounted = 0;
        if (!stopRequested()) {
            emit maxFilesCountEvaluated(count);
            emit scanStarted();
            // Every part in the order sent, with what its elements share.
            struct Part
            {
                Listing *listing;
                Scope scope;
            };
            std::vector<Part> parts;
            for (int kind : kinds) {
                for (int i = 0; i < request.categories.size(); ++i) {
                    const Scope scope{request.favorites, request.extraRecords,
                                      request.categories.at(i).permissionsFor(kind),
                                      kind == sFeatureCategory::ApplicationFolder};
                    for (Listing &part : listings[i][kind])
                        parts.push_back({&part, scope});
                }
            }
            const auto building = std::make_shared<Runs>(
                parts.size(), [this, &parts](size_t part) { buildListing(*parts[part].listing, parts[part].scope); });
            size_t part = 0;
            for (int kind : kinds) {
                for (int i = 0; i < request.categories.size() && !stopRequested(); ++i) {
                    emit scanCategory(request.categories.at(i).element.displayName());
                    for (size_t k = 0; k < listings.at(i).at(kind).size() && !stopRequested(); ++k, ++part) {
                        awaitRun(building, part);
                        sendListing(*parts[part].listing);
                    }
                }
            }
            // What the helpers still make belongs to this scan.
            for (size_t run = 0; run < parts.size(); ++run)
                awaitRun(building, run);
            if (!stopRequested())
                sendBatch();
            // The list holds the elements now: their copies here go first.
            emit scanFinished();
        }
    }
}

// A run never waits for a helper that is slow to come: whoever is free takes
// the next one. A helper that comes when every run is taken leaves at once,
// touching nothing but this.
struct OvFeaturesComputingThread::Runs
{
    Runs(size_t count, std::function<void(size_t)> work)
        : count(count)
        , work(std::move(work))
        , done(count, false)
    { }

    const size_t count;
    const std::function<void(size_t)> work;
    std::atomic<size_t> next{0};
    std::atomic<int> helpers{0};
    QMutex mutex;
    QWaitCondition finished;
    std::vector<bool> done;
};

std::vector<OvFeaturesComputingThread::Listing> OvFeaturesComputingThread::listTree(const QString &folder,
                                                                                    const QString &virtualPath)
{
    std::vector<Listing> parts;
    const QFileInfo folderInfo(folder);
    if (!folderInfo.isDir())
        return parts;
    // The sub-folders are read side by side, a run of neighbours at a time,
    // so that the hand-overs stay full; the top folder's files follow them.
    std::vector<Folder> folders;
    Listing files;
    listFolder(QDir::cleanPath(folderInfo.absoluteFilePath()), virtualPath, files, &folders);
    const size_t runs = std::min(folders.size(), size_t(2 * std::max(1, helperPool().maxThreadCount())));
    parts.resize(runs);
    if (runs > 0) {
        const auto reading = std::make_shared<Runs>(runs, [this, &folders, &virtualPath, &parts, runs](size_t run) {
            const size_t first = folders.size() * run / runs;
            const size_t last = folders.size() * (run + 1) / runs;
            for (size_t i = first; i < last && !stopRequested(); ++i) {
                const Folder &folder = folders[i];
                appendEntry(parts[run], folder.path, folder.fileName, OvFeatureElementType::Folder, virtualPath);
                listFolder(folder.path, virtualPath + QLatin1Char('/') + folder.fileName, parts[run]);
            }
        });
        for (size_t run = 0; run < runs; ++run)
            awaitRun(reading, run);
    }
    parts.push_back(std::move(files));
    return parts;
}

bool OvFeaturesComputingThread::takeRun(const std::shared_ptr<Runs> &runs)
{
    // One more helper for the runs not taken yet, while there are more of
    // them than helpers: so the helpers double as long as the work lasts,
    // each started by one already at work. It is started before a run is
    // taken, so that no run taken waits for it.
    const size_t next = runs->next.load();
    if (next >= runs->count)
        return false;
    const int left = int(std::min(runs->count - next - 1, size_t(helperPool().maxThreadCount())));
    int helpers = runs->helpers.load();
    while (helpers < left) {
        if (runs->helpers.compare_exchange_weak(helpers, helpers + 1)) {
            helperPool().start([runs] {
                while (takeRun(runs)) { }
            });
            break;
        }
    }
    const size_t run = runs->next.fetch_add(1);
    if (run >= runs->count)
        return false;
    runs->work(run);
    QMutexLocker locker(&runs->mutex);
    runs->done[run] = true;
    runs->finished.wakeAll();
    return true;
}

void OvFeaturesComputingThread::awaitRun(const std::shared_ptr<Runs> &runs, size_t run)
{
    // Until someone took it, the run is done here; then its turn is waited
    // for, so that what was made goes on at once.
    for (;;) {
        {
            QMutexLocker locker(&runs->mutex);
            if (runs->done[run])
                return;
        }
        if (runs->next.load() > run || !takeRun(runs))
            break;
    }
    QMutexLocker locker(&runs->mutex);
    while (!runs->done[run])
        runs->finished.wait(&runs->mutex);
}

void OvFeaturesComputingThread::listFolder(const QString &folder, const QString &virtualPath, Listing &listing,
                                           std::vector<Folder> *subFolders) const
{
    QList<QPair<QString, bool>> items;
    if (!readFolder(folder, items)) {
        qWarning().noquote() << "The library cannot read the folder" << folder << "(" << ::strerror(errno)
                             << "); its content is not listed.";
        return;
    }
    for (const QPair<QString, bool> &item : qAsConst(items)) {
        if (stopRequested())
            return;
        const QString &fileName = item.first;
        if (fileName.contains(thumbnailMarker))
            continue;
        const OvFeatureElementType type = OvFeaturesController::listedElementType(fileName, item.second);
        const QString path = folder + QLatin1Char('/') + fileName;
        if (type == OvFeatureElementType::Folder && subFolders) {
            subFolders->push_back({path, fileName});
            continue;
        }
        appendEntry(listing, path, fileName, type, virtualPath);
        if (type == OvFeatureElementType::Folder)
            listFolder(path, virtualPath + QLatin1Char('/') + fileName, listing);
    }
}

void OvFeaturesComputingThread::appendEntry(Listing &listing, const QString &path, const QString &fileName,
                                            OvFeatureElementType type, const QString &virtualPath)
{
    if (type != OvFeatureElementType::Invalid)
        ++listing.count;
    listing.entries.push_back({path, fileName, type, virtualPath});
}

void OvFeaturesComputingThread::buildListing(Listing &listing, const Scope &scope) const
{
    for (const Entry &entry : listing.entries) {
        if (stopRequested())
            return;
        appendElement(listing, entry, scope);
    }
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

void OvFeaturesComputingThread::appendElement(Listing &listing, const Entry &entry, const Scope &scope) const
{
    const QString &path = entry.path;
    const QString &fileName = entry.fileName;
    const OvFeatureElementType type = entry.type;
    const QString &virtualPath = entry.virtualPath;
    const OvFeaturePicture thumbnail = OvFeaturesController::scanThumbnail(path, type);
    QString displayName = fileName;
    if (scope.translated) {
        const QByteArray key = fileName.toUtf8();
        displayName = QCoreApplication::translate("OvFeaturesController", key.constData());
    }
    const QUrl fullPath = localFileUrl(path);
    // A favourite's copy goes in the batch of its entry.
    if (listing.batches.isEmpty() || listing.batches.last().size() >= batchSize) {
        listing.batches.append(QList<OvFeature>());
        listing.counted.append(0);
    }
    QList<OvFeature> &batch = listing.batches.last();
    batch.append(OvFeature(virtualPath, fileName, thumbnail, displayName, fullPath, type,
                           adjustedPermissions(virtualPath, fileName, scope.permissions, scope.extraRecords)));
    ++listing.counted.last();
    if (scope.favorites.second.contains(fullPath)) {
        const sFeatureCategory &record = scope.favorites.first;
        batch.append(OvFeature(record.element.fullVirtualPath(), fileName, thumbnail, fileName, fullPath, type,
                               record.permissionsFor(sFeatureCategory::ApplicationFolder)));
    }
}

void OvFeaturesComputingThread::sendListing(const Listing &listing)
{
    for (int i = 0; i < listing.batches.size() && !stopRequested(); ++i) {
        const QList<OvFeature> &batch = listing.batches.at(i);
        // A large batch goes as it is; small ones (the files of small
        // folders) are gathered, so that the main thread is not called for
        // every few.
        if (batch.size() >= smallBatch) {
            sendBatch();
            emit sendFeatures(batch, listing.counted.at(i));
            emit scanPath(batch.last().fullPath().toLocalFile());
            continue;
        }
        if (mBatch.isEmpty())
            mBatchAge.start();
        mBatch.append(batch);
        mBatchCounted += listing.counted.at(i);
        if (mBatch.size() >= batchSize || mBatchAge.elapsed() >= batchMilliseconds)
            sendBatch();
    }
}

void OvFeaturesComputingThread::sendBatch()
{
    if (mBatch.isEmpty())
        return;
    emit sendFeatures(mBatch, mBatchCounted);
    emit scanPath(mBatch.last().fullPath().toLocalFile());
    mBatch.clear();
    mBatchCounted = 0;
}
