#pragma once

#include "palettes/OvActionPalette.h"

// The capture column of web mode: capture an area, capture the window, open
// the content capture window, show or hide the page on the display screen,
// and the on-screen keyboard where there is one. The buttons are the main window's own actions.
class OvWebToolsPalette : public OvActionPalette
{
    Q_OBJECT

public:
    explicit OvWebToolsPalette(QWidget *parent);

    // Leaves room for the grip above the buttons; called once shown.
    void updateMargins();

protected:
    void paintEvent(QPaintEvent *event) override;
};
