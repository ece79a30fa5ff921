/*
 * Runs the library's controller against real folders on disk and checks the element list, the file
 * names and the files it leaves behind. A test typically plants files, builds a controller, calls
 * it, then reads the result from its list, from the disk, or from a second controller that plays
 * the part of a restart. The favourites are in the list straight after construction, while files
 * in the category folders come later with scanFinished, so a test that needs scanned files must
 * wait for that signal. Folder state is shared by the whole run and cleared before each test.
 */
#include "../support/OvPlantedFile.h"
#include "LibraryFixture.h"

#include "library/OvFeaturesPathProxyModel.h"
#include "library/OvFeaturesProxyModel.h"
#include "library/OvFeaturesMimeData.h"

#include "tools/OvToolsManager.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QDomDocument>
#include <QXmlStreamReader>

#include <limits>

namespace {

// Where the tests expect the favourites. The path is asked for afresh at each call, so it follows
// the settings in force at that moment.
QString favoritesPath()
{
    return OvSettings::userDataDirectory() + QStringLiteral("/favorites.dat");
}

// A favourites file as the program has always written it.
QByteArray favoritesFile(const QList<QByteArray> &urls, qint32 count = std::numeric_limits<qint32>::min())
{
    // The smallest qint32 means "write the true number of URLs". Another count goes into the
    // header as given, so the header can disagree with what follows: one URL with count 5
    // announces five entries and holds one.
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // Pinning the stream version keeps the bytes independent of the default of the Qt release the
    // tests are built with. The round-trip test reads with the same number.
    stream.setVersion(12);
    stream << (count == std::numeric_limits<qint32>::min() ? qint32(urls.size()) : count);
    for (const QByteArray &url : urls)
        stream << url;
    return bytes;
}

// The ruler serves as the sample tool throughout. Its id is URL text, which is how a tool gets
// into the favourites next to file URLs.
QString rulerId()
{
    return OvToolsManager::manager()->ruler.id;
}

} // namespace

// The library's controller: the category tree it builds over the settings'
// folders, how it classifies and names files, and the files it keeps of its
// own (favourites, bookmarks, links).
class tst_OvFeaturesController : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this once, before any data function or test, and calls init() before each test
    // and again before each data row.
    void initTestCase();
    void init();

    void fileKinds_data();
    void fileKinds();
    void listStartsWithTheCategoriesAndTools();
    void rootShowsTheElevenCategoriesBeforeTheScan();
    void categoryFolders();
    void destinations_data();
    void destinations();
    void userFoldersAreTheOnlyRestoreTargets();
    void uniqueNames_data();
    void uniqueNames();
    void cleanedNames_data();
    void cleanedNames();

    void favouritesFileRoundTrip();
    void favouritesOfAnOlderRunAreRead();
    void damagedFavouritesKeepWhatIsReadable_data();
    void damagedFavouritesKeepWhatIsReadable();
    void sameFavouriteTwiceIsKeptOnce();
    void toolFavouriteIsListedUnderFavorites();
    void removingAFavouriteRemovesOnlyItsCopy();
    void favouritesNeverWrittenThroughWhatIsPlanted_data();
    void favouritesNeverWrittenThroughWhatIsPlanted();

    void bookmarksAreNumberedAndCleaned();
    void whatTheLibraryWritesIsListedAfterARestart_data();
    void whatTheLibraryWritesIsListedAfterARestart();
    void bookmarkThatCannotBeWrittenIsNotListed();
    void linkGoesToTheFolderOfItsType();
    void linkTakesItsTypeFromTheAddress();
    void linkWithoutFolderOfItsOwnIsRefused();
    void linkNameCannotLeaveItsFolder();

    void widgetMadeOnTheBoardIsListedWhereTheScanFindsIt();

private:
    // Made once in initTestCase() and kept until the test object goes, so it outlasts every test.
    // The contents are reset between tests through the static clear(), not by making a new object.
    std::unique_ptr<LibraryFolders> mFolders;
};

void tst_OvFeaturesController::initTestCase()
{
    mFolders = std::make_unique<LibraryFolders>();
}

void tst_OvFeaturesController::init()
{
    // Without this, a favourites file or picture left by one test or data row would turn up in the
    // list and the name checks of the next.
    LibraryFolders::clear();
}

// The type column holds the raw value of the element type, so renumbering the enumeration fails
// here even if the classification itself is unchanged.
void tst_OvFeaturesController::fileKinds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("type");
    QTest::newRow("flash") << "a.swf" << false << 9;
    QTest::newRow("search package") << "s.wgs" << false << 12;
    // For this extension it makes no difference whether the path is a file or a folder: both rows
    // expect 3. A folder without a known extension, as in the last row, gives 2.
    QTest::newRow("widget file") << "w.wgt" << false << 3;
    QTest::newRow("widget folder") << "d.wgt" << true << 3;
    QTest::newRow("pdf") << "p.pdf" << false << 3;
    QTest::newRow("sound") << "m.mp3" << false << 6;
    // The upper-case extension checks that case is ignored.
    QTest::newRow("video") << "v.MP4" << false << 7;
    QTest::newRow("picture") << "c.jpg" << false << 8;
    QTest::newRow("bookmark") << "b.bkm" << false << 13;
    QTest::newRow("link") << "l.lnk" << false << 14;
    QTest::newRow("text") << "t.txt" << false << 15;
    QTest::newRow("no extension") << "README" << false << 15;
    QTest::newRow("folder") << "plain" << true << 2;
}

void tst_OvFeaturesController::fileKinds()
{
    QFETCH(bool, folder);
    QFETCH(int, type);
    QFETCH(QString, name);
    QTemporaryDir temporary;
    const QString path = temporary.filePath(name);
    if (folder)
        QVERIFY(QDir().mkpath(path));
    else
        LibraryFolders::write(path);
    // There is one overload for a path and one for a QFileInfo, and both must give the same
    // answer.
    QCOMPARE(static_cast<int>(OvFeaturesController::fileElementType(path)), type);
    QCOMPARE(static_cast<int>(OvFeaturesController::fileElementType(QFileInfo(path))), type);
    // Nothing there: no kind, whatever the name says.
    QVERIFY(QFile::remove(path) || QDir(path).removeRecursively());
    // The path is gone for both sorts of row by now: QFile::remove() fails on a folder, and the
    // second half of the condition then deletes it.
    QCOMPARE(OvFeaturesController::fileElementType(path), OvFeatureElementType::Invalid);
    // A tool has no file behind it, so its URL has to be recognised before any check that
    // something exists on disk.
    QCOMPARE(OvFeaturesController::fileElementType(QStringLiteral("olvaneTool://board/ruler")),
             OvFeatureElementType::InternalTool);
}

void tst_OvFeaturesController::listStartsWithTheCategoriesAndTools()
{
    // The file must be in place before the controller is built, because the list examined below
    // already has to contain the favourite tool.
    QVERIFY(LibraryFolders::write(favoritesPath(), favoritesFile({rulerId().toUtf8()})).size());
    OvFeaturesController controller;
    const QList<OvFeature> &elements = controller.elements();
    // The order matters as well as the content: the root is element 0 and the categories take 1 to
    // 11. The Web category below Interactivities also exists in the controller but is not among
    // these twelve.
    const QStringList categories{"/root",
                                 "/root/Audios",
                                 "/root/Movies",
                                 "/root/Pictures",
                                 "/root/Animations",
                                 "/root/Interactivities",
                                 "/root/Applications",
                                 "/root/Shapes",
                                 "/root/Favorites",
                                 "/root/Web search",
                                 "/root/Bookmarks",
                                 "/root/Trash"};
    QCOMPARE(virtualPaths(elements.mid(0, 12)), categories);
    // Keys are padded to two digits, so element 3 has "03" and element 11 has "11". Sorted as text
    // they keep the numeric order, whereas a bare "10" would come before "2".
    for (int i = 1; i < 12; ++i)
        QCOMPARE(elements.at(i).sortKey(), QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    QCOMPARE(elements.at(0).sortKey(), QStringLiteral("root"));
    QCOMPARE(elements.at(0).displayName(), QStringLiteral("root"));

    // Builds the expected tail of the list. Each tool stands under Applications in catalogue
    // order, and a favourite tool has its copy directly after it. With tools A, ruler, B the order
    // is Applications/A, Applications/ruler, Favorites/ruler, Applications/B.
    QStringList tools;
    const QList<OvToolDescriptor> catalogue = OvToolsManager::manager()->allTools();
    for (const OvToolDescriptor &tool : catalogue) {
        tools << QStringLiteral("/root/Applications/") + tool.label;
        if (tool.id == rulerId())
            tools << QStringLiteral("/root/Favorites/") + tool.label;
    }
    // With fewer than two tools the comparison below would say nothing about their order.
    QVERIFY(catalogue.size() >= 2);
    // Everything from element 12 on must be a tool. That holds because the scan has not been
    // waited for, so no files from the folders have been added.
    QCOMPARE(virtualPaths(elements.mid(12)), tools);
    const OvFeature ruler = controller.featureByFullVirtualPath(QStringLiteral("/root/Applications/")
                                                                + OvToolsManager::manager()->ruler.label);
    QCOMPARE(ruler.type(), OvFeatureElementType::InternalTool);
    QCOMPARE(ruler.fullPath(), QUrl(rulerId()));
    QCOMPARE(ruler.permissions(), 0);
    QVERIFY(!ruler.thumbnail().isNull());

    // The categories' icons are drawn when asked for, once for every list
    // that shows them.
    const OvFeature pictures = controller.featureByFullVirtualPath(QStringLiteral("/root/Pictures"));
    QVERIFY(!pictures.picture().isNull());
    const QImage icon = pictures.thumbnail();
    QCOMPARE(icon, QImage(QStringLiteral(":images/libpalette/PicturesCategory.svg")));
    OvFeaturesController again;
    // Equal cache keys mean that both controllers hold the same image data. Loading the icon a
    // second time would give equal pixels but another key.
    QCOMPARE(again.featureByFullVirtualPath(QStringLiteral("/root/Pictures")).thumbnail().cacheKey(), icon.cacheKey());
}

void tst_OvFeaturesController::rootShowsTheElevenCategoriesBeforeTheScan()
{
    // Gives the scan something to find. The rows are read straight after construction, without
    // waiting for scanFinished, so they must be complete without it.
    LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/a.png"));
    OvFeaturesController controller;
    // The proxy leaves out the root itself and the tools that are already in the list, so what
    // remains are the root's direct children.
    const QStringList rows = rowsOf(*controller.folderProxy());
    QCOMPARE(rows,
             QStringList({"/root/Audios", "/root/Movies", "/root/Pictures", "/root/Animations", "/root/Interactivities",
                          "/root/Applications", "/root/Shapes", "/root/Favorites", "/root/Web search",
                          "/root/Bookmarks", "/root/Trash"}));
    // The path bar shows the root alone.
    QCOMPARE(rowsOf(*controller.pathProxy()), QStringList({"/root"}));
}

void tst_OvFeaturesController::categoryFolders()
{
    OvFeaturesController controller;
    const sFeatureCategory &pictures = controller.category(OvFeaturesController::Pictures);
    QCOMPARE(pictures.localFolder(sFeatureCategory::ApplicationFolder),
             LibraryFolders::applicationFolder(QStringLiteral("Library/ImageDirectory")));
    QCOMPARE(pictures.localFolder(sFeatureCategory::UserFolder), OvSettings::userImageDirectory());
    QCOMPARE(pictures.element.permissions(), 2);
    // A category's own element and the files in its folders have separate permissions: for
    // Pictures the element has 2 and the user folder gives 3.
    QCOMPARE(pictures.permissionsFor(sFeatureCategory::UserFolder), 3);
    QCOMPARE(controller.category(OvFeaturesController::Animations).permissionsFor(sFeatureCategory::UserFolder), 0);
    QCOMPARE(controller.category(OvFeaturesController::Shapes).permissionsFor(sFeatureCategory::UserFolder), 3);
    // permissionsFor() answers 3 for the user folder of Shapes although the category has no such
    // folder. A permission is therefore no proof that the folder exists; ask the folders map for
    // that.
    QVERIFY(!controller.category(OvFeaturesController::Shapes).folders.contains(sFeatureCategory::UserFolder));
    QCOMPARE(controller.trashElement().type(), OvFeatureElementType::Trash);
    QCOMPARE(controller.trashElement().fullPath().toLocalFile(), OvSettings::userTrashDirPath());
    QCOMPARE(controller.bookmarksElement().fullPath().toLocalFile(), OvSettings::userBookmarkDirectory());
    // Favourites and root are purely virtual. Code that turns fullPath() into a local file has to
    // expect an empty URL from these two.
    QVERIFY(controller.favoritesElement().fullPath().isEmpty());
    QVERIFY(controller.rootElement().fullPath().isEmpty());
    const sFeatureCategory &web = controller.category(OvFeaturesController::InteractiveWeb);
    QCOMPARE(web.element.fullVirtualPath(), QStringLiteral("/root/Interactivities/Web"));
    // The Web category has a directory of the user filed under ApplicationFolder, so that key
    // alone does not tell whether a folder belongs to the program or to the user.
    QCOMPARE(web.localFolder(sFeatureCategory::ApplicationFolder), OvSettings::userInteractiveWebDirectory());
    // Every category but the root and the favourites is backed by folders.
    QVERIFY(controller.category(OvFeaturesController::Favorites).folders.isEmpty());
}

void tst_OvFeaturesController::destinations_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("category");
    // An empty category in a row means that no destination exists for the type, which the
    // controller reports with an empty record.
    QTest::newRow("sound") << "audio/mpeg"
                           << ""
                           << "/root/Audios";
    QTest::newRow("video") << "video/x-flv"
                           << ""
                           << "/root/Movies";
    QTest::newRow("picture") << "image/png"
                             << ""
                             << "/root/Pictures";
    QTest::newRow("no type") << ""
                             << ""
                             << "/root/Pictures";
    QTest::newRow("flash") << "application/x-shockwave-flash"
                           << "http://h/a"
                           << "/root/Animations";
    // For a zip the address decides: type=application in the query leads to Applications, any
    // other address here to Interactivities, and no address at all to Interactivities/Web.
    QTest::newRow("application package") << "application/zip"
                                         << "http://h/p?type=application"
                                         << "/root/Applications";
    QTest::newRow("package from an address") << "application/zip"
                                             << "http://h/p?x=1"
                                             << "/root/Interactivities";
    QTest::newRow("package without address") << "application/zip"
                                             << ""
                                             << "/root/Interactivities/Web";
    QTest::newRow("text") << "text/html"
                          << ""
                          << "";
}

void tst_OvFeaturesController::destinations()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, url);
    OvFeaturesController controller;
    const sFeatureCategory record = controller.destinationForMimeType(mimeType, QUrl(url));
    QFETCH(QString, category);
    // Both directions are checked, so a type without a destination must not fall back to some
    // category. The path is compared only when one is expected.
    QCOMPARE(record.empty, category.isEmpty());
    if (!category.isEmpty())
        QCOMPARE(record.element.fullVirtualPath(), category);
    // No type is passed here, so it has to come from the address. A relative URL with nothing but
    // a file name is enough: b.mp3 goes to Audios.
    QCOMPARE(controller.destinationForUrl(QUrl(QStringLiteral("b.mp3"))).element.fullVirtualPath(),
             QStringLiteral("/root/Audios"));
}

void tst_OvFeaturesController::userFoldersAreTheOnlyRestoreTargets()
{
    OvFeaturesController controller;
    // Nothing here creates the holiday folder, so the answer must rest on the path and not on what
    // exists on disk.
    QVERIFY(controller.isInUserFolder(OvSettings::userImageDirectory() + QStringLiteral("/holiday")));
    QVERIFY(controller.isInUserFolder(OvSettings::userTrashDirPath()));
    QVERIFY(controller.isInUserFolder(OvSettings::userBookmarkDirectory() + QStringLiteral("/a")));
    QVERIFY(!controller.isInUserFolder(LibraryFolders::applicationFolder(QStringLiteral("Library/ImageDirectory"))));
    // The text of this path begins with the picture folder, yet it points beside it. The ".." must
    // be resolved before the folders are compared, or a plain prefix test would accept it.
    QVERIFY(!controller.isInUserFolder(OvSettings::userImageDirectory() + QStringLiteral("/../elsewhere")));
    QVERIFY(!controller.isInUserFolder(QStringLiteral("/etc")));
    QVERIFY(!controller.isInUserFolder(QString()));
}

void tst_OvFeaturesController::uniqueNames_data()
{
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("result");
    // Cat.jpg clashes with cat.jpg and Cat_0.jpg with Cat_0.JPG, as case is ignored, so the first
    // free name is Cat_1.jpg. Numbering starts at 0.
    QTest::newRow("taken in two cases") << "Cat"
                                        << ".jpg"
                                        << "Cat_1.jpg";
    // A Dog.jpg does exist, but in the audio folder. Only names in the target folder count, and by
    // the deep.jpg row not those in its sub-folders.
    QTest::newRow("free") << "Dog"
                          << ".jpg"
                          << "Dog.jpg";
    // What follows the last dot of the proposed name is replaced by the given extension. Earlier
    // dots stay, as the next row shows.
    QTest::newRow("last part dropped") << "photo.png"
                                       << ".jpg"
                                       << "photo.jpg";
    QTest::newRow("inner dots kept") << "my.holiday.photo.png"
                                     << ".jpg"
                                     << "my.holiday.photo.jpg";
    QTest::newRow("only in a sub-folder") << "deep"
                                          << ".jpg"
                                          << "deep.jpg";
    // An empty proposal is not refused and comes back as the bare extension, so a caller that
    // needs a real name must supply one.
    QTest::newRow("empty") << ""
                           << ".jpg"
                           << ".jpg";
}

void tst_OvFeaturesController::uniqueNames()
{
    QFETCH(QString, proposed);
    QFETCH(QString, extension);
    QFETCH(QString, result);
    const QString pictures = OvSettings::userImageDirectory();
    LibraryFolders::writePicture(pictures + QStringLiteral("/cat.jpg"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/Cat_0.JPG"));
    LibraryFolders::writePicture(pictures + QStringLiteral("/sub/deep.jpg"));
    LibraryFolders::writePicture(OvSettings::userAudioDirectory() + QStringLiteral("/Dog.jpg"));
    OvFeaturesController controller;
    // wait() reports only a signal that arrives while it is waiting, so the spy is set up and
    // waited on before anything else is done with the controller.
    QSignalSpy finished(&controller, &OvFeaturesController::scanFinished);
    QVERIFY(finished.wait(10000));
    const OvFeature folder = controller.category(OvFeaturesController::Pictures).element;
    QCOMPARE(controller.uniqueFileName(folder, proposed, extension), result);
}

void tst_OvFeaturesController::cleanedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("cleaned");
    // A run of replaced characters gives a single underscore: the slash becomes one, the colon and
    // the space after it become one together, and the question mark becomes the last.
    QTest::newRow("runs") << "a/b: c?"
                          << "a_b_c_";
    QTest::newRow("every kind") << "x*|<>\"y\tz"
                                << "x_y_z";
    QTest::newRow("plain") << "photo.jpg"
                           << "photo.jpg";
    QTest::newRow("backslash stays") << "a\\b"
                                     << "a\\b";
}

void tst_OvFeaturesController::cleanedNames()
{
    QFETCH(QString, name);
    QFETCH(QString, cleaned);
    QCOMPARE(OvFeaturesController::cleanedFileName(name), cleaned);
    // A null name stays null instead of turning into an empty string, so callers can still tell
    // the two apart.
    QVERIFY(OvFeaturesController::cleanedFileName(QString()).isNull());
}

void tst_OvFeaturesController::favouritesFileRoundTrip()
{
    OvFeaturesController controller;
    // Saving an empty list still writes a file: four zero bytes, which is a count of 0 with no
    // entries.
    QVERIFY(controller.saveFavoriteList());
    QFile empty(favoritesPath());
    QVERIFY(empty.open(QIODevice::ReadOnly));
    QCOMPARE(empty.readAll(), QByteArray(4, '\0'));
    empty.close();

    // The space in the name makes the encoding visible: it must be stored as %20 and come back as
    // a space.
    const QString picture = LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/a b.png"));
    controller.addToFavorite(QUrl::fromLocalFile(picture));
    controller.addToFavorite(QUrl(rulerId()));
    QFile file(favoritesPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QDataStream stream(&file);
    stream.setVersion(12);
    qint32 count = 0;
    stream >> count;
    QCOMPARE(count, 2);
    // Collected in a set because the favourites are a set as well, and the order of the entries in
    // the file is not fixed.
    QSet<QByteArray> stored;
    for (int i = 0; i < count; ++i) {
        QByteArray url;
        stream >> url;
        stored << url;
    }
    QCOMPARE(stream.status(), QDataStream::Ok);
    // The count has to account for the whole file, with no bytes left after the last URL.
    QVERIFY(stream.atEnd());
    QCOMPARE(stored, QSet<QByteArray>({QUrl::fromLocalFile(picture).toEncoded(), QUrl(rulerId()).toEncoded()}));
    QVERIFY(stored.contains(QByteArray("file://") + picture.toUtf8().replace(" ", "%20")));

    OvFeaturesController again;
    QCOMPARE(again.favorites(), QSet<QUrl>({QUrl::fromLocalFile(picture), QUrl(rulerId())}));
}

void tst_OvFeaturesController::favouritesOfAnOlderRunAreRead()
{
    // Big-endian count, then each URL as a byte array: length and bytes.
    const QByteArray bytes = QByteArray::fromHex("00000001"
                                                 "00000013")
        + QByteArray("file:///x/a%20b.png");
    // The count is 1 and the length 0x13 is 19, the number of characters in the encoded URL. The
    // test never creates that picture: a favourite is kept even if its file is absent.
    LibraryFolders::write(favoritesPath(), bytes);
    OvFeaturesController controller;
    QCOMPARE(controller.favorites(), QSet<QUrl>({QUrl::fromLocalFile(QStringLiteral("/x/a b.png"))}));
}

void tst_OvFeaturesController::damagedFavouritesKeepWhatIsReadable_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kept");
    const QByteArray two = favoritesFile({"file:///x/a.png", "file:///x/b.png"});
    // The whole file is 4 + 2 * (4 + 15) = 42 bytes. With three cut off, the second URL announces
    // 15 bytes but has 12, so the first one alone is kept.
    QTest::newRow("cut in the second url") << two.left(two.size() - 3) << 1;
    QTest::newRow("count beyond the urls") << favoritesFile({"file:///x/a.png"}, 5) << 1;
    QTest::newRow("cut in the count") << QByteArray::fromHex("0000") << 0;
    // Read as a favourites file, the letters "hell" become a huge count and "o fa" a huge length.
    // Neither may be taken at its word, for instance to reserve memory.
    QTest::newRow("text file") << QByteArray("hello favourites\n") << 0;
    // The empty entry, the web address and the malformed text are dropped one by one, without
    // giving up the good entry before them.
    QTest::newRow("urls of other kinds") << favoritesFile({"file:///x/a.png", "", "http://h/x", "%%%"}) << 1;
    // A negative count means nothing is read, even though a complete URL follows it.
    QTest::newRow("negative count") << favoritesFile({"file:///x/a.png"}, -7) << 0;
}

void tst_OvFeaturesController::damagedFavouritesKeepWhatIsReadable()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kept);
    LibraryFolders::write(favoritesPath(), bytes);
    // Must come before the constructor, which does the reading. QTest fails the test if the
    // announced message does not appear, so the warning is required for each of these rows.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("favourites file .* is damaged")));
    OvFeaturesController controller;
    QCOMPARE(controller.favorites().size(), kept);
    for (const QUrl &url : controller.favorites())
        QVERIFY(url.isLocalFile());
}

void tst_OvFeaturesController::sameFavouriteTwiceIsKeptOnce()
{
    const QString picture = LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/a.png"));
    OvFeaturesController controller;
    const int before = controller.elements().size();
    controller.addToFavorite(QUrl::fromLocalFile(picture));
    // Proves that the first call did write the file. Without this, a controller that never saves
    // would pass the check further down.
    const QDateTime written = QFileInfo(favoritesPath()).lastModified();
    // With the file deleted, a second save would show up as a new file. Comparing times instead
    // could miss a save that falls within the resolution of the clock.
    QFile::remove(favoritesPath());
    controller.addToFavorite(QUrl::fromLocalFile(picture));
    // Nothing changed, nothing written.
    QVERIFY(written.isValid());
    QVERIFY(!QFileInfo::exists(favoritesPath()));
    // Counting works because the scan is not waited for, so the favourite is the sole addition and
    // also the last element.
    QCOMPARE(controller.elements().size(), before + 1);
    const OvFeature favourite = controller.elements().last();
    QCOMPARE(favourite.fullVirtualPath(), QStringLiteral("/root/Favorites/a.png"));
    QCOMPARE(favourite.type(), OvFeatureElementType::Image);
    QCOMPARE(favourite.permissions(), 15);
}

void tst_OvFeaturesController::toolFavouriteIsListedUnderFavorites()
{
    OvFeaturesController controller;
    controller.addToFavorite(QUrl(rulerId()));
    const OvFeature added = controller.elements().last();
    QCOMPARE(added.type(), OvFeatureElementType::InternalTool);
    QCOMPARE(added.virtualDirectory(), QStringLiteral("/root/Favorites"));
    QCOMPARE(added.displayName(), QUrl(rulerId()).fileName());
    // The next fill of the list shows the tool as the catalogue has it.
    controller.resetElementList();
    const QString label = OvToolsManager::manager()->ruler.label;
    const OvFeature listed = controller.featureByFullVirtualPath(QStringLiteral("/root/Favorites/") + label);
    QCOMPARE(listed.fullPath(), QUrl(rulerId()));
    QCOMPARE(listed.displayName(), label);
}

void tst_OvFeaturesController::removingAFavouriteRemovesOnlyItsCopy()
{
    const QString picture = LibraryFolders::writePicture(OvSettings::userImageDirectory() + QStringLiteral("/a.png"));
    OvFeaturesController controller;
    QSignalSpy finished(&controller, &OvFeaturesController::scanFinished);
    // The original under Pictures comes from the scan. It must be listed before the removal, or
    // the check that it survives would have nothing to find.
    QVERIFY(finished.wait(10000));
    const QUrl url = QUrl::fromLocalFile(picture);
    controller.addToFavorite(url);
    QVERIFY(!controller.featureByFullVirtualPath(QStringLiteral("/root/Favorites/a.png")).fullPath().isEmpty());
    controller.removeFromFavorite(url, true);
    // A failed lookup gives a feature with an empty path, which is how these tests recognise "not
    // in the list".
    QVERIFY(controller.featureByFullVirtualPath(QStringLiteral("/root/Favorites/a.png")).fullPath().isEmpty());
    QCOMPARE(controller.featureByFullVirtualPath(QStringLiteral("/root/Pictures/a.png")).fullPath(), url);
    QVERIFY(controller.favorites().isEmpty());
    // The first controller is still alive here, so the removal must already be in the file and not
    // wait for the controller's end.
    OvFeaturesController again;
    QVERIFY(again.favorites().isEmpty());
}

void tst_OvFeaturesController::favouritesNeverWrittenThroughWhatIsPlanted_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("link to a file elsewhere") << int(OvPlantedFile::LinkToOutsideFile);
    QTest::newRow("pipe") << int(OvPlantedFile::NamedPipe);
}

void tst_OvFeaturesController::favouritesNeverWrittenThroughWhatIsPlanted()
{
    // The save puts a regular file of the data folder in the place of what
    // was planted there, never writing through it.
    QFETCH(int, kind);
    OvPlantedFile planted(favoritesPath(), OvPlantedFile::Kind(kind));
    QVERIFY(planted.plant());
    {
        // The inner scope ends the controller before the checks, so whatever it does on
        // destruction is covered too.
        OvFeaturesController controller;
        controller.addToFavorite(QUrl(rulerId()));
    }
    QString why;
    QVERIFY2(planted.untouched(&why), qPrintable(why));
    QVERIFY(planted.replacedByRegularFile());
    OvFeaturesController next;
    // Loads explicitly once more on top of what construction read. The result must still be the
    // single entry.
    next.loadFavoriteList();
    QCOMPARE(next.favorites(), QSet<QUrl>{QUrl(rulerId())});
}

void tst_OvFeaturesController::bookmarksAreNumberedAndCleaned()
{
    OvFeaturesController controller;
    // The umlaut shows that the address is stored as UTF-8 just as it was given, without
    // percent-encoding and without a line end.
    const QString address = QStringLiteral("https://example.org/päge?q=1");
    for (int i = 0; i < 3; ++i)
        QVERIFY(controller.addBookmark(QStringLiteral("News: today?"), address));
    const QString folder = OvSettings::userBookmarkDirectory();
    // Bookmark titles follow rules of their own: the colon and question mark are dropped, not
    // replaced by underscores, and duplicates get -1, -2, where uniqueFileName() counts _0, _1.
    for (const char *name : {"News today.bkm", "News today-1.bkm", "News today-2.bkm"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        QVERIFY2(file.open(QIODevice::ReadOnly), name);
        QCOMPARE(file.readAll(), address.toUtf8());
        const OvFeature element
            = controller.featureByFullVirtualPath(QStringLiteral("/root/Bookmarks/") + QLatin1String(name));
        QCOMPARE(element.type(), OvFeatureElementType::Bookmark);
        QCOMPARE(element.fullPath(), QUrl::fromLocalFile(file.fileName()));
    }
}

void tst_OvFeaturesController::whatTheLibraryWritesIsListedAfterARestart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    // These paths can be asked for here because QTest runs data functions after initTestCase(),
    // when the library folders have been set up.
    const QString bookmarks = OvSettings::userBookmarkDirectory();
    const QString pictures = OvSettings::userImageDirectory();
    // Without its separators and colon the title is "..", and without leading dots nothing is
    // left, so the default name Bookmark is used.
    QTest::newRow("bookmark of separators only") << "bookmark" << "/../:" << bookmarks << "Bookmark.bkm";
    QTest::newRow("bookmark of a dotted title") << "bookmark" << ".news" << bookmarks << "news.bkm";
    QTest::newRow("link of a dotted name") << "link" << ".clip.flv" << OvSettings::userVideoDirectory() << "clip.lnk";
    // The middle of the generated name varies, so the expected column is a wildcard pattern, not a
    // plain name.
    QTest::newRow("downloaded picture without title") << "download" << "" << pictures << "ImportedImage-*.jpg";
    // The leading dot goes first, which leaves "jpg" as the title, and the extension is then added
    // to it.
    QTest::newRow("downloaded picture of a dotted title") << "download" << ".jpg" << pictures << "jpg.jpg";
    QTest::newRow("captured picture of a dotted name") << "capture" << ".shot.png" << pictures << "shot.png";
    QTest::newRow("dropped file of a dotted name") << "drop" << ".photo.png" << pictures << "photo.png";
}

void tst_OvFeaturesController::whatTheLibraryWritesIsListedAfterARestart()
{
    QFETCH(QString, kind);
    QFETCH(QString, name);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QTemporaryDir outside;
    // Just the drop rows need a source file. It lies outside the library, so the one file counted
    // in the target folder below is the copy.
    const QString dropped = kind == "drop" ? LibraryFolders::writePicture(outside.filePath(name)) : QString();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(4, 4, QImage::Format_RGB32).save(&buffer, "PNG");
    {
        // Lives in a scope of its own so that it is gone before the second controller starts and
        // nothing but the files on disk carries over.
        OvFeaturesController library;
        const OvFeature pictures = library.category(OvFeaturesController::Pictures).element;
        bool stored = false;
        if (kind == "bookmark")
            stored = library.addBookmark(name, QStringLiteral("http://h/"));
        else if (kind == "link")
            stored = library.addLink(name, QStringLiteral("http://h/clip.flv"), QSize(1, 1), "video/x-flv", QString());
        else if (kind == "download")
            stored = library.addDownloadedFile(QUrl("http://h/p.png"), png, QStringLiteral("image/png"), name);
        else if (kind == "capture")
            stored = library.importImage(QImage::fromData(png), name);
        else
            stored = !library.importFile(QUrl::fromLocalFile(dropped), pictures).isEmpty();
        QVERIFY(stored);
    }
    // Every file written, hidden or not, is what the next start lists.
    const QStringList written = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    // Exactly one file, hidden ones included, so no temporary or dot file may stay behind.
    // QCOMPARE leaves the test on a mismatch, so first() is not reached with an empty list.
    QCOMPARE(written.size(), 1);
    QVERIFY2(QRegularExpression(QRegularExpression::wildcardToRegularExpression(expected)).match(written.first()).hasMatch(),
             qPrintable(written.first()));
    OvFeaturesController restarted;
    QSignalSpy finished(&restarted, &OvFeaturesController::scanFinished);
    QVERIFY(finished.wait(10000));
    QVERIFY2(!restarted.featureByFullPath(folder + QLatin1Char('/') + written.first()).fullPath().isEmpty(),
             qPrintable(written.first() + " is not listed after a restart"));
}

void tst_OvFeaturesController::bookmarkThatCannotBeWrittenIsNotListed()
{
    OvFeaturesController controller;
    const int before = controller.elements().size();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("The library could not write")));
    // A name of 300 characters is longer than the 255 that common file systems allow, so creating
    // the file fails without any change to permissions.
    QVERIFY(!controller.addBookmark(QString(300, QLatin1Char('n')), QStringLiteral("http://h/")));
    QCOMPARE(controller.elements().size(), before);
}

void tst_OvFeaturesController::linkGoesToTheFolderOfItsType()
{
    OvFeaturesController controller;
    const QString html = QStringLiteral("<object data=\"a&b\"></object>");
    // The .flv is dropped and .lnk added. The second call uses the same name on purpose and must
    // create clip-1.lnk, leaving the first file as it is.
    QVERIFY(controller.addLink(QStringLiteral("clip.flv"), QStringLiteral("http://h/clip.flv"), QSize(320, 240),
                               QStringLiteral("video/x-flv"), html));
    QVERIFY(controller.addLink(QStringLiteral("clip.flv"), QStringLiteral("http://h/clip.flv"), QSize(),
                               QStringLiteral("video/x-flv"), html));
    const QString path = OvSettings::userVideoDirectory() + QStringLiteral("/clip.lnk");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The file is compared byte by byte: one line with a line feed at its end, and the HTML
    // escaped so that its tags do not become elements of the link document.
    QCOMPARE(content,
             QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><link><src>http://h/clip.flv</src>"
                        "<width>320</width><height>240</height><html>&lt;object data=&quot;a&amp;b&quot;"
                        "&gt;&lt;/object&gt;</html></link>\n"));
    // Read back as the board reads it.
    QDomDocument document;
    QVERIFY(document.setContent(content));
    QCOMPARE(document.documentElement().firstChildElement(QStringLiteral("html")).text(), html);

    QFile second(OvSettings::userVideoDirectory() + QStringLiteral("/clip-1.lnk"));
    QVERIFY(second.open(QIODevice::ReadOnly));
    // An invalid QSize is -1 by -1 and is written as such, not left out.
    QVERIFY(second.readAll().contains("<width>-1</width><height>-1</height>"));
    const OvFeature element = controller.featureByFullPath(path);
    QCOMPARE(element.fullVirtualPath(), QStringLiteral("/root/Movies/clip.lnk"));
    QCOMPARE(element.type(), OvFeatureElementType::Link);
}

void tst_OvFeaturesController::linkTakesItsTypeFromTheAddress()
{
    OvFeaturesController controller;
    // With an empty type the address decides, so .mp3 leads to the audio folder.
    QVERIFY(controller.addLink(QStringLiteral("song"), QStringLiteral("http://h/song.mp3"), QSize(1, 1), QString(),
                               QString()));
    QVERIFY(QFileInfo::exists(OvSettings::userAudioDirectory() + QStringLiteral("/song.lnk")));
}

void tst_OvFeaturesController::linkWithoutFolderOfItsOwnIsRefused()
{
    OvFeaturesController controller;
    const int before = controller.elements().size();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no folder of its own for a link")));
    QVERIFY(!controller.addLink(QStringLiteral("page"), QStringLiteral("http://h/"), QSize(1, 1),
                                QStringLiteral("text/html"), QString()));
    // Each ignoreMessage() covers a single message, so the second refusal needs its own. It is
    // another case too: for this zip address destinationForMimeType() does name a category,
    // Interactivities, yet the link is refused.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no folder of its own for a link")));
    QVERIFY(!controller.addLink(QStringLiteral("game"), QStringLiteral("http://h/g"), QSize(1, 1),
                                QStringLiteral("application/zip"), QString()));
    QCOMPARE(controller.elements().size(), before);
    // An empty folder path joined with "/page.lnk" would name a file in the root of the file
    // system. These checks catch a refusal that comes too late.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/page.lnk")));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/game.lnk")));
}

void tst_OvFeaturesController::linkNameCannotLeaveItsFolder()
{
    OvFeaturesController controller;
    // Without separators the name is "....outsidex", and without leading dots "outsidex". The
    // listing below includes hidden files, so a name that kept its dots would be noticed.
    QVERIFY(controller.addLink(QStringLiteral("../../outside/x"), QStringLiteral("http://h/a.png"), QSize(1, 1),
                               QStringLiteral("image/png"), QString()));
    // Separators go, and the dots that would hide the file.
    QCOMPARE(QDir(OvSettings::userImageDirectory()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"outsidex.lnk"}));
    QVERIFY(
        !QFileInfo::exists(QFileInfo(OvSettings::userImageDirectory()).absolutePath() + QStringLiteral("/outside")));
}

void tst_OvFeaturesController::widgetMadeOnTheBoardIsListedWhereTheScanFindsIt()
{
    // The widget is a folder whose name ends in .wgt, with its page inside. It must be listed as
    // one element, not as a folder to walk into.
    const QString package = OvSettings::userInteractiveWebDirectory() + QStringLiteral("/clock.wgt");
    LibraryFolders::write(package + QStringLiteral("/index.html"));
    OvFeaturesController controller;
    controller.createNpApiFeature(package);
    // The widget is in the list as soon as the call returns, before any scan has reported.
    const OvFeature made = controller.elements().last();
    QCOMPARE(made.fullVirtualPath(), QStringLiteral("/root/Interactivities/Web/clock.wgt"));
    QCOMPARE(made.type(), OvFeatureElementType::Interactive);
    QCOMPARE(made.permissions(), 15);
    QVERIFY(made.isDeletable());
    QVERIFY(!made.thumbnail().isNull());

    QSignalSpy finished(&controller, &OvFeaturesController::scanFinished);
    QVERIFY(finished.wait(10000));
    // Each match adds 1. The scan adds its own entry and does not replace the one made by hand, so
    // code that searches by virtual path has to cope with two elements of the same path.
    int found = 0;
    for (const OvFeature &element : controller.elements())
        found += element.fullVirtualPath() == made.fullVirtualPath();
    // Once made, once scanned: both in the same folder.
    QCOMPARE(found, 2);
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its moc output
// has to be included below. Without it the meta-object is missing and the program does not link.
QTEST_MAIN(tst_OvFeaturesController)
#include "tst_OvFeaturesController.moc"
