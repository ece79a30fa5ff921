/*
 * Drives the history menu as a user would, by popping it up and pressing keys, and checks the
 * texts and signals that come out. The visits go into the one history store of the whole process,
 * so that store is emptied before each test, and a menu is built only after its visits have been
 * added. Its entries are compared after it has been shown, except where a test wants to see it
 * still unfilled. The tests need a platform on which windows are really exposed.
 */
#include <QtTest>

#include <QSettings>
#include <QWebHistoryInterface>

#include "app/OvApplication.h"
#include "app/OvSettings.h"
#include "mainwindow/OvMainWindow.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBDownloadManager.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBHistoryMenu.h"

// The history menu over the browser's own history store.
class tst_WBHistoryMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void processWideStores();
    void topVisitsAndDayFolders_data();
    void topVisitsAndDayFolders();
    void leadingActionsStandAbove();
    void choosingAVisitOpensItsAddress();

private:
    // `count` visits today, the newest last, at most one per minute.
    static void visitsToday(int count)
    {
        // Visit n lies n minutes after midnight, which keeps the visits on today's date for any
        // count below 1440.
        const QDateTime start(QDate::currentDate(), QTime(0, 0));
        for (int n = 1; n <= count; ++n)
            WBBrowserWindow::historyManager()->addEntry(
                WBHistoryItem(QString("http://today%1.test/").arg(n), start.addSecs(60 * n), QString("today %1").arg(n)));
    }
    static QStringList entries(const QMenu *menu)
    {
        QStringList texts;
        for (const QAction *action : menu->actions())
            texts << (action->isSeparator() ? "-" : action->menu() ? "<" + action->text() + ">" : action->text());
        return texts;
    }
    static void showAndClose(QMenu &menu)
    {
        menu.popup(QPoint(10, 10));
        // A failed check returns only from this helper, so the calling test still goes on to its
        // own comparisons.
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.hide();
    }
};

void tst_WBHistoryMenu::initTestCase()
{
    // Test mode has to be on before the settings are first asked for, so that standard paths
    // resolve to test locations and not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings();
}

void tst_WBHistoryMenu::init()
{
    WBBrowserWindow::historyManager()->clear();
}

void tst_WBHistoryMenu::processWideStores()
{
    WBHistoryManager *history = WBBrowserWindow::historyManager();
    QCOMPARE(WBBrowserWindow::historyManager(), history);
    QVERIFY(!history->parent());
    QCOMPARE(QWebHistoryInterface::defaultInterface(), history);
    WBDownloadManager *downloads = WBBrowserWindow::downloadManager();
    QCOMPARE(WBBrowserWindow::downloadManager(), downloads);
    QCOMPARE(downloads->parentWidget(), static_cast<QWidget *>(OvApplication::mainWindow));

    // The web engine asks the store for the links it draws as visited.
    visitsToday(1);
    QVERIFY(QWebHistoryInterface::defaultInterface()->historyContains("http://today1.test/"));
}

void tst_WBHistoryMenu::topVisitsAndDayFolders_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("visitsShown");
    QTest::addColumn<int>("inFolder");
    // Fifteen visits still fit in the menu itself; with sixteen, the oldest, "today 1", moves into
    // a folder below the separator.
    QTest::newRow("15 visits") << 15 << 15 << 0;
    QTest::newRow("16 visits") << 16 << 15 << 1;
    QTest::newRow("3 visits") << 3 << 3 << 0;
}

void tst_WBHistoryMenu::topVisitsAndDayFolders()
{
    QFETCH(int, count);
    QFETCH(int, visitsShown);
    QFETCH(int, inFolder);
    visitsToday(count);
    WBHistoryMenu menu;
    showAndClose(menu);
    QStringList expected;
    for (int n = count; n > count - visitsShown; --n)
        expected << QString("today %1").arg(n);
    expected << "-";
    if (inFolder)
        expected << "<Earlier Today>";
    QCOMPARE(entries(&menu), expected);
    if (inFolder) {
        QMenu *folder = menu.actions().last()->menu();
        showAndClose(*folder);
        QCOMPARE(entries(folder), QStringList{"today 1"});
    }
    // Actions count from 0, so the separator after 15 visits has index 15.
    QCOMPARE(menu.firstSeparator(), visitsShown);
}

void tst_WBHistoryMenu::leadingActionsStandAbove()
{
    visitsToday(2);
    WBHistoryMenu menu;
    QAction back("Back", nullptr);
    QAction forward("Forward", nullptr);
    menu.setLeadingActions({&back, &forward});
    QCOMPARE(entries(&menu), (QStringList{"Back", "Forward"}));
    // Shown twice, because filling the menu again must neither repeat the visits nor lose the
    // leading actions.
    showAndClose(menu);
    showAndClose(menu);
    QCOMPARE(entries(&menu), (QStringList{"Back", "Forward", "-", "today 2", "today 1", "-"}));
}

void tst_WBHistoryMenu::choosingAVisitOpensItsAddress()
{
    visitsToday(3);
    WBHistoryMenu menu;
    QSignalSpy opened(&menu, &WBHistoryMenu::openUrl);
    QSignalSpy hovered(&menu, qOverload<const QString &>(&WBModelMenu::hovered));
    showAndClose(menu);
    showAndClose(menu);
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // The first press selects "today 3", the newest visit, and the second "today 2".
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    QCOMPARE(hovered.last().first().toString(), QString("http://today2.test/"));
    QTest::keyClick(&menu, Qt::Key_Return);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().first().toUrl(), QUrl("http://today2.test/"));
}

QTEST_MAIN(tst_WBHistoryMenu)
#include "tst_WBHistoryMenu.moc"
