/*
 * Checks a proxy login dialog from the outside: its size, titles, labels and two text fields, and
 * what exec() returns for each button. Each test builds its own dialog, and they share just the
 * environment made before the first of them runs.
 */
#include <QtTest>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "OvTestEnvironment.h"
#include "importexport/OvProxyLoginDlg.h"

class tst_OvProxyLoginDlg : public QObject
{
    Q_OBJECT

private slots:
    // The text fields follow the keyboard setting.
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }
    void looks();
    void answers_data();
    void answers();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
};

void tst_OvProxyLoginDlg::looks()
{
    OvProxyLoginDlg dialog(nullptr, "proxyLogin");
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.objectName(), QStringLiteral("proxyLogin"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Proxy Login"));
    QCOMPARE(dialog.size(), QSize(400, 150));
    // Equal limits mean the user cannot resize the dialog.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());

    // The order of findChildren() is not the order on screen, so the two fields are told apart by
    // their height in the shown dialog.
    const QList<QLineEdit *> fields = dialog.findChildren<QLineEdit *>();
    QCOMPARE(fields.size(), 2);
    // The user name above the password, which hides what is typed.
    QLineEdit *user = fields.at(0)->y() < fields.at(1)->y() ? fields.at(0) : fields.at(1);
    QLineEdit *password = user == fields.at(0) ? fields.at(1) : fields.at(0);
    QCOMPARE(user->echoMode(), QLineEdit::Normal);
    QCOMPARE(password->echoMode(), QLineEdit::Password);
    QStringList labels;
    for (QLabel *label : dialog.findChildren<QLabel *>())
        labels << label->text();
    // Sorted, the labels compare the same in whatever order they were created, while an extra or
    // missing one still fails.
    labels.sort();
    QCOMPARE(labels, (QStringList{"Password:", "Username:"}));
}

void tst_OvProxyLoginDlg::answers_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
}

void tst_OvProxyLoginDlg::answers()
{
    QFETCH(int, button);
    QFETCH(int, result);
    OvProxyLoginDlg dialog;
    // exec() blocks in an event loop of its own, so the click is queued beforehand and arrives
    // once that loop runs.
    QTimer::singleShot(0, &dialog, [&] {
        dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::StandardButton(button))->click();
    });
    QCOMPARE(dialog.exec(), result);
}

QTEST_MAIN(tst_OvProxyLoginDlg)
#include "tst_OvProxyLoginDlg.moc"
