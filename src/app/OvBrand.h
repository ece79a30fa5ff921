#pragma once

#include <QString>

// The rule that picks the brand from the executable's file name, and the
// brand's name. The decision itself is kept in OvApplication::brandFlag.
class OvBrand
{
public:
    OvBrand() = delete;

    // True when the executable is named "Kestrano Digital IWB", with or
    // without the ".exe" suffix (letter case counts); every other name runs
    // as "Tremando IWB".
    static bool isKestranoExecutable(const QString &executablePath);

    // "Kestrano Digital IWB" or "Tremando IWB", after OvApplication::brandFlag.
    static QString applicationName();
};
