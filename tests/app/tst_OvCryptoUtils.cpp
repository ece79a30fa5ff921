/*
 * Checks the encrypted password vault that OvSettings keeps in the user's settings file and the
 * OvCryptoUtils singleton behind it. Before each test, init() clears the user's files and writes a
 * known pass phrase and salt to the system file. Tests then store passwords through mRegistry and
 * read them back through it, through a separate QSettings, or with the openssl command. To change
 * keys, a test calls setSystemKeyMaterial(), which drops both objects before it touches the files
 * and leaves the user's files alone.
 */
#include <QtTest>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

#include "app/OvCryptoUtils.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSettings.h"

namespace {

// 64 characters, the same length as a generated phrase; a phrase of 9 characters is refused as
// malformed further down.
const QByteArray passPhrase = "Qx7!mR2#vL9$kT4%pW6&nZ1*hB8+cD3-fG5.jK0:sA7<eU2>yI9?oP4@uN6^wM1_";
const QByteArray salt = "3f2c9a4e-1b7d-4c8e-9f0a-6d5e4c3b2a19";

QString systemPath()
{
    return OvPlatformUtils::applicationResourcesDirectory() + "/etc/Olvane.config";
}

// EVP_BytesToKey with SHA-1, written out independently of the library: each
// block hashes the previous block, the data and the salt, then rehashes it
// count - 1 more times.
void bytesToKey(const QByteArray &data, const QByteArray &salt8, QByteArray *key, QByteArray *iv)
{
    QByteArray out, previous;
    // SHA-1 gives 20 bytes a block, so three blocks make 60, of which 48 are used. The key takes
    // bytes 0 to 31 and the iv bytes 32 to 47, that is the end of the second block and the start
    // of the third.
    while (out.size() < 48) {
        QByteArray block = QCryptographicHash::hash(previous + data + salt8, QCryptographicHash::Sha1);
        // Starts at 1 because the block has been hashed once already: five hashes in all.
        for (int i = 1; i < 5; ++i)
            block = QCryptographicHash::hash(block, QCryptographicHash::Sha1);
        out += block;
        previous = block;
    }
    *key = out.left(32);
    *iv = out.mid(32, 16);
}

QString openssl()
{
    return QStandardPaths::findExecutable("openssl");
}

QByteArray runOpenssl(const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(openssl(), arguments);
    process.write(input);
    // The command reads its input to the end, so without this it would wait for more and never
    // finish.
    process.closeWriteChannel();
    process.waitForFinished();
    // The text for a failure equals none of the secrets or cipher texts compared with it, so a
    // failed run fails the test.
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray("<failed>");
}

} // namespace

class tst_OvCryptoUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roundTrip_data();
    void roundTrip();
    void interoperatesWithOpenssl_data();
    void interoperatesWithOpenssl();
    void badCipherTextReadsEmpty_data();
    void badCipherTextReadsEmpty();
    void vaultEntries();
    void proxyCredentials();
    void otherKeyMaterialCannotRead();
    void generatedKeyMaterialIsKept();
    void malformedSystemKeyMaterial();

private:
    void setSystemKeyMaterial(const QByteArray &phrase, const QByteArray &saltText);

    OvSettings *mRegistry = nullptr;
    QString mUserPath;
};

void tst_OvCryptoUtils::initTestCase()
{
    // Moves the standard paths to a test location, away from the user's own files. It has to come
    // before the first question for a data directory.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName("Tremando IWB");
    QCoreApplication::setApplicationName("Tremando IWB");
    // A failure here keeps Qt Test from running any of the test functions.
    if (openssl().isEmpty())
        QFAIL("the openssl command is needed to check the vault's cipher text");
    mUserPath = OvSettings::userDataDirectory() + "/OlvaneUser.config";
}

void tst_OvCryptoUtils::setSystemKeyMaterial(const QByteArray &phrase, const QByteArray &saltText)
{
    // The old objects go first, so that neither holds on to the former key material or writes to a
    // file that is being replaced.
    delete mRegistry;
    OvCryptoUtils::destroy();
    // Removes the whole folder of the system file with everything in it, not just the one file.
    QDir(QFileInfo(systemPath()).absolutePath()).removeRecursively();
    // A null phrase means no system file at all; a phrase that is merely too short is still
    // written.
    if (!phrase.isNull()) {
        // The block ends the life of this QSettings, which writes the file out before the new
        // OvSettings is made.
        QSettings system(systemPath(), QSettings::IniFormat);
        system.setValue("Security/VaultPassPhrase", QString::fromLatin1(phrase));
        system.setValue("Security/VaultSalt", QString::fromLatin1(saltText));
    }
    mRegistry = new OvSettings;
}

void tst_OvCryptoUtils::init()
{
    // Without the removal, passwords and a generated key of an earlier test would still be found.
    QFile::remove(mUserPath);
    QFile::remove(OvSettings::userDataDirectory() + "/OlvaneVault.key");
    setSystemKeyMaterial(passPhrase, salt);
}

void tst_OvCryptoUtils::cleanup()
{
    delete mRegistry;
    // Null again, so that a later delete in setSystemKeyMaterial() does nothing. Tests that delete
    // the registry themselves do the same.
    mRegistry = nullptr;
    OvCryptoUtils::destroy();
}

void tst_OvCryptoUtils::roundTrip_data()
{
    QTest::addColumn<QString>("secret");
    QTest::addColumn<int>("storedLength");

    // Padding always adds at least one byte, so 0 and 15 bytes fill one block of 16, or 24
    // characters of base64. 16 bytes need a second block: 32 bytes, or 44 characters.
    QTest::newRow("empty: one padding block") << QString() << 24;
    QTest::newRow("15 bytes") << QString("123456789012345") << 24;
    QTest::newRow("16 bytes") << QString("1234567890123456") << 44;
    // 17 characters but 26 bytes in UTF-8, which fill two blocks.
    QTest::newRow("accented letters") << QString::fromUtf8("zażółć gęślą jaźń") << 44;
}

void tst_OvCryptoUtils::roundTrip()
{
    QFETCH(QString, secret);
    QFETCH(int, storedLength);

    OvCryptoUtils *crypto = OvCryptoUtils::instance();
    const QString stored = crypto->encryptText(secret);
    QCOMPARE(stored.size(), storedLength);
    QCOMPARE(crypto->decryptText(stored), secret);
    // Every call starts afresh: the same secret gives the same text.
    QCOMPARE(crypto->encryptText(secret), stored);
}

void tst_OvCryptoUtils::interoperatesWithOpenssl_data()
{
    QTest::addColumn<QString>("secret");
    QTest::newRow("ascii") << QString("proxy-password");
    QTest::newRow("utf-8") << QString::fromUtf8("zażółć");
    QTest::newRow("two blocks") << QString("a secret that is longer than one block");
}

void tst_OvCryptoUtils::interoperatesWithOpenssl()
{
    QFETCH(QString, secret);

    QByteArray key, iv;
    bytesToKey(passPhrase, salt.left(8), &key, &iv);
    // The key and iv are passed ready-made, so openssl derives nothing itself; -a with -A means
    // base64 on a single line.
    const QStringList common{"-aes-256-cbc", "-K", QString::fromLatin1(key.toHex()), "-iv",
                             QString::fromLatin1(iv.toHex()), "-a", "-A"};

    mRegistry->setPassword("http.proxy.pass", secret);
    QSettings user(mUserPath, QSettings::IniFormat);
    const QByteArray stored = user.value("Vault/http.proxy.pass").toString().toLatin1();

    QCOMPARE(QString::fromUtf8(runOpenssl(QStringList{"enc", "-d"} + common, stored)), secret);
    // The other direction: openssl must produce the very text that was stored, which works because
    // the iv is fixed by the key material.
    QCOMPARE(runOpenssl(QStringList{"enc"} + common, secret.toUtf8()).trimmed(), stored);
}

void tst_OvCryptoUtils::badCipherTextReadsEmpty_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("not base64") << QString("!!!! not a cipher ****");
    // Qt Test calls this function before init(), so the text is made with whatever key material is
    // in place then. That does not matter: 30 characters of base64 hold 22 bytes, no whole number
    // of blocks under any key.
    QTest::newRow("truncated") << OvCryptoUtils::instance()->encryptText("1234567890123456").left(30);
    QTest::newRow("one byte short of a block") << QString::fromLatin1(QByteArray(15, 'x').toBase64());
}

void tst_OvCryptoUtils::badCipherTextReadsEmpty()
{
    QFETCH(QString, stored);
    // Goes around setPassword(), so the text lands in the vault unencrypted, as after an edit by
    // hand.
    mRegistry->setValue("Vault/hand.edited", stored);
    QCOMPARE(mRegistry->password("hand.edited"), QString());
    QCOMPARE(OvCryptoUtils::instance()->decryptText(stored), QString());
}

void tst_OvCryptoUtils::vaultEntries()
{
    QCOMPARE(mRegistry->password("never.stored"), QString());
    mRegistry->setValue("Vault/empty", "");
    QCOMPARE(mRegistry->password("empty"), QString());

    mRegistry->setPassword("teacher@school.example", "s3cret");
    mRegistry->setPassword("other", "s3cret");
    QCOMPARE(mRegistry->password("teacher@school.example"), QString("s3cret"));

    // The vault lives in the user file only.
    QSettings system(systemPath(), QSettings::IniFormat);
    // Properly encrypted, so an empty answer can only mean that the system file is not consulted.
    system.setValue("Vault/system.only", OvCryptoUtils::instance()->encryptText("x"));
    system.sync();
    QCOMPARE(mRegistry->password("system.only"), QString());

    // Deleted before the file is read, so that nothing is still waiting to be written.
    delete mRegistry;
    mRegistry = nullptr;
    QSettings user(mUserPath, QSettings::IniFormat);
    QCOMPARE(user.value("Vault/teacher@school.example"), user.value("Vault/other"));
    QVERIFY(!user.value("Vault/other").toString().contains("s3cret"));
    QFile file(mUserPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(!file.readAll().contains("s3cret"));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(mUserPath).constData(), &st), 0);
    // Readable and writable by the owner alone.
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void tst_OvCryptoUtils::proxyCredentials()
{
    mRegistry->setProxyUsername("proxy-user");
    mRegistry->setProxyPassword("proxy-pass");
    QCOMPARE(mRegistry->proxyUsername(), QString("proxy-user"));
    QCOMPARE(mRegistry->proxyPassword(), QString("proxy-pass"));

    QSettings user(mUserPath, QSettings::IniFormat);
    QVERIFY(user.contains("Vault/http.proxy.pass"));
    mRegistry->setProxyPassword("");
    mRegistry->setProxyUsername("");
    // An empty value removes the entry; its cipher text would otherwise stand there as 24
    // characters.
    QVERIFY(!user.contains("Vault/http.proxy.pass"));
    QVERIFY(!user.contains("Vault/http.proxy.user"));
    QCOMPARE(mRegistry->proxyPassword(), QString());
}

void tst_OvCryptoUtils::otherKeyMaterialCannotRead()
{
    mRegistry->setPassword("account", "before the change");
    delete mRegistry;
    mRegistry = nullptr;

    QByteArray otherPhrase = passPhrase;
    otherPhrase[0] = 'Z';
    setSystemKeyMaterial(otherPhrase, salt);
    // Only asks for a different text, not an empty one: a wrong key can by chance yield valid
    // padding and so some garbage.
    QVERIFY(mRegistry->password("account") != QString("before the change"));

    setSystemKeyMaterial(passPhrase, "00000000-1b7d-4c8e-9f0a-6d5e4c3b2a19");
    QVERIFY(mRegistry->password("account") != QString("before the change"));

    // Only the first 8 characters of the salt take part.
    setSystemKeyMaterial(passPhrase, "3f2c9a4e-0000-0000-0000-000000000000");
    // Also shows that the two failed reads left the stored entry as it was.
    QCOMPARE(mRegistry->password("account"), QString("before the change"));
}

void tst_OvCryptoUtils::generatedKeyMaterialIsKept()
{
    setSystemKeyMaterial(QByteArray(), QByteArray());
    const QString keyFile = OvSettings::userDataDirectory() + "/OlvaneVault.key";
    mRegistry->setPassword("account", "kept");
    QVERIFY(QFile::exists(keyFile));
    struct stat st;
    QCOMPARE(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);

    QFile file(keyFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The phrase is on the first line and the salt, in the form of a UUID, on the second.
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.at(0).size(), 64);
    QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                .match(QString::fromLatin1(lines.at(1))).hasMatch());
    QVERIFY(!lines.at(0).contains(passPhrase.left(8)));
    file.close();

    // A new run finds the same key again.
    setSystemKeyMaterial(QByteArray(), QByteArray());
    QCOMPARE(mRegistry->password("account"), QString("kept"));

    // A damaged key file is replaced; what it protected is lost, nothing crashes.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("short\n");
    file.close();
    setSystemKeyMaterial(QByteArray(), QByteArray());
    QVERIFY(mRegistry->password("account") != QString("kept"));
    // The replacement key must work for new entries, even though the old one can no longer be
    // read.
    mRegistry->setPassword("account", "again");
    QCOMPARE(mRegistry->password("account"), QString("again"));
}

void tst_OvCryptoUtils::malformedSystemKeyMaterial()
{
    setSystemKeyMaterial("too short", salt);
    // Has to be set before the call that warns. The test fails if the warning never comes, so it
    // must come from the first use of the vault and not from making the registry above.
    QTest::ignoreMessage(QtWarningMsg,
                         "the vault key settings of the system file are malformed; using the user's own key");
    mRegistry->setPassword("account", "fallback");
    QCOMPARE(mRegistry->password("account"), QString("fallback"));
    // init() removed this file, so its presence shows that the user's own key was made now.
    QVERIFY(QFile::exists(OvSettings::userDataDirectory() + "/OlvaneVault.key"));
}

QTEST_GUILESS_MAIN(tst_OvCryptoUtils)
#include "tst_OvCryptoUtils.moc"
