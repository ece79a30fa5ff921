#pragma once

#include "desktop/OvDesktopPropertyPalette.h"

// The pen's colours and widths in desktop mode.
class OvDesktopPenPalette : public OvDesktopPropertyPalette
{
    Q_OBJECT

public:
    OvDesktopPenPalette(QWidget *parent, QWidget *host);

public slots:
    // While the desktop palette is shrunk to its stylus button the action
    // buttons of this palette stay open after a release.
    void onParentMinimized();
    void onParentMaximized();

private slots:
    void onButtonReleased();
};
