/*
 * Moves library elements into the user's trash folder and brings them back, with a register that
 * remembers by name where each one came from. moveToTrash writes the register entry before the
 * move and takes it back when the move fails. restoreFeature reads that entry, lets restorePlace
 * choose the destination, makes the folders missing on the way and hands over to restoreElement,
 * which moves the element and then drops the entry. The register knows an element only by its
 * name, so a name must stay unique at the top of the trash.
 */
#include "library/OvFeaturesController.h"

#include "library/OvFeaturesModel.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "mainwindow/OvMainWindow.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

// The folder that holds the element's file.
QString folderOf(const OvFeature &element)
{
    // "/a/b/c.png" gives "/a/b"; a path without a slash comes back whole, since left() takes a
    // negative length as the entire string.
    const QString path = element.fullPath().toLocalFile();
    return path.left(path.lastIndexOf(QLatin1Char('/')));
}

// Without a main window the answer is no, so a restore that would need a new name is given up
// rather than done unasked.
bool ask(const QString &title, const QString &text)
{
    if (!OvApplication::mainWindow) {
        qWarning().noquote() << title << ":" << text << "(nobody to ask: no)";
        return false;
    }
    return OvApplication::mainWindow->yesNoQuestion(title, text);
}

void warn(const QString &title, const QString &text)
{
    if (OvApplication::mainWindow)
        OvApplication::mainWindow->warning(title, text);
    else
        qWarning().noquote() << title << ":" << text;
}

} // namespace

void OvFeaturesController::deleteItem(const OvFeature &element)
{
    // The element may be the list's own, which its removal destroys.
    const QUrl path = element.fullPath();
    mModel->removeItem(element);
    deleteItemFiles(path);
}

bool OvFeaturesController::moveToTrash(const OvFeature &element, bool deleteManually)
{
    // An element of the same name in the trash gives way: only one can be
    // there. What lies inside a trashed folder is not in its way.
    const QString trash = QDir::cleanPath(OvSettings::userTrashDirPath());
    for (const OvFeature &trashed : qAsConst(mElements)) {
        // The Trash element itself is passed over. Both folders are compared in cleaned form, so a
        // trailing slash or a doubled one makes no difference.
        if (trashed.type() != OvFeatureElementType::Trash && trashed.name() == element.name() && trashed.isInTrash()
            && QDir::cleanPath(folderOf(trashed)) == trash) {
            // The removal changes the list this loop runs over, so the loop has to end right after
            // it.
            deleteItem(trashed);
            break;
        }
    }
    // Read before addEntry, because an older entry under the same name must be put back if the
    // move fails.
    const RegisteryEntry before = mTrashRegister.entry(element.name());
    mTrashRegister.addEntry(element.name(), folderOf(element), element.virtualDirectory());
    mTrashRegister.save();
    if (!mModel->moveElement(element, trashElement(), deleteManually)) {
        // Nothing moved: the register says what it said before.
        mTrashRegister.removeEntry(element.name());
        // An empty name means the register had no entry before, so there is nothing to put back.
        if (!before.name.isEmpty())
            mTrashRegister.addEntry(before.name, before.formerLocalPath, before.formerVirtualPath);
        mTrashRegister.save();
        return false;
    }
    removeFromFavorite(element.fullPath(), true);
    return true;
}

// Turns the category segment of a virtual path into the name shown to the user; a segment that
// matches none of the listed categories gives an empty string.
QString OvFeaturesController::categoryDisplayName(const QString &segment) const
{
    for (Category category : {Audios, Movies, Pictures, Animations, Applications, Interactivities, Shapes, Favorites,
                              WebSearch, Bookmarks, Trash, InteractiveWeb}) {
        if (mCategories[category].element.name() == segment)
            return mCategories[category].element.displayName();
    }
    return QString();
}

// Elements are handled one by one: one that is unknown, has no place or fails to move is skipped,
// and the others still go back. The successes are gathered into a single message.
void OvFeaturesController::restoreFeature(const QVector<OvFeature> &elements)
{
    const QString restored = tr("has been restored to");
    QString report;
    for (const OvFeature &given : elements) {
        const int row = mElements.indexOf(given);
        if (row < 0) {
            qWarning().noquote() << "The library has no element" << given.fullVirtualPath() << "to restore.";
            continue;
        }
        // A copy, because making folders below adds elements to the library while this one is
        // still needed.
        OvFeature element = mElements.at(row);
        const RegisteryEntry recorded = mTrashRegister.entry(element.name());
        // An element without a register entry keeps its present name; restorePlace fills in the
        // two paths.
        RegisteryEntry place{recorded.name.isEmpty() ? element.name() : recorded.name, QString(), QString()};
        if (!restorePlace(element, recorded, place.formerLocalPath, place.formerVirtualPath)) {
            showBoardMessage(tr("%1 has no place to be restored to.").arg(element.name()));
            continue;
        }

        // The folders of the way back that are gone are made again.
        const QStringList segments = place.formerVirtualPath.split(QLatin1Char('/'));
        QString path = rootElement().fullVirtualPath();
        // "/root/pictures/holiday" splits into "", "root", "pictures" and "holiday", so index 2 is
        // the first segment below the root. Each pass needs the folder of the pass before as its
        // parent. A folder that cannot be made shows up in restoreElement, which refuses a parent
        // it cannot find.
        for (int i = 2; i < segments.size(); ++i) {
            const OvFeature previous = featureByFullVirtualPath(path);
            path += QLatin1Char('/') + segments.at(i);
            if (featureByFullVirtualPath(path).fullVirtualPath() != path)
                addNewFolder(segments.at(i), previous);
        }
        const bool done
            = element.isFolder() ? restoreFolderFeature(element, place) : restoreFileFeature(element, place);
        if (!done)
            continue;
        // With the example above, the line reads "cat.png has been restored to", then the
        // category's display name, then "/holiday/".
        report += place.name + QLatin1Char(' ') + restored + QLatin1Char(' ') + categoryDisplayName(segments.value(2))
            + QLatin1Char('/');
        for (int i = 3; i < segments.size(); ++i)
            report += segments.at(i) + QLatin1Char('/');
        report += QLatin1Char('\n');
    }
    if (!report.isEmpty())
        OvApplication::showMessage(report, false);
    refreshModels();
}

// Tries the recorded place first and a category's user folder second. The result is false only
// when the second try yields no folder, and the output paths are then of no use.
bool OvFeaturesController::restorePlace(const OvFeature &element, const RegisteryEntry &entry, QString &folder,
                                        QString &virtualDirectory) const
{
    // The folder the element was deleted from, when it is the user's.
    if (!entry.name.isEmpty() && entry.formerVirtualPath.startsWith(rootElement().fullVirtualPath() + QLatin1Char('/'))
        && isInUserFolder(entry.formerLocalPath)) {
        folder = entry.formerLocalPath;
        virtualDirectory = entry.formerVirtualPath;
        return true;
    }
    // Else its category's own folder: the one its record names, or the one
    // its kind belongs to; never a folder installed with the program.
    sFeatureCategory category;
    // "/root/pictures/holiday" gives "pictures"; an element without an entry gives an empty
    // segment, which matches no category.
    const QString segment = entry.formerVirtualPath.section(QLatin1Char('/'), 2, 2);
    for (const sFeatureCategory &record : mCategories) {
        if (!segment.isEmpty() && record.element.name() == segment
            && record.element.virtualDirectory() == rootElement().fullVirtualPath())
            category = record;
    }
    // Reached with no category matched, or with one that has no user folder. The choice then rests
    // on the element's name alone.
    if (category.localFolder(sFeatureCategory::UserFolder).isEmpty())
        category = destinationForUrl(QUrl(element.name()));
    folder = category.localFolder(sFeatureCategory::UserFolder);
    virtualDirectory = category.element.fullVirtualPath();
    return !folder.isEmpty();
}

bool OvFeaturesController::restoreFolderFeature(OvFeature &element, const RegisteryEntry &entry)
{
    return restoreElement(element, entry, true);
}

bool OvFeaturesController::restoreFileFeature(OvFeature &element, const RegisteryEntry &entry)
{
    return restoreElement(element, entry, false);
}

// Files and folders share these steps; isFolder only selects the naming helper and the wording.
// Until the move succeeds, a return leaves the element in the trash and its entry in the register.
bool OvFeaturesController::restoreElement(OvFeature &element, const RegisteryEntry &entry, bool isFolder)
{
    const QString target = entry.formerLocalPath + QLatin1Char('/') + entry.name;
    const OvFeature parent = featureByFullVirtualPath(entry.formerVirtualPath);
    // The lookup may return some other element when the path is unknown, so the paths are compared
    // before the parent is used.
    if (parent.fullVirtualPath() != entry.formerVirtualPath) {
        showBoardMessage(tr("%1 could not be restored.").arg(entry.name));
        return false;
    }
    QString path = target;
    // exists() follows links and is false for one whose target is gone, yet such a link still
    // occupies the name; hence the second test.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        const QString free = isFolder ? OvFileSystemUtils::nextAvailableDirName(target)
                                      : OvFileSystemUtils::nextAvailableFileName(target);
        const QString name = QFileInfo(free).fileName();
        // Getting the taken name back means the helper found no free one.
        if (name == entry.name) {
            warn(isFolder ? tr("Move folder") : tr("Move file"),
                 (isFolder ? tr("Too many folder have the same name in this location %1. Please delete some folder.")
                           : tr("Too many file have the same name in this location %1. Please delete some files."))
                     .arg(entry.formerVirtualPath));
            return false;
        }
        const QString text = isFolder ? tr("There is a folder with the same name in this location.")
                + QStringLiteral("\n\n") + tr("The folder will be moved and rename to %1").arg(name)
                + QStringLiteral("\n\n") + tr("Are you sure to move and rename the folder ?")
                                      : tr("There is a file with the same name in this location.")
                + QStringLiteral("\n\n") + tr("The file will be moved and rename to %1").arg(name)
                + QStringLiteral("\n\n") + tr("Are you sure to move and rename the file ?");
        if (!ask(isFolder ? tr("Move folder") : tr("Move file"), text))
            return false;
        path = free;
    }
    // Into the folder it came from, under its new name when it had to take one.
    if (!mModel->moveElement(element, parent, true, path)) {
        showBoardMessage(tr("%1 could not be restored.").arg(entry.name));
        return false;
    }
    // Dropped only after the move, so a refused or failed restore can be tried again from the same
    // record.
    mTrashRegister.removeEntry(element.name());
    return true;
}
