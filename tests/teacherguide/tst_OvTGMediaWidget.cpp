/*
 * Hands the guide's media entry a drop or a saved element in each test, then checks what the entry
 * shows and which files lie on disk. Every test gets a new temporary folder with source files in
 * it, and beside them a document folder that the board reports as the current one, so that is
 * where copies must arrive. Paths relative to that folder, beginning with teacherGuideObjects, are
 * what saveData() gives out and loadElement() takes back. Most tests use an entry without a row;
 * those about moving and closing build a tree, because the buttons live in the row's second
 * column.
 */
#include "../OvModalAnswerer.h"
#include "OvTestEnvironment.h"

#include "app/OvApplication.h"
#include "mainwindow/OvMainWindow.h"

#include "documents/OvDocumentProxy.h"
#include "palettes/OvMediaWidget.h"
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvDraggableWeb.h"
#include "teacherguide/OvTGActionColumn.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/OvTGMediaWidget.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest>

#include <memory>

namespace {

// Makes the parent folders first, so a nested path such as clock.wgt/index.html needs one call. It
// returns false if the file does not open or takes fewer bytes than given. With the default single
// byte, a sound.mp3 made here has nothing but its name to tell its kind.
bool writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A media entry in its row of a tree, with its button column.
OvTGMediaWidget *addEntry(QTreeWidget &tree, OvAddItem *&addRow)
{
    // Column 0 holds the entry and column 1 its buttons, which is where closeButton() and the move
    // test look for them.
    tree.setColumnCount(2);
    addRow = new OvAddItem("Add a media", eOvTGAddItemType_Media, &tree);
    // The row must exist before the entry, whose constructor takes it; place() then puts the entry
    // into that row.
    QTreeWidgetItem *row = OvTGEntryRow::create(addRow);
    auto *entry = new OvTGMediaWidget(row);
    OvTGEntryRow::place(row, entry);
    return entry;
}

// The row must have gone through OvTGEntryRow::place() first: without a button column the cast
// gives null, and the result is used at once.
QPushButton *closeButton(QTreeWidget &tree, QTreeWidgetItem *row)
{
    return qobject_cast<OvTGActionColumn *>(tree.itemWidget(row, 1))->closeButton();
}

// Lists files and folders at any depth, as paths relative to the document. A stored package would
// count once for its folder and again for its contents, so the size equals the number of copies
// for single-file media only. The order is the file system's, and a document without the folder
// gives an empty list.
QStringList storedFiles(const QString &doc)
{
    QStringList files;
    QDirIterator it(doc + "/teacherGuideObjects", QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    // The extra 1 drops the slash: with the document at /tmp/t/doc, the path
    // /tmp/t/doc/teacherGuideObjects/a.png becomes teacherGuideObjects/a.png.
    while (it.hasNext())
        files << it.next().mid(doc.size() + 1);
    return files;
}

// Takes drop events as the window system hands them over.
class DropTarget : public OvTGMediaWidget
{
public:
    using OvTGMediaWidget::dragEnterEvent;
    using OvTGMediaWidget::dropEvent;
    using OvTGMediaWidget::OvTGMediaWidget;
};

} // namespace

// The media entry stores a dropped local file in the document, shows it,
// saves it and deletes its own copy, never anything else.
class tst_OvTGMediaWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // Qt Test runs this before each test function and again for each row of a data-driven one, so
    // no stored copy carries over to the next count.
    void init();
    void cleanup();

    void droppedPictureIsStoredAndShown();
    void droppedSoundAndVideoGetAPlayer_data();
    void droppedSoundAndVideoGetAPlayer();
    void webAddressesAreRefused();
    void unhandledKindKeepsWaiting();
    void dropEventTakesTheFileAddress();
    void loadedElementIsNotStoredAgain();
    void movedEntryKeepsItsMediaWithoutACopy();
    void closingDeletesOnlyItsOwnCopy();
    void hostileStoredPathsDeleteNothing_data();
    void hostileStoredPathsDeleteNothing();
    void aLinkInTheGuideFolderShowsOnlyWhatIsInside_data();
    void aLinkInTheGuideFolderShowsOnlyWhatIsInside();
    void widgetPackageIsStoredAndConfined();

private:
    // Valid between init() and cleanup(), while mDocument is set.
    QString doc() const { return mDocument->persistencePath(); }

    // Declared first and therefore destroyed last, since its board is lent a pointer to mDocument.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvMainWindow> mWindow;
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
};

void tst_OvTGMediaWidget::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    mWindow.reset(new OvMainWindow);
    OvApplication::mainWindow = mWindow.get();
}

void tst_OvTGMediaWidget::cleanupTestCase()
{
    // The global pointer is cleared before the window is deleted, so nothing that runs during the
    // destruction can reach the window through it.
    OvApplication::mainWindow = nullptr;
    mWindow.reset();
}

void tst_OvTGMediaWidget::init()
{
    mDir.reset(new QTemporaryDir);
    // The document is a subfolder, which leaves the source files made below outside it: a file
    // found under doc() must have been put there on purpose.
    mDocument.reset(new OvDocumentProxy(mDir->filePath("doc")));
    QVERIFY(QDir().mkpath(doc()));
    mEnvironment->board.document = mDocument.get();
    // The picture is 20 pixels high, well under the 150 the entry shows it at, so the height check
    // cannot pass with an unscaled picture.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(mDir->filePath("picture.png")));
    QVERIFY(writeFile(mDir->filePath("sound.mp3")));
    QVERIFY(writeFile(mDir->filePath("film.mp4")));
    QVERIFY(writeFile(mDir->filePath("notes.txt")));
    // This file lies beside the document folder, where a path climbing two levels out of
    // teacherGuideObjects ends.
    QVERIFY(writeFile(mDir->filePath("victim"), "victim"));
    // A page in the document's root, whose survival shows that the document folder itself was not
    // removed.
    QVERIFY(writeFile(doc() + "/page001.svg", "page"));
}

void tst_OvTGMediaWidget::cleanup()
{
    // Taken down from the user to the used: the board lets go of the document, then the document
    // goes, then the folder it lies in.
    mEnvironment->board.document = nullptr;
    mDocument.reset();
    mDir.reset();
}

void tst_OvTGMediaWidget::droppedPictureIsStoredAndShown()
{
    OvTGMediaWidget entry(nullptr);
    QCOMPARE(entry.dropLabel()->text(), QString("drop media here ..."));
    QVERIFY(entry.acceptDrops());
    // An entry still waiting for its media gives no element, so an empty row leaves nothing in the
    // saved guide.
    QVERIFY(!entry.saveData());
    QMimeData drop;
    // This drop carries a bare path as text and no URL; other tests send the file as a URL, and
    // both forms must work.
    drop.setText(mDir->filePath("picture.png"));
    entry.takeDroppedMedia(&drop);
    QCOMPARE(entry.mediaType(), QString("image"));
    // Once filled, the entry takes no further drop, so one entry stands for one stored file.
    QVERIFY(!entry.acceptDrops());
    QVERIFY(entry.pictureLabel());
    QCOMPARE(entry.pictureLabel()->height(), 150);
    QCOMPARE(entry.pictureLabel()->pixmap()->height(), 150);
    // The title stays empty rather than being filled with the file's name.
    QCOMPARE(entry.titleField()->enteredText(), QString());
    // Index 1 is the page with the media; a waiting entry stays at index 0.
    QCOMPARE(entry.currentIndex(), 1);

    // saveData() hands over a new element which the caller must delete.
    std::unique_ptr<sTeacherGuideElement> element(entry.saveData());
    QCOMPARE(element->name, QString("media"));
    const QString relative = element->attributes.value("relativePath");
    // The stored name is a new identifier in braces plus the old suffix. Its 36 characters are 32
    // lower-case hex digits and 4 dashes, so two dropped files called picture.png do not collide.
    QVERIFY2(QRegularExpression(R"(^teacherGuideObjects/\{[0-9a-f-]{36}\}\.png$)").match(relative).hasMatch(),
             qPrintable(relative));
    QCOMPARE(element->attributes.value("mediaType"), QString("image"));
    QCOMPARE(element->attributes.value("title"), QString());
    // Reading the copy back as an image shows that its content arrived, not just its name.
    QVERIFY(!QImage(doc() + "/" + relative).isNull());
}

void tst_OvTGMediaWidget::droppedSoundAndVideoGetAPlayer_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("type");
    // The player kind travels as an int, so the enum needs no meta-type declaration to serve as a
    // data column.
    QTest::addColumn<int>("player");
    QTest::newRow("mp3") << "sound.mp3" << "audio" << int(OvMediaWidget::Audio);
    // The saved name for a video is "movie", while the player's own kind is called Video.
    QTest::newRow("mp4") << "film.mp4" << "movie" << int(OvMediaWidget::Video);
}

void tst_OvTGMediaWidget::droppedSoundAndVideoGetAPlayer()
{
    QFETCH(QString, file);
    QFETCH(QString, type);
    QFETCH(int, player);
    OvTGMediaWidget entry(nullptr);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(mDir->filePath(file))});
    entry.takeDroppedMedia(&drop);
    QCOMPARE(entry.mediaType(), type);
    QVERIFY(entry.player());
    QCOMPARE(entry.player()->mediaType(), player);
    // The player must run the copy in the document, so the guide still works when the source file
    // is gone.
    QVERIFY(entry.player()->filePath().startsWith(doc() + "/teacherGuideObjects/"));
    QCOMPARE(storedFiles(doc()).size(), 1);
}

void tst_OvTGMediaWidget::webAddressesAreRefused()
{
    OvTGMediaWidget entry(nullptr);
    QMimeData drop;
    drop.setUrls({QUrl("http://example.org/picture.png")});
    QStringList box;
    // Set up before the drop, because a modal box holds the call until something accepts it. The
    // text is recorded first, then the box is closed.
    OvModalAnswerer<QMessageBox> answerer([&](QMessageBox *message) {
        box << message->windowTitle() << message->text();
        message->accept();
    });
    entry.takeDroppedMedia(&drop);
    // Compared letter for letter, so a change of wording in the widget has to be made here as
    // well.
    QCOMPARE(box, QStringList({"Drag and drop", "The currect action is not supported. The teacher bar is design to "
                                                "work only with media stored locally."}));
    QVERIFY(!entry.saveData());
    QVERIFY(entry.acceptDrops());
    // The refusal comes before any storing: not even the folder for the copies is made.
    QVERIFY(!QFileInfo::exists(doc() + "/teacherGuideObjects"));
    // A later local drop is still taken.
    QMimeData local;
    local.setUrls({QUrl::fromLocalFile(mDir->filePath("sound.mp3"))});
    entry.takeDroppedMedia(&local);
    QCOMPARE(entry.mediaType(), QString("audio"));
}

void tst_OvTGMediaWidget::unhandledKindKeepsWaiting()
{
    OvTGMediaWidget entry(nullptr);
    QMimeData drop;
    drop.setText(mDir->filePath("notes.txt"));
    // ignoreMessage() must come before the drop. It also fails the test if the message does not
    // arrive, so it proves that the entry looked at the file's kind and turned it down.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^createWorkWidget mime type not handled"));
    entry.takeDroppedMedia(&drop);
    // A refused kind leaves the entry as it was, ready for another drop.
    QVERIFY(entry.acceptDrops());
    QVERIFY(!entry.saveData());
    QCOMPARE(entry.currentIndex(), 0);
}

void tst_OvTGMediaWidget::dropEventTakesTheFileAddress()
{
    DropTarget entry(nullptr);
    // What a file manager drops: the address as text and as URL.
    QMimeData data;
    data.setText(QUrl::fromLocalFile(mDir->filePath("picture.png")).toString());
    data.setUrls({QUrl::fromLocalFile(mDir->filePath("picture.png"))});
    // The source offers a move; the guide keeps a copy, and says so, so that
    // the source does not delete the teacher's file.
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
    // The event starts as an unaccepted move, so acceptance and the copy action checked below can
    // come only from the handler.
    enter.setDropAction(Qt::MoveAction);
    enter.ignore();
    entry.dragEnterEvent(&enter);
    QVERIFY(enter.isAccepted());
    QCOMPARE(enter.dropAction(), Qt::CopyAction);
    // The drop event needs the same check, since its final action is what the source of a real
    // drag acts on.
    QDropEvent drop(QPointF(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    drop.ignore();
    entry.dropEvent(&drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(drop.dropAction(), Qt::CopyAction);
    QCOMPARE(entry.mediaType(), QString("image"));
    QVERIFY(QFileInfo::exists(mDir->filePath("picture.png")));
}

void tst_OvTGMediaWidget::loadedElementIsNotStoredAgain()
{
    // QFile::copy() makes no folders, so if the first try fails for lack of teacherGuideObjects,
    // the second makes the folder and copies again.
    QVERIFY(QFile::copy(mDir->filePath("picture.png"), doc() + "/teacherGuideObjects/{p}.png")
            || (QDir().mkpath(doc() + "/teacherGuideObjects")
                && QFile::copy(mDir->filePath("picture.png"), doc() + "/teacherGuideObjects/{p}.png")));
    OvTGMediaWidget entry(nullptr);
    // The name {p}.png is not in the form the entry gives its own copies, so a second copy made on
    // loading would stand out in the list.
    entry.loadElement({{"mediaType", "image"}, {"relativePath", "teacherGuideObjects/{p}.png"}, {"title", "Map"}});
    QCOMPARE(storedFiles(doc()), QStringList({"teacherGuideObjects/{p}.png"}));
    QCOMPARE(entry.height(), 200);
    std::unique_ptr<sTeacherGuideElement> element(entry.saveData());
    // The whole map is compared, so a lost, changed or additional attribute fails the test.
    QCOMPARE(element->attributes,
             (QMap<QString, QString>{
                 {"mediaType", "image"}, {"relativePath", "teacherGuideObjects/{p}.png"}, {"title", "Map"}}));

    // The constructor taking a path makes the presentation form: it shows the same stored file,
    // but has no title field and gives nothing to save.
    OvTGMediaWidget presentation("teacherGuideObjects/{p}.png", nullptr);
    QVERIFY(presentation.pictureLabel());
    QVERIFY(!presentation.titleField());
    QVERIFY(!presentation.saveData());
    QCOMPARE(storedFiles(doc()).size(), 1);
}

void tst_OvTGMediaWidget::movedEntryKeepsItsMediaWithoutACopy()
{
    QTreeWidget tree;
    OvAddItem *addRow = nullptr;
    OvTGMediaWidget *entry = addEntry(tree, addRow);
    QTreeWidgetItem *first = addRow->child(0);
    QMimeData drop;
    drop.setText(mDir->filePath("picture.png"));
    entry->takeDroppedMedia(&drop);
    entry->titleField()->setText("Red");
    // The second, empty entry gives the first one a place to move down to.
    QTreeWidgetItem *second = OvTGEntryRow::create(addRow);
    OvTGEntryRow::place(second, new OvTGMediaWidget(second));

    qobject_cast<OvTGActionColumn *>(tree.itemWidget(first, 1))->downButton()->click();
    QCOMPARE(addRow->indexOfChild(first), 1);
    auto *moved = qobject_cast<OvTGMediaWidget *>(tree.itemWidget(first, 0));
    // The row is the same item, but the move gives it a new widget. The old pointer is used here
    // for its address alone and must not be followed any more.
    QVERIFY(moved && moved != entry);
    QCOMPARE(moved->mediaType(), QString("image"));
    QCOMPARE(moved->titleField()->enteredText(), QString("Red"));
    // Still one file: the new widget took over the stored copy, without storing the media again
    // and without the old widget deleting it.
    QCOMPARE(storedFiles(doc()).size(), 1);
    std::unique_ptr<sTeacherGuideElement> element(moved->saveData());
    QCOMPARE(element->attributes.value("relativePath"), storedFiles(doc()).first());
}

void tst_OvTGMediaWidget::closingDeletesOnlyItsOwnCopy()
{
    QTreeWidget tree;
    OvAddItem *addRow = nullptr;
    OvTGMediaWidget *entry = addEntry(tree, addRow);
    QMimeData drop;
    drop.setText(mDir->filePath("picture.png"));
    entry->takeDroppedMedia(&drop);
    // A file in the same folder which this entry did not store, to show that closing does not
    // clear the folder.
    QVERIFY(writeFile(doc() + "/teacherGuideObjects/other.png"));
    QCOMPARE(storedFiles(doc()).size(), 2);
    closeButton(tree, addRow->child(0))->click();
    QCOMPARE(storedFiles(doc()), QStringList({"teacherGuideObjects/other.png"}));
    QVERIFY(QFileInfo::exists(mDir->filePath("picture.png")));
}

void tst_OvTGMediaWidget::hostileStoredPathsDeleteNothing_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("mediaType");
    // Joined to the document's path, an empty path names the document folder itself. The kind w3c
    // matters because such media is a folder, deleted with all its contents.
    QTest::newRow("empty") << "" << "w3c";
    // The first ".." leads from teacherGuideObjects to the document, the second to the temporary
    // folder, where victim lies.
    QTest::newRow("escaping") << "teacherGuideObjects/../../victim" << "image";
    QTest::newRow("the document folder") << "teacherGuideObjects/.." << "w3c";
    // Qt Test builds the rows before init() makes the folder for them, so the absolute path is not
    // known yet. A null string marks it for the test to fill in.
    QTest::newRow("absolute") << QString() << "image";
}

void tst_OvTGMediaWidget::hostileStoredPathsDeleteNothing()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, mediaType);
    // isNull() and not isEmpty(): the "empty" row holds "", which is empty but not null and must
    // reach the entry unchanged.
    if (relativePath.isNull())
        relativePath = mDir->filePath("victim");
    QVERIFY(QDir().mkpath(doc() + "/teacherGuideObjects"));
    QTreeWidget tree;
    OvAddItem *addRow = nullptr;
    OvTGMediaWidget *entry = addEntry(tree, addRow);
    entry->loadElement({{"mediaType", mediaType}, {"relativePath", relativePath}, {"title", "x"}});
    // Both ways to a deletion are tried, the direct call and the closing of the row. The entry
    // must not be used after onClose(), which removes its row.
    entry->deleteStoredMedia();
    entry->onClose();
    // A refused deletion must not keep the row from closing.
    QCOMPARE(addRow->childCount(), 0);
    QVERIFY(QFileInfo::exists(mDir->filePath("victim")));
    QVERIFY(QFileInfo::exists(doc() + "/page001.svg"));
    QVERIFY(QFileInfo(doc() + "/teacherGuideObjects").isDir());
}

void tst_OvTGMediaWidget::aLinkInTheGuideFolderShowsOnlyWhatIsInside_data()
{
    QTest::addColumn<bool>("inside");
    QTest::newRow("to a picture outside the document") << false;
    QTest::newRow("to a picture in the guide folder") << true;
}

void tst_OvTGMediaWidget::aLinkInTheGuideFolderShowsOnlyWhatIsInside()
{
    QFETCH(bool, inside);
    QVERIFY(QDir().mkpath(doc() + "/teacherGuideObjects"));
    // Both cases lead to a readable picture, so the place of the target is the one thing that can
    // decide whether it is shown.
    const QString target = inside ? doc() + "/teacherGuideObjects/{stored}.png" : mDir->filePath("picture.png");
    QVERIFY(inside ? QFile::copy(mDir->filePath("picture.png"), target) : QFileInfo::exists(target));
    // The first argument is the target, the second the name of the new link.
    QVERIFY(QFile::link(target, doc() + "/teacherGuideObjects/{link}.png"));
    const QString link = "teacherGuideObjects/{link}.png";

    // A label may be there without a picture, so the pixmap is checked for presence and for
    // content before it counts as shown.
    const auto showsPicture = [](const OvTGMediaWidget &media) {
        return media.pictureLabel() && media.pictureLabel()->pixmap() && !media.pictureLabel()->pixmap()->isNull();
    };
    OvTGMediaWidget entry(nullptr);
    entry.loadElement({{"mediaType", "image"}, {"relativePath", link}, {"title", "Map"}});
    QCOMPARE(showsPicture(entry), inside);
    // The presentation form takes the path directly and not through loadElement(), so the same
    // rule is checked there again.
    const OvTGMediaWidget presentation(link, nullptr);
    QCOMPARE(showsPicture(presentation), inside);
}

void tst_OvTGMediaWidget::widgetPackageIsStoredAndConfined()
{
    // A widget package is a folder whose name ends in .wgt, so storing it means copying a whole
    // tree.
    QVERIFY(writeFile(mDir->filePath("clock.wgt/index.html"), "<html><body>clock</body></html>"));
    QVERIFY(writeFile(mDir->filePath("clock.wgt/config.xml"), "<widget/>"));
    OvTGMediaWidget entry(nullptr);
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(mDir->filePath("clock.wgt"))});
    entry.takeDroppedMedia(&drop);
    QCOMPARE(entry.mediaType(), QString("w3c"));
    QVERIFY(entry.webView());
    // The web view must refuse drops, or it could take one meant for the entry around it.
    QVERIFY(!entry.webView()->acceptDrops());
    QVERIFY(!entry.webView()->settings()->testAttribute(QWebSettings::JavaEnabled));
    QVERIFY(!entry.webView()->settings()->testAttribute(QWebSettings::JavascriptCanAccessClipboard));
    std::unique_ptr<sTeacherGuideElement> element(entry.saveData());
    const QString relative = element->attributes.value("relativePath");
    QVERIFY2(relative.startsWith("teacherGuideObjects/{") && relative.endsWith(".wgt"), qPrintable(relative));
    // No "index.htm": the start page is "index.html".
    QTRY_COMPARE(entry.webView()->url(), QUrl::fromLocalFile(doc() + "/" + relative + "/index.html"));
    // The stored package is a folder with files in it, so this needs a recursive deletion, and the
    // source package must survive it.
    entry.deleteStoredMedia();
    QVERIFY(!QFileInfo::exists(doc() + "/" + relative));
    QVERIFY(QFileInfo::exists(mDir->filePath("clock.wgt/index.html")));
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_OvTGMediaWidget)
#include "tst_OvTGMediaWidget.moc"
