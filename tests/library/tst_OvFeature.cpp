/*
 * Builds OvFeature elements in memory and checks what they report about themselves: the split of
 * the virtual path, permissions, kind, trash membership, renaming and copying. Most cases go
 * through the helper element(), which fixes the display name and leaves the thumbnail null, so a
 * case names only what it is about. Tables give element types and permissions as plain integers,
 * which ties the rows to the numeric values of the enumerators. No picture file is read or
 * written; file paths serve as values only. initTestCase() runs first, so that standard locations
 * are the test ones by the time the trash folder is asked for.
 */
#include "library/OvFeature.h"

#include "app/OvSettings.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

#include <functional>

namespace {

// The display name "shown" differs from the last part of the paths used here, so a test can tell
// which of the two it got back. A sort key left out is passed on as a null QString, which stands
// for no key given.
OvFeature element(const QString &virtualPath, OvFeatureElementType type, const QUrl &fullPath = QUrl(),
                  int permissions = 0, const QString &sortKey = QString())
{
    return OvFeature(virtualPath, QImage(), QStringLiteral("shown"), fullPath, type, permissions, sortKey);
}

} // namespace

// One library element by value: its place in the virtual tree, what it may
// be asked and how it is renamed.
class tst_OvFeature : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void virtualPathIsSplitAtTheLastSlash_data();
    void virtualPathIsSplitAtTheLastSlash();
    void pathWithoutSlashIsReportedTwice();
    void sortKeyFallsBackToTheDisplayName();
    void equalityIgnoresWhatIsShown();
    void permissions_data();
    void permissions();
    void deletableAndFolderKinds_data();
    void deletableAndFolderKinds();
    void trashMembershipGoesByWholeFolders();
    void renameKeepsTheExtensionInLowerCase_data();
    void renameKeepsTheExtensionInLowerCase();
    void travelsInVariantsAndQueuedSignals();
    void changedCopyLeavesTheOriginal_data();
    void changedCopyLeavesTheOriginal();
};

void tst_OvFeature::initTestCase()
{
    // Moves the locations of QStandardPaths to test folders, so that paths derived from them do
    // not point at the user's own data.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvFeature::virtualPathIsSplitAtTheLastSlash_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("name");
    // The only slash is the first character, so nothing is left for the directory.
    QTest::newRow("root") << "/root"
                          << ""
                          << "root";
    QTest::newRow("category") << "/root/Pictures"
                              << "/root"
                              << "Pictures";
    QTest::newRow("file") << "/root/Pictures/Animals/cat.jpg"
                          << "/root/Pictures/Animals"
                          << "cat.jpg";
    // With nothing after the last slash the name is empty, and the slash still has to come back
    // when the full path is put together.
    QTest::newRow("trailing slash") << "/root/Pictures/"
                                    << "/root/Pictures"
                                    << "";
}

void tst_OvFeature::virtualPathIsSplitAtTheLastSlash()
{
    QFETCH(QString, directory);
    QFETCH(QString, name);
    QFETCH(QString, path);
    const OvFeature feature = element(path, OvFeatureElementType::Folder);
    QCOMPARE(feature.virtualDirectory(), directory);
    QCOMPARE(feature.name(), name);
    // Directory, slash and name joined again must give the path that went in: "" and "root" give
    // "/root".
    QCOMPARE(feature.fullVirtualPath(), path);
}

void tst_OvFeature::pathWithoutSlashIsReportedTwice()
{
    // Each call accepts one message, so a text that is reported twice needs two of them, both set
    // before the element is made. An expected message that does not come fails the test.
    QTest::ignoreMessage(QtDebugMsg, "OvFeature: incorrect virtual path parameter specified");
    QTest::ignoreMessage(QtDebugMsg, "OvFeature: incorrect virtual path parameter specified");
    const OvFeature feature = element(QStringLiteral("noslash"), OvFeatureElementType::Image);
    QVERIFY(feature.name().isEmpty());
    QVERIFY(feature.virtualDirectory().isEmpty());
    // isEmpty() is true for a null string as well, so the difference needs a check of its own.
    QVERIFY(!feature.virtualDirectory().isNull());
}

void tst_OvFeature::sortKeyFallsBackToTheDisplayName()
{
    QCOMPARE(element(QStringLiteral("/root/a"), OvFeatureElementType::Image).sortKey(), QStringLiteral("shown"));
    QCOMPARE(element(QStringLiteral("/root/a"), OvFeatureElementType::Image, QUrl(), 0, QStringLiteral("01")).sortKey(),
             QStringLiteral("01"));
    // An empty key is a key.
    QCOMPARE(element(QStringLiteral("/root/a"), OvFeatureElementType::Image, QUrl(), 0, QLatin1String("")).sortKey(),
             QString());
}

void tst_OvFeature::equalityIgnoresWhatIsShown()
{
    const QUrl file = QUrl::fromLocalFile(QStringLiteral("/data/pics/a.png"));
    const OvFeature a(QStringLiteral("/root/Pictures/a.png"), QImage(4, 4, QImage::Format_RGB32), QStringLiteral("A"),
                      file, OvFeatureElementType::Image, 3, QStringLiteral("x"));
    // Shares virtual path, file and type with the first element. Thumbnail, display name,
    // permissions, sort key, metadata and background disposition all differ, and none of them may
    // count in the comparison.
    OvFeature b(QStringLiteral("/root/Pictures/a.png"), QImage(), QStringLiteral("B"), file,
                OvFeatureElementType::Image, 15, QStringLiteral("y"));
    b.setMetadata({{QStringLiteral("Title"), QStringLiteral("t")}});
    b.setBackgroundDisposition(OvFeatureBackgroundDisposition::Fill);
    QVERIFY(a == b);
    // Differs in type from the first element, with the same virtual path and file, so the type
    // alone must make the two unequal.
    const OvFeature sound(QStringLiteral("/root/Pictures/a.png"), QImage(), QStringLiteral("A"), file,
                          OvFeatureElementType::Audio);
    QVERIFY(a != sound);
    // Same name, file and type in another virtual directory: the place in the tree is part of the
    // identity.
    const OvFeature elsewhere(QStringLiteral("/root/Movies/a.png"), QImage(), QStringLiteral("A"), file,
                              OvFeatureElementType::Image);
    QVERIFY(a != elsewhere);
    QVERIFY(OvFeature() == OvFeature());
}

void tst_OvFeature::permissions_data()
{
    QTest::addColumn<int>("permissions");
    QTest::addColumn<bool>("userContent");
    QTest::addColumn<bool>("acceptsItems");
    QTest::addColumn<bool>("eight");
    // The numbers are bit sets. 3 has the bits 1 and 2, 2 leaves out the bit of UserContent, and
    // among these rows only 15 contains the bit 8.
    QTest::newRow("none") << 0 << false << false << false;
    QTest::newRow("user folder") << 3 << true << true << false;
    QTest::newRow("category") << 2 << false << true << false;
    QTest::newRow("everything") << 15 << true << true << true;
}

void tst_OvFeature::permissions()
{
    QFETCH(bool, userContent);
    QFETCH(bool, acceptsItems);
    QFETCH(bool, eight);
    QFETCH(int, permissions);
    const OvFeature feature = element(QStringLiteral("/root/x"), OvFeatureElementType::Folder, QUrl(), permissions);
    QCOMPARE(feature.testPermissions(OvFeature::UserContent), userContent);
    QCOMPARE(feature.testPermissions(OvFeature::AcceptsItems), acceptsItems);
    // A plain number is accepted as well as the named flags, here the bit 8.
    QCOMPARE(feature.testPermissions(8), eight);
}

void tst_OvFeature::deletableAndFolderKinds_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<bool>("folder");
    // The numbers are cast to OvFeatureElementType in the test, so renumbering the enumerators
    // changes what these rows mean. Deletable and folder are independent answers: only type 2 is
    // both, while types 0, 10, 11 and 12 are folders that cannot be deleted.
    QTest::newRow("category") << "/root/Pictures" << 0 << false << true;
    QTest::newRow("folder") << "/root/Pictures/Animals" << 2 << true << true;
    // For type 3 the path decides: the same clock.wgt cannot be deleted under Applications, but
    // can be in Interactivities/Web and in the folders below it.
    QTest::newRow("widget in applications") << "/root/Applications/clock.wgt" << 3 << false << false;
    QTest::newRow("widget in the web folder") << "/root/Interactivities/Web/clock.wgt" << 3 << true << false;
    QTest::newRow("widget below the web folder") << "/root/Interactivities/Web/a/clock.wgt" << 3 << true << false;
    QTest::newRow("tool") << "/root/Applications/Ruler" << 4 << false << false;
    QTest::newRow("item") << "/root/Pictures/shot.png" << 5 << true << false;
    QTest::newRow("sound") << "/root/Audios/a.mp3" << 6 << true << false;
    QTest::newRow("video") << "/root/Movies/a.mp4" << 7 << true << false;
    QTest::newRow("picture") << "/root/Pictures/a.png" << 8 << true << false;
    QTest::newRow("flash") << "/root/Animations/a.swf" << 9 << true << false;
    QTest::newRow("trash") << "/root/Trash" << 10 << false << true;
    QTest::newRow("favourites") << "/root/Favorites" << 11 << false << true;
    QTest::newRow("search") << "/root/Web search/s.wgs" << 12 << false << true;
    QTest::newRow("bookmark") << "/root/Bookmarks/b.bkm" << 13 << true << false;
    QTest::newRow("link") << "/root/Pictures/l.lnk" << 14 << true << false;
    QTest::newRow("invalid") << "/root/Pictures/t.txt" << 15 << false << false;
}

void tst_OvFeature::deletableAndFolderKinds()
{
    QFETCH(bool, deletable);
    QFETCH(bool, folder);
    QFETCH(QString, path);
    QFETCH(int, type);
    const OvFeature feature = element(path, static_cast<OvFeatureElementType>(type));
    QCOMPARE(feature.isDeletable(), deletable);
    QCOMPARE(feature.isFolder(), folder);
}

void tst_OvFeature::trashMembershipGoesByWholeFolders()
{
    const QString trash = OvSettings::userTrashDirPath();
    // The virtual path is the same for each call, so the different answers can come only from the
    // file's location.
    const auto inTrash = [](const QString &path) {
        return element(QStringLiteral("/root/Trash/x"), OvFeatureElementType::Image, QUrl::fromLocalFile(path))
            .isInTrash();
    };
    QVERIFY(inTrash(trash + QStringLiteral("/a.png")));
    QVERIFY(inTrash(trash + QStringLiteral("/folder/a.png")));
    // This folder's name merely begins with the trash folder's path. A comparison of prefixes
    // without the separating slash would take it for the trash.
    QVERIFY(!inTrash(trash + QStringLiteral("2/a.png")));
    QVERIFY(!inTrash(QDir::tempPath() + QStringLiteral("/a.png")));
    // A tool has an address that is no local file, so it has no place on disk that could lie in
    // the trash.
    QVERIFY(!element(QStringLiteral("/root/Applications/Ruler"), OvFeatureElementType::InternalTool,
                     QUrl(QStringLiteral("olvaneTool://ruler")))
                 .isInTrash());
}

void tst_OvFeature::renameKeepsTheExtensionInLowerCase_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    // The extension comes from the old file and is put in lower case, so "Cat.JPG" renamed to "N"
    // becomes "N.jpg".
    QTest::newRow("picture") << 8 << "/data/pics/Cat.JPG"
                             << "N"
                             << "N.jpg"
                             << "/data/pics/N.jpg";
    // A folder takes the new name as it is: the ".d" is part of the name and nothing is appended.
    QTest::newRow("folder") << 2 << "/data/pics/old"
                            << "new.d"
                            << "new.d"
                            << "/data/pics/new.d";
    // The dot is added even when the old name has no extension, which gives "N.".
    QTest::newRow("no extension") << 8 << "/data/pics/cat"
                                  << "N"
                                  << "N."
                                  << "/data/pics/N.";
    // In a URL "#" starts the fragment and "%" an escape, so this row holds only if the new name
    // is treated as a file name and not parsed as URL text.
    QTest::newRow("url characters") << 8 << "/data/pics/a.png"
                                    << "50% #1"
                                    << "50% #1.png"
                                    << "/data/pics/50% #1.png";
}

void tst_OvFeature::renameKeepsTheExtensionInLowerCase()
{
    QFETCH(int, type);
    QFETCH(QString, newName);
    QFETCH(QString, file);
    QFETCH(QString, path);
    // The virtual name is taken from the file's name, so both start out equal and the rename has
    // to change them together.
    OvFeature feature = element(QStringLiteral("/root/Pictures/") + QFileInfo(path).fileName(),
                                static_cast<OvFeatureElementType>(type), QUrl::fromLocalFile(path));
    feature.rename(newName);
    QFETCH(QString, name);
    QCOMPARE(feature.name(), name);
    QCOMPARE(feature.displayName(), name);
    // The element was made without a sort key, so after the rename it must sort by its new name
    // and no longer by "shown".
    QCOMPARE(feature.sortKey(), name);
    QCOMPARE(feature.virtualDirectory(), QStringLiteral("/root/Pictures"));
    QCOMPARE(feature.fullPath().toLocalFile(), file);
}

void tst_OvFeature::travelsInVariantsAndQueuedSignals()
{
    OvFeature feature = element(QStringLiteral("/root/Pictures/a.png"), OvFeatureElementType::Image,
                                QUrl::fromLocalFile(QStringLiteral("/a.png")), 3);
    feature.setMetadata({{QStringLiteral("Title"), QStringLiteral("t")}});
    // The way an element goes into a model's data and out again, as the views of the library get
    // it.
    const QVariant variant = QVariant::fromValue(feature);
    const OvFeature back = variant.value<OvFeature>();
    QVERIFY(back == feature);
    // Equality ignores metadata and permissions, so the comparison before would not notice their
    // loss.
    QCOMPARE(back.metadata().value(QStringLiteral("Title")), QStringLiteral("t"));
    QCOMPARE(back.permissions(), 3);
    // A queued connection looks up its argument types by name at run time, which works only for a
    // registered type.
    QVERIFY(QMetaType::type("OvFeature") != QMetaType::UnknownType);
}

using Change = std::function<void(OvFeature &)>;
// Lets a test column hold a function. It has to stand at global scope and before the first use of
// Change in addColumn() and QFETCH.
Q_DECLARE_METATYPE(Change)

void tst_OvFeature::changedCopyLeavesTheOriginal_data()
{
    QTest::addColumn<bool>("empty");
    QTest::addColumn<Change>("change");
    // Each entry must alter something that the test's state() reads, or its rows fail at the check
    // that the copy has changed.
    const QList<QPair<const char *, Change>> changes = {
        {"directory", [](OvFeature &f) { f.setVirtualDirectory(QStringLiteral("/root/Movies")); }},
        {"thumbnail", [](OvFeature &f) { f.setThumbnail(QImage(2, 2, QImage::Format_RGB32)); }},
        {"file", [](OvFeature &f) { f.setFullPath(QUrl::fromLocalFile(QStringLiteral("/b.png"))); }},
        {"permissions", [](OvFeature &f) { f.setPermissions(OvFeature::AllPermissions); }},
        {"metadata", [](OvFeature &f) { f.setMetadata({{QStringLiteral("Title"), QStringLiteral("t")}}); }},
        {"sort key", [](OvFeature &f) { f.setSortKey(QStringLiteral("0")); }},
        {"disposition", [](OvFeature &f) { f.setBackgroundDisposition(OvFeatureBackgroundDisposition::Fill); }},
        {"rename", [](OvFeature &f) { f.rename(QStringLiteral("b")); }},
    };
    // Each change gets two rows, one on a filled element and one on a default-made one, so eight
    // changes give sixteen rows.
    for (const auto &change : changes) {
        QTest::addRow("%s", change.first) << false << change.second;
        QTest::addRow("%s of an empty element", change.first) << true << change.second;
    }
}

void tst_OvFeature::changedCopyLeavesTheOriginal()
{
    QFETCH(bool, empty);
    QFETCH(Change, change);
    const OvFeature original = empty ? OvFeature()
                                     : element(QStringLiteral("/root/Pictures/a.png"), OvFeatureElementType::Image,
                                               QUrl::fromLocalFile(QStringLiteral("/a.png")), 3);
    // Gathers the values one by one, since comparing the elements with == would overlook most of
    // these changes. The thumbnail counts by its size: a null image against the 2 by 2 one.
    const auto state = [](const OvFeature &f) {
        return QVariantList{f.virtualDirectory(), f.name(), f.displayName(), f.fullPath(), f.thumbnail().size(),
                            f.permissions(), f.metadata().value(QStringLiteral("Title")), f.sortKey(),
                            int(f.backgroundDisposition())};
    };
    const QVariantList before = state(original);
    // Taken before the change, so that a write into anything default-made elements have in common
    // shows up at the end.
    const QVariantList emptyBefore = state(OvFeature());
    OvFeature copy = original;
    change(copy);
    // Without this a change that did nothing would let the comparisons below succeed.
    QVERIFY(state(copy) != before);
    QCOMPARE(state(original), before);
    // Nor any element made empty later.
    QCOMPARE(state(OvFeature()), emptyBefore);
}

// Runs with a QCoreApplication and needs no display: QImage works without a GUI application.
QTEST_GUILESS_MAIN(tst_OvFeature)
#include "tst_OvFeature.moc"
