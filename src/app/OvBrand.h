#pragma once

#include <QString>

// The rule that picks the brand from the executable's file name, the
// decision itself, and the brand's name.
class OvBrand
{
public:
    OvBrand() = delete;

    // True when the executable is named "Kestrano Digital IWB", with or
    // without the ".exe" suffix (letter case counts); every other name runs
    // as "Tremando IWB".
    static bool isKestranoExecutable(const QString &executablePath);

    // Set by main when the program runs under the first brand's executable name.
    static bool brandFlag;

    // "Kestrano Digital IWB" or "Tremando IWB", after brandFlag.
    static QString applicationName();
};
