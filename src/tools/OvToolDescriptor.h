#pragma once

#include <QPixmap>
#include <QString>

// One tool of the tools catalogue; a default one is empty.
class OvToolDescriptor
{
public:
    QString id;
    QPixmap icon;
    QString label;
    QString version;
};
