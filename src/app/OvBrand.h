#pragma once

#include <QString>

// The brand the process runs under, decided once from the executable's file
// name. The application object takes this flag over when it exists; until
// then the settings and every brand-dependent text read it here.
class OvBrand
{
public:
    OvBrand() = delete;

    // True when the executable is named "Kestrano Digital IWB", with or
    // without the ".exe" suffix (letter case counts); every other name runs
    // as "Tremando IWB".
    static bool isKestranoExecutable(const QString &executablePath);

    static bool brandFlag();
    static void setBrandFlag(bool kestrano);

    static QString applicationName();
};
