/*
 * Drives a board controller through its clipboard, drop and duplicate entry points and checks what
 * ends up on the page, in the undo stack and in the download queue. Each test gets a fresh board
 * fixture showing a new document, builds its items or payload on the shown page, makes the call
 * and then searches the page again for the result. The clipboard and the download manager are
 * shared by the whole process, so they are emptied or destroyed between tests. Payloads reach the
 * board either through copy, cut and paste or directly through processMimeData.
 */
#include "BoardFixture.h"
#include "ContentFiles.h"

#include "app/OvMimeData.h"
#include "app/OvMimeDataGraphicsItem.h"
#include "app/OvMimeFormats.h"
#include "app/OvSettings.h"
#include "browser/OvDownloadManager.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsTextItem.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace ContentFiles;

// The board's clipboard, its drops and pastes of every kind of payload, and
// the copies of board items.
class tst_OvBoardControllerClipboard : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls these four by name: initTestCase and cleanupTestCase once around the whole
    // run, init and cleanup around every test and again for every row of a data-driven one.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void copyAndPasteMakeCopiesBesideTheItems();
    void cutTakesOffWhatIsNotLocked();
    // A slot ending in _data supplies the rows for the slot of the same name without the ending;
    // Qt Test runs that one once per row.
    void pasteOfItemsGoneDoesNothing_data();
    void pasteOfItemsGoneDoesNothing();
    void droppedAddressesAndPictures();
    void textIsAddedOrReplacesTheSelectedText_data();
    void textIsAddedOrReplacesTheSelectedText();
    void droppedPagesGoAfterTheShownPage();
    void groupIsCopiedWholeInOneStep();
    void mediaCopyComesThroughTheQueue();

private:
    // Asks the board anew on each call, so after activateScene() it gives the page now shown. A
    // test that needs one fixed page has to keep the pointer itself.
    OvGraphicsScene *scene() const { return mBoard->board.activeScene(); }
    // A picture of the web on the shown page, selected.
    OvGraphicsPixmapItem *addPicture(const QPointF &pos, const QColor &color = Qt::green);
    QList<OvGraphicsPixmapItem *> pictures() const;

    // Made in init() and reset in cleanup(), so no item pointer may be kept from one test to the
    // next.
    std::unique_ptr<BoardFixture> mBoard;
    // Lives as long as the test object, so files written by one test are still there in the next.
    // Each test uses file names of its own.
    QTemporaryDir mFiles;
};

void tst_OvBoardControllerClipboard::initTestCase()
{
    // Has to come before the settings are set up, so that standard locations looked up from then
    // on are the test ones and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardControllerClipboard::init()
{
    mBoard = std::make_unique<BoardFixture>();
    mBoard->showNewDocument(2);
    // scene() is the page just shown, so the size can only be set once the document is there.
    scene()->setNominalSize(1280, 960);
    QApplication::clipboard()->clear();
}

void tst_OvBoardControllerClipboard::cleanup()
{
    // Running downloads are cancelled while the manager and the board still exist. The clipboard
    // is emptied before the board goes, since a payload left there can refer to items on its
    // pages.
    OvDownloadManager::downloadManager()->cancelDownloads();
    OvDownloadManager::destroy();
    QApplication::clipboard()->clear();
    mBoard.reset();
}

// The pages' widgets must go while the application still exists.
void tst_OvBoardControllerClipboard::cleanupTestCase()
{
    OvPersistenceManager::destroyInstance();
}

// The pictures differ only in colour and position and all get the same source address. A test that
// must match a copy to its original therefore passes a different colour for each.
OvGraphicsPixmapItem *tst_OvBoardControllerClipboard::addPicture(const QPointF &pos, const QColor &color)
{
    QPixmap pixels(40, 30);
    pixels.fill(color);
    OvGraphicsPixmapItem *picture = scene()->addPixmap(pixels, nullptr, pos, 1.0, false);
    picture->setSourceUrl(QUrl("http://h/p.png"));
    picture->setSelected(true);
    return picture;
}

QList<OvGraphicsPixmapItem *> tst_OvBoardControllerClipboard::pictures() const
{
    QList<OvGraphicsPixmapItem *> found;
    for (QGraphicsItem *item : itemsOfType(scene(), OvGraphicsItemType::PixmapItemType))
        found << static_cast<OvGraphicsPixmapItem *>(item);
    return found;
}

void tst_OvBoardControllerClipboard::copyAndPasteMakeCopiesBesideTheItems()
{
    OvBoardController &board = mBoard->board;
    // Three plain colours, so that comparing images later pairs each copy with one original only.
    QList<OvGraphicsPixmapItem *> originals = {addPicture({0, 0}, Qt::red), addPicture({100, 50}, Qt::green),
                                               addPicture({-200, 80}, Qt::blue)};
    // One picture is scaled, so the transform comparison below has something other than the
    // identity to check.
    originals.at(1)->setTransform(QTransform::fromScale(2, 2));
    // A tool on the page is never copied.
    scene()->addRuler(QPointF(10, 10));
    for (QGraphicsItem *item : itemsOfType(scene(), OvGraphicsItemType::RulerItemType))
        item->setSelected(true);
    for (OvGraphicsPixmapItem *picture : originals)
        picture->setSelected(true);
    // A date long past makes any later update visible, even one made within the same second as the
    // set-up.
    board.selectedDocument()->setMetaData(OvDocumentProxy::updatedAtKey, QStringLiteral("2000-01-01T00:00:00Z"));
    // Taken after the set-up, so that the difference at the end counts the pastes alone.
    const int steps = mBoard->stack.count();

    board.copy();
    const QMimeData *payload = QApplication::clipboard()->mimeData();
    QVERIFY(payload && payload->hasFormat(OvMimeFormats::mimeTypeOlvanePageItem));
    // Three entries for the three pictures; the ruler was selected along with them and is left
    // out.
    QCOMPARE(qobject_cast<const OvMimeDataGraphicsItem *>(payload)->entries().size(), 3);

    // Each paste copies the items where they are then: 20 lower right of
    // them, the copies selected in place of the items.
    for (int paste = 1; paste <= 2; ++paste) {
        // The payload was made once, from the originals, so the second paste does not start from
        // the first copies although these are now selected. For the picture at (100, 50) both
        // copies land on (120, 70), not the second on (140, 90).
        board.paste();
        QCOMPARE(pictures().size(), 3 + 3 * paste);
        QCOMPARE(scene()->selectedItems().size(), 3);
        for (OvGraphicsPixmapItem *original : originals) {
            QVERIFY(!original->isSelected());
            int copies = 0;
            for (OvGraphicsPixmapItem *picture : pictures()) {
                // Skips the original itself and pictures of another colour. What remains are the
                // copies of this original, one after the first paste and two after the second.
                if (picture == original || picture->pixmap().toImage() != original->pixmap().toImage())
                    continue;
                ++copies;
                QCOMPARE(picture->pos(), original->pos() + QPointF(20, 20));
                QCOMPARE(picture->transform(), original->transform());
                QCOMPARE(picture->sourceUrl(), original->sourceUrl());
                QVERIFY(picture->uuid() != original->uuid());
            }
            QCOMPARE(copies, paste);
        }
    }
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::RulerItemType).size(), 1);
    // Pasting makes one undo step per item: two pastes of three items give 6.
    QCOMPARE(mBoard->stack.count(), steps + 6);
    QCOMPARE(mBoard->message(), QString());
    QVERIFY(board.selectedDocument()->metaData(OvDocumentProxy::updatedAtKey).toString() != "2000-01-01T00:00:00Z");
}

// Cut removes the selected items that are not locked, in one undo step, but its payload still
// holds both. The locked item stays on the page and only loses its selection.
void tst_OvBoardControllerClipboard::cutTakesOffWhatIsNotLocked()
{
    OvBoardController &board = mBoard->board;
    OvGraphicsPixmapItem *loose = addPicture({0, 0});
    OvGraphicsPixmapItem *locked = addPicture({300, 0});
    locked->delegate()->lock(true);
    const int steps = mBoard->stack.count();

    board.cut();
    // The qualified call asks Qt's own item class. A null scene means that the item is off the
    // page, while the object itself still exists.
    QCOMPARE(loose->QGraphicsItem::scene(), nullptr);
    QCOMPARE(locked->QGraphicsItem::scene(), scene());
    QVERIFY(!locked->isSelected());
    QCOMPARE(mBoard->stack.count(), steps + 1);

    // The cut item lives on in its undo step, and is pasted from there;
    // the copy of the locked one is not locked.
    board.paste();
    // The locked original and two pasted copies; the cut original is still off the page.
    QCOMPARE(pictures().size(), 3);
    for (OvGraphicsPixmapItem *picture : pictures()) {
        if (picture != locked)
            QVERIFY(!picture->delegate()->isLocked());
    }
    // Three steps back: one for each of the two pasted items, then the cut itself, which puts the
    // loose picture back on the page.
    mBoard->stack.undo();
    mBoard->stack.undo();
    mBoard->stack.undo();
    QCOMPARE(loose->QGraphicsItem::scene(), scene());
}

void tst_OvBoardControllerClipboard::pasteOfItemsGoneDoesNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cut, history cleared") << "cleared";
    QTest::newRow("removed, history cleared") << "removed";
    QTest::newRow("page left") << "left";
    QTest::newRow("page deleted") << "page deleted";
}

// The payload refers to live items and does not carry their content, so a paste must find them on
// the shown page. Each row makes the one picture unreachable in another way after it has been
// copied or cut.
void tst_OvBoardControllerClipboard::pasteOfItemsGoneDoesNothing()
{
    QFETCH(QString, how);
    OvBoardController &board = mBoard->board;
    OvGraphicsPixmapItem *picture = addPicture({0, 0});
    if (how == "cleared") {
        board.cut();
        board.ClearUndoStack();
    } else if (how == "removed") {
        board.copy();
        picture->remove(true);
        board.ClearUndoStack();
    } else if (how == "left") {
        board.copy();
        board.activateScene(1);
    } else {
        board.copy();
        board.activateScene(1);
        board.deleteScene(0);
    }
    // The payload is still on the clipboard, so the paste below is not idle merely for want of
    // data.
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(OvMimeFormats::mimeTypeOlvanePageItem));
    // Read only now, because two of the rows have changed the shown page by this point.
    OvGraphicsScene *shown = scene();
    const int items = shown->items().size();
    board.paste();
    QCOMPARE(shown->items().size(), items);
    QVERIFY(pictures().isEmpty());
}

void tst_OvBoardControllerClipboard::droppedAddressesAndPictures()
{
    OvBoardController &board = mBoard->board;
    const QString first = mFiles.filePath("first.png");
    const QString second = mFiles.filePath("second.png");
    QVERIFY(writeFile(first, png(QSize(20, 10), Qt::red)));
    QVERIFY(writeFile(second, png(QSize(20, 10), Qt::blue)));

    // Several files fan out from the drop point.
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(second)});
    board.processMimeData(&files, QPointF(100, 100));
    QCOMPARE(pictures().size(), 2);
    QPointF centres[2];
    // The order of pictures() is not relied on; the source address tells which file a picture came
    // from. Each further file lies 15 right and 15 down, so the second is centred on (115, 115).
    for (OvGraphicsPixmapItem *picture : pictures())
        centres[picture->sourceUrl() == QUrl::fromLocalFile(first) ? 0 : 1] = picture->sceneBoundingRect().center();
    QCOMPARE(centres[0], QPointF(100, 100));
    QCOMPARE(centres[1], QPointF(115, 115));

    // HTML carrying an address: that address, whatever text is beside it.
    QMimeData html;
    html.setHtml(QStringLiteral("<img src=\"%1\"/>").arg(QUrl::fromLocalFile(first).toString()));
    html.setText(QStringLiteral("ignored text"));
    board.processMimeData(&html, QPointF(0, 0));
    // One picture more than the two files gave. The text beside the HTML must not become an item
    // as well, hence the check for text items.
    QCOMPARE(pictures().size(), 3);
    QVERIFY(itemsOfType(scene(), OvGraphicsItemType::TextItemType).isEmpty());

    // A picture itself.
    QMimeData image;
    QImage pixels(30, 20, QImage::Format_ARGB32);
    pixels.fill(Qt::yellow);
    image.setImageData(pixels);
    board.processMimeData(&image, QPointF(-50, -50));
    QCOMPARE(pictures().size(), 4);

    // A picture of no size goes on to the text beside it.
    QMimeData empty;
    empty.setImageData(QImage());
    empty.setText(QStringLiteral("caption"));
    board.processMimeData(&empty, QPointF(0, 0));
    QCOMPARE(pictures().size(), 4);
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::TextItemType).size(), 1);

    // A payload of no known kind does nothing.
    QMimeData unknown;
    unknown.setData(QStringLiteral("application/x-other"), "x");
    const int items = scene()->items().size();
    board.processMimeData(&unknown, QPointF(0, 0));
    // A null payload is accepted and adds nothing, just like an unknown one.
    board.processMimeData(nullptr, QPointF(0, 0));
    QCOMPARE(scene()->items().size(), items);
}

void tst_OvBoardControllerClipboard::textIsAddedOrReplacesTheSelectedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("paste");
    QTest::addColumn<int>("textItems");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<bool>("replaced");
    // With a text item selected, dropped plain text becomes a second item, while pasted text
    // replaces the content of the selected one and the count stays at 1.
    QTest::newRow("host name, dropped") << "example.org" << false << 2 << false << false;
    QTest::newRow("host name, pasted") << "example.org" << true << 1 << false << true;
    // A web address goes to the download queue and leaves the selected text alone, even when
    // pasted. Only the queueing is checked; cleanup() cancels the download.
    QTest::newRow("web address") << "http://127.0.0.1:9/a.png" << true << 1 << true << false;
    // The NUL is joined on as a QChar because a C string literal starting with one would end there
    // and come out empty. The address behind it must still be recognised.
    QTest::newRow("web address behind a NUL") << QString(QChar(0)) + "http://127.0.0.1:9/a.png" << false << 1
                                              << true << false;
    // The scheme is matched in lower case only, so this counts as plain text and is added as an
    // item.
    QTest::newRow("address in capitals") << "HTTP://example.org" << false << 2 << false << false;
}

void tst_OvBoardControllerClipboard::textIsAddedOrReplacesTheSelectedText()
{
    QFETCH(QString, text);
    QFETCH(bool, paste);
    QFETCH(int, textItems);
    QFETCH(bool, queued);
    QFETCH(bool, replaced);
    OvGraphicsTextItem *selected = scene()->addHtmlText(QStringLiteral("before"), QPointF(0, 0));
    selected->setSelected(true);
    // The spy must be attached before the payload is processed, or the signal would be missed.
    QSignalSpy queue(OvDownloadManager::downloadManager(), &OvDownloadManager::fileAddedToDownload);

    QMimeData payload;
    payload.setText(text);
    mBoard->board.processMimeData(&payload, QPointF(40, 40), paste ? eItemActionType_Paste : eItemActionType_None);
    QCOMPARE(queue.count(), queued ? 1 : 0);
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::TextItemType).size(), textItems);
    QCOMPARE(selected->toPlainText(), replaced ? text : QStringLiteral("before"));
}

void tst_OvBoardControllerClipboard::droppedPagesGoAfterTheShownPage()
{
    OvBoardController &board = mBoard->board;
    OvDocumentProxy *shownDocument = board.selectedDocument();
    // Three pages of another document, told apart by their uuids.
    OvDocumentProxy *other = OvPersistenceManager::instance()->createNewDocument(QString(), QString(), true,
                                                                                 QString(), 0, false);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    QList<QUuid> uuids;
    for (int i = 0; i < 3; ++i) {
        // A new document already has its page 0, so only pages 1 and 2 are created here.
        if (i > 0)
            persistence->createDocumentSceneAt(other, i, true);
        OvGraphicsScene *page = persistence->loadDocumentScene(other, i);
        // This text is read back at the end to show which source page landed where.
        page->addHtmlText(QStringLiteral("page %1").arg(i), QPointF());
        page->setModified(true);
        persistence->persistDocumentScene(other, page, i);
        uuids << page->uuid();
    }
    board.activateDocumentScene(shownDocument, 0, false, false);
    // Pages are named by document and index. The order 2, 0, 1 differs from the document's own, so
    // pages inserted in source order would fail the last comparison.
    const OvMimeData pages({OvMimeDataItem(other, 2), OvMimeDataItem(other, 0), OvMimeDataItem(other, 1)});

    // On an empty page: nothing added, the board stays.
    QVERIFY(scene()->isEmpty());
    board.processMimeData(&pages, QPointF());
    QCOMPARE(board.activeSceneIndex(), 0);
    // Counted after the drop on the empty page, so the growth by 3 below belongs to the second
    // drop alone.
    const int count = shownDocument->pageCount();

    // On a page with content: after it, in the payload's order.
    scene()->addHtmlText(QStringLiteral("content"), QPointF());
    board.processMimeData(&pages, QPointF());
    QCOMPARE(shownDocument->pageCount(), count + 3);
    // The board moves on to the first of the inserted pages, which lie at indexes 1 to 3 behind
    // the page dropped on.
    QCOMPARE(board.activeSceneIndex(), 1);
    QStringList texts;
    for (int i = 1; i <= 3; ++i) {
        OvGraphicsScene *page = persistence->loadDocumentScene(shownDocument, i);
        const QList<QGraphicsItem *> items = itemsOfType(page, OvGraphicsItemType::TextItemType);
        QCOMPARE(items.size(), 1);
        texts << static_cast<OvGraphicsTextItem *>(items.first())->toPlainText();
    }
    QCOMPARE(texts, QStringList({"page 2", "page 0", "page 1"}));
}

void tst_OvBoardControllerClipboard::groupIsCopiedWholeInOneStep()
{
    OvBoardController &board = mBoard->board;
    OvGraphicsTextItem *a = scene()->addHtmlText(QStringLiteral("a"), QPointF(0, 0));
    OvGraphicsTextItem *b = scene()->addHtmlText(QStringLiteral("b"), QPointF(50, 0));
    OvGraphicsGroupContainerItem *group = scene()->createGroup({a, b});
    group->setTransform(QTransform().rotate(30));
    group->delegate()->setAction(new OvGraphicsItemLinkToWebPageAction(QStringLiteral("http://e/x")));
    const int steps = mBoard->stack.count();

    // Unlike a media item, a group is copied at once and the copy is returned.
    auto *copy = dynamic_cast<OvGraphicsGroupContainerItem *>(board.duplicateItem(group, true, eItemActionType_None));
    QVERIFY(copy);
    QVERIFY(copy != group);
    QCOMPARE(mBoard->stack.count(), steps + 1);
    // Recording must be on again after the copy; left off, later changes to the page would make no
    // undo steps.
    QVERIFY(scene()->isUndoRecording());
    QCOMPARE(copy->childItems().size(), 2);
    QCOMPARE(copy->transform(), group->transform());
    QVERIFY(copy->isSelected());
    QVERIFY(!group->isSelected());
    auto *action = dynamic_cast<OvGraphicsItemLinkToWebPageAction *>(copy->delegate()->action());
    QVERIFY(action);
    // The copy has an action object of its own with the same address, not a pointer to the
    // group's.
    QVERIFY(action != group->delegate()->action());
    QCOMPARE(action->url(), QStringLiteral("http://e/x"));
    // Two texts in the group and two in its copy, so itemsOfType() also finds the children of
    // groups.
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::TextItemType).size(), 4);

    // One step takes the whole copy off again.
    mBoard->stack.undo();
    QCOMPARE(copy->QGraphicsItem::scene(), nullptr);
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::TextItemType).size(), 2);
}

void tst_OvBoardControllerClipboard::mediaCopyComesThroughTheQueue()
{
    OvBoardController &board = mBoard->board;
    const QString film = mFiles.filePath("talk.avi");
    // The content need not be a playable film; the test only compares the bytes of the two files.
    QVERIFY(writeFile(film, "frames"));
    OvGraphicsMediaItem *video = board.addVideo(QUrl::fromLocalFile(film), false, QPointF(10, 10), true);
    QVERIFY(video);
    QSignalSpy finished(OvDownloadManager::downloadManager(), &OvDownloadManager::allDownloadsFinished);

    // Null is the expected answer here: the file is copied through the download queue first, and
    // the new item appears only when that is done.
    QVERIFY(!board.duplicateItem(video, true, eItemActionType_Duplicate));
    QCOMPARE(itemsOfType(scene(), OvGraphicsItemType::MediaItemType).size(), 1);
    // Waiting runs the event loop, which lets the queue finish; until then the page holds just the
    // original.
    QVERIFY(finished.wait(10000));
    const QList<QGraphicsItem *> media = itemsOfType(scene(), OvGraphicsItemType::MediaItemType);
    QCOMPARE(media.size(), 2);
    // The order of the list is not fixed, so the copy is whichever of the two is not the original.
    auto *copy = static_cast<OvGraphicsMediaItem *>(media.first() == video ? media.last() : media.first());
    QCOMPARE(copy->pos(), video->pos() + QPointF(20, 20));
    // The copy plays from a file of its own with the same bytes, so the two items do not share one
    // file.
    QVERIFY(copy->mediaFileUrl() != video->mediaFileUrl());
    QCOMPARE(readFile(copy->mediaFileUrl().toLocalFile()), QByteArray("frames"));
    QCOMPARE(mBoard->message(), QString());
}

// Creates the QApplication that the clipboard and pixmaps need, then runs the slots. The moc file
// is included below because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(tst_OvBoardControllerClipboard)
#include "tst_OvBoardControllerClipboard.moc"
