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
#include <QWaitCondition>

// The library's scan: walks the folders behind the categories and sends an
// element for every file and folder it finds to the main thread, as it finds
// them, a few at a time (one hand-over per element would cost the main
// thread more than the walk itself). It works on copies of the request only. A request during a scan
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
    // One entry of a folder as the count found it.
    struct Entry
    {
        QString path;
        QString fileName;
        OvFeatureElementType type;
        QList<Entry> children;
    };
    struct Request
    {
        QList<sFeatureCategory> categories;
        Favorites favorites;
        QList<sFeatureCategory> extraRecords;
        int number = 0;
    };
    // What the count found in the folders of one category of one kind.
    using Listing = QList<QList<Entry>>;

    bool stopRequested() const;
    // The entries of a folder tree, in the order the scan sends them; the
    // number counted grows by those the count includes.
    QList<Entry> listFolder(const QString &folder, int &count) const;
    // The files and sub-folders of a folder (a sub-folder's flag set), folders
    // first, each group by name, without hidden entries, links and special
    // files, read straight from the directory: the kind of an entry comes
    // with its name, so a folder of thousands of files is read as fast as the
    // system lists it. False, with errno set, when the folder cannot be read.
    static bool readFolder(const QString &folder, QList<QPair<QString, bool>> &entries);
    // The elements of a folder's entries and of those below; the names of
    // the program's own folders are looked up among its translations, the
    // user's are shown as they are.
    void scanFolder(const QList<Entry> &entries, const QString &virtualPath, const Favorites &favorites,
                    int permissions, const QList<sFeatureCategory> &extraRecords, bool translated);
    // The elements found since the last hand-over go to the main thread.
    void sendBatch();
    // The permissions of the element of that name in that virtual directory.
    int adjustedPermissions(const QString &virtualDirectory, const QString &name, int permissions,
                            const QList<sFeatureCategory> &extraRecords) const;

    QMutex mMutex;
    QWaitCondition mWakeCondition;
    Request mRequest;
    QAtomicInt mRestart;
    QAtomicInt mAbort;
    // The scan's own: the elements not handed over yet.
    QList<OvFeature> mBatch;
    int mBatchCounted = 0;
    QString mBatchPath;
    QElapsedTimer mBatchAge;
    // The full virtual paths of the extra records of the scan under way.
    QStringList mExtraRecordPaths;
};
