/*
 * Drives the on-screen keyboard's palette with simulated mouse and enter or leave events inside
 * the test process, and checks its geometry, its signals, the settings it reads and writes, and
 * the keys it types. Around each test and data row, init() builds the layouts, the stored defaults
 * and a main window before the test makes its keyboard, and cleanup() takes them down in reverse.
 * makeKeyboard() hands the palette a recorder as its key injector and leaves a pointer to it in
 * mTyped, where the tests read what their clicks typed. The last test does without the recorder
 * and catches the palette's warning through a message handler instead.
 */
#include "OvRecordingKeyInjector.h"
#include "OvTestEnvironment.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "keyboard/OvKeyButton.h"
#include "keyboard/OvKeyDefinition.h"
#include "keyboard/OvKeyboardButtonImages.h"
#include "keyboard/OvKeyboardLocale.h"
#include "keyboard/OvKeyboardPalette.h"
#include "keyboard/OvLocaleButton.h"
#include "mainwindow/OvMainWindow.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

using Key = OvKeyboardPalette::ControlKey;

// Global because qInstallMessageHandler() takes a plain function, which cannot carry a list of its
// own.
QStringList warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Warnings on other subjects are dropped, so that they cannot upset the count the last test
    // makes.
    if (type == QtWarningMsg && message.contains(QLatin1String("On-screen keyboard")))
        warnings << message;
}

// Press and release go straight to the widget at its centre, so the key needs neither the real
// mouse pointer nor the focus.
void click(QWidget *key)
{
    QTest::mouseClick(key, Qt::LeftButton);
}

} // namespace

// The on-screen keyboard's palette: the places and sizes of its keys, the
// key size and layout it remembers, what a click on a key types and when,
// the keyboard action it follows, and when it counts as being used.
class tst_OvKeyboardPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    // QtTest calls this after a failed test too, so the next test does not inherit the window or
    // the layouts.
    void cleanup();

    // QtTest pairs a _data slot with the test of the same name by that suffix, and runs the test
    // once for each row, with init() and cleanup() around each run.
    void keysInTheirRows_data();
    void keysInTheirRows();
    void keySizeTexts_data();
    void keySizeTexts();
    void aNewKeySizeKeepsTheBottomEdgeAndTheCentre();
    void picturesOfTheKeySizes();
    void theLayoutOfTheLastStart_data();
    void theLayoutOfTheLastStart();
    void theLayoutMenuChoosesAndRemembers();
    void theLayoutMenuShowsOverASeeThroughLayer();
    void aClickTypesOnceWhenReleased();
    void controlKeysTypeAndLeaveTheStateAlone();
    void modifierKeysShowTheirState();
    void theCloseButtonSwitchesTheActionOff();
    void usedFromEnteringUntilLeaving();
    void theWindowNeverTakesTheFocus();
    void withoutKeyInjectionOneWarning();

private:
    // A keyboard whose keys type into the recorder.
    std::unique_ptr<OvKeyboardPalette> makeKeyboard(QWidget *parent = nullptr);

    // Made once for the whole run and reset before each test. Declared before mWindow, it is also
    // destroyed after it.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvMainWindow> mWindow;
    // Not owned: the recorder belongs to the keyboard made last. The pointer is good only while
    // that keyboard lives, and the next makeKeyboard() points it elsewhere.
    OvRecordingKeyInjector *mTyped = nullptr;
};

void tst_OvKeyboardPalette::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
}

void tst_OvKeyboardPalette::init()
{
    // The reset comes first, since the values stored below have to outlast it.
    mEnvironment->reset();
    // Needed before a keyboard is made: the stored number chooses one of these layouts, and the
    // keys point to their definitions in it.
    OvPlatformUtils::initializeKeyboardLayouts();
    OvSettings *settings = OvSettings::settings();
    // The geometry tests count from this size, and layout 0 is the Polish one that tests without a
    // choice of their own expect.
    settings->boardKeyboardPaletteKeyBtnSize->set(QStringLiteral("29x29"));
    settings->boardStartupKeyboardLocale->set(0);
    mWindow = std::make_unique<OvMainWindow>();
    // A borrowed pointer: mWindow stays the owner, and cleanup() has to clear this one before it
    // destroys the window.
    OvApplication::mainWindow = mWindow.get();
}

void tst_OvKeyboardPalette::cleanup()
{
    OvApplication::mainWindow = nullptr;
    mWindow.reset();
    // The keyboards are locals of the tests and gone by now, so no key is left pointing into the
    // layouts.
    OvPlatformUtils::destroyKeyboardLayouts();
}

// The caller owns the keyboard even when it has a parent. Declare the parent before the keyboard,
// so that the keyboard goes first; the other way round, the parent would delete it and the
// unique_ptr would do so again.
std::unique_ptr<OvKeyboardPalette> tst_OvKeyboardPalette::makeKeyboard(QWidget *parent)
{
    auto keyboard = std::make_unique<OvKeyboardPalette>(parent);
    auto recorder = std::make_unique<OvRecordingKeyInjector>();
    // Taken before the move, which leaves recorder empty.
    mTyped = recorder.get();
    keyboard->setKeyInjector(std::move(recorder));
    return keyboard;
}

void tst_OvKeyboardPalette::keysInTheirRows_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QSize>("hint");
    // Key 0, Backspace, Tab, the first key of the Shift row, the right
    // Shift key and the space bar.
    QTest::addColumn<QRect>("first");
    QTest::addColumn<QRect>("backspace");
    QTest::addColumn<QRect>("tab");
    QTest::addColumn<QRect>("shiftRow");
    QTest::addColumn<QRect>("rightShift");
    QTest::addColumn<QRect>("space");
    // A margin of 22 runs round 15 key widths and 5 rows: 15 * 29 + 44 = 479 and 5 * 29 + 44 =
    // 189. Backspace follows 13 keys, at 22 + 13 * 29 = 399. Tab is set in by half a key rounded
    // down, 22 + 14 = 36, and the space bar by three keys, 22 + 87 = 109, for a width of nine.
    QTest::newRow("29x29") << "29x29" << QSize(479, 189) << QRect(22, 22, 29, 29) << QRect(399, 22, 58, 29)
                           << QRect(36, 51, 58, 29) << QRect(94, 109, 29, 29) << QRect(384, 109, 72, 29)
                           << QRect(109, 138, 261, 29);
    QTest::newRow("41x41") << "41x41" << QSize(659, 249) << QRect(22, 22, 41, 41) << QRect(555, 22, 82, 41)
                           << QRect(42, 63, 82, 41) << QRect(124, 145, 41, 41) << QRect(534, 145, 102, 41)
                           << QRect(145, 186, 369, 41);
    // An even width halves without a remainder: the right Shift key, two and a half keys or 40
    // wide, ends at 222 + 40 = 262, just where Backspace does.
    QTest::newRow("16x16") << "16x16" << QSize(284, 124) << QRect(22, 22, 16, 16) << QRect(230, 22, 32, 16)
                           << QRect(30, 38, 32, 16) << QRect(62, 70, 16, 16) << QRect(222, 70, 40, 16)
                           << QRect(70, 86, 144, 16);
}

void tst_OvKeyboardPalette::keysInTheirRows()
{
    QFETCH(QString, size);
    QFETCH(QSize, hint);
    OvSettings::settings()->boardKeyboardPaletteKeyBtnSize->set(size);
    const auto keyboard = makeKeyboard();
    QCOMPARE(keyboard->sizeHint(), hint);
    // The palette has its full size from the start, without being shown or laid out first.
    QCOMPARE(keyboard->size(), hint);
    // QTEST fetches the expected value from the named column itself, so these columns need no
    // QFETCH.
    QTEST(keyboard->keyButton(0)->geometry(), "first");
    QTEST(keyboard->controlButton(Key::Backspace)->geometry(), "backspace");
    QTEST(keyboard->controlButton(Key::Tab)->geometry(), "tab");
    QTEST(keyboard->keyButton(37)->geometry(), "shiftRow");
    QTEST(keyboard->controlButton(Key::RightShift)->geometry(), "rightShift");
    QTEST(keyboard->controlButton(Key::Space)->geometry(), "space");
    // Rows 0, 2 and 3 end where Backspace does, row 1 half a key before.
    const int right = keyboard->controlButton(Key::Backspace)->geometry().right();
    QCOMPARE(keyboard->controlButton(Key::Enter)->geometry().right(), right);
    // Two halves are rounded down in this row, the indent and the key's own width. At 29 it ends
    // at 94 + 290 + 72 = 456, one pixel before Backspace's 457.
    QVERIFY(qAbs(keyboard->controlButton(Key::RightShift)->geometry().right() - right) <= 1);
    const int w = keyboard->keyWidth();
    // The indent took the smaller half of a key, so the larger one is left over at the end: 29 -
    // 14 = 15.
    QCOMPARE(keyboard->keyButton(24)->geometry().right(), right - (w - w / 2));
    // The bottom row starts a key in and ends a key short.
    QCOMPARE(keyboard->controlButton(Key::Alt)->x(), keyboard->keyButton(0)->x() + w);
    QCOMPARE(keyboard->controlButton(Key::Layout)->geometry().right(), right - w);
}

void tst_OvKeyboardPalette::keySizeTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("size");
    // Texts that are not two numbers around a single x give 29x29, which is also the size init()
    // stored.
    QTest::newRow("no x") << "29" << "29x29";
    QTest::newRow("two x") << "29x29x29" << "29x29";
    QTest::newRow("not numbers") << "axb" << "29x29";
    QTest::newRow("empty") << "" << "29x29";
    QTest::newRow("another size") << "41x41" << "41x41";
    // Blanks around the numbers are ignored, and a key need not be square.
    QTest::newRow("spaces") << " 41 x 30 " << "41x30";
    // Width and height are each held between 8 and 200, so 0x3 becomes 8x8 and 9999x300 becomes
    // 200x200.
    QTest::newRow("too small") << "0x3" << "8x8";
    QTest::newRow("too large") << "9999x300" << "200x200";
}

void tst_OvKeyboardPalette::keySizeTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, size);
    const auto keyboard = makeKeyboard();
    keyboard->setKeyButtonSize(text);
    QCOMPARE(keyboard->keyButtonSize(), size);
    const QStringList parts = size.split('x');
    QCOMPARE(keyboard->keyWidth(), parts.at(0).toInt());
    QCOMPARE(keyboard->keyHeight(), parts.at(1).toInt());
    QCOMPARE(keyboard->size(), keyboard->sizeHint());
    QCOMPARE(keyboard->keyButton(0)->size(), QSize(keyboard->keyWidth(), keyboard->keyHeight()));
}

void tst_OvKeyboardPalette::aNewKeySizeKeepsTheBottomEdgeAndTheCentre()
{
    QWidget board;
    board.resize(1200, 900);
    const auto keyboard = makeKeyboard(&board);
    keyboard->move(300, 500);
    board.show();
    keyboard->show();
    const QRect before = keyboard->geometry();
    // Storing the size is enough: the keyboard on the board has followed by the time set()
    // returns, with no events processed in between.
    OvSettings::settings()->boardKeyboardPaletteKeyBtnSize->set(QStringLiteral("41x41"));
    const QRect after = keyboard->geometry();
    // Twelve pixels more per key make 15 * 12 = 180 in width and 5 * 12 = 60 in height. Half the
    // width goes to the left, 300 - 90 = 210, and the whole height goes upwards, 500 - 60 = 440.
    QCOMPARE(after.size(), before.size() + QSize(180, 60));
    QCOMPARE(after.bottom(), before.bottom());
    QCOMPARE(after.left(), before.left() - 90);
    QCOMPARE(after.center().x(), before.center().x());

    // Near the board's edge it grows, then moves back inside.
    keyboard->move(1200 - keyboard->width(), 30);
    OvSettings::settings()->boardKeyboardPaletteKeyBtnSize->set(QStringLiteral("29x29"));
    OvSettings::settings()->boardKeyboardPaletteKeyBtnSize->set(QStringLiteral("41x41"));
    QVERIFY(board.rect().contains(keyboard->geometry()));
}

void tst_OvKeyboardPalette::picturesOfTheKeySizes()
{
    const auto keyboard = makeKeyboard();
    for (const QString &size : {QStringLiteral("29x29"), QStringLiteral("41x41")}) {
        keyboard->setKeyButtonSize(size);
        const OvKeyboardButtonImages *images = keyboard->buttonImages();
        for (bool active : {false, true}) {
            // The three pieces a key is drawn from have to match its height in the passive and the
            // active state alike.
            QCOMPARE(images->left(active).height(), keyboard->keyHeight());
            QCOMPARE(images->centre(active).height(), keyboard->keyHeight());
            QCOMPARE(images->right(active).height(), keyboard->keyHeight());
        }
    }
    // No pictures for this size: the keys show their labels only.
    keyboard->setKeyButtonSize(QStringLiteral("16x16"));
    QVERIFY(keyboard->buttonImages()->left(false).isNull());
    // Grabbing paints the whole palette, so the keys' painting runs with null pictures here.
    QVERIFY(!keyboard->grab().isNull());
}

void tst_OvKeyboardPalette::theLayoutOfTheLastStart_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("localeName");
    QTest::newRow("Swiss French") << 3 << "fr-CH";
    QTest::newRow("Russian") << 5 << "ru";
    // There are six layouts, 0 to 5. A stored number outside them falls back to layout 0, Polish,
    // and must not be used as an index.
    QTest::newRow("beyond the layouts") << 9 << "pl";
    QTest::newRow("negative") << -1 << "pl";
}

void tst_OvKeyboardPalette::theLayoutOfTheLastStart()
{
    QFETCH(int, stored);
    QFETCH(QString, localeName);
    OvSettings::settings()->boardStartupKeyboardLocale->set(stored);
    const auto keyboard = makeKeyboard();
    QCOMPARE(keyboard->currentLocaleName(), localeName);
    int count = 0;
    OvKeyboardLocale *const *layouts = OvPlatformUtils::getKeyboardLayouts(count);
    // Compares pointers: the key refers to the layout's own definition, not to a copy of it.
    QCOMPARE(keyboard->keyButton(30)->keyDefinition(), layouts[keyboard->currentLocale()]->keyAt(30));
}

// Over the desktop the keyboard lies on a layer whose style sheet makes every
// widget under it see-through: the layout menu keeps its own background, on
// which its names can be read.
void tst_OvKeyboardPalette::theLayoutMenuShowsOverASeeThroughLayer()
{
    QWidget layer;
    layer.setStyleSheet(QStringLiteral("QWidget {background-color: rgba(127, 127, 127, 0)}"));
    const auto keyboard = makeKeyboard(&layer);
    QMenu *menu = static_cast<OvLocaleButton *>(keyboard->controlButton(Key::Layout))->localeMenu();
    // The menu is never shown here, so the style sheet and the size that showing would bring are
    // asked for by hand.
    menu->ensurePolished();
    menu->adjustSize();
    QImage shot(menu->size(), QImage::Format_ARGB32);
    // Starting from full transparency, a pixel the menu leaves unpainted keeps alpha 0 and fails
    // the check for 255.
    shot.fill(Qt::transparent);
    menu->render(&shot);
    // The right end of the first entry, beyond its name.
    const QRect entry = menu->actionGeometry(menu->actions().first());
    QCOMPARE(qAlpha(shot.pixel(entry.right() - 2, entry.center().y())), 255);
}

void tst_OvKeyboardPalette::theLayoutMenuChoosesAndRemembers()
{
    const auto keyboard = makeKeyboard();
    keyboard->show();
    QSignalSpy chosen(keyboard.get(), &OvKeyboardPalette::localeChanged);
    QSignalSpy used(keyboard.get(), &OvKeyboardPalette::keyboardActivated);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(keyboard.get(), &enter);
    // controlButton() returns the common button type. The cast is unchecked and holds for the
    // Layout key alone.
    auto *layoutKey = static_cast<OvLocaleButton *>(keyboard->controlButton(Key::Layout));
    QCOMPARE(keyboard->currentLocaleName(), QStringLiteral("pl"));
    QMenu *menu = layoutKey->localeMenu();
    QCOMPARE(menu->actions().size(), 6);
    QCOMPARE(menu->actions().at(4)->text(), QStringLiteral("German"));

    // While the menu is open the mouse is away from the keyboard but still
    // using it; the user chooses Swiss French.
    QTimer::singleShot(0, this, [&]() {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(keyboard.get(), &leave);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(menu->actions().at(3)).center());
    });
    click(layoutKey);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toInt(), 3);
    // Still the one signal from entering: the leave event sent while the menu was open did not end
    // the use.
    QCOMPARE(used.size(), 1);
    QCOMPARE(keyboard->currentLocaleName(), QStringLiteral("fr-CH"));
    QCOMPARE(OvSettings::settings()->boardStartupKeyboardLocale->get().toInt(), 3);
    QCOMPARE(QChar(keyboard->keyButton(12)->keyDefinition()->symbol), QChar(u'^'));

    // The next keyboard starts with it.
    QCOMPARE(makeKeyboard()->currentLocaleName(), QStringLiteral("fr-CH"));
    // Closed without a choice, the menu changes nothing.
    QTimer::singleShot(0, menu, &QMenu::close);
    // The spy keeps its single entry and the layout stays 3, so closing the menu counts neither as
    // a choice nor as a return to the default.
    click(layoutKey);
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(keyboard->currentLocale(), 3);
}

void tst_OvKeyboardPalette::aClickTypesOnceWhenReleased()
{
    const auto keyboard = makeKeyboard();
    keyboard->show();
    OvKeyButton *a = keyboard->keyButton(25);
    QTest::mousePress(a, Qt::LeftButton);
    QVERIFY(mTyped->keys.isEmpty());
    QTest::mouseRelease(a, Qt::LeftButton);
    QCOMPARE(mTyped->keys, QStringList{"a"});

    // Polish Alt, then the space bar, then a: a space and ą.
    click(keyboard->controlButton(Key::Alt));
    // The space bar does not use up Alt. The recorder writes such a key as its code in braces,
    // {32}, and the a after it still becomes ą, which then clears Alt.
    click(keyboard->controlButton(Key::Space));
    click(a);
    QCOMPARE(mTyped->typed(), QStringLiteral("a{32}ą"));
    QVERIFY(!keyboard->state().alt());

    // Released away from the key, the press still counts.
    mTyped->keys.clear();
    QTest::mousePress(a, Qt::LeftButton);
    // The point lies outside the key, but the release is still delivered to the key that was
    // pressed.
    QTest::mouseRelease(a, Qt::LeftButton, {}, QPoint(-50, -50));
    QCOMPARE(mTyped->keys, QStringList{"a"});
}

void tst_OvKeyboardPalette::controlKeysTypeAndLeaveTheStateAlone()
{
    OvSettings::settings()->boardStartupKeyboardLocale->set(2);
    const auto keyboard = makeKeyboard();
    keyboard->show();
    // A dead key, then Backspace: the dead key still waits for the e.
    click(keyboard->keyButton(23));
    click(keyboard->controlButton(Key::LeftShift));
    for (Key key : {Key::Backspace, Key::Tab, Key::Enter, Key::Space})
        click(keyboard->controlButton(key));
    QVERIFY(keyboard->state().shift());
    click(keyboard->keyButton(15));
    QCOMPARE(mTyped->keys, (QStringList{"{8}", "{9}", "{13}", "{32}", "Ê"}));
}

void tst_OvKeyboardPalette::modifierKeysShowTheirState()
{
    OvSettings::settings()->boardStartupKeyboardLocale->set(1);
    const auto keyboard = makeKeyboard();
    keyboard->show();
    OvKeyboardButton *leftShift = keyboard->controlButton(Key::LeftShift);
    OvKeyboardButton *rightShift = keyboard->controlButton(Key::RightShift);
    OvKeyboardButton *capsLock = keyboard->controlButton(Key::CapsLock);
    // Taken before any click, as the picture that Caps Lock has to return to exactly when it is
    // switched off.
    const QImage passive = capsLock->grab().toImage();

    // The two Shift keys share one state: a click on either shows both pressed, and the next
    // letter releases both.
    click(rightShift);
    QVERIFY(leftShift->isPressed());
    QVERIFY(rightShift->isPressed());
    click(keyboard->keyButton(25));
    QVERIFY(!leftShift->isPressed());

    // Caps Lock shows itself pressed until it is pressed again.
    click(capsLock);
    QVERIFY(capsLock->isPressed());
    QVERIFY(capsLock->grab().toImage() != passive);
    click(keyboard->keyButton(25));
    click(keyboard->keyButton(1));
    QVERIFY(capsLock->isPressed());
    click(capsLock);
    QVERIFY(!capsLock->isPressed());
    QCOMPARE(capsLock->grab().toImage(), passive);
    // The first A comes from Shift and the second from Caps Lock, which leaves the digit a 1.
    QCOMPARE(mTyped->typed(), QStringLiteral("AA1"));
}

void tst_OvKeyboardPalette::theCloseButtonSwitchesTheActionOff()
{
    const auto keyboard = makeKeyboard();
    QAction *action = mWindow->actionVirtualKeyboard;
    action->trigger();
    QVERIFY(action->isChecked());
    // True before show() is called: this tells whether the keyboard is switched on, not whether
    // the widget is visible.
    QVERIFY(keyboard->isKeyboardShown());
    keyboard->show();
    // Found by its type alone, so another QPushButton inside the palette could be picked in its
    // place.
    auto *close = keyboard->findChild<QPushButton *>();
    QVERIFY(close && close->isVisible());
    click(close);
    QVERIFY(!action->isChecked());
    QVERIFY(!keyboard->isKeyboardShown());
    // Hiding is the board's: the button itself leaves the palette shown.
    QVERIFY(keyboard->isVisible());

    // showKeyboard without an argument is "off".
    keyboard->showKeyboard(true);
    // Called by name, as a connection would. It succeeds only if the meta-object also lists
    // showKeyboard with its argument left out.
    QVERIFY(QMetaObject::invokeMethod(keyboard.get(), "showKeyboard"));
    QVERIFY(!keyboard->isKeyboardShown());
}

void tst_OvKeyboardPalette::usedFromEnteringUntilLeaving()
{
    QWidget board;
    board.resize(1000, 800);
    const auto keyboard = makeKeyboard(&board);
    board.show();
    keyboard->show();
    QSignalSpy used(keyboard.get(), &OvKeyboardPalette::keyboardActivated);
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(keyboard.get(), &enter);
    QCoreApplication::sendEvent(keyboard.get(), &enter);
    QCOMPARE(used.size(), 1);
    QCOMPARE(used.last().first().toBool(), true);
    QVERIFY(keyboard->isActivated());

    // Dragged by its background, the keyboard is still in use when the
    // mouse leaves it.
    const QPoint background(8, keyboard->height() / 2);
    QTest::mousePress(keyboard.get(), Qt::LeftButton, {}, background);
    QVERIFY(keyboard->isMoving());
    QCoreApplication::sendEvent(keyboard.get(), &leave);
    QCOMPARE(used.size(), 1);
    QTest::mouseRelease(keyboard.get(), Qt::LeftButton, {}, background);

    // With the drag over, leaving ends the use and is reported once; a second leave event adds
    // nothing.
    QCoreApplication::sendEvent(keyboard.get(), &leave);
    QCOMPARE(used.size(), 2);
    QCOMPARE(used.last().first().toBool(), false);
    QCoreApplication::sendEvent(keyboard.get(), &leave);
    QCOMPARE(used.size(), 2);
}

void tst_OvKeyboardPalette::theWindowNeverTakesTheFocus()
{
    const auto keyboard = makeKeyboard();
    QVERIFY(keyboard->isWindow());
    QVERIFY(keyboard->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    QCOMPARE(keyboard->focusPolicy(), Qt::NoFocus);
    // Hidden children are exempt. isVisibleTo() tells what would show if the keyboard did, as the
    // keyboard itself is not shown in this test.
    for (QWidget *child : keyboard->findChildren<QWidget *>())
        QVERIFY2(child->focusPolicy() == Qt::NoFocus || !child->isVisibleTo(keyboard.get()),
                 child->metaObject()->className());

    // Given to a window, it leaves that window's flags as they are.
    QWidget board;
    const auto inside = makeKeyboard(&board);
    QVERIFY(!board.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
}

void tst_OvKeyboardPalette::withoutKeyInjectionOneWarning()
{
    // The offscreen platform has no key injection of its own.
    OvKeyboardPalette keyboard;
    keyboard.show();
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    click(keyboard.controlButton(Key::LeftShift));
    click(keyboard.keyButton(25));
    click(keyboard.controlButton(Key::Enter));
    // Restored before the checks: a failing QCOMPARE returns at once and would leave the handler
    // in place for whatever follows.
    qInstallMessageHandler(previous);
    // The a and Enter both had something to type, yet the warning comes once per keyboard, not
    // once per key.
    QCOMPARE(warnings.size(), 1);
    // The keyboard's own state changes as if the keys had been typed.
    QVERIFY(!keyboard.state().shift());
}

// Creates the application object before the test object, as widgets need. The moc file is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(tst_OvKeyboardPalette)
#include "tst_OvKeyboardPalette.moc"
