#include "BrowserPages.h"
#include "../support/OvProgramOnScreen.h"

#include "app/OvSettings.h"
#include "browser/WBBrowserWindow.h"
#include "browser/WBChaseWidget.h"
#include "browser/WBTabWidget.h"
#include "browser/WBWebView.h"
#include "mainwindow/OvMainWindow.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebElement>
#include <QWebFrame>
#include <QtTest>

using namespace BrowserPages;

// The browser window in a main window's web area, its controls on the web
// toolbar, used on a real X screen through xdotool as a user would: an
// address typed into the address line, the page loaded and the indicator
// still, Back to the previous page, a link opened in a background tab by
// Ctrl and a click. The screens are left as pictures in the build folder.
class tst_WBBrowserWindowOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typeBackAndBackgroundTab();

private:
    void xdotool(const QStringList &arguments);
    void clickAt(QWidget *widget, const QPoint &pos);

    PageServer mPages;
    QString mXdotoolPath;
};

void tst_WBBrowserWindowOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    mXdotoolPath = QStandardPaths::findExecutable("xdotool");
    QVERIFY2(!mXdotoolPath.isEmpty(), "xdotool is needed (scripts/packages.txt)");
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    QVERIFY2(mPages.start(), qPrintable(mPages.errorString()));
}

void tst_WBBrowserWindowOnScreen::xdotool(const QStringList &arguments)
{
    bool ok = false;
    OvProgramOnScreen::runTool(QStringLiteral("xdotool"), arguments, &ok);
    QVERIFY2(ok, qPrintable(arguments.join(' ')));
}

void tst_WBBrowserWindowOnScreen::clickAt(QWidget *widget, const QPoint &pos)
{
    OvProgramOnScreen::click(widget->mapToGlobal(pos));
}

void tst_WBBrowserWindowOnScreen::typeBackAndBackgroundTab()
{
    // The program's main window, whose toolbar buttons the browser binds.
    OvMainWindow main;
    auto *window = new WBBrowserWindow(main.centralWidget(), &main);
    main.addWebWidget(window);
    main.switchToWebWidget();
    main.resize(1000, 700);
    main.move(0, 0);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    WBTabWidget *tabs = window->tabWidget();
    WBWebView *view = window->currentWebView();

    // The user types the first address into the address line.
    QLineEdit *line = tabs->currentLineEdit();
    QTRY_VERIFY_WITH_TIMEOUT(line->isVisible(), OvProgramOnScreen::deadline(10000));
    clickAt(line, line->rect().center());
    const QUrl a = mPages.page("a.html");
    xdotool({"type", "--delay", "20", a.toString()});
    QTRY_COMPARE_WITH_TIMEOUT(line->text(), a.toString(), OvProgramOnScreen::deadline(10000));
    xdotool({"key", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(0), QStringLiteral("A"), OvProgramOnScreen::deadline(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!window->loadingIndicator()->isSpinning(), OvProgramOnScreen::deadline(10000));

    // Then a word the window turns into an address of its own guessing.
    clickAt(line, line->rect().center());
    xdotool({"key", "ctrl+a"});
    const QString links = mPages.page("links.html").toString();
    xdotool({"type", "--delay", "20", links.mid(QStringLiteral("http://").size())});
    xdotool({"key", "Return"});
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(0), QStringLiteral("Links"), OvProgramOnScreen::deadline(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!window->loadingIndicator()->isSpinning(), OvProgramOnScreen::deadline(10000));
    QTRY_VERIFY_WITH_TIMEOUT(!view->page()->mainFrame()->findFirstElement("#plain").geometry().isEmpty(), OvProgramOnScreen::deadline(10000));
    QTest::qWait(300);
    const QImage loaded = OvProgramOnScreen::grabWidget(&main, "browserWindowLoaded");
    // The link is on screen: its text is drawn where the page puts it.
    const QRect link = view->page()->mainFrame()->findFirstElement("#plain").geometry();
    const QPoint linkOnScreen = view->mapTo(&main, link.topLeft());
    bool drawn = false;
    for (int x = 0; x < 40 && !drawn; ++x) {
        for (int y = 0; y < link.height() && !drawn; ++y)
            drawn = qGray(loaded.pixel(linkOnScreen + QPoint(x, y))) < 160;
    }
    QVERIFY2(drawn, "the page's link is not drawn");

    // Ctrl and a click on the link: a second tab, behind.
    const QPoint linkAt = view->mapToGlobal(link.center());
    xdotool({"mousemove", "--sync", QString::number(linkAt.x()), QString::number(linkAt.y()), "keydown", "ctrl",
             "click", "1", "keyup", "ctrl"});
    QTRY_COMPARE_WITH_TIMEOUT(tabs->count(), 2, OvProgramOnScreen::deadline(10000));
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(1), QStringLiteral("A"), OvProgramOnScreen::deadline(10000));
    QCOMPARE(tabs->currentIndex(), 0);
    QCOMPARE(view->url().toString(), links);

    // Back, on the toolbar, returns to the first page.
    QToolButton *back = main.webBackButton;
    QVERIFY(back);
    QTRY_VERIFY_WITH_TIMEOUT(back->isEnabled(), OvProgramOnScreen::deadline(10000));
    clickAt(back, QPoint(back->width() / 3, back->height() / 2));
    QTRY_COMPARE_WITH_TIMEOUT(tabs->tabText(0), QStringLiteral("A"), OvProgramOnScreen::deadline(10000));
    QCOMPARE(view->url(), a);
    QTRY_VERIFY_WITH_TIMEOUT(!window->loadingIndicator()->isSpinning(), OvProgramOnScreen::deadline(10000));
    QTest::qWait(300);
    OvProgramOnScreen::grabWidget(&main, "browserWindowBack");
}

QTEST_MAIN(tst_WBBrowserWindowOnScreen)
#include "tst_WBBrowserWindowOnScreen.moc"
