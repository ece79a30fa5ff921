#include <QtTest>

#include "importexport/OvIniFileParser.h"

class tst_OvIniFileParser : public QObject
{
    Q_OBJECT

private slots:
    void lookups_data();
    void lookups();
    void missingFileLeavesItEmpty();

private:
    QTemporaryDir mTemp;
};

void tst_OvIniFileParser::lookups_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    const QByteArray paths = "[Paths]\nroot = C:\\data\n";
    QTest::newRow("key and value keep their blanks") << paths << "Paths" << "root " << " C:\\data";
    QTest::newRow("a trimmed key is another key") << paths << "Paths" << "root" << "";
    QTest::newRow("the first equals sign splits") << QByteArray("[s]\na=b=c\n") << "s" << "a" << "b=c";
    QTest::newRow("a later value replaces") << QByteArray("[s]\na=1\na=2\n") << "s" << "a" << "2";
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
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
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

QTEST_GUILESS_MAIN(tst_OvIniFileParser)
#include "tst_OvIniFileParser.moc"
