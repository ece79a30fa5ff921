#pragma once

#include "library/OvFeature.h"
#include "library/OvFeaturesComputingThread.h"
#include "library/RegisteryEntry.h"
#include "library/TrashRegister.h"
#include "library/sFeatureCategory.h"

#include <QFileInfo>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QVector>

#include <memory>

class QAbstractItemModel;
class QImage;
class QListView;
class QModelIndex;
class QSize;
class OvFeaturesModel;
class OvFeaturesPathProxyModel;
class OvFeaturesProxyModel;
class OvFeaturesSearchProxyModel;

// The library behind its dock page: the virtual tree "/root" over the
// folders installed with the program and the user's own, each category
// backed by an application folder and a user folder from the settings; the
// flat list of every element with its model and the proxies the views show;
// the background scan that fills it; the favourites, bookmarks, links and
// the trash register the library keeps in files of its own.
class OvFeaturesController : public QObject
{
    Q_OBJECT

public:
    // The category records, in the order they are built.
    enum Category {
        Root,
        Audios,
        Movies,
        Pictures,
        Animations,
        Applications,
        Interactivities,
        Shapes,
        Favorites,
        WebSearch,
        Bookmarks,
        Trash,
        // The folder of the widgets the board makes from web content; not an
        // element of the list, never scanned as a category.
        InteractiveWeb,
        CategoryCount
    };

    explicit OvFeaturesController(QObject *parent = nullptr);
    ~OvFeaturesController() override;

    const sFeatureCategory &category(Category which) const { return mCategories[which]; }
    OvFeature rootElement() const { return mCategories[Root].element; }
    OvFeature bookmarksElement() const { return mCategories[Bookmarks].element; }
    OvFeature trashElement() const { return mCategories[Trash].element; }
    OvFeature favoritesElement() const { return mCategories[Favorites].element; }

    OvFeaturesModel *model() const { return mModel; }
    OvFeaturesProxyModel *folderProxy() const { return mFolderProxy; }
    OvFeaturesSearchProxyModel *searchProxy() const { return mSearchProxy; }
    OvFeaturesPathProxyModel *pathProxy() const { return mPathProxy; }
    const QList<OvFeature> &elements() const { return mElements; }

    // The folder the element list shows.
    void setCurrentElement(const OvFeature &element) { mCurrentElement = element; }
    OvFeature currentElement() const { return mCurrentElement; }
    // Whether the folder shown may receive a new folder.
    bool newFolderAllowed() const;

    // A copy of the first element at that virtual path ("/root/..."), or of
    // the first whose file is at that local path; the empty element when
    // there is none. Paths compare case-sensitively, as the file system does.
    OvFeature featureByFullVirtualPath(const QString &path) const;
    OvFeature featureByFullPath(const QString &filePath) const;

    // A tool's identifier as it is, anything else as its local path.
    static QString localPathOrToolUrl(const QUrl &url);
    // The kind of the element a local path or a tool identifier makes.
    static OvFeatureElementType fileElementType(const QString &path);
    // The same for an entry of a folder.
    static OvFeatureElementType fileElementType(const QFileInfo &entry);
    // The same for an entry a listing gave just now, without asking the disk.
    static OvFeatureElementType listedElementType(const QString &fileName, bool isDirectory);
    // The kind of content of a MIME type; Invalid for none of the library's.
    static OvFeatureElementType typeOfMimeType(const QString &mimeType);
    // The picture that stands for a file of that kind.
    static OvFeaturePicture thumbnailForType(const QString &path, OvFeatureElementType type);
    // The same as the scan gives it: none for a picture, whose thumbnail the
    // lists read when they show it.
    static OvFeaturePicture scanThumbnail(const QString &path, OvFeatureElementType type);
    // The picture of a new file by its MIME type: the icon of its kind, or
    // the picture itself at most 400 pixels wide.
    static OvFeaturePicture fileThumbnail(const QString &path);
    // A name from outside with every run of separators, blanks and
    // characters a file name cannot hold replaced by one "_".
    static QString cleanedFileName(const QString &name);
    // A name the scan lists again, which shows no hidden entries: the name
    // without its leading dots, or the fallback when nothing else is left.
    static QString listedName(const QString &name, const QString &fallback);
    // The proposed name (without its last "."-part) with the extension,
    // numbered "_0", "_1" ... when the folder has an element of that name in
    // any letter case; null when no number is free.
    QString uniqueFileName(const OvFeature &folder, const QString &proposedName, const QString &extension) const;

    // The category that content of that MIME type from that address goes
    // to; an empty record when none takes it.
    sFeatureCategory destinationForMimeType(const QString &mimeType, const QUrl &url) const;
    sFeatureCategory destinationForUrl(const QUrl &url) const;
    // Where on disk the element's content lies, and where what is put into
    // it goes: for a category the folder of the user's own files (its only
    // folder when it has no such folder; never the program's own folder
    // beside one of the user), for any other element its file or folder; ""
    // for what has no place on disk.
    QString placeOnDisk(const OvFeature &element) const;
    // Whether the local path lies in one of the folders the user adds
    // content to (never the folders installed with the program).
    bool isInUserFolder(const QString &localPath) const;

    // Favourites: full paths of library files and tool identifiers, kept in
    // "favorites.dat" of the data folder.
    void addToFavorite(const QUrl &url);
    void removeFromFavorite(const QUrl &url, bool removeFavoriteElement);
    void loadFavoriteList();
    // False, with a warning, when the file could not be written.
    bool saveFavoriteList() const;
    QSet<QUrl> favorites() const { return mFavorites; }

    // Writes a bookmark file for the address into the bookmarks folder and
    // lists it; false (and nothing listed) when it could not be written.
    bool addBookmark(const QString &name, const QString &url);
    // Writes a link file for captured content (its address, size and
    // embedding HTML, as the board reads it) into the user folder of the
    // category its MIME type belongs to, and lists it; false when the
    // content has no such folder or the file could not be written.
    bool addLink(const QString &name, const QString &sourceUrl, const QSize &size, const QString &mimeType,
                 const QString &html);

    RegisteryEntry trashRegisterEntry(const QString &name) const { return mTrashRegister.entry(name); }
    // The element leaves the trash register for good, which is saved.
    void unregisterTrashedItem(const OvFeature &element);

    // Copies a file dropped from outside into the library: into the user
    // folder of its category, or into the trash when dropped there. The new
    // file's local path, or "" when nothing was copied (a folder, a kind no
    // category takes, no folder to copy into, or a file the library holds
    // already, which the user is told).
    QString importFile(const QUrl &sourceUrl, const OvFeature &destination);
    // Stores a picture among the user's pictures: under the name given, or a
    // new "ImportedImage-<date and time>.png"; never over a file there.
    // False when it could not be written.
    bool importImage(const QImage &image, const QString &name);
    bool importImage(const QImage &image, const OvFeature &destination, const QString &name);

    // Stores what a library download brought (its address, bytes, type and
    // title) in the user folder of the category its type belongs to, under
    // a clean name of its own; a zipped package of an application type is
    // unpacked there as a folder. False, and the user told, when nothing
    // could be stored.
    bool addDownloadedFile(const QUrl &sourceUrl, const QByteArray &data, const QString &contentType,
                           const QString &title);

    // Removes the element's file or folder and its thumbnail companion;
    // false when something of it could not be removed.
    bool deleteItemFiles(const QUrl &fullPath);
    // Removes the element from the list and its files from the disk.
    void deleteItem(const OvFeature &element);
    // Moves the element into the trash, remembering where it came from
    // (with its row when deleteManually is set; a drag removes its own).
    // False when it could not be moved.
    bool moveToTrash(const OvFeature &element, bool deleteManually);
    // The display name of the category of that virtual-path segment
    // ("Pictures", "Web" ...); "" for another segment.
    QString categoryDisplayName(const QString &segment) const;

    // The board: the element on the page shown, as page background (with a
    // disposition that fits it unless keep is set), or as the background of
    // every page of the document.
    void addToPage(const OvFeature &element);
    void setFeatureAsBackground(OvFeature &element, bool keepDisposition);
    void setFeatureAsDefaultBackground(OvFeature &element, bool keepDisposition);

    // The list views of the dock page: the element list and the path bar.
    void assignFeaturesListView(QListView *view);
    void assignPathListView(QListView *view);
    // The current list model: the folder proxy or the search proxy.
    QAbstractItemModel *currentListModel() const { return mCurrentListModel; }
    // Shows the folder at that virtual path in the element list and the path bar.
    void siftElements(const QString &virtualPath);
    // The element at an index of the list named so ("PathList", "FeatureList").
    OvFeature getFeature(const QModelIndex &index, const QString &viewName) const;
    // An empty pattern shows the folder again, two characters or more the
    // elements whose names hold them anywhere in the library.
    void searchStarted(const QString &pattern, QListView *view);
    void refreshModels();
    // The fixed elements, then a new scan of every folder.
    void rescanModel();
    // The names of the folders the current list shows.
    QStringList currentFolderNames() const;

    // The list's fixed part: the root, the categories, the tools and the
    // favourite tools; the favourites are read again.
    void resetElementList();
    // An element whose file or folder is gone from the disk since the scan
    // leaves the list, with every copy of it (its favourite); false, and
    // nothing changed, while its file is there or for what has no file.
    bool forgetIfMissing(const OvFeature &element);
    // Tells the user that a file of that name is in the library already.
    void showFileExistsMessage() const;

    static const QString pathListName;
    static const QString featureListName;

public slots:
    // Asks the scan thread to scan the category folders.
    void scanFS();
    // Lists a widget the board made from web content.
    void createNpApiFeature(const QString &path);
    // A new folder in the folder shown, or in the parent given; refused
    // (and the user told) for a name that is no plain folder name, at the
    // root, or where the disk refuses.
    bool addNewFolder(const QString &name);
    bool addNewFolder(const QString &name, const OvFeature &parent);
    // Puts trashed elements back where they were deleted from, asking when
    // that place is taken; one message lists what came back.
    void restoreFeature(const QVector<OvFeature> &elements);
    bool restoreFolderFeature(OvFeature &element, const RegisteryEntry &entry);
    bool restoreFileFeature(OvFeature &element, const RegisteryEntry &entry);

signals:
    void maxFilesCountEvaluated(int count);
    void scanStarted();
    void scanFinished();
    // So many elements of the folders were listed (the progress of the scan).
    void featuresAddedFromThread(int count);
    void scanCategory(const QString &displayName);
    void scanPath(const QString &path);

private:
    void buildCategories();
    // The root, the categories, the tools, and those of the tools among the
    // favourites read.
    QList<OvFeature> fixedElements();
    void addElement(const OvFeature &element);
    QString savePicture(const QImage &image, const QString &name);
    // Where a trashed element goes back to: the folder recorded for it when
    // that is one of the user's folders, else its category's user folder;
    // the virtual directory with it. False when it has no place.
    bool restorePlace(const OvFeature &element, const RegisteryEntry &entry, QString &folder,
                      QString &virtualDirectory) const;
    bool restoreElement(OvFeature &element, const RegisteryEntry &entry, bool isFolder);
    // Stores downloaded bytes as a file, or unpacks them as a package, under
    // a free name in the folder; the path stored, or "".
    QString storeDownload(const QString &folder, const QString &name, const QByteArray &data, bool unpackPackage) const;
    void showBoardMessage(const QString &message) const;

    sFeatureCategory mCategories[CategoryCount];
    QList<sFeatureCategory> mExtraRecords;
    OvFeaturesModel *mModel = nullptr;
    OvFeaturesProxyModel *mFolderProxy = nullptr;
    OvFeaturesSearchProxyModel *mSearchProxy = nullptr;
    OvFeaturesPathProxyModel *mPathProxy = nullptr;
    QAbstractItemModel *mCurrentListModel = nullptr;
    std::unique_ptr<OvFeaturesComputingThread> mComputingThread;
    TrashRegister mTrashRegister;
    QList<OvFeature> mElements;
    OvFeature mCurrentElement;
    QSet<QUrl> mFavorites;
    // Scanned elements count only from the latest request on: those of a
    // scan asked for before a rescan belong to a list that is gone.
    int mLatestScanRequest = 0;
    bool mAcceptingScannedElements = false;
};
