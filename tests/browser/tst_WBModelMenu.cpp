/*
 * Shows menus that fill themselves from an item model and then examines the actions they hold. A
 * test sets up a small model, pops the menu up and hides it again, which leaves the actions of
 * that showing in place to be read, hovered or triggered. Signal spies on the top menu count what
 * a choice or a hover tells, including choices made in a sub-menu. The last test leaves menus
 * aside and compares an eliding label with a plain one pixel by pixel.
 */
#include <QtTest>

#include <QStandardItemModel>

#include "browser/WBModelMenu.h"
#include "browser/WBSqueezeLabel.h"

namespace {

// Qt leaves the roles from UserRole upwards to applications, so these two do not disturb the texts
// of the items.
constexpr int hoverRole = Qt::UserRole + 1;
constexpr int emptyRowRole = Qt::UserRole + 2;

// A menu with an entry of its own above the model's rows.
class MenuWithEntry : public WBModelMenu
{
public:
    using WBModelMenu::WBModelMenu;
    // Null until the menu has been shown once, then the entry made for the latest filling.
    QAction *own = nullptr;

protected:
    bool beforePopulate() override
    {
        own = makeAction(QIcon(), "Own entry", this);
        addAction(own);
        return true;
    }
};

// The parent owns the model; passing the menu keeps the model alive as long as the menu that reads
// it.
QStandardItemModel *rows(int count, QObject *parent)
{
    auto *model = new QStandardItemModel(parent);
    for (int i = 0; i < count; ++i) {
        auto *item = new QStandardItem(QString("row %1").arg(i));
        // The hover text differs from the row's text, so a test can tell which of the two was
        // reported.
        item->setData(QString("hover %1").arg(i), hoverRole);
        model->appendRow(item);
    }
    return model;
}

// The texts of a menu's entries, "-" for a separator and "<title>" for a
// sub-menu.
QStringList entries(const QMenu *menu)
{
    // Reads the actions as they are and fills nothing, so a menu has to be shown before its
    // entries can be compared.
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator())
            texts << "-";
        else if (action->menu())
            texts << "<" + action->text() + ">";
        else
            texts << action->text();
    }
    return texts;
}

int countOf(const QStringList &texts, const QString &text)
{
    return int(std::count(texts.cbegin(), texts.cend(), text));
}

} // namespace

class tst_WBModelMenu : public QObject
{
    Q_OBJECT

private slots:
    void rowsShown_data();
    void rowsShown();
    void longTextsAreElidedInTheMiddle();
    void rowsMarkedAsSeparators();
    void subMenuIsFilledOnceWhenFirstOpened();
    void oneChoiceIsOneActivation();
    void hoverTellsTheHoverRole();
    void ownEntriesTellNothing();
    void squeezeLabelElidesOnlyOnScreen_data();
    void squeezeLabelElidesOnlyOnScreen();

private:
    // Shows the menu as its owner would and closes it again.
    static void showAndClose(QMenu &menu)
    {
        // Unlike exec, popup returns at once and the test goes on. The wait makes sure that the
        // menu was really shown before it is hidden.
        menu.popup(QPoint(10, 10));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.hide();
    }
};

void tst_WBModelMenu::rowsShown_data()
{
    // The first two columns are settings; the third counts the model's rows that appear, without
    // separators, and the last is the separator's index, -1 for none.
    QTest::addColumn<int>("maxRows");
    QTest::addColumn<int>("firstSeparator");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("separatorAt");
    // The limit is the sum of both settings: 7 + (-1) = 6 rows here, 7 + 3 = 10 in the next case
    // with a separator after the first three. A maximum of -1 shows all 20 rows.
    QTest::newRow("default: 7 + (-1)") << 7 << -1 << 6 << -1;
    QTest::newRow("first separator 3") << 7 << 3 << 10 << 3;
    QTest::newRow("no limit") << -1 << -1 << 20 << -1;
}

void tst_WBModelMenu::rowsShown()
{
    QFETCH(int, maxRows);
    QFETCH(int, firstSeparator);
    QFETCH(int, shown);
    QFETCH(int, separatorAt);
    WBModelMenu menu;
    QCOMPARE(menu.maxRows(), 7);
    QCOMPARE(menu.firstSeparator(), -1);
    menu.setModel(rows(20, &menu));
    menu.setMaxRows(maxRows);
    menu.setFirstSeparator(firstSeparator);
    showAndClose(menu);
    QStringList texts = entries(&menu);
    QCOMPARE(texts.indexOf("-"), separatorAt);
    // Without the separator the texts match the model's rows one to one, so with 6 shown the last
    // one is "row 5".
    texts.removeAll("-");
    QCOMPARE(texts.size(), shown);
    QCOMPARE(texts.first(), QString("row 0"));
    QCOMPARE(texts.last(), QString("row %1").arg(shown - 1));

    // Filled afresh at every showing.
    showAndClose(menu);
    // Entries left from the first showing would double the number. With a first separator of 3
    // there are 10 rows and 1 separator, 11 actions both times.
    QCOMPARE(menu.actions().size(), shown + (separatorAt < 0 ? 0 : 1));
}

void tst_WBModelMenu::longTextsAreElidedInTheMiddle()
{
    WBModelMenu menu;
    QStandardItemModel *model = rows(2, &menu);
    const QString longText = "The beginning of a title " + QString(200, 'w') + " and its end";
    model->item(1)->setText(longText);
    menu.setModel(model);
    showAndClose(menu);
    const QFontMetrics metrics(menu.font());
    // The limit follows the menu's font: thirty times the width of its letter m.
    const int width = 30 * metrics.horizontalAdvance(QLatin1Char('m'));
    QCOMPARE(menu.actions().at(0)->text(), QString("row 0"));
    const QString shown = menu.actions().at(1)->text();
    QCOMPARE(shown, metrics.elidedText(longText, Qt::ElideMiddle, width));
    // Both ends of the title survive, which shows that the cut was made in the middle.
    QVERIFY(shown.startsWith("The beginning"));
    QVERIFY(shown.endsWith("its end"));
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(metrics.horizontalAdvance(shown) <= width);
}

void tst_WBModelMenu::rowsMarkedAsSeparators()
{
    WBModelMenu menu;
    QStandardItemModel *model = rows(4, &menu);
    // The mark alone does nothing until the menu is told which role to look at, so the first
    // showing still lists all four rows.
    model->item(2)->setData(true, emptyRowRole);
    menu.setModel(model);
    menu.setMaxRows(-1);
    showAndClose(menu);
    QCOMPARE(entries(&menu), (QStringList{"row 0", "row 1", "row 2", "row 3"}));
    // The separator takes the place of row 2, whose text is no longer shown.
    menu.setSeparatorRole(emptyRowRole);
    showAndClose(menu);
    QCOMPARE(entries(&menu), (QStringList{"row 0", "row 1", "-", "row 3"}));
}

void tst_WBModelMenu::subMenuIsFilledOnceWhenFirstOpened()
{
    WBModelMenu menu;
    QStandardItemModel *model = rows(2, &menu);
    // Only row 1 gets children, and that turns it into a sub-menu.
    for (int i = 0; i < 3; ++i)
        model->item(1)->appendRow(new QStandardItem(QString("child %1").arg(i)));
    menu.setModel(model);
    showAndClose(menu);
    showAndClose(menu);
    QCOMPARE(entries(&menu), (QStringList{"row 0", "<row 1>"}));
    // The sub-menus of earlier showings are gone with them.
    QCOMPARE(menu.findChildren<QMenu *>().size(), 1);
    // A sub-menu stays empty while only its parent is shown; its rows are fetched when it is
    // opened itself.
    QMenu *sub = menu.actions().at(1)->menu();
    QVERIFY(sub->actions().isEmpty());
    // Two openings still give three entries and not six, so the sub-menu is filled by the first
    // opening and kept by the second.
    showAndClose(*sub);
    showAndClose(*sub);
    QCOMPARE(entries(sub), (QStringList{"child 0", "child 1", "child 2"}));
}

void tst_WBModelMenu::oneChoiceIsOneActivation()
{
    QWidget window;
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WBModelMenu menu(&window);
    QStandardItemModel *model = rows(3, &menu);
    model->item(2)->appendRow(new QStandardItem("child"));
    menu.setModel(model);
    QSignalSpy activated(&menu, &WBModelMenu::activated);
    // If each showing added another connection, one choice would later be told several times.
    // Showing the menu three times beforehand would bring that out in the counts below.
    for (int i = 0; i < 3; ++i)
        showAndClose(menu);

    // Chosen with the keyboard: the second row.
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // The first Down selects row 0 and the second row 1, which Return then chooses.
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Down);
    QTest::keyClick(&menu, Qt::Key_Return);
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toModelIndex(), model->index(1, 0));

    // In a sub-menu opened from the menu, which tells of the choice as well.
    activated.clear();
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QMenu *sub = menu.actions().at(2)->menu();
    // Right opens the sub-menu of the active entry, so the entry has to be made active first.
    menu.setActiveAction(menu.actions().at(2));
    QTest::keyClick(&menu, Qt::Key_Right);
    QTRY_VERIFY(sub->isVisible());
    // There is a single child, so Down ends on it whether or not opening the sub-menu had already
    // selected it.
    QTest::keyClick(sub, Qt::Key_Down);
    QTest::keyClick(sub, Qt::Key_Return);
    // The spy listens to the top menu alone, so the choice was passed up from the sub-menu exactly
    // once, with the child's own index.
    QCOMPARE(activated.size(), 1);
    QCOMPARE(activated.first().first().toModelIndex(), model->index(0, 0, model->index(2, 0)));

    // Without the mouse or keyboard, by the action alone.
    activated.clear();
    showAndClose(menu);
    menu.actions().at(0)->trigger();
    QCOMPARE(activated.size(), 1);
}

void tst_WBModelMenu::hoverTellsTheHoverRole()
{
    WBModelMenu menu;
    menu.setModel(rows(3, &menu));
    // QMenu has a hovered signal of its own that carries an action, so the overload with the text
    // must be named.
    QSignalSpy hovered(&menu, qOverload<const QString &>(&WBModelMenu::hovered));
    showAndClose(menu);
    // No hover role has been set yet, so the row's own text is told.
    menu.actions().at(1)->hover();
    QCOMPARE(hovered.size(), 1);
    QCOMPARE(hovered.first().first().toString(), QString("row 1"));
    menu.setHoverRole(hoverRole);
    QCOMPARE(menu.hoverRole(), hoverRole);
    // The menu is shown again after the role has changed, and the hover that follows tells the
    // text of the new role.
    showAndClose(menu);
    menu.actions().at(2)->hover();
    QCOMPARE(hovered.last().first().toString(), QString("hover 2"));
    QCOMPARE(hovered.size(), 2);
}

void tst_WBModelMenu::ownEntriesTellNothing()
{
    MenuWithEntry menu;
    menu.setModel(rows(2, &menu));
    QSignalSpy activated(&menu, &WBModelMenu::activated);
    showAndClose(menu);
    // The entry and a separator come first, so row 1 of the model is action 3, the one triggered
    // further down.
    QCOMPARE(entries(&menu), (QStringList{"Own entry", "-", "row 0", "row 1"}));
    menu.own->trigger();
    QCOMPARE(activated.size(), 0);
    menu.actions().at(3)->trigger();
    QCOMPARE(activated.size(), 1);
    QCOMPARE(countOf(entries(&menu), "Own entry"), 1);
}

void tst_WBModelMenu::squeezeLabelElidesOnlyOnScreen_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::newRow("fits") << "short.pdf" << true;
    QTest::newRow("too wide") << "a-very-long-file-name-of-a-download-" + QString(40, 'x') + ".pdf" << false;
}

void tst_WBModelMenu::squeezeLabelElidesOnlyOnScreen()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    WBSqueezeLabel label;
    label.setText(text);
    label.resize(160, 24);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));

    const QString shown = fits ? text : label.fontMetrics().elidedText(text, Qt::ElideMiddle, label.width());
    // Checks the test data itself: at 160 pixels the short name must fit and the long one must be
    // cut.
    QCOMPARE(shown.contains(QChar(0x2026)), !fits);
    QLabel plain(shown);
    plain.resize(label.size());
    // A plain label given the shortened text must look the same, while text() still returns the
    // whole name.
    QCOMPARE(label.grab().toImage(), plain.grab().toImage());
    QCOMPARE(label.text(), text);

    // Painting once leaves nothing to paint again.
    int paints = 0;
    // Counts the paint events and returns false, so they still reach the label and it is painted
    // as usual.
    struct Counter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    label.installEventFilter(&counter);
    // One repaint is asked for and a second is tolerated. A label that set its text while painting
    // would ask for a new paint each time and pass that number within the 300 ms.
    label.update();
    QTest::qWait(300);
    QVERIFY2(paints <= 2, qPrintable(QString::number(paints)));
}

QTEST_MAIN(tst_WBModelMenu)
#include "tst_WBModelMenu.moc"
