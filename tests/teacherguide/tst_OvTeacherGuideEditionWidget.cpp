/*
 * Works on the guide's edition from both ends: tests load it from XML or click and type into it,
 * then read it back as records from save() or nodes from collectElements(). The board tells the
 * edition which document, scene and scene index are current, so a test sets these first and emits
 * activeSceneChanged() where the labels must follow. A new edition is made for every test, and the
 * old one must be gone by then, because the page writer accepts one provider per name. The last
 * test goes the whole way, through a written page file and back.
 */
#include "OpenedPipe.h"
#include "OvTestEnvironment.h"

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvLineEdit.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPageGuideElements.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvTGActionWidget.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGFileWidget.h"
#include "teacherguide/OvTGUrlWidget.h"
#include "teacherguide/OvTeacherGuideEditionWidget.h"
#include "teacherguide/OvTeacherGuideResourceEditionWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// The XML must be well formed: a parse error is not reported here and would show up as entries
// that fail to appear.
QDomDocument guideOf(const QString &xml)
{
    QDomDocument document;
    document.setContent(xml);
    return document;
}

// Each record as "name attribute=value ...".
QStringList describe(const QVector<tDataStorageElement *> &records)
{
    // Deletes the records after describing them, so pass it the result of save() directly and keep
    // no pointer to it. An empty value leaves its name in place: an action for owner 1 without a
    // task reads "action owner=1 task=".
    QStringList lines;
    for (const tDataStorageElement *record : records) {
        QString line = record->name;
        for (auto it = record->attributes.constBegin(); it != record->attributes.constEnd(); ++it)
            line += QStringLiteral(" %1=%2").arg(it.key(), it.value());
        lines << line;
    }
    qDeleteAll(records);
    return lines;
}

// Returns one pointer for each child row, in the order shown. A row whose widget is of another
// type, or absent, gives a null pointer instead of being skipped.
template<typename Entry>
QList<Entry *> entriesOf(QTreeWidget *tree, QTreeWidgetItem *addRow)
{
    QList<Entry *> entries;
    for (int i = 0; i < addRow->childCount(); ++i)
        entries << qobject_cast<Entry *>(tree->itemWidget(addRow->child(i), 0));
    return entries;
}

} // namespace

// The page guide's edition: what it loads from a page, what it writes into
// it, and the page number it shows.
class tst_OvTeacherGuideEditionWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsItsOwnEntriesOnly();
    void savesOnlyTheShownLessonPageInOrder();
    void legacyAttributesGiveTitleAndActions();
    void addRowsMakeEntries();
    void blankFileEntriesAreLeftOutOfThePresentation();
    void pageLabelFollowsTheTitlePageSetting_data();
    void pageLabelFollowsTheTitlePageSetting();
    void notesTypedAloneMakeThePageBeWritten();
    void leavesTheRegistryWhenItGoes();
    void markupIsShownAndSavedAsTyped();
    void newEntriesLeaveTheAddRowsFree();
    void aFullGuideTakesNoMoreEntries();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvTeacherGuideEditionWidget> mEdition;
    QTemporaryDir mDir;
    // Shared by all the tests, so a test that changes its title has to put the old one back.
    std::unique_ptr<OvDocumentProxy> mDocument;
};

void tst_OvTeacherGuideEditionWidget::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    mDocument.reset(new OvDocumentProxy(mDir.filePath("doc")));
    mDocument->setMetaData("sessionTitle", "Rivers of Europe");
}

void tst_OvTeacherGuideEditionWidget::init()
{
    mEnvironment->board.document = mDocument.get();
    // Scene 3 is a lesson page whether or not scene 0 is the title page, so save(3) asks for the
    // page being shown.
    mEnvironment->board.sceneIndex = 3;
    // Each one joins the page writer's registry, and leaves it when it goes.
    mEdition.reset(new OvTeacherGuideEditionWidget);
}

void tst_OvTeacherGuideEditionWidget::cleanup()
{
    // The edition goes while the board still has its document, and its name in the registry is
    // free again for the next init().
    mEdition.reset();
    mEnvironment->board.document = nullptr;
    mEnvironment->board.scene = nullptr;
    mEnvironment->board.sceneIndex = -1;
    // Put back here and not in the tests that switch it off, because a failed check leaves its
    // test at once.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
}

void tst_OvTeacherGuideEditionWidget::loadsItsOwnEntriesOnly()
{
    // The entries mix three kinds: those with no student attribute or with "false" belong to this
    // widget, "true" marks the students' resources, and "yes" is neither. Of two links and two
    // files, one each must be loaded.
    mEdition->loadElements(guideOf(
        "<teacherGuide version=\"2.3.0\"><title value=\"Rivers\"/><comment value=\"Map first\"/>"
        "<action owner=\"0\" task=\"Hand out maps\"/><action owner=\"1\" task=\"Find the Rhine\"/>"
        "<link title=\"Atlas\" url=\"http://example.org/atlas\"/>"
        "<file path=\"teacherGuideObjects/files/{u}/plan.pdf\" student=\"false\" title=\"Plan\"/>"
        "<media mediaType=\"image\" relativePath=\"teacherGuideObjects/{p}.png\" title=\"Map\"/>"
        "<link student=\"true\" title=\"Quiz\" url=\"http://example.org/quiz\"/>"
        "<file path=\"x\" student=\"yes\" title=\"Neither\"/></teacherGuide>"));
    QTreeWidget *tree = mEdition->tree();
    QCOMPARE(mEdition->pageTitle()->enteredText(), QString("Rivers"));
    QCOMPARE(mEdition->comment()->enteredText(), QString("Map first"));
    const auto actions = entriesOf<OvTGActionWidget>(tree, mEdition->addActionRow());
    QCOMPARE(actions.size(), 2);
    // The owner's number in the XML is the index in the combo box.
    QCOMPARE(actions.at(1)->owner()->currentIndex(), 1);
    QCOMPARE(actions.at(1)->task()->enteredText(), QString("Find the Rhine"));
    const auto links = entriesOf<OvTGUrlWidget>(tree, mEdition->addLinkRow());
    QCOMPARE(links.size(), 1);
    QCOMPARE(links.first()->titleEdit()->text(), QString("Atlas"));
    const auto files = entriesOf<OvTGFileWidget>(tree, mEdition->addFileRow());
    QCOMPARE(files.size(), 1);
    QCOMPARE(files.first()->path(), QString("teacherGuideObjects/files/{u}/plan.pdf"));
    QVERIFY(mEdition->addActionRow()->isExpanded());
    QVERIFY(mEdition->addLinkRow()->isExpanded());
    // Filling in the entries from a page is not a change by the teacher, so it must not mark the
    // guide as modified.
    QVERIFY(!mEdition->isModified());
    QVERIFY(mEdition->hasUserDataInTeacherGuide());

    mEdition->clearEntries();
    QVERIFY(!mEdition->hasUserDataInTeacherGuide());
    QCOMPARE(mEdition->addActionRow()->childCount(), 0);
}

void tst_OvTeacherGuideEditionWidget::savesOnlyTheShownLessonPageInOrder()
{
    // Nothing filled in gives no records at all, not empty ones for the title and the comment.
    QCOMPARE(describe(mEdition->save(3)), QStringList());
    // The XML lists file, link, action, comment, while the expected lines run the other way round:
    // the edition writes in its own order. The absent title gives no record, but the action with
    // an empty task does.
    mEdition->loadElements(guideOf(
        "<teacherGuide><file path=\"p\" title=\"F\"/><link title=\"L\" url=\"http://x.example/\"/>"
        "<action owner=\"1\" task=\"\"/><comment value=\"C\"/></teacherGuide>"));
    const QStringList expected{"comment value=C", "action owner=1 task=", "link title=L url=http://x.example/",
                               "file path=p title=F"};
    QCOMPARE(describe(mEdition->save(3)), expected);
    // The entries belong to the shown scene 3, so a request for scene 5 must get nothing, or these
    // notes would be written into another page.
    QCOMPARE(describe(mEdition->save(5)), QStringList());
    // With the setting on, scene 0 is the title page and gets no lesson notes, even though it is
    // the one shown.
    mEnvironment->board.sceneIndex = 0;
    QCOMPARE(describe(mEdition->save(0)), QStringList());
    // Without the title page, scene 0 is the first lesson page and keeps its notes.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", false);
    QCOMPARE(describe(mEdition->save(0)), expected);
}

void tst_OvTeacherGuideEditionWidget::legacyAttributesGiveTitleAndActions()
{
    // In the legacy form, actionTeacher attributes give owner 0 and actionStudent attributes owner
    // 1. The empty actionStudent1 makes no entry, so four attributes give three actions.
    mEdition->loadElements(guideOf("<teacherBar title=\"Old lesson\" actionTeacher1=\"Explain\" "
                                   "actionStudent1=\"\" actionStudent2=\"Answer\" actionTeacher2=\"Collect\"/>"));
    QCOMPARE(mEdition->pageTitle()->enteredText(), QString("Old lesson"));
    QStringList tasks;
    for (OvTGActionWidget *action : entriesOf<OvTGActionWidget>(mEdition->tree(), mEdition->addActionRow()))
        tasks << QString::number(action->owner()->currentIndex()) + ":" + action->task()->enteredText();
    // The order of XML attributes carries no meaning, so the tasks are sorted before they are
    // compared.
    tasks.sort();
    QCOMPARE(tasks, QStringList({"0:Collect", "0:Explain", "1:Answer"}));
    QVERIFY(!mEdition->isModified());

    // Beside a guide element, the legacy attributes are not read.
    QDomDocument both = guideOf("<teacherGuide/>");
    QDomDocument legacy = guideOf("<teacherBar title=\"Old\"/>");
    // Parsed text cannot have two root elements, so the second is added through the DOM. It
    // belongs to another document and has to be imported first, deeply, to bring its attributes
    // and children along.
    both.appendChild(both.importNode(legacy.documentElement(), true));
    mEdition->loadElements(both);
    QCOMPARE(mEdition->pageTitle()->enteredText(), QString());
}

void tst_OvTeacherGuideEditionWidget::addRowsMakeEntries()
{
    // The add rows show files before links, whereas save() writes links before files.
    QCOMPARE(mEdition->tree()->topLevelItem(0)->text(0), QString("Add an action"));
    QCOMPARE(mEdition->tree()->topLevelItem(1)->text(0), QString("Add a file"));
    QCOMPARE(mEdition->tree()->topLevelItem(2)->text(0), QString("Add a link"));
    mEdition->onAddItemClicked(mEdition->addFileRow(), 0);
    mEdition->onAddItemClicked(mEdition->addFileRow(), 0);
    QCOMPARE(mEdition->addFileRow()->childCount(), 2);
    QVERIFY(mEdition->isModified());
    mEdition->setIsModified(false);
    // A click on an entry, not on an add row, marks the guide as modified but adds no row.
    mEdition->onAddItemClicked(mEdition->addFileRow()->child(0), 0);
    QVERIFY(mEdition->isModified());
    QCOMPARE(mEdition->addFileRow()->childCount(), 2);
}

void tst_OvTeacherGuideEditionWidget::blankFileEntriesAreLeftOutOfThePresentation()
{
    // One file entry has no path and a title of spaces, the other no path but a real title; a
    // title is enough to keep an entry.
    mEdition->loadElements(guideOf("<teacherGuide><file path=\"\" title=\"  \"/><file path=\"\" title=\"Kept\"/>"
                                   "<action owner=\"0\" task=\"T\"/></teacherGuide>"));
    // While shown, the blank entry is written as it is.
    QCOMPARE(describe(mEdition->save(3)).size(), 3);
    // The caller owns the nodes. Collecting them also removes the blank file's row from the
    // edition, as the row count at the end shows.
    const QVector<sTeacherGuideElement *> nodes = mEdition->collectElements();
    QStringList names;
    for (const sTeacherGuideElement *node : nodes)
        names << node->name + "=" + node->attributes.value("title") + node->attributes.value("value");
    qDeleteAll(nodes);
    // Unlike save(), this gives a node for the page title and the comment even when they are
    // empty.
    QCOMPARE(names, QStringList({"pageTitle=", "comment=", "action=", "file=Kept"}));
    QCOMPARE(mEdition->addFileRow()->childCount(), 1);
}

void tst_OvTeacherGuideEditionWidget::pageLabelFollowsTheTitlePageSetting_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<QString>("label");
    // Scene indexes start at 0. With a title page, scene 0 is not counted and scene 3 is page 3;
    // without one, scene 0 is page 1 and scene 3 is page 4.
    QTest::newRow("title page") << true << "Page: 3";
    QTest::newRow("no title page") << false << "Page: 4";
}

void tst_OvTeacherGuideEditionWidget::pageLabelFollowsTheTitlePageSetting()
{
    QFETCH(bool, titlePage);
    QFETCH(QString, label);
    // The edition was built by init() with the setting on, so the label can follow the new value
    // only by being worked out again on the signal.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", titlePage);
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(mEdition->pageNumberLabel()->text(), label);
    QCOMPARE(mEdition->documentTitleLabel()->text(), QString("Rivers of Europe"));

    // Turning to the title page keeps what the widget shows.
    if (titlePage) {
        // For the title page no new number is worked out, so the label still shows the lesson page
        // left before.
        mEnvironment->board.sceneIndex = 0;
        emit mEnvironment->board.activeSceneChanged();
        QCOMPARE(mEdition->pageNumberLabel()->text(), label);
    }
}

void tst_OvTeacherGuideEditionWidget::notesTypedAloneMakeThePageBeWritten()
{
    OvGraphicsScene *scene = new OvGraphicsScene(mDocument.get(), false);
    // Cleared after construction, so that from here on only the edition can set the flag.
    scene->setModified(false);
    mEnvironment->board.scene = scene;
    mEdition->loadElements(guideOf("<teacherGuide><title value=\"Loaded\"/><action owner=\"0\" task=\"T\"/>"
                                   "<link title=\"L\" url=\"u\"/></teacherGuide>"));
    // Loading must leave the scene unmodified, or merely turning to a page would count as changing
    // it.
    QVERIFY(!scene->isModified());
    QTest::keyClicks(mEdition->comment(), "typed");
    QVERIFY(scene->isModified());
    // Covers the other ways to change the guide: choosing an owner, typing into an entry and
    // adding a row. The flag is cleared before each one, so that none can pass on the strength of
    // the one before.
    for (const auto &change : QList<std::function<void()>>{
             [&] { entriesOf<OvTGActionWidget>(mEdition->tree(), mEdition->addActionRow()).first()->owner()->setCurrentIndex(1); },
             [&] { QTest::keyClicks(entriesOf<OvTGUrlWidget>(mEdition->tree(), mEdition->addLinkRow()).first()->urlEdit(), "x"); },
             [&] { mEdition->onAddItemClicked(mEdition->addFileRow(), 0); }}) {
        scene->setModified(false);
        change();
        QVERIFY(scene->isModified());
    }
}

void tst_OvTeacherGuideEditionWidget::leavesTheRegistryWhenItGoes()
{
    // The least a provider can be, enough to compete for the name.
    struct Other : IDataStorage
    {
        QVector<tDataStorageElement *> save(int) override { return {}; }
        int entryCount() const override { return 0; }
    } other;
    // init() has already registered an edition under this name, so the second provider is refused
    // with a warning. The expected message has to be announced before the call that causes it.
    QTest::ignoreMessage(QtWarningMsg, "Error adding the element that should persist");
    QVERIFY(!OvSvgSubsetAdaptor::addElementToPersist("teacherGuide", &other));
    // Once the edition is gone no page written later can ask it: the name is free.
    mEdition.reset();
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist("teacherGuide", &other));
    // Only the provider registered takes its name out.
    OvSvgSubsetAdaptor::removeElementToPersist("teacherGuide", nullptr);
    // Being refused again proves that the removal with the wrong provider changed nothing and that
    // "other" still holds the name.
    QTest::ignoreMessage(QtWarningMsg, "Error adding the element that should persist");
    QVERIFY(!OvSvgSubsetAdaptor::addElementToPersist("teacherGuide", nullptr));
    // "other" is a local object, so it has to leave the registry before it goes out of scope; the
    // next init() needs the name as well.
    OvSvgSubsetAdaptor::removeElementToPersist("teacherGuide", &other);
}

void tst_OvTeacherGuideEditionWidget::markupIsShownAndSavedAsTyped()
{
    QTemporaryDir folder;
    const QString pipePath = folder.filePath("picture.png");
    // The pipe lies where the image tag in the title points. If some label took the title for rich
    // text and loaded the picture, the pipe would have been opened.
    const OpenedPipe pipe(pipePath);
    QVERIFY(pipe.isMade());
    const QString title = "<b>x</b><img src=\"file://" + pipePath + "\">";
    const QString comment = "<b>Test</b> x";
    mDocument->setMetaData("sessionTitle", title);
    // The document's title has changed behind the edition's back; the signal makes its label read
    // the title again.
    emit mEnvironment->board.activeSceneChanged();
    // Built through the DOM, so the quotes and angle brackets of the markup need no escaping by
    // hand.
    QDomDocument guide("teacherGuide");
    QDomElement root = guide.createElement("teacherGuide");
    guide.appendChild(root);
    QDomElement titleElement = guide.createElement("title");
    titleElement.setAttribute("value", title);
    root.appendChild(titleElement);
    QDomElement commentElement = guide.createElement("comment");
    commentElement.setAttribute("value", comment);
    root.appendChild(commentElement);
    mEdition->loadElements(guide);
    mEdition->resize(300, 600);
    mEdition->show();
    // grab() paints the whole widget, which makes a text that was taken for rich text load its
    // images now, before the pipe is asked.
    mEdition->grab();
    QCOMPARE(mEdition->pageTitle()->toPlainText(), title);
    QCOMPARE(mEdition->documentTitleLabel()->text(), title);
    QCOMPARE(describe(mEdition->save(3)), QStringList({"title value=" + title, "comment value=" + comment}));
    QVERIFY(!pipe.wasOpened());
    mDocument->setMetaData("sessionTitle", "Rivers of Europe");
}

void tst_OvTeacherGuideEditionWidget::newEntriesLeaveTheAddRowsFree()
{
    mEdition->resize(300, 800);
    mEdition->show();
    // Rows and entry widgets have dependable positions only once the window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(mEdition.get()));
    QTreeWidget *tree = mEdition->tree();
    // The first row below an entry that its widget covers, or nothing.
    const auto covered = [tree] {
        // Walks down the rows as they are displayed, add rows and their entries alike, and stops
        // at the first overlap.
        for (QTreeWidgetItem *row = tree->topLevelItem(0); row; row = tree->itemBelow(row)) {
            const QWidget *entry = tree->itemWidget(row, 0);
            QTreeWidgetItem *below = tree->itemBelow(row);
            // Both positions are relative to the tree's viewport. An entry 50 pixels high at the
            // top ends at bottom() 49: a next row at 50 is free, while one at 30 lies under it.
            if (entry && below && tree->visualItemRect(below).top() < entry->geometry().bottom())
                return QString("%1 at %2, the entry above ends at %3")
                    .arg(below->text(0))
                    .arg(tree->visualItemRect(below).top())
                    .arg(entry->geometry().bottom());
        }
        return QString();
    };
    for (OvAddItem *addRow : {mEdition->addActionRow(), mEdition->addFileRow(), mEdition->addLinkRow()}) {
        mEdition->onAddItemClicked(addRow, 0);
        QVERIFY(tree->itemWidget(addRow->child(addRow->childCount() - 1), 0));
        // Retried through the event loop, because the tree may lay out its rows some time after
        // the click.
        QTRY_COMPARE(covered(), QString());
    }
}

// However many entries the teacher adds to a page's guide and to its
// students' resources, the page gives every one back when it is read again:
// the add rows refuse the one too many, and say why.
void tst_OvTeacherGuideEditionWidget::aFullGuideTakesNoMoreEntries()
{
    OvTeacherGuideResourceEditionWidget resources;
    // The page file is written into this folder, which initTestCase() does not make.
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
    std::unique_ptr<OvGraphicsScene> scene(new OvGraphicsScene(mDocument.get(), false));
    mEnvironment->board.scene = scene.get();
    mEnvironment->board.messages.clear();
    // Rows of the two widgets alternate, so a limit that counted the guide or the resources alone
    // would let too many through.
    const QList<QPair<QTreeWidget *, QTreeWidgetItem *>> addRows = {
        {mEdition->tree(), mEdition->addActionRow()}, {resources.tree(), resources.addLinkRow()},
        {mEdition->tree(), mEdition->addLinkRow()},   {resources.tree(), resources.addFileRow()},
        {mEdition->tree(), mEdition->addFileRow()}};
    // Ten clicks more than a page can hold, so some of them have to be refused.
    const int tooMany = OvPageGuideElements::maximumEntries + 10;
    for (int i = 0; i < tooMany; ++i) {
        // With five add rows, clicks 0 to 4 go to each row once and click 5 starts again at the
        // first.
        QTreeWidgetItem *addRow = addRows.at(i % addRows.size()).second;
        // Each widget handles the clicks of its own tree, so the row's tree decides which one is
        // called.
        if (addRow->treeWidget() == resources.tree())
            resources.onAddItemClicked(addRow, 0);
        else
            mEdition->onAddItemClicked(addRow, 0);
    }
    // Counts the rows actually made, since the clicks do not tell which of them were refused.
    int shown = 0;
    for (const auto &addRow : addRows)
        shown += addRow.second->childCount();
    QVERIFY2(shown < tooMany, "every add row click made an entry");
    QVERIFY2(mEnvironment->board.messages.contains(
                 QString("The guide of this page is full: a page keeps %1 entries at most.")
                     .arg(OvPageGuideElements::maximumEntries)),
             qPrintable(mEnvironment->board.messages.join(" | ")));
    // The title and the comment, typed last, find their places too.
    QTest::keyClicks(mEdition->pageTitle(), "Rivers");
    QTest::keyClicks(mEdition->comment(), "Map first");

    scene->setModified(true);
    // Scene 3 is the one the board shows, so both widgets give their entries; its file is
    // page003.svg.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene.get(), 3));
    QFile file(mDocument->persistencePath() + "/page003.svg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    bool complete = false;
    // "complete" turns false if the reader had to cut the guide short, which would mean that the
    // widgets let in more than a page gives back.
    const QDomDocument read = OvPageGuideElements::document(OvPageGuideElements::ofPage(file.readAll(), &complete));
    QVERIFY2(complete, "the page's guide was cut when read again");
    // The two on top of the entries are the title and the comment, so a page with 20 entries must
    // give back 22 elements.
    QCOMPARE(read.documentElement().childNodes().size(), shown + 2);
    // The scene is deleted when this function returns, which is before cleanup() runs, so the
    // board has to let go of it here.
    mEnvironment->board.scene = nullptr;
}

QTEST_MAIN(tst_OvTeacherGuideEditionWidget)
#include "tst_OvTeacherGuideEditionWidget.moc"
