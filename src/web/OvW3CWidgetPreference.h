#pragma once

#include <QString>

// A preference a W3C widget declares in its configuration.
struct OvW3CWidgetPreference
{
    bool readonly = false;
    QString value;
};
