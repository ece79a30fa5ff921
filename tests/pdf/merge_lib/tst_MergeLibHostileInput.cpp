/*
 * Checks that the library's decoders, object graph walks, text helpers and rectangle code end in a
 * plain return or in the library's own Exception when their input is broken, oversized or nested
 * too deep. The helpers at the top build such input: random text, LZW code streams and chains of
 * linked objects. outcome() turns the end of a call into a string for the tests to compare. Where
 * parameters matter, initialize() comes before decode(), which replaces the passed string with its
 * result. The random generators have fixed seeds, so a failure can be repeated.
 */
#include "CapturedOutput.h"

#include "pdf/merge_lib/ASCII85Decode.h"
#include "pdf/merge_lib/ASCIIHexDecode.h"
#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/Filter.h"
#include "pdf/merge_lib/FilterPredictor.h"
#include "pdf/merge_lib/FlateDecode.h"
#include "pdf/merge_lib/LZWDecode.h"
#include "pdf/merge_lib/Object.h"
#include "pdf/merge_lib/Rectangle.h"
#include "pdf/merge_lib/Rotation.h"
#include "pdf/merge_lib/RunLengthDecode.h"
#include "pdf/merge_lib/TokenUtils.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <random>
#include <sstream>

#include <zlib.h>

using namespace merge_lib;

namespace {

// Depends on the generator's state, so the same seed and the same order of calls give the same
// text. Without an alphabet a byte can have any value; with one, a letter that stands in it twice
// is drawn about twice as often.
std::string randomText(std::mt19937 &generator, std::size_t size, const std::string &alphabet = std::string())
{
    std::string text(size, '\0');
    for (char &c : text)
        c = alphabet.empty() ? static_cast<char>(generator() & 0xff) : alphabet[generator() % alphabet.size()];
    return text;
}

// Runs call and says how it ended: "returned", "threw: <text>" for the
// library's own exception; anything else escapes and fails the test.
std::string outcome(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Exception &e) {
        return std::string("threw: ") + e.what();
    }
    return "returned";
}

// Writes LZW codes most significant bit first, at the width a decoder with
// early change 1 reads them.
class LzwCodes
{
public:
    void clear()
    {
        // The clear code goes out before the counter is reset, because the decoder still reads it
        // at the width of the old table. With mNext at 4094 it takes 12 bits, and the codes after
        // it take 9 again.
        write(256);
        mNext = 258;
        mFirst = true;
    }
    // A code after which the decoder adds an entry (not the first after a clear).
    void code(unsigned c)
    {
        write(c);
        // The first code after a clear has no predecessor to be joined with, so the decoder makes
        // no entry for it: code('a') leaves mNext at 258, and code('b') after it raises it to 259.
        if (!mFirst)
            ++mNext;
        mFirst = false;
    }
    // Leaves mNext and mFirst alone, for streams the counter cannot describe, such as one cut
    // inside a code.
    void raw(unsigned c, unsigned width) { put(c, width); }
    unsigned next() const { return mNext; }
    std::string bytes()
    {
        std::string out = mOut;
        if (mCount)
            out.push_back(static_cast<char>((mBuffer << (8 - mCount)) & 0xff));
        return out;
    }

private:
    void write(unsigned c)
    {
        // Early change widens the codes one entry sooner than the numbers need. With mNext at 510,
        // n is 511 and the code has 9 bits; with mNext at 511, n is 512 and it has 10, although
        // 511 would still fit in 9.
        const unsigned n = mNext + 1;
        put(c, n >= 2048 ? 12 : n >= 1024 ? 11 : n >= 512 ? 10 : 9);
    }
    void put(unsigned c, unsigned width)
    {
        // Fewer than 8 bits are left over from the last call, so a 12-bit code brings the buffer
        // to 19 bits at most. Example: 256 in 9 bits gives the byte 0x80 and leaves one zero bit;
        // 97 in 9 bits then makes 10 bits, gives the byte 24 and leaves the bits 01.
        mBuffer = (mBuffer << width) | c;
        mCount += width;
        while (mCount >= 8) {
            mCount -= 8;
            mOut.push_back(static_cast<char>((mBuffer >> mCount) & 0xff));
        }
        mBuffer &= (1u << mCount) - 1;
    }

    std::string mOut;
    std::uint32_t mBuffer = 0;
    unsigned mCount = 0;
    unsigned mNext = 258;
    bool mFirst = true;
};

// A chain of objects, each referring to the next under /Next.
struct Chain
{
    // Owns the objects. The one created with number n is at index n - 1 and stays there when a
    // renumbering gives it another number.
    std::vector<std::unique_ptr<Object>> objects;

    explicit Chain(unsigned length, bool closed = false)
    {
        for (unsigned i = 1; i <= length; ++i) {
            const unsigned next = i == length ? (closed ? 1 : 0) : i + 1;
            objects.push_back(std::make_unique<Object>(
                i, 0, next ? "<< /Next " + std::to_string(next) + " 0 R >>" : std::string("<< /Last true >>")));
        }
        // A second loop, since a successor has to exist before it can be linked. Position 9 is
        // where the number begins after "<< /Next ". An open chain of 3 links indexes 0 and 1; a
        // closed one also links index 2 to (2 + 1) % 3 = 0.
        for (unsigned i = 0; i + 1 < length || (closed && i < length); ++i)
            objects[i]->addChild(objects[(i + 1) % length].get(), {9});
    }
    Object *at(unsigned number) { return objects[number - 1].get(); }
};

const std::string depthError =
    "threw: Object references are nested deeper than " + std::to_string(Object::maxWalkDepth) + " levels";

} // namespace

class tst_MergeLibHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void flateBomb();
    void otherDecodersStopAtTheCap_data();
    void otherDecodersStopAtTheCap();
    void lzwCodesPastTheTable();
    void deepReferenceChain_data();
    void deepReferenceChain();
    void chainsBelowTheLimitWalkOnTheHeap();
    void wideAndCyclicGraphs();
    void hostileDecodeParms_data();
    void hostileDecodeParms();
    void truncatedAndGarbledStreams();
    void garbledObjectText();
    void streamBoundsOutsideTheFile();
};

void tst_MergeLibHostileInput::flateBomb()
{
    // A few hundred kilobytes that inflate to more than the cap.
    z_stream stream{};
    QCOMPARE(deflateInit(&stream, 9), Z_OK);
    const std::string zeros(1 << 20, '\0');
    std::string bomb;
    char buffer[65536];
    // The loop still runs when fed equals the cap, so the zeros add up to more than it. With a cap
    // of 4 MiB, for instance, fed would go from 0 to 4 MiB and 5 MiB would be fed.
    for (std::size_t fed = 0; fed <= Decoder::maxDecodedSize; fed += zeros.size()) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.data()));
        stream.avail_in = static_cast<uInt>(zeros.size());
        // Z_FINISH belongs to the last pass only, where the next step would take fed past the cap.
        // It makes deflate complete the stream, which is then oversized but well formed.
        const int flush = fed + zeros.size() > Decoder::maxDecodedSize ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, flush);
            bomb.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    QVERIFY(bomb.size() < 1024 * 1024);

    std::string data = bomb;
    QCOMPARE(outcome([&] { FlateDecode().decode(data); }),
             "threw: Decoded stream is larger than " + std::to_string(Decoder::maxDecodedSize) + " bytes");
    // A refused stream leaves the caller's string as it was, not half decoded.
    QCOMPARE(data, bomb);

    // The same through a stream object's filter.
    Object object(9, 0, "<< /Filter /FlateDecode >>stream\n" + bomb + "endstream");
    // The flag says that the stream stands in the object's own text. Without it getStream() finds
    // none, and the bomb would not reach the decoder.
    object.setHasStreamInContent();
    std::string out;
    QCOMPARE(outcome([&] { Filter(&object).getDecodedStream(out); }).substr(0, 6), std::string("threw:"));
}

void tst_MergeLibHostileInput::otherDecodersStopAtTheCap_data()
{
    QTest::addColumn<QString>("decoder");
    QTest::newRow("LZW") << "LZW";
    QTest::newRow("RunLength") << "RunLength";
    QTest::newRow("ASCII85 z") << "ASCII85";
}

void tst_MergeLibHostileInput::otherDecodersStopAtTheCap()
{
    QFETCH(QString, decoder);
    std::string data;
    std::unique_ptr<Decoder> codec;
    if (decoder == "LZW") {
        // Each code names the entry it makes: runs of zeros one longer each
        // time, 7 MB for every table.
        LzwCodes codes;
        // After a clear, code 0 puts out one zero byte. Code 258 then names the entry just being
        // made, the last sequence plus its own first byte, and gives two zeros, 259 gives three,
        // and so on: c - 256 bytes for code c. One table yields 1 + 2 + ... + 3837 = 7363203
        // bytes.
        for (std::size_t total = 0; total <= Decoder::maxDecodedSize;) {
            codes.clear();
            codes.code(0);
            total += 1;
            while (codes.next() < 4094) {
                total += codes.next() - 256;
                codes.code(codes.next());
            }
        }
        data = codes.bytes();
        codec = std::make_unique<LZWDecode>();
    } else if (decoder == "RunLength") {
        // The length byte 0x81 is 129 and repeats the next byte 257 - 129 = 128 times, so two
        // bytes of input stand for 128 of output.
        for (std::size_t total = 0; total <= Decoder::maxDecodedSize; total += 128)
            data += "\x81x";
        codec = std::make_unique<RunLengthDecode>();
    } else {
        // A z stands for four zero bytes. The added one makes up for the rounding of the division:
        // a cap of 10 would give 3 letters and 12 bytes.
        data.assign(Decoder::maxDecodedSize / 4 + 1, 'z');
        codec = std::make_unique<ASCII85Decode>();
    }
    const std::string input = data;
    QCOMPARE(outcome([&] { codec->decode(data); }),
             "threw: Decoded stream is larger than " + std::to_string(Decoder::maxDecodedSize) + " bytes");
    QCOMPARE(data.size(), input.size());
}

void tst_MergeLibHostileInput::lzwCodesPastTheTable()
{
    struct Case
    {
        const char *name;
        std::function<void(LzwCodes &)> write;
        std::string decoded;
        std::string message;
    };
    // An unexpected code ends the decoding with a message, yet decode() returns true and keeps
    // what came before it, such as "ab" ahead of code 300. In the cut case two 9-bit codes and 3
    // more bits are padded to 24; the 6 bits left are too few for a code, so the data ends without
    // a message. The last case shows that a decoder starts out as if just cleared.
    const std::vector<Case> cases = {
        // Right after a clear there is no sequence to build the next entry from.
        {"next code after a clear", [](LzwCodes &c) { c.clear(); c.code(258); c.code(257); }, "",
         "Bad LZW stream - unexpected code 258\n"},
        {"next code after a second clear",
         [](LzwCodes &c) { c.clear(); c.code('a'); c.code('b'); c.clear(); c.code(258); }, "ab",
         "Bad LZW stream - unexpected code 258\n"},
        {"code past the next code", [](LzwCodes &c) { c.clear(); c.code('a'); c.code('b'); c.code(300); }, "ab",
         "Bad LZW stream - unexpected code 300\n"},
        {"largest code at once", [](LzwCodes &c) { c.clear(); c.code(511); }, "",
         "Bad LZW stream - unexpected code 511\n"},
        {"cut in the middle of a code", [](LzwCodes &c) { c.clear(); c.code('a'); c.raw(1, 3); }, "a", ""},
        {"no clear code first", [](LzwCodes &c) { c.code('q'); c.code(257); }, "q", ""},
    };
    for (const Case &test : cases) {
        LzwCodes codes;
        test.write(codes);
        std::string data = codes.bytes();
        CapturedOutput output(std::cout);
        QVERIFY2(LZWDecode().decode(data), test.name);
        QVERIFY2(data == test.decoded, test.name);
        QVERIFY2(output.text() == test.message, test.name);
    }

    // A full table without a clear: reported, and decoding goes on afresh.
    LzwCodes full;
    full.clear();
    full.code('a');
    // 'a' adds no entry and each 'b' adds one, so 4096 - 258 = 3838 of them bring the count to
    // 4096. The 'c' then finds no room: it sets off the message and is missing from the result.
    while (full.next() < 4096)
        full.code('b');
    full.code('c');
    // The decoder has started afresh with 9-bit codes.
    full.raw('d', 9);
    full.raw(257, 9);
    std::string data = full.bytes();
    CapturedOutput output(std::cout);
    QVERIFY(LZWDecode().decode(data));
    QCOMPARE(output.text(), std::string("Bad LZW stream - unexpected clearTable\n"));
    QCOMPARE(data, "a" + std::string(4096 - 258, 'b') + "d");
}

void tst_MergeLibHostileInput::deepReferenceChain_data()
{
    QTest::addColumn<QString>("walk");
    QTest::addColumn<bool>("closed");
    for (const char *walk : {"recalculateObjectNumbers", "retrieveMaxObjectNumber", "getClone", "serialize",
                             "findObject"}) {
        QTest::addRow("%s, chain", walk) << walk << false;
        QTest::addRow("%s, cycle", walk) << walk << true;
    }
}

void tst_MergeLibHostileInput::deepReferenceChain()
{
    QFETCH(QString, walk);
    QFETCH(bool, closed);
    // Longer than Object::maxWalkDepth in both forms. The closed chain gets too deep before it is
    // back at object 1, so marks on visited objects would not be enough to end the walk.
    Chain chain(100000, closed);
    Object *first = chain.at(1);
    std::vector<std::unique_ptr<Object>> copies;
    std::ostringstream out;
    Object::ObjectSizes sizes;
    const std::map<QString, std::function<void()>> walks = {
        {"recalculateObjectNumbers", [&] { unsigned n = 2; first->recalculateObjectNumbers(n); }},
        {"retrieveMaxObjectNumber", [&] { unsigned max = 0; first->retrieveMaxObjectNumber(max); }},
        {"getClone", [&] { first->getClone(copies); }},
        {"serialize", [&] { first->serialize(out, sizes); }},
        {"findObject", [&] { Object *found = nullptr; std::size_t pos = 0; first->findObject("/Missing", found, pos); }},
    };
    QCOMPARE(outcome(walks.at(walk)), depthError);
    QVERIFY(copies.empty());

    // The walk left no marks behind: a search from near the end passes
    // every object up to the one it looks for.
    Object *found = nullptr;
    std::size_t position = 0;
    // The text "/Next 99996" stands in object 99995, so the search has to enter six objects, 99990
    // to 99995, to reach it.
    QVERIFY(chain.at(99990)->findObject("99996", found, position));
    QCOMPARE(found, chain.at(99995));
}

void tst_MergeLibHostileInput::chainsBelowTheLimitWalkOnTheHeap()
{
    // Deeper than any thread stack would hold in recursion under the
    // sanitizers, but within the limit: every walk completes.
    const unsigned length = static_cast<unsigned>(Object::maxWalkDepth) - 1;
    Chain chain(length);
    Object *first = chain.at(1);
    unsigned n = 2;
    first->recalculateObjectNumbers(n);
    // n comes back as the last number given, not the next free one: length objects counted from 2
    // end at length + 1.
    QCOMPARE(n, length + 1);
    QCOMPARE(first->getObjectContent(), std::string("<< /Next 3 0 R >>"));
    QCOMPARE(chain.at(length - 1)->getObjectContent(), "<< /Next " + std::to_string(length + 1) + " 0 R >>");
    unsigned max = 0;
    first->retrieveMaxObjectNumber(max);
    QCOMPARE(max, length + 1);
    std::vector<std::unique_ptr<Object>> copies;
    first->getClone(copies);
    QCOMPARE(copies.size(), std::size_t(length));
    std::ostringstream out;
    Object::ObjectSizes sizes;
    first->serialize(out, sizes);
    QCOMPARE(sizes.size(), std::size_t(length));
    Object *found = nullptr;
    std::size_t position = 0;
    QVERIFY(first->findObject("/Last", found, position));
    QCOMPARE(found, chain.at(length));
}

void tst_MergeLibHostileInput::wideAndCyclicGraphs()
{
    // One node with a hundred thousand kids: wide, not deep.
    const unsigned count = 100000;
    std::string kids = "<< /Kids [";
    std::vector<std::unique_ptr<Object>> pages;
    Object::ReferencePositions positions;
    for (unsigned i = 0; i < count; ++i) {
        // The numbers fall from 100010 to 11 as the kids are listed, so the order in the text is
        // the reverse of the order by number and the checks below can tell them apart.
        pages.push_back(std::make_unique<Object>(count + 10 - i, 0, "<< /Type /Page >>"));
        kids += std::to_string(count + 10 - i) + " 0 R ";
    }
    kids += "] >>";
    Object node(1, 0, kids);
    // The first number begins after the 10 characters of "<< /Kids [". Each later one is found
    // behind the five characters " 0 R ": from 10 the match is at 16, which gives 21.
    std::size_t at = 10;
    for (auto &page : pages) {
        node.addChild(page.get(), {at});
        page->addChild(&node, {});
        at = kids.find(" 0 R ", at) + 5;
    }
    const std::vector<Object *> sorted = node.getSortedByPositionChildren(0, kids.size());
    QCOMPARE(sorted.size(), std::size_t(count));
    QCOMPARE(sorted.front(), pages.front().get());
    QCOMPARE(sorted.back(), pages.back().get());
    unsigned n = 1;
    // The node takes 1 and the kids follow by rising number, so page 100010, listed first, is
    // numbered last and becomes 100001.
    node.recalculateObjectNumbers(n);
    QCOMPARE(n, count + 1);
    QCOMPARE(node.getObjectContent().substr(0, 20), std::string("<< /Kids [100001 0 R"));

    // A /Parent chain that loops is followed once round.
    Chain loop(1000, true);
    for (auto &object : loop.objects)
        object->setObjectContent("<< /Parent " + object->getObjectContent().substr(9));
    QCOMPARE(loop.at(1)->findPatternInObjOrParents("/Resources"), nullptr);
}

void tst_MergeLibHostileInput::hostileDecodeParms_data()
{
    QTest::addColumn<QByteArray>("parameters");
    QTest::newRow("huge everything") << QByteArray("/Predictor 15 /Columns 2147483647 /Colors 2147483647 "
                                                   "/BitsPerComponent 2147483647");
    QTest::newRow("huge colours, no columns") << QByteArray("/Predictor 15 /Columns 0 /Colors 2147483647 "
                                                            "/BitsPerComponent 16");
    QTest::newRow("no colours") << QByteArray("/Predictor 14 /Colors 0 /Columns 4");
    QTest::newRow("no bits") << QByteArray("/Predictor 12 /BitsPerComponent 0");
    QTest::newRow("past int") << QByteArray("/Predictor 12 /Columns 99999999999");
    QTest::newRow("negative") << QByteArray("/Predictor 12 /Columns -1");
    QTest::newRow("name as value") << QByteArray("/Predictor /Columns");
    QTest::newRow("early change past int") << QByteArray("/EarlyChange 2147483647");
    QTest::newRow("unclosed") << QByteArray("/Predictor 12 /Columns 4");
}

void tst_MergeLibHostileInput::hostileDecodeParms()
{
    QFETCH(QByteArray, parameters);
    // The row's name is part of the test, so it must not be changed alone. Without the inner >>
    // the object's text has two opening brackets pairs and one closing pair.
    const std::string close = QByteArray(QTest::currentDataTag()) == "unclosed" ? "" : " >>";
    Object object(4, 0, "<< /Filter /FlateDecode /DecodeParms << " + parameters.toStdString() + close + " >>stream\n");
    std::mt19937 generator(4);
    std::string rows;
    // Rows laid out as for a PNG predictor, a filter type from 0 to 4 and four data bytes, which
    // makes 250 bytes in all.
    for (int i = 0; i < 50; ++i)
        rows += static_cast<char>(generator() % 5) + randomText(generator, 4);
    CapturedOutput errors(std::cerr);
    CapturedOutput output(std::cout);
    for (Decoder *decoder : std::initializer_list<Decoder *>{new FlateDecode, new LZWDecode, new FilterPredictor}) {
        const std::unique_ptr<Decoder> owner(decoder);
        std::string data = rows;
        if (dynamic_cast<FlateDecode *>(decoder))
            decoder->encode(data);
        const std::string result = outcome([&] {
            decoder->initialize(&object);
            decoder->decode(data);
        });
        QVERIFY2(result == "returned" || result == "threw: Internal error", result.c_str());
    }
}

void tst_MergeLibHostileInput::truncatedAndGarbledStreams()
{
    std::mt19937 generator(2024);
    const std::string text = "BT /F1 12 Tf 72 712 Td (A page of text) Tj ET q 1 0 0 1 0 0 cm 0 0 m 100 100 l S Q\n";
    std::string sample;
    while (sample.size() < 3000)
        sample += text;

    // Each filter's valid encoding of the sample, then every cut and many
    // flipped bytes of it.
    std::vector<std::pair<std::function<Decoder *()>, std::string>> encodings;
    {
        std::string flate = sample;
        FlateDecode().encode(flate);
        encodings.push_back({[] { return new FlateDecode; }, flate});
        LzwCodes lzw;
        lzw.clear();
        // 600 codes raise the count to 258 + 599 = 857, past 511, so the cuts and changed bytes
        // also fall around the switch from 9 to 10 bits.
        for (unsigned char c : sample.substr(0, 600))
            lzw.code(c);
        encodings.push_back({[] { return new LZWDecode; }, lzw.bytes()});
        encodings.push_back({[] { return new ASCII85Decode; }, "9jqo^BlbD-BleB1DJ+*+F(f,q/0JhKF<GL>Cj@.4Gp$d7F!,L7@<6@)z~>"});
        encodings.push_back({[] { return new ASCIIHexDecode; }, "48656C6C6F20776F726C64>"});
        // Length byte 4 copies the next 5 bytes, 0xfc is 252 and repeats the ! 257 - 252 = 5
        // times, and 0x80 ends the data.
        encodings.push_back({[] { return new RunLengthDecode; }, std::string("\x04hello\xfc!\x80", 9)});
    }
    Object predicted(4, 0, "<< /DecodeParms << /Predictor 15 /Columns 3 /Colors 2 >> >>stream\n");
    CapturedOutput errors(std::cerr);
    CapturedOutput output(std::cout);
    for (const auto &encoding : encodings) {
        const std::string &valid = encoding.second;
        std::vector<std::string> inputs;
        for (std::size_t cut = 0; cut <= valid.size(); ++cut)
            inputs.push_back(valid.substr(0, cut));
        for (int i = 0; i < 300; ++i) {
            std::string garbled = valid;
            for (int flips = 1 + int(generator() % 4); flips > 0; --flips)
                garbled[generator() % garbled.size()] = static_cast<char>(generator() & 0xff);
            inputs.push_back(garbled);
        }
        for (int i = 0; i < 50; ++i)
            inputs.push_back(randomText(generator, generator() % 2000));
        const std::unique_ptr<Decoder> decoder(encoding.first());
        for (const std::string &input : inputs) {
            std::string data = input;
            const std::string result = outcome([&] {
                decoder->initialize(&predicted);
                decoder->decode(data);
            });
            // Stricter than the test of bad parameters: damaged data with usable parameters has to
            // end in a plain return. Whether decode() returns true or false is left open.
            QVERIFY2(result == "returned", result.c_str());
        }
    }
    // The predictor alone over rows of every length.
    FilterPredictor predictor;
    predictor.initialize(&predicted);
    for (std::size_t size = 0; size < 200; ++size) {
        std::string data = randomText(generator, size);
        predictor.decode(data);
    }
}

void tst_MergeLibHostileInput::garbledObjectText()
{
    std::mt19937 generator(77);
    const std::string alphabet = "<<>>[]()/ \n\r\t0123456789RobjstreamendPage/Kids/Filter/Length/Rect/AP/Matrix";
    const std::string page = "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 595 842] /CropBox [ 36 36 559 806 ] "
                             "/Annots [ 7 0 R ] /Contents 5 0 R /Resources << /Font << /F1 6 0 R >> >> >>";
    std::vector<std::string> texts;
    for (std::size_t cut = 0; cut <= page.size(); ++cut)
        texts.push_back(page.substr(0, cut));
    for (int i = 0; i < 400; ++i)
        texts.push_back(randomText(generator, generator() % 200, alphabet));
    for (int i = 0; i < 100; ++i)
        texts.push_back(randomText(generator, generator() % 200));

    CapturedOutput errors(std::cerr);
    CapturedOutput output(std::cout);
    for (const std::string &text : texts) {
        const std::string result = outcome([&] {
            for (std::size_t pos = 0; pos <= text.size() + 1; ++pos) {
                const std::size_t end = findEndOfValue(text, pos);
                // The end lies within the text or, for a start outside it, equals the start. A
                // failed QVERIFY only leaves the lambda, so outcome() still says "returned", but
                // Qt Test has recorded the failure.
                QVERIFY(end <= text.size() || end == pos);
                isKeyAt(text, pos);
                std::string word;
                std::size_t at = pos;
                getNextWord(word, text, at);
                at = pos;
                getNextDelimitedToken(word, text, at);
                getLineBounds(text, std::min(pos, text.size()));
                skipWhiteSpaces(text, pos);
            }
            for (const char *key : {"/Kids", "/Filter", "/Length", "/Parent", "/Rect", "/Page"}) {
                findToken(text, key, 0);
                findKey(text, key, 0);
                std::size_t keyStart = 0;
                std::size_t valueEnd = 0;
                getKeyValueText(text, key, 0, &keyStart, &valueEnd);
            }
            std::string trimmed = text;
            trim(trimmed);

            // The same text as an object with a linked child wherever a
            // number stands, and what the later steps of a merge do to it.
            Object object(2, 0, text);
            Object child(3, 0, "<< /Matrix [1 0 0 1 0 0] /Rect [0 0 1 1] >>");
            Object::ReferencePositions positions;
            // Takes each 3 wherever it stands. In the page text the 3 of "3 0 R" is a true
            // reference, while the 3 of "36" is not. Renumbering refuses a wrong position with an
            // exception, which counts as a proper end here.
            for (std::size_t p = text.find('3'); p != std::string::npos; p = text.find('3', p + 1))
                positions.push_back(p);
            object.addChild(&child, positions);
            child.addChild(&object, {});
            for (const char *name : {"/MediaBox", "/CropBox", "/Rect"}) {
                Rectangle box(name, text);
                const Rotation turn(90);
                box.recalculateInternalRectangleCoordinates({&turn});
                outcome([&] { box.updateRectangle(&object, " "); });
            }
            object.getValueOfKey(text, "/Columns", 0);
            object.findPatternInObjOrParents("/Resources");
            object.getSortedByPositionChildren(0, text.size());
            Object::ReferencePositions removed = object.removeChild(&child);
            object.addChild(&child, removed);
            unsigned n = 1;
            object.recalculateObjectNumbers(n);
        });
        QVERIFY2(result.substr(0, 8) == "returned" || result.substr(0, 6) == "threw:", result.c_str());
    }
}

void tst_MergeLibHostileInput::streamBoundsOutsideTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath("cut.pdf"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The data begins at 8 + 19 + 7 = 34, and the five bytes of "short" end the file at 39.
    file.write("1 0 obj\n<< /Length 1000 >>\nstream\nshort");
    file.close();
    const std::string path = QFile::encodeName(file.fileName()).toStdString();
    // The first bounds start at the data but end 995 bytes past the file, the second run
    // backwards, and the third have a length of only 1 at an offset near the top of size_t.
    for (const Object::StreamBounds &bounds : {Object::StreamBounds(34, 1034), Object::StreamBounds(40, 34),
                                              Object::StreamBounds(std::size_t(-2), std::size_t(-1))}) {
        Object object(1, 0, "<< /Length 1000 >>\nstream\n", path, bounds, true);
        std::string out;
        QCOMPARE(outcome([&] { Filter(&object).getDecodedStream(out); }).substr(0, 24),
                 std::string("threw: Stream of object "));
        std::ostringstream written;
        Object::ObjectSizes sizes;
        QVERIFY(outcome([&] { object.serialize(written, sizes); }) != "returned");
    }
}

// Makes a main() without an application object, which these tests do not need. The .moc file has
// to be included because the class with Q_OBJECT is defined in a source file.
QTEST_APPLESS_MAIN(tst_MergeLibHostileInput)
#include "tst_MergeLibHostileInput.moc"
