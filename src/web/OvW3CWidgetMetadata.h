#pragma once

#include <QString>

// What a W3C widget's configuration says about the widget itself.
struct OvW3CWidgetMetadata
{
    QString id;
    QString name;
    QString description;
    QString author;
    QString authorEmail;
    QString authorHref;
    QString version;
};
