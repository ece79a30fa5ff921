#pragma once

#include <QString>

// One file attached to a document's title page; the path is relative to the
// document folder.
struct sTeacherGuideFile
{
    QString title;
    QString path;
};
