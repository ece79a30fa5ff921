/*
 * Feeds key sequences to OvKeyboardState and compares the characters that come out, using the key
 * records of the program's own layouts. A _data slot fills the columns sequence and typed, then
 * check() passes the row to typedBy(), which starts from a fresh state, so no row inherits a
 * modifier or a pending dead key. The layouts are shared by the whole class, and initTestCase()
 * has to set them up before layout() can return one. The last two slots work on the state
 * directly, comparing labels with typed characters and reading the modifiers one by one.
 */
#include "app/OvPlatformUtils.h"
#include "keyboard/OvKeyDefinition.h"
#include "keyboard/OvKeyboardLocale.h"
#include "keyboard/OvKeyboardState.h"

#include <QtTest>

namespace {

// The values are indexes into the array of getKeyboardLayouts(), so their order must match the
// order there. keysShowWhatTheyType() loops from Polish to Russian, so an entry added after
// Russian has to move the end of that loop as well.
enum Layout { Polish, English, French, SwissFrench, German, Russian };

const OvKeyboardLocale *layout(int index)
{
    // The call fills in the count, but the index is not compared with it: callers keep to the
    // Layout values.
    int count = 0;
    OvKeyboardLocale *const *layouts = OvPlatformUtils::getKeyboardLayouts(count);
    return layouts[index];
}

// Presses, in order, the words of the sequence: "shift", "caps", "alt" or
// the number of a character key; returns all it typed.
QString typedBy(int index, const QString &sequence)
{
    OvKeyboardState state;
    QString typed;
    for (const QString &word : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("shift")) {
            state.toggleShift();
        } else if (word == QLatin1String("caps")) {
            state.toggleCapsLock();
        } else if (word == QLatin1String("alt")) {
            state.toggleAlt();
        } else {
            // One press can give no character, one or two: in French "23" gives nothing and a
            // following "14" gives "^z" at once. A word that is no number presses key 0, since
            // toInt() returns 0 for it.
            for (char16_t code : state.press(layout(index)->keyAt(word.toInt())))
                typed += QChar(code);
        }
    }
    return typed;
}

// The column names must match those check() fetches, and the columns must exist before the first
// row is added.
void addColumns()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QString>("typed");
}

} // namespace

// What the keys type from the keyboard's shared state, one table of cases a
// layout: one-shot Shift and Alt, Caps Lock on the keys it acts on, dead
// keys with what they compose and what they type when nothing composes.
class tst_OvKeyboardState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { OvPlatformUtils::initializeKeyboardLayouts(); }
    void cleanupTestCase() { OvPlatformUtils::destroyKeyboardLayouts(); }

    void polish_data();
    void polish() { check(Polish); }
    void english_data();
    void english() { check(English); }
    void french_data();
    void french() { check(French); }
    void swissFrench_data();
    void swissFrench() { check(SwissFrench); }
    void german_data();
    void german() { check(German); }
    void russian_data();
    void russian() { check(Russian); }

    void keysShowWhatTheyType();
    void modifiersLastOneCharacterKeyCapsLockStays();

private:
    void check(int index);
};

void tst_OvKeyboardState::check(int index)
{
    QFETCH(QString, sequence);
    QFETCH(QString, typed);
    QCOMPARE(typedBy(index, sequence), typed);
}

void tst_OvKeyboardState::polish_data()
{
    addColumns();
    QTest::newRow("Alt a") << "alt 25" << "ą";
    QTest::newRow("Alt Shift a") << "alt shift 25" << "Ą";
    QTest::newRow("Caps Alt a") << "caps alt 25" << "Ą";
    QTest::newRow("Alt o, Alt Shift o") << "alt 21 alt shift 21" << "óÓ";
    QTest::newRow("Alt on a key without letter") << "alt 1" << "1";
    QTest::newRow("Alt once") << "alt 25 25" << "ąa";
    QTest::newRow("Caps on the digits") << "caps 1" << "1";
    // Caps Lock and Shift cancel each other on a letter key.
    QTest::newRow("Caps Shift a") << "caps shift 25" << "a";
    QTest::newRow("zażółć gęślą jaźń")
        << "37 25 alt 37 alt 21 alt 33 alt 39 29 alt 15 alt 26 33 alt 25 31 25 alt 38 alt 42"
        << "zażółćgęśląjaźń";
}

void tst_OvKeyboardState::english_data()
{
    addColumns();
    QTest::newRow("Shift once") << "shift 25 25" << "Aa";
    QTest::newRow("Shift twice") << "shift shift 25" << "a";
    QTest::newRow("Caps a stays") << "caps 25 25" << "AA";
    QTest::newRow("Caps Shift a") << "caps shift 25" << "a";
    QTest::newRow("Caps on the digits") << "caps 1 shift 1" << "1!";
    QTest::newRow("Alt changes nothing") << "alt 25 alt shift 1" << "a!";
}

void tst_OvKeyboardState::french_data()
{
    addColumns();
    QTest::newRow("circumflex a") << "23 13" << "â";
    QTest::newRow("circumflex Shift a") << "23 shift 13" << "Â";
    QTest::newRow("diaeresis e") << "shift 23 15" << "ë";
    QTest::newRow("diaeresis y") << "shift 23 18" << "ÿ";
    // The dead key itself uses up the first Shift, so the capital needs one of its own.
    QTest::newRow("diaeresis Shift y: nothing composed") << "shift 23 shift 18" << "¨Y";
    QTest::newRow("circumflex z") << "23 14" << "^z";
    QTest::newRow("circumflex twice") << "23 23" << "^^";
    QTest::newRow("a dead key types nothing yet") << "23" << "";
    QTest::newRow("Alt waits while a dead key does") << "23 alt 15 15" << "êe";
    QTest::newRow("être") << "23 15 17 16 15" << "être";
    // Caps Lock acts like Shift on the digit row here: key 2 gives "2" with it, and adding Shift
    // brings back the unshifted "é".
    QTest::newRow("Caps on every key") << "caps 1 2 shift 2" << "12é";
    QTest::newRow("Caps makes key 23 the diaeresis") << "caps 23 15" << "Ë";
    // Shift cancels Caps Lock on key 23, which leaves the circumflex, and is used up there. Caps
    // Lock alone then makes the e a capital.
    QTest::newRow("Caps Shift makes it the circumflex") << "caps shift 23 15" << "Ê";
}

void tst_OvKeyboardState::swissFrench_data()
{
    addColumns();
    QTest::newRow("circumflex e") << "12 15" << "ê";
    QTest::newRow("grave a") << "shift 12 25" << "à";
    QTest::newRow("diaeresis o") << "24 21" << "ö";
    QTest::newRow("diaeresis y") << "24 38" << "ÿ";
    QTest::newRow("Shift on the diaeresis key is no dead key") << "shift 24" << "!";
    // The second dead key composes nothing with the first, so both signs are typed and none is
    // left pending for the a.
    QTest::newRow("a dead key after a dead key") << "12 24 25" << "^¨a";
    QTest::newRow("Caps on letters only") << "caps 23 34 25" << "èéA";
}

void tst_OvKeyboardState::german_data()
{
    addColumns();
    QTest::newRow("no dead keys") << "0 12 shift 12" << "^`´";
    // Key 0 keeps its "^" under Caps Lock, while the digit and the sharp s give their shifted
    // characters.
    QTest::newRow("Caps on digits and sharp s") << "caps 1 11 0" << "!?^";
    QTest::newRow("Caps on umlauts") << "caps 23 34 35" << "ÜÖÄ";
}

void tst_OvKeyboardState::russian_data()
{
    addColumns();
    // Unlike in the German layout, key 0 holds a letter here, so Caps Lock acts on it.
    QTest::newRow("Caps yo") << "caps 0" << "Ё";
    QTest::newRow("Caps on the digits") << "caps 1" << "1";
    QTest::newRow("Caps Shift a") << "caps shift 28" << "а";
    QTest::newRow("Привет") << "shift 29 30 41 27 17 42" << "Привет";
}

void tst_OvKeyboardState::keysShowWhatTheyType()
{
    // In every layout a key with Alt off shows the character it types, or
    // for a dead key the one it types when nothing composes.
    for (int index = Polish; index <= Russian; ++index) {
        for (int key = 0; key < OvKeyboardLocale::keyCount; ++key) {
            for (bool shifted : {false, true}) {
                OvKeyboardState state;
                if (shifted)
                    state.toggleShift();
                const OvKeyDefinition *record = layout(index)->keyAt(key);
                // The label has to be read before the press, because the press uses up Shift.
                const QString label = state.label(record);
                QVector<char16_t> typed = state.press(record);
                // Nothing typed means that a dead key is now pending. The French key 23 with
                // Shift, for example, is compared by its pending "¨".
                if (typed.isEmpty())
                    typed << state.pendingDeadSymbol().code;
                const QString where = QStringLiteral("layout %1 key %2 shift %3").arg(index).arg(key).arg(shifted);
                QCOMPARE(typed.size(), 1);
                QVERIFY2(label == QString(QChar(typed.first())), qPrintable(where));
            }
        }
    }
}

void tst_OvKeyboardState::modifiersLastOneCharacterKeyCapsLockStays()
{
    OvKeyboardState state;
    state.toggleCapsLock();
    state.toggleShift();
    state.toggleAlt();
    QVERIFY(state.press(nullptr).isEmpty());
    // A key without record ends Shift and Alt all the same.
    QVERIFY(!state.shift());
    QVERIFY(!state.alt());
    QVERIFY(state.capsLock());
    QCOMPARE(state.label(nullptr), QString());

    const OvKeyDefinition *circumflex = layout(French)->keyAt(23);
    // Caps Lock is still on, so this key gives its shifted sign, the diaeresis, and not the
    // circumflex the variable is named after.
    state.press(circumflex);
    QCOMPARE(state.pendingDeadKey(), 2);
    QCOMPARE(QChar(state.pendingDeadSymbol().code), QChar(u'¨'));
    // Diaeresis and z compose nothing, yet the press still has to clear the pending dead key.
    state.press(layout(French)->keyAt(14));
    QCOMPARE(state.pendingDeadKey(), 0);
    QVERIFY(state.pendingDeadSymbol().isEmpty());
    QVERIFY(state.capsLock());
}

QTEST_MAIN(tst_OvKeyboardState)
#include "tst_OvKeyboardState.moc"
