#include "palettes/OvRightPalette.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"

#include <QMouseEvent>
#include <QResizeEvent>

namespace {

constexpr int rightCollapseWidth = 150;
constexpr qreal maxWidthShare = 0.45;

// The settings that remember the dock in a mode; none for documents mode.
// Presentation mode reopens the dock as board mode left it.
struct ModeKeys
{
    OvSetting *width = nullptr;
    OvSetting *collapsed = nullptr;
};

ModeKeys modeKeys(int mode, bool reading)
{
    OvSettings *settings = OvSettings::settings();
    switch (mode) {
    case eOvDockPaletteWidget_PresentationMode:
        if (!reading)
            return {};
        Q_FALLTHROUGH();
    case eOvDockPaletteWidget_BoardMode:
        return {settings->boardRightLibPaletteBoardModeWidth, settings->boardRightLibPaletteBoardModeIsCollapsed};
    case eOvDockPaletteWidget_DesktopMode:
        return {settings->boardRightLibPaletteDesktopModeWidth, settings->boardRightLibPaletteDesktopModeIsCollapsed};
    case eOvDockPaletteWidget_WebMode:
        return {settings->boardRightLibPaletteWebModeWidth, settings->boardRightLibPaletteWebModeIsCollapsed};
    default:
        return {};
    }
}

} // namespace

OvRightPalette::OvRightPalette(QWidget *parent, const char *name)
    : OvDockPalette(Right, parent, name)
{
    setOrientation(Right);
    mCollapseWidth = rightCollapseWidth;
    updateMaxWidth();
    const ModeKeys keys = modeKeys(eOvDockPaletteWidget_BoardMode, true);
    placeWidth(readModeWidth(keys.width, keys.collapsed));
}

bool OvRightPalette::switchMode(int mode)
{
    applyModeWidth(mode);
    return OvDockPalette::switchMode(mode);
}

void OvRightPalette::applyModeWidth(int mode)
{
    const ModeKeys keys = modeKeys(mode, true);
    const int width = keys.width ? readModeWidth(keys.width, keys.collapsed) : -1;
    // Through one pixel, so that a collapse is a resize the dock hears of.
    if (width == 0)
        placeWidth(1);
    placeWidth(width);
}

void OvRightPalette::updateMaxWidth()
{
    if (const QWidget *parent = parentWidget()) {
        setMaximumWidth(int(parent->width() * maxWidthShare));
        setMaximumHeight(parent->height());
        setMinimumHeight(parent->height());
    }
}

void OvRightPalette::resizeEvent(QResizeEvent *event)
{
    if (!placementResize(event)) {
        const ModeKeys keys = modeKeys(mCurrentMode, false);
        if (keys.width)
            storeModeWidth(keys.width, keys.collapsed, event->size().width());
    }
    OvDockPalette::resizeEvent(event);
    emit resized();
}

void OvRightPalette::mouseMoveEvent(QMouseEvent *event)
{
    // A drag of the tab strip resizes the dock through its parent; other
    // moves stay with the dock.
    if (isTabStripPressed())
        QWidget::mouseMoveEvent(event);
    else
        event->accept();
}
