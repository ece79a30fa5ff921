/*
 * Fills a library with folders and a picture, sets a path on the path bar's proxy and compares the
 * rows that come through. The proxy is invalidated between setting a path and reading the rows.
 */
#include "LibraryFixture.h"

#include "library/OvFeaturesPathProxyModel.h"

namespace {

OvFeature element(const QString &virtualPath, OvFeatureElementType type, const QString &fullPath = QStringLiteral("/f"))
{
    return ElementLibrary::element(virtualPath, type, fullPath);
}

} // namespace

// The path bar's folders from the root to the folder shown.
class tst_OvFeaturesPathProxyModel : public QObject
{
    Q_OBJECT

private slots:
    void pathBarShowsTheWayFromTheRoot();

private:
    ElementLibrary mLibrary;
};

void tst_OvFeaturesPathProxyModel::pathBarShowsTheWayFromTheRoot()
{
    // Two Animals folders share a virtual path but differ in full path, and Animalsx only begins
    // with the same letters.
    mLibrary.fill(
        {element(QStringLiteral("/root/Pictures/Animals"), OvFeatureElementType::Folder, QStringLiteral("/app/A")),
         element(QStringLiteral("/root/Pictures/Animals"), OvFeatureElementType::Folder, QStringLiteral("/user/A")),
         element(QStringLiteral("/root/Pictures/Animals/Cats"), OvFeatureElementType::Folder),
         element(QStringLiteral("/root/Pictures/Animals/Cats/c.png"), OvFeatureElementType::Image),
         element(QStringLiteral("/root/Pictures/Animalsx"), OvFeatureElementType::Folder)});
    OvFeaturesPathProxyModel &proxy = *mLibrary.controller->pathProxy();
    proxy.setPath(QStringLiteral("/root/Pictures/Animals/Cats"));
    proxy.invalidate();
    // Both Animals rows stay. The picture, which is not on the way, and Animalsx drop out.
    QCOMPARE(rowsOf(proxy),
             QStringList({"/root", "/root/Pictures", "/root/Pictures/Animals", "/root/Pictures/Animals",
                          "/root/Pictures/Animals/Cats"}));
    proxy.setPath(QStringLiteral("/root/pictures"));
    proxy.invalidate();
    // Case counts here: pictures is not Pictures, so only the root is left.
    QCOMPARE(rowsOf(proxy), QStringList({"/root"}));
}

QTEST_MAIN(tst_OvFeaturesPathProxyModel)
#include "tst_OvFeaturesPathProxyModel.moc"
