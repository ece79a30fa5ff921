#pragma once

#include "library/OvFeature.h"
#include "library/sFeatureCategory.h"

#include <QAtomicInt>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <QUrl>
#include <QVector>
#include <QWaitCondition>

#include <memory>
#include <vector>

// The library's scan: walks the folders behind the categories, building an
// element for every file and folder it finds, and sends them to the main
// thread once their number is known, a few at a time (one hand-over per
// element would cost the main thread more than the walk itself). It works on copies of the request only. A request during a scan
// ends that scan and is scanned right after it; the thread waits between
// requests and ends only when it is destroyed, which stops a scan at the
// next entry.
class OvFeaturesComputingThread : public QThread
{
    Q_OBJECT

public:
    using Favorites = QPair<sFeatureCategory, QSet<QUrl>>;

    explicit OvFeaturesComputingThread(QObject *parent = nullptr);
    ~OvFeaturesComputingThread() override;

    // Called in the main thread; request numbers the request, which the
    // thread names again (requestTaken) when it starts on it.
    void requestScan(const QList<sFeatureCategory> &categories, const Favorites &favorites,
                     const QList<sFeatureCategory> &extraRecords, int request = 0);
    // Starts the thread before the first request, which it then waits
    // for: it gets going while the caller builds what the scan is for.
    void startWaiting();
    // Starts the threads that help every scan of the process, without
    // waiting for them: started while the program sets itself up, they wait
    // for the first scan instead of that scan waiting for them to start.
    static void prepareHelpers();

signals:
    void requestTaken(int request);
    void maxFilesCountEvaluated(int count);
    void scanStarted();
    void scanFinished();
    void scanCategory(const QString &displayName);
    // Elements found, in the order found; counted of them are entries of
    // the folders, the others copies under the Favorites category.
    void sendFeatures(const QList<OvFeature> &elements, int counted);
    // The local path of the last entry sent.
    void scanPath(const QString &path);

protected:
    void run() override;

private:
    struct Request
    {
        QList<sFeatureCategory> categories;
        Favorites favorites;
        QList<sFeatureCategory> extraRecords;
        int number = 0;
    };
    // An entry found, its element not made yet.
    struct Entry
    {
        QString path;
        QString fileName;
        OvFeatureElementType type;
        // Shared by the entries of one folder.
        QString virtualPath;
    };
    // A part of a folder tree, in the order the scan sends it: first its
    // entries, read before the count is known, then their elements, made
    // after it, in hand-overs of at most a batch, each sent as it was built.
    struct Listing
    {
        std::vector<Entry> entries;
        // The entries of a kind the library knows, as the progress counts them.
        int count = 0;
        QList<QList<OvFeature>> batches;
        // How many elements of each batch are entries of the folders (the
        // others copies under the Favorites category).
        QVector<int> counted;
    };
    // What is alike for every element of one folder kind of one category.
    struct Scope
    {
        const Favorites &favorites;
        const QList<sFeatureCategory> &extraRecords;
        int permissions;
        bool translated;
    };

    bool stopRequested() const;
    // The parts of a category's folder tree, in the order sent: the
    // sub-folders of the top folder are read side by side, as one folder
    // alone is read no faster than the system lists it.
    std::vector<Listing> listTree(const QString &folder, const QString &virtualPath);
    // Numbered pieces of work, taken in turn by the scan thread and by the
    // helpers it recruits.
    struct Runs;
    // Does the next run nobody took yet; false when all are taken.
    static bool takeRun(const std::shared_ptr<Runs> &runs);
    // Returns when that run is done, doing those up to it that nobody took.
    static void awaitRun(const std::shared_ptr<Runs> &runs, size_t run);
    // A sub-folder left for later.
    struct Folder
    {
        QString path;
        QString fileName;
    };
    // The entries of a folder and of those below, appended to the listing;
    // with subFolders, the sub-folders are only named there.
    void listFolder(const QString &folder, const QString &virtualPath, Listing &listing,
                    std::vector<Folder> *subFolders = nullptr) const;
    static void appendEntry(Listing &listing, const QString &path, const QString &fileName, OvFeatureElementType type,
                            const QString &virtualPath);
    // The elements of a listing's entries.
    void buildListing(Listing &listing, const Scope &scope) const;
    // The element of one entry, and its copy under Favorites if it is a
    // favourite; the names of the program's own folders are looked up among
    // its translations, the user's are shown as they are.
    void appendElement(Listing &listing, const Entry &entry, const Scope &scope) const;
    // The files and sub-folders of a folder (a sub-folder's flag set), folders
    // first, each group by name, without hidden entries, links and special
    // files, read straight from the directory: the kind of an entry comes
    // with its name, so a folder of thousands of files is read as fast as the
    // system lists it. False, with errno set, when the folder cannot be read.
    static bool readFolder(const QString &folder, QList<QPair<QString, bool>> &entries);
    // A listing's elements go to the main thread, a few at a time.
    void sendListing(const Listing &listing);
    // The elements found since the last hand-over go to the main thread.
    void sendBatch();
    // The permissions of the element of that name in that virtual directory.
    int adjustedPermissions(const QString &virtualDirectory, const QString &name, int permissions,
                            const QList<sFeatureCategory> &extraRecords) const;

    QMutex mMutex;
    QWaitCondition mWakeCondition;
    Request mRequest;
    // A request is stored that the thread has not taken yet.
    bool mRequested = false;
    QAtomicInt mRestart;
    QAtomicInt mAbort;
    // The scan's own: the elements not handed over yet.
    QList<OvFeature> mBatch;
    int mBatchCounted = 0;
    QElapsedTimer mBatchAge;
    // The full virtual paths of the extra records of the scan under way.
    QStringList mExtraRecordPaths;
};
