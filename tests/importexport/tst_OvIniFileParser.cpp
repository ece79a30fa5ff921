/*
 * Writes INI files, builds a parser on each path and checks what its lookups return. Ordinary
 * files pin down how lines are split into sections, keys and values. The others cover a path with
 * no file, paths that could keep a reader busy without end, and the size limit from both sides.
 */
#include <QtTest>

#include "importexport/OvIniFileParser.h"

#include <sys/stat.h>

class tst_OvIniFileParser : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void missingFileLeavesItEmpty();
    void hostileFilesLeaveItEmpty_data();
    void hostileFilesLeaveItEmpty();

private:
    // Each hostile kind gets a path named after it, so a pipe or link from one row is not in the
    // way of the next.
    QTemporaryDir mTemp;
};

void tst_OvIniFileParser::lookups_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    // The line is split exactly at the equals sign, giving the key "root " with a blank at its end
    // and a value with a blank at its start.
    const QByteArray paths = "[Paths]\nroot = C:\\data\n";
    QTest::newRow("key and value keep their blanks") << paths << "Paths" << "root " << " C:\\data";
    QTest::newRow("a trimmed key is another key") << paths << "Paths" << "root" << "";
    QTest::newRow("the first equals sign splits") << QByteArray("[s]\na=b=c\n") << "s" << "a" << "b=c";
    QTest::newRow("a later value replaces") << QByteArray("[s]\na=1\na=2\n") << "s" << "a" << "2";
    // The second [Paths] header drops root=1 even though another section stands between, so only
    // new=3 is left in that section.
    QTest::newRow("a second header empties its section")
        << QByteArray("[Paths]\nroot=1\n[Other]\nx=2\n[Paths]\nnew=3\n") << "Paths" << "root" << "";
    QTest::newRow("a section read again is filled again")
        << QByteArray("[Paths]\nroot=1\n[Paths]\nnew=3\n") << "Paths" << "new" << "3";
    QTest::newRow("other sections stay") << QByteArray("[Paths]\nroot=1\n[Other]\nx=2\n[Paths]\n") << "Other"
                                         << "x" << "2";
    QTest::newRow("a semicolon line is no pair") << QByteArray("[s]\n; note\n") << "s" << "; note" << "";
    QTest::newRow("a hash line is a pair") << QByteArray("[s]\n#x=1\n") << "s" << "#x" << "1";
    QTest::newRow("an equals sign first is no pair") << QByteArray("[s]\n=1\n") << "s" << "" << "";
    QTest::newRow("lines before any section are ignored") << QByteArray("a=1\n[s]\n") << "" << "a" << "";
    QTest::newRow("a header without bracket runs to the line end") << QByteArray("[open\nk=v\n") << "open" << "k"
                                                                    << "v";
    QTest::newRow("names are case-sensitive") << QByteArray("[Paths]\nRoot=1\n") << "paths" << "Root" << "";
    QTest::newRow("an unknown section gives nothing") << QByteArray("[s]\na=1\n") << "none" << "a" << "";
    // The carriage return must go from header and value alike, or the section "s" would not be
    // found.
    QTest::newRow("Windows line ends") << QByteArray("[s]\r\na=1\r\n") << "s" << "a" << "1";
}

void tst_OvIniFileParser::lookups()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);

    const QString path = mTemp.filePath(QStringLiteral("file.ini"));
    QFile file(path);
    // All rows use the same file name, so Truncate is needed to remove the previous row's text.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    // Closing flushes the text to disk before the parser opens the file by its path.
    file.close();

    const OvIniFileParser parser(path);
    QCOMPARE(parser.getStringValue(section, key), value);
}

void tst_OvIniFileParser::missingFileLeavesItEmpty()
{
    const OvIniFileParser parser(mTemp.filePath(QStringLiteral("missing.ini")));
    QCOMPARE(parser.getStringValue(QString(), QString()), QString());
    QCOMPARE(parser.getStringValue(QStringLiteral("Paths"), QStringLiteral("root")), QString());
}

void tst_OvIniFileParser::hostileFilesLeaveItEmpty_data()
{
    QTest::addColumn<QString>("kind");
    // Each kept the parser reading for ever, or until memory ran out.
    QTest::newRow("named pipe without writer") << "fifo";
    QTest::newRow("link to an endless device") << "endless";
    QTest::newRow("one line of 2 GiB") << "huge";
}

void tst_OvIniFileParser::hostileFilesLeaveItEmpty()
{
    QFETCH(QString, kind);
    const QString path = mTemp.filePath(kind);
    if (kind == "fifo") {
        // Opening a pipe for plain reading blocks until someone opens it for writing, and nobody
        // does here.
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == "endless") {
        // The link leads to a device that delivers zeros without end, so waiting for the end of
        // the file or of a line never finishes.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // Sparse: a header, then zeros without a line end.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[s]\na=1\n");
        // 2 << 30 is 2147483648, one more than a 32-bit int holds, hence the qint64. The pair a=1
        // at the start is readable, yet the lookup must find nothing: a file this large is refused
        // as a whole.
        QVERIFY(file.resize(qint64(2) << 30));
    }
    QElapsedTimer clock;
    clock.start();
    const OvIniFileParser parser(path);
    QCOMPARE(parser.getStringValue(QStringLiteral("s"), QStringLiteral("a")), QString());
    // Catches a slow return only. A parser that never came back would hang in its constructor
    // above.
    QVERIFY(clock.elapsed() < 10000);

    // A file of the largest size still read.
    const QString largest = mTemp.filePath(QStringLiteral("largest.ini"));
    QFile file(largest);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[s]\na=1\n");
    // The text so far is 8 bytes long, and line ends fill the file to exactly the limit. The
    // lookup succeeds, so the limit itself is still allowed and empty lines do no harm.
    file.write(QByteArray(int(OvIniFileParser::maximumFileBytes) - int(file.pos()), '\n'));
    file.close();
    QCOMPARE(OvIniFileParser(largest).getStringValue(QStringLiteral("s"), QStringLiteral("a")), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(tst_OvIniFileParser)
#include "tst_OvIniFileParser.moc"
