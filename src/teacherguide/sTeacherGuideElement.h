#pragma once

#include <QMap>
#include <QString>

// One entry of the teacher guide as it is saved in the page data (an
// "action", "media", "link" or "file" element), or handed from an edition to
// its presentation ("pageTitle", "comment" as well): the element name and
// its attributes, kept in ascending order of their names.
struct sTeacherGuideElement
{
    QString name;
    QMap<QString, QString> attributes;
};
