/*
 * Checks that a document container's thumbnail list stays in step with the pages its persistence
 * manager holds. init() gives every test a new container on a fresh document with the tags 0 to 3,
 * while one fake manager serves the whole run. A test drives the container, then compares what the
 * manager logged, which signals went out, and which tags the pixmap widths show. Settings and the
 * manager's log carry over from test to test, so init() sets both back before the container loads
 * its document.
 */
#include "FakePersistenceManager.h"

#include "app/OvSettings.h"
#include "documents/OvDocumentContainer.h"

#include <QPixmap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

class tst_OvDocumentContainer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void setDocumentLoadsThumbnailsInPageOrder();
    void sameDocumentWithoutForceDoesNothing();
    void nullDocumentEmptiesTheList();
    void duplicateShiftsByTheCopiesMade();
    void moveRefusals_data();
    void firstPageMovesWithoutTitlePage();
    void moveRefusals();
    void moveKeepsThumbnailsInStep();
    void deleteRemovesShiftedIndexes();
    void addPageInsertsItsThumbnail();
    void thumbnailUpdatesAndInsertions();
    void deletedDocumentIsForgotten();
    void pageNumbering_data();
    void pageNumbering();

private:
    QList<int> shownTags() const;

    FakePersistenceManager *mStore = nullptr;
    OvDocumentContainer *mContainer = nullptr;
    // deletedDocumentIsForgotten() deletes this document itself; init() replaces the pointer
    // before another test reads it.
    OvDocumentProxy *mDocument = nullptr;
};

void tst_OvDocumentContainer::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // QSignalSpy can record arguments of this pointer type only once the meta-type system knows
    // it.
    qRegisterMetaType<OvDocumentProxy *>();
    mStore = new FakePersistenceManager;
    // No test hands the container a manager, so they all rest on the fake having become the
    // instance just by being constructed.
    QCOMPARE(OvPersistenceManager::instance(), mStore);
}

void tst_OvDocumentContainer::cleanupTestCase()
{
    delete mContainer;
    delete mStore;
}

void tst_OvDocumentContainer::init()
{
    // Two tests write this setting, so it is set again every time. Left at false, it would let the
    // "first page" row of moveRefusals() through.
    OvSettings::settings()->setValue(QStringLiteral("DockPalette/TeacherGuideActivatePageZero"), true);
    delete mContainer;
    mContainer = new OvDocumentContainer;
    mDocument = mStore->makeDocument({0, 1, 2, 3});
    // setDocument() comes after the clearing, so tests that expect an empty log also require that
    // loading a document logs nothing.
    mStore->log.clear();
    mContainer->setDocument(mDocument);
}

// Reads the tags from the container's own pixmaps, not from the manager's list, so a stale
// thumbnail shows up: a pixmap 12 wide is tag 2.
QList<int> tst_OvDocumentContainer::shownTags() const
{
    QList<int> tags;
    for (int i = 0; i < mContainer->pageCount(); ++i)
        tags << FakePersistenceManager::tagOfWidth(mContainer->pageAt(i)->width());
    return tags;
}

void tst_OvDocumentContainer::setDocumentLoadsThumbnailsInPageOrder()
{
    QCOMPARE(mContainer->selectedDocument(), mDocument);
    QCOMPARE(shownTags(), QList<int>({0, 1, 2, 3}));
}

void tst_OvDocumentContainer::sameDocumentWithoutForceDoesNothing()
{
    QSignalSpy set(mContainer, &OvDocumentContainer::documentSet);
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);
    // The order is reversed behind the container's back. Only a real reload can then change the
    // shown tags, which tells the ignored call from the forced one below.
    mStore->pages[mDocument] = {3, 2, 1, 0};
    mStore->store(mDocument);
    mContainer->setDocument(mDocument);
    QCOMPARE(set.count(), 0);
    QCOMPARE(thumbs.count(), 0);
    QCOMPARE(shownTags(), QList<int>({0, 1, 2, 3}));

    mContainer->setDocument(mDocument, true);
    QCOMPARE(set.count(), 1);
    QCOMPARE(thumbs.count(), 1);
    QCOMPARE(shownTags(), QList<int>({3, 2, 1, 0}));
}

void tst_OvDocumentContainer::nullDocumentEmptiesTheList()
{
    QSignalSpy set(mContainer, &OvDocumentContainer::documentSet);
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);
    // Null counts as a change of document: the list empties and both signals still go out, once
    // each.
    mContainer->setDocument(nullptr);
    QCOMPARE(mContainer->pageCount(), 0);
    QCOMPARE(set.count(), 1);
    QCOMPARE(set.at(0).at(0).value<OvDocumentProxy *>(), nullptr);
    QCOMPARE(thumbs.count(), 1);
    QCOMPARE(thumbs.at(0).at(0).value<OvDocumentContainer *>(), mContainer);
}

void tst_OvDocumentContainer::duplicateShiftsByTheCopiesMade()
{
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);
    // The indexes are those before any copy is made. Page 1 is copied to 2, which pushes page 3 to
    // 4, so its copy goes to 5.
    mContainer->duplicatePages({1, 3});
    QCOMPARE(mStore->log, QStringList({"copy 1->2", "copy 4->5"}));
    QCOMPARE(mStore->pages.value(mDocument), QList<int>({0, 1, 1, 2, 3, 3}));
    // The caller reloads the thumbnails.
    QCOMPARE(thumbs.count(), 0);
    QCOMPARE(mContainer->pageCount(), 4);
    mContainer->reloadThumbnails();
    QCOMPARE(shownTags(), QList<int>({0, 1, 1, 2, 3, 3}));
}

void tst_OvDocumentContainer::moveRefusals_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::newRow("the first page") << 0 << 2;
    // Indexes of no page would take the thumbnail list out of its bounds.
    QTest::newRow("target past the last page") << 2 << 4;
    QTest::newRow("negative target") << 2 << -1;
    // The valid indexes are 0 to 3, so 4 is the first that names no page, as source or as target.
    QTest::newRow("source past the last page") << 4 << 1;
}

void tst_OvDocumentContainer::moveRefusals()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);
    // The refusal must come before anything is touched: no manager call, no signal, the same
    // thumbnails.
    QVERIFY(!mContainer->movePageToIndex(source, target));
    QVERIFY(mStore->log.isEmpty());
    QCOMPARE(thumbs.count(), 0);
    QCOMPARE(shownTags(), QList<int>({0, 1, 2, 3}));
}

// The grid lets the first page be dragged when it is no title page: the
// drag must then really move it.
void tst_OvDocumentContainer::firstPageMovesWithoutTitlePage()
{
    // The document is already loaded with the setting on, so the move has to go by the value at
    // the time of the call.
    OvSettings::settings()->setValue(QStringLiteral("DockPalette/TeacherGuideActivatePageZero"), false);
    QVERIFY(mContainer->movePageToIndex(0, 2));
    QCOMPARE(mStore->log, QStringList({"move 0->2"}));
    // The target is the index the page ends up at: tag 0 is taken out, leaving 1, 2, 3, and goes
    // back in at 2.
    QCOMPARE(shownTags(), QList<int>({1, 2, 0, 3}));
}

void tst_OvDocumentContainer::moveKeepsThumbnailsInStep()
{
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);
    QVERIFY(mContainer->movePageToIndex(3, 1));
    QCOMPARE(mStore->log, QStringList({"move 3->1"}));
    QCOMPARE(thumbs.count(), 1);
    QCOMPARE(shownTags(), QList<int>({0, 3, 1, 2}));
    // Moving towards the end undoes the move towards the start, so both directions count the
    // target the same way.
    QVERIFY(mContainer->movePageToIndex(1, 3));
    QCOMPARE(shownTags(), QList<int>({0, 1, 2, 3}));
}

void tst_OvDocumentContainer::deleteRemovesShiftedIndexes()
{
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);
    // Both indexes refer to the list before the deletion. Once page 1 is gone, tag 2 sits at index
    // 1, so removing from the front without a shift would take tag 3 instead.
    mContainer->deletePages({1, 2});
    QCOMPARE(mStore->log, QStringList({"delete 1,2"}));
    QCOMPARE(thumbs.count(), 1);
    QCOMPARE(shownTags(), QList<int>({0, 3}));
}

void tst_OvDocumentContainer::addPageInsertsItsThumbnail()
{
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);
    // Fixes the tag of the next page made, since the counter otherwise runs on across tests.
    mStore->nextTag = 50;
    mContainer->addPage(2);
    QCOMPARE(mStore->log, QStringList({"create 2 undo"}));
    QCOMPARE(thumbs.count(), 1);
    QCOMPARE(shownTags(), QList<int>({0, 1, 50, 2, 3}));

    // A page that could not be made gets no thumbnail.
    mStore->failCreation = true;
    mContainer->addPage(1);
    mStore->failCreation = false;
    QCOMPARE(shownTags(), QList<int>({0, 1, 50, 2, 3}));
    QCOMPARE(thumbs.count(), 1);
}

void tst_OvDocumentContainer::thumbnailUpdatesAndInsertions()
{
    QSignalSpy page(mContainer, &OvDocumentContainer::documentPageUpdated);
    QSignalSpy thumbs(mContainer, &OvDocumentContainer::documentThumbnailsUpdated);

    // There are four pages, so 4 is just past the end. Such indexes are ignored without a signal.
    mContainer->updateThumbPage(4);
    mContainer->deleteThumbPage(7);
    mContainer->deleteThumbPage(-1);
    QCOMPARE(page.count(), 0);
    QCOMPARE(mContainer->pageCount(), 4);

    mStore->pages[mDocument][2] = 40;
    mStore->store(mDocument);
    // Only this page's file is read again; the list signal stays silent, as the count after
    // updatePage() shows.
    mContainer->updateThumbPage(2);
    QCOMPARE(page.count(), 1);
    QCOMPARE(page.at(0).at(0).toInt(), 2);
    QCOMPARE(shownTags(), QList<int>({0, 1, 40, 3}));

    mContainer->updatePage(1);
    QCOMPARE(thumbs.count(), 1);

    // An index equal to the page count appends. The width of 18 reads back as tag 8.
    mContainer->insertThumbnail(4, new QPixmap(18, 8));
    QCOMPARE(thumbs.count(), 2);
    QCOMPARE(shownTags(), QList<int>({0, 1, 40, 3, 8}));
}

void tst_OvDocumentContainer::deletedDocumentIsForgotten()
{
    delete mDocument;
    QCOMPARE(mContainer->selectedDocument(), nullptr);
    // With its document gone, the container must turn each of these calls away before it reaches
    // the manager.
    mContainer->addPage(0);
    mContainer->deletePages({0});
    mContainer->duplicatePages({0});
    QVERIFY(!mContainer->movePageToIndex(1, 2));
    QVERIFY(mStore->log.isEmpty());
    mContainer->reloadThumbnails();
    QCOMPARE(mContainer->pageCount(), 0);
}

void tst_OvDocumentContainer::pageNumbering_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<int>("sceneIndex");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    // With a title page, page number and scene index are equal; without one, the page number is
    // one higher.
    QTest::newRow("title page, first") << true << 0 << 0 << "Title page";
    QTest::newRow("title page, fifth") << true << 5 << 5 << "Page 5";
    QTest::newRow("no title page, first") << false << 0 << 1 << "Page 1";
    QTest::newRow("no title page, fifth") << false << 5 << 6 << "Page 6";
}

void tst_OvDocumentContainer::pageNumbering()
{
    QFETCH(bool, titlePage);
    QFETCH(int, sceneIndex);
    QFETCH(int, page);
    OvSettings::settings()->setValue(QStringLiteral("DockPalette/TeacherGuideActivatePageZero"), titlePage);
    QCOMPARE(OvDocumentContainer::pageFromSceneIndex(sceneIndex), page);
    QCOMPARE(OvDocumentContainer::sceneIndexFromPage(page), sceneIndex);
    // As the strip and documents mode label the page, and messages name it.
    QFETCH(QString, name);
    QCOMPARE(OvDocumentContainer::pageName(sceneIndex), name);
}

QTEST_MAIN(tst_OvDocumentContainer)
#include "tst_OvDocumentContainer.moc"
