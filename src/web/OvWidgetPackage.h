#pragma once

#include <QString>

// Files of a widget package folder. A package comes with documents and
// downloads, so a name it gives for one of its files is trusted only when it
// leads to a file inside the folder.
class OvWidgetPackage
{
public:
    // The canonical path of the named file of the package; empty when there
    // is no such regular file or a ".." or a link leads it out of the folder.
    static QString fileInside(const QString &packageFolder, const QString &file);
};
