/*
 * Checks that the list, filter, completion and tree models keep in step with a history store while
 * visits are added, retitled, removed and expired. Each test gets a new store and completion
 * model, and a clock that it can move itself. Visits are entered at minutes after a fixed start
 * and show up newest first; the filter keeps one row for each address, and the completion reads
 * the filter. Signal spies tell whether a change arrives as single rows or as a reset, which
 * decides whether the persistent indexes held by views survive it.
 */
#include <QtTest>

#include <QAbstractItemModelTester>

#include "app/OvSettings.h"
#include "browser/OvBrowserState.h"
#include "browser/WBHistoryCompletionModel.h"
#include "browser/WBHistoryFilterModel.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBHistoryModel.h"
#include "browser/WBHistoryTreeModel.h"

// The list, filter and completion models over a history store, each watched
// by the toolkit's model tester (which fails the test on any inconsistency)
// while the store changes.
class tst_WBHistoryModels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void filterShowsEachAddressAtItsNewestVisit();
    void roles();
    void firstColumn_data();
    void firstColumn();
    void revisitMovesTheAddressUpWithoutReset();
    void filterIndexIsBuiltOnFirstUse();
    void completionOffersEachAddressTwice();
    void removingFilterRowsRemovesTheVisitsBetween();
    void removingAnAddressWithAnOlderVisitBelow();
    void titleUpdateReachesTheViews();
    void removingListRowsReplacesTheStoreEntries();
    void expiryResetsTheModels();

private:
    // Adds a visit `minutes` after the start.
    void visit(const QString &url, int minutes, const QString &title = QString())
    {
        mHistory->addEntry(WBHistoryItem(url, mStart.addSecs(60 * minutes), title));
    }
    void watch(QAbstractItemModel *model)
    {
        // The model is also the tester's parent, so the tester lives exactly as long as the model
        // it watches.
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    }
    // Reads the top-level rows only, in row order, so the result shows both the content and the
    // sorting of a flat model.
    static QStringList column(const QAbstractItemModel *model, int role, int column = 0)
    {
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->index(row, column).data(role).toString();
        return texts;
    }

    QDateTime mStart;
    // The store's clock returns this value at each call, so a test moves time on by assigning to
    // it.
    QDateTime mNow;
    std::unique_ptr<WBHistoryManager> mHistory;
    // Has the store's filter model as its source, so it must be destroyed before the store.
    std::unique_ptr<WBHistoryCompletionModel> mCompletion;
};

void tst_WBHistoryModels::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
}

void tst_WBHistoryModels::init()
{
    // The file has to go before the store is created, so that no visits saved by an earlier test
    // can turn up in this one.
    QFile::remove(OvBrowserState::folder() + "/history");
    mStart = QDateTime(QDate(2024, 3, 4), QTime(9, 0));
    mNow = mStart.addDays(1);
    mHistory = std::make_unique<WBHistoryManager>(nullptr, [this]() { return mNow; });
    mCompletion = std::make_unique<WBHistoryCompletionModel>();
    mCompletion->setSourceModel(mHistory->filterModel());
    // The testers read the rows of their models, which would build the filter's index before that
    // one test looks for it. The test is picked by name, so renaming the function means changing
    // this string too.
    if (QByteArray(QTest::currentTestFunction()) != "filterIndexIsBuiltOnFirstUse") {
        watch(mHistory->listModel());
        watch(mHistory->filterModel());
        watch(mCompletion.get());
        watch(mHistory->treeModel());
    }
}

void tst_WBHistoryModels::cleanup()
{
    mCompletion.reset();
    mHistory.reset();
}

void tst_WBHistoryModels::filterShowsEachAddressAtItsNewestVisit()
{
    visit("http://a.test/", 0);
    visit("http://b.test/", 1);
    visit("http://a.test/", 2);
    // The list now holds a (minute 2), b (minute 1) and a (minute 0); the filter drops the last of
    // these, since a already has a row.
    const WBHistoryModel *list = mHistory->listModel();
    const WBHistoryFilterModel *filter = mHistory->filterModel();
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->columnCount(), 2);
    QCOMPARE(column(filter, WBHistoryModel::HistoryUrlTextRole), (QStringList{"http://a.test/", "http://b.test/"}));
    QCOMPARE(filter->index(0, 0).data(WBHistoryModel::HistoryDateTimeRole).toDateTime(), mStart.addSecs(120));

    QVERIFY(filter->containsUrl("http://a.test/"));
    QVERIFY(mHistory->historyContains("http://b.test/"));
    QVERIFY(!filter->containsUrl("http://c.test/"));
    QCOMPARE(filter->rowOfUrl("http://a.test/"), 0);
    QCOMPARE(filter->rowOfUrl("http://b.test/"), 1);
    // An unknown address gives 0, the same as the address in the first row, so only containsUrl
    // can tell the two cases apart.
    QCOMPARE(filter->rowOfUrl("http://c.test/"), 0);

    // The older visit of a has no row of its own.
    QVERIFY(!filter->mapFromSource(list->index(2, 0)).isValid());
    QCOMPARE(filter->mapFromSource(list->index(1, 1)), filter->index(1, 1));
    QCOMPARE(filter->mapToSource(filter->index(1, 1)), list->index(1, 1));
}

void tst_WBHistoryModels::roles()
{
    visit("http://a.test/page", 5, "A");
    const QDateTime time = mStart.addSecs(300);
    // The role numbers are fixed here, so adding or reordering roles in a way that shifts them
    // fails the test.
    QCOMPARE(int(WBHistoryModel::HistoryDateRole), 33);
    QCOMPARE(int(WBHistoryModel::HistoryDateTimeRole), 34);
    QCOMPARE(int(WBHistoryModel::HistoryUrlRole), 35);
    QCOMPARE(int(WBHistoryModel::HistoryUrlTextRole), 36);
    for (const QAbstractItemModel *model : {static_cast<QAbstractItemModel *>(mHistory->listModel()),
                                            static_cast<QAbstractItemModel *>(mHistory->filterModel())}) {
        // Column 1 is used on purpose: the history roles answer for the whole visit, not just in
        // the title column.
        const QModelIndex idx = model->index(0, 1);
        QCOMPARE(idx.data(33), QVariant(time.date()));
        QCOMPARE(idx.data(34), QVariant(time));
        QCOMPARE(idx.data(35), QVariant(QUrl("http://a.test/page")));
        QCOMPARE(idx.data(36), QVariant(QString("http://a.test/page")));
        QVERIFY(!idx.data(Qt::DecorationRole).isValid());
    }
    QCOMPARE(mHistory->listModel()->headerData(0, Qt::Horizontal).toString(), QString("Title"));
    QCOMPARE(mHistory->filterModel()->headerData(1, Qt::Horizontal).toString(), QString("Address"));
}

void tst_WBHistoryModels::firstColumn_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");
    // The title comes first, then the file name of the path without its query, and the whole
    // address when the path has no file name.
    QTest::newRow("title") << "http://a.test/x/page.html" << "The page" << "The page";
    QTest::newRow("file name of the path") << "http://a.test/x/page.html?q=1" << "" << "page.html";
    QTest::newRow("path ending in a slash") << "http://a.test/x/" << "" << "http://a.test/x/";
    QTest::newRow("no path") << "http://a.test" << "" << "http://a.test";
}

void tst_WBHistoryModels::firstColumn()
{
    QFETCH(QString, url);
    QFETCH(QString, title);
    QFETCH(QString, shown);
    visit(url, 0, title);
    const WBHistoryModel *list = mHistory->listModel();
    QCOMPARE(list->index(0, 0).data().toString(), shown);
    QCOMPARE(list->index(0, 0).data(Qt::EditRole).toString(), shown);
    QCOMPARE(list->index(0, 1).data().toString(), url);
}

void tst_WBHistoryModels::revisitMovesTheAddressUpWithoutReset()
{
    visit("http://a.test/", 0);
    visit("http://b.test/", 1);
    visit("http://c.test/", 2);
    WBHistoryFilterModel *filter = mHistory->filterModel();
    QCOMPARE(filter->rowCount(), 3);
    // Persistent indexes on both sides of b must follow their addresses while b moves: c goes from
    // row 0 to 1, and a goes from 2 to 1 and back to 2.
    const QPersistentModelIndex c = filter->index(0, 0);
    const QPersistentModelIndex a = filter->index(2, 0);
    QSignalSpy removed(filter, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(filter, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(filter, &QAbstractItemModel::modelReset);

    visit("http://b.test/", 3);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(removed.size(), 1);
    // Argument 1 of both signals is the first row concerned: b leaves row 1 and enters again at
    // row 0.
    QCOMPARE(removed.first().at(1).toInt(), 1);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.first().at(1).toInt(), 0);
    QCOMPARE(column(filter, WBHistoryModel::HistoryUrlTextRole),
             (QStringList{"http://b.test/", "http://c.test/", "http://a.test/"}));
    QCOMPARE(c.data(WBHistoryModel::HistoryUrlTextRole).toString(), QString("http://c.test/"));
    QCOMPARE(a.data(WBHistoryModel::HistoryUrlTextRole).toString(), QString("http://a.test/"));
}

void tst_WBHistoryModels::filterIndexIsBuiltOnFirstUse()
{
    WBHistoryFilterModel *filter = mHistory->filterModel();
    QSignalSpy inserted(filter, &QAbstractItemModel::rowsInserted);
    visit("http://a.test/", 0);
    visit("http://b.test/", 1);
    // Nobody has read the filter yet, so it announces no rows for these two visits.
    QCOMPARE(inserted.size(), 0);
    // This first read builds the index with both visits in it; from here on each new visit has to
    // be announced.
    QCOMPARE(filter->rowCount(), 2);
    visit("http://c.test/", 2);
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(filter->rowCount(), 3);
}

void tst_WBHistoryModels::completionOffersEachAddressTwice()
{
    visit("about:blank", 0);
    visit("http://user@host/path/", 1);
    QCOMPARE(mCompletion->rowCount(), 4);
    QCOMPARE(mCompletion->columnCount(), 1);
    // Each address takes two rows, first in full and then without scheme, user name and closing
    // slash. Filter row n thus gives rows 2n and 2n + 1, and row 3 leads back to filter row 1.
    QCOMPARE(column(mCompletion.get(), Qt::DisplayRole),
             (QStringList{"http://user@host/path/", "host/path", "about:blank", "blank"}));
    QCOMPARE(mCompletion->index(1, 0).data(Qt::EditRole).toString(), QString("host/path"));
    QCOMPARE(mCompletion->mapToSource(mCompletion->index(3, 0)), mHistory->filterModel()->index(1, 0));

    // Every change of the history starts the completion afresh.
    QSignalSpy reset(mCompletion.get(), &QAbstractItemModel::modelReset);
    visit("http://c.test/", 2);
    QCOMPARE(reset.size(), 1);
    QCOMPARE(mCompletion->index(0, 0).data().toString(), QString("http://c.test/"));
}

void tst_WBHistoryModels::removingFilterRowsRemovesTheVisitsBetween()
{
    visit("http://w.test/", 0, "W");
    visit("http://z.test/", 1, "Z");
    visit("http://x.test/", 2, "X old");
    visit("http://y.test/", 3, "Y");
    visit("http://x.test/", 4, "X");
    // The list holds X, Y, X old, Z, W in rows 0 to 4, and the filter shows its rows 0, 1, 3 and
    // 4.
    WBHistoryFilterModel *filter = mHistory->filterModel();
    QCOMPARE(column(filter, Qt::DisplayRole), (QStringList{"X", "Y", "Z", "W"}));
    const QPersistentModelIndex x = filter->index(0, 1);
    const QPersistentModelIndex w = filter->index(3, 0);
    QSignalSpy reset(filter, &QAbstractItemModel::modelReset);

    // Filter rows 1 and 2 are list rows 1 and 3. The whole span from 1 to 3 goes, and takes "X
    // old" with it, although that visit has no row in the filter.
    QVERIFY(filter->removeRows(1, 2));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(column(filter, Qt::DisplayRole), (QStringList{"X", "W"}));
    QCOMPARE(column(mHistory->listModel(), Qt::DisplayRole), (QStringList{"X", "W"}));
    QCOMPARE(x.row(), 0);
    QCOMPARE(x.data().toString(), QString("http://x.test/"));
    // W moves up from row 3 to row 1, and its persistent index has to follow.
    QCOMPARE(w.row(), 1);
    QCOMPARE(w.data().toString(), QString("W"));

    // Two rows are left, so two rows starting at row 1 reach past the end. Such a request is
    // refused as a whole, as are a negative row and a count of 0.
    QVERIFY(!filter->removeRows(1, 2));
    QVERIFY(!filter->removeRows(-1, 1));
    QVERIFY(!filter->removeRows(0, 0));
}

void tst_WBHistoryModels::removingAnAddressWithAnOlderVisitBelow()
{
    visit("http://y.test/", 0, "Y old");
    visit("http://z.test/", 1, "Z");
    visit("http://y.test/", 2, "Y");
    visit("http://x.test/", 3, "X");
    WBHistoryFilterModel *filter = mHistory->filterModel();
    QCOMPARE(column(filter, Qt::DisplayRole), (QStringList{"X", "Y", "Z"}));
    // The list is X, Y, Z, Y old, and only its row 1 is removed. "Y old" is then the newest visit
    // to its address, so the filter has to show a row that it left out before, below Z where its
    // time puts it.
    QVERIFY(filter->removeRows(1, 1));
    // y comes back at its older visit.
    QCOMPARE(column(filter, Qt::DisplayRole), (QStringList{"X", "Z", "Y old"}));
}

void tst_WBHistoryModels::titleUpdateReachesTheViews()
{
    visit("http://a.test/", 0);
    visit("http://b.test/", 1);
    WBHistoryFilterModel *filter = mHistory->filterModel();
    QCOMPARE(filter->rowCount(), 2);
    QSignalSpy listChanged(mHistory->listModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy filterChanged(filter, &QAbstractItemModel::dataChanged);
    QSignalSpy treeChanged(mHistory->treeModel(), &QAbstractItemModel::dataChanged);
    mHistory->updateEntryTitle(QUrl("http://a.test/"), "Page A");
    // The visit to a is the older of the two, so it stands at row 1 in both the list and the
    // filter. Each model must report the new title just once.
    QCOMPARE(listChanged.size(), 1);
    QCOMPARE(listChanged.first().first().toModelIndex().row(), 1);
    QCOMPARE(filterChanged.size(), 1);
    QCOMPARE(filterChanged.first().first().toModelIndex(), filter->index(1, 0));
    QCOMPARE(treeChanged.size(), 1);
    QCOMPARE(filter->index(1, 0).data().toString(), QString("Page A"));
}

void tst_WBHistoryModels::removingListRowsReplacesTheStoreEntries()
{
    visit("http://a.test/", 0);
    visit("http://b.test/", 1);
    visit("http://c.test/", 2);
    WBHistoryModel *list = mHistory->listModel();
    QSignalSpy reset(list, &QAbstractItemModel::modelReset);
    QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
    // Rows 0 and 1 are c and b, the two newest visits. They must leave the store itself, not just
    // the view, and be announced as one removal without a reset.
    QVERIFY(list->removeRows(0, 2));
    QCOMPARE(reset.size(), 0);
    QCOMPARE(removed.size(), 1);
    QCOMPARE(mHistory->entries().size(), 1);
    QCOMPARE(mHistory->entries().first().url, QString("http://a.test/"));
    QCOMPARE(mHistory->filterModel()->rowCount(), 1);
    // The list is flat, so a removal under a valid parent is refused, even though row 0 exists at
    // the top level.
    QVERIFY(!list->removeRows(0, 1, list->index(0, 0)));
    QVERIFY(!list->removeRows(1, 1));
}

void tst_WBHistoryModels::expiryResetsTheModels()
{
    visit("http://a.test/", 0);
    // Two days after a, so that the tree has two day rows at the top.
    visit("http://b.test/", 60 * 24 * 2);
    QCOMPARE(mHistory->treeModel()->rowCount(), 2);
    QSignalSpy reset(mHistory->listModel(), &QAbstractItemModel::modelReset);
    // At this time a is 31 days old and b is 29, so only a is past the limit.
    mNow = mStart.addDays(31);
    // Called by name through the meta-object, so the function has to stay invokable under exactly
    // this name.
    QMetaObject::invokeMethod(mHistory.get(), "checkForExpired");
    QCOMPARE(reset.size(), 1);
    QCOMPARE(column(mHistory->filterModel(), WBHistoryModel::HistoryUrlTextRole), QStringList{"http://b.test/"});
    QCOMPARE(mHistory->treeModel()->rowCount(), 1);
    // The one remaining address still gives its two completion rows.
    QCOMPARE(mCompletion->rowCount(), 2);
}

QTEST_MAIN(tst_WBHistoryModels)
#include "tst_WBHistoryModels.moc"
