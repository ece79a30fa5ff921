#include "LibraryFixture.h"

#include "library/OvFeaturesSearchProxyModel.h"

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
    void searchFindsContentByFileName_data();
    void searchFindsContentByFileName();

private:
    ElementLibrary mLibrary;
};

void tst_OvFeaturesSearchProxyModel::searchFindsContentByFileName_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("part of names") << "*at*"
                                   << QStringList({"/root/Pictures/cat.png", "/root/Pictures/x/Cat.jpg",
                                                   "/root/Favorites/cat.png", "/root/Audios/chat.mp3"});
    QTest::newRow("any case") << "*CAT.J*" << QStringList({"/root/Pictures/x/Cat.jpg"});
    QTest::newRow("extension counts") << "*.mp3*" << QStringList({"/root/Audios/chat.mp3"});
    QTest::newRow("nothing") << "*zebra*" << QStringList();
}

void tst_OvFeaturesSearchProxyModel::searchFindsContentByFileName()
{
    QFETCH(QString, pattern);
    QFETCH(QStringList, found);
    OvFeature renamed = element(QStringLiteral("/root/Audios/chat.mp3"), OvFeatureElementType::Audio);
    mLibrary.fill({element(QStringLiteral("/root/Pictures/cats"), OvFeatureElementType::Folder),
                   element(QStringLiteral("/root/Pictures/cat.png"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Pictures/x/Cat.jpg"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Bookmarks/cat.bkm"), OvFeatureElementType::Bookmark),
                   element(QStringLiteral("/root/Pictures/cat.lnk"), OvFeatureElementType::Link),
                   element(QStringLiteral("/root/Animations/cat.swf"), OvFeatureElementType::Flash),
                   element(QStringLiteral("/root/Favorites/cat.png"), OvFeatureElementType::Image), renamed});
    OvFeaturesSearchProxyModel &proxy = *mLibrary.controller->searchProxy();
    proxy.setPattern(pattern);
    QCOMPARE(rowsOf(proxy), found);
}

QTEST_MAIN(tst_OvFeaturesSearchProxyModel)
#include "tst_OvFeaturesSearchProxyModel.moc"
