/*
 * Drives a publication dialog by simulated typing and checks when its OK button is enabled, what
 * text it hands back and how it looks at the start. The data rows pair a title and a description
 * with the button state expected after both are typed. Each test works on a fresh dialog, so no
 * text carries over from one to the next.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "OvTestEnvironment.h"
#include "importexport/OvPublicationDlg.h"

class tst_OvPublicationDlg : public QObject
{
    Q_OBJECT

private slots:
    // The text fields follow the keyboard setting.
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }
    void publishFollowsBothFields_data();
    void publishFollowsBothFields();
    void returnsWhatWasTyped();
    void looks();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvPublicationDlg::publishFollowsBothFields_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("both empty") << "" << "" << false;
    QTest::newRow("title only") << "Fractions" << "" << false;
    QTest::newRow("description only") << "" << "For year 5" << false;
    QTest::newRow("both") << "Fractions" << "For year 5" << true;
    // The fields are tested for being empty, with no trimming: one blank as the title and two as
    // the description are enough to enable the button.
    QTest::newRow("blanks count as text") << " " << "  " << true;
}

void tst_OvPublicationDlg::publishFollowsBothFields()
{
    QFETCH(QString, title);
    QFETCH(QString, description);
    QFETCH(bool, enabled);

    OvPublicationDlg dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The fields are found by type alone, so a second line edit or text edit in the dialog could
    // be picked up instead.
    auto *titleField = dialog.findChild<QLineEdit *>();
    auto *descriptionField = dialog.findChild<QTextEdit *>();
    QPushButton *publish = dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
    QVERIFY(titleField && descriptionField && publish);
    // Disabled before any typing, so a button enabled later owes it to the text typed below.
    QVERIFY(!publish->isEnabled());

    QTest::keyClicks(titleField, title);
    descriptionField->setFocus();
    QTest::keyClicks(descriptionField, description);
    QCOMPARE(publish->isEnabled(), enabled);

    // Emptying either field takes the button back.
    if (enabled) {
        // The title is typed again before the description is cleared, so that each field is in
        // turn the only empty one.
        titleField->clear();
        QVERIFY(!publish->isEnabled());
        QTest::keyClicks(titleField, title);
        QVERIFY(publish->isEnabled());
        descriptionField->clear();
        QVERIFY(!publish->isEnabled());
    }
}

void tst_OvPublicationDlg::returnsWhatWasTyped()
{
    OvPublicationDlg dialog;
    // The dialog is not shown here: the key events go straight to the widget given.
    QTest::keyClicks(dialog.findChild<QLineEdit *>(), QStringLiteral("Fractions: halves"));
    auto *descriptionField = dialog.findChild<QTextEdit *>();
    QTest::keyClicks(descriptionField, QStringLiteral("Line one"));
    // Return must start a new line in the description, read back as \n, and not press a button of
    // the dialog.
    QTest::keyClick(descriptionField, Qt::Key_Return);
    QTest::keyClicks(descriptionField, QStringLiteral("line two"));
    QCOMPARE(dialog.title(), QStringLiteral("Fractions: halves"));
    QCOMPARE(dialog.description(), QStringLiteral("Line one\nline two"));
}

void tst_OvPublicationDlg::looks()
{
    OvPublicationDlg dialog(nullptr, "OvPublicationDlg");
    QCOMPARE(dialog.objectName(), QStringLiteral("OvPublicationDlg"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Publish document on the web"));
    QCOMPARE(dialog.size(), QSize(500, 300));
    QDialogButtonBox *buttons = dialog.findChild<QDialogButtonBox *>();
    // The button keeps its standard OK identity under another text, which is how
    // publishFollowsBothFields() finds it.
    QCOMPARE(buttons->button(QDialogButtonBox::Ok)->text(), QStringLiteral("Publish"));
    QVERIFY(buttons->button(QDialogButtonBox::Cancel));
}

QTEST_MAIN(tst_OvPublicationDlg)
#include "tst_OvPublicationDlg.moc"
