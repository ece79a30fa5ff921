#include "BrowserPages.h"

#include "app/OvSettings.h"
#include "browser/WBTabBar.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

#include "OvProgramOnScreen.h"

using namespace BrowserPages;

// The browser's tabs on a real X screen, used with the mouse and keyboard
// through xdotool as a user would: an address typed into the address line,
// a link opened in a tab by the middle button, that tab closed and found
// again under "Recently Closed Tabs". The browser window that holds the
// tabs in the program comes later; here a small window holds them, with
// the address lines above and the closed tabs in its menu bar. The screens
// are left as pictures in the build folder for a person to look at.
class tst_WBBrowserTabsOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typedAddressMiddleClickAndClosedTab();

private:
    void xdotool(const QStringList &arguments);
    void clickAt(QWidget *widget, const QPoint &pos, int button = 1);

    PageServer mPages;
    QString mXdotoolPath;
    QProcess mXdotool;
};

void tst_WBBrowserTabsOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    mXdotoolPath = QStandardPaths::findExecutable("xdotool");
    QVERIFY2(!mXdotoolPath.isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
}

void tst_WBBrowserTabsOnScreen::xdotool(const QStringList &arguments)
{
    mXdotool.start(mXdotoolPath, arguments);
    QVERIFY(mXdotool.waitForStarted());
    QTRY_COMPARE_WITH_TIMEOUT(mXdotool.state(), QProcess::NotRunning, OvProgramOnScreen::deadline(10000));
    QCOMPARE(mXdotool.exitCode(), 0);
}

void tst_WBBrowserTabsOnScreen::clickAt(QWidget *widget, const QPoint &pos, int button)
{
    const QPoint at = widget->mapToGlobal(pos);
    xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click",
             QString::number(button)});
}

void tst_WBBrowserTabsOnScreen::typedAddressMiddleClickAndClosedTab()
{
    QWidget window;
    window.setWindowTitle("Browser tabs");
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *menuBar = new QMenuBar(&window);
    layout->setMenuBar(menuBar);
    auto *tabs = new WBTabWidget(&window);
    menuBar->addAction(tabs->recentlyClosedTabsAction());
    layout->addWidget(tabs->lineEditStack());
    layout->addWidget(tabs, 1);
    // As the browser window does: what is typed becomes an address.
    connect(tabs, &WBTabWidget::loadPage, tabs,
            [tabs](const QString &text) { tabs->loadUrlInCurrentTab(QUrl::fromUserInput(text)); });
    tabs->newTab(true);
    window.resize(800, 600);
    window.move(0, 0);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WBWebView *first = tabs->currentWebView();
    QVERIFY(first);

    // The user clicks into the address line, types the address and Return.
    QLineEdit *line = tabs->currentLineEdit();
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), OvProgramOnScreen::deadline(10000));
    clickAt(line, line->rect().center());
    const QUrl links = mPages.server().url("/static/links.html");
    xdotool({"type", "--delay", "20", links.toString()});
    QTRY_COMPARE_WITH_TIMEOUT(line->text(), links.toString(), OvProgramOnScreen::deadline(10000));
    xdotool({"key", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(0), QStringLiteral("Links"), OvProgramOnScreen::deadline(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!first->page()->mainFrame()->findFirstElement("#plain").geometry().isEmpty(), OvProgramOnScreen::deadline(10000));
    QCOMPARE(first->url(), links);
    QTest::qWait(300);
    OvProgramOnScreen::grabWidget(&window, "browserTabsTyped");

    // A middle click on the link opens it in a second tab, behind.
    clickAt(first, first->page()->mainFrame()->findFirstElement("#plain").geometry().center(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), 2, OvProgramOnScreen::deadline(10000));
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QStringLiteral("A"), OvProgramOnScreen::deadline(10000));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(first->url(), links);
    QTest::qWait(300);
    OvProgramOnScreen::grabWidget(&window, "browserTabsMiddleClick");

    // Its close button closes it.
    QWidget *close = tabs->tabBar()->tabButton(1, QTabBar::RightSide);
    QVERIFY(close);
    clickAt(close, close->rect().center());
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), 1, OvProgramOnScreen::deadline(10000));
    QVERIFY(tabs->recentlyClosedTabsAction()->isEnabled());

    // And the menu of closed tabs lists it.
    QMenu *closed = tabs->recentlyClosedTabsAction()->menu();
    clickAt(menuBar, menuBar->actionGeometry(tabs->recentlyClosedTabsAction()).center());
    QTRY_VERIFY_WITH_TIMEOUT(closed->isVisible(), OvProgramOnScreen::deadline(10000));
    QTest::qWait(200);
    OvProgramOnScreen::grabWidget(closed, "browserTabsRecentlyClosed");
    QStringList texts;
    for (const QAction *action : closed->actions())
        texts << action->text();
    QCOMPARE(texts, QStringList({mPages.server().url("/static/a.html").toString()}));

    // Chosen there, it comes back in the current tab.
    xdotool({"key", "--delay", "100", "Down", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(0), QStringLiteral("A"), OvProgramOnScreen::deadline(10000));
}

QTEST_MAIN(tst_WBBrowserTabsOnScreen)
#include "tst_WBBrowserTabsOnScreen.moc"
