#include "FileHandlerSpy.h"
#include "OvTestEnvironment.h"

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "documents/sTeacherGuideFile.h"
#include "palettes/OvLineEdit.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"
#include "storage/OvPageGuideElements.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGFileWidget.h"
#include "teacherguide/OvTGPresentationRows.h"
#include "teacherguide/OvTeacherGuidePageZeroWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Creates missing folders and replaces an existing file. A folder that could not be made shows up
// as a failed open, and a short write also gives false.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Has to be the same path as in pageZero below, since tests write a file here and expect the first
// entry to lead to it.
const QString storedPlan = QStringLiteral("teacherGuideObjects/files/{4d1c}/plan.pdf");

// Page 0 of a document with two attached files, the second one a title only.
const QByteArray pageZero = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\"><teacherGuide version=\"2.00\">"
                            "<file title=\"Plan\" path=\"teacherGuideObjects/files/{4d1c}/plan.pdf\"/>"
                            "<file title=\"Worksheet\" path=\"\"/>"
                            "</teacherGuide></svg>\n";

} // namespace

// The title page of the guide: the session's texts kept in the document's
// metadata, its attached files listed with page 0, and its presentation.
class tst_OvTeacherGuidePageZeroWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loadsTheSessionFromTheMetadata();
    void editsReachTheMetadataAndThePage();
    void presentationShowsTheTitleOnTheBoard();
    void attachedFilesAreListedWithTheDocument();
    void presentationFoldsAndOpensTheFiles();
    void closingAFileRemovesItsStoredCopy();
    void aFullFileListTakesNoMore();
    void readsTheIndexingParameters();

private:
    // Shows the title page of the test document on the board.
    void showTitlePage();
    QString doc() const { return mDocument->persistencePath(); }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
    std::unique_ptr<OvTeacherGuidePageZeroWidget> mPage;
    QString mIndexingFile;
};

// The settings are shared by all tests of the run, so the title page is switched on once. The
// indexing file lies in the customization folder, outside the temporary document.
void tst_OvTeacherGuidePageZeroWidget::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    mIndexingFile = OvSettings::applicationCustomizationDirectory() + "/teacherGuide/indexingParameters.xml";
}

// The metadata and the board are ready before the widget is built. Nothing is written as
// page000.svg here, so a test starts without attached files unless it writes that page itself.
void tst_OvTeacherGuidePageZeroWidget::init()
{
    mDir.reset(new QTemporaryDir);
    mDocument.reset(new OvDocumentProxy(mDir->filePath("doc")));
    QVERIFY(QDir().mkpath(doc()));
    mDocument->setMetaData(OvDocumentProxy::sessionTitleKey, QString("Volcanoes"));
    mDocument->setMetaData(OvDocumentProxy::sessionAuthorsKey, QString("A. Teacher"));
    mScene.reset(new OvGraphicsScene(mDocument.get(), false));
    mEnvironment->board.document = mDocument.get();
    mEnvironment->board.scene = mScene.get();
    mEnvironment->board.sceneIndex = 0;
    mPage.reset(new OvTeacherGuidePageZeroWidget(nullptr, "OvTeacherGuidePageZeroEditionWidget"));
}

// The widget goes first, while the board still has the document and scene it works with. The scene
// goes before the document it was built on, and the folder last.
void tst_OvTeacherGuidePageZeroWidget::cleanup()
{
    mPage.reset();
    mEnvironment->board.document = nullptr;
    mEnvironment->board.messages.clear();
    mScene.reset();
    mDocument.reset();
    mDir.reset();
    // This file lies outside the temporary folder and would give levels to the pages of later
    // tests. For tests that never wrote it the call just returns false.
    QFile::remove(mIndexingFile);
}

void tst_OvTeacherGuidePageZeroWidget::showTitlePage()
{
    // The signal carries no arguments, so the page number and the scene have to be on the board
    // before it is emitted.
    mEnvironment->board.sceneIndex = 0;
    mEnvironment->board.scene = mScene.get();
    emit mEnvironment->board.activeSceneChanged();
}

void tst_OvTeacherGuidePageZeroWidget::loadsTheSessionFromTheMetadata()
{
    QCOMPARE(mPage->pageLabel()->text(), QString("Title page"));
    QCOMPARE(mPage->sessionTitle()->lengthLimit(), 1000);
    showTitlePage();
    QCOMPARE(mPage->sessionTitle()->enteredText(), QString("Volcanoes"));
    QCOMPARE(mPage->authors()->enteredText(), QString("A. Teacher"));
    // No objectives were set in init, so the field has nothing entered.
    QCOMPARE(mPage->objectives()->enteredText(), QString());
    QVERIFY(mPage->creationDateLabel()->text().startsWith("Created the:\n"));
    QVERIFY(mPage->updateDateLabel()->text().startsWith("Updated the:\n"));
    // The date depends on the run, so the test only asks that something follows the fixed words.
    QVERIFY(mPage->creationDateLabel()->text().size() > QString("Created the:\n").size());
    QVERIFY(!mPage->isModified());
    // Title and authors count as user data. The test of the attached files clears both and expects
    // the opposite.
    QVERIFY(mPage->hasUserDataInTeacherGuide());

    // The nodes the container takes, in their order.
    const QVector<sTeacherGuideElement *> elements = mPage->collectElements();
    QStringList names;
    for (const sTeacherGuideElement *element : elements)
        names << element->name;
    QCOMPARE(names, (QStringList{"sessionTitle", "authors", "creationDate", "lastModifiedDate", "goals", "keywords"}));
    QCOMPARE(elements.first()->attributes.value("value"), QString("Volcanoes"));
    // The node carries the whole label text, with the words and line break in front of the date,
    // not the bare date.
    QCOMPARE(elements.at(2)->attributes.value("value"), mPage->creationDateLabel()->text());
    qDeleteAll(elements);

    // A page other than the title page leaves the texts.
    mEnvironment->board.sceneIndex = 2;
    emit mEnvironment->board.activeSceneChanged();
    QCOMPARE(mPage->sessionTitle()->enteredText(), QString("Volcanoes"));
}

void tst_OvTeacherGuidePageZeroWidget::editsReachTheMetadataAndThePage()
{
    showTitlePage();
    // Reset first, so that a modified scene further down can only come from the typing.
    mScene->setModified(false);
    mPage->objectives()->setFocus();
    // The page has not been shown yet, so the focus step is also called directly before the keys
    // are sent.
    mPage->objectives()->updatePlaceholderOnFocus(true);
    QTest::keyClicks(mPage->objectives(), "Name three volcanoes");
    QVERIFY(mPage->isModified());
    // At once: the board's save of the page it leaves writes the metadata.
    QCOMPARE(mDocument->metaData(OvDocumentProxy::sessionObjectivesKey).toString(), QString("Name three volcanoes"));
    QVERIFY(mScene->isModified());

    // Hiding writes all four texts.
    mPage->keywords()->loadText("lava, ash");
    // A hide event only reaches a widget that was visible, so the page is shown first. The
    // keywords were put in by loadText, not typed, and get to the metadata through this hiding.
    mPage->show();
    mPage->hide();
    QCOMPARE(mDocument->metaData(OvDocumentProxy::sessionKeywordsKey).toString(), QString("lava, ash"));
    QCOMPARE(mDocument->metaData(OvDocumentProxy::sessionTitleKey).toString(), QString("Volcanoes"));

    // Another document than the one loaded is never written.
    OvDocumentProxy other(mDir->filePath("other"));
    mEnvironment->board.document = &other;
    // The page still holds the texts of the first document, among them "lava, ash". Writing them
    // now would put one session's texts into another document.
    mPage->persistData();
    QCOMPARE(other.metaData(OvDocumentProxy::sessionKeywordsKey).toString(), QString());
    QVERIFY(!mPage->hasUserDataInTeacherGuide());
    // The local document ends with this function, so the board gets the test's own one back.
    mEnvironment->board.document = mDocument.get();
}

void tst_OvTeacherGuidePageZeroWidget::presentationShowsTheTitleOnTheBoard()
{
    showTitlePage();
    mPage->switchToMode(tOvTGZeroPageMode_Presentation);
    QCOMPARE(mPage->mode(), tOvTGZeroPageMode_Presentation);
    QVERIFY(mPage->sessionTitle()->isReadOnly());
    QVERIFY(mPage->authors()->isReadOnly());
    // The page itself is not shown, so isVisible would be false in any mode. isHidden tells
    // whether the button itself was hidden.
    QVERIFY(!mPage->pencilButton()->isHidden());
    const QFont font = mPage->sessionTitle()->document()->defaultFont();
    QCOMPARE(font.pointSize(), 14);
    QCOMPARE(font.weight(), 1);

    // Searches the scene anew at each call, so a second title item added by a later presentation
    // would be counted. The cast passes over items of other kinds.
    auto namedTexts = [this] {
        QList<OvGraphicsTextItem *> found;
        for (QGraphicsItem *item : mScene->items()) {
            auto *text = dynamic_cast<OvGraphicsTextItem *>(item);
            if (text && text->objectName() == OvTeacherGuidePageZeroWidget::sessionTitleItemName)
                found << text;
        }
        return found;
    };
    QCOMPARE(namedTexts().size(), 1);
    QCOMPARE(namedTexts().first()->toPlainText(), QString("Volcanoes"));

    // The pencil goes back to the edition; a new title updates the same item.
    mPage->pencilButton()->click();
    QCOMPARE(mPage->mode(), tOvTGZeroPageMode_Edition);
    QVERIFY(!mPage->sessionTitle()->isReadOnly());
    QVERIFY(mPage->pencilButton()->isHidden());
    mPage->sessionTitle()->loadText("Volcanoes of Europe");
    mPage->switchToMode(tOvTGZeroPageMode_Presentation);
    QCOMPARE(namedTexts().size(), 1);
    QCOMPARE(namedTexts().first()->toPlainText(), QString("Volcanoes of Europe"));
}

void tst_OvTeacherGuidePageZeroWidget::attachedFilesAreListedWithTheDocument()
{
    // With these two texts left in place the page would have user data, and the check below could
    // not show that attached files alone do not count.
    mDocument->setMetaData(OvDocumentProxy::sessionTitleKey, QString());
    mDocument->setMetaData(OvDocumentProxy::sessionAuthorsKey, QString());
    // Written before the page is shown, because the entries are loaded from this file at that
    // moment.
    QVERIFY(writeFile(doc() + "/page000.svg", pageZero));
    showTitlePage();
    const QVector<OvTGFileWidget *> entries = mPage->fileEntries();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.first()->path(), storedPlan);
    QCOMPARE(entries.last()->titleEdit()->text(), QString("Worksheet"));
    // Only files: the loading is no user data, the title page opens in edition.
    QVERIFY(!mPage->filesChanged());
    QVERIFY(!mPage->hasUserDataInTeacherGuide());
    QVERIFY(!mPage->isModified());
    // The document's list follows the page at once, so page 0 written
    // before anything else changes keeps its files.
    const QList<sTeacherGuideFile *> files = mDocument->teacherGuideFiles();
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.first()->title, QString("Plan"));
    QCOMPARE(files.first()->path, storedPlan);
    QCOMPARE(files.last()->title, QString("Worksheet"));
}

void tst_OvTeacherGuidePageZeroWidget::presentationFoldsAndOpensTheFiles()
{
    QVERIFY(writeFile(doc() + "/page000.svg", pageZero));
    QVERIFY(writeFile(doc() + "/" + storedPlan, "plan"));
    showTitlePage();
    // A blank entry is dropped when the page is presented.
    mPage->onAddItemClicked(mPage->addFileRow(), 0);
    QCOMPARE(mPage->fileEntries().size(), 3);
    mPage->show();
    mPage->switchToMode(tOvTGZeroPageMode_Presentation);
    QCOMPARE(mPage->fileEntries().size(), 2);
    QVERIFY(mPage->fileTree()->isHidden());
    QTreeWidgetItem *group = mPage->groupItem();
    QVERIFY(group);
    QCOMPARE(group->text(0), QString("+"));
    QVERIFY(!group->isExpanded());
    QCOMPARE(group->childCount(), 2);
    QCOMPARE(group->child(0)->text(0), QString("Plan"));
    // The row's target is empty because Worksheet has no path; the row still gets an icon.
    QCOMPARE(group->child(1)->data(0, OvTGPresentationRows::targetRole).toString(), QString());
    QVERIFY(!group->child(1)->icon(0).isNull());
    // Kept to compare with the open state, as the tree grows with its rows when the group opens.
    const int folded = mPage->presentationFileTree()->height();

    mPage->onAddItemClicked(group, 0);
    QCOMPARE(group->text(0), QString("-"));
    QVERIFY(group->isExpanded());
    QVERIFY(mPage->presentationFileTree()->height() > folded);

    // Catches the file addresses that would otherwise go to a program of the desktop, for as long
    // as this test runs.
    FileHandlerSpy handler;
    mPage->onAddItemClicked(group->child(0), 0);
    QCOMPARE(handler.opened.size(), 1);
    // The address opened is the canonical one. A temporary folder may be reached through a
    // symbolic link, so the expected path is resolved as well.
    QCOMPARE(handler.opened.first().toLocalFile(), QFileInfo(doc() + "/" + storedPlan).canonicalFilePath());
    // The title without a file, and a stored file deleted since.
    mPage->onAddItemClicked(group->child(1), 0);
    // Deleted after the page was presented, which shows that the file is looked for at the click
    // and not only when the rows are built.
    QVERIFY(QFile::remove(doc() + "/" + storedPlan));
    mPage->onAddItemClicked(group->child(0), 0);
    QCOMPARE(handler.opened.size(), 1);
    // One message for each of the two clicks, while the count of opened files stays at 1.
    QCOMPARE(mEnvironment->board.messages, (QStringList{"File not found", "File not found"}));

    mPage->onAddItemClicked(group, 0);
    QCOMPARE(group->text(0), QString("+"));
}

void tst_OvTeacherGuidePageZeroWidget::closingAFileRemovesItsStoredCopy()
{
    QVERIFY(writeFile(doc() + "/page000.svg", pageZero));
    QVERIFY(writeFile(doc() + "/" + storedPlan, "plan"));
    QVERIFY(writeFile(doc() + "/teacherGuideObjects/keep.txt", "keep"));
    showTitlePage();
    // The entries are children of the add row in page order, so child 0 is the plan.
    QTreeWidgetItem *planRow = mPage->addFileRow()->child(0);
    // Column 1 closes an entry, where column 0 of the add row adds one.
    mPage->onAddItemClicked(planRow, 1);
    QCOMPARE(mPage->fileEntries().size(), 1);
    QVERIFY(!QFileInfo::exists(doc() + "/" + storedPlan));
    // Removing the file also removes the folders it leaves empty, here {4d1c} and files. The
    // folder above them still holds keep.txt and stays.
    QVERIFY(!QFileInfo::exists(doc() + "/teacherGuideObjects/files"));
    QVERIFY(QFileInfo::exists(doc() + "/teacherGuideObjects/keep.txt"));
    // Unlike loading, closing an entry marks the files as changed, and the document's own list
    // follows at once.
    QVERIFY(mPage->filesChanged());
    QCOMPARE(mDocument->teacherGuideFiles().size(), 1);
    QCOMPARE(mDocument->teacherGuideFiles().first()->title, QString("Worksheet"));
}

// Page 0 keeps as many files as a page's guide keeps entries when it is
// read again: the add row refuses one more, and says why.
void tst_OvTeacherGuidePageZeroWidget::aFullFileListTakesNoMore()
{
    showTitlePage();
    const int limit = OvPageGuideElements::maximumEntries;
    // The document has no page 0 file, so the list starts empty: the first clicks fill it up to
    // the limit and the last five are refused, each with its own message.
    for (int i = 0; i < limit + 5; ++i)
        mPage->onAddItemClicked(mPage->addFileRow(), 0);
    QCOMPARE(mPage->fileEntries().size(), limit);
    QCOMPARE(mEnvironment->board.messages.count(
                 QString("The guide of this page is full: a page keeps %1 entries at most.").arg(limit)),
             5);
}

void tst_OvTeacherGuidePageZeroWidget::readsTheIndexingParameters()
{
    QVERIFY(writeFile(mIndexingFile, "<root><teacherGuide><group>"
                                     "<subjects baseLevel=\"primary\"><s label=\"Maths\"/><s/></subjects>"
                                     "<subjects baseLevel=\"secondary\"><s label=\"Physics\"/></subjects>"
                                     "<subjects baseLevel=\"primary\"><s label=\"Reading\"/></subjects>"
                                     "</group></teacherGuide></root>"));
    // Built after the file was written, since a page has its levels from an earlier moment than
    // the call to baseLevels.
    OvTeacherGuidePageZeroWidget page(nullptr);
    const QMap<QString, QStringList> levels = page.baseLevels();
    // Two groups share the level primary. The later one replaces the earlier, so Reading is left
    // and Maths is gone, and the map has 2 levels, not 3.
    QCOMPARE(levels.value("primary"), QStringList{"Reading"});
    QCOMPARE(levels.value("secondary"), QStringList{"Physics"});
    QCOMPARE(levels.size(), 2);
    // Without the file the page still works, with no levels.
    QVERIFY(mPage->baseLevels().isEmpty());
}

QTEST_MAIN(tst_OvTeacherGuidePageZeroWidget)
#include "tst_OvTeacherGuidePageZeroWidget.moc"
