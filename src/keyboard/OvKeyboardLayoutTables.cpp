#include "keyboard/OvKeyboardLayoutTables.h"

namespace OvKeyboardLayoutTables {

namespace {

constexpr int keyCount = OvKeyboardLocale::keyCount;

// A table from the plain and the shifted characters of the 47 keys, row
// after row, and their caps-lock flags ('x' for a key that Caps Lock
// shifts). The lengths are checked by the compiler.
constexpr Table table(const char16_t (&plain)[keyCount + 1], const char16_t (&shifted)[keyCount + 1],
                      const char (&capsLock)[keyCount + 1])
{
    Table keys{};
    for (int i = 0; i < keyCount; ++i)
        keys[i] = OvKeyDefinition::key(plain[i], shifted[i], capsLock[i] == 'x');
    return keys;
}

constexpr Table englishTable()
{
    return table(u"`1234567890-=" u"qwertyuiop[]" u"asdfghjkl;'\\" u"zxcvbnm,./",
                 u"~!@#$%^&*()_+" u"QWERTYUIOP{}" u"ASDFGHJKL:\"|" u"ZXCVBNM<>?",
                 "............." "xxxxxxxxxx.." "xxxxxxxxx..." "xxxxxxx...");
}

// The English keys, with the Polish letters on Alt.
constexpr Table polishTable()
{
    Table keys = englishTable();
    keys[15] = keys[15].withAlt(u'ę', u'Ę');
    keys[21] = keys[21].withAlt(u'ó', u'Ó');
    keys[25] = keys[25].withAlt(u'ą', u'Ą');
    keys[26] = keys[26].withAlt(u'ś', u'Ś');
    keys[33] = keys[33].withAlt(u'ł', u'Ł');
    keys[37] = keys[37].withAlt(u'ż', u'Ż');
    keys[38] = keys[38].withAlt(u'ź', u'Ź');
    keys[39] = keys[39].withAlt(u'ć', u'Ć');
    keys[42] = keys[42].withAlt(u'ń', u'Ń');
    return keys;
}

// Key 23 is the circumflex (dead key 1) and, shifted, the diaeresis (2).
constexpr Table frenchTable()
{
    Table keys = table(u"²&é\"'(-è_çà)=" u"azertyuiop^$" u"qsdfghjklmù*" u"wxcvbn,;:!",
                       u"²1234567890°+" u"AZERTYUIOP¨£" u"QSDFGHJKLM%µ" u"WXCVBN?./§",
                       "xxxxxxxxxxxxx" "xxxxxxxxxxxx" "xxxxxxxxxxxx" "xxxxxxxxxx");
    keys[23] = keys[23].dead(1, 2);
    keys[13] = keys[13].after(1, u'â', u'Â').after(2, u'ä', u'Ä');
    keys[15] = keys[15].after(1, u'ê', u'Ê').after(2, u'ë', u'Ë');
    keys[18] = keys[18].after(2, u'ÿ', 0);
    keys[19] = keys[19].after(1, u'û', u'Û').after(2, u'ü', u'Ü');
    keys[20] = keys[20].after(1, u'î', u'Î').after(2, u'ï', u'Ï');
    keys[21] = keys[21].after(1, u'ô', u'Ô').after(2, u'ö', u'Ö');
    return keys;
}

// Key 12 is the circumflex (dead key 1) and, shifted, the grave accent (2);
// key 24 is the diaeresis (3), its shifted press an ordinary "!".
constexpr Table swissFrenchTable()
{
    Table keys = table(u"§1234567890'^" u"qwertzuiopè¨" u"asdfghjkléà$" u"<yxcvbnm,.",
                       u"°+\"*ç%&/()=?`" u"QWERTZUIOPü!" u"ASDFGHJKLöä£" u">YXCVBNM;:",
                       "............." "xxxxxxxxxx.." "xxxxxxxxx..." ".xxxxxxx..");
    keys[12] = keys[12].dead(1, 2);
    keys[24] = keys[24].dead(3);
    keys[15] = keys[15].after(1, u'ê', u'Ê').after(2, u'è', u'È').after(3, u'ë', u'Ë');
    keys[19] = keys[19].after(1, u'û', u'Û').after(2, u'ù', u'Ù').after(3, u'ü', u'Ü');
    keys[20] = keys[20].after(1, u'î', u'Î').after(2, u'ì', u'Ì').after(3, u'ï', u'Ï');
    keys[21] = keys[21].after(1, u'ô', u'Ô').after(2, u'ò', u'Ò').after(3, u'ö', u'Ö');
    keys[25] = keys[25].after(1, u'â', u'Â').after(2, u'à', u'À').after(3, u'ä', u'Ä');
    keys[38] = keys[38].after(3, u'ÿ', 0);
    return keys;
}

// No dead keys. Caps Lock shifts the digits and ß too, not keys 0, 12 and 46.
constexpr Table germanTable()
{
    return table(u"^1234567890ß`" u"qwertzuiopü+" u"asdfghjklöä'" u"yxcvbnm,._",
                 u"°!\"§$%&/()=?´" u"QWERTZUIOPÜ*" u"ASDFGHJKLÖÄ#" u"YXCVBNM;:-",
                 ".xxxxxxxxxxx." "xxxxxxxxxxxx" "xxxxxxxxxxxx" "xxxxxxxxx.");
}

constexpr Table russianTable()
{
    return table(u"ё1234567890-=" u"йцукенгшщзхъ" u"фывапролджэ\\" u"ячсмитьбю.",
                 u"Ё!\"№;%:?*()_+" u"ЙЦУКЕНГШЩЗХЪ" u"ФЫВАПРОЛДЖЭ/" u"ЯЧСМИТЬБЮ,",
                 "x............" "xxxxxxxxxxxx" "xxxxxxxxxxx." "xxxxxxxxx.");
}

} // namespace

constexpr Table polish = polishTable();
constexpr Table english = englishTable();
constexpr Table french = frenchTable();
constexpr Table swissFrench = swissFrenchTable();
constexpr Table german = germanTable();
constexpr Table russian = russianTable();

} // namespace OvKeyboardLayoutTables
