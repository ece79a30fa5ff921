/*
 * Feeds pictures, local files and downloads into the library and checks what ends up on disk, in
 * the element list and in the message shown to the user. A local fixture server, started once for
 * the run, serves the files prepared in a static folder. Each test starts with emptied library
 * folders and a newly built and scanned board. Downloads pass through the shared download queue
 * and are checked after its signal, while imports return their result directly. The failure cases
 * compare the element count and the folder contents, so that a refused file leaves neither an
 * element nor a partial file.
 */
#include "LibraryBoardFixture.h"

#include "../board/ContentFiles.h"
#include "../importexport/ImportExportFixture.h"
#include "../support/OvFixtureServer.h"
#include "browser/OvDownloadManager.h"
#include "desktop/OvDesktopAnnotationController.h"
#include "palettes/OvMessageWindow.h"


using namespace ContentFiles;
using OvImportExportTest::filesBelow;

namespace {

// A plain colour lets a single pixel tell which picture a stored file holds.
QImage picture(const QColor &color)
{
    QImage image(20, 10, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, so the fill is needed before any comparison.
    image.fill(color);
    return image;
}

} // namespace

// What reaches the library from outside: pictures captured on the board,
// files dropped onto it, and content it downloads through the program's
// download queue; and what it does when the disk refuses.
class tst_OvFeaturesControllerFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void capturedPicturesNeverReplaceOthers();
    void droppedFilesGoToTheirCategory();
    void droppedFileAlreadyThereIsSaid();
    void downloads_data();
    void downloads();
    void downloadedNamesStayInTheirFolder();
    void hostilePackageWritesNothing();
    void replyCutShortStoresNothing();
    void fullDiskOnImport();
    void readOnlyFolderOnImport();

private:
    // Downloads the address for the library and waits for the queue to hand it over.
    bool download(const QString &path, const QString &title);

    std::unique_ptr<LibraryFolders> mFolders;
    std::unique_ptr<LibraryBoard> mBoard;
    std::unique_ptr<OvFixtureServer> mServer;
    QTemporaryDir mStatic;
    // Holds the sources of imports. It is not emptied between tests, so each test writes the files
    // it needs itself.
    QTemporaryDir mOutside;
};

void tst_OvFeaturesControllerFiles::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
    QVERIFY(writeFile(mStatic.filePath("photo.png"), png(QSize(30, 20), Qt::red)));
    QVERIFY(writeFile(mStatic.filePath("song.mp3"), "ID3 sound"));
    QVERIFY(writeFile(mStatic.filePath("clip.mp4"), "....ftyp video"));
    // The entries already lie in a folder called clock.wgt, unlike those of notes.zip, which lie
    // at the top. The downloads test covers both layouts.
    QVERIFY(writeFile(mStatic.filePath("clock.wgt"),
                      zip({{"clock.wgt/config.xml", "<widget/>"}, {"clock.wgt/index.html", "<html/>"}})));
    QVERIFY(writeFile(mStatic.filePath("notes.zip"), zip({{"notes.txt", "text"}})));
    // The second entry climbs three folders up from wherever the package is unpacked, next to a
    // harmless first entry.
    QVERIFY(writeFile(mStatic.filePath("escape.wgt"),
                      zip({{"index.html", "<html/>"}, {"../../../escaped.txt", "outside"}})));
    OvFixtureServer::Options options;
    options.staticDir = mStatic.path();
    mServer = std::make_unique<OvFixtureServer>(options);
    // The server's own error text is printed on failure, since the download tests depend on it.
    QVERIFY2(mServer->start(), qPrintable(mServer->errorString()));
}

void tst_OvFeaturesControllerFiles::init()
{
    LibraryFolders::clear();
    mBoard = std::make_unique<LibraryBoard>();
    QVERIFY(mBoard->rescan());
}

void tst_OvFeaturesControllerFiles::cleanup()
{
    mBoard.reset();
}

// True means that the queue delivered within ten seconds, not that the library stored anything: a
// package that cannot be unpacked and a reply cut short are delivered as well. Callers have to
// check the folders or the message.
bool tst_OvFeaturesControllerFiles::download(const QString &path, const QString &title)
{
    // The spy has to exist before the request is queued, or an early signal would be missed.
    QSignalSpy delivered(OvDownloadManager::downloadManager(), &OvDownloadManager::addDownloadedFileToLibrary);
    sDownloadFileDesc request;
    request.destination = 1;
    request.name = title;
    request.sourceUrl = mServer->url(path).toString();
    OvDownloadManager::downloadManager()->addFileToDownload(request);
    return delivered.wait(10000);
}

void tst_OvFeaturesControllerFiles::capturedPicturesNeverReplaceOthers()
{
    OvFeaturesController &library = mBoard->library();
    const QString pictures = OvSettings::userImageDirectory();
    // Within one second the generated names meet.
    for (const QColor &color : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)})
        QVERIFY(library.importImage(picture(color), QString()));
    QStringList names = QDir(pictures).entryList({QStringLiteral("ImportedImage-*")}, QDir::Files, QDir::Name);
    if (names.size() == 3 && !names.at(0).endsWith(QLatin1String("].png"))) {
        const QString base = names.at(0).chopped(4);
        QCOMPARE(names, QStringList({base + ".png", base + "-[1].png", base + "-[2].png"}));
    }
    // Three captures have to leave three files, whether or not their generated names met.
    QCOMPARE(names.size(), 3);

    // A name given, taken already: a free one beside it.
    QVERIFY(writeFile(pictures + "/shot.png", png(QSize(5, 5), Qt::black)));
    // The folder part of the name is dropped and the rest is numbered: "../shot.png" becomes
    // shot.png, which is taken, so the picture is stored as shot-[1].png in the image folder.
    QVERIFY(mBoard->library().importImage(picture(Qt::yellow), QStringLiteral("../shot.png")));
    // The black pixel shows that the existing file was left alone, the yellow one that the new
    // picture went beside it.
    QCOMPARE(QImage(pictures + "/shot.png").pixelColor(0, 0), QColor(Qt::black));
    QCOMPARE(QImage(pictures + "/shot-[1].png").pixelColor(0, 0), QColor(Qt::yellow));
    // A new element is appended, so the last one belongs to the picture just stored.
    const OvFeature shot = library.elements().last();
    QCOMPARE(shot.fullVirtualPath(), QStringLiteral("/root/Pictures/shot-[1].png"));
    QCOMPARE(shot.type(), OvFeatureElementType::Item);
}

void tst_OvFeaturesControllerFiles::droppedFilesGoToTheirCategory()
{
    OvFeaturesController &library = mBoard->library();
    QDir().mkpath(OvSettings::userImageDirectory() + "/holiday");
    // The new folder gets its element only through a scan, and the drop below needs that element
    // as its target.
    QVERIFY(mBoard->rescan());
    const QString photo = mOutside.filePath("p.png");
    QVERIFY(writeFile(photo, png(QSize(4, 4))));
    // Dropped on a subfolder, the picture still lands in the image folder itself, not in
    // "holiday". The return value is the path of the copy, and it is empty when nothing was
    // copied.
    QCOMPARE(library.importFile(QUrl::fromLocalFile(photo), mBoard->element("/root/Pictures/holiday")),
             OvSettings::userImageDirectory() + "/p.png");
    const QString sound = mOutside.filePath("s.mp3");
    QVERIFY(writeFile(sound, "sound"));
    // The trash takes the sound although it is not a category for sounds.
    QCOMPARE(library.importFile(QUrl::fromLocalFile(sound), library.trashElement()),
             OvSettings::userTrashDirPath() + "/s.mp3");
    QVERIFY(mBoard->has("/root/Trash/s.mp3"));
    QVERIFY(mBoard->has("/root/Pictures/p.png"));
    // Folders and kinds no category takes are not copied.
    QVERIFY(
        library
            .importFile(QUrl::fromLocalFile(mOutside.path()), library.category(OvFeaturesController::Pictures).element)
            .isEmpty());
    // Written to disk first, so the empty result comes from the kind of file and not from a
    // missing source.
    const QString text = mOutside.filePath("notes.txt");
    QVERIFY(writeFile(text, "x"));
    QVERIFY(library.importFile(QUrl::fromLocalFile(text), library.category(OvFeaturesController::Pictures).element)
                .isEmpty());
    // Nowhere shown: nowhere to copy to.
    QVERIFY(library.importFile(QUrl::fromLocalFile(photo), OvFeature()).isEmpty());
}

void tst_OvFeaturesControllerFiles::droppedFileAlreadyThereIsSaid()
{
    OvFeaturesController &library = mBoard->library();
    const QString photo = mOutside.filePath("p.png");
    QVERIFY(writeFile(photo, png(QSize(4, 4))));
    const OvFeature pictures = library.category(OvFeaturesController::Pictures).element;
    QVERIFY(!library.importFile(QUrl::fromLocalFile(photo), pictures).isEmpty());
    // Counted after the first import, so the refused second one must leave this number as it is.
    const int elements = library.elements().size();
    QVERIFY(library.importFile(QUrl::fromLocalFile(photo), pictures).isEmpty());
    QCOMPARE(mBoard->message(), QStringLiteral("File already exist in library"));
    // And over the desktop, where the board's window is out of sight.
    QCOMPARE(mBoard->board.controller->desktopAnnotationController()->messageWindow()->text(),
             QStringLiteral("File already exist in library"));
    QCOMPARE(library.elements().size(), elements);
}

// The first part of "stored" is a key for the folder map in downloads(), not a path on disk; the
// rest is the path below that folder.
void tst_OvFeaturesControllerFiles::downloads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("element");
    // The title names the file, with the space turned into an underscore, and the picture is
    // stored as a JPEG although a PNG was served.
    QTest::newRow("picture") << "/static/photo.png"
                             << "Red photo.png"
                             << "Pictures/Red_photo.jpg"
                             << "/root/Pictures/Red_photo.jpg";
    QTest::newRow("sound") << "/static/song.mp3"
                           << ""
                           << "Music/song.mp3"
                           << "/root/Audios/song.mp3";
    // With an empty title the name comes from the address, without its query: "clip.mp4?token=abc"
    // gives clip.mp4.
    QTest::newRow("video with a query") << "/static/clip.mp4?token=abc"
                                        << ""
                                        << "Movies/clip.mp4"
                                        << "/root/Movies/clip.mp4";
    // The package is unpacked into a folder that appears as a single element. The folder inside
    // the archive is not doubled: the result is clock.wgt/index.html, not
    // clock.wgt/clock.wgt/index.html.
    QTest::newRow("zipped widget") << "/static/clock.wgt?type=application"
                                   << "clock.wgt"
                                   << "application/clock.wgt/index.html"
                                   << "/root/Applications/clock.wgt";
    // These entries have no folder of their own, so the title supplies one and notes.txt lies
    // below "notes".
    QTest::newRow("archive from an address") << "/static/notes.zip?id=7"
                                             << "notes"
                                             << "interactive/notes/notes.txt"
                                             << "/root/Interactivities/notes";
}

void tst_OvFeaturesControllerFiles::downloads()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, stored);
    QFETCH(QString, element);
    QVERIFY(download(path, title));
    const QMap<QString, QString> folders{{"Pictures", OvSettings::userImageDirectory()},
                                         {"Music", OvSettings::userAudioDirectory()},
                                         {"Movies", OvSettings::userVideoDirectory()},
                                         {"application", OvSettings::userApplicationDirectory()},
                                         {"interactive", OvSettings::userInteractiveDirectory()}};
    // For "application/clock.wgt/index.html" the first section selects the application folder and
    // the remaining "clock.wgt/index.html" is appended to it.
    const QString file = folders.value(stored.section('/', 0, 0)) + "/" + stored.section('/', 1);
    QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
    // No rescan is done here, so the element must have been added when the download was delivered.
    QVERIFY(mBoard->has(element));
    // The video has to arrive byte for byte. The picture was encoded again, so only its dimensions
    // can be compared.
    if (stored.endsWith(".mp4"))
        QCOMPARE(readFile(file), QByteArray("....ftyp video"));
    if (stored.endsWith(".jpg"))
        QCOMPARE(QImage(file).size(), QSize(30, 20));
}

void tst_OvFeaturesControllerFiles::downloadedNamesStayInTheirFolder()
{
    QVERIFY(download("/static/song.mp3", "../../x.sh"));
    QVERIFY(download("/static/song.mp3", "../../x.sh"));
    // Both titles are reduced to x.sh and the second gets a number. Downloads are numbered "-1",
    // while captured pictures get "-[1]".
    QCOMPARE(filesBelow(OvSettings::userAudioDirectory()), QStringList({"x-1.sh", "x.sh"}));
    QVERIFY(!QFileInfo::exists(QFileInfo(OvSettings::userAudioDirectory()).absolutePath() + "/x.sh"));
    // Nothing is stored over a file of the library.
    QVERIFY(download("/static/clip.mp4", "clip.mp4"));
    QVERIFY(download("/static/clip.mp4", "clip.mp4"));
    QCOMPARE(filesBelow(OvSettings::userVideoDirectory()), QStringList({"clip-1.mp4", "clip.mp4"}));
}

void tst_OvFeaturesControllerFiles::hostilePackageWritesNothing()
{
    // Taken before the download, because a refused package must not add an element either.
    const int elements = mBoard->library().elements().size();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not unpack the downloaded package"));
    QVERIFY(download("/static/escape.wgt?type=application", "escape.wgt"));
    QCOMPARE(mBoard->message(), QStringLiteral("The downloaded file could not be added to the library."));
    QCOMPARE(mBoard->library().elements().size(), elements);
    // The package is refused as a whole: its ordinary index.html is not kept either.
    QVERIFY(filesBelow(OvSettings::userApplicationDirectory()).isEmpty());
    // The climbing entry could land outside the library, so the home and temporary folders are
    // searched too.
    QVERIFY(filesBelow(QDir::homePath()).filter("escaped").isEmpty());
    QVERIFY(filesBelow(QDir::tempPath()).filter("escaped").isEmpty());
}

void tst_OvFeaturesControllerFiles::replyCutShortStoresNothing()
{
    const int elements = mBoard->library().elements().size();
    QVERIFY(download("/cut?size=5000&sent=100&type=audio/mpeg", "cut.mp3"));
    // Only the start is compared, which leaves the rest of the message free to give details.
    QVERIFY(mBoard->message().startsWith(QStringLiteral("Download failed.")));
    QCOMPARE(mBoard->library().elements().size(), elements);
    QVERIFY(filesBelow(OvSettings::userAudioDirectory()).isEmpty());
}

void tst_OvFeaturesControllerFiles::fullDiskOnImport()
{
    OvFeaturesController &library = mBoard->library();
    const QString large = mOutside.filePath("large.mp3");
    // 200 KiB cannot fit on the 64 KiB disk below, so the copy has to fail partway through writing
    // or before it.
    QVERIFY(writeFile(large, QByteArray(200 * 1024, 'a')));
    const int elements = library.elements().size();
    {
        // The inner block ends the disk's lifetime before the final checks.
        SmallDisk disk(64 * 1024);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not copy .*large.mp3"));
        QVERIFY(library.importFile(QUrl::fromLocalFile(large), library.category(OvFeaturesController::Audios).element)
                    .isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not store the picture"));
        QImage big(800, 800, QImage::Format_RGB32);
        // The varying pixels keep PNG compression from shrinking the picture much. A plain 800 x
        // 800 picture would compress to a few kilobytes and fit on the small disk.
        for (int y = 0; y < big.height(); ++y)
            for (int x = 0; x < big.width(); ++x)
                big.setPixel(x, y, qRgb(x * 7 % 256, y * 13 % 256, (x * y) % 256));
        QVERIFY(!library.importImage(big, QStringLiteral("big.png")));
    }
    // The message comes from the later of the two failures, the one of importImage().
    QCOMPARE(mBoard->message(), QStringLiteral("The picture could not be stored in the library."));
    QCOMPARE(library.elements().size(), elements);
    // No half files left behind.
    QVERIFY(filesBelow(OvSettings::userAudioDirectory()).isEmpty());
    QVERIFY(filesBelow(OvSettings::userImageDirectory()).isEmpty());
}

void tst_OvFeaturesControllerFiles::readOnlyFolderOnImport()
{
    OvFeaturesController &library = mBoard->library();
    const QString pictures = OvSettings::userImageDirectory();
    const QString photo = mOutside.filePath("p.png");
    QVERIFY(writeFile(photo, png(QSize(4, 4))));
    const int elements = library.elements().size();
    // The owner can still list and enter the folder but cannot create anything in it.
    QVERIFY(QFile(pictures).setPermissions(QFile::ReadOwner | QFile::ExeOwner));
    {
        // On Unix a process running as root is not held back by permission bits, so the mode set
        // above would not be enough by itself.
        WithoutFilePowers powers;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not copy .*p.png"));
        QVERIFY(library.importFile(QUrl::fromLocalFile(photo), library.category(OvFeaturesController::Pictures).element)
                    .isEmpty());
        QCOMPARE(mBoard->message(), QStringLiteral("The file could not be copied into the library."));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not store the picture"));
        QVERIFY(!library.importImage(picture(Qt::red), QString()));
        // addNewFolder() takes only a name; the parent is the current element, so it has to be set
        // first.
        library.setCurrentElement(library.category(OvFeaturesController::Pictures).element);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not create the folder"));
        QVERIFY(!library.addNewFolder(QStringLiteral("holiday")));
        QCOMPARE(mBoard->message(), QStringLiteral("The folder could not be created."));
    }
    // Write permission is given back before the closing checks, so the folder can be emptied again
    // for a later test.
    QFile(pictures).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(library.elements().size(), elements);
    // Neither the dropped file nor the captured picture may leave a file behind, not even an empty
    // one.
    QVERIFY(filesBelow(pictures).isEmpty());
}

// As the class is declared in this source file, the moc output is included after it.
QTEST_MAIN(tst_OvFeaturesControllerFiles)
#include "tst_OvFeaturesControllerFiles.moc"
