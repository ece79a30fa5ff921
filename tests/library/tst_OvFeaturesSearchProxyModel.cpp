/*
 * Checks what the search proxy finds for a wildcard pattern over the whole library, and when it
 * begins to look. Setting a pattern starts the search, after which the rows are read directly. The
 * proxy has no source model until then, so that state has to be fresh in each case: init() builds
 * a new library and cleanup() drops it.
 */
#include "LibraryFixture.h"

#include "library/OvFeaturesSearchProxyModel.h"

#include <QTemporaryDir>

namespace {

OvFeature element(const QString &virtualPath, OvFeatureElementType type, const QString &fullPath = QStringLiteral("/f"))
{
    return ElementLibrary::element(virtualPath, type, fullPath);
}

} // namespace

// The library's search results over the whole library.
class tst_OvFeaturesSearchProxyModel : public QObject
{
    Q_OBJECT

private slots:
    // Each case starts from a library that has not searched yet.
    void init() { mLibrary = std::make_unique<ElementLibrary>(); }
    void cleanup() { mLibrary.reset(); }
    void searchFindsContentByFileName_data();
    void searchFindsContentByFileName();
    void searchFindsTheLibraryAsItIsWhenItStarts();

private:
    std::unique_ptr<ElementLibrary> mLibrary;
};

// The rows for the next method; the found paths stand in the order in which the library is filled,
// because the results are not sorted.
void tst_OvFeaturesSearchProxyModel::searchFindsContentByFileName_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("part of names") << "*at*"
                                   << QStringList({"/root/Pictures/cat.png", "/root/Pictures/x/Cat.jpg",
                                                   "/root/Favorites/cat.png", "/root/Audios/chat.mp3"});
    // Cat.jpg fits although its letters differ in case; cat.png fails at the J.
    QTest::newRow("any case") << "*CAT.J*" << QStringList({"/root/Pictures/x/Cat.jpg"});
    QTest::newRow("extension counts") << "*.mp3*" << QStringList({"/root/Audios/chat.mp3"});
    QTest::newRow("nothing") << "*zebra*" << QStringList();
}

void tst_OvFeaturesSearchProxyModel::searchFindsContentByFileName()
{
    // The pattern is tried against elements whose names contain cat. The folder, the bookmark, the
    // link and the Flash file are in the fill but not among the expected results, so the kind of
    // element decides as well as the name.
    QFETCH(QString, pattern);
    QFETCH(QStringList, found);
    OvFeature renamed = element(QStringLiteral("/root/Audios/chat.mp3"), OvFeatureElementType::Audio);
    mLibrary->fill({element(QStringLiteral("/root/Pictures/cats"), OvFeatureElementType::Folder),
                   element(QStringLiteral("/root/Pictures/cat.png"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Pictures/x/Cat.jpg"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Bookmarks/cat.bkm"), OvFeatureElementType::Bookmark),
                   element(QStringLiteral("/root/Pictures/cat.lnk"), OvFeatureElementType::Link),
                   element(QStringLiteral("/root/Animations/cat.swf"), OvFeatureElementType::Flash),
                   element(QStringLiteral("/root/Favorites/cat.png"), OvFeatureElementType::Image), renamed});
    OvFeaturesSearchProxyModel &proxy = *mLibrary->controller->searchProxy();
    proxy.setPattern(pattern);
    QCOMPARE(rowsOf(proxy), found);
}

void tst_OvFeaturesSearchProxyModel::searchFindsTheLibraryAsItIsWhenItStarts()
{
    QTemporaryDir disk;
    const QString onDisk = disk.filePath(QStringLiteral("cat.png"));
    // Creates an empty file for the element that is renamed below; the temporary QFile closes it
    // at the end of the statement.
    QVERIFY(QFile(onDisk).open(QIODevice::WriteOnly));
    using T = OvFeatureElementType;
    const OvFeature gone = element(QStringLiteral("/root/Pictures/catfish.png"), T::Image);
    OvFeature renamed = element(QStringLiteral("/root/Pictures/cat.png"), T::Image, onDisk);
    mLibrary->fill({renamed,
                   element(QStringLiteral("/root/Pictures/bobcat.jpg"), T::Image), gone});
    OvFeaturesSearchProxyModel &proxy = *mLibrary->controller->searchProxy();
    // Before any search the results leave the scan's thousands alone.
    QVERIFY(!proxy.sourceModel());

    OvFeaturesModel &model = *mLibrary->controller->model();
    // These changes come before the first pattern, so the search must find their outcome and not
    // the library as filled.
    model.addItem(element(QStringLiteral("/root/Audios/cathedral.mp3"), T::Audio));
    model.addItem(element(QStringLiteral("/root/Pictures/cats"), T::Folder));
    model.addItem(element(QStringLiteral("/root/Pictures/dog.png"), T::Image));
    model.removeItem(gone);
    QVERIFY(model.renameElement(renamed, QStringLiteral("mouse")));

    proxy.setPattern(QStringLiteral("*cat*"));
    // bobcat.jpg was there and cathedral.mp3 came later. The folder cats is no result, catfish.png
    // was removed and cat.png has become mouse.png.
    QCOMPARE(rowsOf(proxy), QStringList({"/root/Pictures/bobcat.jpg", "/root/Audios/cathedral.mp3"}));
    proxy.setPattern(QStringLiteral("*mouse*"));
    // The new name was given without a suffix; the element keeps its .png.
    QCOMPARE(rowsOf(proxy), QStringList({"/root/Pictures/mouse.png"}));

    // Once searching, the results follow what changes.
    model.addItem(element(QStringLiteral("/root/Videos/mouse.mp4"), T::Video));
    // No pattern is set again: the row for mouse.mp4 comes from the model's change alone.
    QCOMPARE(rowsOf(proxy), QStringList({"/root/Pictures/mouse.png", "/root/Videos/mouse.mp4"}));
}

QTEST_MAIN(tst_OvFeaturesSearchProxyModel)
#include "tst_OvFeaturesSearchProxyModel.moc"
