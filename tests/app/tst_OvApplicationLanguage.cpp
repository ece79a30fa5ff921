#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// The interface language of the built program, chosen from the translation
// files beside a private copy of it.
namespace {

QString programPath()
{
    return QDir(QStringLiteral(OV_BINARY_DIR)).filePath(QStringLiteral("src/tremando-iwb"));
}

// Makes "<folder>/<name>.qm" from a one-message translation source.
bool makeTranslation(const QString &folder, const QString &name)
{
    const QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"));
    if (lrelease.isEmpty())
        return false;
    const QString source = folder + "/" + name + ".ts";
    QFile ts(source);
    if (!ts.open(QIODevice::WriteOnly))
        return false;
    ts.write("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
             "<context><name>MainWindow</name><message><source>Board</source>"
             "<translation>Tafel</translation></message></context>\n</TS>\n");
    ts.close();
    return QProcess::execute(lrelease, {"-silent", source, "-qm", folder + "/" + name + ".qm"}) == 0
           && QFile::exists(folder + "/" + name + ".qm");
}

} // namespace

class tst_OvApplicationLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void languageChoice_data();
    void languageChoice();

private:
    QString startLog(const QStringList &arguments);

    QTemporaryDir mInstall;
    QString mProgram;
};

void tst_OvApplicationLanguage::initTestCase()
{
    QVERIFY(mInstall.isValid());
    mProgram = mInstall.filePath("tremando-iwb");
    // A copy, not a link: the program looks for "i18n" beside its own file.
    QVERIFY(QFile::copy(programPath(), mProgram));
    QVERIFY(QDir(mInstall.path()).mkdir("i18n"));
    QVERIFY2(makeTranslation(mInstall.filePath("i18n"), "pelorin_de"), "lrelease (qttools5-dev-tools) is needed");
    QVERIFY(makeTranslation(mInstall.filePath("i18n"), "pelorin_fr"));
    QVERIFY(makeTranslation(mInstall.filePath("i18n"), "qt_fr"));
}

void tst_OvApplicationLanguage::cleanupTestCase()
{
    QFile::remove(mProgram);
}

// The program's diagnostics up to the point where it would run, then it is stopped.
QString tst_OvApplicationLanguage::startLog(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", "C.UTF-8");
    environment.insert("LC_ALL", "C.UTF-8");
    environment.remove("LANGUAGE");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(mProgram, arguments);
    QString log;
    for (int i = 0; i < 600 && !log.contains("file name argument"); ++i) {
        if (!process.waitForReadyRead(100) && process.state() == QProcess::NotRunning)
            break;
        log += QString::fromLocal8Bit(process.readAll());
    }
    process.kill();
    process.waitForFinished();
    return log + QString::fromLocal8Bit(process.readAll());
}

void tst_OvApplicationLanguage::languageChoice_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("translated");
    QTest::addColumn<bool>("qtTranslation");

    QTest::newRow("de") << QStringList({"-lang", "de"}) << "de" << true << false;
    QTest::newRow("de_AT falls back to de") << QStringList({"-lang", "de_AT"}) << "de" << true << false;
    QTest::newRow("first -lang counts") << QStringList({"-lang", "fr", "-lang", "de"}) << "fr" << true << true;
    // The file's own spelling is loaded whatever the letter case asked for.
    QTest::newRow("letter case ignored") << QStringList({"-lang", "DE"}) << "de" << true << false;
    QTest::newRow("prefix in other case") << QStringList({"-lang", "FR_ca"}) << "fr" << true << true;
    // No file for xx, none for the system's C locale: Polish without a translator.
    QTest::newRow("unknown") << QStringList({"-lang", "xx"}) << "pl" << false << false;
    // No language after "-lang": the setting's "pl" has no file either.
    QTest::newRow("-lang last") << QStringList({"-lang"}) << "pl" << false << false;
}

void tst_OvApplicationLanguage::languageChoice()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, language);
    QFETCH(bool, translated);
    QFETCH(bool, qtTranslation);

    const QString log = startLog(arguments);
    QVERIFY2(log.contains("file name argument"), qPrintable(log));
    QVERIFY2(log.contains("Running application in: " + language + "\n"), qPrintable(log));
    if (!translated) {
        // No translator at all, so no word on the toolkit's translation either.
        QVERIFY(!log.contains("Qt gui translation"));
        return;
    }
    QCOMPARE(log.contains("Qt gui translation in " + language + " is not available"), !qtTranslation);
}

QTEST_MAIN(tst_OvApplicationLanguage)
#include "tst_OvApplicationLanguage.moc"
