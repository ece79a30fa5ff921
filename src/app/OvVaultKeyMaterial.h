#pragma once

#include <QByteArray>

// Where the vault's pass phrase and salt come from. An installation puts them
// into the system settings file (Security/VaultPassPhrase, 64 printable ASCII
// characters, and Security/VaultSalt, a UUID without braces). Without them
// each user gets random ones, made once and kept in "OlvaneVault.key" in the
// data directory, readable by that user only. Neither is ever logged.
class OvVaultKeyMaterial
{
public:
    OvVaultKeyMaterial() = delete;

    static void load(QByteArray *passPhrase, QByteArray *salt);

    static bool isValidPassPhrase(const QByteArray &passPhrase);
    static bool isValidSalt(const QByteArray &salt);
};
