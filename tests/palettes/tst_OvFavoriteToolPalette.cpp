/*
 * Writes favourites into the settings and widget packages into the favourites folder, then builds
 * a palette and checks its actions, its grid cells and the items its clicks add to the active
 * page. The palette reads both sources while it is being built, so they have to be in place first.
 * Its entries come in three steps: the favourite tools it accepts, in stored order, then the
 * packages, then other tools until there are four. Folder and board are made anew before each
 * test, while each test sets the favourite list itself.
 */
#include "../board/BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvFavoriteToolPalette.h"
#include "tools/OvGraphicsRuler.h"
#include "tools/OvToolIds.h"
#include "tools/OvToolsManager.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QAction>
#include <QButtonGroup>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The favourite tools palette on the board the application makes: which
// tools and widget packages it offers, in which cells, and what a click
// puts on the page.
class tst_OvFavoriteToolPalette : public QObject
{
    Q_OBJECT

    std::unique_ptr<BoardFixture> mBoard;

    static QString favoritesFolder() { return OvSettings::userInteractiveFavoritesDirectory(); }
    // A W3C widget package of that folder name and widget name.
    static void addWidget(const QString &folder, const QString &name)
    {
        // mkpath makes missing parents too, so a folder such as "a.wgt/inner.wgt" nests one
        // package in another.
        QDir(favoritesFolder()).mkpath(folder);
        QFile config(favoritesFolder() + QLatin1Char('/') + folder + QStringLiteral("/config.xml"));
        QVERIFY(config.open(QIODevice::WriteOnly));
        // The text the palette shows comes from this name element, not from the folder: "b.wgt"
        // appears as "Beta". The name goes into the XML unescaped, so it must hold no markup
        // characters.
        config.write(QStringLiteral("<widget xmlns=\"http://www.w3.org/ns/widgets\" width=\"200\" height=\"100\">"
                                    "<name>%1</name><content src=\"index.html\"/></widget>")
                         .arg(name)
                         .toUtf8());
        config.close();
        QFile start(favoritesFolder() + QLatin1Char('/') + folder + QStringLiteral("/index.html"));
        QVERIFY(start.open(QIODevice::WriteOnly));
        // The QFile destructor flushes and closes this file on return, before a palette looks at
        // the folder.
        start.write("<html><body>clock</body></html>");
    }
    static QString toolText(const QString &id)
    {
        const OvToolDescriptor tool = OvToolsManager::manager()->toolByID(id);
        // Built from the tool's own descriptor, so a new label or version of a tool does not break
        // the expected texts.
        return tool.label + QLatin1Char(' ') + tool.version;
    }
    static QStringList texts(const OvFavoriteToolPalette &palette)
    {
        QStringList result;
        for (const QAction *action : palette.actions())
            result << action->text();
        return result;
    }
    // Row and column of each button in the palette's grid.
    static QList<QPoint> cells(const OvFavoriteToolPalette &palette)
    {
        QList<QPoint> result;
        auto *grid = palette.findChild<QGridLayout *>();
        if (!grid)
            return result;
        for (OvActionPaletteButton *button : palette.buttons()) {
            // Row and column stay -1 when the grid does not hold the button, so such a button
            // gives (-1, -1) and cannot pass for the first cell.
            int row = -1, column = -1, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
            // x is the column and y the row: QPoint(0, 1) is the first cell of the second row.
            result << QPoint(column, row);
        }
        return result;
    }

private slots:
    void initTestCase()
    {
        // Has to come before init() runs, which deletes the favourites folder with all its
        // content, and before the settings are loaded.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    void init()
    {
        // Packages left by the test before would be offered as favourites. The folder is made
        // again so that a test without packages finds it empty instead of missing.
        QDir(favoritesFolder()).removeRecursively();
        QDir().mkpath(favoritesFolder());
        mBoard = std::make_unique<BoardFixture>();
        mBoard->showNewDocument(1);
    }

    void cleanup() { mBoard.reset(); }
    // The pages' widgets must go while the application still exists.
    void cleanupTestCase() { OvPersistenceManager::destroyInstance(); }

    void favouritesWidgetsAndTheFirstOtherToolsToFour_data()
    {
        QTest::addColumn<QStringList>("favorites");
        QTest::addColumn<bool>("widget");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QList<QPoint>>("expectedCells");
        using namespace OvToolIds;
        const QList<QPoint> oneRow{{0, 0}, {1, 0}, {2, 0}, {3, 0}};
        QTest::newRow("none") << QStringList() << false
                              << QStringList{toolText(mask), toolText(ruler), toolText(compass), toolText(protractor)}
                              << oneRow;
        // Two favourites and one package leave room for one more tool: mask, the first in the fill
        // order that the row "none" shows.
        QTest::newRow("two and a widget")
            << QStringList{compass, ruler} << true
            << QStringList{toolText(compass), toolText(ruler), QStringLiteral("Clock"), toolText(mask)} << oneRow;
        // Five favourites are all kept and nothing is filled in. Four columns make a row, so the
        // fifth goes to column 0 of row 1.
        QTest::newRow("five") << QStringList{cache, triangle, magnifier, protractor, mask} << false
                              << QStringList{toolText(cache), toolText(triangle), toolText(magnifier),
                                             toolText(protractor), toolText(mask)}
                              << (oneRow + QList<QPoint>{{0, 1}});
        // Neither the unknown identifier nor aristo gets a button or holds a place. Ruler is left,
        // and the fill order mask, ruler, compass, protractor skips it because it is there
        // already.
        QTest::newRow("an unknown identifier")
            << QStringList{QStringLiteral("olvaneTool://olvane/sextant"), aristo, ruler} << false
            << QStringList{toolText(ruler), toolText(mask), toolText(compass), toolText(protractor)} << oneRow;
    }
    void favouritesWidgetsAndTheFirstOtherToolsToFour()
    {
        QFETCH(QStringList, favorites);
        QFETCH(bool, widget);
        QFETCH(QStringList, expected);
        QFETCH(QList<QPoint>, expectedCells);
        OvSettings::settings()->appFavoriteToolURIs->set(favorites);
        if (widget)
            addWidget(QStringLiteral("clock.wgt"), QStringLiteral("Clock"));

        OvFavoriteToolPalette palette(mBoard->board.controlContainer());
        QCOMPARE(texts(palette), expected);
        QCOMPARE(cells(palette), expectedCells);
        QVERIFY(palette.isClosable());
        QCOMPARE(palette.buttonSize(), QSize(128, 128));
        for (OvActionPaletteButton *button : palette.buttons()) {
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
            QCOMPARE(button->iconSize(), QSize(128, 128));
            QCOMPARE(button->group(), palette.buttonGroup());
        }
    }

    void onlyTheFolderItselfCountsSortedAndWithoutLinks()
    {
        OvSettings::settings()->appFavoriteToolURIs->set(QStringList{OvToolIds::ruler});
        // Added in reverse, so that the order of creation cannot pass for the sorted one.
        addWidget(QStringLiteral("b.wgt"), QStringLiteral("Beta"));
        addWidget(QStringLiteral("a.wgt"), QStringLiteral("Alpha"));
        // A package inside a package, a plain file and a link to a package
        // are not favourites.
        addWidget(QStringLiteral("a.wgt/inner.wgt"), QStringLiteral("Inner"));
        QFile stray(favoritesFolder() + QStringLiteral("/stray.txt"));
        QVERIFY(stray.open(QIODevice::WriteOnly));
        stray.close();
        // If the link counted, "Alpha" would appear twice.
        QVERIFY(QFile::link(favoritesFolder() + QStringLiteral("/a.wgt"), favoritesFolder() + QStringLiteral("/c.wgt")));

        // The favourites are read without a parent too, so this test does not use the board.
        OvFavoriteToolPalette palette(nullptr);
        // One favourite and two packages make three entries, so mask fills the fourth place.
        QCOMPARE(texts(palette), (QStringList{toolText(OvToolIds::ruler), "Alpha", "Beta", toolText(OvToolIds::mask)}));
        // A package's action carries the local file URL of its folder, a tool's action the tool
        // identifier as a URL.
        QCOMPARE(palette.actions().at(1)->data().toUrl(),
                 QUrl::fromLocalFile(QDir(favoritesFolder()).absoluteFilePath(QStringLiteral("a.wgt"))));
        QCOMPARE(palette.actions().at(0)->data().toUrl(), QUrl(OvToolIds::ruler));
    }

    void aClickPutsTheToolOrWidgetOnThePage()
    {
        OvSettings::settings()->appFavoriteToolURIs->set(QStringList{OvToolIds::ruler});
        addWidget(QStringLiteral("clock.wgt"), QStringLiteral("Clock"));
        OvFavoriteToolPalette palette(mBoard->board.controlContainer());
        OvGraphicsScene *page = mBoard->board.activeScene();
        // The argument is a null pointer that only carries a type: the lambda deduces Kind from it
        // and never dereferences it. For an item of another class dynamic_cast gives null, which
        // adds 0.
        const auto count = [page](auto *kind) {
            using Kind = std::remove_pointer_t<decltype(kind)>;
            int n = 0;
            for (QGraphicsItem *item : page->items())
                n += dynamic_cast<Kind *>(item) ? 1 : 0;
            return n;
        };
        QCOMPARE(count(static_cast<OvGraphicsRuler *>(nullptr)), 0);
        // Button 0 is the ruler and button 1 the clock, as favourites come before packages. The
        // ruler has to be on the page by the time click() returns.
        palette.buttons().at(0)->click();
        QCOMPARE(count(static_cast<OvGraphicsRuler *>(nullptr)), 1);

        QCOMPARE(count(static_cast<OvGraphicsWidgetItem *>(nullptr)), 0);
        palette.buttons().at(1)->click();
        // The widget item may arrive after click() has returned, so the count is repeated, with
        // events processed in between, until it is 1 or the wait times out.
        QTRY_COMPARE(count(static_cast<OvGraphicsWidgetItem *>(nullptr)), 1);
    }
};

QTEST_MAIN(tst_OvFavoriteToolPalette)
#include "tst_OvFavoriteToolPalette.moc"
