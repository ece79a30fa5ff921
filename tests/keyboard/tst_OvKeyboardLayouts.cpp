/*
 * Builds the registry of keyboard layouts through OvPlatformUtils and compares names, codes, flags
 * and key tables with literals written out here. Each test builds the registry itself and
 * cleanup() destroys it, so no test sees the layouts of another. The data rows name a layout by
 * its position in the registry and a key by its position in the table, so a change to either order
 * shifts what the rows mean. The first test pins down the order of the layouts on which the others
 * rely.
 */
#include "app/OvPlatformUtils.h"
#include "keyboard/OvKeyDefinition.h"
#include "keyboard/OvKeyboardLocale.h"

#include <QTranslator>
#include <QtTest>

namespace {

// Translates one name of the layout menu, as an interface language would.
class OneNameTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (QLatin1String(context) == QLatin1String("OvPlatformUtils")
            && QLatin1String(sourceText) == QLatin1String("Swiss French"))
            return QStringLiteral("Suisse romande");
        // A null string tells Qt that this translator has no entry, and the source text is used in
        // the end.
        return QString();
    }
    // No translation file is loaded, so the base class would report that there is nothing to
    // translate.
    bool isEmpty() const override { return false; }
};

// Needs the registry built beforehand and an index from 0 up; past the last layout it gives null.
const OvKeyboardLocale *layout(int index)
{
    int count = 0;
    OvKeyboardLocale *const *layouts = OvPlatformUtils::getKeyboardLayouts(count);
    return layouts && index < count ? layouts[index] : nullptr;
}

} // namespace

// The six layouts of the on-screen keyboard as the program registers them at
// start, and their key tables: what each key shows and types plain, shifted,
// with Alt and after a dead key.
class tst_OvKeyboardLayouts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test and each data row. Since a registry already built is
    // kept, one left over would give the names test the untranslated names of an earlier run.
    void cleanup() { OvPlatformUtils::destroyKeyboardLayouts(); }

    void theSixLayoutsInTheirOrder();
    void namesTakeTheInterfaceLanguageTheLayoutCodesDoNot();
    void keysOfEveryLayout_data();
    void keysOfEveryLayout();
    void altLettersAndDeadKeys_data();
    void altLettersAndDeadKeys();
};

void tst_OvKeyboardLayouts::theSixLayoutsInTheirOrder()
{
    OvPlatformUtils::initializeKeyboardLayouts();
    int count = 0;
    OvKeyboardLocale *const *layouts = OvPlatformUtils::getKeyboardLayouts(count);
    QVERIFY(layouts);
    QCOMPARE(count, 6);
    const QStringList names{"Polish", "English", "French", "Swiss French", "German", "Russian"};
    const QStringList codes{"pl", "en", "fr", "fr-CH", "de", "ru"};
    for (int i = 0; i < count; ++i) {
        QCOMPARE(layouts[i]->name(), names.at(i));
        QCOMPARE(layouts[i]->localeName(), codes.at(i));
        // The pixmap is null when the flag's image cannot be loaded, so this also checks that the
        // icons are found.
        QVERIFY2(!layouts[i]->icon().pixmap(16, 16).isNull(), qPrintable(codes.at(i)));
    }
    // French and Swiss French share the flag.
    QCOMPARE(layouts[2]->icon().pixmap(16, 16).toImage(), layouts[3]->icon().pixmap(16, 16).toImage());
    // Two different flags have to differ, or the equality above would also hold for icons that all
    // look alike.
    QVERIFY(layouts[0]->icon().pixmap(16, 16).toImage() != layouts[5]->icon().pixmap(16, 16).toImage());
    // A key record is its table's entry: layouts share none.
    QCOMPARE(layouts[1]->keyAt(46), layouts[1]->keyAt(0) + 46);
    // Key 25 is the letter a in both layouts, but Polish adds an Alt letter to it. The addresses
    // are compared here, not the contents.
    QVERIFY(layouts[0]->keyAt(25) != layouts[1]->keyAt(25));
    // Built twice, the registry stays the one built first.
    OvPlatformUtils::initializeKeyboardLayouts();
    // The same address has to come back: pointers handed out before a second call stay those of
    // the registry.
    QCOMPARE(OvPlatformUtils::getKeyboardLayouts(count), layouts);
}

void tst_OvKeyboardLayouts::namesTakeTheInterfaceLanguageTheLayoutCodesDoNot()
{
    OneNameTranslator translator;
    // Has to come before the registry is built, as the names are translated while building. The
    // translator is removed again before the checks, which shows that the names are stored and not
    // looked up on each call.
    QCoreApplication::installTranslator(&translator);
    OvPlatformUtils::initializeKeyboardLayouts();
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(layout(3)->name(), QStringLiteral("Suisse romande"));
    QCOMPARE(layout(3)->localeName(), QStringLiteral("fr-CH"));
    QCOMPARE(layout(2)->name(), QStringLiteral("French"));
}

void tst_OvKeyboardLayouts::keysOfEveryLayout_data()
{
    // Keys 0 to 46 as the layouts' tables list them: the plain and the
    // shifted characters, and 'x' where Caps Lock acts on the key.
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("shifted");
    QTest::addColumn<QString>("capsLock");
    // A character's place is its key's index: the digit row is 0 to 12, q to p are 13 to 22, a to
    // l 25 to 33 and z to m 37 to 43.
    const QString english = QStringLiteral("`1234567890-=qwertyuiop[]asdfghjkl;'\\zxcvbnm,./");
    const QString englishShifted = QStringLiteral("~!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"|ZXCVBNM<>?");
    const QString englishCaps = QStringLiteral(".............xxxxxxxxxx..xxxxxxxxx...xxxxxxx...");
    QTest::newRow("Polish") << 0 << english << englishShifted << englishCaps;
    QTest::newRow("English") << 1 << english << englishShifted << englishCaps;
    // Caps Lock acts on all 47 keys here, digits and signs included.
    QTest::newRow("French") << 2 << QStringLiteral("²&é\"'(-è_çà)=azertyuiop^$qsdfghjklmù*wxcvbn,;:!")
                            << QStringLiteral("²1234567890°+AZERTYUIOP¨£QSDFGHJKLM%µWXCVBN?./§")
                            << QString(47, QLatin1Char('x'));
    // The < key at 37 moves the bottom row up by one, so y to m are 38 to 44. The accented keys at
    // 23, 34 and 35 are not under Caps Lock.
    QTest::newRow("Swiss French") << 3 << QStringLiteral("§1234567890'^qwertzuiopè¨asdfghjkléà$<yxcvbnm,.")
                                  << QStringLiteral("°+\"*ç%&/()=?`QWERTZUIOPü!ASDFGHJKLöä£>YXCVBNM;:")
                                  << QStringLiteral(".............xxxxxxxxxx..xxxxxxxxx....xxxxxxx..");
    QTest::newRow("German") << 4 << QStringLiteral("^1234567890ß`qwertzuiopü+asdfghjklöä'yxcvbnm,._")
                            << QStringLiteral("°!\"§$%&/()=?´QWERTZUIOPÜ*ASDFGHJKLÖÄ#YXCVBNM;:-")
                            << QStringLiteral(".xxxxxxxxxxx.xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx.");
    QTest::newRow("Russian") << 5 << QStringLiteral("ё1234567890-=йцукенгшщзхъфывапролджэ\\ячсмитьбю.")
                             << QStringLiteral("Ё!\"№;%:?*()_+ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭ/ЯЧСМИТЬБЮ,")
                             << QStringLiteral("x............xxxxxxxxxxxxxxxxxxxxxxx.xxxxxxxxx.");
}

void tst_OvKeyboardLayouts::keysOfEveryLayout()
{
    QFETCH(int, index);
    QFETCH(QString, plain);
    QFETCH(QString, shifted);
    QFETCH(QString, capsLock);
    OvPlatformUtils::initializeKeyboardLayouts();
    QString symbols;
    QString shiftedSymbols;
    QString flags;
    QString typed;
    QString typedShifted;
    // Gathering the keys into strings makes a failure show the whole layout, and ties keyCount to
    // the 47 characters of each row.
    for (int i = 0; i < OvKeyboardLocale::keyCount; ++i) {
        const OvKeyDefinition *key = layout(index)->keyAt(i);
        symbols += QChar(key->symbol);
        shiftedSymbols += QChar(key->shiftedSymbol);
        flags += key->capsLockFlag ? QLatin1Char('x') : QLatin1Char('.');
        typed += QChar(key->codes[0].code);
        typedShifted += QChar(key->codes[1].code);
    }
    QCOMPARE(symbols, plain);
    QCOMPARE(shiftedSymbols, shifted);
    QCOMPARE(flags, capsLock);
    // What the key shows is what it types.
    QCOMPARE(typed, plain);
    QCOMPARE(typedShifted, shifted);
}

void tst_OvKeyboardLayouts::altLettersAndDeadKeys_data()
{
    // One key: its Alt labels, its dead-key numbers and the ten slots it
    // types ("-" for an empty one).
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("altLabels");
    QTest::addColumn<int>("deadKey");
    QTest::addColumn<int>("shiftedDeadKey");
    QTest::addColumn<QString>("codeSlots");
    // The slots are pairs of plain and shifted: 0 and 1 without Alt, 2 and 3 with Alt, then one
    // pair for each dead key. In these rows dead key n fills slots 2n+2 and 2n+3, so in French the
    // number 2, the diaeresis, turns a into the ä of slot 6. The number 0 marks a key that is not
    // dead.
    QTest::newRow("Polish a") << 0 << 25 << "ąĄ" << 0 << 0 << "aAąĄ------";
    QTest::newRow("Polish o") << 0 << 21 << "óÓ" << 0 << 0 << "oOóÓ------";
    QTest::newRow("Polish n") << 0 << 42 << "ńŃ" << 0 << 0 << "nNńŃ------";
    // A key without an Alt letter repeats its plain and shifted characters in slots 2 and 3.
    QTest::newRow("Polish digit 1") << 0 << 1 << "1!" << 0 << 0 << "1!1!------";
    QTest::newRow("English a") << 1 << 25 << "aA" << 0 << 0 << "aAaA------";
    QTest::newRow("French circumflex") << 2 << 23 << "^¨" << 1 << 2 << "^¨^¨------";
    QTest::newRow("French a") << 2 << 13 << "aA" << 0 << 0 << "aAaAâÂäÄ--";
    QTest::newRow("French y") << 2 << 18 << "yY" << 0 << 0 << "yYyY--ÿ---";
    QTest::newRow("French z") << 2 << 14 << "zZ" << 0 << 0 << "zZzZ------";
    QTest::newRow("Swiss circumflex") << 3 << 12 << "^`" << 1 << 2 << "^`^`------";
    // The numbers belong to the layout: the diaeresis is 3 here and 2 in French, so ÿ stands in
    // slot 8 here and in slot 6 there.
    QTest::newRow("Swiss diaeresis") << 3 << 24 << "¨!" << 3 << 0 << "¨!¨!------";
    QTest::newRow("Swiss a") << 3 << 25 << "aA" << 0 << 0 << "aAaAâÂàÀäÄ";
    QTest::newRow("Swiss e") << 3 << 15 << "eE" << 0 << 0 << "eEeEêÊèÈëË";
    QTest::newRow("Swiss y") << 3 << 38 << "yY" << 0 << 0 << "yYyY----ÿ-";
    // The signs look like accents, but both numbers are 0: they are typed at once.
    QTest::newRow("German grave") << 4 << 12 << "`´" << 0 << 0 << "`´`´------";
    QTest::newRow("Russian yo") << 5 << 0 << "ёЁ" << 0 << 0 << "ёЁёЁ------";
}

void tst_OvKeyboardLayouts::altLettersAndDeadKeys()
{
    QFETCH(int, index);
    QFETCH(int, key);
    QFETCH(QString, altLabels);
    QFETCH(int, deadKey);
    QFETCH(int, shiftedDeadKey);
    QFETCH(QString, codeSlots);
    OvPlatformUtils::initializeKeyboardLayouts();
    const OvKeyDefinition *record = layout(index)->keyAt(key);
    QCOMPARE(QString(QChar(record->altLabel)) + QChar(record->shiftedAltLabel), altLabels);
    QCOMPARE(record->deadKey, deadKey);
    QCOMPARE(record->shiftedDeadKey, shiftedDeadKey);
    QString codes;
    // Goes through all the slots, so the comparison also checks that there are ten of them, the
    // length of each expected string.
    for (const OvKeyCode &slot : record->codes)
        codes += slot.isEmpty() ? QChar(QLatin1Char('-')) : QChar(slot.code);
    QCOMPARE(codes, codeSlots);
}

// The icons' pixmaps need a GUI application, which QTEST_MAIN creates and the guiless variant does
// not.
QTEST_MAIN(tst_OvKeyboardLayouts)
#include "tst_OvKeyboardLayouts.moc"
