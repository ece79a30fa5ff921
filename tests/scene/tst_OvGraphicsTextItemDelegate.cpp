/*
 * Drives the delegate that formats a text item's rich text, then compares the document, the item,
 * the palettes, the tool bar and the shared settings with fixed expectations. Each test starts
 * from a fresh document proxy, scene, view and empty text item, while the environment object is
 * built once and reset in between. Most tests fill the item, place its text cursor, call a
 * delegate slot or emit a palette or button signal, and read the result back through a second
 * cursor. Dialog tests arrange the answer before opening the modal dialog, and the last test sends
 * real mouse clicks through a shown view.
 */
#include "OvInkTestSupport.h"
#include "../OvModalAnswerer.h"

#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsToolBarItem.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvCellPropertiesPalette.h"
#include "scene/OvCreateHyperLinkPalette.h"
#include "scene/OvCreateTablePalette.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsProxyWidget.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGraphicsView>
#include <QListView>
#include <QStringListModel>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <memory>

// A stretch of text in one font. A list of runs describes a whole document, and changeSize()
// matches run i with the expected size at index i, so both lists need the same length.
struct Run
{
    QString text;
    int pointSize;
    QString family;
};
using Runs = QList<Run>;
using Sizes = QList<int>;
// Test data columns are stored as QVariant, so addColumn() and QFETCH need both list types known
// to the meta-type system.
Q_DECLARE_METATYPE(Runs)
Q_DECLARE_METATYPE(Sizes)

class tst_OvGraphicsTextItemDelegate : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the private slots in the order declared here. A slot ending in _data fills the
    // table for the slot of the same name, which then runs once for each row, with init() and
    // cleanup() around every run.
    void initTestCase();
    void init();
    void cleanup();
    void listStyleCycles_data();
    void listStyleCycles();
    void indentFiveTimes();
    void listButtons();
    void changeSize_data();
    void changeSize();
    void boldKeepsTheRest();
    void boldWithoutSelection();
    void italicAndUnderline();
    void linkAddress_data();
    void linkAddress();
    void insertLink();
    void insertLinkNeedsTextAndAddress_data();
    void insertLinkNeedsTextAndAddress();
    void cellProperties();
    void palettesHostedOnTheItem();
    void onePaletteAtATime();
    void tableMenu();
    void htmlSourceView();
    void editableSwitch();
    void toolBarScale();
    void defaultFont();
    void buttonsReachTheirSlots();
    void tableSlotsNeedAView();
    void colorDialogs_data();
    void colorDialogs();
    void fontDialog();
    void formattingInsideAGroup();

private:
    void setRuns(const Runs &runs);
    // Looks the delegate up on each call because mItem is replaced before every test; a stored
    // pointer would belong to the item of an earlier one.
    OvGraphicsTextItemDelegate *delegate() const
    {
        return qobject_cast<OvGraphicsTextItemDelegate *>(mItem->delegate());
    }

    // Lives through the whole run, unlike the four pointers below, which init() sets again for
    // each test.
    OvTestEnvironment *mEnvironment = nullptr;
    OvDocumentProxy *mDocument = nullptr;
    OvGraphicsScene *mScene = nullptr;
    QGraphicsView *mView = nullptr;
    OvGraphicsTextItem *mItem = nullptr;
};

void tst_OvGraphicsTextItemDelegate::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsTextItemDelegate::init()
{
    mEnvironment->reset();
    // A known starting size matters to the changeSize() rows: the row that scales by 1 expects to
    // find this 12 still in the settings.
    OvSettings::settings()->setFontPointSize(12);
    mDocument = new OvDocumentProxy(QDir::tempPath());
    mScene = new OvGraphicsScene(mDocument, false);
    // The view is needed even by tests that never show it, because the table slots act only while
    // a view displays the scene; see tableSlotsNeedAView().
    mView = new QGraphicsView(mScene);
    mItem = new OvGraphicsTextItem;
    mScene->addItem(mItem, true);
}

void tst_OvGraphicsTextItemDelegate::cleanup()
{
    // The view goes first, so it does not outlive the document proxy that its scene was built on.
    delete mView;
    delete mDocument;
}

// Replaces the item's text with the given runs. The cursor moves past each insertion, so the runs
// follow one another without gaps: "abc" and "def" take positions 0 to 3 and 3 to 6.
void tst_OvGraphicsTextItemDelegate::setRuns(const Runs &runs)
{
    mItem->setPlainText(QString());
    QTextCursor cursor(mItem->document());
    for (const Run &run : runs) {
        // A new format for each run keeps the font properties of the previous run from carrying
        // over.
        QTextCharFormat format;
        QFont font(run.family);
        font.setPointSize(run.pointSize);
        format.setFont(font);
        cursor.insertText(run.text, format);
    }
}

// The numbers are QTextListFormat styles. They form two closed rings, bullets from -1 to -3 and
// numberings from -4 to -8, and a step never crosses from one ring to the other. The previous
// column is the inverse of next: -8 goes on to -4, and -4 goes back to -8.
void tst_OvGraphicsTextItemDelegate::listStyleCycles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("previous");
    QTest::newRow("disc") << -1 << -2 << -3;
    QTest::newRow("circle") << -2 << -3 << -1;
    QTest::newRow("square") << -3 << -1 << -2;
    QTest::newRow("decimal") << -4 << -5 << -8;
    QTest::newRow("lower alpha") << -5 << -6 << -4;
    QTest::newRow("upper alpha") << -6 << -7 << -5;
    QTest::newRow("lower roman") << -7 << -8 << -6;
    QTest::newRow("upper roman") << -8 << -4 << -7;
    // A value outside both rings gives 0 in either direction, which is QTextListFormat's undefined
    // style.
    QTest::newRow("below the styles") << -9 << 0 << 0;
}

void tst_OvGraphicsTextItemDelegate::listStyleCycles()
{
    QFETCH(int, style);
    QFETCH(int, next);
    QFETCH(int, previous);
    QCOMPARE(OvGraphicsTextItemDelegate::nextListStyle(style), next);
    QCOMPARE(OvGraphicsTextItemDelegate::previousListStyle(style), previous);
}

// Indenting a list item does two things at once: it raises the indent by one and moves on to the
// next style. The numbering ring has five styles, so five steps run -4, -5, -6, -7, -8 and end at
// -4 again.
void tst_OvGraphicsTextItemDelegate::indentFiveTimes()
{
    mItem->setPlainText("one");
    delegate()->insertOrderedList();
    QCOMPARE(int(mItem->textCursor().currentList()->format().style()), -4);
    // The starting indent is read rather than assumed, so only the difference of five is tested.
    const int indent = mItem->textCursor().currentList()->format().indent();
    for (int i = 0; i < 5; ++i)
        delegate()->addIndent();
    QCOMPARE(int(mItem->textCursor().currentList()->format().style()), -4);
    QCOMPARE(mItem->textCursor().currentList()->format().indent(), indent + 5);
    delegate()->removeIndent();
    // Removing one indent takes the previous style, and the one before -4 is -8.
    QCOMPARE(int(mItem->textCursor().currentList()->format().style()), -8);

    // Outside a list the block's own indent changes.
    mItem->setPlainText("plain");
    delegate()->addIndent();
    QCOMPARE(mItem->textCursor().blockFormat().indent(), 1);
    delegate()->removeIndent();
    QCOMPARE(mItem->textCursor().blockFormat().indent(), 0);
}

void tst_OvGraphicsTextItemDelegate::listButtons()
{
    mItem->setPlainText("one");
    delegate()->insertUnorderedList();
    QVERIFY(mItem->textCursor().currentList());
    // -1 is the disc, the first style of the bullet ring; the numbered button starts its own ring
    // at -4.
    QCOMPARE(int(mItem->textCursor().currentList()->format().style()), -1);
    // The numbered button inside a bullet list makes it numbered.
    delegate()->insertOrderedList();
    QCOMPARE(int(mItem->textCursor().currentList()->format().style()), -4);
    // The same kind again takes the list away.
    delegate()->insertOrderedList();
    QVERIFY(!mItem->textCursor().currentList());
    delegate()->insertUnorderedList();
    delegate()->insertUnorderedList();
    QVERIFY(!mItem->textCursor().currentList());
    // Adding, converting and removing lists must touch only the block formatting and never the
    // words.
    QCOMPARE(mItem->toPlainText(), QString("one"));
}

// Anchor and position set the selection, and equal values mean there is none. The last column is
// the font size expected in the settings afterwards: the size that the last changed run had before
// the change, not the new one.
void tst_OvGraphicsTextItemDelegate::changeSize_data()
{
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<qreal>("value");
    QTest::addColumn<bool>("multiply");
    QTest::addColumn<Sizes>("expected");
    QTest::addColumn<int>("setting");
    const Runs twelveTwenty{{"abc", 12, "Sans"}, {"def", 20, "Sans"}};
    // Without a selection the whole document changes, each run from its own size: 12 + 5 = 17 and
    // 20 + 5 = 25. The last run had 20, so the setting becomes 20.
    QTest::newRow("increase everything") << twelveTwenty << 1 << 1 << qreal(5) << false << Sizes{17, 25} << 20;
    // 4 - 5 would give -1, so the result is held at the smallest size of 1.
    QTest::newRow("decrease from 4") << Runs{{"ab", 4, "Sans"}} << 0 << 0 << qreal(-5) << false << Sizes{1} << 4;
    QTest::newRow("selection only") << twelveTwenty << 0 << 3 << qreal(5) << false << Sizes{17, 20} << 12;
    // The anchor lies behind the position, yet the same characters count: "def" goes from 20 to 15
    // and "abc" stays at 12.
    QTest::newRow("backward selection") << twelveTwenty << 6 << 3 << qreal(-5) << false << Sizes{12, 15} << 20;
    // Neighbouring runs of equal size must still be told apart by family, or one font would spread
    // over both.
    QTest::newRow("two families, one size")
        << Runs{{"abc", 12, "Sans"}, {"def", 12, "Serif"}} << 0 << 0 << qreal(5) << false << Sizes{17, 17} << 12;
    QTest::newRow("scaled") << twelveTwenty << 0 << 0 << qreal(1.5) << true << Sizes{18, 30} << 20;
    // A factor of 1 must leave the settings alone too: they keep the 12 from init() and do not
    // take the last run's 20.
    QTest::newRow("scale by 1 changes nothing") << twelveTwenty << 0 << 0 << qreal(1) << true << Sizes{12, 20} << 12;
}

void tst_OvGraphicsTextItemDelegate::changeSize()
{
    QFETCH(Runs, runs);
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(qreal, value);
    QFETCH(bool, multiply);
    QFETCH(Sizes, expected);
    QFETCH(int, setting);
    setRuns(runs);
    QTextCursor cursor(mItem->document());
    cursor.setPosition(anchor);
    // KeepAnchor leaves the anchor where the line above put it, so the selection can run in either
    // direction.
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    mItem->setTextCursor(cursor);

    delegate()->changeSize(value, multiply);

    int start = 0;
    for (int i = 0; i < runs.size(); ++i) {
        QTextCursor probe(mItem->document());
        // Without a selection charFormat() describes the character before the cursor, so start + 1
        // reads the first character of the run. Asking at start would read the run before it.
        probe.setPosition(start + 1);
        QCOMPARE(probe.charFormat().font().pointSize(), expected.at(i));
        QCOMPARE(probe.charFormat().font().family(), runs.at(i).family);
        start += runs.at(i).text.size();
    }
    QCOMPARE(OvSettings::settings()->fontPointSize(), setting);
    // Anchor and position are compared separately, so a selection made backwards, such as 6 to 3,
    // must come back backwards and not merely cover the same text.
    QCOMPARE(mItem->textCursor().anchor(), anchor);
    QCOMPARE(mItem->textCursor().position(), position);
}

// The selection spans two runs that differ in family and size. Bold has to be merged into each
// run's own format; applying one common font would level the two.
void tst_OvGraphicsTextItemDelegate::boldKeepsTheRest()
{
    setRuns({{"abc", 12, "Sans"}, {"def", 20, "Serif"}});
    QTextCursor cursor(mItem->document());
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    mItem->setTextCursor(cursor);
    delegate()->setFontBold();
    // Position 1 reads the first run and position 4 the second, which starts at 3.
    for (int position : {1, 4}) {
        QTextCursor probe(mItem->document());
        probe.setPosition(position);
        QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    }
    QTextCursor probe(mItem->document());
    probe.setPosition(1);
    QCOMPARE(probe.charFormat().font().family(), QString("Sans"));
    QCOMPARE(probe.charFormat().font().pointSize(), 12);
    probe.setPosition(4);
    QCOMPARE(probe.charFormat().font().family(), QString("Serif"));
    QCOMPARE(probe.charFormat().font().pointSize(), 20);
    QCOMPARE(mItem->textCursor().selectionStart(), 0);
    QCOMPARE(mItem->textCursor().selectionEnd(), 6);
    // Once more makes it normal again.
    delegate()->setFontBold();
    // The same probe still serves, since formatting moves no characters.
    probe.setPosition(4);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Normal));
}

// With no selection the word around the cursor is formatted. Position 5 lies inside "two", which
// covers 4 to 7, and the item's own cursor must neither move nor gain a selection.
void tst_OvGraphicsTextItemDelegate::boldWithoutSelection()
{
    mItem->setPlainText("one two three");
    QTextCursor cursor(mItem->document());
    cursor.setPosition(5);
    mItem->setTextCursor(cursor);
    delegate()->setFontBold();
    QVERIFY(!mItem->textCursor().hasSelection());
    QCOMPARE(mItem->textCursor().position(), 5);
    QTextCursor probe(mItem->document());
    // Position 6 reads the "w" of "two"; 2 and 10 read letters of "one" and "three", which have to
    // stay as they were.
    probe.setPosition(6);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    probe.setPosition(2);
    QVERIFY(probe.charFormat().fontWeight() != QFont::Bold);
    probe.setPosition(10);
    QVERIFY(probe.charFormat().fontWeight() != QFont::Bold);
}

void tst_OvGraphicsTextItemDelegate::italicAndUnderline()
{
    setRuns({{"abc", 12, "Sans"}, {"def", 20, "Serif"}});
    QTextCursor cursor(mItem->document());
    cursor.setPosition(0);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    mItem->setTextCursor(cursor);
    // Two format changes in a row: the second must keep what the first one set, as well as the
    // run's family.
    delegate()->setFontItalic();
    delegate()->setFontUnderline();
    QTextCursor probe(mItem->document());
    probe.setPosition(4);
    QVERIFY(probe.charFormat().fontItalic());
    QVERIFY(probe.charFormat().fontUnderline());
    QCOMPARE(probe.charFormat().font().family(), QString("Serif"));
}

void tst_OvGraphicsTextItemDelegate::linkAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no scheme") << "example.org" << "http://example.org";
    QTest::newRow("http") << "http://example.org" << "http://example.org";
    QTest::newRow("https") << "https://example.org" << "https://example.org";
    // The scheme is recognised whatever its case, and the address comes back as typed, not in
    // lower case.
    QTest::newRow("capital scheme") << "HTTP://example.org" << "HTTP://example.org";
    // The colon here separates a port, so it must not be taken for the end of a scheme; the prefix
    // is still added.
    QTest::newRow("host with port") << "example.org:8080/a" << "http://example.org:8080/a";
    // A scheme without two slashes counts as well, so a mail address gets no http prefix.
    QTest::newRow("mail") << "mailto:a@example.org" << "mailto:a@example.org";
}

void tst_OvGraphicsTextItemDelegate::linkAddress()
{
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(OvGraphicsTextItemDelegate::linkAddress(address), expected);
}

// Follows a link from the palette into the text: addLink() shows the palette, its
// validationRequired() signal makes the delegate insert the link at the text cursor, and the
// palette is hidden again.
void tst_OvGraphicsTextItemDelegate::insertLink()
{
    mItem->setPlainText("see ");
    QTextCursor cursor(mItem->document());
    cursor.movePosition(QTextCursor::End);
    mItem->setTextCursor(cursor);
    delegate()->addLink();
    QVERIFY(delegate()->paletteProxies().at(1)->isVisible());
    // The address is given without a scheme, so the anchor found later also proves that the
    // insertion completes it.
    delegate()->linkPalette()->setUrl("example.org");
    delegate()->linkPalette()->setText("Ex");
    emit delegate()->linkPalette()->validationRequired();

    QVERIFY(!delegate()->paletteProxies().at(1)->isVisible());
    QVERIFY(!mItem->isHtmlMode());
    // Only the beginning is compared, so the test does not depend on what may follow the link
    // text.
    QVERIFY2(mItem->toPlainText().startsWith("see Ex"), qPrintable(mItem->toPlainText()));
    QTextCursor probe(mItem->document());
    // "see " takes positions 0 to 4, so 5 reads the "E" of the link and 2 reads plain text, which
    // must not have become part of the anchor.
    probe.setPosition(5);
    QVERIFY(probe.charFormat().isAnchor());
    QCOMPARE(probe.charFormat().anchorHref(), QString("http://example.org"));
    probe.setPosition(2);
    QVERIFY(!probe.charFormat().isAnchor());
    QVERIFY(mItem->toHtml().contains("href=\"http://example.org\""));
}

void tst_OvGraphicsTextItemDelegate::insertLinkNeedsTextAndAddress_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("url");
    QTest::newRow("no text") << "" << "example.org";
    QTest::newRow("no address") << "Ex" << "";
}

// With either field empty nothing is inserted, but the palette closes all the same. The slot is
// called directly here instead of through the palette's signal.
void tst_OvGraphicsTextItemDelegate::insertLinkNeedsTextAndAddress()
{
    QFETCH(QString, text);
    QFETCH(QString, url);
    mItem->setPlainText("keep");
    delegate()->addLink();
    delegate()->linkPalette()->setText(text);
    delegate()->linkPalette()->setUrl(url);
    delegate()->insertLink();
    QCOMPARE(mItem->toPlainText(), QString("keep"));
    QVERIFY(!mItem->toHtml().contains("href"));
    QVERIFY(!delegate()->paletteProxies().at(1)->isVisible());
}

void tst_OvGraphicsTextItemDelegate::cellProperties()
{
    mItem->insertTable(1, 3);
    QTextCursor cursor(mItem->document());
    // Position 0 is the block in front of the table; position 1 is the first place inside its
    // first cell.
    cursor.setPosition(1);
    mItem->setTextCursor(cursor);
    QVERIFY(mItem->textCursor().currentTable());
    delegate()->setCellProperties();
    // The palette opens with the current width: three equal columns sharing 100 give 33 with the
    // fraction dropped.
    QCOMPARE(delegate()->cellPropertiesPalette()->cellWidth(), 33);
    QVERIFY(delegate()->paletteProxies().at(2)->isVisible());

    delegate()->cellPropertiesPalette()->setCellWidth(50);
    emit delegate()->cellPropertiesPalette()->validationRequired();
    QVERIFY(!delegate()->paletteProxies().at(2)->isVisible());
    QCOMPARE(mItem->currentColumnWidth(), qreal(50));
}

void tst_OvGraphicsTextItemDelegate::palettesHostedOnTheItem()
{
    // The order is fixed, with table at 0, link at 1 and cell properties at 2. Other tests pick
    // the proxies by these indexes.
    const QList<OvGraphicsProxyWidget *> proxies = delegate()->paletteProxies();
    QCOMPARE(proxies.size(), 3);
    QCOMPARE(proxies.at(0)->widget(), static_cast<QWidget *>(delegate()->tablePalette()));
    QCOMPARE(proxies.at(1)->widget(), static_cast<QWidget *>(delegate()->linkPalette()));
    QCOMPARE(proxies.at(2)->widget(), static_cast<QWidget *>(delegate()->cellPropertiesPalette()));
    for (OvGraphicsProxyWidget *proxy : proxies) {
        QCOMPARE(proxy->parentItem(), static_cast<QGraphicsItem *>(mItem));
        QVERIFY(!proxy->isVisible());
        QCOMPARE(proxy->zValue(), 1.0);
        QCOMPARE(proxy->scene(), static_cast<QGraphicsScene *>(mScene));
    }
    // A resize puts all three at the place centred by the link palette.
    mItem->resize(800, 600);
    const QSize size = delegate()->linkPalette()->size();
    // Integer division drops any half: a palette 301 wide would be placed at x = (800 - 301) / 2 =
    // 249.
    const QPointF place(int((800 - size.width()) / 2), int((600 - size.height()) / 2));
    for (OvGraphicsProxyWidget *proxy : proxies)
        QCOMPARE(proxy->pos(), place);
}

void tst_OvGraphicsTextItemDelegate::onePaletteAtATime()
{
    const QList<OvGraphicsProxyWidget *> proxies = delegate()->paletteProxies();
    delegate()->setTableSize();
    QVERIFY(proxies.at(0)->isVisible() && !proxies.at(1)->isVisible() && !proxies.at(2)->isVisible());
    delegate()->addLink();
    QVERIFY(!proxies.at(0)->isVisible() && proxies.at(1)->isVisible() && !proxies.at(2)->isVisible());
    // The text holds no table at this point, and the cell palette opens nevertheless.
    delegate()->setCellProperties();
    QVERIFY(!proxies.at(0)->isVisible() && !proxies.at(1)->isVisible() && proxies.at(2)->isVisible());
    // The palettes themselves tell the same, for the page's Delete key.
    QVERIFY(!delegate()->tablePalette()->isVisible() && !delegate()->linkPalette()->isVisible());
    QVERIFY(delegate()->cellPropertiesPalette()->isVisible());
    // The close picture hides the palette and so its proxy.
    QTest::mouseRelease(delegate()->cellPropertiesPalette(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!proxies.at(2)->isVisible());
    delegate()->setTableSize();
    // The list of proxies was taken beforehand, so the loop can still check them after
    // remove(false) has hidden the open palette.
    delegate()->remove(false);
    for (OvGraphicsProxyWidget *proxy : proxies)
        QVERIFY(!proxy->isVisible() && !proxy->widget()->isVisible());
}

// Checks the menu's texts, nesting and pictures, then uses its first entry to insert a table.
void tst_OvGraphicsTextItemDelegate::tableMenu()
{
    QMenu *menu = delegate()->tableMenu();
    QVERIFY(menu);
    QStringList texts;
    for (QAction *action : menu->actions()) {
        texts << action->text();
        if (action->menu()) {
            // Entries of a submenu get two leading spaces, so one flat comparison covers both
            // their order and the submenu they belong to.
            for (QAction *sub : action->menu()->actions())
                texts << "  " + sub->text();
        }
    }
    QCOMPARE(texts, (QStringList{"Insert table", "Column", "  Insert column after", "  Insert column before",
                                 "  Delete column", "Row", "  Insert row after", "  Insert row before",
                                 "  Delete row", "Cell properties", "Evenly distribute the columns"}));
    // Each entry's picture; the column and row pictures are crossed on purpose.
    const QMap<QString, QString> icons{{"Insert table", "add-table"},
                                       {"Insert column after", "insert-column-left"},
                                       {"Insert column before", "insert-column-right"},
                                       {"Delete column", "delete-column"},
                                       {"Insert row after", "insert-row-top"},
                                       {"Insert row before", "insert-row-bottom"},
                                       {"Delete row", "delete-row"},
                                       {"Cell properties", "cell-properties"}};
    // Icons cannot be compared directly, so both sides are rendered at the same size and compared
    // as images.
    const auto picture = [](const QIcon &icon) { return icon.pixmap(QSize(32, 32)).toImage(); };
    const auto resource = [](const QString &name) { return QIcon(":/images/textEditor/" + name + ".png"); };
    // If the two pictures of a pair were equal, the check for crossed pictures below would pass
    // either way.
    QVERIFY(picture(resource("insert-column-left")) != picture(resource("insert-column-right")));
    QVERIFY(picture(resource("insert-row-top")) != picture(resource("insert-row-bottom")));
    QList<QAction *> entries = menu->actions();
    // Loops over the menu's own list because entries grows inside the loop.
    for (QAction *action : menu->actions()) {
        if (action->menu())
            entries += action->menu()->actions();
    }
    int checked = 0;
    for (QAction *action : qAsConst(entries)) {
        if (action->menu())
            continue;
        // A text that is not in the map gives an empty name, and such an entry must have no
        // picture at all. That applies to "Evenly distribute the columns"; the two submenu titles
        // are skipped above.
        const QString name = icons.value(action->text());
        QVERIFY2(name.isEmpty() ? action->icon().isNull() : picture(action->icon()) == picture(resource(name)),
                 qPrintable(action->text()));
        checked += name.isEmpty() ? 0 : 1;
    }
    // Makes sure every picture in the map was really met, so a renamed entry cannot slip through
    // unchecked.
    QCOMPARE(checked, icons.size());

    // "Insert table" through the palette, with a view on the scene.
    menu->actions().first()->trigger();
    QVERIFY(delegate()->paletteProxies().at(0)->isVisible());
    // Confirms the palette with its values untouched, which gives a table of one column.
    emit delegate()->tablePalette()->validationRequired();
    QVERIFY(!delegate()->paletteProxies().at(0)->isVisible());
    QTextCursor cursor(mItem->document());
    cursor.setPosition(1);
    QVERIFY(cursor.currentTable());
    QCOMPARE(cursor.currentTable()->columns(), 1);
}

// The switch works both ways: the first call shows the markup as plain text, the second reads it
// back as formatted text.
void tst_OvGraphicsTextItemDelegate::htmlSourceView()
{
    mItem->setHtml("<p><b>strong</b></p>");
    QCOMPARE(delegate()->toolBarButtons().size(), 18);
    QCOMPARE(delegate()->formatButtons().size(), 15);
    delegate()->alternHtmlMode();
    QVERIFY(mItem->isHtmlMode());
    // Qt may write bold as a tag or as a style property, so either form is accepted.
    QVERIFY(mItem->toPlainText().contains("<b>") || mItem->toPlainText().contains("font-weight"));
    QCOMPARE(mItem->font().family(), QString("Arial"));
    QCOMPARE(mItem->font().pointSize(), 12);
    int enabled = 0;
    for (DelegateButton *button : delegate()->toolBarButtons())
        enabled += button->isEnabled() ? 1 : 0;
    // Of the 18 buttons the 15 for formatting are switched off, which leaves 18 - 15 = 3 usable
    // while the source is shown.
    QCOMPARE(enabled, 3);
    for (DelegateButton *button : delegate()->formatButtons())
        QVERIFY(!button->isEnabled());

    delegate()->alternHtmlMode();
    QVERIFY(!mItem->isHtmlMode());
    // The tags have been parsed again and are no longer part of the visible text.
    QCOMPARE(mItem->toPlainText(), QString("strong"));
    for (DelegateButton *button : delegate()->toolBarButtons())
        QVERIFY(button->isEnabled());
}

void tst_OvGraphicsTextItemDelegate::editableSwitch()
{
    QMenu menu;
    delegate()->decorateMenu(&menu);
    QAction *editable = menu.actions().last();
    QCOMPARE(editable->text(), QString("Editable"));
    QVERIFY(editable->isCheckable() && editable->isChecked());
    editable->trigger();
    QCOMPARE(mItem->data(OvGraphicsItemData::EditableKey).toBool(), false);
    // No interaction flag at all: the text can be neither edited nor selected.
    QCOMPARE(int(mItem->textInteractionFlags()), 0);
    QVERIFY(!delegate()->toolBarItem()->isEnabled());
    delegate()->setEditable(true);
    // 19 is Qt::TextEditorInteraction, that is 1 for selecting by mouse, 2 for selecting by
    // keyboard and 16 for editing.
    QCOMPARE(int(mItem->textInteractionFlags()), 19);
    QVERIFY(delegate()->toolBarItem()->isEnabled());
}

// The tool bar's scale is the inverse of system scale times zoom, so it keeps its size on screen:
// 1 / (2 * 0.5) = 1 at first and 1 / (2 * 2) = 0.25 after the zoom changes. It shows only while
// the item is selected.
void tst_OvGraphicsTextItemDelegate::toolBarScale()
{
    mEnvironment->board.setSystemScaleFactor(2);
    mEnvironment->board.setCurrentZoom(0.5);
    mItem->resize(400, 100);
    OvGraphicsToolBarItem *toolBar = delegate()->toolBarItem();
    QVERIFY(!toolBar->isVisible());
    QCOMPARE(toolBar->itemsOnToolBar().size(), 23);
    mItem->setSelected(true);
    QVERIFY(toolBar->isVisible());
    QCOMPARE(toolBar->scale(), 1.0);
    mEnvironment->board.setCurrentZoom(2);
    // Places and scales the tool bar again with the new zoom.
    delegate()->positionHandles();
    QCOMPARE(toolBar->scale(), 0.25);
    // As wide as the item on screen.
    QCOMPARE(toolBar->rect().width() * toolBar->scale(), mItem->boundingRect().width());
    // The bar's height shrinks with its scale, so its bottom edge rests on the top edge of the
    // item.
    QCOMPARE(toolBar->pos(), QPointF(0, -toolBar->boundingRect().height() * 0.25));
    mItem->setSelected(false);
    QVERIFY(!toolBar->isVisible());
}

void tst_OvGraphicsTextItemDelegate::defaultFont()
{
    OvSettings *settings = OvSettings::settings();
    settings->setFontFamily("Serif");
    settings->setBoldFont(true);
    settings->setItalicFont(true);
    settings->setFontPointSize(30);
    const QFont font = OvGraphicsTextItemDelegate::defaultFont();
    QCOMPARE(font.family(), QString("Serif"));
    QCOMPARE(font.weight(), int(QFont::Bold));
    QVERIFY(font.italic());
    QCOMPARE(font.pointSize(), 30);
    // A newly built item takes its font from these settings without being told to.
    OvGraphicsTextItem item;
    QCOMPARE(item.font().pointSize(), 30);
    // The settings are shared between tests, so the two flags are cleared before the next one.
    settings->setBoldFont(false);
    settings->setItalicFont(false);
}

// Emits the clicked() signals themselves to prove that the buttons are connected in the declared
// order. Reordering the buttons means adjusting the indexes here.
void tst_OvGraphicsTextItemDelegate::buttonsReachTheirSlots()
{
    mItem->setPlainText("word");
    QTextCursor cursor(mItem->document());
    cursor.setPosition(2);
    mItem->setTextCursor(cursor);
    // The bold button is the second declared.
    emit delegate()->toolBarButtons().at(1)->clicked();
    QTextCursor probe(mItem->document());
    probe.setPosition(1);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    // The increase button is the seventh.
    const int before = probe.charFormat().font().pointSize();
    emit delegate()->toolBarButtons().at(6)->clicked();
    // One click adds 5 points. Nothing is selected, so the change covers the whole text and the
    // probe sees it.
    QCOMPARE(probe.charFormat().font().pointSize(), before + 5);
}

void tst_OvGraphicsTextItemDelegate::tableSlotsNeedAView()
{
    mItem->insertTable(1, 2);
    QTextCursor cursor(mItem->document());
    cursor.setPosition(1);
    mItem->setTextCursor(cursor);
    delegate()->insertColumnOnRight();
    QCOMPARE(mItem->textCursor().currentTable()->columns(), 3);

    // The scene now has no view, so the three calls that follow must leave the table at three
    // columns and one row.
    mView->setScene(nullptr);
    delegate()->insertColumnOnRight();
    delegate()->deleteColumn();
    delegate()->insertRowOnTop();
    QCOMPARE(mItem->textCursor().currentTable()->columns(), 3);
    QCOMPARE(mItem->textCursor().currentTable()->rows(), 1);
    // Without a view a confirmed palette stays shown.
    delegate()->setTableSize();
    emit delegate()->tablePalette()->validationRequired();
    QVERIFY(delegate()->paletteProxies().at(0)->isVisible());
    mView->setScene(mScene);
    // With the view back the slot works again, and deleting the only row takes the whole table
    // away.
    delegate()->deleteRow();
    QVERIFY(!mItem->textCursor().currentTable());
}

// Accepts the next modal dialog once it shows, after preparing it, while the
// returned answerer lives.
template<typename Dialog, typename Prepare>
static std::unique_ptr<OvModalAnswerer<Dialog>> acceptNextDialog(Prepare prepare, QString *title)
{
    // The callback keeps its own copy of prepare but only a pointer to title, so the caller's
    // string has to outlive the answerer. Both callers declare the string first, so it is
    // destroyed last.
    return std::make_unique<OvModalAnswerer<Dialog>>([prepare, title](Dialog *dialog) {
        *title = dialog->windowTitle();
        // Has to run before accept(), which closes the dialog with whatever is chosen at that
        // moment.
        prepare(dialog);
        dialog->accept();
    });
}

void tst_OvGraphicsTextItemDelegate::colorDialogs_data()
{
    QTest::addColumn<bool>("background");
    QTest::newRow("text") << false;
    QTest::newRow("background") << true;
}

void tst_OvGraphicsTextItemDelegate::colorDialogs()
{
    QFETCH(bool, background);
    mItem->setPlainText("word");
    QTextCursor cursor(mItem->document());
    cursor.select(QTextCursor::Document);
    mItem->setTextCursor(cursor);
    QString title;
    // Must exist before the slot is called: the dialog is modal, so the slot does not return until
    // somebody answers it.
    const auto answerer = acceptNextDialog<QColorDialog>(
        [](QColorDialog *dialog) { dialog->setCurrentColor(QColor(10, 200, 30)); }, &title);
    if (background)
        delegate()->pickBackgroundColor();
    else
        delegate()->pickColor();
    QCOMPARE(title, QString(background ? "Background Color" : "Text Color"));
    QVERIFY(mItem->isSelected());
    // The background colour belongs to the item as a whole, while the text colour is stored in the
    // character format of the selected text.
    if (background) {
        QCOMPARE(mItem->backgroundColor(), QColor(10, 200, 30));
    } else {
        QTextCursor probe(mItem->document());
        probe.setPosition(2);
        QCOMPARE(probe.charFormat().foreground().color(), QColor(10, 200, 30));
    }
}

void tst_OvGraphicsTextItemDelegate::fontDialog()
{
    mItem->setPlainText("word");
    QStringList offered;
    QString title;
    const auto answerer = acceptNextDialog<QFontDialog>(
        [&offered](QFontDialog *dialog) {
            // The lookups below work only on Qt's own dialog, since a native one has no child
            // widgets to find. A failed check returns from this callback alone; the dialog is
            // still accepted afterwards, so the test does not hang.
            QVERIFY(dialog->testOption(QFontDialog::DontUseNativeDialog));
            QListView *families = nullptr;
            // The dialog shows several lists side by side, and the leftmost one holds the
            // families.
            for (QListView *list : dialog->findChildren<QListView *>()) {
                if (!families || list->pos().x() < families->pos().x())
                    families = list;
            }
            offered = static_cast<QStringListModel *>(families->model())->stringList();
            // This box selects the writing system, and a change there would fill the family list
            // anew.
            QVERIFY(!dialog->findChildren<QComboBox *>().first()->isEnabled());
            QFont chosen("DejaVu Sans");
            chosen.setPointSize(31);
            chosen.setBold(true);
            dialog->setCurrentFont(chosen);
        },
        &title);
    delegate()->pickFont();
    const QStringList allowed{"Arial", "Arial Black", "Comic Sans MS", "Courier New", "Georgia", "Impact",
                              "Times New Roman", "Trebuchet MS", "Verdana"};
    // Each offered family is looked up in the allowed list instead of comparing the two lists,
    // because not every font is installed on every machine.
    for (const QString &family : offered)
        QVERIFY2(allowed.contains(family, Qt::CaseInsensitive), qPrintable(family));
    OvSettings *settings = OvSettings::settings();
    // The choice has to reach both the stored settings, used for new items, and the item itself.
    QCOMPARE(settings->fontPointSize(), 31);
    QCOMPARE(settings->isBoldFont(), true);
    QCOMPARE(mItem->font().pointSize(), 31);
    QVERIFY(mItem->isSelected());
    settings->setBoldFont(false);
}

// As a user does it, through a view: a press on a grouped text makes it the
// group's current member and shows its tool bar, whose bold button formats
// the word pressed; pressing the other member moves the tool bar there.
void tst_OvGraphicsTextItemDelegate::formattingInsideAGroup()
{
    mItem->setPlainText("grouped words");
    mItem->resize(300, 60);
    mItem->setPos(50, 150);
    auto *other = new OvGraphicsTextItem;
    other->setPlainText("other member");
    mScene->addItem(other, true);
    other->resize(300, 60);
    other->setPos(50, 300);
    OvGraphicsGroupContainerItem *group = mScene->createGroup({mItem, other});
    QVERIFY(group);
    mView->resize(800, 600);
    // The scene rectangle matches the view's size and leaves room above the first text, at y =
    // 150, for its tool bar.
    mView->setSceneRect(0, 0, 800, 600);
    mView->show();
    // The clicks below go through the view's viewport, so the window has to be on screen before
    // the first one.
    QVERIFY(QTest::qWaitForWindowExposed(mView));
    // Takes a point in the item's own coordinates. Mapping it through the scene includes the
    // item's position and scale, so the same helper also hits buttons on the scaled tool bar.
    const auto click = [this](QGraphicsItem *item, const QPointF &at) {
        QTest::mouseClick(mView->viewport(), Qt::LeftButton, Qt::NoModifier, mView->mapFromScene(item->mapToScene(at)));
    };

    click(mItem, QPointF(20, 20));
    QVERIFY(group->isSelected());
    QCOMPARE(group->currentItem(), mItem);
    OvGraphicsToolBarItem *toolBar = delegate()->toolBarItem();
    QVERIFY(toolBar->isVisible());
    // The bold button is the second declared.
    DelegateButton *bold = delegate()->toolBarButtons().at(1);
    QVERIFY(bold->isVisible());
    click(bold, bold->boundingRect().center());
    QTextCursor probe(mItem->document());
    probe.setPosition(1);
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Bold));
    // Position 9 reads the "w" of "words". Only the word that was clicked turns bold, not the
    // whole text.
    probe.setPosition(QString("grouped w").size());
    QCOMPARE(probe.charFormat().fontWeight(), int(QFont::Normal));
    // Pressing a button on the tool bar must not count as leaving the member it belongs to.
    QVERIFY(toolBar->isVisible());

    click(other, QPointF(20, 20));
    QCOMPARE(group->currentItem(), other);
    QVERIFY(!toolBar->isVisible());
    QVERIFY(other->delegate()->toolBarItem()->isVisible());
    // Once the group is deselected no member shows its tool bar.
    group->setSelected(false);
    QVERIFY(!other->delegate()->toolBarItem()->isVisible());
    // Deselecting the group also clears its current member, so no stale one is left behind.
    QVERIFY(!group->currentItem());
}

// Supplies main() with an application object, which the widgets need. The moc output is included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_OvGraphicsTextItemDelegate)
#include "tst_OvGraphicsTextItemDelegate.moc"
