/*
 * Drives the line edit with hand-made focus events and watches the board's keyboard action and
 * flag. init() gives each test a new checkable action whose toggling sets keyboardActive, so a
 * trigger from the field ends up in that flag. The automatic showing depends on the
 * appAutoShowKeyboard setting, which each test sets first. The last test covers the other duty,
 * taking over the place and looks of a form's line edit.
 */
#include "OvTestEnvironment.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvLineEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// sendEvent() delivers at once, so the field has reacted by the return, and the widget needs
// neither a visible window nor the real focus.
void focus(QWidget *widget, bool in)
{
    QFocusEvent event(in ? QEvent::FocusIn : QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(widget, &event);
}

} // namespace

// The text field that shows and hides the on-screen keyboard with the focus.
class tst_OvLineEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void keyboardFollowsTheFocus_data();
    void keyboardFollowsTheFocus();
    void withoutAKeyboardActionNothingHappens();
    void replacesAFormsLineEdit();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<QAction> mKeyboard;
};

void tst_OvLineEdit::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
}

void tst_OvLineEdit::init()
{
    mEnvironment->reset();
    // The main window's keyboard action shows the keyboard while checked.
    mKeyboard = std::make_unique<QAction>();
    // Only a checkable action changes state when triggered and emits toggled, on which the flag
    // below depends.
    mKeyboard->setCheckable(true);
    connect(mKeyboard.get(), &QAction::toggled, this, [this](bool shown) { mEnvironment->board.keyboardActive = shown; });
    mEnvironment->board.keyboardAction = mKeyboard.get();
}

void tst_OvLineEdit::keyboardFollowsTheFocus_data()
{
    QTest::addColumn<bool>("autoShow");
    QTest::addColumn<bool>("shownBefore");
    // Focus changes: 'a' and 'b' take the focus into the first or second
    // field, 'A' and 'B' take it out of them.
    QTest::addColumn<QString>("focusChanges");
    QTest::addColumn<QString>("shownAfterEach");
    QTest::addColumn<int>("triggers");
    QTest::newRow("off: never touched") << false << false << "aAbB" << "----" << 0;
    QTest::newRow("off, the keyboard shown") << false << true << "aA" << "++" << 0;
    QTest::newRow("on: in shows, out hides") << true << false << "aA" << "+-" << 2;
    QTest::newRow("on: from one field to the other") << true << false << "aAbB" << "+-+-" << 4;
    // Triggering a checked action would hide the keyboard, so taking the focus must do nothing
    // here; only leaving triggers, hence 1.
    QTest::newRow("on, shown already: not shown again") << true << true << "aA" << "+-" << 1;
}

void tst_OvLineEdit::keyboardFollowsTheFocus()
{
    QFETCH(bool, autoShow);
    QFETCH(bool, shownBefore);
    QFETCH(QString, focusChanges);
    QFETCH(QString, shownAfterEach);
    QFETCH(int, triggers);
    OvSettings::settings()->appAutoShowKeyboard->set(autoShow);
    // A change here emits toggled, which brings the board's flag in line, but not triggered. The
    // spy counts only what the fields themselves do.
    mKeyboard->setChecked(shownBefore);
    QWidget dialog;
    auto *first = new OvLineEdit(&dialog);
    auto *second = new OvLineEdit(&dialog);
    QSignalSpy triggered(mKeyboard.get(), &QAction::triggered);

    QString shown;
    for (const QChar change : focusChanges) {
        focus(change.toLower() == QLatin1Char('a') ? first : second, change.isLower());
        shown += mEnvironment->board.keyboardActive ? QLatin1Char('+') : QLatin1Char('-');
    }
    QCOMPARE(shown, shownAfterEach);
    QCOMPARE(triggered.size(), triggers);
}

void tst_OvLineEdit::withoutAKeyboardActionNothingHappens()
{
    OvSettings::settings()->appAutoShowKeyboard->set(true);
    mEnvironment->board.keyboardAction = nullptr;
    OvLineEdit field;
    focus(&field, true);
    focus(&field, false);
    QVERIFY(!mEnvironment->board.keyboardActive);
}

void tst_OvLineEdit::replacesAFormsLineEdit()
{
    OvSettings::settings()->appAutoShowKeyboard->set(false);
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *above = new QLineEdit(&form);
    auto *generated = new QLineEdit(&form);
    layout->addWidget(above);
    layout->addWidget(generated);
    generated->setAlignment(Qt::AlignRight);
    generated->setStyleSheet(QStringLiteral("color: grey;"));
    QPalette palette = generated->palette();
    palette.setColor(QPalette::Base, QColor(10, 20, 30));
    generated->setPalette(palette);
    form.resize(300, 120);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The geometry is final only after the layout has run, so it is read once the form is on
    // screen.
    const QRect geometry = generated->geometry();

    // Made without a parent: replace() has to put it into the form.
    auto *field = new OvLineEdit();
    field->replace(generated);
    QCOMPARE(field->parentWidget(), &form);
    QCOMPARE(field->alignment(), Qt::AlignRight);
    QCOMPARE(field->style(), generated->style());
    QCOMPARE(field->palette().color(QPalette::Base), QColor(10, 20, 30));
    QVERIFY(field->isVisible());
    // The style sheet is the exception: the old field's grey is not taken over.
    QCOMPARE(field->styleSheet(), QStringLiteral("color: black"));
    // In its place: the form's layout holds the new field where the old one was.
    QCOMPARE(layout->indexOf(field), 1);
    QCOMPARE(layout->indexOf(generated), -1);
    QVERIFY(generated->isHidden());
    // The layout places the new field when events are next handled, so the comparison is retried.
    QTRY_COMPARE(field->geometry(), geometry);
}

QTEST_MAIN(tst_OvLineEdit)
#include "tst_OvLineEdit.moc"
