#pragma once

// The mode a side dock and its pages are shown in; the board palette manager
// maps the main modes and desktop mode onto it.
enum eOvDockPaletteWidgetMode {
    eOvDockPaletteWidget_BoardMode = 0,
    eOvDockPaletteWidget_WebMode = 1,
    eOvDockPaletteWidget_DocumentMode = 2,
    eOvDockPaletteWidget_DesktopMode = 3,
    eOvDockPaletteWidget_PresentationMode = 4
};
