/*
 * Drives the dialog in two ways, by handing it a name through the field and its change handler,
 * and by real key strokes, then reads back the button, the field's style and the result. The known
 * names come in through the constructor or setFileNameAndList, and each later text is judged
 * against them. The button has three states: a taken name offers a replacement, a free one a plain
 * acceptance, and an unusable one disables it.
 */
#include "documents/OvDocumentReplaceDialog.h"
#include "palettes/OvLineEdit.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The question asked when a new document's name is taken in its folder:
// what the field and the button show for each name, and what accepting and
// cancelling leave.
class tst_OvDocumentReplaceDialog : public QObject
{
    Q_OBJECT

private slots:
    void buttonAndFieldFollowTheName_data();
    void buttonAndFieldFollowTheName();
    void opensOnTheTakenName();
    void cancellingEmptiesTheField();
};

void tst_OvDocumentReplaceDialog::buttonAndFieldFollowTheName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("buttonText");
    QTest::addColumn<QString>("fieldStyle");
    QTest::newRow("taken") << "Lesson" << true << "Replace" << "background:#FFB3C8;";
    // Blanks around a name do not count: "  Lesson " is judged as "Lesson", which is taken. The
    // next row shows that case does count, so "lesson" is free.
    QTest::newRow("taken with blanks") << "  Lesson " << true << "Replace" << "background:#FFB3C8;";
    QTest::newRow("other case") << "lesson" << true << "Accept" << "background:white;";
    QTest::newRow("free") << "Lesson 2" << true << "Accept" << "background:white;";
    // Disabled rows carry a null text because the test skips the text comparison for them; only
    // the disabled state and the pink field matter.
    QTest::newRow("empty") << "" << false << QString() << "background:#FFB3C8;";
    QTest::newRow("blanks only") << "   " << false << QString() << "background:#FFB3C8;";
    QTest::newRow("colon") << "a:b" << false << QString() << "background:#FFB3C8;";
    QTest::newRow("slash") << "a/b" << false << QString() << "background:#FFB3C8;";
}

void tst_OvDocumentReplaceDialog::buttonAndFieldFollowTheName()
{
    QFETCH(QString, typed);
    QFETCH(bool, enabled);
    QFETCH(QString, buttonText);
    QFETCH(QString, fieldStyle);
    OvDocumentReplaceDialog dialog("Lesson", {"Lesson", "Other"});
    dialog.lineEdit()->setText(typed);
    // QLineEdit emits textChanged only if its text differs from before, so the direct call makes
    // the judgement run for each row, even when the field already held that name.
    dialog.reactOnTextChanged(typed);
    QCOMPARE(dialog.acceptButton()->isEnabled(), enabled);
    if (enabled)
        QCOMPARE(dialog.acceptButton()->text(), buttonText);
    QCOMPARE(dialog.lineEdit()->styleSheet(), fieldStyle);
}

void tst_OvDocumentReplaceDialog::opensOnTheTakenName()
{
    OvDocumentReplaceDialog dialog("Lesson", {"Lesson"});
    QCOMPARE(dialog.styleSheet(), QString("background:white;"));
    QCOMPARE(dialog.acceptButton()->text(), QString("Replace"));
    QVERIFY(dialog.acceptButton()->isEnabled());
    QCOMPARE(dialog.labelTextWithName("Lesson"),
             QString("The name Lesson is already used.\nKeeping this name will replace the document.\n"
                     "Providing a new name will create a new document."));
    // What the user types is judged as it is typed.
    dialog.show();
    dialog.lineEdit()->setFocus();
    // With everything selected, the first key replaces the old name, so the field ends as "New
    // one" and not as an addition to "Lesson".
    dialog.lineEdit()->selectAll();
    QTest::keyClicks(dialog.lineEdit(), "New one");
    QCOMPARE(dialog.acceptButton()->text(), QString("Accept"));
    QCOMPARE(dialog.lineEdit()->styleSheet(), QString("background:white;"));
    dialog.acceptButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.lineEditText(), QString("New one"));
}

void tst_OvDocumentReplaceDialog::cancellingEmptiesTheField()
{
    OvDocumentReplaceDialog dialog("Lesson", {"Lesson"});
    QSignalSpy closed(&dialog, &OvDocumentReplaceDialog::closeDialog);
    dialog.show();
    dialog.reject();
    QCOMPARE(closed.count(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.lineEditText().isEmpty());
    // The emptied dialog can be used again: new names refill the field and select the text, so
    // typing replaces it.
    dialog.setFileNameAndList("Other", {"Other"});
    QCOMPARE(dialog.lineEditText(), QString("Other"));
    QCOMPARE(dialog.lineEdit()->selectedText(), QString("Other"));
}

// QTEST_MAIN supplies the QApplication that widgets need; the moc include follows because the
// Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_OvDocumentReplaceDialog)
#include "tst_OvDocumentReplaceDialog.moc"
