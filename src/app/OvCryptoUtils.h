#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

// AES-256-CBC over texts for the password vault. Key and IV are derived once
// from the vault's pass phrase and salt; every call starts from them afresh,
// so one secret always gives the same cipher text.
class OvCryptoUtils : public QObject
{
    Q_OBJECT

public:
    static OvCryptoUtils *instance();
    static void destroy();

    ~OvCryptoUtils() override;

    // Base64 of the encrypted UTF-8 bytes; empty when the cipher fails.
    QString encryptText(const QString &text);
    // The text back from its Base64 form; empty when it does not decrypt.
    QString decryptText(const QString &base64);

private:
    OvCryptoUtils(const QByteArray &passPhrase, const QByteArray &salt, QObject *parent);
    void deriveKeyAndIv(const QByteArray &passPhrase, const QByteArray &salt);
    bool runCipher(EVP_CIPHER_CTX *context, const QByteArray &input, QByteArray *output);

    EVP_CIPHER_CTX *mEncryptContext = nullptr;
    EVP_CIPHER_CTX *mDecryptContext = nullptr;
    unsigned char mKey[32];
    unsigned char mIv[16];

    static QPointer<OvCryptoUtils> sInstance;
};
