#pragma once

#include "library/OvFeaturePicture.h"

#include <QImage>
#include <QMap>
#include <QMetaType>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <initializer_list>

// The kind of a library element. The values are stored with elements and
// travel in drag payloads: they never change.
enum class OvFeatureElementType : qint32 {
    Category = 0,
    Folder = 2,
    Interactive = 3,
    InternalTool = 4,
    Item = 5,
    Audio = 6,
    Video = 7,
    Image = 8,
    Flash = 9,
    Trash = 10,
    Favorites = 11,
    Search = 12,
    Bookmark = 13,
    Link = 14,
    Invalid = 15
};

// How a library picture is laid out when it becomes a page background; the
// board and the page files keep the same numbers.
enum class OvFeatureBackgroundDisposition : qint32 { Center = 0, Adjust = 1, Mosaic = 2, Fill = 3, Extend = 4 };

// One entry of the library, held by value and shared until changed, so that
// the thousands a scan hands over join the list without being copied: the
// root, a category, a folder, a file, a board tool or an item from the web. Its virtual path
// ("/root/Pictures/Animals/cat.jpg") places it in the library's tree,
// whatever folder its file lies in. The empty element (default constructed)
// stands for "no element".
class OvFeature
{
public:
    // What an element accepts. Only AcceptsItems is ever asked: a folder
    // takes new folders and dropped elements only with it. UserContent marks
    // what was found in the folders the user manages.
    static constexpr int UserContent = 1;
    static constexpr int AcceptsItems = 2;
    static constexpr int AllPermissions = 15;

    OvFeature();
    // The virtual path is the element's full virtual path, split at its last
    // "/" into virtual directory and name. A null sort key sorts the element
    // by its display name.
    OvFeature(const QString &virtualPath, const OvFeaturePicture &thumbnail, const QString &displayName,
              const QUrl &fullPath, OvFeatureElementType type, int permissions = 0,
              const QString &sortKey = QString());
    // The same with the virtual directory and the name apart (the elements
    // of one folder share its text), sorted by the display name.
    OvFeature(const QString &virtualDirectory, const QString &name, const OvFeaturePicture &thumbnail,
              const QString &displayName, const QUrl &fullPath, OvFeatureElementType type, int permissions);
    ~OvFeature();
    OvFeature(const OvFeature &) = default;
    OvFeature &operator=(const OvFeature &) = default;

    QString virtualDirectory() const { return d->virtualDirectory; }
    QImage thumbnail() const { return d->thumbnail.image(); }
    // The picture as it is given, a compiled-in one not drawn yet.
    OvFeaturePicture picture() const { return d->thumbnail; }
    QString name() const { return d->name; }
    QString displayName() const { return d->displayName; }
    QUrl fullPath() const { return d->fullPath; }
    OvFeatureElementType type() const { return d->type; }
    QMap<QString, QString> metadata() const { return d->metadata; }
    int permissions() const { return d->permissions; }
    QString sortKey() const { return d->sortKey; }
    OvFeatureBackgroundDisposition backgroundDisposition() const { return d->backgroundDisposition; }

    bool testPermissions(int flag) const { return (d->permissions & flag) != 0; }
    // Whether the element is of one of these kinds.
    bool isOfType(std::initializer_list<OvFeatureElementType> types) const
    {
        return std::find(types.begin(), types.end(), d->type) != types.end();
    }
    QString fullVirtualPath() const;
    // Folders open in the list and take drops: categories, folders, the
    // trash, the favourites and search folders.
    bool isFolder() const;
    // What the user may delete: folders, items, media, bookmarks, links, and
    // anything placed in the interactive web folder.
    bool isDeletable() const;
    // Whether the element's file lies in the user's trash folder.
    bool isInTrash() const;

    // Equal elements have the same place, file and kind; thumbnails, names
    // shown, metadata, permissions, sort keys and dispositions do not count.
    bool operator==(const OvFeature &other) const;
    bool operator!=(const OvFeature &other) const { return !(*this == other); }

    void setVirtualDirectory(const QString &directory) { d->virtualDirectory = directory; }
    void setThumbnail(const QImage &thumbnail) { d->thumbnail = thumbnail; }
    void setFullPath(const QUrl &path) { d->fullPath = path; }
    void setPermissions(int permissions) { d->permissions = permissions; }
    void setMetadata(const QMap<QString, QString> &metadata) { d->metadata = metadata; }
    void setSortKey(const QString &key) { d->sortKey = key; }
    void setBackgroundDisposition(OvFeatureBackgroundDisposition disposition) { d->backgroundDisposition = disposition; }
    // The element in memory only; the file is renamed on disk first. A file
    // keeps its extension in lower case, as the rename on disk gives it.
    void rename(const QString &newName);

private:
    struct Data : QSharedData
    {
        Data() = default;
        Data(const QString &virtualDirectory, const OvFeaturePicture &thumbnail, const QString &name,
             const QString &displayName, const QUrl &fullPath, OvFeatureElementType type, int permissions,
             const QString &sortKey)
            : virtualDirectory(virtualDirectory)
            , thumbnail(thumbnail)
            , name(name)
            , displayName(displayName)
            , fullPath(fullPath)
            , type(type)
            , permissions(permissions)
            , sortKey(sortKey)
        { }

        QString virtualDirectory;
        OvFeaturePicture thumbnail;
        QString name;
        QString displayName;
        QUrl fullPath;
        OvFeatureElementType type = OvFeatureElementType::Invalid;
        QMap<QString, QString> metadata;
        int permissions = 0;
        QString sortKey;
        OvFeatureBackgroundDisposition backgroundDisposition = OvFeatureBackgroundDisposition::Center;
    };
    QSharedDataPointer<Data> d;
};

Q_DECLARE_TYPEINFO(OvFeature, Q_MOVABLE_TYPE);
Q_DECLARE_METATYPE(OvFeature)
