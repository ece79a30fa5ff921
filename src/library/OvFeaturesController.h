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

#include <memory>

class QImage;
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
    static QImage thumbnailForType(const QString &path, OvFeatureElementType type);
    // The same as the scan gives it: none for a picture, whose thumbnail the
    // lists read when they show it.
    static QImage scanThumbnail(const QString &path, OvFeatureElementType type);
    // The picture of a new file by its MIME type: the icon of its kind, or
    // the picture itself at most 400 pixels wide.
    static QImage fileThumbnail(const QString &path);
    // A name from outside with every run of separators, blanks and
    // characters a file name cannot hold replaced by one "_".
    static QString cleanedFileName(const QString &name);
    // The proposed name (without its last "."-part) with the extension,
    // numbered "_0", "_1" ... when the folder has an element of that name in
    // any letter case; null when no number is free.
    QString uniqueFileName(const OvFeature &folder, const QString &proposedName, const QString &extension) const;

    // The category that content of that MIME type from that address goes
    // to; an empty record when none takes it.
    sFeatureCategory destinationForMimeType(const QString &mimeType, const QUrl &url) const;
    sFeatureCategory destinationForUrl(const QUrl &url) const;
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

    // Removes the element's file or folder and its thumbnail companion.
    void deleteItemFiles(const QUrl &fullPath);

    // The list's fixed part: the root, the categories, the tools and the
    // favourite tools; the favourites are read again.
    void resetElementList();
    // Tells the user that a file of that name is in the library already.
    void showFileExistsMessage() const;

public slots:
    // Asks the scan thread to scan the category folders.
    void scanFS();
    // Lists a widget the board made from web content.
    void createNpApiFeature(const QString &path);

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
    QList<OvFeature> fixedElements();
    void addElement(const OvFeature &element);
    QString savePicture(const QImage &image, const QString &name);

    sFeatureCategory mCategories[CategoryCount];
    QList<sFeatureCategory> mExtraRecords;
    OvFeaturesModel *mModel = nullptr;
    OvFeaturesProxyModel *mFolderProxy = nullptr;
    OvFeaturesSearchProxyModel *mSearchProxy = nullptr;
    OvFeaturesPathProxyModel *mPathProxy = nullptr;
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
