/*
 * Runs the resources edition against a real document folder in a temporary directory. Before each
 * test init() writes a picture and one lesson page, then builds the scene and, last, the edition.
 * The tests move between pages with showPage(), which sets the board's index and then emits the
 * page change, and they read the result from the edition's tree, from save() or from the stored
 * page. The board outlives the single tests and holds plain pointers to their objects, so
 * cleanup() takes things down in a fixed order.
 */
#include "OvTestEnvironment.h"

#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvLineEdit.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvTGFileWidget.h"
#include "teacherguide/OvTGMediaWidget.h"
#include "teacherguide/OvTGUrlWidget.h"
#include "teacherguide/OvTeacherGuideResourceEditionWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

// Gives an empty array when the file can't be opened, so a contains() check on a missing page
// fails instead of stopping the run.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, because QFile makes a file but no directories. True means
// write() accepted every byte; the file is closed, and so flushed, when it goes out of scope on
// return.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A lesson page with a picture, the students' link, the teacher's link
// and the teacher's file: only the first two are resources.
const QByteArray lessonPage
    = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\"><teacherGuide version=\"2.00\">"
      "<title value=\"Rivers\"/>"
      "<media title=\"Delta\" relativePath=\"teacherGuideObjects/{d}.png\" mediaType=\"image\"/>"
      "<link title=\"Atlas\" url=\"http://example.org/atlas\" student=\"true\"/>"
      "<link title=\"Notes\" url=\"http://example.org/notes\"/>"
      "<file title=\"Key\" path=\"teacherGuideObjects/files/{k}/key.pdf\" student=\"false\"/>"
      "</teacherGuide></svg>\n";

// Keeps the order of the records, so one comparison against a list checks their count, their kinds
// and the order in which they would be written.
QStringList namesOf(const QVector<tDataStorageElement *> &records)
{
    QStringList names;
    for (const tDataStorageElement *record : records)
        names << record->name;
    return names;
}

} // namespace

// The resources guide's edition: what it loads from a page, what it hands
// the page writer and when.
class tst_OvTeacherGuideResourceEditionWidget : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase() once, and init() and cleanup() around each test, so each test
    // starts from a new document and a new edition.
    void initTestCase();
    void init();
    void cleanup();

    void loadsOnlyTheStudentsResources();
    void savesThePageShownOnly();
    void blankFilesAreDropped();
    void editsMarkThePageButLoadingDoesNot();
    void theFirstPageKeepsItsResourcesWithoutTheTitlePage();

private:
    void showPage(int index);
    QString doc() const { return mDocument->persistencePath(); }

    // Members are destroyed in reverse order of declaration: edition, scene, document, directory,
    // environment. Keep users below what they use when adding one.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
    std::unique_ptr<OvTeacherGuideResourceEditionWidget> mEdition;
};

void tst_OvTeacherGuideResourceEditionWidget::initTestCase()
{
    // Shared by all the tests of the run, so whatever a test changes on the board or in the
    // settings stays until cleanup() or the next init() sets it again.
    mEnvironment.reset(new OvTestEnvironment);
}

void tst_OvTeacherGuideResourceEditionWidget::init()
{
    mDir.reset(new QTemporaryDir);
    mDocument.reset(new OvDocumentProxy(mDir->filePath("doc")));
    // A real 8 by 8 image, saved under the name the media element of lessonPage refers to, so the
    // media entry has a file to load.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(QDir().mkpath(doc() + "/teacherGuideObjects"));
    QVERIFY(picture.save(doc() + "/teacherGuideObjects/{d}.png"));
    // With the title page active the scene index and the file number agree: index 3 reads
    // page003.svg. No other page has a file at this point.
    QVERIFY(writeFile(doc() + "/page003.svg", lessonPage));
    mScene.reset(new OvGraphicsScene(mDocument.get(), false));
    mEnvironment->board.document = mDocument.get();
    mEnvironment->board.scene = mScene.get();
    // Comes last, when the board already has its document and scene.
    mEdition.reset(new OvTeacherGuideResourceEditionWidget(nullptr, "OvTeacherGuideResourceEditionWidget"));
}

void tst_OvTeacherGuideResourceEditionWidget::cleanup()
{
    // Put back here and not at the end of the test that turns it off, because a failed check
    // returns from the test at once while cleanup() still runs.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    // The edition goes before the scene and the document it works on, and the board lets go of the
    // document before that is deleted.
    mEdition.reset();
    mEnvironment->board.document = nullptr;
    mScene.reset();
    mDocument.reset();
    mDir.reset();
}

void tst_OvTeacherGuideResourceEditionWidget::showPage(int index)
{
    // The index has to be set before the signal. The slots run inside the emit, so the tests can
    // check the tree on the next line without waiting for events.
    mEnvironment->board.sceneIndex = index;
    emit mEnvironment->board.activeSceneChanged();
}

void tst_OvTeacherGuideResourceEditionWidget::loadsOnlyTheStudentsResources()
{
    // Before any page is shown the tree holds just its three add rows, and these do not count as
    // user data. Entries are later added as children of these rows.
    QCOMPARE(mEdition->tree()->topLevelItemCount(), 3);
    QCOMPARE(mEdition->tree()->topLevelItem(0)->text(0), QString("Add a media"));
    QCOMPARE(mEdition->tree()->topLevelItem(1)->text(0), QString("Add a file"));
    QCOMPARE(mEdition->tree()->topLevelItem(2)->text(0), QString("Add a link"));
    QVERIFY(!mEdition->hasUserDataInTeacherGuide());

    showPage(3);
    // Of the five elements in lessonPage, the title is no resource, the second link has no student
    // attribute and the file has student set to false. That leaves one media, one link and no
    // file.
    QCOMPARE(mEdition->addMediaRow()->childCount(), 1);
    QCOMPARE(mEdition->addLinkRow()->childCount(), 1);
    QCOMPARE(mEdition->addFileRow()->childCount(), 0);
    // The content of an entry sits in a widget set on column 0 of its row, not in the item's text.
    // The cast gives null when the row holds another kind of widget.
    auto *media = qobject_cast<OvTGMediaWidget *>(mEdition->tree()->itemWidget(mEdition->addMediaRow()->child(0), 0));
    QVERIFY(media);
    QCOMPARE(media->mediaType(), QString("image"));
    auto *link = qobject_cast<OvTGUrlWidget *>(mEdition->tree()->itemWidget(mEdition->addLinkRow()->child(0), 0));
    QVERIFY(link);
    QCOMPARE(link->titleEdit()->text(), QString("Atlas"));
    QVERIFY(mEdition->hasUserDataInTeacherGuide());
    QVERIFY(!mEdition->isModified());

    // The title page keeps the last page's resources; a page without any
    // empties the tree.
    showPage(0);
    QCOMPARE(mEdition->addMediaRow()->childCount(), 1);
    // Page 4 has no file on disk, which counts as a page without resources.
    showPage(4);
    QVERIFY(!mEdition->hasUserDataInTeacherGuide());
}

void tst_OvTeacherGuideResourceEditionWidget::savesThePageShownOnly()
{
    showPage(3);
    // A click on an add row appends an empty entry below it; loadElement() then fills that entry
    // as if it came from a page.
    mEdition->onAddItemClicked(mEdition->addFileRow(), 0);
    auto *file = qobject_cast<OvTGFileWidget *>(mEdition->tree()->itemWidget(mEdition->addFileRow()->child(0), 0));
    file->loadElement({{"title", "Map"}, {"path", "teacherGuideObjects/files/{m}/map.pdf"}});

    // The caller owns the records, hence the qDeleteAll() below. They come as media, link, file,
    // although the tree lists its add rows as media, file, link.
    const QVector<tDataStorageElement *> records = mEdition->save(3);
    QCOMPARE(namesOf(records), (QStringList{"media", "link", "file"}));
    // Media carry no student attribute when saved, while links and files must have it set to true:
    // it is what loading goes by to tell them from the teacher's own.
    QVERIFY(!records.at(0)->attributes.contains("student"));
    QCOMPARE(records.at(0)->attributes.value("relativePath"), QString("teacherGuideObjects/{d}.png"));
    QCOMPARE(records.at(1)->attributes.value("student"), QString("true"));
    QCOMPARE(records.at(1)->attributes.value("url"), QString("http://example.org/atlas"));
    QCOMPARE(records.at(2)->attributes.value("student"), QString("true"));
    QCOMPARE(records.at(2)->attributes.value("title"), QString("Map"));
    for (const tDataStorageElement *record : records)
        QCOMPARE(record->type, int(tDataStorageElement::EmptyElement));
    qDeleteAll(records);

    // Another page than the one shown, and the title page, get nothing.
    QVERIFY(mEdition->save(5).isEmpty());
    showPage(0);
    // Here the index matches the page shown, so the empty result comes from the title page rule
    // alone.
    QVERIFY(mEdition->save(0).isEmpty());
}

void tst_OvTeacherGuideResourceEditionWidget::blankFilesAreDropped()
{
    showPage(4);
    mEdition->onAddItemClicked(mEdition->addFileRow(), 0);
    mEdition->onAddItemClicked(mEdition->addFileRow(), 0);
    auto *titled = qobject_cast<OvTGFileWidget *>(mEdition->tree()->itemWidget(mEdition->addFileRow()->child(1), 0));
    // A title without a path is enough to keep a file entry; the other entry stays blank.
    titled->titleEdit()->setText("Map");
    // Collecting also changes the tree: the blank row is removed from it, so the count falls from
    // 2 to 1 and the titled row moves from index 1 to 0. Don't rely on row numbers taken before
    // this call.
    const QVector<sTeacherGuideElement *> elements = mEdition->collectElements();
    QCOMPARE(mEdition->addFileRow()->childCount(), 1);
    QCOMPARE(elements.size(), 1);
    QCOMPARE(elements.first()->attributes.value("title"), QString("Map"));
    qDeleteAll(elements);
}

void tst_OvTeacherGuideResourceEditionWidget::editsMarkThePageButLoadingDoesNot()
{
    // Lowered first, so that a raised flag after showPage() could come from loading alone.
    mScene->setModified(false);
    showPage(3);
    QVERIFY(!mScene->isModified());
    auto *link = qobject_cast<OvTGUrlWidget *>(mEdition->tree()->itemWidget(mEdition->addLinkRow()->child(0), 0));
    // Sends key events to the field, as typing does. Both the edition and the scene must then
    // count as changed.
    QTest::keyClicks(link->titleEdit(), " of rivers");
    QVERIFY(mEdition->isModified());
    QVERIFY(mScene->isModified());

    // Lowered again to show that adding an empty row is an edit by itself, before anything is
    // typed in it.
    mScene->setModified(false);
    mEdition->onAddItemClicked(mEdition->addLinkRow(), 0);
    QCOMPARE(mEdition->addLinkRow()->childCount(), 2);
    QVERIFY(mScene->isModified());

    // A click on an entry row adds nothing.
    mEdition->onAddItemClicked(mEdition->addLinkRow()->child(0), 0);
    QCOMPARE(mEdition->addLinkRow()->childCount(), 2);
}

void tst_OvTeacherGuideResourceEditionWidget::theFirstPageKeepsItsResourcesWithoutTheTitlePage()
{
    // Without the title page, scene 0 is the first lesson page, page 1.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", false);
    // With the setting off, index 0 stands for page001.svg, so the page is stored under number 1
    // but shown, saved and read back with index 0.
    QVERIFY(writeFile(doc() + "/page001.svg", lessonPage));
    showPage(0);
    QCOMPARE(mEdition->addMediaRow()->childCount(), 1);
    QCOMPARE(mEdition->addLinkRow()->childCount(), 1);
    mEdition->onAddItemClicked(mEdition->addLinkRow(), 0);
    auto *added = qobject_cast<OvTGUrlWidget *>(mEdition->tree()->itemWidget(mEdition->addLinkRow()->child(1), 0));
    QVERIFY(added);
    added->loadElement({{"title", "Quiz"}, {"url", "http://example.org/quiz"}});
    QVERIFY(mScene->isModified());
    // Storing the scene must bring the edition's rows into the page. The check below reads the
    // file itself, not the widget.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), mScene.get(), 0));

    // Another page, then the first page again: its resources come from its file.
    QVERIFY(readAll(doc() + "/page001.svg").contains("http://example.org/quiz"));
    // With the scene taken off the board, the reload below cannot draw on the one just edited.
    mEnvironment->board.scene = nullptr;
    // Page 5 has no file, so the tree must empty. This shows that the rows found after the return
    // are loaded again and not left over.
    showPage(5);
    QVERIFY(!mEdition->hasUserDataInTeacherGuide());
    showPage(0);
    QCOMPARE(mEdition->addMediaRow()->childCount(), 1);
    // Atlas from the first version of the page and Quiz, added above.
    QCOMPARE(mEdition->addLinkRow()->childCount(), 2);
    auto *quiz = qobject_cast<OvTGUrlWidget *>(mEdition->tree()->itemWidget(mEdition->addLinkRow()->child(1), 0));
    QVERIFY(quiz);
    QCOMPARE(quiz->urlEdit()->text(), QString("http://example.org/quiz"));
    // Reading by index 0 has to lead to page001.svg as well.
    const QDomElement stored = OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 0).documentElement();
    // The two links are Atlas and Quiz. The teacher's Notes link, which the edition did not load,
    // is not among them.
    QCOMPARE(stored.elementsByTagName("link").size(), 2);
    QCOMPARE(stored.firstChildElement("link").attribute("student"), QString("true"));
}

// The test class uses Q_OBJECT in a .cpp file, so its moc file has to be included at the end;
// without it the program does not link.
QTEST_MAIN(tst_OvTeacherGuideResourceEditionWidget)
#include "tst_OvTeacherGuideResourceEditionWidget.moc"
