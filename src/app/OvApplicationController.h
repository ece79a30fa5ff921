#pragma once

#include <QtGlobal>

// The application controller. Not done yet: switching main modes, desktop
// mode, the screens and views, the split switches; only the split users'
// strips and the current main mode.
class OvApplicationController
{
public:
    OvApplicationController() = delete;

    enum MainMode { Board = 0, Internet = 1, Document = 2, Tutorial = 3, PelorinEditor = 4, Presentation = 6 };

    static MainMode mainMode() { return sMainMode; }
    // The mode switches set it.
    static void setMainMode(MainMode mode) { sMainMode = mode; }

    // Split users minus one (0 to 3); the split switches set it.
    static int splitMode;

    // The user (0 to splitMode) whose strip of the primary screen holds
    // x + offset. Board views pass offset 0; the page scene passes half the
    // primary screen's width, its coordinates being centred on the page.
    static int userIndexAt(int x, int offset);
    static int userIndexAt(qreal x, qreal offset);

private:
    static MainMode sMainMode;
};
