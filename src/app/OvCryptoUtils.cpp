#include "OvCryptoUtils.h"

#include <QCoreApplication>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "app/OvVaultKeyMaterial.h"

QPointer<OvCryptoUtils> OvCryptoUtils::sInstance;

OvCryptoUtils *OvCryptoUtils::instance()
{
    if (!sInstance) {
        QByteArray passPhrase, salt;
        OvVaultKeyMaterial::load(&passPhrase, &salt);
        sInstance = new OvCryptoUtils(passPhrase, salt, QCoreApplication::instance());
        OPENSSL_cleanse(passPhrase.data(), size_t(passPhrase.size()));
        OPENSSL_cleanse(salt.data(), size_t(salt.size()));
    }
    return sInstance;
}

void OvCryptoUtils::destroy()
{
    delete sInstance.data();
}

OvCryptoUtils::OvCryptoUtils(const QByteArray &passPhrase, const QByteArray &salt, QObject *parent)
    : QObject(parent)
    , mEncryptContext(EVP_CIPHER_CTX_new())
    , mDecryptContext(EVP_CIPHER_CTX_new())
{
    deriveKeyAndIv(passPhrase, salt);
    if (mEncryptContext)
        EVP_EncryptInit_ex(mEncryptContext, EVP_aes_256_cbc(), nullptr, mKey, mIv);
    if (mDecryptContext)
        EVP_DecryptInit_ex(mDecryptContext, EVP_aes_256_cbc(), nullptr, mKey, mIv);
}

OvCryptoUtils::~OvCryptoUtils()
{
    EVP_CIPHER_CTX_free(mEncryptContext);
    EVP_CIPHER_CTX_free(mDecryptContext);
    OPENSSL_cleanse(mKey, sizeof mKey);
    OPENSSL_cleanse(mIv, sizeof mIv);
}

void OvCryptoUtils::deriveKeyAndIv(const QByteArray &passPhrase, const QByteArray &salt)
{
    // Only the first 8 bytes of the salt take part, as EVP_BytesToKey wants.
    unsigned char salt8[8] = {};
    memcpy(salt8, salt.constData(), size_t(qMin(salt.size(), 8)));
    if (EVP_BytesToKey(EVP_aes_256_cbc(), EVP_sha1(), salt8,
                       reinterpret_cast<const unsigned char *>(passPhrase.constData()),
                       passPhrase.size(), 5, mKey, mIv) != 32) {
        OPENSSL_cleanse(mKey, sizeof mKey);
        OPENSSL_cleanse(mIv, sizeof mIv);
    }
    OPENSSL_cleanse(salt8, sizeof salt8);
}

QString OvCryptoUtils::encryptText(const QString &text)
{
    if (!mEncryptContext)
        return QString();
    const QByteArray plain = text.toUtf8();
    QByteArray cipher(plain.size() + 16, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto *out = reinterpret_cast<unsigned char *>(cipher.data());
    if (EVP_EncryptInit_ex(mEncryptContext, nullptr, nullptr, mKey, mIv) != 1
        || EVP_EncryptUpdate(mEncryptContext, out, &written,
                             reinterpret_cast<const unsigned char *>(plain.constData()),
                             plain.size()) != 1
        || EVP_EncryptFinal_ex(mEncryptContext, out + written, &finalWritten) != 1)
        return QString();
    cipher.truncate(written + finalWritten);
    return QString::fromLatin1(cipher.toBase64());
}

QString OvCryptoUtils::decryptText(const QString &base64)
{
    if (!mDecryptContext)
        return QString();
    const QByteArray cipher = QByteArray::fromBase64(base64.toLatin1());
    QByteArray plain(cipher.size() + 16, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    if (EVP_DecryptInit_ex(mDecryptContext, nullptr, nullptr, mKey, mIv) != 1
        || EVP_DecryptUpdate(mDecryptContext, out, &written,
                             reinterpret_cast<const unsigned char *>(cipher.constData()),
                             cipher.size()) != 1
        || EVP_DecryptFinal_ex(mDecryptContext, out + written, &finalWritten) != 1) {
        OPENSSL_cleanse(plain.data(), size_t(plain.size()));
        return QString();
    }
    plain.truncate(written + finalWritten);
    const QString text = QString::fromUtf8(plain);
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return text;
}
