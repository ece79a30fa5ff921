/*
 * Checks the action entry of the teacher guide, alone and as a row of a tree. For the tree tests
 * init() builds a new tree with an add row, addAction() puts entries below it, and tasks() and
 * column() read the tree back by row number, so that the checks see the order the tree really
 * holds. The moves and the removal are made by clicking the entries' own buttons. The tests of
 * loading and saving use a widget without a row.
 */
#include "teacherguide/OvAddItem.h"
#include "teacherguide/OvTGActionColumn.h"
#include "teacherguide/OvTGActionWidget.h"
#include "teacherguide/OvTGAdaptableText.h"
#include "teacherguide/OvTGEntryRow.h"
#include "teacherguide/sTeacherGuideElement.h"

#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

// Lets the pointer travel in a QVariant, which is how QSignalSpy keeps a signal's arguments and
// how value() reads them back.
Q_DECLARE_METATYPE(QTreeWidgetItem *)

// The action entry, and what every entry row shares: the add row, the
// button column and the moves.
class tst_OvTGActionWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void addRowCarriesItsKind();
    void actionRoundTrip_data();
    void actionRoundTrip();
    void newTaskSavesEmpty();
    void buttonColumnSignalsWithAndWithoutItem();
    void movesKeepTheEndsAndTheButtonsWork();
    void closeRemovesTheRow();

private:
    OvTGActionWidget *addAction(const QString &task);
    QStringList tasks() const;
    OvTGActionColumn *column(int row) const;

    // Made anew for each test by init(); mAddRow is a plain pointer that init() sets again
    // together with the tree.
    std::unique_ptr<QTreeWidget> mTree;
    OvAddItem *mAddRow = nullptr;
};

void tst_OvTGActionWidget::init()
{
    mTree.reset(new QTreeWidget);
    // Column 0 holds the entry's widget and column 1 its buttons, which is where tasks() and
    // column() look.
    mTree->setColumnCount(2);
    mAddRow = new OvAddItem("Add an action", eOvTGAddItemType_Action, mTree.get());
    mTree->resize(400, 600);
    mTree->show();
}

void tst_OvTGActionWidget::cleanup()
{
    mTree.reset();
}

// The row comes first because the widget is constructed with it; place() then puts the loaded
// widget into the tree. The owner is the same for all, so entries differ by their task text only.
OvTGActionWidget *tst_OvTGActionWidget::addAction(const QString &task)
{
    QTreeWidgetItem *row = OvTGEntryRow::create(mAddRow);
    auto *action = new OvTGActionWidget(row);
    action->loadElement({{"owner", "0"}, {"task", task}});
    OvTGEntryRow::place(row, action);
    return action;
}

// Lists the tasks from top to bottom. A row without an action widget gives "?", so that a widget
// lost in a move shows up as a failed comparison and not as a null pointer.
QStringList tst_OvTGActionWidget::tasks() const
{
    QStringList list;
    for (int i = 0; i < mAddRow->childCount(); ++i) {
        auto *action = qobject_cast<OvTGActionWidget *>(mTree->itemWidget(mAddRow->child(i), 0));
        list << (action ? action->task()->enteredText() : QString("?"));
    }
    return list;
}

// Looked up afresh at each call, since a moved entry gets new buttons and an older pointer would
// no longer belong to the row.
OvTGActionColumn *tst_OvTGActionWidget::column(int row) const
{
    return qobject_cast<OvTGActionColumn *>(mTree->itemWidget(mAddRow->child(row), 1));
}

void tst_OvTGActionWidget::addRowCarriesItsKind()
{
    QCOMPARE(mAddRow->text(0), QString("Add an action"));
    QCOMPARE(mAddRow->data(0, Qt::UserRole).toInt(), 1);
    QCOMPARE(mAddRow->data(1, Qt::UserRole).toInt(), 1);
    QCOMPARE(mAddRow->data(1, Qt::BackgroundRole).value<QColor>(), QColor(200, 200, 200));
    QCOMPARE(mAddRow->data(0, Qt::FontRole).value<QFont>().pointSize(), 12);
    QVERIFY(!mAddRow->icon(0).isNull());
    QTreeWidgetItem *row = OvTGEntryRow::create(mAddRow);
    // The add row holds its kind, 1, under this role; an entry row must read as 0, which is also
    // what toInt() gives when nothing is stored.
    QCOMPARE(row->data(0, Qt::UserRole).toInt(), 0);
    QCOMPARE(row->parent(), mAddRow);
}

void tst_OvTGActionWidget::actionRoundTrip_data()
{
    QTest::addColumn<QString>("owner");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("saved");
    QTest::newRow("teacher") << "0" << 0 << "0";
    QTest::newRow("student") << "1" << 1 << "1";
    // A null owner leaves the attribute out altogether. Like "x", which is no number, it selects
    // index 0 and is saved as "0".
    QTest::newRow("missing") << QString() << 0 << "0";
    QTest::newRow("not a number") << "x" << 0 << "0";
}

void tst_OvTGActionWidget::actionRoundTrip()
{
    QFETCH(QString, owner);
    QFETCH(int, index);
    QFETCH(QString, saved);
    OvTGActionWidget action(nullptr);
    QMap<QString, QString> attributes{{"task", "Count the pages"}};
    if (!owner.isNull())
        attributes.insert("owner", owner);
    action.loadElement(attributes);
    QCOMPARE(action.owner()->currentIndex(), index);
    QCOMPARE(action.owner()->currentText(), index ? QString("Student") : QString("Teacher"));
    // saveData() hands over a new element that the caller has to delete.
    std::unique_ptr<sTeacherGuideElement> element(action.saveData());
    QCOMPARE(element->name, QString("action"));
    // Comparing the whole map also catches an attribute too many.
    QCOMPARE(element->attributes, (QMap<QString, QString>{{"owner", saved}, {"task", "Count the pages"}}));
}

void tst_OvTGActionWidget::newTaskSavesEmpty()
{
    OvTGActionWidget action(nullptr);
    QCOMPARE(action.task()->toPlainText(), QString("Type task here ...     "));
    QCOMPARE(action.owner()->objectName(), QString("DockPaletteWidgetComboBox"));
    QCOMPARE(action.task()->objectName(), QString("ActionWidgetTaskTextEdit"));
    QVERIFY(action.styleSheet().contains("OvTGAdaptableText"));
    QSignalSpy changed(&action, &OvTGActionWidget::hasChanged);
    action.owner()->setCurrentIndex(1);
    QCOMPARE(changed.count(), 1);
    std::unique_ptr<sTeacherGuideElement> element(action.saveData());
    // The placeholder shown in the field is not saved as a task.
    QCOMPARE(element->attributes.value("task"), QString());
    QCOMPARE(element->attributes.value("owner"), QString("1"));
}

void tst_OvTGActionWidget::buttonColumnSignalsWithAndWithoutItem()
{
    qRegisterMetaType<QTreeWidgetItem *>();
    QTreeWidgetItem item;
    OvTGActionColumn column(&item);
    // One click sends both overloads of the signal, one with the column's item and one without
    // arguments; qOverload picks the one each spy listens to.
    QSignalSpy withItem(&column, qOverload<QTreeWidgetItem *>(&OvTGActionColumn::clickOnUp));
    QSignalSpy without(&column, qOverload<>(&OvTGActionColumn::clickOnUp));
    column.upButton()->click();
    QCOMPARE(withItem.count(), 1);
    QCOMPARE(withItem.first().first().value<QTreeWidgetItem *>(), &item);
    QCOMPARE(without.count(), 1);
    QCOMPARE(column.closeButton()->height(), 16);
}

void tst_OvTGActionWidget::movesKeepTheEndsAndTheButtonsWork()
{
    addAction("first");
    addAction("second");
    addAction("third");
    // Nothing lies above the first entry or below the last, so these two clicks must leave the
    // order alone.
    column(0)->upButton()->click();
    QCOMPARE(tasks(), QStringList({"first", "second", "third"}));
    column(2)->downButton()->click();
    QCOMPARE(tasks(), QStringList({"first", "second", "third"}));
    // Swaps rows 0 and 1: first, second, third becomes second, first, third.
    column(0)->downButton()->click();
    QCOMPARE(tasks(), QStringList({"second", "first", "third"}));
    // The moved entry's new buttons still move it.
    column(1)->downButton()->click();
    QCOMPARE(tasks(), QStringList({"second", "third", "first"}));
    column(2)->upButton()->click();
    QCOMPARE(tasks(), QStringList({"second", "first", "third"}));
    // Row 1 is "first", the entry moved last; being taken out and put back must leave it expanded.
    QVERIFY(mAddRow->child(1)->isExpanded());
    // The widgets taken out go with the next turn of the event loop.
    QTRY_COMPARE(mTree->findChildren<OvTGActionWidget *>().size(), 3);
}

void tst_OvTGActionWidget::closeRemovesTheRow()
{
    addAction("first");
    addAction("second");
    column(0)->closeButton()->click();
    QCOMPARE(tasks(), QStringList({"second"}));
    // The row is gone right after the click, but its widget may live until the event loop has run,
    // so the count is tried repeatedly.
    QTRY_COMPARE(mTree->findChildren<OvTGActionWidget *>().size(), 1);
}

QTEST_MAIN(tst_OvTGActionWidget)
#include "tst_OvTGActionWidget.moc"
