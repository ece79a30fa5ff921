/*
 * Encrypts and decrypts short texts through one shared object that holds the derived key, the IV
 * and a cipher context for each direction. The first call of instance() loads the key material,
 * and the constructor derives the key before it sets up the contexts. Both text methods then go
 * through runCipher and differ only in the context they pass and in the Base64 step.
 */
#include "OvCryptoUtils.h"

#include <QCoreApplication>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "app/OvVaultKeyMaterial.h"

QPointer<OvCryptoUtils> OvCryptoUtils::sInstance;

OvCryptoUtils *OvCryptoUtils::instance()
{
    // The application object owns the instance, and the QPointer turns null when it is deleted, so
    // a later call builds a new one.
    if (!sInstance) {
        QByteArray passPhrase, salt;
        OvVaultKeyMaterial::load(&passPhrase, &salt);
        sInstance = new OvCryptoUtils(passPhrase, salt, QCoreApplication::instance());
        // The constructor has derived the key by now, so these local copies are wiped instead of
        // being left in freed memory.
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
    // Has to come first, because both initialisations below read mKey and mIv.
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
    // A shorter salt is filled up with zero bytes: one of 5 bytes leaves the last three at zero.
    memcpy(salt8, salt.constData(), size_t(qMin(salt.size(), 8)));
    if (EVP_BytesToKey(EVP_aes_256_cbc(), EVP_sha1(), salt8,
                       reinterpret_cast<const unsigned char *>(passPhrase.constData()),
                       passPhrase.size(), 5, mKey, mIv) != 32) {
        OPENSSL_cleanse(mKey, sizeof mKey);
        OPENSSL_cleanse(mIv, sizeof mIv);
    }
    OPENSSL_cleanse(salt8, sizeof salt8);
}

bool OvCryptoUtils::runCipher(EVP_CIPHER_CTX *context, const QByteArray &input, QByteArray *output)
{
    // The context keeps its direction; re-initialising it with the key and IV
    // makes every message start afresh.
    output->resize(input.size() + 16);
    // The 16 extra bytes leave room for the padding, which adds 1 to 16 bytes: 5 bytes of text
    // become 16, and 16 become 32.
    auto *out = reinterpret_cast<unsigned char *>(output->data());
    int written = 0;
    int finalWritten = 0;
    if (!context || EVP_CipherInit_ex(context, nullptr, nullptr, mKey, mIv, -1) != 1
        || EVP_CipherUpdate(context, out, &written,
                            reinterpret_cast<const unsigned char *>(input.constData()),
                            input.size()) != 1
        || EVP_CipherFinal_ex(context, out + written, &finalWritten) != 1) {
        // A failing last step, such as wrong padding on decryption, may come after blocks were
        // already written, so these are wiped too.
        OPENSSL_cleanse(output->data(), size_t(output->size()));
        output->clear();
        return false;
    }
    // For 5 bytes of text the update writes 0 bytes and the final step 16, so the 21 reserved are
    // cut to 16.
    output->truncate(written + finalWritten);
    return true;
}

QString OvCryptoUtils::encryptText(const QString &text)
{
    QByteArray cipher;
    // Empty text still encrypts to one block of padding, 24 Base64 characters, so an empty result
    // here means failure.
    if (!runCipher(mEncryptContext, text.toUtf8(), &cipher))
        return QString();
    return QString::fromLatin1(cipher.toBase64());
}

QString OvCryptoUtils::decryptText(const QString &base64)
{
    QByteArray plain;
    if (!runCipher(mDecryptContext, QByteArray::fromBase64(base64.toLatin1()), &plain))
        return QString();
    const QString text = QString::fromUtf8(plain);
    // The decoded bytes are wiped once the string holds its own copy; clearing that string is up
    // to the caller.
    OPENSSL_cleanse(plain.data(), size_t(plain.size()));
    return text;
}
