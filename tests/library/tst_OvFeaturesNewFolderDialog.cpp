/*
 * Drives the new-folder dialog without showing it: names are handed to isValid() or typed with
 * simulated keys, then the field's colour, the Accept button and the signals are checked. The
 * colour and the button follow the same rule, pink with the button off and white with it on.
 * Accepting or cancelling empties the field, which brings back the pink starting state.
 */
#include "library/OvFeaturesNewFolderDialog.h"

#include "palettes/OvLineEdit.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The library's new-folder box: which names it takes, how it shows a name it
// does not take, and what Accept and Cancel leave behind.
class tst_OvFeaturesNewFolderDialog : public QObject
{
    Q_OBJECT

private slots:
    void names_data();
    void names();
    void typingShowsWhetherTheNameIsTaken();
    void acceptHandsOverTheTrimmedNameAndStartsAfresh();
    void cancelClosesAndStartsAfresh();
};

// Compared with the field's style sheet as whole strings, so even a changed space in the dialog's
// text would fail the tests.
static const QString pink = QStringLiteral("background:#FFB3C8;");
static const QString white = QStringLiteral("background:white;");

void tst_OvFeaturesNewFolderDialog::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("one letter") << "a" << false;
    QTest::newRow("two letters") << "ab" << true;
    QTest::newRow("slash") << "a/b" << false;
    QTest::newRow("colon") << "a:b" << false;
    QTest::newRow("asterisk") << "ab*" << false;
    QTest::newRow("quotation mark") << "a\"b" << false;
    // Unlike the slash, a backslash is allowed in a name.
    QTest::newRow("backslash") << "a\\b" << true;
    QTest::newRow("taken") << "holiday" << false;
    // Taken names are compared with case, so Holiday may stand beside holiday.
    QTest::newRow("taken, other case") << "Holiday" << true;
    // Spaces at the ends are cut off before the name is looked up among the taken ones.
    QTest::newRow("taken, with spaces") << " holiday " << false;
    // The field counts the untrimmed text.
    QTest::newRow("space and a letter") << " a" << true;
    QTest::newRow("empty") << "" << false;
    // Long enough with its two characters, but nothing is left after trimming.
    QTest::newRow("two spaces") << "  " << false;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("dots") << "..." << false;
    // Hidden: the library would not list it again after the next start.
    QTest::newRow("dotted name") << ".ab" << false;
    QTest::newRow("space and a dotted name") << " .ab" << false;
    QTest::newRow("dot inside") << "a.b" << true;
}

void tst_OvFeaturesNewFolderDialog::names()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    OvFeaturesNewFolderDialog dialog;
    // Stands for the names already in the folder; only "holiday" is tried by the table.
    dialog.setFileNameList({"holiday", "school"});
    QCOMPARE(dialog.isValid(name), valid);
}

void tst_OvFeaturesNewFolderDialog::typingShowsWhetherTheNameIsTaken()
{
    OvFeaturesNewFolderDialog dialog;
    dialog.setFileNameList({"ab"});
    // An empty field already counts as not valid, before any typing.
    QCOMPARE(dialog.nameField()->styleSheet(), pink);
    QVERIFY(!dialog.acceptButton()->isEnabled());
    QTest::keyClicks(dialog.nameField(), "a");
    QCOMPARE(dialog.nameField()->styleSheet(), pink);
    // The field now holds "ab", long enough but taken; the "c" that follows makes it free.
    QTest::keyClicks(dialog.nameField(), "b");
    QVERIFY(!dialog.acceptButton()->isEnabled());
    QTest::keyClicks(dialog.nameField(), "c");
    QCOMPARE(dialog.nameField()->styleSheet(), white);
    QVERIFY(dialog.acceptButton()->isEnabled());
    // A character a folder name cannot hold does not even reach the field.
    QTest::keyClicks(dialog.nameField(), "/");
    QCOMPARE(dialog.nameField()->text(), QStringLiteral("abc"));
}

void tst_OvFeaturesNewFolderDialog::acceptHandsOverTheTrimmedNameAndStartsAfresh()
{
    OvFeaturesNewFolderDialog dialog;
    QSignalSpy created(&dialog, &OvFeaturesNewFolderDialog::createNewFolder);
    // Two characters with the space, so Accept is on, yet the name handed over is the single
    // letter "a".
    QTest::keyClicks(dialog.nameField(), " a");
    QVERIFY(dialog.acceptButton()->isEnabled());
    QTest::mouseClick(dialog.acceptButton(), Qt::LeftButton);
    QCOMPARE(created.size(), 1);
    QCOMPARE(created.first().first().toString(), QStringLiteral("a"));
    QCOMPARE(dialog.nameField()->text(), QString());
    QCOMPARE(dialog.nameField()->styleSheet(), pink);
    QVERIFY(!dialog.acceptButton()->isEnabled());
}

void tst_OvFeaturesNewFolderDialog::cancelClosesAndStartsAfresh()
{
    OvFeaturesNewFolderDialog dialog;
    QSignalSpy closed(&dialog, &OvFeaturesNewFolderDialog::closeDialog);
    QSignalSpy created(&dialog, &OvFeaturesNewFolderDialog::createNewFolder);
    QTest::keyClicks(dialog.nameField(), "photos");
    // reject() is called directly instead of clicking Cancel. The name typed was valid, so the
    // missing createNewFolder signal is due to the cancelling.
    dialog.reject();
    QCOMPARE(closed.size(), 1);
    QVERIFY(created.isEmpty());
    QCOMPARE(dialog.nameField()->text(), QString());
    QVERIFY(!dialog.acceptButton()->isEnabled());
}

QTEST_MAIN(tst_OvFeaturesNewFolderDialog)
#include "tst_OvFeaturesNewFolderDialog.moc"
