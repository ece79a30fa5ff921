/*
 * Feeds lists of guide elements to the presentation widget and checks the rows it builds and where
 * clicks on them lead. The helper show passes the elements in, tree and groupItem give the rows,
 * and onAddItemClicked stands for the click. Links end up in the board's loadedUrls, files in the
 * handler's opened list and failures in the board's messages. These three outlive a single test,
 * so cleanup empties them, while the widget is built anew each time.
 */
#include "FileHandlerSpy.h"
#include "OvTestEnvironment.h"

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGDraggableTreeItem.h"
#include "teacherguide/OvTeacherGuidePresentationWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Stands in for the container, whose pencil slot switches to the edition.
class Container : public QWidget
{
    Q_OBJECT

public:
    // Counts the calls, so that a doubled connection would show as 2.
    int modeChanges = 0;

public slots:
    void changeMode() { ++modeChanges; }
};


} // namespace

// The page guide's presentation: the rows it shows and what a click on
// them does.
class tst_OvTeacherGuidePresentationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void showsActionsInTheirOwnersColours();
    void linksAndFilesFoldUnderOneRow();
    void clicksOpenLinksAndStoredFilesOnly();
    void pencilGoesBackToTheEdition();

private:
    void show(const QList<sTeacherGuideElement> &elements);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<Container> mContainer;
    // Owned by mContainer as its parent, and gone once cleanup resets the container; init sets it
    // again before the next test.
    OvTeacherGuidePresentationWidget *mPresentation = nullptr;
    // Lives as long as the test object and catches the files opened in every test.
    FileHandlerSpy mHandler;
};

void tst_OvTeacherGuidePresentationWidget::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    mDocument.reset(new OvDocumentProxy(mDir.filePath("doc")));
    // The braces are part of the folder's real name, as they are in the paths of the elements
    // below.
    QVERIFY(QDir().mkpath(mDocument->persistencePath() + "/teacherGuideObjects/files/{u}"));
    QFile plan(mDocument->persistencePath() + "/teacherGuideObjects/files/{u}/plan.pdf");
    // Opening for writing creates the file, and an empty one is enough, as only its presence
    // matters. No gone.pdf is made, which one of the clicks relies on.
    QVERIFY(plan.open(QIODevice::WriteOnly));
}

void tst_OvTeacherGuidePresentationWidget::init()
{
    mEnvironment->board.document = mDocument.get();
    // The page number expected in the label by the last test.
    mEnvironment->board.sceneIndex = 3;
    mContainer.reset(new Container);
    // Built after the board has its document and page.
    mPresentation = new OvTeacherGuidePresentationWidget(mContainer.get());
}

void tst_OvTeacherGuidePresentationWidget::cleanup()
{
    mContainer.reset();
    mEnvironment->board.document = nullptr;
    mEnvironment->board.messages.clear();
    mEnvironment->board.loadedUrls.clear();
    mHandler.opened.clear();
}

// Passes heap copies and deletes them as soon as showElements returns. The presentation must have
// taken what it needs by then; a kept pointer would be left dangling when a row is clicked.
void tst_OvTeacherGuidePresentationWidget::show(const QList<sTeacherGuideElement> &elements)
{
    QVector<sTeacherGuideElement *> nodes;
    for (const sTeacherGuideElement &element : elements)
        nodes << new sTeacherGuideElement(element);
    mPresentation->showElements(nodes);
    qDeleteAll(nodes);
}

void tst_OvTeacherGuidePresentationWidget::showsActionsInTheirOwnersColours()
{
    show({{"pageTitle", {{"value", "Rivers"}}},
          {"comment", {{"value", "Map first"}}},
          {"action", {{"owner", "0"}, {"task", "Hand out maps"}}},
          {"action", {{"owner", "1"}, {"task", "Find the Rhine"}}},
          {"action", {{"task", "No owner"}}}});
    QCOMPARE(mPresentation->pageTitle()->toPlainText(), QString("Rivers"));
    QVERIFY(mPresentation->pageTitle()->isReadOnly());
    QCOMPARE(mPresentation->comment()->toPlainText(), QString("Map first"));
    QTreeWidget *tree = mPresentation->tree();
    // Five elements give three rows: the page title and the comment go to their own fields, and
    // only the actions become rows of the tree.
    QCOMPARE(tree->topLevelItemCount(), 3);
    // Without a link or file there is no folding row at all, rather than an empty one.
    QVERIFY(!mPresentation->groupItem());
    // Owner 0 is blue and owner 1 green; an action without an owner is shown like owner 0.
    const QStringList colours{"blue", "green", "blue"};
    for (int i = 0; i < 3; ++i) {
        auto *task = qobject_cast<OvTGAdaptableText *>(tree->itemWidget(tree->topLevelItem(i), 0));
        QVERIFY(task && task->isReadOnly());
        QCOMPARE(task->styleSheet(),
                 QString("QWidget {background: #EEEEEE; border:none; color:%1;}").arg(colours.at(i)));
        // Compares the whole set of flags, so a row that could be selected, dragged or edited
        // would fail.
        QCOMPARE(tree->topLevelItem(i)->flags(), Qt::ItemIsEnabled);
    }
}

void tst_OvTeacherGuidePresentationWidget::linksAndFilesFoldUnderOneRow()
{
    show({{"action", {{"owner", "0"}, {"task", "T"}}},
          {"link", {{"title", "Atlas"}, {"url", "http://example.org/atlas"}}},
          {"file", {{"path", ""}, {"title", "Nothing yet"}}},
          {"link", {{"title", "Quiz"}, {"url", "https://example.org/quiz"}}}});
    QTreeWidgetItem *group = mPresentation->groupItem();
    QVERIFY(group);
    QCOMPARE(mPresentation->tree()->topLevelItemCount(), 2);
    // The action comes first and the group after it. Its three children keep the order of the
    // elements, with the file between the two links.
    QCOMPARE(mPresentation->tree()->indexOfTopLevelItem(group), 1);
    QCOMPARE(group->text(0), QString("+"));
    QCOMPARE(group->childCount(), 3);
    // A file with no path still gets its row under its title; only a click on it finds nothing.
    QCOMPARE(group->child(1)->text(0), QString("Nothing yet"));
    QVERIFY(!group->isExpanded());
    QVERIFY(!(group->child(0)->flags() & Qt::ItemIsDragEnabled));
    // The same click opens and closes the group, and the sign shows what the next click will do:
    // plus when folded, minus when open.
    mPresentation->onAddItemClicked(group, 0);
    QVERIFY(group->isExpanded());
    QCOMPARE(group->text(0), QString("-"));
    mPresentation->onAddItemClicked(group, 0);
    QCOMPARE(group->text(0), QString("+"));
}

void tst_OvTeacherGuidePresentationWidget::clicksOpenLinksAndStoredFilesOnly()
{
    show({{"link", {{"title", "Atlas"}, {"url", "http://example.org/atlas"}}},
          {"link", {{"title", "Script"}, {"url", "javascript:alert(1)"}}},
          {"file", {{"path", "teacherGuideObjects/files/{u}/plan.pdf"}, {"title", "Plan"}}},
          {"file", {{"path", "teacherGuideObjects/files/{u}/gone.pdf"}, {"title", "Gone"}}},
          {"file", {{"path", "teacherGuideObjects/../../../etc/passwd"}, {"title", "Outside"}}},
          {"file", {{"path", ""}, {"title", "Empty"}}}});
    QTreeWidgetItem *group = mPresentation->groupItem();
    mPresentation->onAddItemClicked(group->child(0), 0);
    QCOMPARE(mEnvironment->board.loadedUrls, QStringList{"http://example.org/atlas"});
    mPresentation->onAddItemClicked(group->child(1), 0);
    // The javascript address is not passed to the board, so the count stays at the one from the
    // first row.
    QCOMPARE(mEnvironment->board.loadedUrls.size(), 1);
    // Emptied here so that the list checked below holds only messages from the file rows.
    mEnvironment->board.messages.clear();
    mPresentation->onAddItemClicked(group->child(2), 0);
    QCOMPARE(mHandler.opened,
             QList<QUrl>{QUrl::fromLocalFile(mDocument->persistencePath() + "/teacherGuideObjects/files/{u}/plan.pdf")});
    // Rows 3 to 5 are a file that does not exist, a path that climbs out of the document folder
    // and an empty path. Each gives one message, and the plan stays the only file opened.
    for (int row = 3; row < 6; ++row)
        mPresentation->onAddItemClicked(group->child(row), 0);
    QCOMPARE(mEnvironment->board.messages, QStringList({"File not found", "File not found", "File not found"}));
    QCOMPARE(mHandler.opened.size(), 1);
}

void tst_OvTeacherGuidePresentationWidget::pencilGoesBackToTheEdition()
{
    QEvent hover(QEvent::HoverEnter);
    // The filter is called directly, with no real pointer movement. It consumes the hover event by
    // returning true but lets the press through; with the press consumed too, the button could not
    // be clicked.
    QVERIFY(mPresentation->eventFilter(mPresentation->pencilButton(), &hover));
    QEvent press(QEvent::MouseButtonPress);
    QVERIFY(!mPresentation->eventFilter(mPresentation->pencilButton(), &press));
    mPresentation->pencilButton()->click();
    QCOMPARE(mContainer->modeChanges, 1);
    // The label takes the page number from the board when the scene changes, here the 3 set in
    // init.
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(mPresentation->pageNumberLabel()->text(), QString("Page: 3"));
}

// Both Q_OBJECT classes are declared in this source file and not in a header, so the moc file has
// to be included below them.
QTEST_MAIN(tst_OvTeacherGuidePresentationWidget)
#include "tst_OvTeacherGuidePresentationWidget.moc"
