/*
 * Drives an OvDockPalette with clicks, drags, page signals and mode switches, then checks its
 * tabs, width and position. Each test builds its own DockFixture: a parent of 1280 by 1080 with
 * one dock, filled with ModePage objects that belong to a chosen set of modes. A page has to be
 * registered with the dock first; a tab then comes from addTab(), from the page's showTab signal
 * or from switchMode(). Positions in the strip follow a pitch of 52 pixels, 50 for a tab and 2 for
 * the gap below it. The OvSettings singleton outlives the single tests, so a changed setting has
 * to be put back.
 */
#include "app/OvFileSystemUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvDockDownloadWidget.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvDockPaletteWidget.h"
#include "palettes/OvDownloadWidget.h"
#include "palettes/OvTabDockPalette.h"

#include <QImage>
#include <QHelpEvent>
#include <QStandardPaths>
#include <QToolTip>
#include <QtTest>

namespace {

// A page shown in the modes it is given, with a tab icon of its own colour.
class ModePage : public OvDockPaletteWidget
{
public:
    ModePage(const QString &name, QSet<int> modes, const QColor &color = Qt::blue)
        : OvDockPaletteWidget(nullptr, "ModePage")
        , mModes(std::move(modes))
        , mColor(color)
    {
        // mName is inherited, so it can't stand in the initializer list.
        mName = name;
        // switchMode() gives a tab only to pages whose visible state is set, as
        // downloadPageHasATabInBoardModeOnly() shows.
        setVisibleState(true);
    }

    // Both sides share one pixmap, so a test sees the same tab whichever side the dock is on.
    QPixmap iconToRight() const override { return icon(); }
    QPixmap iconToLeft() const override { return icon(); }
    bool visibleInMode(eOvDockPaletteWidgetMode mode, int pageNumber) const override
    {
        Q_UNUSED(pageNumber);
        return mModes.contains(mode);
    }

private:
    QPixmap icon() const
    {
        // Exactly the size of one tab, so the colour fills it up to the gap.
        QPixmap pixmap(30, 50);
        pixmap.fill(mColor);
        return pixmap;
    }

    QSet<int> mModes;
    QColor mColor;
};

// A parent of board size with one dock at its edge.
struct DockFixture
{
    explicit DockFixture(int side, QSize size = QSize(1280, 1080))
    {
        // The expected x values derive from this width: a right dock 300 wide starts at 1280 - 300
        // = 980.
        parent.resize(size);
        dock = new OvDockPalette(side, &parent, "OvDockPalette");
        dock->setOrientation(side);
    }

    ModePage *addPage(const QString &name, QSet<int> modes, const QColor &color = Qt::blue)
    {
        auto *page = new ModePage(name, std::move(modes), color);
        // Registering alone creates no tab; addTabbedPage() or the test itself takes that step.
        dock->registerWidget(page);
        return page;
    }

    // A page of board mode with its tab.
    ModePage *addTabbedPage(const QString &name, const QColor &color = Qt::blue)
    {
        ModePage *page = addPage(name, {eOvDockPaletteWidget_BoardMode}, color);
        dock->addTab(page);
        return page;
    }

    // Presses and releases the strip at y without moving.
    void clickStrip(int y)
    {
        // y is in strip coordinates with 52 pixels to a tab: 20 hits the first tab, 60 the second.
        // x = 10 lies inside the strip's width of 30.
        QTest::mouseClick(dock->tabPalette(), Qt::LeftButton, Qt::NoModifier, QPoint(10, y));
    }

    // Lives by value in the fixture, while the dock is created with it as parent and is not
    // deleted by the fixture itself.
    QWidget parent;
    OvDockPalette *dock;
};

const QSet<int> boardOnly{eOvDockPaletteWidget_BoardMode};
const QSet<int> boardAndWeb{eOvDockPaletteWidget_BoardMode, eOvDockPaletteWidget_WebMode};

} // namespace

// The side dock with its tab strip and pages: tabs, collapsing and resizing
// by the strip, and the pages of each mode.
class tst_OvDockPalette : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once before the other slots. A slot whose name ends in _data is
    // no test: it supplies the rows for the test of the same name, which then runs once per row.
    void initTestCase();
    void stripSizeFollowsTheTabs();
    void stripSitsBesideTheDock_data();
    void stripSitsBesideTheDock();
    void clickOnTheCurrentTabCollapsesAndExpands();
    void clickOnAnotherTabShowsItsPage();
    void draggingTheStripResizesTheDock_data();
    void draggingTheStripResizesTheDock();
    void switchModeShowsThePagesOfTheMode();
    void removingTheFirstTabKeepsTheIndexAtZero();
    void pagesAskForTheirTab();
    void stripPaintsCurrentTabUndimmed();
    void downloadPageHasATabInBoardModeOnly();
    void aTabsTipIsItsPagesToolTip();
};

void tst_OvDockPalette::initTestCase()
{
    // Has to precede init(), so that paths taken from QStandardPaths lie in the test locations and
    // not among the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // The tests that don't set this themselves count on the strip hanging from the top.
    OvSettings::settings()->appToolBarPositionedAtTop->set(true);
}

void tst_OvDockPalette::stripSizeFollowsTheTabs()
{
    DockFixture fixture(OvDockPalette::Right);
    // Without tabs the strip keeps its width but has no height.
    QCOMPARE(fixture.dock->tabPalette()->size(), QSize(30, 0));
    ModePage *first = fixture.addPage(QStringLiteral("first"), boardOnly);
    ModePage *second = fixture.addPage(QStringLiteral("second"), boardOnly);
    QCOMPARE(fixture.dock->tabCount(), 0);
    fixture.dock->addTab(first);
    fixture.dock->addTab(second);
    // Adding a tab twice does nothing.
    fixture.dock->addTab(second);
    QCOMPARE(fixture.dock->tabCount(), 2);
    // Two tabs and one gap: 50 + 2 + 50 = 102. A second entry for the same page would give 154.
    QCOMPARE(fixture.dock->tabPalette()->size(), QSize(30, 102));
    // The tab added last becomes the current one, so tests that need the first call
    // showTabWidget(0).
    QCOMPARE(fixture.dock->currentTabIndex(), 1);
    fixture.dock->removeTab(first);
    fixture.dock->removeTab(second);
    QCOMPARE(fixture.dock->tabPalette()->size(), QSize(30, 0));
    // The strip goes and comes with the dock.
    fixture.parent.show();
    // isVisible() is true only while the ancestors are shown too, so the parent must be shown
    // before these checks mean anything.
    fixture.dock->hide();
    QVERIFY(!fixture.dock->tabPalette()->isVisible());
    fixture.dock->show();
    QVERIFY(fixture.dock->tabPalette()->isVisible());
}

void tst_OvDockPalette::stripSitsBesideTheDock_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("toolBarAtTop");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QRect>("dock");
    QTest::addColumn<QRect>("strip");
    // Three tabs and two gaps make 3 * 50 + 2 * 2 = 154. The strip starts 15 below the top, and
    // its x is 980 - 30 = 950.
    QTest::newRow("right, tabs at the top") << int(OvDockPalette::Right) << true << 0 << QRect(980, 0, 300, 1080)
                                            << QRect(950, 15, 30, 154);
    // The margin of 15 now counts from the bottom: 1080 - 15 - 154 = 911.
    QTest::newRow("right, tabs at the bottom") << int(OvDockPalette::Right) << false << 0
                                               << QRect(980, 0, 300, 1080) << QRect(950, 911, 30, 154);
    // The offset adds to the margin, 15 + 30 = 45, and the strip starts where the dock ends, at x
    // = 300.
    QTest::newRow("left, offset 30") << int(OvDockPalette::Left) << true << 30 << QRect(0, 0, 300, 1080)
                                     << QRect(300, 45, 30, 154);
}

void tst_OvDockPalette::stripSitsBesideTheDock()
{
    QFETCH(int, side);
    QFETCH(bool, toolBarAtTop);
    QFETCH(int, offset);
    QFETCH(QRect, dock);
    QFETCH(QRect, strip);
    OvSettings::settings()->appToolBarPositionedAtTop->set(toolBarAtTop);
    DockFixture fixture(side);
    for (const QString &name : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
        fixture.addTabbedPage(name);
    fixture.dock->setTabsVerticalOffset(offset);
    fixture.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.parent));
    fixture.dock->resize(300, 1080);
    QCOMPARE(fixture.dock->geometry(), dock);
    QCOMPARE(fixture.dock->tabPaletteRect(), strip);
    // Restores the value set in initTestCase(), which the later tests rely on.
    OvSettings::settings()->appToolBarPositionedAtTop->set(true);
}

void tst_OvDockPalette::clickOnTheCurrentTabCollapsesAndExpands()
{
    DockFixture fixture(OvDockPalette::Right);
    fixture.addTabbedPage(QStringLiteral("library"));
    fixture.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.parent));
    fixture.dock->resize(300, 1080);

    fixture.clickStrip(20);
    QCOMPARE(fixture.dock->width(), 0);
    // The right edge stays at 1280 while the width goes to 0, which leaves the strip at 1280 - 30
    // = 1250, still within reach of the next click.
    QCOMPARE(fixture.dock->x(), 1280);
    QCOMPARE(fixture.dock->tabPaletteRect().x(), 1250);
    fixture.clickStrip(20);
    // The width from before the collapse comes back, not a default one.
    QCOMPARE(fixture.dock->width(), 300);
    QCOMPARE(fixture.dock->x(), 980);
    // Below the last tab is no tab.
    fixture.clickStrip(55);
    QCOMPARE(fixture.dock->width(), 300);
}

void tst_OvDockPalette::clickOnAnotherTabShowsItsPage()
{
    DockFixture fixture(OvDockPalette::Left);
    ModePage *first = fixture.addTabbedPage(QStringLiteral("first"));
    ModePage *second = fixture.addTabbedPage(QStringLiteral("second"));
    // Adding the second page made it current, so the first has to be selected again.
    fixture.dock->showTabWidget(0);
    fixture.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.parent));
    fixture.dock->resize(300, 1080);

    // The spacing between two tabs belongs to the upper one.
    fixture.clickStrip(51);
    QCOMPARE(fixture.dock->currentTabIndex(), 0);
    // The click at 51 counted as one on the current first tab, hence the collapse; from 52 on the
    // second tab begins.
    QCOMPARE(fixture.dock->width(), 0);
    fixture.clickStrip(51);
    QCOMPARE(fixture.dock->width(), 300);
    fixture.clickStrip(60);
    QCOMPARE(fixture.dock->currentTabIndex(), 1);
    // Changing tabs on an open dock swaps the page and leaves the width alone.
    QCOMPARE(fixture.dock->width(), 300);
    QVERIFY(second->isVisible());
    QVERIFY(!first->isVisible());

    // A click on another tab of a collapsed dock shows it and expands.
    fixture.clickStrip(60);
    QCOMPARE(fixture.dock->width(), 0);
    fixture.clickStrip(10);
    QCOMPARE(fixture.dock->currentTabIndex(), 0);
    QCOMPARE(fixture.dock->width(), 300);
}

void tst_OvDockPalette::draggingTheStripResizesTheDock_data()
{
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("dragX");
    QTest::addColumn<int>("width");
    // The right strip starts at x 980 - 30 = 950; a pointer at strip x lands
    // on the dock edge at 950 + x - 30.
    QTest::newRow("right dock wider") << int(OvDockPalette::Right) << -170 << 500;
    // The pointer is at 950 + 180 = 1130 in the parent, which leaves 1280 - 1130 = 150, the
    // smallest width here that does not collapse.
    QTest::newRow("right dock narrower") << int(OvDockPalette::Right) << 180 << 150;
    // 1280 - (950 + 220) = 110 is under 150, so the dock closes fully.
    QTest::newRow("right dock under 150 collapses") << int(OvDockPalette::Right) << 220 << 0;
    // 1280 - (950 - 600) = 930 exceeds the maximum of 600. Such a drag is ignored, not cut to 600,
    // so the dock stays at 300.
    QTest::newRow("right dock beyond its maximum") << int(OvDockPalette::Right) << -600 << 300;
    // The left strip starts at the dock's width, 300.
    QTest::newRow("left dock wider") << int(OvDockPalette::Left) << 100 << 400;
    // 300 - 200 = 100 is under 150.
    QTest::newRow("left dock under 150 collapses") << int(OvDockPalette::Left) << -200 << 0;
    // 300 + 400 = 700 exceeds 600, so the width stays as it was.
    QTest::newRow("left dock beyond its maximum") << int(OvDockPalette::Left) << 400 << 300;
}

void tst_OvDockPalette::draggingTheStripResizesTheDock()
{
    QFETCH(int, side);
    QFETCH(int, dragX);
    QFETCH(int, width);
    DockFixture fixture(side);
    fixture.addTabbedPage(QStringLiteral("page"));
    // Gives the two rows beyond the maximum a limit to run into.
    fixture.dock->setMaximumWidth(600);
    fixture.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.parent));
    fixture.dock->resize(300, 1080);

    QWidget *strip = fixture.dock->tabPalette();
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    QVERIFY(fixture.dock->isTabStripPressed());
    // A move has no button of its own, so button() is NoButton, and the held left button is passed
    // in buttons(). The global position is worked out before the dock moves the strip.
    QMouseEvent move(QEvent::MouseMove, QPoint(dragX, 20), strip->mapToGlobal(QPoint(dragX, 20)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QCOMPARE(fixture.dock->width(), width);
    QCOMPARE(fixture.dock->height(), 1080);
    // In the rows that expect 300 the drag changed nothing, so the width is not checked again
    // after this release.
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(dragX, 20));
    QVERIFY(!fixture.dock->isTabStripPressed());
    // A press that resized is no click on the tab.
    if (width != 300)
        QCOMPARE(fixture.dock->width(), width);
}

void tst_OvDockPalette::switchModeShowsThePagesOfTheMode()
{
    DockFixture fixture(OvDockPalette::Right);
    ModePage *board = fixture.addPage(QStringLiteral("board"), boardOnly);
    ModePage *both = fixture.addPage(QStringLiteral("both"), boardAndWeb);
    QVERIFY(fixture.dock->switchMode(eOvDockPaletteWidget_BoardMode));
    QCOMPARE(fixture.dock->tabWidgets(), (QList<OvDockPaletteWidget *>{board, both}));
    // The dock starts in board mode, with no tab remembered yet: the first one.
    QCOMPARE(fixture.dock->currentTabIndex(), 0);
    // Picks a tab other than the default 0, so that the return to board mode can prove it was
    // remembered.
    fixture.dock->showTabWidget(1);

    QVERIFY(fixture.dock->switchMode(eOvDockPaletteWidget_WebMode));
    QCOMPARE(fixture.dock->tabWidgets(), (QList<OvDockPaletteWidget *>{both}));
    QCOMPARE(fixture.dock->currentMode(), int(eOvDockPaletteWidget_WebMode));

    // No page belongs to document mode: switchMode() returns false, and the strip loses its tabs
    // and height.
    QVERIFY(!fixture.dock->switchMode(eOvDockPaletteWidget_DocumentMode));
    QCOMPARE(fixture.dock->tabCount(), 0);
    QCOMPARE(fixture.dock->tabPalette()->height(), 0);

    // Back on the board the tab that was current when it was left reopens.
    QVERIFY(fixture.dock->switchMode(eOvDockPaletteWidget_BoardMode));
    QCOMPARE(fixture.dock->tabCount(), 2);
    QCOMPARE(fixture.dock->currentTabIndex(), 1);
}

void tst_OvDockPalette::removingTheFirstTabKeepsTheIndexAtZero()
{
    DockFixture fixture(OvDockPalette::Right);
    ModePage *first = fixture.addTabbedPage(QStringLiteral("first"));
    ModePage *second = fixture.addTabbedPage(QStringLiteral("second"));
    fixture.dock->showTabWidget(0);
    fixture.dock->removeTab(first);
    // The removed tab was the current one at index 0; the index must not drop to -1, as the second
    // page moves up into its place.
    QCOMPARE(fixture.dock->currentTabIndex(), 0);
    QCOMPARE(fixture.dock->tabWidgets(), (QList<OvDockPaletteWidget *>{second}));
    fixture.parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.parent));
    fixture.dock->resize(300, 1080);
    // The remaining tab is the current one: a click on it collapses.
    fixture.clickStrip(20);
    QCOMPARE(fixture.dock->width(), 0);
}

void tst_OvDockPalette::pagesAskForTheirTab()
{
    DockFixture fixture(OvDockPalette::Right);
    ModePage *page = fixture.addPage(QStringLiteral("cache"), boardOnly);
    // ModePage starts with the state set; clearing it lets the check after showTab prove that the
    // dock sets it.
    page->setVisibleState(false);
    ModePage *stranger = new ModePage(QStringLiteral("stranger"), boardOnly);
    // Called once the page is registered; from then on its showTab and hideTab signals reach the
    // dock.
    fixture.dock->connectSignals();

    emit page->showTab(page);
    QCOMPARE(fixture.dock->tabWidgets(), (QList<OvDockPaletteWidget *>{page}));
    QVERIFY(page->visibleState());
    emit page->hideTab(page);
    QCOMPARE(fixture.dock->tabCount(), 0);
    QVERIFY(!page->visibleState());
    // A page the dock has not adopted gets no tab.
    fixture.dock->onShowTabWidget(stranger);
    QCOMPARE(fixture.dock->tabCount(), 0);
    // It was never registered and has no parent, so the test must delete it.
    delete stranger;
}

void tst_OvDockPalette::stripPaintsCurrentTabUndimmed()
{
    DockFixture fixture(OvDockPalette::Right);
    // Both tabs are the same red, so a difference between them can only come from the dimming.
    fixture.addTabbedPage(QStringLiteral("first"), Qt::red);
    fixture.addTabbedPage(QStringLiteral("second"), Qt::red);
    fixture.dock->showTabWidget(0);
    QWidget *strip = fixture.dock->tabPalette();
    QImage image(strip->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // Empty render flags leave out the window background, so pixels the strip does not paint stay
    // transparent.
    strip->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // The centre of the first tab, which is 30 by 50. The second tab's centre lies one pitch
    // lower, at 52 + 25 = 77.
    QCOMPARE(image.pixelColor(15, 25), QColor(Qt::red));
    const QColor dimmed = image.pixelColor(15, 52 + 25);
    // Dimming changes only the alpha: rgb() leaves the alpha out, so the red itself must be equal.
    QCOMPARE(dimmed.rgb(), QColor(Qt::red).rgb());
    QVERIFY2(dimmed.alpha() > 60 && dimmed.alpha() < 200, qPrintable(QString::number(dimmed.alpha())));
    // The spacing between the tabs stays clear.
    QCOMPARE(image.pixelColor(15, 51).alpha(), 0);
}

void tst_OvDockPalette::aTabsTipIsItsPagesToolTip()
{
    DockFixture fixture(OvDockPalette::Left);
    fixture.parent.show();
    fixture.addTabbedPage(QStringLiteral("first"))->setToolTip(QStringLiteral("Pages"));
    fixture.addTabbedPage(QStringLiteral("second"))->setToolTip(QStringLiteral("Teacher guide"));
    fixture.addTabbedPage(QStringLiteral("third"));
    QWidget *strip = fixture.dock->tabPalette();
    // QToolTip shows one tip for the whole application and may hide it with a delay. The places
    // without a tip are therefore asked first, before a shown tip could linger into their result.
    const auto tipAt = [strip](int y) {
        QHelpEvent help(QEvent::ToolTip, QPoint(10, y), strip->mapToGlobal(QPoint(10, y)));
        QCoreApplication::sendEvent(strip, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // A page without a tip, and the space between two tabs, show none.
    QCOMPARE(tipAt(2 * 52 + 25), QString());
    // A click at this y counts for the upper tab, but a tip belongs to neither.
    QCOMPARE(tipAt(51), QString());
    QCOMPARE(tipAt(25), QStringLiteral("Pages"));
    QCOMPARE(tipAt(52 + 25), QStringLiteral("Teacher guide"));
}

void tst_OvDockPalette::downloadPageHasATabInBoardModeOnly()
{
    DockFixture fixture(OvDockPalette::Right);
    auto *downloads = new OvDockDownloadWidget(nullptr, "OvDockDownloadWidget");
    QCOMPARE(downloads->name(), QStringLiteral("DownloadWidget"));
    QCOMPARE(downloads->objectName(), QStringLiteral("OvDockDownloadWidget"));
    // The compiled-in style sheet, as every dock page takes it.
    QVERIFY(!downloads->styleSheet().isEmpty());
    QCOMPARE(downloads->styleSheet(), OvFileSystemUtils::readTextFile(QStringLiteral(":/style.qss")));
    QVERIFY(downloads->downloadWidget());
    QCOMPARE(downloads->downloadWidget()->objectName(), QStringLiteral("OvDownloadWidget"));
    QVERIFY(!downloads->iconToLeft().isNull());
    QVERIFY(!downloads->iconToRight().isNull());
    fixture.dock->registerWidget(downloads);

    // The page belongs to board mode, yet gets no tab until it is made visible.
    QVERIFY(fixture.dock->switchMode(eOvDockPaletteWidget_BoardMode));
    // switchMode() returned true all the same: its result tells that a page belongs to the mode,
    // not that there is a tab.
    QCOMPARE(fixture.dock->tabCount(), 0);
    downloads->setVisibleState(true);
    fixture.dock->addTab(downloads);
    QCOMPARE(fixture.dock->tabCount(), 1);

    for (const int mode : {eOvDockPaletteWidget_WebMode, eOvDockPaletteWidget_DocumentMode,
                           eOvDockPaletteWidget_DesktopMode, eOvDockPaletteWidget_PresentationMode}) {
        // False in each of these modes, as the only registered page belongs to none of them.
        QVERIFY(!fixture.dock->switchMode(mode));
        QCOMPARE(fixture.dock->tabCount(), 0);
    }
    QVERIFY(fixture.dock->switchMode(eOvDockPaletteWidget_BoardMode));
    // The visible state outlasts the other modes, so the tab returns without another addTab().
    QCOMPARE(fixture.dock->tabWidgets(), (QList<OvDockPaletteWidget *>{downloads}));
}

// Supplies main() with the application object that widgets need. The moc file comes after it
// because the Q_OBJECT class is defined in this source file and must be known by then.
QTEST_MAIN(tst_OvDockPalette)
#include "tst_OvDockPalette.moc"
