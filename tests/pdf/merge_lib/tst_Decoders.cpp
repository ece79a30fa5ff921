/*
 * Tests the stream decoders, which change a string in place and tell by their return value whether
 * it worked. Expected bytes come from a separate Python script, run through STREAM_ENCODE, or are
 * written by hand for damaged and borderline input. Where a decoder takes parameters, initialize
 * has to read them from a stream object's dictionary before decode is called. Messages are caught
 * by a CapturedOutput made before the call: the zlib and LZW ones on std::cout, the predictor and
 * ASCII85 ones on std::cerr.
 */
#include "CapturedOutput.h"
#include "StreamEncoder.h"

#include "pdf/merge_lib/ASCII85Decode.h"
#include "pdf/merge_lib/ASCIIHexDecode.h"
#include "pdf/merge_lib/CCITTFaxDecode.h"
#include "pdf/merge_lib/DCTDecode.h"
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/FilterPredictor.h"
#include "pdf/merge_lib/FlateDecode.h"
#include "pdf/merge_lib/JBIG2Decode.h"
#include "pdf/merge_lib/LZWDecode.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/RunLengthDecode.h"

#include <QtTest>


using namespace merge_lib;

namespace {

// Text with long repeats, as content streams have.
QByteArray contentText(int size)
{
    // The loop overshoots by up to one line and left() cuts back to exactly size bytes, often in
    // mid-line. The number runs from 0 to 96 and starts again, so neighbouring lines differ a
    // little while long repeats remain.
    QByteArray text;
    for (int i = 0; text.size() < size; ++i)
        text += "BT /F1 12 Tf " + QByteArray::number(i % 97) + " 700 Td (Page text) Tj ET\n";
    return text.left(size);
}

// Keeps the length, so zero bytes inside binary data survive; bytes() below does the same the
// other way.
std::string str(const QByteArray &bytes)
{
    return bytes.toStdString();
}

QByteArray bytes(const std::string &s)
{
    return QByteArray::fromStdString(s);
}

// A stream object whose dictionary is header; the decoders read their
// parameters from it.
Object streamObject(const QByteArray &header)
{
    // The stream part stays empty because decode gets its data as an argument; only the dictionary
    // matters here.
    return Object(3, 0, str(header) + "stream\n", "", Object::StreamBounds(0, 0), true);
}

} // namespace

// Holds no state between tests. A slot ending in _data fills the table for the slot of the same
// name, which then runs once for each row.
class tst_Decoders : public QObject
{
    Q_OBJECT

private slots:
    void flateAgreesWithPythonZlib_data();
    void flateAgreesWithPythonZlib();
    void flateFailures_data();
    void flateFailures();
    void pngPredictors_data();
    void pngPredictors();
    void wrongRowLengthThroughFlate();
    void predictorFailures_data();
    void predictorFailures();
    void predictorParametersFromTheDictionary();
    void ascii85_data();
    void ascii85();
    void ascii85AgreesWithPython();
    void asciiHex_data();
    void asciiHex();
    void runLength_data();
    void runLength();
    void runLengthAgreesWithPython();
    void lzwAgreesWithAPythonEncoder_data();
    void lzwAgreesWithAPythonEncoder();
    void lzwWithPredictor();
    void lzwTableFullWithoutClear();
    void decodersThatDoNotEncode();
    void imageCodecsPassThrough();
};

void tst_Decoders::flateAgreesWithPythonZlib_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("level");
    // Empty input still compresses to a header and a check sum, so this has to decode; a stream of
    // no bytes at all is a failure, tested in flateFailures.
    QTest::newRow("empty") << QByteArray() << "-1";
    QTest::newRow("content") << contentText(300) << "-1";
    QTest::newRow("stored, level 0") << contentText(5000) << "0";
    // Larger than the 65535-byte steps of the buffers.
    QTest::newRow("1 MB of text, level 9") << contentText(1 << 20) << "9";
    // Random bytes hardly shrink, so here the compressed side is also larger than one buffer step.
    QTest::newRow("200 KB random") << StreamEncoder::randomBytes(200000, 7) << "6";
}

void tst_Decoders::flateAgreesWithPythonZlib()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, level);
    FlateDecode flate;

    QByteArray compressed;
    // The extra parentheses are needed: the preprocessor does not see braces as grouping, and the
    // comma in the list would split it into two macro arguments. Lists of one element do without.
    STREAM_ENCODE((QStringList{"flate", level}), input, compressed);
    std::string data = str(compressed);
    QVERIFY(flate.decode(data));
    QCOMPARE(bytes(data), input);

    // Now the other way round, the library compressing and Python inflating, so that an error
    // shared by encode and decode cannot cancel itself out.
    std::string ours = str(input);
    QVERIFY(flate.encode(ours));
    QByteArray inflated;
    STREAM_ENCODE(QStringList{"inflate"}, bytes(ours), inflated);
    QCOMPARE(inflated, input);
}

void tst_Decoders::flateFailures_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("message");
    // -3 is zlib's data error: the first bytes are no zlib header.
    QTest::newRow("not zlib") << QByteArray("BT (plain) Tj ET") << QByteArray("Deflate ZLIB error:-3\n");
    // -5 is zlib's buffer error: the input ran out before the end of the stream, as it also does
    // in the row cut short.
    QTest::newRow("empty") << QByteArray() << QByteArray("Deflate ZLIB error:-5\n");
    QByteArray whole;
    std::string encoded = str(contentText(4000));
    FlateDecode().encode(encoded);
    QTest::newRow("cut short") << bytes(encoded).left(int(encoded.size()) / 2) << QByteArray("Deflate ZLIB error:-5\n");
    QByteArray wrongCheck = bytes(encoded);
    // The last byte belongs to the check sum that ends a zlib stream. XOR with a non-zero value is
    // sure to change it, and the compressed data before it stays intact.
    wrongCheck[wrongCheck.size() - 1] = char(wrongCheck[wrongCheck.size() - 1] ^ 0x55);
    QTest::newRow("wrong check sum") << wrongCheck << QByteArray("Deflate ZLIB error:-3\n");
}

void tst_Decoders::flateFailures()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, message);
    CapturedOutput output(std::cout);
    std::string value = str(data);
    QVERIFY(!FlateDecode().decode(value));
    // A failed decode has to leave the caller's data as it was.
    QCOMPARE(bytes(value), data);
    QCOMPARE(bytes(output.text()), message);
}

void tst_Decoders::pngPredictors_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QStringList>("png");
    // Data bytes in a row without the tag: columns times colours times bits, rounded up to whole
    // bytes. 5 columns of 3 colours at 8 bits give 15, and 20 columns of 1 bit give 3. The png
    // arguments are columns, colours, bits and the row filters.
    QTest::addColumn<int>("rowLength");
    // Predictor 12 with 4 columns: rows of one tag byte and four data bytes.
    QTest::newRow("Up, 4 columns") << QByteArray("/Predictor 12 /Columns 4") << QStringList{"png", "4", "1", "8", "2"} << 4;
    QTest::newRow("every PNG filter") << QByteArray("/Predictor 15 /Columns 4")
                                      << QStringList{"png", "4", "1", "8", "0,1,2,3,4"} << 4;
    // The list begins with filter 4, so the first row, which has no row above it, already uses a
    // filter that looks up as well as left.
    QTest::newRow("RGB, 5 columns") << QByteArray("/Predictor 15 /Columns 5 /Colors 3")
                                    << QStringList{"png", "5", "3", "8", "4,3,1,2,0"} << 15;
    // /Predictor says 14, but the rows carry the tags 4 and 1: from 10 upwards the value only
    // means PNG, and the tag of each row decides. A pixel is two bytes here, so the left neighbour
    // of a byte lies two back.
    QTest::newRow("16 bits") << QByteArray("/Predictor 14 /Columns 3 /BitsPerComponent 16")
                             << QStringList{"png", "3", "1", "16", "4,1"} << 6;
    // Pixels smaller than a byte: the filters then take the byte before as the left neighbour.
    QTest::newRow("1 bit, 20 columns") << QByteArray("/Predictor 11 /Columns 20 /BitsPerComponent 1")
                                       << QStringList{"png", "20", "1", "1", "1,2,3,4"} << 3;
}

void tst_Decoders::pngPredictors()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QStringList, png);
    QFETCH(int, rowLength);
    // Both parts are whole multiples of rowLength, which makes 100 complete rows, first random and
    // then repetitive.
    const QByteArray rows = StreamEncoder::randomBytes(rowLength * 60, 11) + contentText(rowLength * 40);
    QByteArray predicted;
    STREAM_ENCODE(png, rows, predicted);
    QByteArray compressed;
    // Predicted first and compressed second, so the decoder has to inflate first and undo the
    // prediction afterwards.
    STREAM_ENCODE(QStringList{"flate"}, predicted, compressed);

    Object object = streamObject("<< /Filter /FlateDecode /DecodeParms << " + parameters + " >> /Length 9 >>");
    FlateDecode flate;
    flate.initialize(&object);
    std::string data = str(compressed);
    QVERIFY(flate.decode(data));
    QCOMPARE(bytes(data), rows);
}

void tst_Decoders::wrongRowLengthThroughFlate()
{
    // Rows of 5 bytes, and one byte more.
    QByteArray predicted;
    // 40 bytes in rows of 4 make 10 rows, 50 bytes with their tags. The added x makes 51, the
    // inSize of the message, and 51 is no multiple of 5.
    STREAM_ENCODE((QStringList{"png", "4", "1", "8", "2"}), contentText(40), predicted);
    QByteArray compressed;
    STREAM_ENCODE(QStringList{"flate"}, predicted + 'x', compressed);
    Object object = streamObject("<< /Filter /FlateDecode /DecodeParms << /Predictor 12 /Columns 4 >> >>");
    FlateDecode flate;
    flate.initialize(&object);
    CapturedOutput errors(std::cerr);
    std::string data = str(compressed);
    // decode answers true although the predictor refused the rows; the empty data and the warning
    // are what tell of it.
    QVERIFY(flate.decode(data));
    QVERIFY(data.empty());
    QCOMPARE(errors.text(), std::string("Warning : wrong PNG identation inSize 51 rowLen = 4 isPNG = 1\n"));
}

void tst_Decoders::predictorFailures_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<QByteArray>("message");
    // 11 bytes are two rows of 5 and one byte left over. The rowLen in the message counts the data
    // bytes without the tag.
    QTest::newRow("PNG rows of 5, 11 bytes") << QByteArray("/Predictor 12 /Columns 4") << QByteArray("0123456789a")
                                             << QByteArray()
                                             << QByteArray("Warning : wrong PNG identation inSize 11 rowLen = 4 isPNG = 1\n");
    // TIFF rows have no tag byte, so the row is 4 bytes long and 7 does not divide evenly.
    QTest::newRow("TIFF rows of 4, 7 bytes") << QByteArray("/Predictor 2 /Columns 4") << QByteArray("0123456")
                                             << QByteArray()
                                             << QByteArray("Warning : wrong PNG identation inSize 7 rowLen = 4 isPNG = 0\n");
    // 8 bytes are two whole rows, so this passes the length check and gets as far as the predictor
    // that is refused.
    QTest::newRow("TIFF") << QByteArray("/Predictor 2 /Columns 4") << QByteArray("01234567") << QByteArray()
                          << QByteArray("TIFF predictor not yet implemented!\nUnable to process prediction2!\n");
    // With no columns the row length is 0, and the length check has to refuse that as well.
    QTest::newRow("no columns") << QByteArray("/Predictor 2 /Columns 0") << QByteArray("0123") << QByteArray()
                                << QByteArray("Warning : wrong PNG identation inSize 4 rowLen = 0 isPNG = 0\n");
    // Predictor 1 is no prediction: rows do not matter.
    QTest::newRow("predictor 1") << QByteArray("/Columns 5") << QByteArray("0123456") << QByteArray("0123456")
                                 << QByteArray();
    // Tag 9 is none of the PNG filters 0 to 4, so its row "ab" comes out unchanged. The literal is
    // split because a and b would otherwise be read as part of the hex escape, and the size is
    // given because of the zero byte inside.
    QTest::newRow("unknown PNG tag leaves the row") << QByteArray("/Predictor 10 /Columns 2")
                                                    << QByteArray("\x09" "ab\x00" "cd", 6) << QByteArray("abcd")
                                                    << QByteArray();
    QTest::newRow("empty data") << QByteArray("/Predictor 12 /Columns 4") << QByteArray() << QByteArray() << QByteArray();
}

void tst_Decoders::predictorFailures()
{
    QFETCH(QByteArray, parameters);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, decoded);
    QFETCH(QByteArray, message);
    Object object = streamObject("<< /DecodeParms << " + parameters + " >> >>");
    FilterPredictor predictor;
    predictor.initialize(&object);
    CapturedOutput errors(std::cerr);
    std::string value = str(data);
    // A row without a message is one that has to succeed. Unlike a failed inflate, a refused
    // prediction leaves the value empty.
    QCOMPARE(predictor.decode(value), message.isEmpty());
    QCOMPARE(bytes(value), decoded);
    QCOMPARE(bytes(errors.text()), message);
}

void tst_Decoders::predictorParametersFromTheDictionary()
{
    // /Columns through an indirect object, and leading zeros.
    Object object(3, 0, "<< /DecodeParms << /Predictor 012 /Columns 9 0 R >> >>stream\n", "",
                  Object::StreamBounds(0, 0), true);
    // The blanks around the number are deliberate: the referenced value has to be read as 2 in
    // spite of them.
    Object columns(9, 0, " 2 ");
    const std::string text = object.getObjectContent();
    // The child is registered with the position of its reference, which has to be taken from the
    // object's own content text.
    object.addChild(&columns, {text.find("9 0 R")});
    FilterPredictor predictor;
    predictor.initialize(&object);
    // Two columns make rows of 3 bytes, and tag 2 adds the byte above. The first row has nothing
    // above and stays "ab"; in the second 1 + 'a' is 'b' and 1 + 'b' is 'c', together "abbc".
    std::string rows("\x02" "ab" "\x02" "\x01\x01", 6);
    QVERIFY(predictor.decode(rows));
    QCOMPARE(rows, std::string("abbc"));

    // A key without a value is reported, then refused.
    Object empty = streamObject("<< /DecodeParms << /Columns /Colors 3 >> >>");
    CapturedOutput errors(std::cerr);
    QVERIFY_EXCEPTION_THROWN(predictor.initialize(&empty), Exception);
    // Compared before the next object is tried, so the text holds the first refusal alone.
    QCOMPARE(errors.text(), std::string("Wrong value of /Columnsdefined as  /Columns /Colors 3 \n"));
    Object negative = streamObject("<< /DecodeParms << /Columns -4 >> >>");
    QVERIFY_EXCEPTION_THROWN(FilterPredictor().initialize(&negative), Exception);
}

void tst_Decoders::ascii85_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QByteArray>("decoded");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("z") << QByteArray("z~>") << true << QByteArray(4, '\0') << QByteArray();
    // A short final group of n characters gives n - 1 bytes, here one.
    QTest::newRow("two characters give one byte") << QByteArray("5l~>") << true << QByteArray("A") << QByteArray();
    // The characters count 24, 73, 80, 78 and 61 above '!'. Read as digits in base 85 they make
    // 1298230816, which is 4D616E20 in hex, the bytes of "Man ".
    QTest::newRow("full group") << QByteArray("9jqo^~>") << true << QByteArray("Man ") << QByteArray();
    QTest::newRow("whitespace and z between groups") << QByteArray("9jq\no^ z\r\n9jqo^~>") << true
                                                     << QByteArray("Man \0\0\0\0Man ", 12) << QByteArray();
    // Without the end marker the pending "5l" gives no byte, unlike in the row above that ends
    // with "~>", and the result is still true.
    QTest::newRow("no end marker") << QByteArray("9jqo^5l") << true << QByteArray("Man ") << QByteArray();
    // One character cannot hold a whole byte: n - 1 is the 0 in the message. It is reported and
    // dropped, but the stream still counts as decoded.
    QTest::newRow("one pending character") << QByteArray("9jqo^5~>") << true << QByteArray("Man ")
                                           << QByteArray("Asci85Filter - unexpected len = 0\n");
    // Refused, yet the groups finished so far have replaced the data; the two failures below leave
    // the input untouched.
    QTest::newRow("~ at the end") << QByteArray("9jqo^5l~") << false << QByteArray("Man ")
                                  << QByteArray("~ without > in ascii85 stream!\n = [~]\n");
    QTest::newRow("z inside a group") << QByteArray("9jz~>") << false << QByteArray("9jz~>")
                                      << QByteArray("Z inside of acii85 5-tuple!\n");
    QTest::newRow("bad character") << QByteArray("9jqo^{~>") << false << QByteArray("9jqo^{~>")
                                   << QByteArray("bag character in ascii85 block[{]\n");
}

void tst_Decoders::ascii85()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, result);
    QFETCH(QByteArray, decoded);
    QFETCH(QByteArray, message);
    CapturedOutput errors(std::cerr);
    std::string data = str(text);
    QCOMPARE(ASCII85Decode().decode(data), result);
    QCOMPARE(bytes(data), decoded);
    QCOMPARE(bytes(errors.text()), message);
}

void tst_Decoders::ascii85AgreesWithPython()
{
    // Every length of a final short group, and a run of zeros for "z".
    for (int size : {0, 1, 2, 3, 4, 5, 1000, 4097}) {
        // Adds 0, 4 or 8 zeros, so the length of the final group stays that of size alone. Eight
        // zeros cover a whole group wherever they begin: after 5 bytes they fill bytes 8 to 11,
        // which can be written as "z".
        const QByteArray input = StreamEncoder::randomBytes(size, unsigned(size)) + QByteArray(size % 3 * 4, '\0');
        QByteArray text;
        STREAM_ENCODE(QStringList{"a85"}, input, text);
        std::string data = str(text);
        QVERIFY(ASCII85Decode().decode(data));
        QCOMPARE(bytes(data), input);
    }
}

void tst_Decoders::asciiHex_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("decoded");
    QTest::newRow("text") << QByteArray("48656C6C6F>") << QByteArray("Hello");
    QTest::newRow("lower case and whitespace") << QByteArray("48 65\n6c\t6c 6f >") << QByteArray("Hello");
    // A missing last digit counts as 0, so the lone 4 becomes hex 40, which is "@".
    QTest::newRow("odd digit count") << QByteArray("414>") << QByteArray("A@");
    QTest::newRow("other characters count as 0") << QByteArray("4G>") << QByteArray("@");
    QTest::newRow("empty") << QByteArray(">") << QByteArray();
}

void tst_Decoders::asciiHex()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, decoded);
    std::string data = str(text);
    QVERIFY(ASCIIHexDecode().decode(data));
    QCOMPARE(bytes(data), decoded);

    // A longer check against Python, repeated with the same seed for each data row.
    const QByteArray input = StreamEncoder::randomBytes(999, 3);
    QByteArray hex;
    STREAM_ENCODE(QStringList{"hex"}, input, hex);
    data = str(hex);
    QVERIFY(ASCIIHexDecode().decode(data));
    QCOMPARE(bytes(data), input);
}

void tst_Decoders::runLength_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("decoded");
    // A length byte below 128 copies that many bytes plus one, a byte above 128 repeats the next
    // one 257 minus it times, and 128 ends the data. So 2 copies "abc" and hex fd, 253, gives 4
    // times x.
    QTest::newRow("copy and repeat") << QByteArray("\x02" "abc" "\xfd" "x" "\x80", 7) << QByteArray("abcxxxx");
    // Hex 81 is 129, the longest repeat there is: 257 - 129 = 128.
    QTest::newRow("128 repeats") << QByteArray("\x81" "y" "\x80", 3) << QByteArray(128, 'y');
    QTest::newRow("end of data stops") << QByteArray("\x00" "a" "\x80" "\x00" "b", 5) << QByteArray("a");
    // 5 asks for 6 bytes and only 2 are left; those are kept and the result is still true.
    QTest::newRow("copy cut short") << QByteArray("\x05" "ab", 3) << QByteArray("ab");
    QTest::newRow("repeat without its byte") << QByteArray("\x00" "a" "\x81", 3) << QByteArray("a");
    QTest::newRow("empty") << QByteArray() << QByteArray();
}

void tst_Decoders::runLength()
{
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, decoded);
    std::string value = str(data);
    QVERIFY(RunLengthDecode().decode(value));
    QCOMPARE(bytes(value), decoded);
}

void tst_Decoders::runLengthAgreesWithPython()
{
    // 500 equal bytes need more than one repeat of at most 128, and the other parts bring long
    // copies and short runs.
    const QByteArray input = StreamEncoder::randomBytes(3000, 5) + QByteArray(500, 'a') + contentText(3000) + QByteArray(1, 'z');
    QByteArray encoded;
    STREAM_ENCODE(QStringList{"rl"}, input, encoded);
    std::string data = str(encoded);
    QVERIFY(RunLengthDecode().decode(data));
    QCOMPARE(bytes(data), input);
}

void tst_Decoders::lzwAgreesWithAPythonEncoder_data()
{
    QTest::addColumn<QByteArray>("input");
    // Whether the code width grows one entry early (1, the default in PDF) or not (0); encoder and
    // decoder have to agree, or the codes are read at wrong bit positions.
    QTest::addColumn<int>("earlyChange");
    QTest::newRow("empty") << QByteArray() << 1;
    // Codes equal to the next free code ("KwKwK").
    QTest::newRow("ABABABA") << QByteArray("ABABABA") << 1;
    QTest::newRow("one byte") << QByteArray("x") << 0;
    // Long enough to reach 12-bit codes and clear the table several times.
    QTest::newRow("text, early change 1") << contentText(150000) << 1;
    QTest::newRow("text, early change 0") << contentText(150000) << 0;
    // Random data has few repeats, so most codes stand for very few bytes and the table fills up
    // quickly.
    QTest::newRow("random, early change 1") << StreamEncoder::randomBytes(60000, 9) << 1;
    QTest::newRow("random, early change 0") << StreamEncoder::randomBytes(60000, 10) << 0;
    QTest::newRow("zeros") << QByteArray(100000, '\0') << 1;
}

void tst_Decoders::lzwAgreesWithAPythonEncoder()
{
    QFETCH(QByteArray, input);
    QFETCH(int, earlyChange);
    QByteArray encoded;
    STREAM_ENCODE((QStringList{"lzw", QString::number(earlyChange)}), input, encoded);
    // For 1 the dictionary leaves /EarlyChange out, so these rows also test the default.
    const QByteArray header = earlyChange == 1 ? QByteArray("<< /Filter /LZWDecode >>")
                                               : QByteArray("<< /Filter /LZWDecode /DecodeParms << /EarlyChange 0 >> >>");
    Object object = streamObject(header);
    LZWDecode lzw;
    lzw.initialize(&object);
    CapturedOutput output(std::cout);
    std::string data = str(encoded);
    QVERIFY(lzw.decode(data));
    QCOMPARE(bytes(data), input);
    // Silence matters here: a table that is cleared in time must not set off the message
    // lzwTableFullWithoutClear expects.
    QCOMPARE(output.text(), std::string());
    // The same decoder decodes the next stream from a fresh state.
    data = str(encoded);
    QVERIFY(lzw.decode(data));
    QCOMPARE(bytes(data), input);
}

void tst_Decoders::lzwWithPredictor()
{
    // 200 whole rows of 15 bytes, from 5 columns of 3 colours.
    const QByteArray rows = contentText(15 * 200);
    QByteArray predicted;
    STREAM_ENCODE((QStringList{"png", "5", "3", "8", "1,2,3,4"}), rows, predicted);
    QByteArray encoded;
    STREAM_ENCODE((QStringList{"lzw", "1"}), predicted, encoded);
    Object object = streamObject("<< /Filter /LZWDecode /DecodeParms << /Predictor 15 /Colors 3 /Columns 5 >> >>");
    LZWDecode lzw;
    lzw.initialize(&object);
    std::string data = str(encoded);
    QVERIFY(lzw.decode(data));
    QCOMPARE(bytes(data), rows);
}

void tst_Decoders::lzwTableFullWithoutClear()
{
    const QByteArray input = StreamEncoder::randomBytes(20000, 12);
    QByteArray encoded;
    STREAM_ENCODE((QStringList{"lzw", "1", "noclear"}), input, encoded);
    Object object = streamObject("<< /Filter /LZWDecode >>");
    LZWDecode lzw;
    lzw.initialize(&object);
    CapturedOutput output(std::cout);
    std::string data = str(encoded);
    QVERIFY(lzw.decode(data));
    // Position 0 means that this message comes first; whatever follows it is not checked.
    QVERIFY(output.text().find("Bad LZW stream - unexpected clearTable\n") == 0);
    // Up to the full table the data is right.
    QVERIFY(data.size() > 3000);
    // 4096 codes less the 258 fixed ones leave 3838 entries. A code adds at most one entry and
    // stands for at least one byte, so the first 3000 bytes come before the table is full.
    QCOMPARE(bytes(data).left(3000), input.left(3000));
}

void tst_Decoders::decodersThatDoNotEncode()
{
    const std::string original = "q 1 0 0 1 0 0 cm Q";
    // One string goes through all five calls, so the comparison at the end catches a change made
    // by any of them.
    std::string data = original;
    QVERIFY(!ASCIIHexDecode().encode(data));
    QVERIFY(!ASCII85Decode().encode(data));
    QVERIFY(!RunLengthDecode().encode(data));
    QVERIFY(!FilterPredictor().encode(data));
    // The only one here that answers true, and it still has to leave the text as it was.
    QVERIFY(LZWDecode().encode(data));
    QCOMPARE(data, original);
}

void tst_Decoders::imageCodecsPassThrough()
{
    // Random bytes are no real picture, which is enough because these decoders hand the data on
    // unread.
    const std::string jpeg = str(StreamEncoder::randomBytes(500, 4));
    std::string data = jpeg;
    Object object = streamObject("<< /Filter /DCTDecode >>");
    for (Decoder *decoder : std::initializer_list<Decoder *>{new DCTDecode, new JBIG2Decode, new CCITTFaxDecode}) {
        // Takes over the decoder created in the list and deletes it at the end of its turn.
        const std::unique_ptr<Decoder> owner(decoder);
        decoder->initialize(&object);
        QVERIFY(decoder->decode(data));
        QVERIFY(decoder->encode(data));
        QCOMPARE(data, jpeg);
    }
}

QTEST_GUILESS_MAIN(tst_Decoders)
#include "tst_Decoders.moc"
