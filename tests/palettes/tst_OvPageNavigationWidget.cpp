/*
 * Tests the page tab of the left dock and the separate navigator palette, both of which show a
 * page counter beside a clock. The tests read the labels back through counterOf() and clockOf(),
 * which tell them apart by their text alone. The title page setting is shared by the whole
 * process, so the tests that depend on it set it first and cleanup() puts it back. The tool bar
 * test also needs a main window and a board, which BoardFixture supplies.
 */
#include "../board/BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentNavigator.h"
#include "palettes/OvLeftPalette.h"
#include "palettes/OvNavigatorPalette.h"
#include "palettes/OvPageNavigationWidget.h"

#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QScopeGuard>
#include <QtTest>

namespace {

// The counter is the label that shows a slash; the clock the other one.
QLabel *counterOf(const QWidget *page)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        if (label->text().contains(QLatin1Char('/')))
            return label;
    }
    return nullptr;
}

QLabel *clockOf(const QWidget *page)
{
    for (QLabel *label : page->findChildren<QLabel *>()) {
        // An empty text has no slash either, so a clock that was just cleared would still be
        // found.
        if (!label->text().contains(QLatin1Char('/')))
            return label;
    }
    return nullptr;
}

} // namespace

class tst_OvPageNavigationWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void counterNumbersAsTheCaptions_data();
    void counterNumbersAsTheCaptions();
    void clockLeavesOutTheSeconds_data();
    void clockLeavesOutTheSeconds();
    void clockShowsTheTimeEverySecond();
    void tabShowsOnlyInBoardMode();
    void toolBarHoldsThePageButtons();
    void navigatorPaletteShowsItsNumbers();
};

void tst_OvPageNavigationWidget::initTestCase()
{
    // Must come before init(), so that the standard paths looked up from there on point away from
    // the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvPageNavigationWidget::cleanup()
{
    // Qt Test calls this after each data row too, so a value set by one row does not reach the
    // next.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->reset();
}

void tst_OvPageNavigationWidget::counterNumbersAsTheCaptions_data()
{
    QTest::addColumn<bool>("titlePage");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("total");
    QTest::addColumn<QString>("text");

    // With a title page the index is shown as it is and the total loses one, since the title page
    // counts as 0: index 4 of 12 gives "4 / 11". Without one the index gains one: "5 / 12".
    QTest::newRow("title page, index 4 of 12") << true << 4 << 12 << "4 / 11";
    QTest::newRow("no title page, index 4 of 12") << false << 4 << 12 << "5 / 12";
    QTest::newRow("title page shown") << true << 0 << 3 << "0 / 2";
    QTest::newRow("first page without title page") << false << 0 << 12 << "1 / 12";
    QTest::newRow("last page") << false << 11 << 12 << "12 / 12";
    // An empty document must give zeros either way; the plain rules would show a total of -1 here
    // and a page 1 of none in the next row.
    QTest::newRow("no pages") << true << 0 << 0 << "0 / 0";
    QTest::newRow("no pages without title page") << false << 0 << 0 << "0 / 0";
}

void tst_OvPageNavigationWidget::counterNumbersAsTheCaptions()
{
    QFETCH(bool, titlePage);
    QFETCH(int, current);
    QFETCH(int, total);
    QFETCH(QString, text);

    // Set before the widget is made, so it counts whether the constructor or setPageNumber() reads
    // it.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(titlePage);
    OvPageNavigationWidget page;
    QCOMPARE(counterOf(&page)->text(), QStringLiteral("0 / 0"));
    page.setPageNumber(current, total);
    QCOMPARE(counterOf(&page)->text(), text);
}

void tst_OvPageNavigationWidget::clockLeavesOutTheSeconds_data()
{
    QTest::addColumn<QString>("localeFormat");
    QTest::addColumn<QString>("clock");

    QTest::newRow("24 hours") << "HH:mm:ss" << "HH:mm";
    // What follows the seconds has to survive, so the format cannot simply be cut at its second
    // colon.
    QTest::newRow("AM/PM after the seconds") << "h:mm:ss AP" << "h:mm AP";
    QTest::newRow("single-digit seconds") << "H:mm:s" << "H:mm";
    QTest::newRow("already short") << "HH:mm" << "HH:mm";
}

void tst_OvPageNavigationWidget::clockLeavesOutTheSeconds()
{
    QFETCH(QString, localeFormat);
    QFETCH(QString, clock);
    QCOMPARE(OvPageNavigationWidget::clockFormat(localeFormat), clock);
}

void tst_OvPageNavigationWidget::clockShowsTheTimeEverySecond()
{
    OvPageNavigationWidget page;
    QLabel *clock = clockOf(&page);
    QVERIFY(clock);
    const QString format = OvPageNavigationWidget::clockFormat(QLocale::system().timeFormat(QLocale::ShortFormat));
    QVERIFY(!format.contains(QStringLiteral(":s")));
    // The minute may turn between the two readings.
    const QString now = QLocale::system().toString(QTime::currentTime(), format);
    // Emptying the label shows that the widget fills it again unasked; 2500 ms leaves room for two
    // ticks of a second.
    clock->clear();
    QTRY_VERIFY_WITH_TIMEOUT(!clock->text().isEmpty(), 2500);
    QVERIFY(clock->text() == now
            || clock->text() == QLocale::system().toString(QTime::currentTime(), format));
}

void tst_OvPageNavigationWidget::tabShowsOnlyInBoardMode()
{
    QWidget board;
    board.resize(1024, 768);
    auto *dock = new OvLeftPalette(&board);
    auto *page = new OvPageNavigationWidget(dock);
    QCOMPARE(page->name(), QStringLiteral("PageNavigator"));
    QVERIFY(page->visibleState());
    QCOMPARE(page->iconToRight().size(), QSize(30, 50));
    QCOMPARE(page->iconToLeft().size(), QSize(30, 50));
    QVERIFY(page->iconToRight().toImage() != page->iconToLeft().toImage());
    QVERIFY(page->navigator());
    QCOMPARE(page->navigator()->objectName(), QStringLiteral("documentNavigator"));

    dock->registerWidget(page);
    // Inside the loop the bool hides the widget of the same name. switchMode() must answer true
    // for board mode alone, and in the other modes the tab must leave the dock's list.
    for (int mode = eOvDockPaletteWidget_BoardMode; mode <= eOvDockPaletteWidget_PresentationMode; ++mode) {
        const bool board = mode == eOvDockPaletteWidget_BoardMode;
        QCOMPARE(dock->switchMode(mode), board);
        QCOMPARE(dock->tabWidgets().contains(page), board);
    }
}

void tst_OvPageNavigationWidget::toolBarHoldsThePageButtons()
{
    // The fixture's board and window go with it, and the docks made later
    // must not find them.
    const auto forget = qScopeGuard([] {
        OvApplication::boardController = nullptr;
        OvApplication::mainWindow = nullptr;
    });
    // Locals are destroyed in reverse order: the page goes first, then this fixture, and the guard
    // above clears the pointers last.
    BoardFixture fixture;
    OvMainWindow &window = fixture.window;
    // Disabled here so that the check further down can tell that the page enabled it again.
    window.documentNewDocumentButton->setEnabled(false);
    OvPageNavigationWidget page;
    page.resize(270, 700);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    auto *toolBar = page.findChild<QToolBar *>();
    QVERIFY(toolBar);
    QCOMPARE(toolBar->height(), 64);
    QCOMPARE(toolBar->iconSize(), QSize(42, 42));
    QCOMPARE(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    const QList<QPair<QToolButton *, QAction *>> buttons{{window.pagesButton, window.pagesAction},
                                                          {window.previousPageButton, window.previousPageAction},
                                                          {window.nextPageButton, window.nextPageAction}};
    int lastX = -1;
    for (const auto &button : buttons) {
        QVERIFY(button.second);
        QCOMPARE(toolBar->widgetForAction(button.second), button.first);
        QVERIFY(button.second->isVisible());
        QVERIFY(button.first->isVisible());
        QCOMPARE(button.first->iconSize(), QSize(42, 42));
        QVERIFY(button.first->x() > lastX);
        lastX = button.first->x();
    }
    // Centred between the two spacers.
    const int left = window.pagesButton->x();
    const int right = toolBar->width() - (window.nextPageButton->x() + window.nextPageButton->width());
    QVERIFY2(qAbs(left - right) <= 12, qPrintable(QStringLiteral("%1 against %2").arg(left).arg(right)));
    QVERIFY(window.documentNewDocumentButton->isEnabled());

    // The strip, under it the counter beside the clock, then the toolbar.
    QLabel *counter = counterOf(&page);
    // QRect::bottom() is the last row inside, so the strict comparison allows touching but no
    // overlap: a strip with top 0 and height 100 has bottom 99, and the counter may begin at 100.
    QVERIFY(page.navigator()->geometry().bottom() < counter->geometry().top());
    QVERIFY(counter->geometry().bottom() < toolBar->geometry().top());
    QCOMPARE(clockOf(&page)->geometry().top(), counter->geometry().top());
    QVERIFY(clockOf(&page)->x() > counter->x());
}

void tst_OvPageNavigationWidget::navigatorPaletteShowsItsNumbers()
{
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QWidget board;
    board.resize(1024, 768);
    // Declared after its parent, so it is destroyed first and leaves the board's child list; the
    // board then does not delete it again.
    OvNavigatorPalette palette(&board);
    QCOMPARE(palette.dockType(), int(OvDockPalette::Left));
    QCOMPARE(counterOf(&palette)->text(), QStringLiteral("0 / 0"));
    // The palette shows the numbers as passed in, where the page tab would make "5 / 12" of the
    // same call.
    palette.setPageNumber(4, 12);
    QCOMPARE(counterOf(&palette)->text(), QStringLiteral("4 / 12"));
    QVERIFY(!clockOf(&palette)->text().contains(QStringLiteral(":ss")));
    board.show();
    QVERIFY(QTest::qWaitForWindowExposed(&board));
    // Qt holds back the resize event of a hidden widget until it is shown, so the board has to be
    // up before this.
    palette.resize(200, 500);
    QCOMPARE(palette.navigator()->minimumHeight(), palette.height() - 2 * palette.border());
}

QTEST_MAIN(tst_OvPageNavigationWidget)
#include "tst_OvPageNavigationWidget.moc"
