/*
 * Drives three palettes with simulated keys and mouse releases and reads the outcome from a signal
 * spy, from visibility and from child widgets found by type or label text. Confirmation is tried
 * on each of the three through makePalette, while the remaining tests make the palette they need
 * themselves. Tests that look at hiding or at positions show the palette and wait for its window
 * first.
 */
#include "palettes/OvLineEdit.h"
#include "scene/OvCellPropertiesPalette.h"
#include "scene/OvCreateHyperLinkPalette.h"
#include "scene/OvCreateTablePalette.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

#include <memory>

// The three palettes behave the same; each row makes one of them.
static std::unique_ptr<OvTextSubPalette> makePalette(const QString &kind)
{
    // A kind other than "cell" and "link" falls through to the table palette, so a new kind needs
    // its own branch here.
    if (kind == "cell")
        return std::make_unique<OvCellPropertiesPalette>();
    if (kind == "link")
        return std::make_unique<OvCreateHyperLinkPalette>();
    return std::make_unique<OvCreateTablePalette>();
}

class tst_OvTextSubPalettes : public QObject
{
    Q_OBJECT

private slots:
    void confirmation_data();
    void confirmation();
    void closePicture_data();
    void closePicture();
    void escapeCloses();
    void spinBoxesStayAboveZero();
    void tableRowsInOrder();
    void linkFields();
};

void tst_OvTextSubPalettes::confirmation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    for (const char *kind : {"cell", "link", "table"}) {
        QTest::addRow("%s return", kind) << kind << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        // The modifier goes with the key because a real keypad sends it, so a handler that accepts
        // Enter only without modifiers fails this row.
        QTest::addRow("%s keypad enter", kind) << kind << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
    }
}

void tst_OvTextSubPalettes::confirmation()
{
    QFETCH(QString, kind);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    auto palette = makePalette(kind);
    // The spy counts over the whole test: 1 after the key, 2 after the button, and still 2 after a
    // letter key.
    QSignalSpy spy(palette.get(), &OvTextSubPalette::validationRequired);
    QTest::keyClick(palette.get(), Qt::Key(key), modifiers);
    QCOMPARE(spy.count(), 1);
    QPushButton *validate = palette->findChild<QPushButton *>();
    QVERIFY(validate);
    QCOMPARE(validate->text(), QString("Validate"));
    validate->click();
    QCOMPARE(spy.count(), 2);
    // Any other key is left alone.
    QTest::keyClick(palette.get(), Qt::Key_A);
    QCOMPARE(spy.count(), 2);
}

void tst_OvTextSubPalettes::closePicture_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hidden");
    // The close picture covers pixels 0 to 25 each way, so 25 is the last one that closes and 26
    // the first that does not, on either axis.
    QTest::newRow("inside, last pixel") << QPoint(25, 25) << true;
    QTest::newRow("right of it") << QPoint(26, 0) << false;
    QTest::newRow("below it") << QPoint(0, 26) << false;
}

void tst_OvTextSubPalettes::closePicture()
{
    QFETCH(QPoint, point);
    QFETCH(bool, hidden);
    OvCreateTablePalette palette;
    // A window that was never shown also counts as hidden, so without this the closing row would
    // pass whatever the release did.
    palette.show();
    QVERIFY(QTest::qWaitForWindowExposed(&palette));
    QTest::mouseRelease(&palette, Qt::LeftButton, Qt::NoModifier, point);
    QCOMPARE(palette.isHidden(), hidden);
}

void tst_OvTextSubPalettes::escapeCloses()
{
    OvCellPropertiesPalette palette;
    palette.show();
    QVERIFY(QTest::qWaitForWindowExposed(&palette));
    QTest::keyClick(&palette, Qt::Key_Escape);
    QVERIFY(palette.isHidden());
}

void tst_OvTextSubPalettes::spinBoxesStayAboveZero()
{
    OvCellPropertiesPalette cell;
    QCOMPARE(cell.cellWidth(), 1);
    cell.setCellWidth(0);
    QCOMPARE(cell.cellWidth(), 1);
    // Shows that the 1 above is a lower limit and not a setter without effect.
    cell.setCellWidth(33);
    QCOMPARE(cell.cellWidth(), 33);

    OvCreateTablePalette table;
    QCOMPARE(table.columns(), 1);
    QCOMPARE(table.lines(), 1);
    for (QSpinBox *box : table.findChildren<QSpinBox *>()) {
        // QSpinBox pulls a value into its range, so -4 coming back as 1 proves the minimum.
        box->setValue(-4);
        QCOMPARE(box->value(), 1);
    }
}

void tst_OvTextSubPalettes::tableRowsInOrder()
{
    OvCreateTablePalette palette;
    palette.show();
    QVERIFY(QTest::qWaitForWindowExposed(&palette));
    QLabel *columns = nullptr;
    QLabel *lines = nullptr;
    // Labels are matched by their exact text, the space before the colon included; a changed
    // caption leaves its pointer null and fails the check below.
    for (QLabel *label : palette.findChildren<QLabel *>()) {
        if (label->text() == "Number of columns :")
            columns = label;
        if (label->text() == "Number of lines :")
            lines = label;
    }
    QVERIFY(columns && lines);
    QVERIFY(columns->y() < lines->y());
    // The margin is the close picture's width on every side.
    QVERIFY(columns->x() >= 26 && columns->y() >= 26);
}

void tst_OvTextSubPalettes::linkFields()
{
    OvCreateHyperLinkPalette palette;
    QCOMPARE(palette.findChildren<OvLineEdit *>().size(), 2);
    // The two values differ, so fields mixed up between setters and getters would show.
    palette.setUrl("example.org");
    palette.setText("Ex");
    QCOMPARE(palette.url(), QString("example.org"));
    QCOMPARE(palette.text(), QString("Ex"));
}

QTEST_MAIN(tst_OvTextSubPalettes)
#include "tst_OvTextSubPalettes.moc"
