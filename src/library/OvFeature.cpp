#include "library/OvFeature.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSettings.h"

#include <QDebug>

namespace {

// Whatever the user placed in the interactive web folder may go.
const QString interactiveWebPrefix = QStringLiteral("/root/Interactivities/Web");

} // namespace

OvFeature::OvFeature(const QString &virtualPath, const OvFeaturePicture &thumbnail, const QString &displayName,
                     const QUrl &fullPath, OvFeatureElementType type, int permissions, const QString &sortKey)
    : mThumbnail(thumbnail)
    , mDisplayName(displayName)
    , mFullPath(fullPath)
    , mType(type)
    , mPermissions(permissions)
    , mSortKey(sortKey)
{
    const int slash = virtualPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        qCDebug(lcLibrary) << "OvFeature: incorrect virtual path parameter specified";
        qCDebug(lcLibrary) << "OvFeature: incorrect virtual path parameter specified";
        mName = QString(QLatin1String(""));
        mVirtualDirectory = QString(QLatin1String(""));
    } else {
        mName = virtualPath.mid(slash + 1);
        mVirtualDirectory = virtualPath.left(slash);
    }
    if (mSortKey.isNull())
        mSortKey = mDisplayName;
}

OvFeature::OvFeature(const QString &virtualDirectory, const QString &name, const OvFeaturePicture &thumbnail,
                     const QString &displayName, const QUrl &fullPath, OvFeatureElementType type, int permissions)
    : mVirtualDirectory(virtualDirectory)
    , mThumbnail(thumbnail)
    , mName(name)
    , mDisplayName(displayName)
    , mFullPath(fullPath)
    , mType(type)
    , mPermissions(permissions)
    , mSortKey(displayName)
{ }

OvFeature::~OvFeature() = default;

QString OvFeature::fullVirtualPath() const
{
    return mVirtualDirectory + QLatin1Char('/') + mName;
}

bool OvFeature::isFolder() const
{
    using T = OvFeatureElementType;
    return isOfType({T::Category, T::Folder, T::Trash, T::Favorites, T::Search});
}

bool OvFeature::isDeletable() const
{
    using T = OvFeatureElementType;
    return isOfType({T::Folder, T::Item, T::Audio, T::Video, T::Image, T::Flash, T::Bookmark, T::Link})
        || mVirtualDirectory.startsWith(interactiveWebPrefix);
}

bool OvFeature::isInTrash() const
{
    // By whole path segments: a folder "trash2" beside the trash is not in it.
    return mFullPath.isLocalFile() && isSubPathOf(mFullPath.toLocalFile(), OvSettings::userTrashDirPath());
}

bool OvFeature::operator==(const OvFeature &other) const
{
    return mVirtualDirectory == other.mVirtualDirectory && mName == other.mName && mFullPath == other.mFullPath
        && mType == other.mType;
}

void OvFeature::rename(const QString &newName)
{
    QString name = newName;
    if (!isFolder())
        name += QLatin1Char('.') + OvFileSystemUtils::extension(mName);
    mDisplayName = name;
    mName = name;
    mSortKey = name;
    // A local file keeps a name with "#" or "%" as it is, not as URL syntax.
    if (mFullPath.isLocalFile()) {
        const QString path = mFullPath.toLocalFile();
        mFullPath = QUrl::fromLocalFile(path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + name);
        return;
    }
    const QString path = mFullPath.toString();
    mFullPath = QUrl(path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + name);
}
