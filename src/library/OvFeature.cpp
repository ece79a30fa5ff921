#include "library/OvFeature.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSettings.h"

#include <QDebug>

namespace {

// Whatever the user placed in the interactive web folder may go.
const QString interactiveWebPrefix = QStringLiteral("/root/Interactivities/Web");

// The virtual directory and the name of a full virtual path, split at its
// last "/"; both empty when it has none.
QPair<QString, QString> splitVirtualPath(const QString &virtualPath)
{
    const int slash = virtualPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        qCDebug(lcLibrary) << "OvFeature: incorrect virtual path parameter specified";
        qCDebug(lcLibrary) << "OvFeature: incorrect virtual path parameter specified";
        return {QLatin1String(""), QLatin1String("")};
    }
    return {virtualPath.left(slash), virtualPath.mid(slash + 1)};
}

} // namespace

OvFeature::OvFeature()
{
    // The empty elements (the "no element" answers, the spares) share one.
    static const QSharedDataPointer<Data> empty(new Data);
    d = empty;
}

OvFeature::OvFeature(const QString &virtualPath, const OvFeaturePicture &thumbnail, const QString &displayName,
                     const QUrl &fullPath, OvFeatureElementType type, int permissions, const QString &sortKey)
{
    const QPair<QString, QString> place = splitVirtualPath(virtualPath);
    d = new Data(place.first, thumbnail, place.second, displayName, fullPath, type, permissions,
                 sortKey.isNull() ? displayName : sortKey);
}

OvFeature::OvFeature(const QString &virtualDirectory, const QString &name, const OvFeaturePicture &thumbnail,
                     const QString &displayName, const QUrl &fullPath, OvFeatureElementType type, int permissions)
    : d(new Data(virtualDirectory, thumbnail, name, displayName, fullPath, type, permissions, displayName))
{ }

OvFeature::~OvFeature() = default;

QString OvFeature::fullVirtualPath() const
{
    return d->virtualDirectory + QLatin1Char('/') + d->name;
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
        || d->virtualDirectory.startsWith(interactiveWebPrefix);
}

bool OvFeature::isInTrash() const
{
    // By whole path segments: a folder "trash2" beside the trash is not in it.
    return d->fullPath.isLocalFile() && isSubPathOf(d->fullPath.toLocalFile(), OvSettings::userTrashDirPath());
}

bool OvFeature::operator==(const OvFeature &other) const
{
    return d->virtualDirectory == other.d->virtualDirectory && d->name == other.d->name
        && d->fullPath == other.d->fullPath && d->type == other.d->type;
}

void OvFeature::rename(const QString &newName)
{
    QString name = newName;
    if (!isFolder())
        name += QLatin1Char('.') + OvFileSystemUtils::extension(d->name);
    d->displayName = name;
    d->name = name;
    d->sortKey = name;
    // A local file keeps a name with "#" or "%" as it is, not as URL syntax.
    if (d->fullPath.isLocalFile()) {
        const QString path = d->fullPath.toLocalFile();
        d->fullPath = QUrl::fromLocalFile(path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + name);
        return;
    }
    const QString path = d->fullPath.toString();
    d->fullPath = QUrl(path.left(path.lastIndexOf(QLatin1Char('/')) + 1) + name);
}
