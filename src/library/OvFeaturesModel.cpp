/*
 * Keeps the list of library elements, the files on disk and the attached views in step. A move or
 * rename changes the disk first and the list only once that has succeeded, so a refused operation
 * leaves both as they were. A drag is packed by mimeData() and unpacked by dropMimeData(), which
 * sends library elements through moveElement() and moveOnDisk() and hands outside files and
 * pictures to the controller. Thumbnails come from a cache that reports back later through
 * thumbnailLoaded(). The list belongs to the controller, so it has to be changed between the begin
 * and end calls used here, or the views' rows no longer match it.
 */
#include "library/OvFeaturesModel.h"

#include "app/OvLogging.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesMimeData.h"
#include "library/OvFeaturesThumbnailCache.h"

#include "app/OvFileSystemUtils.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPixmapCache>

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cstring>

namespace {

// The icon of a picture, made once per picture and kept with the program's
// other pixmaps.
QIcon iconOf(const QImage &image)
{
    // Copies of one QImage share a cache key and a modified image gets a new one, so a changed
    // picture is not shown from its old pixmap.
    const QString key = QStringLiteral("ovfeature-%1").arg(image.cacheKey());
    QPixmap pixmap;
    // QPixmapCache may drop entries when it is full, so a miss can also happen for a picture seen
    // before; the pixmap is then made again.
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(image);
        QPixmapCache::insert(key, pixmap);
    }
    return QIcon(pixmap);
}

// The part of path below folder, or a null text when it does not lie below.
QString pathBelow(const QString &path, const QString &folder)
{
    // The slash test keeps "/a/bc" from counting as below "/a/b". The slash stays in the result:
    // "/a/b/c" below "/a/b" gives "/c". The folder itself gives a null text.
    if (path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/'))
        return path.mid(folder.size());
    return QString();
}

} // namespace

OvFeaturesModel::OvFeaturesModel(QList<OvFeature> *elements, OvFeaturesController *controller)
    : QAbstractListModel(controller)
    , mElements(elements)
    , mThumbnails(new OvFeaturesThumbnailCache(this))
{
    // The cache answers after data() has returned, so the row is repainted by this signal and not
    // by the call that asked for the picture.
    connect(mThumbnails, &OvFeaturesThumbnailCache::ready, this, &OvFeaturesModel::thumbnailLoaded);
}

OvFeaturesModel::~OvFeaturesModel() = default;

OvFeaturesController *OvFeaturesModel::controller() const
{
    // Null when the parent is not an OvFeaturesController; the callers check for that before using
    // it.
    return qobject_cast<OvFeaturesController *>(parent());
}

int OvFeaturesModel::rowCount(const QModelIndex &parent) const
{
    // A list has rows only under the invalid root index; answering for a valid parent would make
    // each element look like a branch holding the whole list.
    if (parent.isValid() || !mElements)
        return 0;
    return mElements->size();
}

QVariant OvFeaturesModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a removal can point past the end, hence the test against the
    // present size.
    if (!index.isValid() || !mElements || index.row() >= mElements->size())
        return QVariant();
    const OvFeature &element = mElements->at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return element.displayName();
    case Qt::DecorationRole: {
        // The cache is asked only for a local file whose element has no thumbnail to give. A null
        // answer means that there is none yet.
        QImage thumbnail = element.thumbnail();
        if (thumbnail.isNull() && element.fullPath().isLocalFile())
            thumbnail = mThumbnails->thumbnail(element.fullPath().toLocalFile());
        // Until its picture is read an element shows the picture of waiting.
        if (thumbnail.isNull())
            thumbnail = QImage(QStringLiteral(":images/libpalette/loading.png"));
        return iconOf(thumbnail);
    }
    case Qt::ToolTipRole: {
        // The whole name, which the lists cut to their grid, and where the
        // user finds the files on disk.
        const OvFeaturesController *library = controller();
        // Without a controller or a place on disk the tooltip is the name alone.
        const QString place = library ? library->placeOnDisk(element) : QString();
        if (place.isEmpty())
            return element.displayName();
        return element.displayName() + QLatin1Char('\n') + QDir::toNativeSeparators(place);
    }
    case VirtualDirectoryRole:
        return element.virtualDirectory();
    case FeatureRole:
        return QVariant::fromValue(element);
    default:
        return QVariant();
    }
}

void OvFeaturesModel::thumbnailLoaded(const QString &path)
{
    // The loop does not stop at the first match: one file can be listed twice, in its folder and
    // among the favourites, and both rows need repainting.
    for (int row = 0; row < mElements->size(); ++row) {
        const OvFeature &element = mElements->at(row);
        if (element.picture().isNull() && element.fullPath().toLocalFile() == path) {
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed, {Qt::DecorationRole});
        }
    }
}

Qt::ItemFlags OvFeaturesModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractListModel::flags(index);
    if (!index.isValid() || index.row() >= mElements->size())
        return result;
    const OvFeature &element = mElements->at(index.row());
    using T = OvFeatureElementType;
    // Kinds outside this list cannot be picked up at all, so mimeData() is not asked for them by a
    // view's drag.
    if (element.isOfType({T::Folder, T::Interactive, T::InternalTool, T::Item, T::Audio, T::Video, T::Image, T::Flash,
                          T::Bookmark, T::Link}))
        result |= Qt::ItemIsDragEnabled;
    if (element.isFolder() && !element.virtualDirectory().isNull())
        result |= Qt::ItemIsDropEnabled;
    return result;
}

Qt::DropActions OvFeaturesModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions OvFeaturesModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

QStringList OvFeaturesModel::mimeTypes() const
{
    // Qt compares a drag's formats with these before it offers a drop. Library elements pass by
    // their URLs, which mimeData() sets as well, so their own format need not be named here.
    return {QStringLiteral("text/uri-list"), QStringLiteral("image/png"), QStringLiteral("image/tiff"),
            QStringLiteral("image/gif"), QStringLiteral("image/jpeg")};
}

QMimeData *OvFeaturesModel::mimeData(const QModelIndexList &indexes) const
{
    QList<QUrl> urls;
    QList<OvFeature> features;
    QByteArray types;
    for (const QModelIndex &index : indexes) {
        if (!index.isValid())
            continue;
        // Elements are packed by value, so the payload stays usable while the drop adds and
        // removes rows of the list.
        const OvFeature element = index.data(FeatureRole).value<OvFeature>();
        urls.append(element.fullPath());
        features.append(element);
        // The array is null only before the first kind, so the colon goes between kinds and not in
        // front: kinds 3 and 7 give "3:7".
        if (!types.isNull())
            types.append(':');
        types.append(QByteArray::number(static_cast<int>(element.type())));
    }
    // Ownership passes to the caller, as Qt expects of mimeData().
    auto *payload = new OvFeaturesMimeData;
    payload->setUrls(urls);
    payload->setFeatures(features);
    payload->setData(OvFeaturesMimeData::typesFormat, types);
    return payload;
}

bool OvFeaturesModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    Q_UNUSED(row);
    if (!data || (!data->hasUrls() && !data->hasImage()))
        return false;
    if (action == Qt::IgnoreAction)
        return true;
    // Qt passes column -1 for a drop on an item and 0 for one between rows; both are accepted.
    if (column > 0)
        return false;
    OvFeaturesController *library = controller();
    if (!library)
        return false;
    // A drop beside the items has no parent index and goes into the folder being shown.
    const OvFeature destination
        = parent.isValid() ? parent.data(FeatureRole).value<OvFeature>() : library->currentElement();

    // This test has to come before the one for URLs: the payload carries URLs too, and library
    // elements would otherwise be imported like outside files instead of moved.
    if (const auto *payload = qobject_cast<const OvFeaturesMimeData *>(data)) {
        const QList<OvFeature> features = payload->features();
        QList<OvFeature> moved;
        // A refused element does not stop the ones after it. With three dragged and one refused,
        // moved holds two, and the drop counts as partial.
        for (const OvFeature &element : features) {
            if (moveElement(element, destination, false))
                moved << element;
        }
        if (moved.size() == features.size())
            return true;
        library->showFileExistsMessage();
        // The dragging list removes the rows of a whole move only: of a part
        // of it the model removes what moved, and the rest stays listed.
        for (const OvFeature &element : qAsConst(moved))
            removeItem(element);
        // False keeps the dragging view from removing all dragged rows, among them those whose
        // files did not move.
        return false;
    }
    if (data->hasUrls()) {
        const QList<QUrl> urls = data->urls();
        for (const QUrl &url : urls) {
            qCDebug(lcLibrary) << "URl catched is " << url.toLocalFile();
            library->importFile(url, destination);
        }
        return true;
    }
    library->importImage(qvariant_cast<QImage>(data->imageData()), destination, QString());
    return true;
}

bool OvFeaturesModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (row < 0 || count < 1 || row + count > mElements->size())
        return false;
    // Qt wants the last row itself, while erase() wants the position after it: row 2 with count 3
    // announces rows 2 to 4 and erases up to, but not including, 5.
    beginRemoveRows(parent, row, row + count - 1);
    mElements->erase(mElements->begin() + row, mElements->begin() + row + count);
    endRemoveRows();
    return true;
}

const OvFeature *OvFeaturesModel::elementAt(int row) const
{
    // The pointer leads into the list and holds only until the list next changes.
    return mElements && row >= 0 && row < mElements->size() ? &mElements->at(row) : nullptr;
}

OvFeature OvFeaturesModel::elementOf(const QModelIndex &index)
{
    OvFeature spare;
    return elementOf(index, spare);
}

// Spares the copy through QVariant when the index belongs to this model; an index of a proxy goes
// through data(). The result refers either to the list or to spare, so spare has to outlive it and
// the list must not change while it is in use.
const OvFeature &OvFeaturesModel::elementOf(const QModelIndex &index, OvFeature &spare)
{
    const auto *library = qobject_cast<const OvFeaturesModel *>(index.model());
    if (const OvFeature *element = library ? library->elementAt(index.row()) : nullptr)
        return *element;
    spare = index.data(FeatureRole).value<OvFeature>();
    return spare;
}

void OvFeaturesModel::setElements(const QList<OvFeature> &elements)
{
    // A reset makes the views drop their selection and persistent indexes, unlike the insertions
    // below, which keep them.
    beginResetModel();
    *mElements = elements;
    endResetModel();
}

void OvFeaturesModel::addItem(const OvFeature &element)
{
    const int row = mElements->size();
    beginInsertRows(QModelIndex(), row, row);
    mElements->append(element);
    endInsertRows();
}

void OvFeaturesModel::addItems(const QList<OvFeature> &elements)
{
    // Without this the last row announced would lie before the first, which beginInsertRows() does
    // not allow.
    if (elements.isEmpty())
        return;
    const int row = mElements->size();
    // With 5 elements listed and 3 added, rows 5 to 7 are announced.
    beginInsertRows(QModelIndex(), row, row + elements.size() - 1);
    mElements->append(elements);
    endInsertRows();
}

void OvFeaturesModel::removeItemAt(int row, const QModelIndex &parent)
{
    if (row >= 0 && row < mElements->size())
        removeRows(row, 1, parent);
}

void OvFeaturesModel::removeItem(const OvFeature &element)
{
    // Only the first equal element is removed; an element that is not listed is no error.
    const int row = mElements->indexOf(element);
    if (row < 0) {
        qCDebug(lcLibrary) << "no matches in deleting item from OvFEaturesModel";
        return;
    }
    removeItemAt(row);
}

void OvFeaturesModel::removeFavoriteItem(const QString &fullPath)
{
    for (int row = 0; row < mElements->size(); ++row) {
        const OvFeature &element = mElements->at(row);
        // The path as the file system has it; the folder in any case, as
        // the Favorites category is written with a capital.
        if (element.fullPath().toString() == fullPath
            && element.virtualDirectory().compare(QLatin1String("/root/favorites"), Qt::CaseInsensitive) == 0) {
            // The removal leaves the reference and the row count of this loop out of date, so the
            // search has to end here.
            removeItemAt(row);
            return;
        }
    }
}

bool OvFeaturesModel::moveElement(const OvFeature &source, const OvFeature &destination, bool removeSource)
{
    OvFeaturesController *library = controller();
    if (!library)
        return false;
    // Both sides need a place on disk: an element without a local path has no file to move, and
    // some destinations may exist in the library's tree only.
    const QString sourcePath = source.fullPath().toLocalFile();
    const QString destinationPath = library->placeOnDisk(destination);
    if (sourcePath.isEmpty() || destinationPath.isEmpty()) {
        qWarning().noquote() << "The library cannot move" << source.fullVirtualPath() << "into"
                             << destination.fullVirtualPath() << ": one of them has no folder on disk.";
        return false;
    }
    // By default the file keeps its name: "/docs/a.png" moved into "/lib/pictures" becomes
    // "/lib/pictures/a.png".
    QString newPath = destinationPath + QLatin1Char('/') + QFileInfo(sourcePath).fileName();
    // What comes out of the trash goes back where it was deleted from, when
    // that is still one of the user's folders.
    const RegisteryEntry entry = library->trashRegisterEntry(source.name());
    // For an entry named "a.png" with the former folder "/lib/old" the target is "/lib/old/a.png",
    // whichever folder it was dropped on. An element without an entry, or whose former folder is
    // no longer the user's, goes to the destination instead.
    if (destination.type() != OvFeatureElementType::Trash && source.isInTrash() && !entry.name.isEmpty()
        && library->isInUserFolder(entry.formerLocalPath))
        newPath = entry.formerLocalPath + QLatin1Char('/') + entry.name;
    return moveElement(source, destination, removeSource, newPath);
}

bool OvFeaturesModel::moveElement(const OvFeature &source, const OvFeature &destination, bool removeSource,
                                  const QString &targetPath)
{
    OvFeaturesController *library = controller();
    if (!library)
        return false;
    const QString sourcePath = source.fullPath().toLocalFile();
    const bool intoTrash = destination.type() == OvFeatureElementType::Trash;
    // An element of the trash dropped on the trash stays where it is.
    if (!(sourcePath == targetPath && intoTrash)) {
        // The order matters: moveOnDisk() runs only once both paths are known and differ. Nothing
        // in the list has been touched yet, so returning false here leaves it as it was.
        if (sourcePath.isEmpty() || targetPath.isEmpty() || sourcePath == targetPath
            || !moveOnDisk(*library, sourcePath, targetPath))
            return false;
    }

    const QString fileName = QFileInfo(targetPath).fileName();
    // The name is taken from the target and not from the source, since a restored or renamed
    // element may get another one.
    const QString newVirtualPath = destination.fullVirtualPath() + QLatin1Char('/') + fileName;
    if (source.type() == OvFeatureElementType::Folder) {
        const QString sourceVirtualPath = source.fullVirtualPath();
        // The list is flat, so moving a folder on disk leaves the paths of everything inside it
        // out of date until they are rewritten here. The folder's own row is passed over, as a
        // path does not lie below itself.
        for (int row = 0; row < mElements->size(); ++row) {
            OvFeature &element = (*mElements)[row];
            const QString below = pathBelow(element.fullPath().toLocalFile(), sourcePath);
            if (below.isNull())
                continue;
            // For "/lib/a" moved to "/lib/b/a", the element "/lib/a/x/p.png" has "/x/p.png" below
            // it and becomes "/lib/b/a/x/p.png".
            element.setFullPath(QUrl::fromLocalFile(targetPath + below));
            // A direct child's directory is the folder itself, for which pathBelow() gives null,
            // so that case is treated apart. An element whose virtual directory lies elsewhere,
            // such as a favourite, keeps it and gets only the new path on disk.
            const QString directoryBelow = element.virtualDirectory() == sourceVirtualPath
                ? QString(QLatin1String(""))
                : pathBelow(element.virtualDirectory(), sourceVirtualPath);
            if (!directoryBelow.isNull())
                element.setVirtualDirectory(newVirtualPath + directoryBelow);
            // This concerns the contents of a trashed folder; the folder itself is listed below
            // with all permissions.
            if (intoTrash)
                element.setPermissions(OvFeature::UserContent | OvFeature::AcceptsItems);
            // Tells the proxies that pick one folder to look at the row again, since its directory
            // may have changed.
            const QModelIndex changed = index(row);
            emit dataChanged(changed, changed);
        }
    }

    // The moved element is added as a new row instead of being changed in place, because during a
    // drag the source row has to stay until the view or dropMimeData() removes it.
    addItem(OvFeature(newVirtualPath, source.picture(), fileName, QUrl::fromLocalFile(targetPath), source.type(),
                      OvFeature::AllPermissions));
    if (removeSource)
        removeItem(source);
    return true;
}

bool OvFeaturesModel::moveOnDisk(OvFeaturesController &library, const QString &sourcePath, const QString &targetPath)
{
    // The folder an element was deleted from may be gone by the time it is restored, and a rename
    // does not create missing folders. A failure here shows in the rename that follows.
    QDir().mkpath(QFileInfo(targetPath).absolutePath());
    // In one step where the file system can, and never over what is there.
    const QByteArray from = QFile::encodeName(sourcePath);
    // The encoded names are kept in variables so that the pointers given to the system call stay
    // valid during it.
    const QByteArray to = QFile::encodeName(targetPath);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        // The thumbnail file is found by the source path, where nothing lies any more, so it would
        // be left behind.
        const QString thumbnail = OvFileSystemUtils::thumbnailPath(sourcePath);
        if (QFileInfo::exists(thumbnail))
            QFile::remove(thumbnail);
        return true;
    }
    // Three errors lead on to copying: EXDEV for another file system, EINVAL where the file system
    // does not take the flag, and ENOSYS where the kernel lacks the call. Others, such as EEXIST,
    // end the move.
    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS) {
        qWarning().noquote() << "The library could not move" << sourcePath << "to" << targetPath << ":"
                             << (errno == EEXIST ? QStringLiteral("a file of that name is there already")
                                                 : QString::fromLocal8Bit(::strerror(errno)));
        return false;
    }
    // Another file system: copied, then removed.
    if (QFileInfo::exists(targetPath)) {
        qWarning().noquote() << "The library could not move" << sourcePath << "to" << targetPath
                             << ": a file of that name is there already.";
        return false;
    }
    // Nothing lay at targetPath when it was checked above, so what is deleted after a failure is
    // the partial copy and not an older file.
    if (!OvFileSystemUtils::copy(sourcePath, targetPath, false)) {
        qWarning().noquote() << "The library could not copy" << sourcePath << "to" << targetPath;
        // Half a folder is no copy.
        OvFileSystemUtils::deletePath(targetPath);
        return false;
    }
    // The copy is whole; what could not be removed of the source stays too.
    if (!library.deleteItemFiles(QUrl::fromLocalFile(sourcePath)))
        qWarning().noquote() << "The library moved" << sourcePath << "but could not remove all of it there.";
    // True even with remains at the source, because the element is at its target and the caller
    // has to list it there.
    return true;
}

bool OvFeaturesModel::renameElement(OvFeature &element, const QString &newName)
{
    const QString path = element.fullPath().toLocalFile();
    const QFileInfo info(path);
    // A file keeps its extension and a folder takes the name as it is: with the new name "b",
    // "/lib/a.png" becomes "/lib/b.png" and the folder "/lib/a" becomes "/lib/b".
    const QString target = info.isDir()
        ? info.absolutePath() + QLatin1Char('/') + newName
        : info.absolutePath() + QLatin1Char('/') + newName + QLatin1Char('.') + OvFileSystemUtils::extension(path);
    if (QFileInfo::exists(target)) {
        qWarning().noquote() << "The library cannot rename" << path << "to" << target << ": the name is taken.";
        return false;
    }
    OvFileSystemUtils::renameFileOrDirectory(path, newName);
    // The target did not exist before, so its existence now shows that the rename worked.
    if (!QFileInfo::exists(target)) {
        qWarning().noquote() << "The library could not rename" << path << "to" << target;
        return false;
    }
    // Looked up before rename(), while the element still matches its listed copy. One that is not
    // listed is renamed all the same, for the caller alone.
    const int row = mElements->indexOf(element);
    element.rename(newName);
    if (row >= 0) {
        (*mElements)[row] = element;
        const QModelIndex changed = index(row);
        emit dataChanged(changed, changed);
    }
    return true;
}
