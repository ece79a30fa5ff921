#pragma once

#include <QPixmap>
#include <QString>

// One tool of the tools catalogue; a default one is empty.
class OvToolDescriptor
{
public:
    // The icon, drawn when it is first asked for: the catalogue is made
    // by whatever lists the tools first, long before any icon shows.
    QPixmap icon() const { return iconPath.isEmpty() ? QPixmap() : QPixmap(iconPath); }

    QString id;
    // The icon's resource path.
    QString iconPath;
    QString label;
    QString version;
};
