/*
 * Supplies the pass phrase and salt as a pair from the first of three sources that yields a valid
 * one: the system settings, the user's key file, then fresh random values that are written to that
 * file. load() drives this, and the same two validity checks judge both the settings and the file,
 * so half a pair or a malformed one is dropped whole. The two output arrays double as working
 * storage: they can hold rejected values until a later source overwrites them.
 */
#include "OvVaultKeyMaterial.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QUuid>
#include <QtDebug>

#include "app/OvFileSystemUtils.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"

namespace {

const char *const passPhraseKey = "Security/VaultPassPhrase";
const char *const saltKey = "Security/VaultSalt";
constexpr qint64 maximumKeyFileBytes = 4096;

QString keyFilePath()
{
    return OvSettings::userDataDirectory() + "/OlvaneVault.key";
}

bool readKeyFile(QByteArray *passPhrase, QByteArray *salt)
{
    // Two short lines; anything but a small regular file is no key file.
    QByteArray bytes;
    if (!OvFileSystemUtils::readRegularFile(keyFilePath(), maximumKeyFileBytes, bytes))
        return false;
    const QList<QByteArray> lines = bytes.split('\n');
    // The line end that closes the file adds a third, empty element; without it there are two,
    // which is still enough.
    if (lines.size() < 2)
        return false;
    *passPhrase = lines.at(0).trimmed();
    *salt = lines.at(1).trimmed();
    return OvVaultKeyMaterial::isValidPassPhrase(*passPhrase)
           && OvVaultKeyMaterial::isValidSalt(*salt);
}

void generate(QByteArray *passPhrase, QByteArray *salt)
{
    static const char alphabet[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QRandomGenerator *random = QRandomGenerator::system();
    passPhrase->clear();
    // sizeof counts the terminating zero too, so 63 - 1 = 62 and bounded() yields an index from 0
    // to 61.
    for (int i = 0; i < 64; ++i)
        passPhrase->append(alphabet[random->bounded(int(sizeof alphabet - 1))]);

    QByteArray bytes(16, Qt::Uninitialized);
    // The count is in 32-bit words: 4 words of 4 bytes fill all 16 bytes, which the constructor
    // left unset.
    random->fillRange(reinterpret_cast<quint32 *>(bytes.data()), 4);
    *salt = QUuid::fromRfc4122(bytes).toByteArray(QUuid::WithoutBraces);
}

void writeKeyFile(const QByteArray &passPhrase, const QByteArray &salt)
{
    // Closed to others before any secret is in it.
    if (!OvSaveFile::writeFile(keyFilePath(), passPhrase + '\n' + salt + '\n', OvSaveFile::Access::Private))
        qWarning() << "could not keep the vault key file in the data directory";
}

} // namespace

bool OvVaultKeyMaterial::isValidPassPhrase(const QByteArray &passPhrase)
{
    if (passPhrase.size() != 64)
        return false;
    for (char c : passPhrase) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, they fail the second.
        if (c < 0x20 || c > 0x7e)
            return false;
    }
    return true;
}

bool OvVaultKeyMaterial::isValidSalt(const QByteArray &salt)
{
    static const QRegularExpression uuid(QStringLiteral(
        "^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    return uuid.match(QString::fromLatin1(salt)).hasMatch();
}

void OvVaultKeyMaterial::load(QByteArray *passPhrase, QByteArray *salt)
{
    // Read from the system file alone: a user's own file must not choose the
    // key, and nothing is written back there.
    QSettings *system = OvSettings::systemSettings();
    // One of the two keys is enough to get in here, so that a half-filled pair is logged as
    // malformed and not passed over in silence.
    if (system->contains(passPhraseKey) || system->contains(saltKey)) {
        *passPhrase = system->value(passPhraseKey).toString().toLatin1();
        *salt = system->value(saltKey).toString().toLatin1();
        if (isValidPassPhrase(*passPhrase) && isValidSalt(*salt))
            return;
        qWarning() << "the vault key settings of the system file are malformed; using the user's own key";
    }
    if (readKeyFile(passPhrase, salt))
        return;
    generate(passPhrase, salt);
    writeKeyFile(*passPhrase, *salt);
}
