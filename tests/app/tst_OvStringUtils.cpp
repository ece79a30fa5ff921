/*
 * Checks the free text helpers of the application: sorting names by number, uuid and date texts,
 * the height of a tree branch, cleaning of UTF-8 and short number texts. Tables of rows feed most
 * tests, each data slot filling the columns that the slot of the same name fetches. Where Qt does
 * the same job, Qt's own result is the expected value, first on chosen edge cases and then on
 * random input from a fixed seed, so a failure comes back on the next run. The date tests rest on
 * the time zone set before the first test.
 */
#include <QtTest>

#include <QBuffer>
#include <QTreeWidget>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <random>

#include "app/OvStringUtils.h"

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is no test
// itself but runs before its namesake, which is then called once for each row.
class tst_OvStringUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void sortByLastDigit_data();
    void sortByLastDigit();
    void toCanonicalUuid();
    void toUtcIsoDateTime();
    void fromUtcIsoDate_data();
    void fromUtcIsoDate();
    void treeWidgetItemHeight();
    void utf8WithoutNul_data();
    void utf8WithoutNul();
    void utf8WithoutNulOfRandomBytes();
    void cleanUtf8ReadInPieces_data();
    void cleanUtf8ReadInPieces();
    void generalTextIsTheToolkits_data();
    void generalTextIsTheToolkits();
    void generalTextOfRandomNumbers();
};

void tst_OvStringUtils::initTestCase()
{
    // A zone one hour ahead of UTC all year (the sign of Etc/ names is inverted).
    qputenv("TZ", "Etc/GMT-1");
    // Makes the C library take up the TZ just set. With it 14:07 local time is 13:07 UTC on any
    // machine, which the fixed texts of the date tests count on.
    tzset();
}

void tst_OvStringUtils::sortByLastDigit_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("page numbers, duplicates once")
        << QStringList{"p10.png", "p2.png", "p1.png", "p2.png"} << QStringList{"p1.png", "p2.png", "p10.png"};
    // Capitals come first because the comparison goes by character code: B is 66, a is 97.
    QTest::newRow("no numbers by text") << QStringList{"b.png", "a.png", "B.png"}
                                        << QStringList{"B.png", "a.png", "b.png"};
    // Digits at the very start do not count as a number here: 12.png stands before page2.png,
    // while a value of 12 would put it after page10.png.
    QTest::newRow("names without a number first")
        << QStringList{"page2.png", "cover.png", "12.png", "page10.png"}
        << QStringList{"12.png", "cover.png", "page2.png", "page10.png"};
    QTest::newRow("last match counts") << QStringList{"scan 3 part 7.jpg", "scan 5 part 6.jpg"}
                                       << QStringList{"scan 5 part 6.jpg", "scan 3 part 7.jpg"};
    QTest::newRow("same number by text") << QStringList{"b1.png", "a1.png"} << QStringList{"a1.png", "b1.png"};
    // 99999999999 does not fit in 32 bits and counts as 0, so it sorts before 1. A name with no
    // number ranks lower still: x.png comes first, although by text it would follow
    // p99999999999.png.
    QTest::newRow("number too large is 0") << QStringList{"p1.png", "p99999999999.png", "x.png"}
                                           << QStringList{"x.png", "p99999999999.png", "p1.png"};
}

void tst_OvStringUtils::sortByLastDigit()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    // The leading colons are needed: inside the class the plain name finds the test slot, which
    // hides the free function.
    QCOMPARE(::sortByLastDigit(names), expected);
}

void tst_OvStringUtils::toCanonicalUuid()
{
    const QUuid uuid("{0F8FAD5B-D9CB-469F-A165-70867728950E}");
    QCOMPARE(::toCanonicalUuid(uuid), QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    const QString fresh = ::toCanonicalUuid(QUuid::createUuid());
    QVERIFY(!fresh.startsWith('{') && !fresh.endsWith('}'));
    // 32 hexadecimal digits and 4 hyphens; the two braces of QUuid's usual text would make it 38.
    QCOMPARE(fresh.size(), 36);
}

void tst_OvStringUtils::toUtcIsoDateTime()
{
    // The half second must be cut off, not rounded up: 14:07:09.500 local becomes 13:07:09Z.
    const QDateTime local(QDate(2012, 3, 5), QTime(14, 7, 9, 500), Qt::LocalTime);
    QCOMPARE(::toUtcIsoDateTime(local), QStringLiteral("2012-03-05T13:07:09Z"));
    const QDateTime utc(QDate(2012, 12, 31), QTime(23, 59, 59), Qt::UTC);
    QCOMPARE(::toUtcIsoDateTime(utc), QStringLiteral("2012-12-31T23:59:59Z"));
}

void tst_OvStringUtils::fromUtcIsoDate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("expected");
    const QDateTime at1407(QDate(2012, 3, 5), QTime(14, 7, 9), Qt::LocalTime);
    QTest::newRow("utc") << "2012-03-05T13:07:09Z" << at1407;
    // 15:37:09 less two and a half hours is 13:07:09 UTC, which is 14:07:09 in the test's zone.
    // The UTC, offset and local rows thus name one moment.
    QTest::newRow("offset") << "2012-03-05T15:37:09+02:30" << at1407;
    QTest::newRow("local") << "2012-03-05T14:07:09" << at1407;
    QTest::newRow("fraction") << "2012-03-05T13:07:09.250Z" << at1407.addMSecs(250);
    QTest::newRow("date alone") << "2012-03-05" << QDateTime(QDate(2012, 3, 5), QTime(0, 0), Qt::LocalTime);
    QTest::newRow("garbage") << "yesterday" << QDateTime();
    QTest::newRow("empty") << "" << QDateTime();
}

void tst_OvStringUtils::fromUtcIsoDate()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, expected);
    const QDateTime result = ::fromUtcIsoDate(text);
    QCOMPARE(result.isValid(), expected.isValid());
    if (!expected.isValid())
        return;
    // Comparing two QDateTime values only compares the moments, so a result left in UTC would
    // pass. The time specification and the clock time are therefore checked separately.
    QCOMPARE(result.timeSpec(), Qt::LocalTime);
    QCOMPARE(result, expected);
    QCOMPARE(result.time(), expected.time());
}

void tst_OvStringUtils::treeWidgetItemHeight()
{
    QTreeWidget tree;
    auto *top = new QTreeWidgetItem(&tree, {"top"});
    auto *child = new QTreeWidgetItem(top, {"child"});
    new QTreeWidgetItem(child, {"grandchild"});
    new QTreeWidgetItem(top, {"second"});
    tree.resize(300, 400);
    tree.show();
    // Row rectangles are only dependable once the tree is laid out, hence the wait for the window.
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    const int row = tree.visualItemRect(top).height();
    QVERIFY(row > 0);
    QCOMPARE(::treeWidgetItemHeight(&tree, top), row);
    top->setExpanded(true);
    // The item, child and second are visible; grandchild stays hidden and uncounted until child is
    // expanded too, which makes four rows.
    QCOMPARE(::treeWidgetItemHeight(&tree, top), 3 * row);
    child->setExpanded(true);
    QCOMPARE(::treeWidgetItemHeight(&tree, top), 4 * row);
    QCOMPARE(::treeWidgetItemHeight(nullptr, top), 0);
    QCOMPARE(::treeWidgetItemHeight(&tree, nullptr), 0);
}

void tst_OvStringUtils::utf8WithoutNul_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QByteArray("<svg/>");
    // The length is given because QByteArray would otherwise end the text at the first NUL.
    QTest::newRow("nul characters") << QByteArray("<s\0vg\0/>\0", 9);
    // Decoding drops a byte order mark at the start but keeps one further in, as the next row has
    // it.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<svg/>");
    QTest::newRow("byte order mark inside") << QByteArray("a\xEF\xBB\xBF");
    QTest::newRow("two, four bytes") << QByteArray("\xC3\xA9 \xF0\x9F\x98\x80");
    QTest::newRow("noncharacters") << QByteArray("\xEF\xBF\xBF\xEF\xB7\x90");
    QTest::newRow("latin-1") << QByteArray("caf\xE9 \0");
    QTest::newRow("overlong") << QByteArray("\xC0\xAF \xE0\x80\xAF \xF0\x80\x80\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80\xED\xBF\xBF");
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80 \xF5\x80\x80\x80");
    QTest::newRow("cut off") << QByteArray("ab\xE2\x82");
    QTest::newRow("stray continuation") << QByteArray("\x80\xBF");
}

void tst_OvStringUtils::utf8WithoutNul()
{
    // Exactly what decoding and encoding again gives.
    QFETCH(QByteArray, bytes);
    QCOMPARE(::utf8WithoutNul(bytes), QString::fromUtf8(bytes.constData(), bytes.size()).remove(QChar(0)).toUtf8());
}

void tst_OvStringUtils::utf8WithoutNulOfRandomBytes()
{
    // Short runs of bytes drawn mostly from those that start and continue sequences.
    std::mt19937 random(57);
    const uchar interesting[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF, 0xBB, 0xB7};
    std::uniform_int_distribution<int> pick(0, int(sizeof interesting) - 1);
    std::uniform_int_distribution<int> anyByte(0, 255);
    // Long enough for some to span more than one block of sixteen bytes.
    std::uniform_int_distribution<int> length(0, 40);
    for (int round = 0; round < 200000; ++round) {
        QByteArray bytes;
        const int size = length(random);
        // About two bytes in three come from the table. Evenly drawn bytes would seldom form whole
        // or nearly whole sequences, where the decoding rules differ.
        for (int i = 0; i < size; ++i)
            bytes += char(random() % 3 ? interesting[pick(random)] : anyByte(random));
        const QByteArray expected = QString::fromUtf8(bytes.constData(), bytes.size()).remove(QChar(0)).toUtf8();
        if (::utf8WithoutNul(bytes) != expected)
            QFAIL(qPrintable("differs for " + bytes.toHex()));
        // Clean, as the page reader asks, exactly when nothing would be
        // mended (a leading byte order mark aside, which is dropped).
        if (bytes.startsWith("\xEF\xBB\xBF"))
            continue;
        // The buffer reads straight from bytes, so the array must stay unchanged until the check
        // is done.
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        if (::readsAsCleanUtf8WithoutNul(&device, bytes.size()) != (expected == bytes))
            QFAIL(qPrintable("cleanness differs for " + bytes.toHex()));
    }
}

void tst_OvStringUtils::cleanUtf8ReadInPieces_data()
{
    QTest::addColumn<QByteArray>("sequence");
    QTest::newRow("two bytes") << QByteArray("\xC3\xA9");
    QTest::newRow("three bytes") << QByteArray("\xE2\x82\xAC");
    QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("nul") << QByteArray("\0", 1);
    QTest::newRow("latin-1") << QByteArray("\xE9t\xE9");
    QTest::newRow("overlong") << QByteArray("\xE0\x80\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("cut off") << QByteArray("\xF0\x9F\x98");
    QTest::newRow("stray continuation") << QByteArray("\x80");
}

void tst_OvStringUtils::cleanUtf8ReadInPieces()
{
    // The sequence placed across the end of the first piece read (a
    // mebibyte) and at the very end: clean exactly when utf8WithoutNul
    // would leave the text as it is.
    QFETCH(QByteArray, sequence);
    const int piece = 1 << 20;
    // A four-byte sequence after piece - 3 bytes leaves three bytes in the first piece and one in
    // the second; after piece - 1 it is split one and three. The value piece starts it on the
    // second piece, 2 * piece - 1 splits it at the next border, and 0 puts it at the start.
    for (const int before : {piece - 3, piece - 2, piece - 1, piece, 2 * piece - 1, 0}) {
        for (const bool atEnd : {false, true}) {
            QByteArray text(before, 'a');
            text += sequence;
            // With text behind it, a cut-off sequence is broken by the next character; without, it
            // is broken by the end of the data. Both must be noticed.
            if (!atEnd)
                text += "<svg/>";
            QBuffer device(&text);
            QVERIFY(device.open(QIODevice::ReadOnly));
            const bool clean = ::utf8WithoutNul(text) == text;
            QVERIFY2(::readsAsCleanUtf8WithoutNul(&device, text.size()) == clean,
                     qPrintable(QString("%1 bytes before, at the end: %2").arg(before).arg(atEnd)));
        }
    }
    // Only up to the bound given.
    QByteArray text(piece + 10, 'a');
    QBuffer device(&text);
    QVERIFY(device.open(QIODevice::ReadOnly));
    // The text is clean, but one byte longer than the bound, and that alone must give false.
    QVERIFY(!::readsAsCleanUtf8WithoutNul(&device, text.size() - 1));
    // The call before may have moved the read position, so the device is rewound for the whole
    // text to be read again.
    QVERIFY(device.seek(0));
    QVERIFY(::readsAsCleanUtf8WithoutNul(&device, text.size()));
}

void tst_OvStringUtils::generalTextIsTheToolkits_data()
{
    QTest::addColumn<double>("value");
    // Many values sit where the notation changes: 100000 stays plain but 1e6 gives 1e+06, and
    // 0.0001 stays plain but 0.00001 gives 1e-05. 999999.5 reaches 1e+06 only through rounding to
    // six digits.
    for (const double value : {0.0, -0.0, 1.0, -1.0, 0.5, 1024.0, 333.3333, 1234567.0, 123456.0, 1234560.0, 1e6, 1e5,
                               0.0001, 0.00001, 1.5e-7, 123456.5, 2.5, 1e300, -1e-300, 4.9e-324, 99999.95, 999999.5,
                               9999995.0, -9999999.0, 0.1, 1.0 / 3, 2.0 / 3, 0.000123456789})
        QTest::newRow(qPrintable(QString::number(value, 'g', 17))) << value;
    QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
}

void tst_OvStringUtils::generalTextIsTheToolkits()
{
    QFETCH(double, value);
    // Comparing texts also covers what comparing numbers cannot: nan equals nothing, and -0.0
    // equals 0.0.
    QCOMPARE(toGeneralText(value), QString::number(value, 'g', 6));
}

void tst_OvStringUtils::generalTextOfRandomNumbers()
{
    // Coordinates, z values and numbers of every size, and ties at the sixth digit.
    std::mt19937_64 random(57);
    std::uniform_real_distribution<double> coordinate(-2000, 2000);
    std::uniform_int_distribution<int> exponent(-320, 308);
    std::uniform_int_distribution<qint64> integer(-99999999, 99999999);
    for (int round = 0; round < 300000; ++round) {
        double value;
        switch (round % 4) {
        case 0:
            value = coordinate(random);
            break;
        case 1:
            // The shift keeps 53 bits, as many as a double holds, and the divisor is 2 to the
            // power of 53: a fraction below one, scaled by a power of ten.
            value = std::ldexp(double(random() >> 11), 0) * std::pow(10.0, exponent(random)) / 9007199254740992.0;
            break;
        case 2:
            // Tenths give true ties: 1234565 becomes 123456.5, exactly halfway between two
            // six-digit numbers.
            value = double(integer(random)) / 10;
            break;
        default:
            // This branch gets every fourth round, and as 4 and 9 share no factor, the power still
            // runs through 0 to 8.
            value = double(integer(random)) / std::pow(10.0, round % 9);
            break;
        }
        if (toGeneralText(value) != QString::number(value, 'g', 6))
            QFAIL(qPrintable(QString::number(value, 'g', 17) + " gives " + toGeneralText(value)));
    }
}

// The tree widget needs a QApplication, which this macro creates when the widgets module is used;
// the variant without a GUI would not do.
QTEST_MAIN(tst_OvStringUtils)
#include "tst_OvStringUtils.moc"
