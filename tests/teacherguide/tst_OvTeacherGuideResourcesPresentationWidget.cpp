/*
 * Feeds the resources presentation a fixed list of elements, with no edition or page file behind
 * it. init() creates the picture and the file that the elements name, then builds the widget and
 * the list. The tests pass the list to showElements(), call onAddItemClicked() in place of mouse
 * clicks, and read the outcome from the tree, from the messages and addresses noted on the board,
 * or from FileHandlerSpy. A page change on the board empties the tree and renews the page label.
 */
#include "FileHandlerSpy.h"
#include "OvTestEnvironment.h"

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "teacherguide/OvTGDraggableTreeItem.h"
#include "teacherguide/OvTGMediaWidget.h"
#include "teacherguide/OvTGPresentationRows.h"
#include "teacherguide/OvTeacherGuideResourcesPresentationWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The resources guide's presentation: the rows it shows, their folding,
// what a click on each opens and what a drag carries.
class tst_OvTeacherGuideResourcesPresentationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsTheResourcesFoldedUnderOneRow();
    void clicksOpenWhatTheRowsName();
    void pageLabelFollowsTheTitlePageSetting_data();
    void pageLabelFollowsTheTitlePageSetting();

private:
    QString doc() const { return mDocument->persistencePath(); }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<QStackedWidget> mContainer;
    // Made anew by init() inside mContainer and not deleted by the tests themselves. The pointer
    // is of no use between cleanup() and the next init().
    OvTeacherGuideResourcesPresentationWidget *mPresentation = nullptr;
    // Owned by the fixture, although showElements() is given the same pointers: cleanup() deletes
    // the elements.
    QVector<sTeacherGuideElement *> mElements;
};

void tst_OvTeacherGuideResourcesPresentationWidget::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
}

void tst_OvTeacherGuideResourcesPresentationWidget::init()
{
    mDir.reset(new QTemporaryDir);
    mDocument.reset(new OvDocumentProxy(mDir->filePath("doc")));
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(QDir().mkpath(doc() + "/teacherGuideObjects/files/{k}"));
    QVERIFY(picture.save(doc() + "/teacherGuideObjects/{d}.png"));
    // The file stays empty; it just has to exist. canonicalFilePath(), used for the expected path,
    // returns an empty string for a file that does not exist.
    QFile key(doc() + "/teacherGuideObjects/files/{k}/key.pdf");
    QVERIFY(key.open(QIODevice::WriteOnly));
    key.close();
    mEnvironment->board.document = mDocument.get();
    mContainer.reset(new QStackedWidget);
    mPresentation = new OvTeacherGuideResourcesPresentationWidget(mContainer.get());
    // Four resources and one element that is none. The tests address the rows by position in this
    // list: 0 media, 1 link, 2 file, 3 a file that can't be found.
    mElements = {new sTeacherGuideElement{"media", {{"title", "Delta"}, {"relativePath", "teacherGuideObjects/{d}.png"},
                                                    {"mediaType", "image"}}},
                 new sTeacherGuideElement{"link", {{"title", "Atlas"}, {"url", "http://example.org/atlas"}}},
                 new sTeacherGuideElement{"file", {{"title", "Key"}, {"path", "teacherGuideObjects/files/{k}/key.pdf"}}},
                 new sTeacherGuideElement{"file", {{"title", "Missing"}, {"path", ""}}},
                 new sTeacherGuideElement{"title", {{"value", "not a resource"}}}};
}

void tst_OvTeacherGuideResourcesPresentationWidget::cleanup()
{
    qDeleteAll(mElements);
    // Emptied together with the deletes, so no dead pointers stay in the list.
    mElements.clear();
    mContainer.reset();
    mEnvironment->board.document = nullptr;
    // The board is shared by all the tests and keeps adding to these lists. Without clearing them,
    // the comparisons with an exact list would also see entries of earlier tests.
    mEnvironment->board.messages.clear();
    mEnvironment->board.loadedUrls.clear();
    mDocument.reset();
    mDir.reset();
}

void tst_OvTeacherGuideResourcesPresentationWidget::showsTheResourcesFoldedUnderOneRow()
{
    mPresentation->showElements(mElements);
    OvTGDraggableTreeItem *tree = mPresentation->tree();
    QCOMPARE(tree->objectName(), QString("OvTGDraggableTreeItem"));
    QCOMPARE(tree->topLevelItemCount(), 1);
    // The single top row is the group. It starts folded, and its text is the fold sign: plus when
    // folded, minus when open.
    QTreeWidgetItem *group = mPresentation->groupItem();
    QCOMPARE(group->text(0), QString("+"));
    QVERIFY(!group->isExpanded());
    // Five elements went in and four rows come out, because the title element is skipped. The rows
    // keep the order of the list.
    QCOMPARE(group->childCount(), 4);
    QStringList titles;
    for (int i = 0; i < group->childCount(); ++i)
        titles << group->child(i)->text(0);
    QCOMPARE(titles, (QStringList{"Delta", "Atlas", "Key", "Missing"}));

    // The media row holds its player row; only media rows can be dragged,
    // and carry their stored file.
    QTreeWidgetItem *media = group->child(0);
    QCOMPARE(media->childCount(), 1);
    auto *player = qobject_cast<OvTGMediaWidget *>(tree->itemWidget(media->child(0), 0));
    QVERIFY(player);
    QCOMPARE(player->objectName(), QString("OvTGMediaWidget"));
    QVERIFY(media->flags() & Qt::ItemIsDragEnabled);
    QVERIFY(!(group->child(1)->flags() & Qt::ItemIsDragEnabled));
    QVERIFY(!(group->child(2)->flags() & Qt::ItemIsDragEnabled));
    for (int i = 0; i < 4; ++i)
        QVERIFY(!group->child(i)->icon(0).isNull());
    // The inner index is the group row, the outer one its first child, which is the media row.
    const QModelIndex mediaIndex = tree->model()->index(0, 0, tree->model()->index(0, 0));
    // The model hands over a new object that the caller must delete.
    std::unique_ptr<QMimeData> drag(tree->model()->mimeData({mediaIndex}));
    // The path is compared in canonical form because the temporary directory may be reached
    // through a symbolic link. value(0) gives an empty address when the drag carries none, so the
    // check fails without an out of range access.
    QCOMPARE(drag->urls().value(0).toLocalFile(), QFileInfo(doc() + "/teacherGuideObjects/{d}.png").canonicalFilePath());

    // Unfolding and folding again; a media row shows or hides its player.
    mPresentation->onAddItemClicked(group, 0);
    QCOMPARE(group->text(0), QString("-"));
    QVERIFY(group->isExpanded());
    mPresentation->onAddItemClicked(media, 0);
    QVERIFY(media->isExpanded());
    mPresentation->onAddItemClicked(media, 0);
    QVERIFY(!media->isExpanded());
    // A click on the player row itself must not reach the fold of the media row above it.
    mPresentation->onAddItemClicked(media->child(0), 0);
    QVERIFY(!media->isExpanded());
    mPresentation->onAddItemClicked(group, 0);
    QCOMPARE(group->text(0), QString("+"));

    // A new page empties it.
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(tree->topLevelItemCount(), 0);
    // The group item goes with its rows, so groupItem() can be null after any page change and has
    // to be tested before use.
    QVERIFY(!mPresentation->groupItem());
}

void tst_OvTeacherGuideResourcesPresentationWidget::clicksOpenWhatTheRowsName()
{
    mPresentation->showElements(mElements);
    QTreeWidgetItem *group = mPresentation->groupItem();
    // In place before the first click on a file row; its opened list shows which files were asked
    // for.
    FileHandlerSpy handler;
    // A link goes to the board, which notes its address.
    mPresentation->onAddItemClicked(group->child(1), 0);
    QCOMPARE(mEnvironment->board.loadedUrls, QStringList{"http://example.org/atlas"});
    mPresentation->onAddItemClicked(group->child(2), 0);
    // One entry after a click on the link and one on the file: the link did not pass through the
    // file handler.
    QCOMPARE(handler.opened.size(), 1);
    QCOMPARE(handler.opened.first().toLocalFile(),
             QFileInfo(doc() + "/teacherGuideObjects/files/{k}/key.pdf").canonicalFilePath());
    // Nothing more is opened, the count stays at 1, and the user gets a message.
    mPresentation->onAddItemClicked(group->child(3), 0);
    QCOMPARE(handler.opened.size(), 1);
    QCOMPARE(mEnvironment->board.messages, QStringList{"File not found"});
}

// Both rows use scene index 4. With the title page, index 0 is that page and index 4 is page 4;
// without it, index 0 is page 1, so the label shows 4 + 1 = 5.
void tst_OvTeacherGuideResourcesPresentationWidget::pageLabelFollowsTheTitlePageSetting_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<QString>("label");
    QTest::newRow("with the title page") << true << "Page: 4";
    QTest::newRow("without") << false << "Page: 5";
}

void tst_OvTeacherGuideResourcesPresentationWidget::pageLabelFollowsTheTitlePageSetting()
{
    QFETCH(bool, titlePage);
    QFETCH(QString, label);
    // Set before the signal, because the label is worked out when the page changes.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", titlePage);
    mEnvironment->board.sceneIndex = 4;
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(mPresentation->pageNumberLabel()->text(), label);
    // The settings outlast the test, and cleanup() does not touch this one.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
}

QTEST_MAIN(tst_OvTeacherGuideResourcesPresentationWidget)
#include "tst_OvTeacherGuideResourcesPresentationWidget.moc"
