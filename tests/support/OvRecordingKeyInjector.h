#pragma once

#include "keyboard/platform/OvKeyInjector.h"

#include <QString>
#include <QStringList>

// Keeps what the on-screen keyboard types instead of typing it: each key
// (one key down and one key up) as one entry, a character as itself, a
// control key as "{8}", "{9}", "{13}" or "{32}".
class OvRecordingKeyInjector : public OvKeyInjector
{
public:
    void typeCodeUnit(char16_t code) override { keys << QString(QChar(code)); }
    void tapVirtualKey(int virtualKey) override { keys << QStringLiteral("{%1}").arg(virtualKey); }

    QString typed() const { return keys.join(QString()); }

    QStringList keys;
};
