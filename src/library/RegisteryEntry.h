#pragma once

#include <QString>

// Where a trashed library element came from: its name in the trash folder,
// the local folder and the virtual directory that held it. All three are
// empty for an element the trash register does not know.
struct RegisteryEntry
{
    QString name;
    QString formerLocalPath;
    QString formerVirtualPath;
};
