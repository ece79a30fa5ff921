#pragma once

#include "library/OvFeaturePicture.h"

#include <QImage>
#include <QMap>
#include <QMetaType>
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

// One entry of the library, held by value: the root, a category, a folder,
// a file, a board tool or an item from the web. Its virtual path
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

    OvFeature() = default;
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
    virtual ~OvFeature();
    OvFeature(const OvFeature &) = default;
    OvFeature &operator=(const OvFeature &) = default;

    QString virtualDirectory() const { return mVirtualDirectory; }
    QImage thumbnail() const { return mThumbnail.image(); }
    // The picture as it is given, a compiled-in one not drawn yet.
    OvFeaturePicture picture() const { return mThumbnail; }
    QString name() const { return mName; }
    QString displayName() const { return mDisplayName; }
    QUrl fullPath() const { return mFullPath; }
    OvFeatureElementType type() const { return mType; }
    QMap<QString, QString> metadata() const { return mMetadata; }
    int permissions() const { return mPermissions; }
    QString sortKey() const { return mSortKey; }
    OvFeatureBackgroundDisposition backgroundDisposition() const { return mBackgroundDisposition; }

    bool testPermissions(int flag) const { return (mPermissions & flag) != 0; }
    // Whether the element is of one of these kinds.
    bool isOfType(std::initializer_list<OvFeatureElementType> types) const
    {
        return std::find(types.begin(), types.end(), mType) != types.end();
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

    void setVirtualDirectory(const QString &directory) { mVirtualDirectory = directory; }
    void setThumbnail(const QImage &thumbnail) { mThumbnail = thumbnail; }
    void setFullPath(const QUrl &path) { mFullPath = path; }
    void setPermissions(int permissions) { mPermissions = permissions; }
    void setMetadata(const QMap<QString, QString> &metadata) { mMetadata = metadata; }
    void setSortKey(const QString &key) { mSortKey = key; }
    void setBackgroundDisposition(OvFeatureBackgroundDisposition disposition) { mBackgroundDisposition = disposition; }
    // The element in memory only; the file is renamed on disk first. A file
    // keeps its extension in lower case, as the rename on disk gives it.
    void rename(const QString &newName);

private:
    QString mVirtualDirectory;
    OvFeaturePicture mThumbnail;
    QString mName;
    QString mDisplayName;
    QUrl mFullPath;
    OvFeatureElementType mType = OvFeatureElementType::Invalid;
    QMap<QString, QString> mMetadata;
    int mPermissions = 0;
    QString mSortKey;
    OvFeatureBackgroundDisposition mBackgroundDisposition = OvFeatureBackgroundDisposition::Center;
};

Q_DECLARE_METATYPE(OvFeature)
