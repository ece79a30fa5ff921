#pragma once

#include "web/OvW3CWidgetMetadata.h"
#include "web/OvW3CWidgetPreference.h"

#include <QMap>
#include <QString>

// The description of a W3C widget package as its "config.xml" gives it, with
// the defaults a package without one gets.
struct OvW3CWidgetConfig
{
    int width = 300;
    int height = 150;
    int minimumWidth = 10;
    int minimumHeight = 10;
    bool resizable = false;
    bool freezable = true;
    bool transparent = false;
    // Bit 0 Windows, bit 1 Mac, bit 2 Unix; 7 is every system.
    int toolRoles = 0;
    int contentRoles = 0;
    // The "src" of the "content" element: empty when there is none.
    QString startFile;
    OvW3CWidgetMetadata metadata;
    QMap<QString, OvW3CWidgetPreference> preferences;
};
