#pragma once

#include "library/OvFeature.h"

#include <QMap>
#include <QUrl>

// One category of the library: its element, the folders whose content it
// shows and the permissions that content gets. A default record stands for
// no category.
struct sFeatureCategory
{
    // Folder kinds: content installed with the program, content the user adds.
    static constexpr int ApplicationFolder = 0;
    static constexpr int UserFolder = 1;

    sFeatureCategory() = default;
    sFeatureCategory(const OvFeature &categoryElement, const QMap<int, QUrl> &categoryFolders,
                     const QMap<int, int> &permissions)
        : folders(categoryFolders)
        , element(categoryElement)
        , permissionsByKind(permissions)
        , empty(false)
    { }

    // The permissions of what a folder of that kind holds; everything when
    // the category names none.
    int permissionsFor(int kind) const { return permissionsByKind.value(kind, OvFeature::AllPermissions); }
    // The local folder of that kind; "" when the category has none.
    QString localFolder(int kind) const { return folders.value(kind).toLocalFile(); }

    QMap<int, QUrl> folders;
    OvFeature element;
    QMap<int, int> permissionsByKind;
    bool empty = true;
};
