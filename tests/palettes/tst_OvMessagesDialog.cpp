/*
 * Tests a tool window that lists messages, one read-only text box each, above a Close button. The
 * tests look its parts up by type with findChildren() and compare their places in the layout, so
 * they depend on the window holding no other text boxes or push buttons. Two tests show it for
 * real: one because Close deletes the window, the other because the height of wrapped text is
 * known only once it is laid out.
 */
#include "palettes/OvMessagesDialog.h"

#include <QLayout>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

// The small window on top that lists messages with a Close button.
class tst_OvMessagesDialog : public QObject
{
    Q_OBJECT

private slots:
    void toolWindowOnTop();
    void oneReadOnlyBoxPerMessage_data();
    void oneReadOnlyBoxPerMessage();
    void closeDeletesTheWindow();
    void messagesShowWhole();
};

void tst_OvMessagesDialog::toolWindowOnTop()
{
    QWidget owner;
    // Not deleted here: the owner on the stack deletes its child at the end of the test.
    auto *dialog = new OvMessagesDialog(QStringLiteral("Warnings"), &owner);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Warnings"));
    // A widget with a parent is normally drawn inside it; the window flags keep this one a window
    // of its own.
    QVERIFY(dialog->isWindow());
    QCOMPARE(dialog->windowType(), Qt::Tool);
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(dialog->testAttribute(Qt::WA_StaticContents));
    QCOMPARE(dialog->width(), 400);
}

void tst_OvMessagesDialog::oneReadOnlyBoxPerMessage_data()
{
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("three") << QStringList{"Page 1: the video is missing.", "Page 2: the widget was left out.",
                                          "The title page has no author."};
    QTest::newRow("one") << QStringList{"One picture could not be read."};
    QTest::newRow("none") << QStringList();
}

void tst_OvMessagesDialog::oneReadOnlyBoxPerMessage()
{
    QFETCH(QStringList, messages);
    OvMessagesDialog dialog(QStringLiteral("Export"), nullptr);
    dialog.setMessages(messages);

    // findChildren() gives children in the order they were added, which the loop matches against
    // the messages.
    const QList<QPlainTextEdit *> boxes = dialog.findChildren<QPlainTextEdit *>();
    const QList<QPushButton *> buttons = dialog.findChildren<QPushButton *>();
    if (messages.isEmpty()) {
        // Nothing to list: no content at all.
        QVERIFY(!dialog.layout());
        QVERIFY(boxes.isEmpty());
        QVERIFY(buttons.isEmpty());
        return;
    }
    // Checked before the loop: a failed QCOMPARE leaves the function, so at(i) cannot run past the
    // messages.
    QCOMPARE(boxes.size(), messages.size());
    for (int i = 0; i < boxes.size(); ++i) {
        // In order, from the top, then the button.
        QCOMPARE(dialog.layout()->indexOf(boxes.at(i)), i);
        QCOMPARE(boxes.at(i)->toPlainText(), messages.at(i));
        QVERIFY(boxes.at(i)->isReadOnly());
        QCOMPARE(boxes.at(i)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(boxes.at(i)->minimumHeight(), 55);
    }
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Close"));
    // The button follows the last box: with three messages the boxes have places 0 to 2 and the
    // button 3.
    QCOMPARE(dialog.layout()->indexOf(buttons.first()), messages.size());
}

void tst_OvMessagesDialog::closeDeletesTheWindow()
{
    // Made with new because closing deletes it, which would be an error for an object on the
    // stack. QPointer turns null when that happens.
    QPointer<OvMessagesDialog> dialog = new OvMessagesDialog(QStringLiteral("Export"), nullptr);
    dialog->setMessages({QStringLiteral("A warning")});
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
    // Keeps the event loop running while it waits, which a deferred deletion needs.
    QTRY_VERIFY(!dialog);
}

void tst_OvMessagesDialog::messagesShowWhole()
{
    // Long messages wrap over several lines: every box shows all of its
    // text without scrolling.
    const QString longMessage = QStringLiteral("Page 3: the shape drawn with the rectangle tool was left out, "
                                               "as the package has no element for it. ")
                                    .repeated(4);
    QPointer<OvMessagesDialog> dialog = new OvMessagesDialog(QStringLiteral("Export"), nullptr);
    // A short message between two long ones, the last twice as long, so one height for all boxes
    // would not do.
    dialog->setMessages({longMessage, QStringLiteral("Short."), longMessage + longMessage});
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.data()));
    for (QPlainTextEdit *box : dialog->findChildren<QPlainTextEdit *>()) {
        QScrollBar *bar = box->verticalScrollBar();
        // A scroll bar whose maximum is 0 has nothing to scroll, so the whole text fits in the
        // box.
        QVERIFY2(bar->maximum() == 0, qPrintable(QStringLiteral("%1 of %2 high, scrolls %3")
                                                     .arg(box->toPlainText().size())
                                                     .arg(box->height())
                                                     .arg(bar->maximum())));
    }
    // There is no parent and Close was not clicked, so nothing else would delete it.
    delete dialog;
}

QTEST_MAIN(tst_OvMessagesDialog)
#include "tst_OvMessagesDialog.moc"
