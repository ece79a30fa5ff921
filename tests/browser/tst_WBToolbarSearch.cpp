/*
 * Drives a search box the way a user would, by typing text and pressing Return, and checks the
 * address it signals, the list it keeps and the menu built from that list. Settings under
 * "toolbarsearch" are the state the box shares with the tests: init() clears them before each test
 * and each data row, a row may store its own maximum first, and a box writes its list back when it
 * is destroyed. The helper search() feeds the box and returns the resulting list, while texts()
 * turns a menu into plain strings that can be compared in one step.
 */
#include "app/OvSettings.h"
#include "browser/WBSearchButton.h"
#include "browser/WBToolbarSearch.h"

#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QUrlQuery>
#include <QWebSettings>
#include <QtTest>

// The search box: the search address, the recent searches kept newest first
// within the stored maximum, their menu, private browsing, and the list
// surviving the box.
class tst_WBToolbarSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void searchAddress();
    void recentSearches_data();
    void recentSearches();
    void menuEntries();
    void privateBrowsing();
    void savedOnDestruction();

private:
    static QStringList search(WBToolbarSearch &box, const QStringList &texts);
    static QStringList texts(const QMenu *menu);
};

void tst_WBToolbarSearch::initTestCase()
{
    // Test mode redirects the QStandardPaths locations, so it has to be on before the settings are
    // initialised and any path is taken from them.
    QStandardPaths::setTestModeEnabled(true);
    // A QSettings made without arguments finds its store by these two names, and the tests below
    // make several that way.
    QCoreApplication::setOrganizationName("OvTests");
    QCoreApplication::setApplicationName("tst_WBToolbarSearch");
    OvSettings::settings()->init();
}

void tst_WBToolbarSearch::init()
{
    // Removing the group drops both the saved list and the stored maximum, so a box built next
    // starts empty and with its default limit.
    QSettings().remove("toolbarsearch");
    // The attribute is global to the process and privateBrowsing() leaves it on, so it is put back
    // here before each test.
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, false);
}

QStringList tst_WBToolbarSearch::search(WBToolbarSearch &box, const QStringList &texts)
{
    for (const QString &text : texts) {
        box.lineEdit()->setText(text);
        // Setting the text alone does not search; the Return key does, and it works for an empty
        // text too, which the "empty text" row relies on.
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    }
    return box.recentSearches();
}

QStringList tst_WBToolbarSearch::texts(const QMenu *menu)
{
    QStringList result;
    // A separator has no text worth comparing, so it becomes "-" and its place in the menu can
    // still be checked.
    for (const QAction *action : menu->actions())
        result << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return result;
}

void tst_WBToolbarSearch::searchAddress()
{
    WBToolbarSearch box;
    QSignalSpy searched(&box, &WBToolbarSearch::search);
    search(box, {"a b"});
    QCOMPARE(searched.count(), 1);
    const QUrl url = searched.at(0).at(0).toUrl();
    QCOMPARE(url.scheme(), QStringLiteral("http"));
    QCOMPARE(url.path(), QStringLiteral("/search"));
    const QUrlQuery query(url);
    // The whole list is compared, so the order of the parameters counts as well as their values.
    QCOMPARE(query.queryItems(QUrl::FullyDecoded),
             (QList<QPair<QString, QString>>{{"q", "a b"}, {"ie", "UTF-8"}, {"oe", "UTF-8"}, {"client", "olvane-browser"}}));
    // Its own "&" stays inside the value.
    QCOMPARE(QUrlQuery(WBToolbarSearch::searchUrl("x&client=y")).queryItemValue("q", QUrl::FullyDecoded),
             QStringLiteral("x&client=y"));
    QCOMPARE(box.searchButton()->objectName(), QStringLiteral("SearchButton"));
    QCOMPARE(box.inactiveText(), QStringLiteral("Search"));
}

void tst_WBToolbarSearch::recentSearches_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QStringList>("searches");
    QTest::addColumn<QStringList>("expected");
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("s%1").arg(i);
    // A maximum of 0 means that the row stores none and the box uses its default of 10. The list
    // then ends at nine entries: after s1 to s12 it holds s12 down to s4.
    QTest::newRow("twelve keep nine") << 0 << twelve
                                      << QStringList({"s12", "s11", "s10", "s9", "s8", "s7", "s6", "s5", "s4"});
    // A repeated text moves to the front instead of appearing twice: a, b, a gives a, b.
    QTest::newRow("again to the front") << 0 << QStringList({"a", "b", "a"}) << QStringList({"a", "b"});
    // The list stays one below the stored maximum here too: with 3 stored, a, b, c, d leave d and
    // c.
    QTest::newRow("stored maximum 3") << 3 << QStringList({"a", "b", "c", "d"}) << QStringList({"d", "c"});
    QTest::newRow("empty text") << 0 << QStringList({"a", ""}) << QStringList({"", "a"});
}

void tst_WBToolbarSearch::recentSearches()
{
    QFETCH(int, maximum);
    QFETCH(QStringList, searches);
    QFETCH(QStringList, expected);
    // The value is stored before the box exists, so it is there from the moment the box may read
    // it.
    if (maximum)
        QSettings().setValue("toolbarsearch/maximumSaved", maximum);
    WBToolbarSearch box;
    QCOMPARE(search(box, searches), expected);
    // The menu is filled by this call. The test makes it directly because no menu is popped up.
    box.aboutToShowMenu();
    QCOMPARE(texts(box.menu()), QStringList({"Recent Searches"}) + expected
                                    + QStringList({"-", "Clear Recent Searches"}));
}

void tst_WBToolbarSearch::menuEntries()
{
    WBToolbarSearch box;
    QSignalSpy searched(&box, &WBToolbarSearch::search);
    box.aboutToShowMenu();
    QCOMPARE(texts(box.menu()), QStringList({"No Recent Searches"}));
    // The placeholder entry can be triggered without starting a search.
    box.menu()->actions().first()->trigger();
    QCOMPARE(searched.count(), 0);

    search(box, {"first", "second"});
    box.aboutToShowMenu();
    // The first entry is the heading "Recent Searches", which cannot be chosen. Below it come
    // "second" at index 1 and "first" at index 2.
    QVERIFY(!box.menu()->actions().first()->isEnabled());
    // Choosing an entry searches it again.
    box.menu()->actions().at(2)->trigger();
    // Two typed searches and one chosen from the menu make three.
    QCOMPARE(searched.count(), 3);
    QCOMPARE(QUrlQuery(searched.last().at(0).toUrl()).queryItemValue("q"), QStringLiteral("first"));
    // Choosing an old entry counts as a new search, so "first" moves ahead of "second".
    QCOMPARE(box.recentSearches(), QStringList({"first", "second"}));

    // The menu is filled again after the list changed; its last entry is the one that clears the
    // list, and that must not signal a search.
    box.aboutToShowMenu();
    box.menu()->actions().last()->trigger();
    QCOMPARE(searched.count(), 3);
    QCOMPARE(box.recentSearches(), QStringList());
}

void tst_WBToolbarSearch::privateBrowsing()
{
    WBToolbarSearch box;
    QSignalSpy searched(&box, &WBToolbarSearch::search);
    search(box, {"kept"});
    QWebSettings::globalSettings()->setAttribute(QWebSettings::PrivateBrowsingEnabled, true);
    // In private browsing the search is still signalled, hence the count of two below, but its
    // text does not enter the list.
    QCOMPARE(search(box, {"secret"}), QStringList({"kept"}));
    QCOMPARE(searched.count(), 2);
}

void tst_WBToolbarSearch::savedOnDestruction()
{
    {
        WBToolbarSearch box;
        search(box, {"one", "two"});
    }
    // The inner block has ended, so the box is gone and its list must be in the settings, newest
    // first.
    QCOMPARE(QSettings().value("toolbarsearch/recentSearches").toStringList(), QStringList({"two", "one"}));
    // No test code stored this number: init() removed the key, so the box wrote its own default.
    QCOMPARE(QSettings().value("toolbarsearch/maximumSaved").toInt(), 10);
    WBToolbarSearch again;
    QCOMPARE(again.recentSearches(), QStringList({"two", "one"}));
}

QTEST_MAIN(tst_WBToolbarSearch)
#include "tst_WBToolbarSearch.moc"
