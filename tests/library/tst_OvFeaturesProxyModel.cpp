/*
 * Checks which elements the folder proxy shows and in which order. The cases fill the shared
 * library, set a folder on the proxy, sort by column 0 and compare the virtual paths of the rows.
 * Folder and sort order stay in force afterwards, so later changes to the folder or the model must
 * show up without another sort.
 */
#include "LibraryFixture.h"

#include "library/OvFeaturesProxyModel.h"

namespace {

OvFeature element(const QString &virtualPath, OvFeatureElementType type, const QString &fullPath = QStringLiteral("/f"))
{
    return ElementLibrary::element(virtualPath, type, fullPath);
}

} // namespace

// The content of the folder shown, in its order.
class tst_OvFeaturesProxyModel : public QObject
{
    Q_OBJECT

private slots:
    void folderShowsItsDirectChildrenInAnyCase();
    void foldersFirstThenByCodeUnit();
    void folderFillsWhileTheScanRuns();

private:
    ElementLibrary mLibrary;
};

void tst_OvFeaturesProxyModel::folderShowsItsDirectChildrenInAnyCase()
{
    mLibrary.fill({element(QStringLiteral("/root/pictures/a.png"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Pictures/Animals/b.png"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Pictures/c.png"), OvFeatureElementType::Image)});
    OvFeaturesProxyModel &proxy = *mLibrary.controller->folderProxy();
    proxy.setFolder(QStringLiteral("/root/Pictures"));
    proxy.sort(0);
    // pictures and Pictures count as one folder, so a.png is in. b.png lies one level deeper, in
    // Animals, and stays out.
    QCOMPARE(rowsOf(proxy), QStringList({"/root/pictures/a.png", "/root/Pictures/c.png"}));
    proxy.setFolder(QStringLiteral("/root/Pictures/Animals"));
    QCOMPARE(rowsOf(proxy), QStringList({"/root/Pictures/Animals/b.png"}));
    // A path is no pattern.
    proxy.setFolder(QStringLiteral("/root/Pictures.*"));
    // Read as a regular expression, this path would match the content of Pictures; taken literally
    // it names no folder.
    QCOMPARE(proxy.rowCount(), 0);
}

void tst_OvFeaturesProxyModel::foldersFirstThenByCodeUnit()
{
    mLibrary.fill({element(QStringLiteral("/root/Pictures/b.png"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Pictures/z"), OvFeatureElementType::Folder),
                   element(QStringLiteral("/root/Pictures/A.png"), OvFeatureElementType::Image),
                   element(QStringLiteral("/root/Pictures/clock.wgt"), OvFeatureElementType::Interactive),
                   element(QStringLiteral("/root/Pictures/Y"), OvFeatureElementType::Folder)});
    OvFeaturesProxyModel &proxy = *mLibrary.controller->folderProxy();
    proxy.setFolder(QStringLiteral("/root/Pictures"));
    proxy.sort(0);
    // z was added before Y and A.png after b.png, so the order comes from the sort. The package
    // clock.wgt is no folder and takes its place among the files.
    QCOMPARE(rowsOf(proxy),
             QStringList({"/root/Pictures/Y", "/root/Pictures/z", "/root/Pictures/A.png", "/root/Pictures/b.png",
                          "/root/Pictures/clock.wgt"}));
    // The categories keep their order by their keys.
    mLibrary.controller->resetElementList();
    proxy.setFolder(QStringLiteral("/root"));
    QCOMPARE(rowsOf(proxy).first(), QStringLiteral("/root/Audios"));
    QCOMPARE(rowsOf(proxy).last(), QStringLiteral("/root/Trash"));
}

void tst_OvFeaturesProxyModel::folderFillsWhileTheScanRuns()
{
    // Starts empty and sorted, then the elements arrive one by one, as in a scan.
    mLibrary.fill({});
    OvFeaturesProxyModel &proxy = *mLibrary.controller->folderProxy();
    proxy.setFolder(QStringLiteral("/root/Pictures"));
    proxy.sort(0);
    mLibrary.controller->model()->addItem(element(QStringLiteral("/root/Pictures/m.png"), OvFeatureElementType::Image));
    mLibrary.controller->model()->addItem(element(QStringLiteral("/root/Pictures/d"), OvFeatureElementType::Folder));
    mLibrary.controller->model()->addItem(element(QStringLiteral("/root/Pictures/a.png"), OvFeatureElementType::Image));
    // They came as m, d, a; the folder d moves to the front and a.png before m.png with no further
    // call of sort().
    QCOMPARE(rowsOf(proxy), QStringList({"/root/Pictures/d", "/root/Pictures/a.png", "/root/Pictures/m.png"}));
}

QTEST_MAIN(tst_OvFeaturesProxyModel)
#include "tst_OvFeaturesProxyModel.moc"
