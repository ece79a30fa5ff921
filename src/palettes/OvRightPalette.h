#pragma once

#include "palettes/OvDockPalette.h"

// The dock at the board's right edge (library, cache properties,
// downloads). It remembers its width and whether it was collapsed for board
// mode (which presentation mode reopens with), desktop mode and web mode.
class OvRightPalette : public OvDockPalette
{
    Q_OBJECT

public:
    OvRightPalette(QWidget *parent, const char *name = "OvRightPalette");

    bool switchMode(int mode) override;
    void applyModeWidth(int mode) override;
    // At most 45 % of the parent's width, and exactly the parent's height.
    void updateMaxWidth() override;

signals:
    // After every resize; the desktop palette keeps clear of the dock.
    void resized();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
