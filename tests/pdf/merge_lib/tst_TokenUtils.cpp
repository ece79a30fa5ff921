/*
 * Pins down the text helpers that PDF parsing rests on: finding tokens, keys and the ends of
 * values, splitting words, converting numbers, and measuring lines and files. Nearly all tests are
 * tables of input and expected result, with the edge cases as named rows. Positions are kept as
 * int in the tables and converted at the call, so that a missing result can be written as -1. The
 * tests are independent of each other; the one that changes the global locale puts it back before
 * it compares anything.
 */
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/TokenUtils.h"

#include <QTemporaryDir>
#include <QtTest>

#include <locale>
#include <sys/stat.h>

using namespace merge_lib;

namespace {

// -1 stands for notFound in the tables.
int toInt(std::size_t pos)
{
    // Turning notFound into -1 keeps the tables readable and lets a failed comparison print a
    // short number.
    return pos == notFound ? -1 : static_cast<int>(pos);
}

std::size_t toPos(int pos)
{
    return pos < 0 ? notFound : static_cast<std::size_t>(pos);
}

// The tables hold QByteArray, which Qt Test can store and print, while the helpers take
// std::string.
std::string str(const QByteArray &bytes)
{
    return bytes.toStdString();
}

// A global C++ locale that writes decimal commas, as a user's locale may.
struct CommaDecimals : std::numpunct<char>
{
    // Overriding this one function is enough: a stream using this locale writes 595,276 and stops
    // reading 12.5 at the point.
    char do_decimal_point() const override { return ','; }
};

} // namespace

// The slots carry the names of the functions they test and hide them inside the class, so the
// calls below need the merge_lib:: prefix.
class tst_TokenUtils : public QObject
{
    Q_OBJECT

private slots:
    void findToken_data();
    void findToken();
    void isKeyAt_data();
    void isKeyAt();
    void findKey_data();
    void findKey();
    void findEndOfValue_data();
    void findEndOfValue();
    void getNextWord_data();
    void getNextWord();
    void getNextDelimitedToken();
    void trim_data();
    void trim();
    void getKeyValueText_data();
    void getKeyValueText();
    void strToInt_data();
    void strToInt();
    void strToIntSkippingZeros_data();
    void strToIntSkippingZeros();
    void doubleToStr_data();
    void doubleToStr();
    void doubleToStrIgnoresTheGlobalLocale();
    void stringToDouble_data();
    void stringToDouble();
    void snapToZero_data();
    void snapToZero();
    void getFileSize();
    void getFileSizeRefusesWhatIsNoRegularFile_data();
    void getFileSizeRefusesWhatIsNoRegularFile();
    void getLineBounds_data();
    void getLineBounds();
    void skipWhiteSpaces_data();
    void skipWhiteSpaces();
};

void tst_TokenUtils::findToken_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("expected");
    // The text matches at 6, but the "s" behind it continues the name, so it does not count.
    QTest::newRow("/Page is not /Pages") << QByteArray("/Type /Pages /Kids [1 0 R]") << QByteArray("/Page") << 0 << -1;
    // A ">" ends a name just as a blank does, and so does the end of the content in the next row.
    QTest::newRow("/Page before >>") << QByteArray("<< /Type /Page>>") << QByteArray("/Page") << 0 << 9;
    QTest::newRow("/Page at the end") << QByteArray("/Type /Page") << QByteArray("/Page") << 0 << 6;
    // The match at 0 is followed by a digit and is skipped; the search goes on to 11.
    QTest::newRow("/Length after /Length1") << QByteArray("/Length1 5 /Length 7") << QByteArray("/Length") << 0 << 11;
    QTest::newRow("/Filter followed by a name") << QByteArray("/Filter/FlateDecode") << QByteArray("/Filter") << 0 << 0;
    QTest::newRow("from skips the first") << QByteArray("/A 1 /A 2") << QByteArray("/A") << 1 << 5;
    // A start beyond the two characters of the content gives notFound, not an exception.
    QTest::newRow("from past the end") << QByteArray("/A") << QByteArray("/A") << 5 << -1;
    // "Page" is found inside "/XPage", so a caller who wants a whole name must pass the slash with
    // it.
    QTest::newRow("the character before is not tested") << QByteArray("/XPage /Page") << QByteArray("Page") << 0 << 2;
}

void tst_TokenUtils::findToken()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, token);
    QFETCH(int, from);
    QFETCH(int, expected);
    QCOMPARE(toInt(merge_lib::findToken(str(content), str(token), toPos(from))), expected);
}

// The same name can be a key or the value of another key, and the text behind it decides. These
// rows fix which of the doubtful cases count as a key.
void tst_TokenUtils::isKeyAt_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("key");
    QTest::newRow("key with a name value") << QByteArray("<< /Filter /FlateDecode /Length 5 >>") << QByteArray("/Filter") << true;
    // Behind /Filter comes /Length with its number and then more text, which shows /Length to be a
    // key and /Filter therefore the value of /Type.
    QTest::newRow("value of /Type") << QByteArray("<< /Type /Filter /Length 5 >>") << QByteArray("/Filter") << false;
    // The same text cut off after the 5 gives the opposite answer, so the result depends on
    // something following the number.
    QTest::newRow("value, nothing after the number") << QByteArray("<< /Type /Filter /Length 5") << QByteArray("/Filter") << true;
    QTest::newRow("key with a number") << QByteArray("<< /Length 5 >>") << QByteArray("/Length") << true;
    QTest::newRow("key with an array") << QByteArray("<< /Kids [1 0 R] >>") << QByteArray("/Kids") << true;
    QTest::newRow("key with a dictionary") << QByteArray("<< /Font << /F1 4 0 R >> >>") << QByteArray("/Font") << true;
    QTest::newRow("key with a string") << QByteArray("<< /T (x) >>") << QByteArray("/T") << true;
    // True does not prove a key: this last value and the array element in the next row get it as
    // well. Callers may rely on false meaning a value, but not on the reverse.
    QTest::newRow("last value") << QByteArray("<< /Type /Page >>") << QByteArray("/Page") << true;
    QTest::newRow("value in an array") << QByteArray("[/ASCII85Decode /FlateDecode] /Length 5") << QByteArray("/ASCII85Decode") << true;
}

void tst_TokenUtils::isKeyAt()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, name);
    QFETCH(bool, key);
    const std::string text = str(content);
    // The position tested is just behind the name. A row's content must contain its name, because
    // adding the length to a failed find would wrap around to a small position.
    const std::size_t pos = text.find(str(name)) + name.size();
    QCOMPARE(merge_lib::isKeyAt(text, pos), key);
}

// Combines the two checks above: the whole name must match, and the place must count as a key.
void tst_TokenUtils::findKey_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("expected");
    QTest::newRow("value only") << QByteArray("<< /Type /Filter /Length 5 >>") << QByteArray("/Filter") << -1;
    // Inherits the answer of isKeyAt for text that ends after the number, so the value at 9 is
    // returned.
    QTest::newRow("value, nothing after the number") << QByteArray("<< /Type /Filter /Length 5") << QByteArray("/Filter") << 9;
    QTest::newRow("key") << QByteArray("<< /Filter /FlateDecode /Length 5 >>") << QByteArray("/Filter") << 3;
    // The /Filter at 9 is the value of /Type and is passed over; the one at 27 is the key.
    QTest::newRow("value, then the key") << QByteArray("<< /Type /Filter /Length 5 /Filter /LZWDecode >>")
                                         << QByteArray("/Filter") << 27;
    QTest::newRow("longer name first") << QByteArray("<< /Filters 1 /Filter /DCTDecode >>") << QByteArray("/Filter") << 14;
    // With nothing behind it, the name is accepted as a key.
    QTest::newRow("name ends the content") << QByteArray("<< /A 1 /Filter") << QByteArray("/Filter") << 8;
    QTest::newRow("absent") << QByteArray("<< /Length 5 >>") << QByteArray("/Filter") << -1;
}

void tst_TokenUtils::findKey()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, name);
    QFETCH(int, expected);
    QCOMPARE(toInt(merge_lib::findKey(str(content), str(name), 0)), expected);
}

void tst_TokenUtils::findEndOfValue_data()
{
    // The value starts just after key; the end is where marker stands.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("marker");
    // The "]" after 4 closes the inner array only, so nesting has to be counted. The end is the
    // slash of /Next, which means that the blank before it still belongs to the value.
    QTest::newRow("nested array") << QByteArray("<< /K [1 2 [3 4] 5] /Next 1 >>") << QByteArray("/K") << QByteArray("/Next");
    // The value begins with a slash itself, so the first slash must not end it; the second one
    // does.
    QTest::newRow("name value") << QByteArray("<< /Type /Page /Parent 3 0 R >>") << QByteArray("/Type") << QByteArray("/Parent");
    // The ">>" after 2 closes the inner dictionary and the next one closes the value, so the
    // search must go on past both.
    QTest::newRow("dictionary value") << QByteArray("<< /D << /A 1 /B << /C 2 >> >> /Next 3 >>") << QByteArray("/D")
                                      << QByteArray("/Next");
    QTest::newRow("number before a key") << QByteArray("<< /Length 5 /Filter /FlateDecode >>") << QByteArray("/Length")
                                         << QByteArray("/Filter");
    QTest::newRow("last value") << QByteArray("<< /Length 5 >>") << QByteArray("/Length") << QByteArray(">>");
    QTest::newRow("reference") << QByteArray("<< /P 3 0 R >>") << QByteArray("/P") << QByteArray(">>");
    // Parentheses give no protection: the slash inside the string ends the value, at "/b" and not
    // at "/N".
    QTest::newRow("strings do not nest") << QByteArray("<< /T (a/b) /N 1 >>") << QByteArray("/T") << QByteArray("/b");
    QTest::newRow("array at the end") << QByteArray("<< /Rect [0 0 10 10] >>") << QByteArray("/Rect") << QByteArray(">>");
}

void tst_TokenUtils::findEndOfValue()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, marker);
    const std::string text = str(content);
    const std::size_t from = text.find(str(key)) + key.size();
    // The marker is looked up from the start of the value, so a marker cannot match text in front
    // of it.
    QCOMPARE(toInt(merge_lib::findEndOfValue(text, from)), toInt(text.find(str(marker), from)));
}

void tst_TokenUtils::getNextWord_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("word");
    QTest::addColumn<int>("wordStart");
    QTest::addColumn<int>("newPos");
    // The new position is just behind the word, so repeated calls walk through the text: 0 leads
    // to 4, and the next row continues from there.
    QTest::newRow("first word") << QByteArray("  12 0 R") << 0 << true << QByteArray("12") << 2 << 4;
    QTest::newRow("next word") << QByteArray("  12 0 R") << 4 << true << QByteArray("0") << 5 << 6;
    QTest::newRow("word at the end") << QByteArray("12 0 R") << 4 << true << QByteArray("R") << 5 << 6;
    // Only whitespace separates words here, so two names written together come back as one word of
    // ten characters, from 1 up to 11.
    QTest::newRow("delimiters belong to the word") << QByteArray("\t/Type/Page\n") << 0 << true
                                                   << QByteArray("/Type/Page") << 1 << 11;
    // On failure the position stays at 1 and does not move to the end, so a caller can still tell
    // where the search began.
    QTest::newRow("only whitespace left") << QByteArray("R \r\n") << 1 << false << QByteArray() << -1 << 1;
    QTest::newRow("past the end") << QByteArray("R") << 3 << false << QByteArray() << -1 << 3;
}

void tst_TokenUtils::getNextWord()
{
    QFETCH(QByteArray, content);
    QFETCH(int, pos);
    QFETCH(bool, result);
    QFETCH(QByteArray, word);
    QFETCH(int, wordStart);
    QFETCH(int, newPos);
    // The old text and the start of 0 show that a failed call clears the word and sets the start
    // to notFound, instead of leaving what was there.
    std::string out = "stale";
    std::size_t position = static_cast<std::size_t>(pos);
    std::size_t start = 0;
    QCOMPARE(merge_lib::getNextWord(out, str(content), position, &start), result);
    QCOMPARE(QByteArray::fromStdString(out), word);
    QCOMPARE(toInt(start), wordStart);
    QCOMPARE(static_cast<int>(position), newPos);
}

void tst_TokenUtils::getNextDelimitedToken()
{
    std::string out;
    std::size_t pos = 0;
    const std::string text = "  12 0 obj<</Type/Page>>";
    // The token is both returned and stored in out, and the position moves behind it, so the calls
    // below depend on their order.
    QCOMPARE(merge_lib::getNextDelimitedToken(out, text, pos), std::string("12"));
    QCOMPARE(pos, std::size_t(4));
    merge_lib::getNextDelimitedToken(out, text, pos);
    QCOMPARE(out, std::string("0"));
    QCOMPARE(merge_lib::getNextDelimitedToken(out, text, pos), std::string("obj"));
    // "obj" ends at the "<" without a blank between them, which is the difference from
    // getNextWord.
    QCOMPARE(pos, std::size_t(10));
    // Placed by hand on the T, behind "<</", so that the token starts at a letter and ends at the
    // next slash.
    pos = 13;
    QCOMPARE(merge_lib::getNextDelimitedToken(out, text, pos), std::string("Type"));
    pos = text.size();
    // At the end of the text the token is empty, which also overwrites the "Type" left in out.
    QCOMPARE(merge_lib::getNextDelimitedToken(out, text, pos), std::string());
}

void tst_TokenUtils::trim_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("expected");
    // All six whitespace characters go from the front, while the blanks inside "12 0 R" stay.
    QTest::newRow("both ends") << QByteArray(" \t\f\v\n\r12 0 R\r\n") << QByteArray("12 0 R");
    QTest::newRow("nothing to trim") << QByteArray("12") << QByteArray("12");
    // With no other character to stop at, the whole text must go, without running past its ends.
    QTest::newRow("only whitespace") << QByteArray(" \n ") << QByteArray();
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_TokenUtils::trim()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, expected);
    std::string value = str(text);
    merge_lib::trim(value);
    QCOMPARE(QByteArray::fromStdString(value), expected);
}

void tst_TokenUtils::getKeyValueText_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("keyStart");
    QTest::addColumn<int>("valueEnd");
    // The value keeps its surrounding blanks, so it runs from 8 to 10. The reported end is the
    // last character of the value, not the one behind it.
    QTest::newRow("number") << QByteArray("/Columns 4 /Predictor 12") << QByteArray("/Columns") << QByteArray(" 4 ") << 0 << 10;
    // Without a following key the value reaches the end of the content: 24 characters, so the last
    // position is 23.
    QTest::newRow("up to the end") << QByteArray("/Columns 4 /Predictor 12") << QByteArray("/Predictor")
                                   << QByteArray(" 12") << 11 << 23;
    // The ">" ends the value and is not part of it, so the end is the R at 13.
    QTest::newRow("reference") << QByteArray("/Columns 7 0 R>>") << QByteArray("/Columns") << QByteArray(" 7 0 R") << 0 << 13;
    QTest::newRow("/Color is not /Colors") << QByteArray("/Colors 3") << QByteArray("/Color") << QByteArray() << 99 << 99;
}

void tst_TokenUtils::getKeyValueText()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, value);
    QFETCH(int, keyStart);
    QFETCH(int, valueEnd);
    // Not found leaves both positions as they were.
    std::size_t start = 99;
    // 99 lies beyond all the contents in the table, so it cannot be mistaken for a position that
    // was found.
    std::size_t end = 99;
    QCOMPARE(QByteArray::fromStdString(merge_lib::getKeyValueText(str(content), str(key), 0, &start, &end)), value);
    QCOMPARE(static_cast<int>(start), keyStart);
    QCOMPARE(static_cast<int>(end), valueEnd);
}

void tst_TokenUtils::strToInt_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("0") << QByteArray("0") << true << 0;
    QTest::newRow("7") << QByteArray("7") << true << 7;
    // The largest value a 32-bit int holds is accepted; one more, in a row below, must be refused
    // and not wrap to a negative number.
    QTest::newRow("largest int") << QByteArray("2147483647") << true << 2147483647;
    // Leading zeros are refused, though a single "0" is valid; padded numbers go through
    // strToIntSkippingZeros.
    QTest::newRow("leading zeros") << QByteArray("007") << false << 0;
    QTest::newRow("negative") << QByteArray("-7") << false << 0;
    QTest::newRow("plus sign") << QByteArray("+7") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    QTest::newRow("trailing text") << QByteArray("7a") << false << 0;
    QTest::newRow("leading blank") << QByteArray(" 7") << false << 0;
    QTest::newRow("past int") << QByteArray("2147483648") << false << 0;
    // This number has a digit more than the largest int, so it must be refused for its size even
    // though it consists of digits alone.
    QTest::newRow("eleven digits") << QByteArray("99999999999") << false << 0;
}

void tst_TokenUtils::strToInt()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(merge_lib::strToInt(str(text)), value);
        return;
    }
    // Written out by hand, because the message is compared as well as the type. QFAIL returns from
    // the function and throws nothing, so the handler does not catch it.
    try {
        merge_lib::strToInt(str(text));
        QFAIL("no exception");
    } catch (const Exception &e) {
        QCOMPARE(QByteArray(e.what()), QByteArray("Internal error"));
    }
}

void tst_TokenUtils::strToIntSkippingZeros_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("007") << QByteArray("007") << true << 7;
    // Offsets in a PDF cross-reference table are padded to ten digits, which is why padded numbers
    // have to be readable.
    QTest::newRow("xref offset") << QByteArray("0000000009") << true << 9;
    // Dropping all the zeros would leave an empty text, which is invalid, so this case has to end
    // as 0.
    QTest::newRow("zeros only") << QByteArray("000") << true << 0;
    QTest::newRow("0") << QByteArray("0") << true << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
    // What remains after the zeros must still be digits, so "-1" is refused here just as it is
    // without them.
    QTest::newRow("sign after zeros") << QByteArray("00-1") << false << 0;
    QTest::newRow("negative") << QByteArray("-7") << false << 0;
}

void tst_TokenUtils::strToIntSkippingZeros()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    if (valid) {
        QCOMPARE(merge_lib::strToIntSkippingZeros(str(text)), value);
        return;
    }
    QVERIFY_EXCEPTION_THROWN(merge_lib::strToIntSkippingZeros(str(text)), Exception);
}

void tst_TokenUtils::doubleToStr_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("A4 width") << 595.276 << QByteArray("595.276");
    // Six significant digits give 841.890, and the trailing zero is dropped.
    QTest::newRow("A4 height") << 841.8897637795 << QByteArray("841.89");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    QTest::newRow("negative") << -12.5 << QByteArray("-12.5");
    // With six digits of precision, the general format changes to an exponent from one million on.
    QTest::newRow("one million") << 1e6 << QByteArray("1e+06");
    QTest::newRow("six digits") << 1234567.0 << QByteArray("1.23457e+06");
    // The smallest power of ten that the general format still writes without an exponent.
    QTest::newRow("small") << 0.0001 << QByteArray("0.0001");
}

void tst_TokenUtils::doubleToStr()
{
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(merge_lib::doubleToStr(value)), text);
    // The toolkit's own general format agrees.
    QCOMPARE(QString::number(value, 'g', 6).toLatin1(), text);
}

void tst_TokenUtils::doubleToStrIgnoresTheGlobalLocale()
{
    // The new locale takes ownership of the facet, so it is not deleted here. The call returns the
    // locale it replaces, which is needed to restore it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string text = merge_lib::doubleToStr(595.276);
    const double value = merge_lib::stringToDouble("12.5");
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // decimal commas in force for the tests that follow.
    std::locale::global(previous);
    QCOMPARE(text, std::string("595.276"));
    QCOMPARE(value, 12.5);
}

void tst_TokenUtils::stringToDouble_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("decimal") << QByteArray("12.5") << 12.5;
    QTest::newRow("blanks first") << QByteArray("  -3") << -3.0;
    // The exponent form that doubleToStr writes for large values can be read back.
    QTest::newRow("exponent") << QByteArray("1e+06") << 1e6;
    // Text without a number gives 0 and no exception, unlike strToInt, so a caller cannot tell it
    // from a real zero.
    QTest::newRow("no number") << QByteArray("abc") << 0.0;
    QTest::newRow("empty") << QByteArray() << 0.0;
}

void tst_TokenUtils::stringToDouble()
{
    QFETCH(QByteArray, text);
    QFETCH(double, value);
    QCOMPARE(merge_lib::stringToDouble(str(text)), value);
}

void tst_TokenUtils::snapToZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("snapped");
    QTest::newRow("tiny positive") << 1e-11 << 0.0;
    // The size counts and not the sign. Together with 1e-9 below, which is kept, the rows place
    // the limit between 9e-11 and 1e-9.
    QTest::newRow("tiny negative") << -9e-11 << 0.0;
    QTest::newRow("just over") << 1e-9 << 1e-9;
    QTest::newRow("one") << 1.0 << 1.0;
}

void tst_TokenUtils::snapToZero()
{
    QFETCH(double, value);
    QFETCH(double, snapped);
    double x = value;
    // The argument is changed in place and also returned, so both are checked. QCOMPARE allows a
    // relative difference only, so a tiny remainder would not pass as 0.
    QCOMPARE(merge_lib::snapToZero(x), snapped);
    QCOMPARE(x, snapped);
    // isEqual has to agree with snapToZero on what counts as zero.
    QCOMPARE(merge_lib::isEqual(value, 0), snapped == 0.0);
}

void tst_TokenUtils::getFileSize()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("five.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-");
    // Closing writes the buffered bytes to disk; before that the file could still measure 0.
    file.close();
    QCOMPARE(merge_lib::getFileSize(str(QFile::encodeName(file.fileName()))), std::size_t(5));
}

void tst_TokenUtils::getFileSizeRefusesWhatIsNoRegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("folder") << "folder";
    // Opening a FIFO for reading would wait for a writer for ever.
    QTest::newRow("fifo") << "fifo";
}

void tst_TokenUtils::getFileSizeRefusesWhatIsNoRegularFile()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The three kinds use the same path, and for "missing" nothing is created there.
    const QByteArray path = QFile::encodeName(dir.filePath("base.pdf"));
    if (kind == "folder")
        QVERIFY(QDir().mkdir(dir.filePath("base.pdf")));
    if (kind == "fifo")
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    try {
        // For the FIFO the kind of file must be tested before it is opened; otherwise this call
        // would hang instead of failing.
        merge_lib::getFileSize(str(path));
        QFAIL("no exception");
    } catch (const Exception &e) {
        // A folder and a FIFO are reported with the same words as a missing file.
        QCOMPARE(QByteArray(e.what()), "File " + path + " is absent");
    }
}

void tst_TokenUtils::getLineBounds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // The start is the newline in front of the line, at 2, not its first character; the end is the
    // newline behind it, at 5.
    QTest::newRow("middle line") << QByteArray("ab\ncd\nef") << 4 << 2 << 5;
    // With no newline in front the start is 0, which here is the first character itself.
    QTest::newRow("first line") << QByteArray("ab\ncd\nef") << 0 << 0 << 2;
    // A position on a newline gives an empty range, with both bounds on that newline.
    QTest::newRow("on a newline") << QByteArray("ab\ncd\nef") << 2 << 2 << 2;
    // With no newline behind, the end is the length of the text, 8.
    QTest::newRow("last line") << QByteArray("ab\ncd\nef") << 7 << 5 << 8;
    QTest::newRow("no newline") << QByteArray("abc") << 1 << 0 << 3;
}

void tst_TokenUtils::getLineBounds()
{
    QFETCH(QByteArray, text);
    QFETCH(int, pos);
    QFETCH(int, start);
    QFETCH(int, end);
    const auto bounds = merge_lib::getLineBounds(str(text), static_cast<std::size_t>(pos));
    QCOMPARE(static_cast<int>(bounds.first), start);
    QCOMPARE(static_cast<int>(bounds.second), end);
}

void tst_TokenUtils::skipWhiteSpaces_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("expected");
    QTest::newRow("no whitespace") << QByteArray("1 0 obj") << 0 << 0;
    // The six characters fill positions 1 to 6, so the "o" is at 7.
    QTest::newRow("all six kinds") << QByteArray("1 \t\f\v\n\robj") << 1 << 7;
    // Running out of text gives notFound and not the length, so the result must be checked before
    // it is used as an index.
    QTest::newRow("only whitespace left") << QByteArray("1  ") << 1 << -1;
}

void tst_TokenUtils::skipWhiteSpaces()
{
    QFETCH(QByteArray, text);
    QFETCH(int, pos);
    QFETCH(int, expected);
    QCOMPARE(toInt(merge_lib::skipWhiteSpaces(str(text), static_cast<std::size_t>(pos))), expected);
}

QTEST_APPLESS_MAIN(tst_TokenUtils)
#include "tst_TokenUtils.moc"
