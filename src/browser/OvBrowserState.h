#pragma once

#include <QString>

// Where the browser keeps its own files, and whether it may record anything:
// shared by the stores that keep state across runs (cookies, history).
class OvBrowserState
{
public:
    // The data directory, else a hidden folder in the home folder.
    static QString folder();

    // True while the browser is in private mode, when nothing is taken,
    // sent or recorded. Without a GUI application there is no browser and
    // so no private mode.
    static bool privateBrowsing();
};
