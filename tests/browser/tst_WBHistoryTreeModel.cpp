/*
 * Checks a chain of models that starts with visits added to a history manager: its filter model is
 * the flat source of the day tree, and the menu model and the filtering proxy are each laid over
 * that tree. Changes run both ways, as new visits surface as row insertions in the tree, while
 * rows removed from the tree disappear from the manager's entries. Each test starts with an empty
 * store and a new manager, made in init and dropped in cleanup. Model testers stay attached during
 * the tests, so inconsistent signals or indexes fail the test that caused them.
 */
#include <QtTest>

#include <QAbstractItemModelTester>
#include <QSettings>

#include "app/OvSettings.h"
#include "browser/OvBrowserState.h"
#include "browser/WBHistoryFilterModel.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBHistoryMenuModel.h"
#include "browser/WBHistoryModel.h"
#include "browser/WBHistoryTreeModel.h"
#include "browser/WBTreeProxyModel.h"

namespace {
// English day and month names, whatever the machine's language.
const bool cLocale = qputenv("LC_ALL", "C");
} // namespace

// The day tree and the menu model over a history store, watched by the
// toolkit's model tester while visits arrive and days are removed.
class tst_WBHistoryTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void daysNewestFirst();
    void newDayIsOneInsertion();
    void removingAWholeDayKeepsTheLaterDays();
    void removingVisitsOfADay();
    void menuModel_data();
    void menuModel();
    void menuModelFollowsTheHistory();
    void treeProxyFiltersVisitsOnly();

private:
    // Adds `count` visits on `date`, the later ones newer, titled
    // "<prefix><n>" with n counting from 1.
    void visits(const QDate &date, int count, const QString &prefix)
    {
        // The number n is also the minute after eight o'clock, so a count above 59 would give
        // invalid times. A count of 0 adds nothing, which some rows of menuModel_data use.
        for (int n = 1; n <= count; ++n)
            mHistory->addEntry(WBHistoryItem(QString("http://%1%2.test/").arg(prefix).arg(n),
                                             QDateTime(date, QTime(8, n)), prefix + QString::number(n)));
    }
    // The tester is a child of the model it watches, so it lives exactly as long as that model,
    // even for one on the stack. In QtTest mode a broken model rule is reported as a test failure.
    void watch(QAbstractItemModel *model)
    {
        new QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest, model);
    }
    // Reads one column of the rows directly below the parent; with the defaults these are the
    // first-column texts of the top level.
    static QStringList texts(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex(), int column = 0)
    {
        QStringList list;
        for (int row = 0; row < model->rowCount(parent); ++row)
            list << model->index(row, column, parent).data().toString();
        return list;
    }

    // Rebuilt for each test. The tree pointer below is borrowed from the current manager and has
    // to be fetched again after each rebuild.
    std::unique_ptr<WBHistoryManager> mHistory;
    WBHistoryTreeModel *mTree = nullptr;
    // Read once when the test object is made, so the visits of "today" share one date throughout
    // the run.
    const QDate mToday = QDate::currentDate();
};

void tst_WBHistoryTreeModel::initTestCase()
{
    // The constant is initialised before main starts, so the variable is in place before the
    // application reads its locale; here only the success of that call is checked.
    QVERIFY(cLocale);
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
    // Visits of fixed dates are kept.
    QSettings().setValue("history/historyLimit", -1);
}

void tst_WBHistoryTreeModel::init()
{
    // The stored history has to go before the manager is made, or visits of an earlier test could
    // be read back in.
    QFile::remove(OvBrowserState::folder() + "/history");
    mHistory = std::make_unique<WBHistoryManager>();
    mTree = mHistory->treeModel();
    // Attached while the tree is still empty, so the tester sees the test's insertions from the
    // first one on.
    watch(mTree);
}

void tst_WBHistoryTreeModel::cleanup()
{
    mHistory.reset();
}

void tst_WBHistoryTreeModel::daysNewestFirst()
{
    visits(QDate(2024, 2, 29), 1, "c");
    visits(QDate(2024, 3, 4), 2, "b");
    visits(mToday, 3, "a");
    QCOMPARE(texts(mTree), (QStringList{"Earlier Today", "Monday, March 4, 2024", "Thursday, February 29, 2024"}));
    QCOMPARE(texts(mTree, QModelIndex(), 1), (QStringList{"3 items", "2 items", "1 items"}));
    QCOMPARE(mTree->columnCount(), 2);
    QCOMPARE(mTree->index(1, 0).data(WBHistoryModel::HistoryDateRole).toDate(), QDate(2024, 3, 4));
    // The start row of a day is the flat source row of its newest visit. Days of 3, 2 and 1 visits
    // start at 0, 3 and 5, and asking one past the last day gives the total, 6.
    QCOMPARE(mTree->dayStartRow(0), 0);
    QCOMPARE(mTree->dayStartRow(1), 3);
    QCOMPARE(mTree->dayStartRow(2), 5);
    QCOMPARE(mTree->dayStartRow(3), 6);

    const QModelIndex march4 = mTree->index(1, 0);
    QCOMPARE(texts(mTree, march4), (QStringList{"b2", "b1"}));
    QCOMPARE(texts(mTree, march4, 1), (QStringList{"http://b2.test/", "http://b1.test/"}));
    QVERIFY(mTree->hasChildren(march4));
    // Only days have children; a visit is a leaf.
    QVERIFY(!mTree->hasChildren(mTree->index(0, 0, march4)));
    QCOMPARE(mTree->flags(march4), Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);

    // The second visit of March 4 is row 1 of a day that starts at flat row 3, so it maps to
    // source row 3 + 1 = 4, and the column is kept.
    const QModelIndex b1 = mTree->index(1, 1, march4);
    const QModelIndex source = mTree->mapToSource(b1);
    QCOMPARE(source, mHistory->filterModel()->index(4, 1));
    QCOMPARE(mTree->mapFromSource(source), b1);
    // A day groups visits and has no source row of its own, so it maps to nothing. Row 2 is past
    // the day's two visits, and a visit cannot serve as a parent.
    QVERIFY(!mTree->mapToSource(march4).isValid());
    QVERIFY(!mTree->index(2, 0, march4).isValid());
    QVERIFY(!mTree->index(0, 0, b1).isValid());
}

void tst_WBHistoryTreeModel::newDayIsOneInsertion()
{
    // The first visits go two days back, which leaves yesterday free to appear later as a new day
    // above them.
    const QDate yesterday = mToday.addDays(-1);
    visits(yesterday.addDays(-1), 2, "old");
    QCOMPARE(mTree->rowCount(), 1);
    const QPersistentModelIndex old1 = mTree->index(1, 0, mTree->index(0, 0));
    QCOMPARE(old1.data().toString(), QString("old1"));
    QSignalSpy inserted(mTree, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(mTree, &QAbstractItemModel::modelReset);

    visits(yesterday, 1, "y");
    // The new day is announced as one top-level row at 0, without a second signal for the visit
    // inside it.
    QCOMPARE(inserted.size(), 1);
    QVERIFY(!inserted.last().at(0).toModelIndex().isValid());
    QCOMPARE(inserted.last().at(1).toInt(), 0);

    // Nine o'clock is later than y1 at 08:01, so this visit enters the existing day at row 0 and
    // the signal names that day as the parent.
    mHistory->addEntry(WBHistoryItem("http://y2.test/", QDateTime(yesterday, QTime(9, 0)), "y2"));
    QCOMPARE(inserted.size(), 2);
    QCOMPARE(inserted.last().at(0).toModelIndex(), mTree->index(0, 0));
    QCOMPARE(inserted.last().at(1).toInt(), 0);
    QCOMPARE(reset.size(), 0);

    QCOMPARE(texts(mTree, mTree->index(0, 0)), (QStringList{"y2", "y1"}));
    QCOMPARE(texts(mTree, mTree->index(1, 0)), (QStringList{"old2", "old1"}));
    // A visit held on to keeps standing for the same visit as days arrive above.
    QCOMPARE(old1.parent(), QModelIndex(mTree->index(1, 0)));
    QCOMPARE(old1.data().toString(), QString("old1"));
}

void tst_WBHistoryTreeModel::removingAWholeDayKeepsTheLaterDays()
{
    // Newest first, the rows are March 4 with 1 visit, March 3 with 3, March 2 with 2 and March 1
    // with 2, eight visits in all.
    visits(QDate(2024, 3, 1), 2, "d");
    visits(QDate(2024, 3, 2), 2, "c");
    visits(QDate(2024, 3, 3), 3, "b");
    visits(QDate(2024, 3, 4), 1, "a");
    QCOMPARE(mTree->rowCount(), 4);
    const QPersistentModelIndex d1 = mTree->index(1, 0, mTree->index(3, 0));
    QCOMPARE(d1.data().toString(), QString("d1"));
    QSignalSpy removed(mTree, &QAbstractItemModel::rowsRemoved);

    // The days of March 3 and 2 in one request.
    QVERIFY(mTree->removeRows(1, 2));
    // Each day is removed with a signal of its own, so a request for two days gives two.
    QCOMPARE(removed.size(), 2);
    QCOMPARE(texts(mTree), (QStringList{"Monday, March 4, 2024", "Friday, March 1, 2024"}));
    // March 1 now follows the single visit of March 4, so its start row has moved from 6 to 1.
    QCOMPARE(mTree->dayStartRow(1), 1);
    QCOMPARE(texts(mTree, QModelIndex(), 1), (QStringList{"1 items", "2 items"}));
    QCOMPARE(texts(mTree, mTree->index(1, 0)), (QStringList{"d2", "d1"}));
    QCOMPARE(d1.parent(), QModelIndex(mTree->index(1, 0)));
    QCOMPARE(d1.data().toString(), QString("d1"));
    // Of the eight visits, 3 + 2 went with the two days. The removal reaches the manager's own
    // entries and is not just a change of view.
    QCOMPARE(mHistory->entries().size(), 3);

    // This removes the day of d1 itself, so the persistent index that survived the earlier removal
    // becomes invalid.
    QVERIFY(mTree->removeRows(1, 1));
    QCOMPARE(texts(mTree), QStringList{"Monday, March 4, 2024"});
    QVERIFY(!d1.isValid());
    // With one day left, row 1 is out of range; a count of zero is refused as well.
    QVERIFY(!mTree->removeRows(1, 1));
    QVERIFY(!mTree->removeRows(0, 0));
}

void tst_WBHistoryTreeModel::removingVisitsOfADay()
{
    visits(QDate(2024, 3, 1), 3, "c");
    visits(QDate(2024, 3, 2), 3, "b");
    visits(QDate(2024, 3, 3), 1, "a");
    const QModelIndex march2 = mTree->index(1, 0);
    // The day lists b3, b2 and b1, so rows 1 and 2 are its two older visits.
    QVERIFY(mTree->removeRows(1, 2, march2));
    QCOMPARE(texts(mTree, mTree->index(1, 0)), QStringList{"b3"});
    // One visit each is left on March 3 and March 2, so March 1 starts at flat row 2 where it was
    // at 4 before.
    QCOMPARE(mTree->dayStartRow(2), 2);
    QCOMPARE(texts(mTree, mTree->index(2, 0)), (QStringList{"c3", "c2", "c1"}));

    // The oldest day's first visits.
    QVERIFY(mTree->removeRows(0, 2, mTree->index(2, 0)));
    QCOMPARE(texts(mTree, mTree->index(2, 0)), QStringList{"c1"});
    // The last visit of a day takes the day with it.
    QVERIFY(mTree->removeRows(0, 1, mTree->index(1, 0)));
    QCOMPARE(texts(mTree), (QStringList{"Sunday, March 3, 2024", "Friday, March 1, 2024"}));
    // March 1 has moved up to row 1 and holds only c1. A request for two rows is refused whole,
    // not cut down to the one that exists.
    QVERIFY(!mTree->removeRows(0, 2, mTree->index(1, 0)));
}

void tst_WBHistoryTreeModel::menuModel_data()
{
    // The first two columns are numbers of visits today and on February 29. The third is the
    // expected top level, and the fourth gives the number of children for each of its rows, 0 for
    // a visit.
    QTest::addColumn<int>("newest");
    QTest::addColumn<int>("older");
    QTest::addColumn<QStringList>("top");
    QTest::addColumn<QList<int>>("folders");
    // Holds twenty titles, a20 down to a1, from which the rows below cut their part: mid(5) gives
    // a15 to a1, mid(4, 15) gives a16 to a2 and mid(0, 15) gives a20 to a6.
    QStringList fifteen;
    for (int n = 20; n >= 1; --n)
        fifteen << QString("a%1").arg(n);
    QTest::newRow("nothing") << 0 << 0 << QStringList() << QList<int>();
    // Three visits of today all fit at the top, so no folder is made for the rest of today.
    QTest::newRow("3 + 5") << 3 << 5 << QStringList{"a3", "a2", "a1", "Thursday, February 29, 2024"} << QList<int>{0, 0, 0, 5};
    QTest::newRow("15") << 15 << 0 << QStringList(fifteen.mid(5)) << QVector<int>(15, 0).toList();
    // One visit more than fit at the top: a1 alone goes into the folder.
    QTest::newRow("16") << 16 << 0 << QStringList(fifteen.mid(4, 15)) + QStringList{"Earlier Today"} << QVector<int>(15, 0).toList() + QList<int>{1};
    QTest::newRow("20 + 2") << 20 << 2 << QStringList(fifteen.mid(0, 15)) + QStringList{"Earlier Today", "Thursday, February 29, 2024"}
                            << QVector<int>(15, 0).toList() + QList<int>{5, 2};
}

void tst_WBHistoryTreeModel::menuModel()
{
    QFETCH(int, newest);
    QFETCH(int, older);
    QFETCH(QStringList, top);
    QFETCH(QList<int>, folders);
    visits(QDate(2024, 2, 29), older, "b");
    visits(mToday, newest, "a");
    WBHistoryMenuModel menu(mTree);
    watch(&menu);
    QCOMPARE(menu.topVisitCount(), std::min(newest, 15));
    QCOMPARE(texts(&menu), top);
    QList<int> children;
    for (int row = 0; row < menu.rowCount(); ++row)
        children << menu.rowCount(menu.index(row, 0));
    QCOMPARE(children, folders);

    // The folder of the newest day holds its visits beyond the top ones.
    for (int row = menu.topVisitCount(); row < menu.rowCount(); ++row) {
        const QModelIndex folder = menu.index(row, 0);
        const QModelIndex first = menu.index(0, 1, folder);
        QCOMPARE(first.parent(), folder);
        // Folders start with their newest visit. With 20 visits today the top ones end at a6, so
        // the folder begins with a5, which is 20 - 15; an older day begins with its highest
        // number.
        const QString expected = folder.data().toString() == "Earlier Today" ? QString("http://a%1.test/").arg(newest - 15) : QString("http://b%1.test/").arg(older);
        QCOMPARE(first.data().toString(), expected);
        QCOMPARE(menu.mapFromSource(menu.mapToSource(first)), first);
        QCOMPARE(menu.mapFromSource(menu.mapToSource(folder)), folder);
    }
    // The row without visits has no first index to test. Otherwise a top visit lies one level
    // higher here than in the tree, where it is a child of the first day, so the mapping has to
    // cross levels both ways.
    if (menu.topVisitCount() > 0) {
        const QModelIndex newestVisit = menu.index(0, 0);
        QCOMPARE(menu.mapToSource(newestVisit), mTree->index(0, 0, mTree->index(0, 0)));
        QCOMPARE(menu.mapFromSource(mTree->index(0, 0, mTree->index(0, 0))), newestVisit);
        QVERIFY(!menu.parent(newestVisit).isValid());
    }
}

void tst_WBHistoryTreeModel::menuModelFollowsTheHistory()
{
    // Laid over an empty tree, so what it shows later comes from following the tree's signals.
    WBHistoryMenuModel menu(mTree);
    watch(&menu);
    visits(QDate(2024, 2, 29), 2, "b");
    visits(mToday, 16, "a");
    // Fifteen visits at the top, the folder with the sixteenth and the folder of February 29.
    QCOMPARE(menu.rowCount(), 17);
    // With today gone, February 29 is the newest day, so its visits move out of their folder to
    // the top level.
    QVERIFY(mTree->removeRows(0, 1));
    QCOMPARE(texts(&menu), (QStringList{"b2", "b1"}));
    mHistory->clear();
    QCOMPARE(menu.rowCount(), 0);
}

void tst_WBHistoryTreeModel::treeProxyFiltersVisitsOnly()
{
    visits(QDate(2024, 3, 1), 3, "x");
    visits(QDate(2024, 3, 2), 2, "y");
    WBTreeProxyModel proxy;
    proxy.setSourceModel(mTree);
    watch(&proxy);
    // The proxy brings this sort role along by itself; the test has not set it.
    QCOMPARE(proxy.sortRole(), int(WBHistoryModel::HistoryDateTimeRole));
    // The capital letter shows that case is ignored. Days pass the filter even when none of their
    // visits match, so March 2 stays as an empty row.
    proxy.setFilterFixedString("X2");
    QCOMPARE(proxy.rowCount(), 2);
    QCOMPARE(texts(&proxy, proxy.index(0, 0)), QStringList());
    QCOMPARE(texts(&proxy, proxy.index(1, 0)), QStringList{"x2"});
    // An empty pattern lets the visits through again. Ascending order turns round the visits
    // within a day, while March 1 is still found at row 1.
    proxy.setFilterFixedString(QString());
    proxy.sort(0, Qt::AscendingOrder);
    QCOMPARE(texts(&proxy, proxy.index(1, 0)), (QStringList{"x1", "x2", "x3"}));
}

QTEST_MAIN(tst_WBHistoryTreeModel)
#include "tst_WBHistoryTreeModel.moc"
