/*
 * Checks the thread that scans folders for library elements, using real files made in a temporary
 * folder. The tests describe categories with small helpers, ask for a scan and compare what comes
 * back with the tree they wrote. Elements are caught inside the scan thread through a direct
 * connection and kept under a mutex, while announcements pass through a relay object into the
 * test's thread, where spies record them. That second path needs a running event loop, so the
 * tests wait with QSignalSpy::wait or the QTRY macros before they compare. Two tests create a
 * controller instead and let it start the scan itself.
 */
#include "LibraryFixture.h"

#include "library/OvFeaturesComputingThread.h"

#include <QElapsedTimer>

namespace {

// A category over folders of the test, as the controller builds one.
sFeatureCategory category(const QString &virtualPath, const QString &applicationFolder, const QString &userFolder,
                          int applicationPermissions = 0, int userPermissions = 3)
{
    // An empty path leaves its kind out of the map, so a category can have an application folder,
    // a user folder, both or neither. The permissions below are given for both kinds in every
    // case.
    QMap<int, QUrl> folders;
    if (!applicationFolder.isEmpty())
        folders.insert(sFeatureCategory::ApplicationFolder, QUrl::fromLocalFile(applicationFolder));
    if (!userFolder.isEmpty())
        folders.insert(sFeatureCategory::UserFolder, QUrl::fromLocalFile(userFolder));
    // The display name is the last part of the virtual path: "/root/Pictures" gives "Pictures".
    // The final 2 is the permission of the category's own element, apart from the two per-kind
    // values, and webFolderGetsItsOwnPermissions expects it back.
    const OvFeature element(virtualPath, QImage(), virtualPath.section(QLatin1Char('/'), -1), QUrl(),
                            OvFeatureElementType::Category, 2);
    return sFeatureCategory(element, folders,
                            {{sFeatureCategory::ApplicationFolder, applicationPermissions},
                             {sFeatureCategory::UserFolder, userPermissions}});
}

// The pair holds the category that receives the copies and the set of addresses to copy. With the
// set empty no element is doubled; favouriteIsSentTwice starts from this value and inserts one
// address into it.
OvFeaturesComputingThread::Favorites noFavorites()
{
    return qMakePair(category(QStringLiteral("/root/Favorites"), QString(), QString(), 0, 0), QSet<QUrl>());
}

// What one thread sends, caught in the thread itself: nothing can be on its
// way once the thread is gone.
struct Catch
{
    // The lambda keeps a plain pointer to this object, while the connection lasts as long as the
    // thread. Sending must therefore be over before a Catch goes out of scope.
    explicit Catch(OvFeaturesComputingThread &thread)
    {
        QObject::connect(
            &thread, &OvFeaturesComputingThread::sendFeatures, &thread,
            [this](const QList<OvFeature> &batch, int counted) {
                // This runs in the scan thread while the test may be reading the list from its own
                // thread.
                QMutexLocker locker(&mutex);
                elements << batch;
                // The thread's own tally comes with each batch and can differ from the batch's
                // size, so both are kept. The tally is atomic because the tests read it without
                // taking the mutex.
                sent.fetchAndAddOrdered(counted);
            },
            Qt::DirectConnection);
    }

    // Returns a copy made under the lock, so the caller can go through it while further batches
    // arrive.
    QList<OvFeature> taken()
    {
        QMutexLocker locker(&mutex);
        return elements;
    }
    // Also called from a slot in the scan thread. That works because the Catch's lambda has
    // released the mutex by then; QMutex is not recursive, and a call from inside the lambda would
    // block for good.
    int count()
    {
        QMutexLocker locker(&mutex);
        return elements.size();
    }

    QMutex mutex;
    QList<OvFeature> elements;
    QAtomicInt sent;
};

// Makes folders f000, f001 and so on, each with empty files p0000.png, p0001.png and so on. A call
// with 30 and 100 gives 30 folders and 3000 files, thus 3030 elements to scan.
void makeFiles(const QString &folder, int folders, int filesEach)
{
    for (int f = 0; f < folders; ++f) {
        // The zero padding makes the order by name equal to the order by number; without it f10
        // would sort before f2.
        const QString sub = folder + QStringLiteral("/f%1").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(sub);
        for (int i = 0; i < filesEach; ++i) {
            QFile file(sub + QStringLiteral("/p%1.png").arg(i, 4, 10, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
        }
    }
}

// The threads of the process that were started for a thread pool.
QSet<QString> pooledThreads()
{
    // Linux lists the threads of a process as folders named by thread id, each with the thread's
    // name in its comm file. Keeping the ids, not a mere number, lets a caller see that one thread
    // was replaced by another.
    QSet<QString> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        // A thread may end between the listing and this line; its file then fails to open and it
        // is left out. The name ends with a line break, hence the trimming.
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "Thread (pooled)")
            threads << task;
    }
    return threads;
}

} // namespace

// The thread's announcements, queued into the test's thread as they reach
// the controller, where the test's spies read them.
class Relay : public QObject
{
    Q_OBJECT

public:
    // The relay lives in the test's thread, so a signal emitted in the scan thread is queued and
    // delivered by the test's event loop. A spy set on the thread itself would be written to from
    // the scan thread, since QSignalSpy connects directly.
    explicit Relay(OvFeaturesComputingThread &thread)
    {
        connect(&thread, &OvFeaturesComputingThread::requestTaken, this, &Relay::requestTaken);
        connect(&thread, &OvFeaturesComputingThread::maxFilesCountEvaluated, this, &Relay::maxFilesCountEvaluated);
        connect(&thread, &OvFeaturesComputingThread::scanStarted, this, &Relay::scanStarted);
        connect(&thread, &OvFeaturesComputingThread::scanFinished, this, &Relay::scanFinished);
        connect(&thread, &OvFeaturesComputingThread::scanCategory, this, &Relay::scanCategory);
        connect(&thread, &OvFeaturesComputingThread::scanPath, this, &Relay::scanPath);
    }

signals:
    void requestTaken(int request);
    void maxFilesCountEvaluated(int count);
    void scanStarted();
    void scanFinished();
    void scanCategory(const QString &displayName);
    void scanPath(const QString &path);
};

// One thread scanning what a test asks, with what it sends and says caught.
struct Scan
{
    // The request's elements have all been sent.
    bool run(const QList<sFeatureCategory> &categories,
             const OvFeaturesComputingThread::Favorites &favorites = noFavorites(),
             const QList<sFeatureCategory> &extraRecords = {})
    {
        // Even a scan that ends before the wait begins is not missed: its scanFinished stays
        // queued for the relay until the wait runs the event loop. By then the elements, caught
        // directly in the scan thread, are all in the list.
        thread.requestScan(categories, favorites, extraRecords);
        return finished.wait(10000);
    }

    // The order of the members matters: the catch and the relay are built from the thread, and the
    // spies from the relay, so each must be declared after what it uses.
    OvFeaturesComputingThread thread;
    Catch caught{thread};
    Relay relay{thread};
    QSignalSpy count{&relay, &Relay::maxFilesCountEvaluated};
    QSignalSpy finished{&relay, &Relay::scanFinished};
    QSignalSpy categories{&relay, &Relay::scanCategory};
    QSignalSpy paths{&relay, &Relay::scanPath};
};

// The library's scan thread: the elements it finds and in what order, what
// it counts, and how it takes new requests and its end.
class tst_OvFeaturesComputingThread : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void foldersComeBeforeTheirContent();
    void fileAddressesAreTheToolkitsOwn_data();
    void fileAddressesAreTheToolkitsOwn();
    void manyFoldersKeepTheirOrder();
    void twoPassesOverTheCategories();
    void unknownKindsAreSentButNotCounted();
    void favouriteIsSentTwice();
    void webFolderGetsItsOwnPermissions();
    void unreadableFolderIsReported();
    void requestDuringAScanIsScannedRightAfter();
    void startedBeforeItsFirstRequestItWaitsForIt();
    void destructionStopsAScanAtOnce();
    void controllerScansInItsOrder();
    void controllerGoneDuringAScanGetsNothing();
    void helpersStartedAheadAreTheScansOwn();

private:
    // Made once for the whole run, while the temporary tree is made anew for each test.
    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<QTemporaryDir> mTree;
};

void tst_OvFeaturesComputingThread::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

// Qt Test calls this before each test function and also before each row of a data-driven one, so
// the rows of file names do not see each other's files.
void tst_OvFeaturesComputingThread::init()
{
    LibraryFolders::clear();
    // Replacing the former QTemporaryDir destroys it, which removes its tree from the disk.
    mTree = std::make_unique<QTemporaryDir>();
}

void tst_OvFeaturesComputingThread::foldersComeBeforeTheirContent()
{
    const QString pictures = mTree->filePath(QStringLiteral("pictures"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/a.png"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/a.thumbnail.png"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/B/b.jpg"));
    Scan scan;
    QVERIFY(scan.run({category(QStringLiteral("/root/Pictures"), QString(), pictures)}));

    const QList<OvFeature> elements = scan.caught.taken();
    // Three elements from three pictures and one folder: a.thumbnail.png is left out of the list.
    // B comes first as a folder, followed at once by its content, and a.png last.
    QCOMPARE(virtualPaths(elements),
             QStringList({"/root/Pictures/B", "/root/Pictures/B/b.jpg", "/root/Pictures/a.png"}));
    // Folders count too: B, b.jpg and a.png make 3.
    QCOMPARE(scan.count.takeFirst().at(0).toInt(), 3);
    QCOMPARE(scan.caught.sent.loadAcquire(), 3);
    QCOMPARE(scan.paths.last().at(0).toString(), pictures + QStringLiteral("/a.png"));
    QCOMPARE(elements.at(0).type(), OvFeatureElementType::Folder);
    QCOMPARE(elements.at(0).fullPath(), QUrl::fromLocalFile(pictures + QStringLiteral("/B")));
    QVERIFY(!elements.at(0).thumbnail().isNull());
    // Pictures are read when a list shows them, not while the scan runs.
    QVERIFY(elements.at(2).thumbnail().isNull());
    for (const OvFeature &element : elements)
        QCOMPARE(element.permissions(), 3);
    QCOMPARE(elements.at(2).sortKey(), QStringLiteral("a.png"));
}

void tst_OvFeaturesComputingThread::fileAddressesAreTheToolkitsOwn_data()
{
    // Each row holds a name with characters that mean something else in an address, so an address
    // put together as plain text would differ from the file's own.
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("cat.png");
    QTest::newRow("space") << QStringLiteral("my cat.png");
    QTest::newRow("fragment and query marks") << QStringLiteral("a#b?c.png");
    QTest::newRow("percent sign") << QStringLiteral("50% off.png");
    // Taken for escapes, this name would decode to "A/.png", with a separator in it. The percent
    // signs must themselves be escaped, as in %2541%252F.png.
    QTest::newRow("escape-like") << QStringLiteral("%41%2F.png");
    QTest::newRow("brackets and at") << QStringLiteral("[x]@{y}.png");
    QTest::newRow("accents") << QStringLiteral("\u00e9t\u00e9 \u00fc.png");
    QTest::newRow("colon and semicolon") << QStringLiteral("a:b;c.png");
}

void tst_OvFeaturesComputingThread::fileAddressesAreTheToolkitsOwn()
{
    // Whatever a file is called, its element's address is the one the
    // toolkit gives that file, as every other part of the program makes it.
    QFETCH(QString, name);
    const QString pictures = mTree->filePath(QStringLiteral("pictures"));
    const QString path = pictures + QLatin1Char('/') + name;
    LibraryFolders::writePicture(path);
    Scan scan;
    QVERIFY(scan.run({category(QStringLiteral("/root/Pictures"), QString(), pictures)}));
    const QList<OvFeature> elements = scan.caught.taken();
    QCOMPARE(elements.size(), 1);
    const QUrl expected = QUrl::fromLocalFile(path);
    QCOMPARE(elements.at(0).fullPath(), expected);
    // Compares the encoded text as well as the address object, so a difference in escaping shows.
    QCOMPARE(elements.at(0).fullPath().toEncoded(), expected.toEncoded());
    QCOMPARE(elements.at(0).fullPath().toLocalFile(), path);
    // Favourites are looked up in a QSet of addresses, which goes by hash first: a file's address
    // must hash like the one stored there.
    QCOMPARE(qHash(elements.at(0).fullPath()), qHash(expected));
}

void tst_OvFeaturesComputingThread::manyFoldersKeepTheirOrder()
{
    // More folders than the scan reads side by side, some with folders of
    // their own, and files beside them: every element once, each folder's
    // content right after it, folders first.
    const QString pictures = mTree->filePath(QStringLiteral("pictures"));
    makeFiles(pictures, 70, 3);
    // Adds two folders of two files inside the first, a middle and the last folder, so that
    // nesting is met at both ends of the list as well as within it.
    for (const QString &nested : {QStringLiteral("f000"), QStringLiteral("f033"), QStringLiteral("f069")})
        makeFiles(pictures + QLatin1Char('/') + nested, 2, 2);
    LibraryFolders::writePicture(pictures + QStringLiteral("/top.png"));
    LibraryFolders::write(pictures + QStringLiteral("/notes.txt"));
    QStringList expected;
    const QString root = QStringLiteral("/root/Pictures");
    for (int f = 0; f < 70; ++f) {
        const QString folder = root + QStringLiteral("/f%1").arg(f, 3, 10, QLatin1Char('0'));
        expected << folder;
        // Nested folders come before the files of the folder that holds them: f000, f000/f000 with
        // its two files, f000/f001 with its two, and then f000/p0000.png.
        if (f == 0 || f == 33 || f == 69) {
            for (int g = 0; g < 2; ++g) {
                const QString sub = folder + QStringLiteral("/f%1").arg(g, 3, 10, QLatin1Char('0'));
                expected << sub << sub + QStringLiteral("/p0000.png") << sub + QStringLiteral("/p0001.png");
            }
        }
        for (int i = 0; i < 3; ++i)
            expected << folder + QStringLiteral("/p%1.png").arg(i, 4, 10, QLatin1Char('0'));
    }
    expected << root + QStringLiteral("/notes.txt") << root + QStringLiteral("/top.png");
    Scan scan;
    QVERIFY(scan.run({category(root, QString(), pictures)}));
    QCOMPARE(virtualPaths(scan.caught.taken()), expected);
    // The list has 300 entries: 70 folders with 210 files, 18 for the nested folders and their
    // files, and 2 beside them. The announced count is 299, as notes.txt is of no known kind, yet
    // the tally of what was sent is the full 300.
    QCOMPARE(scan.count.takeFirst().at(0).toInt(), expected.size() - 1);
    QCOMPARE(scan.caught.sent.loadAcquire(), expected.size());
    QCOMPARE(scan.paths.last().at(0).toString(), pictures + QStringLiteral("/top.png"));
}

void tst_OvFeaturesComputingThread::twoPassesOverTheCategories()
{
    const QString shapes = mTree->filePath(QStringLiteral("shapes"));
    const QString audios = mTree->filePath(QStringLiteral("audios"));
    const QString myAudios = mTree->filePath(QStringLiteral("myaudios"));
    LibraryFolders::write(shapes + QStringLiteral("/star.svg"));
    LibraryFolders::write(audios + QStringLiteral("/a.mp3"));
    LibraryFolders::write(myAudios + QStringLiteral("/b.mp3"));
    Scan scan;
    QVERIFY(scan.run({category(QStringLiteral("/root/Audios"), audios, myAudios, 3, 3),
                      category(QStringLiteral("/root/Shapes"), shapes, QString(), 0, 3)}));
    QStringList names;
    for (const QList<QVariant> &arguments : qAsConst(scan.categories))
        names << arguments.at(0).toString();
    // Each category is announced in both passes, even Shapes in the second one, where it has no
    // user folder.
    QCOMPARE(names, QStringList({"Audios", "Shapes", "Audios", "Shapes"}));
    const QList<OvFeature> elements = scan.caught.taken();
    // The first pass takes the application folders of all categories and the second their user
    // folders. So star.svg comes before b.mp3, although Audios is the first category.
    QCOMPARE(virtualPaths(elements),
             QStringList({"/root/Audios/a.mp3", "/root/Shapes/star.svg", "/root/Audios/b.mp3"}));
    // The file lies in the application folder and takes that kind's 0, not the 3 given for the
    // user kind.
    QCOMPARE(elements.at(1).permissions(), 0);
    QCOMPARE(elements.at(1).type(), OvFeatureElementType::Image);
    QCOMPARE(elements.at(2).permissions(), 3);
}

void tst_OvFeaturesComputingThread::unknownKindsAreSentButNotCounted()
{
    const QString folder = mTree->filePath(QStringLiteral("pictures"));
    LibraryFolders::write(folder + QStringLiteral("/notes.txt"));
    LibraryFolders::writePicture(folder + QStringLiteral("/a.png"));
    Scan scan;
    QVERIFY(scan.run({category(QStringLiteral("/root/Pictures"), QString(), folder)}));
    QCOMPARE(scan.count.takeFirst().at(0).toInt(), 1);
    // The tally sent with the batches includes the unknown file, so it can end above the announced
    // count: here 2 against 1.
    QCOMPARE(scan.caught.sent.loadAcquire(), 2);
    QCOMPARE(scan.caught.taken().at(1).type(), OvFeatureElementType::Invalid);
}

void tst_OvFeaturesComputingThread::favouriteIsSentTwice()
{
    const QString folder = mTree->filePath(QStringLiteral("pictures"));
    const QString picture = LibraryFolders::writePicture(folder + QStringLiteral("/a.png"));
    LibraryFolders::writePicture(folder + QStringLiteral("/b.png"));
    Scan scan;
    OvFeaturesComputingThread::Favorites favorites = noFavorites();
    favorites.second.insert(QUrl::fromLocalFile(picture));
    QVERIFY(scan.run({category(QStringLiteral("/root/Pictures"), QString(), folder)}, favorites));
    const QList<OvFeature> elements = scan.caught.taken();
    // The copy follows its original directly, before the next file. It has a virtual path under
    // Favorites and that category's permission 0, but the same address on disk.
    QCOMPARE(virtualPaths(elements),
             QStringList({"/root/Pictures/a.png", "/root/Favorites/a.png", "/root/Pictures/b.png"}));
    QCOMPARE(elements.at(1).permissions(), 0);
    QCOMPARE(elements.at(1).fullPath(), QUrl::fromLocalFile(picture));
    // Three elements were sent but the tally says 2: the copy under Favorites is not part of it.
    QCOMPARE(scan.caught.sent.loadAcquire(), 2);
}

void tst_OvFeaturesComputingThread::webFolderGetsItsOwnPermissions()
{
    const QString interactive = mTree->filePath(QStringLiteral("interactive"));
    // A .wgt folder is listed as one element, so the index.html inside does not appear among the
    // results.
    LibraryFolders::write(interactive + QStringLiteral("/Web/clock.wgt/index.html"));
    LibraryFolders::write(interactive + QStringLiteral("/quiz.wgt/index.html"));
    // The folder is given as the application kind with 3 and 7 as permissions, so a content
    // permission of 7 shows that the record's user value is the one used.
    sFeatureCategory web
        = category(QStringLiteral("/root/Interactivities/Web"), interactive + QStringLiteral("/Web"), QString(), 3, 7);
    Scan scan;
    QVERIFY(scan.run({category(QStringLiteral("/root/Interactivities"), QString(), interactive, 0, 1)}, noFavorites(),
                     {web}));
    const QList<OvFeature> elements = scan.caught.taken();
    QCOMPARE(virtualPaths(elements),
             QStringList({"/root/Interactivities/Web", "/root/Interactivities/Web/clock.wgt",
                          "/root/Interactivities/quiz.wgt"}));
    // The folder itself takes the record's own permissions, its content those
    // of the record's user kind; elsewhere the category's hold.
    QCOMPARE(elements.at(0).permissions(), 2);
    // The widget inside Web gets 7 from the record, while quiz.wgt beside it gets 1, the user
    // value of the Interactivities category.
    QCOMPARE(elements.at(1).permissions(), 7);
    QCOMPARE(elements.at(2).permissions(), 1);
}

void tst_OvFeaturesComputingThread::unreadableFolderIsReported()
{
    const QString folder = mTree->filePath(QStringLiteral("pictures"));
    LibraryFolders::writePicture(folder + QStringLiteral("/a.png"));
    const QString locked = folder + QStringLiteral("/locked");
    LibraryFolders::writePicture(locked + QStringLiteral("/hidden.png"));
    QVERIFY(QFile(locked).setPermissions(QFileDevice::Permissions()));
    OvFeaturesComputingThread thread;
    Catch caught(thread);
    Relay relay(thread);
    QSignalSpy finished(&relay, &Relay::scanFinished);
    {
        WithoutFilePowers powers;
        // This does more than silence the warning: Qt Test fails the test if the expected message
        // does not come.
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(QStringLiteral(
                "cannot read the folder .*locked \\( Permission denied \\); its content is not listed")));
        thread.requestScan({category(QStringLiteral("/root/Pictures"), QString(), folder)}, noFavorites(), {});
        QVERIFY(finished.wait(10000));
    }
    // Access is given back so that the temporary folder can be removed with all its content.
    QFile(locked).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The folder is there, its content unknown; the rest is listed.
    QCOMPARE(virtualPaths(caught.taken()), QStringList({"/root/Pictures/locked", "/root/Pictures/a.png"}));
}

void tst_OvFeaturesComputingThread::requestDuringAScanIsScannedRightAfter()
{
    const QString big = mTree->filePath(QStringLiteral("big"));
    const QString small = mTree->filePath(QStringLiteral("small"));
    makeFiles(big, 30, 100);
    LibraryFolders::writePicture(small + QStringLiteral("/only.png"));
    OvFeaturesComputingThread thread;
    Catch caught(thread);
    Relay relay(thread);
    QSignalSpy taken(&relay, &Relay::requestTaken);
    QSignalSpy started(&relay, &Relay::scanStarted);
    QSignalSpy finished(&relay, &Relay::scanFinished);
    // Read and set in the scan thread alone, through the direct connection below. It keeps later
    // batches, those of the second scan included, from asking again.
    bool asked = false;
    // The second request comes while the first is being sent.
    connect(
        &thread, &OvFeaturesComputingThread::sendFeatures, &thread,
        [&] {
            // The Catch was connected first, and slots run in the order of connection, so the
            // count already includes the current batch.
            if (asked || caught.count() < 10)
                return;
            asked = true;
            // Called from the scan thread itself, in the middle of sending, so requestScan must
            // not wait for the running scan. The last argument numbers the request and comes back
            // with requestTaken.
            thread.requestScan({category(QStringLiteral("/root/Small"), QString(), small)}, noFavorites(), {}, 2);
        },
        Qt::DirectConnection);
    thread.requestScan({category(QStringLiteral("/root/Big"), QString(), big)}, noFavorites(), {}, 1);
    // The interrupted scan announces its end as well, so two finished signals are due: one for the
    // scan cut short and one for the request that replaced it.
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 20000);
    QCOMPARE(taken.size(), 2);
    QCOMPARE(taken.at(0).at(0).toInt(), 1);
    QCOMPARE(taken.at(1).at(0).toInt(), 2);
    QCOMPARE(started.size(), 2);
    const QList<OvFeature> elements = caught.taken();
    QCOMPARE(elements.last().fullVirtualPath(), QStringLiteral("/root/Small/only.png"));
    // The first scan stopped where the second request found it.
    QVERIFY(elements.size() < 3030);

    // A request once the thread waits is taken at once.
    thread.requestScan({category(QStringLiteral("/root/Small"), QString(), small)}, noFavorites(), {}, 3);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 3, 10000);
    QCOMPARE(taken.at(2).at(0).toInt(), 3);
    // The end of a scan does not end the thread; it stays to wait for the next request.
    QVERIFY(thread.isRunning());
}

void tst_OvFeaturesComputingThread::startedBeforeItsFirstRequestItWaitsForIt()
{
    {
        // Never asked, it ends with its object.
        OvFeaturesComputingThread idle;
        // Starts the thread with nothing to do. Leaving this block destroys it, and a destructor
        // that waited for a first request would hang the test here.
        idle.startWaiting();
        QVERIFY(idle.isRunning());
    }
    const QString folder = mTree->filePath(QStringLiteral("pictures"));
    LibraryFolders::writePicture(folder + QStringLiteral("/a.png"));
    Scan scan;
    QSignalSpy taken(&scan.relay, &Relay::requestTaken);
    scan.thread.startWaiting();
    QVERIFY(scan.thread.isRunning());
    scan.thread.requestScan({category(QStringLiteral("/root/Pictures"), QString(), folder)}, noFavorites(), {}, 5);
    QVERIFY(scan.finished.wait(10000));
    // The request it was started for is its first scan, and its only one.
    QCOMPARE(taken.size(), 1);
    QCOMPARE(taken.first().first().toInt(), 5);
    QCOMPARE(scan.finished.size(), 1);
    QCOMPARE(virtualPaths(scan.caught.taken()), QStringList({"/root/Pictures/a.png"}));
}

void tst_OvFeaturesComputingThread::destructionStopsAScanAtOnce()
{
    const QString big = mTree->filePath(QStringLiteral("big"));
    makeFiles(big, 30, 100);
    auto thread = std::make_unique<OvFeaturesComputingThread>();
    Catch caught(*thread);
    // A scan that takes its time, as over a slow disk.
    connect(
        thread.get(), &OvFeaturesComputingThread::sendFeatures, thread.get(), [] { QThread::msleep(50); },
        Qt::DirectConnection);
    thread->requestScan({category(QStringLiteral("/root/Big"), QString(), big)}, noFavorites(), {});
    // Waits until the scan is well under way, so that the destruction meets it in the middle of
    // its work.
    QTRY_VERIFY_WITH_TIMEOUT(caught.count() > 20, 10000);
    QElapsedTimer clock;
    clock.start();
    // The destructor has to end the thread before it returns, and within two seconds although much
    // of the tree is still to be sent.
    thread.reset();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    const int count = caught.count();
    QVERIFY(count < 3030);
    QTest::qWait(100);
    // No batch may arrive after the destructor has returned, so the number taken right after it
    // must still hold 100 ms later.
    QCOMPARE(caught.count(), count);
}

void tst_OvFeaturesComputingThread::controllerScansInItsOrder()
{
    OvFeaturesController controller;
    QSignalSpy categories(&controller, &OvFeaturesController::scanCategory);
    QSignalSpy finished(&controller, &OvFeaturesController::scanFinished);
    // The test makes no request: creating the controller is enough to start the scan.
    QVERIFY(finished.wait(10000));
    QStringList names;
    for (const QList<QVariant> &arguments : qAsConst(categories))
        names << arguments.at(0).toString();
    const QStringList order{"Audios", "Movies",          "Animations", "Pictures", "Applications",
                            "Shapes", "Interactivities", "Web search", "Trash",    "Bookmarks"};
    // The ten names appear twice, in the same order, once for the pass over the application
    // folders and once for the user folders, which makes 20 announcements.
    QCOMPARE(names, order + order);
}

void tst_OvFeaturesComputingThread::controllerGoneDuringAScanGetsNothing()
{
    // 100 folders of 200 files make 20100 elements, enough for the scan to be still running when
    // the controller is destroyed.
    makeFiles(OvSettings::userImageDirectory(), 100, 200);
    auto controller = std::make_unique<OvFeaturesController>();
    QSignalSpy started(controller.get(), &OvFeaturesController::scanStarted);
    QVERIFY(started.wait(10000));
    // The elements reach the controller through the event loop, which this macro keeps running
    // while it waits.
    QTRY_VERIFY_WITH_TIMEOUT(controller->elements().size() > 40, 10000);
    QElapsedTimer clock;
    clock.start();
    // No comparison follows the last wait below: it runs the event loop so that a delivery to the
    // destroyed controller would have its chance to show.
    controller.reset();
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
    // Whatever the scan had sent on its way went with the controller.
    QTest::qWait(200);
}

void tst_OvFeaturesComputingThread::helpersStartedAheadAreTheScansOwn()
{
    // Started while the program sets itself up, the helpers wait for the
    // scans: a scan of many folders starts no thread of its own, nor do
    // the next scans, with their own scan threads.
    OvFeaturesComputingThread::prepareHelpers();
    // The helpers start in the background, so their ids are noted once at least as many run as the
    // machine's ideal thread count.
    QTRY_VERIFY_WITH_TIMEOUT(pooledThreads().size() >= QThread::idealThreadCount(), 10000);
    const QSet<QString> helpers = pooledThreads();
    const QString pictures = mTree->filePath(QStringLiteral("pictures"));
    makeFiles(pictures, 40, 20);
    for (int scans = 0; scans < 2; ++scans) {
        Scan scan;
        QVERIFY(scan.run({category(QStringLiteral("/root/Pictures"), QString(), pictures)}));
        // 40 folders and 800 files make 840 elements.
        QCOMPARE(scan.caught.count(), 40 + 40 * 20);
        // The ids must be the same, not just as many: an added helper would show, and so would one
        // that ended and was replaced.
        QCOMPARE(pooledThreads(), helpers);
    }
}

// The .moc file must be included after this because Relay and the test class declare Q_OBJECT in a
// source file, not in a header.
QTEST_MAIN(tst_OvFeaturesComputingThread)
#include "tst_OvFeaturesComputingThread.moc"
