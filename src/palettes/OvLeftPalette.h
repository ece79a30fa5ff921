#pragma once

#include "palettes/OvDockPalette.h"

// The dock at the board's left edge (the page strip and other left pages).
// It remembers its width and whether it was collapsed for board mode and
// for desktop mode; a collapsed left dock stays one pixel wide, so its tabs
// keep their place.
class OvLeftPalette : public OvDockPalette
{
public:
    OvLeftPalette(QWidget *parent, const char *name = "OvLeftPalette");

    bool switchMode(int mode) override;
    void applyModeWidth(int mode) override;
    // At most 45 % of the parent's width.
    void updateMaxWidth() override;
    // Shown with the teacher guide's title page on: board mode next opens
    // the dock's second tab.
    void setVisibility(bool visible) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
};
