/*
 * Builds the library's virtual tree, keeps the flat list of its elements and decides which kind,
 * picture, name and folder a file gets. The constructor sets the order the rest relies on:
 * categories, favourites, scan request, then the list with its model and proxies. The scan runs on
 * a thread of its own; its finds come back through the event loop and are filtered by request
 * number before the model adds them to mElements. Lookups and name checks read mElements, so they
 * know what is listed, not what lies on disk. A change to the favourites is written to their file
 * at once.
 */
#include "library/OvFeaturesController.h"

#include "app/OvLogging.h"
#include "library/OvFeaturesModel.h"
#include "library/OvFeaturesPathProxyModel.h"
#include "library/OvFeaturesProxyModel.h"
#include "library/OvFeaturesSearchProxyModel.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "tools/OvToolsManager.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDebug>
#include <QDir>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Tool identifiers are written "olvaneTool://"; a URL holds its scheme in
// lower case.
const QString toolScheme = QStringLiteral("olvaneTool://");

// Text that went through a QUrl and text spelled like the constant both pass, so callers may hand
// over either form.
bool isToolIdentifier(const QString &text)
{
    return text.contains(toolScheme, Qt::CaseInsensitive);
}
const QString favoritesFileName = QStringLiteral("/favorites.dat");
const QString notFoundImage = QStringLiteral(":images/libpalette/notFound.png");
const QString folderImage = QStringLiteral(":images/libpalette/folder.svg");
// The stream version the favourites file has always been written with.
constexpr int favoritesStreamVersion = 12;
constexpr int maximumThumbnailWidth = 400;

// A picture file, or a compiled-in picture, read as it is.
OvFeaturePicture imageFile(const QString &path)
{
    // Qt marks compiled-in files with a leading colon. Any other path is decoded here, and a file
    // that cannot be read gives a null QImage.
    if (path.startsWith(QLatin1Char(':')))
        return OvFeaturePicture::resource(path);
    return QImage(path);
}

QUrl localUrl(const QString &path)
{
    return QUrl::fromLocalFile(path);
}

} // namespace

// The order of the steps matters: buildCategories fills the records that the scan, the list and
// the proxies read, the favourites are loaded before scanFS and fixedElements use them, and the
// thread's signals are connected before the first request so that none is missed.
OvFeaturesController::OvFeaturesController(QObject *parent)
    : QObject(parent)
    , mComputingThread(std::make_unique<OvFeaturesComputingThread>())
    , mTrashRegister(*this)
{
    // The scan's thread starts while the lists are made.
    mComputingThread->startWaiting();
    buildCategories();
    // What the scan is asked for: the folders and the favourites.
    loadFavoriteList();

    // Only the latest request's scan is told: what an earlier one still
    // sends belongs to a list that is gone.
    OvFeaturesComputingThread *thread = mComputingThread.get();
    // This report opens or shuts the gate for what follows it. If request 2 is made while 1 still
    // waits, the report for 1 compares 1 with 2 and leaves the gate shut; the report for 2 opens
    // it.
    connect(thread, &OvFeaturesComputingThread::requestTaken, this,
            [this](int request) { mAcceptingScannedElements = request == mLatestScanRequest; });
    // With this object as context, the lambda runs in the controller's thread, where the model and
    // its views may be changed.
    connect(thread, &OvFeaturesComputingThread::sendFeatures, this,
            [this](const QList<OvFeature> &elements, int counted) {
                if (!mAcceptingScannedElements)
                    return;
                mModel->addItems(elements);
                // Sent after the model has the elements, so whoever follows the progress finds
                // them in the list already.
                emit featuresAddedFromThread(counted);
            });
    // One filter for the signals that are passed on unchanged: "signal" is the thread's and
    // "relayed" the controller's own with the same arguments. The gate is tested on delivery, so a
    // signal still queued from an outdated scan is dropped too.
    const auto relay = [this, thread](auto signal, auto relayed) {
        connect(thread, signal, this, [this, relayed](auto... arguments) {
            if (mAcceptingScannedElements)
                emit(this->*relayed)(arguments...);
        });
    };
    relay(&OvFeaturesComputingThread::scanStarted, &OvFeaturesController::scanStarted);
    relay(&OvFeaturesComputingThread::scanFinished, &OvFeaturesController::scanFinished);
    relay(&OvFeaturesComputingThread::maxFilesCountEvaluated, &OvFeaturesController::maxFilesCountEvaluated);
    relay(&OvFeaturesComputingThread::scanCategory, &OvFeaturesController::scanCategory);
    relay(&OvFeaturesComputingThread::scanPath, &OvFeaturesController::scanPath);
    // The board controller may not exist yet; this connection is then not made, and new widgets
    // are not announced through it.
    if (OvApplication::boardController) {
        connect(OvApplication::boardController, &OvBoardController::npapiWidgetCreated, this,
                &OvFeaturesController::createNpApiFeature);
    }
    // The first scan goes on while the list and its views are made: what
    // it finds reaches the list through the event loop, after them.
    scanFS();

    // The model gets a pointer to mElements, so the list is filled before the model sees it. Later
    // changes go through the model, which can then tell the proxies and views.
    mElements = fixedElements();
    mModel = new OvFeaturesModel(&mElements, this);
    mFolderProxy = new OvFeaturesProxyModel(this);
    mFolderProxy->setSourceModel(mModel);
    mFolderProxy->setFolder(rootElement().fullVirtualPath());
    mSearchProxy = new OvFeaturesSearchProxyModel(mModel, this);
    mPathProxy = new OvFeaturesPathProxyModel(this);
    mPathProxy->setPath(rootElement().fullVirtualPath());
    mPathProxy->setSourceModel(mModel);

    mTrashRegister.registerUnknownItems(OvSettings::userTrashDirPath());
}

OvFeaturesController::~OvFeaturesController()
{
    // The scan stops first: nothing it still finds may reach the list.
    mComputingThread.reset();
    // The proxies go before the model they read, and the model before mElements, which it points
    // to. Left to the QObject parent, they would be deleted only after the members of this class
    // are gone.
    delete mPathProxy;
    delete mSearchProxy;
    delete mFolderProxy;
    delete mModel;
}

// Fills every entry of mCategories: one table row for each category, with the root and
// InteractiveWeb built apart because they do not fit the table.
void OvFeaturesController::buildCategories()
{
    struct Row
    {
        Category category;
        // Becomes the last part of the virtual path and is not translated, so paths such as
        // "/root/Pictures" are the same in every interface language. Only displayName goes through
        // tr().
        const char *word;
        const char *displayName;
        const char *icon;
        OvFeatureElementType type;
        int permissions;
        // For web search, bookmarks and the trash this is a folder of the user's, as they have
        // just one. Code that wants it must ask for the ApplicationFolder slot, as isInUserFolder
        // does.
        QString applicationFolder;
        QString userFolder;
        int applicationPermissions;
        int userPermissions;
    };
    const OvFeatureElementType categoryType = OvFeatureElementType::Category;
    const Row rows[] = {
        {Audios, "Audios", QT_TR_NOOP("Audios"), "AudiosCategory.svg", categoryType, 2,
         OvSettings::applicationAudiosLibraryDirectory(), OvSettings::userAudioDirectory(), 3, 3},
        {Movies, "Movies", QT_TR_NOOP("Movies"), "MoviesCategory.svg", categoryType, 2,
         OvSettings::applicationVideosLibraryDirectory(), OvSettings::userVideoDirectory(), 3, 3},
        {Pictures, "Pictures", QT_TR_NOOP("Pictures"), "PicturesCategory.svg", categoryType, 2,
         OvSettings::applicationImageLibraryDirectory(), OvSettings::userImageDirectory(), 3, 3},
        {Animations, "Animations", QT_TR_NOOP("Animations"), "FlashCategory.svg", categoryType, 0,
         OvSettings::applicationAnimationsLibraryDirectory(), OvSettings::userAnimationDirectory(), 0, 0},
        {Applications, "Applications", QT_TR_NOOP("Applications"), "ApplicationsCategory.svg", categoryType, 0,
         OvSettings::applicationApplicationsLibraryDirectory(), OvSettings::userApplicationDirectory(), 0, 3},
        {Interactivities, "Interactivities", QT_TR_NOOP("Interactivities"), "InteractivesCategory.svg", categoryType, 0,
         OvSettings::applicationInteractivesDirectory(), OvSettings::userInteractiveDirectory(), 0, 3},
        {Shapes, "Shapes", QT_TR_NOOP("Shapes"), "ShapesCategory.svg", categoryType, 0,
         OvSettings::applicationShapeLibraryDirectory(), QString(), 0, 3},
        {Favorites, "Favorites", QT_TR_NOOP("Favorites"), "FavoritesCategory.svg", OvFeatureElementType::Favorites, 0,
         QString(), QString(), 0, 0},
        {WebSearch, "Web search", QT_TR_NOOP("Web search"), "WebSearchCategory.svg", categoryType, 0,
         OvSettings::userSearchDirectory(), QString(), 3, 3},
        {Bookmarks, "Bookmarks", QT_TR_NOOP("Bookmarks"), "BookmarkCategory.svg", categoryType, 2,
         OvSettings::userBookmarkDirectory(), QString(), 3, 3},
        {Trash, "Trash", QT_TR_NOOP("Trash"), "TrashCategory.svg", OvFeatureElementType::Trash, 2,
         OvSettings::userTrashDirPath(), QString(), 3, 3},
    };

    const OvFeature root(QStringLiteral("/root"),
                         OvFeaturePicture::resource(QStringLiteral(":images/libpalette/home.png")),
                         QStringLiteral("root"), QUrl(), categoryType, 0);
    mCategories[Root] = sFeatureCategory(root, {{sFeatureCategory::ApplicationFolder, QUrl()}},
                                         {{sFeatureCategory::ApplicationFolder, 0}, {sFeatureCategory::UserFolder, 0}});
    for (const Row &row : rows) {
        const QString icon = QStringLiteral(":images/libpalette/") + QLatin1String(row.icon);
        const QUrl fullPath = row.applicationFolder.isEmpty() ? QUrl() : localUrl(row.applicationFolder);
        // The element's own path is the application folder even when the category has a user
        // folder as well. Whoever needs the user's folder has to go through the category record,
        // as placeOnDisk does.
        const OvFeature element(root.fullVirtualPath() + QLatin1Char('/') + QLatin1String(row.word),
                                OvFeaturePicture::resource(icon), tr(row.displayName), fullPath, row.type,
                                row.permissions);
        // An empty folder name gets no entry: Favorites ends with an empty map, and Shapes with
        // its application folder alone.
        QMap<int, QUrl> folders;
        if (!row.applicationFolder.isEmpty())
            folders.insert(sFeatureCategory::ApplicationFolder, fullPath);
        if (!row.userFolder.isEmpty())
            folders.insert(sFeatureCategory::UserFolder, localUrl(row.userFolder));
        mCategories[row.category] = sFeatureCategory(element, folders,
                                                     {{sFeatureCategory::ApplicationFolder, row.applicationPermissions},
                                                      {sFeatureCategory::UserFolder, row.userPermissions}});
    }

    // The board writes its widgets into the Web folder of the user's
    // interactive content, where the scan finds them under Interactivities:
    // a new widget is listed at once where it will be found again.
    const QString webFolder = OvSettings::userInteractiveWebDirectory();
    const OvFeature web(mCategories[Interactivities].element.fullVirtualPath() + QLatin1Char('/')
                            + OvSettings::userRelativeWebDirectory(),
                        OvFeaturePicture::resource(QStringLiteral(":images/libpalette/TrashCategory.svg")), tr("Web"),
                        localUrl(webFolder), categoryType, 2);
    mCategories[InteractiveWeb]
        = sFeatureCategory(web, {{sFeatureCategory::ApplicationFolder, localUrl(webFolder)}},
                           {{sFeatureCategory::ApplicationFolder, 3}, {sFeatureCategory::UserFolder, 3}});
    // This is a copy, so it is taken once the record is complete. It travels with each request
    // made in scanFS.
    mExtraRecords = {mCategories[InteractiveWeb]};
}

QList<OvFeature> OvFeaturesController::fixedElements()
{
    QList<OvFeature> elements;
    elements.append(rootElement());
    // The keys have two digits so that their order as text is their order as numbers: "09" comes
    // before "10", where a plain "9" would come after it. The order is not that of the enum:
    // Interactivities stands before Applications.
    const struct
    {
        Category category;
        const char *sortKey;
    } order[] = {{Audios, "01"},          {Movies, "02"},       {Pictures, "03"}, {Animations, "04"},
                 {Interactivities, "05"}, {Applications, "06"}, {Shapes, "07"},   {Favorites, "08"},
                 {WebSearch, "09"},       {Bookmarks, "10"},    {Trash, "11"}};
    for (const auto &entry : order) {
        // The sort key is set on a copy; the record in mCategories stays as it was built.
        OvFeature element = mCategories[entry.category].element;
        element.setSortKey(QLatin1String(entry.sortKey));
        elements.append(element);
    }

    const QString applications = mCategories[Applications].element.fullVirtualPath() + QLatin1Char('/');
    const QString favorites = favoritesElement().fullVirtualPath() + QLatin1Char('/');
    const QList<OvToolDescriptor> tools = OvToolsManager::manager()->allTools();
    for (const OvToolDescriptor &tool : tools) {
        const OvFeaturePicture icon = OvFeaturePicture::resource(tool.iconPath);
        const OvFeature element(applications + tool.label, icon, tool.label, QUrl(tool.id),
                                OvFeatureElementType::InternalTool, 0);
        elements.append(element);
        // Both sides of this comparison went through QUrl, so the scheme's letter case cannot make
        // them differ. A favourite tool is listed twice with the same URL, under Applications and
        // under Favorites.
        if (mFavorites.contains(QUrl(tool.id))) {
            elements.append(OvFeature(favorites + tool.label, icon, tool.label, QUrl(tool.id),
                                      OvFeatureElementType::InternalTool, 0));
        }
    }
    return elements;
}

// The favourites come first because fixedElements asks mFavorites which tools to list a second
// time. What a scan found is not part of this list and has to be asked for again with scanFS.
void OvFeaturesController::resetElementList()
{
    loadFavoriteList();
    mModel->setElements(fixedElements());
}

void OvFeaturesController::addElement(const OvFeature &element)
{
    mModel->addItem(element);
}

bool OvFeaturesController::newFolderAllowed() const
{
    return mCurrentElement.isFolder() && mCurrentElement.testPermissions(OvFeature::AcceptsItems);
}

OvFeature OvFeaturesController::featureByFullVirtualPath(const QString &path) const
{
    for (const OvFeature &element : mElements) {
        if (element.fullVirtualPath() == path)
            return element;
    }
    return OvFeature();
}

OvFeature OvFeaturesController::featureByFullPath(const QString &filePath) const
{
    for (const OvFeature &element : mElements) {
        // The root and the tools have no local file and give an empty string here, which no real
        // path equals.
        if (element.fullPath().toLocalFile() == filePath)
            return element;
    }
    return OvFeature();
}

// A web address is neither a tool nor a local file and gives an empty string, as toLocalFile does
// for any URL without the file scheme.
QString OvFeaturesController::localPathOrToolUrl(const QUrl &url)
{
    const QString text = url.toString();
    return isToolIdentifier(text) ? text : url.toLocalFile();
}

OvFeatureElementType OvFeaturesController::fileElementType(const QString &path)
{
    // Tested before the disk is asked: a tool has no file and would otherwise count as missing.
    if (isToolIdentifier(path))
        return OvFeatureElementType::InternalTool;
    return fileElementType(QFileInfo(path));
}

OvFeatureElementType OvFeaturesController::fileElementType(const QFileInfo &entry)
{
    // The test follows symbolic links, so a link whose target is gone is Invalid as well.
    if (!entry.exists())
        return OvFeatureElementType::Invalid;
    return listedElementType(entry.fileName(), entry.isDir());
}

// The kind found by extension wins over the directory flag, because some content is a folder with
// an extension: a folder whose extension has an application type is listed as Interactive, not as
// Folder.
OvFeatureElementType OvFeaturesController::listedElementType(const QString &fileName, bool isDirectory)
{
    // By extension, found once per extension and thread: a scan asks for
    // thousands of files of a few kinds.
    thread_local QHash<QString, OvFeatureElementType> byExtension;
    const QString extension = OvFileSystemUtils::extension(fileName);
    auto known = byExtension.constFind(extension);
    // An extension of no known kind is stored too, as Invalid, so its MIME type is also looked up
    // just once.
    if (known == byExtension.constEnd())
        known = byExtension.insert(extension, typeOfMimeType(OvFileSystemUtils::mimeTypeFromFileName(fileName)));
    if (*known != OvFeatureElementType::Invalid)
        return *known;
    // The flag is applied after the table lookup and never stored: the same unknown extension can
    // belong to a file, which is Invalid, and to a folder, which is listed.
    return isDirectory ? OvFeatureElementType::Folder : OvFeatureElementType::Invalid;
}

// These are substring tests, and their order decides. Among application types, search and Flash
// are picked out first; whatever is left, "application/pdf" for one, becomes Interactive.
OvFeatureElementType OvFeaturesController::typeOfMimeType(const QString &mimeType)
{
    if (mimeType.contains(QLatin1String("application"))) {
        if (mimeType.contains(QLatin1String("application/search")))
            return OvFeatureElementType::Search;
        if (mimeType.contains(QLatin1String("application/x-shockwave-flash")))
            return OvFeatureElementType::Flash;
        return OvFeatureElementType::Interactive;
    }
    if (mimeType.contains(QLatin1String("audio")))
        return OvFeatureElementType::Audio;
    if (mimeType.contains(QLatin1String("video")))
        return OvFeatureElementType::Video;
    if (mimeType.contains(QLatin1String("image")))
        return OvFeatureElementType::Image;
    if (mimeType.contains(QLatin1String("bookmark")))
        return OvFeatureElementType::Bookmark;
    if (mimeType.contains(QLatin1String("link")))
        return OvFeatureElementType::Link;
    return OvFeatureElementType::Invalid;
}

// The path is a file or folder on disk, except for InternalTool, where it is the tool's
// identifier.
OvFeaturePicture OvFeaturesController::thumbnailForType(const QString &path, OvFeatureElementType type)
{
    switch (type) {
    case OvFeatureElementType::Folder:
        return OvFeaturePicture::resource(folderImage);
    case OvFeatureElementType::Interactive:
    case OvFeatureElementType::Search:
        return imageFile(OvGraphicsWidgetItem::iconFilePath(localUrl(path)));
    case OvFeatureElementType::InternalTool:
        return imageFile(OvToolsManager::manager()->iconFromToolId(path));
    case OvFeatureElementType::Audio:
        return OvFeaturePicture::resource(QStringLiteral(":images/libpalette/soundIcon.svg"));
    case OvFeatureElementType::Video:
        return OvFeaturePicture::resource(QStringLiteral(":images/libpalette/movieIcon.svg"));
    case OvFeatureElementType::Image: {
        const QImage picture = OvFileSystemUtils::readPicture(path);
        if (picture.isNull())
            return OvFeaturePicture::resource(notFoundImage);
        // A picture of 1600 by 1200 becomes 400 by 300, while one 400 wide or narrower is returned
        // in its own size.
        return picture.width() > maximumThumbnailWidth ? picture.scaledToWidth(maximumThumbnailWidth) : picture;
    }
    case OvFeatureElementType::Flash:
        return OvFeaturePicture::resource(QStringLiteral(":images/libpalette/FlashIcon.svg"));
    case OvFeatureElementType::Bookmark:
        return OvFeaturePicture::resource(QStringLiteral(":images/libpalette/bookmarkIcon.svg"));
    case OvFeatureElementType::Link:
        return OvFeaturePicture::resource(QStringLiteral(":images/trapFlashPalette/trappedIcon.svg"));
    default:
        return OvFeaturePicture::resource(notFoundImage);
    }
}

OvFeaturePicture OvFeaturesController::scanThumbnail(const QString &path, OvFeatureElementType type)
{
    // A folder of thousands of photographs would be thousands of decoded
    // pictures: the lists read a picture's thumbnail when they show it.
    if (type == OvFeatureElementType::Image)
        return OvFeaturePicture();
    return thumbnailForType(path, type);
}

// Works from the MIME type of the name alone. Types not named here, those of applications
// included, are tried as pictures and end with the "not found" image when they cannot be read as
// one.
OvFeaturePicture OvFeaturesController::fileThumbnail(const QString &path)
{
    const QString mimeType = OvFileSystemUtils::mimeTypeFromFileName(path);
    if (mimeType.contains(QLatin1String("audio")))
        return OvFeaturePicture::resource(QStringLiteral(":images/libpalette/soundIcon.svg"));
    if (mimeType.contains(QLatin1String("video")))
        return OvFeaturePicture::resource(QStringLiteral(":images/libpalette/movieIcon.svg"));
    if (mimeType.contains(QLatin1String("bookmark")))
        return OvFeaturePicture::resource(QStringLiteral(":images/libpalette/bookmarkIcon.svg"));
    if (mimeType.contains(QLatin1String("link")))
        return OvFeaturePicture::resource(QStringLiteral(":images/trapFlashPalette/trappedIcon.svg"));
    const QImage picture = OvFileSystemUtils::readPicture(path);
    if (picture.isNull())
        return OvFeaturePicture::resource(notFoundImage);
    // The smaller of the two widths keeps small pictures from being enlarged: 1000 becomes 400,
    // but 250 stays 250.
    return picture.scaledToWidth(qMin(picture.width(), maximumThumbnailWidth), Qt::SmoothTransformation);
}

// "a: b/c.png" becomes "a_b_c.png", the colon and the blank together giving one "_". Dots are
// kept, so leading ones are left to listedName.
QString OvFeaturesController::cleanedFileName(const QString &name)
{
    // Null stays null, so a caller can still tell a missing name from an empty one.
    if (name.isNull())
        return QString();
    static const QRegularExpression separators(QStringLiteral("[/\\s:?*|<>\"]+"));
    QString cleaned = name;
    return cleaned.replace(separators, QStringLiteral("_"));
}

// "..notes.txt" gives "notes.txt". An empty name and one of dots alone, such as "...", both reach
// the end of the loop with nothing left and give the fallback.
QString OvFeaturesController::listedName(const QString &name, const QString &fallback)
{
    int hidden = 0;
    while (hidden < name.size() && name.at(hidden) == QLatin1Char('.'))
        ++hidden;
    return hidden == name.size() ? fallback : name.mid(hidden);
}

QString OvFeaturesController::uniqueFileName(const OvFeature &folder, const QString &proposedName,
                                             const QString &extension) const
{
    qCDebug(lcLibrary) << "start";
    // The closing slash keeps similar folders apart: "/root/Pictures/" does not match an element
    // in "/root/Pictures2".
    const QString prefix = folder.fullVirtualPath() + QLatin1Char('/');
    QSet<QString> names;
    for (const OvFeature &element : mElements) {
        const QString path = element.fullVirtualPath();
        // Only direct children count: "/root/Pictures/a.png" takes a name in Pictures,
        // "/root/Pictures/trip/b.png" does not.
        if (path.startsWith(prefix) && !path.midRef(prefix.size()).contains(QLatin1Char('/'))) {
            qCDebug(lcLibrary) << element.name();
            names.insert(element.name().toLower());
        }
    }
    // Only the last part is cut: "a.b.jpg" gives "a.b", and "photo" without a dot stays whole. The
    // extension argument has to bring its own dot, since none is added below.
    QStringList parts = proposedName.split(QLatin1Char('.'));
    if (parts.size() > 1)
        parts.removeLast();
    const QString base = parts.join(QLatin1Char('.'));

    QString result;
    if (!names.contains((base + extension).toLower())) {
        result = base + extension;
    } else {
        // With "Photo.png" listed, "photo" and ".png" give "photo_0.png", then "photo_1.png" if
        // that is taken too. The upper limit ends the search, and the result then stays null, so
        // callers have to test for it.
        for (int n = 0; n <= 16777214; ++n) {
            const QString candidate = base + QLatin1Char('_') + QString::number(n) + extension;
            if (!names.contains(candidate.toLower())) {
                result = candidate;
                break;
            }
        }
    }
    qCDebug(lcLibrary) << "result name is " << result;
    return result;
}

sFeatureCategory OvFeaturesController::destinationForMimeType(const QString &mimeType, const QUrl &url) const
{
    const QString address = url.toString();
    if (mimeType.contains(QLatin1String("audio")))
        return mCategories[Audios];
    if (mimeType.contains(QLatin1String("video")))
        return mCategories[Movies];
    // Content without any MIME type is treated as a picture.
    if (mimeType.contains(QLatin1String("image")) || mimeType.isEmpty())
        return mCategories[Pictures];
    if (mimeType.contains(QLatin1String("application"))) {
        if (mimeType.contains(QLatin1String("x-shockwave-flash")))
            return mCategories[Animations];
        // The address separates the application types: one with "?type=application" goes to
        // Applications, any other to Interactivities, and content without an address to the folder
        // of the board's own widgets.
        if (!address.isEmpty() && address.contains(QLatin1String("?type=application")))
            return mCategories[Applications];
        if (!address.isEmpty())
            return mCategories[Interactivities];
        return mCategories[InteractiveWeb];
    }
    return sFeatureCategory();
}

// The address is used for its file name only and is not passed on, so an application type other
// than Flash goes to InteractiveWeb here.
sFeatureCategory OvFeaturesController::destinationForUrl(const QUrl &url) const
{
    return destinationForMimeType(OvFileSystemUtils::mimeTypeFromFileName(url.toString()), QUrl());
}

QString OvFeaturesController::placeOnDisk(const OvFeature &element) const
{
    for (const sFeatureCategory &category : mCategories) {
        if (!category.empty && category.element == element) {
            const QString userFolder = category.localFolder(sFeatureCategory::UserFolder);
            // Shapes and Bookmarks, for example, have no user folder, so their only folder is the
            // answer.
            return userFolder.isEmpty() ? category.localFolder(sFeatureCategory::ApplicationFolder) : userFolder;
        }
    }
    return element.fullPath().isLocalFile() ? element.fullPath().toLocalFile() : QString();
}

bool OvFeaturesController::forgetIfMissing(const OvFeature &element)
{
    using T = OvFeatureElementType;
    // Categories stand whether their folders exist or not.
    if (element.isOfType({T::Category, T::Trash, T::Favorites}) || !element.fullPath().isLocalFile())
        return false;
    const QString path = element.fullPath().toLocalFile();
    // A link whose target is missing does not "exist" for QFileInfo, but it is still there on
    // disk, so it stays listed.
    if (path.isEmpty() || QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    qWarning().noquote() << "The library no longer finds" << path << "; it is not listed any more.";
    // Walked from the end, because removing a row moves the later ones up. The element passed in
    // is read again after each removal, so it has to be a copy, not a reference into mElements.
    for (int row = mElements.size() - 1; row >= 0; --row) {
        if (mElements.at(row).fullPath() == element.fullPath())
            mModel->removeItemAt(row);
    }
    return true;
}

bool OvFeaturesController::isInUserFolder(const QString &localPath) const
{
    QStringList folders;
    // Shapes is left out because it has no user folder: its files come with the program.
    for (Category category : {Audios, Movies, Pictures, Animations, Applications, Interactivities})
        folders << mCategories[category].localFolder(sFeatureCategory::UserFolder);
    // The single folders of these are the user's own.
    for (Category category : {Bookmarks, Trash, InteractiveWeb})
        folders << mCategories[category].localFolder(sFeatureCategory::ApplicationFolder);
    for (const QString &folder : qAsConst(folders)) {
        // A category without a folder in the settings gives an empty string, which is not a place
        // a path can lie in.
        if (!folder.isEmpty() && isSubPathOf(localPath, folder))
            return true;
    }
    return false;
}

void OvFeaturesController::scanFS()
{
    QList<sFeatureCategory> categories;
    for (Category category :
         {Audios, Movies, Animations, Pictures, Applications, Shapes, Interactivities, WebSearch, Trash, Bookmarks})
        categories.append(mCategories[category]);
    // The gate stays shut until requestTaken brings the number given below, so finds of an earlier
    // scan that are still queued are dropped.
    mAcceptingScannedElements = false;
    // The categories and favourites are handed over as values, so later changes to mFavorites do
    // not reach a scan already asked for. The first request has number 1.
    mComputingThread->requestScan(categories, qMakePair(mCategories[Favorites], mFavorites), mExtraRecords,
                                  ++mLatestScanRequest);
}

// Lists the widget directly, without a scan. Whether the file exists is only logged, not required.
void OvFeaturesController::createNpApiFeature(const QString &path)
{
    const QFileInfo info(path);
    qCDebug(lcLibrary) << "widget created by the board:" << path << "exists:" << info.exists() << "in" << info.absolutePath();
    const OvFeature &web = mCategories[InteractiveWeb].element;
    addElement(OvFeature(web.fullVirtualPath() + QLatin1Char('/') + info.fileName(),
                         imageFile(OvGraphicsWidgetItem::iconFilePath(localUrl(path))), info.fileName(), localUrl(path),
                         OvFeatureElementType::Interactive, OvFeature::AllPermissions));
}

void OvFeaturesController::addToFavorite(const QUrl &url)
{
    const QString path = localPathOrToolUrl(url);
    // A second call for the same URL changes nothing, which keeps a favourite from being listed
    // twice.
    if (mFavorites.contains(url))
        return;
    const QString fileName = QFileInfo(path).fileName();
    const OvFeatureElementType type = fileElementType(path);
    // The copy lies under the Favorites path but keeps the URL of the original. Through that
    // shared URL forgetIfMissing removes both when the file is gone.
    const OvFeature element(favoritesElement().fullVirtualPath() + QLatin1Char('/') + fileName,
                            thumbnailForType(path, fileElementType(QFileInfo(path).absoluteFilePath())), fileName, url,
                            type, OvFeature::AllPermissions);
    mFavorites.insert(url);
    saveFavoriteList();
    // Listed whether or not the write succeeded: a failed save gives a warning, and the favourite
    // still counts while the program runs.
    addElement(element);
}

void OvFeaturesController::removeFromFavorite(const QUrl &url, bool removeFavoriteElement)
{
    // The file is written again only when the URL really was a favourite.
    if (mFavorites.remove(url))
        saveFavoriteList();
    if (removeFavoriteElement)
        mModel->removeFavoriteItem(url.toString());
}

void OvFeaturesController::loadFavoriteList()
{
    // Emptied first, so a missing or unreadable file leaves no favourites rather than the earlier
    // ones. A missing file is no error and gives no warning.
    mFavorites = QSet<QUrl>();
    const QString path = OvSettings::userDataDirectory() + favoritesFileName;
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    QString error;
    // A file of URLs; anything far larger is not the library's.
    if (!OvFileSystemUtils::readRegularFile(path, 16 * 1024 * 1024, bytes, &error)) {
        qWarning().noquote() << "The library's favourites could not be read:" << path << error;
        return;
    }
    QDataStream stream(bytes);
    // Must be the version saveFavoriteList writes with, since it governs how the stream lays out
    // its values.
    stream.setVersion(favoritesStreamVersion);
    qint32 count = 0;
    stream >> count;
    int skipped = 0;
    // The count comes from the file and is not relied on: the loop ends at the first read error,
    // so a huge count stops with the data and a negative one reads nothing.
    for (qint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QByteArray encoded;
        stream >> encoded;
        // Tested again after reading, so that an entry cut off in the middle is not taken as a
        // URL.
        if (stream.status() != QDataStream::Ok)
            break;
        const QUrl url = QUrl::fromEncoded(encoded, QUrl::StrictMode);
        // Only local files and tools can be favourites. Other entries are counted and left out,
        // and the next save writes the file without them.
        if (url.isValid() && (url.isLocalFile() || isToolIdentifier(url.toString())))
            mFavorites.insert(url);
        else
            ++skipped;
    }
    // If the file announces 5 entries and ends after 3, those 3 are kept and the warning says 3 of
    // 5. An empty file fails at the count itself and is reported as 0 of 0.
    if (stream.status() != QDataStream::Ok || count < 0 || skipped > 0) {
        qWarning().noquote() << QStringLiteral("The library's favourites file %1 is damaged or cut short: %2 of "
                                               "its %3 favourites were read.")
                                    .arg(path)
                                    .arg(mFavorites.size())
                                    .arg(qMax(count, 0));
    }
}

bool OvFeaturesController::saveFavoriteList() const
{
    // Sorted, so that the same favourites always make the same file.
    QList<QUrl> urls = mFavorites.values();
    // A QSet has no fixed order, so the encoded form, which is also what is written, is used to
    // sort.
    std::sort(urls.begin(), urls.end(), [](const QUrl &a, const QUrl &b) { return a.toEncoded() < b.toEncoded(); });
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(favoritesStreamVersion);
    // The layout loadFavoriteList expects: a 32-bit count, then each URL as an encoded byte array.
    // A change here needs the same change there.
    stream << qint32(urls.size());
    for (const QUrl &url : qAsConst(urls))
        stream << url.toEncoded();
    const QString path = OvSettings::userDataDirectory() + favoritesFileName;
    QString error;
    if (!OvSaveFile::writeFile(path, bytes, OvSaveFile::Access::Shared, &error)) {
        qWarning().noquote() << "The library's favourites could not be written:" << path << error;
        return false;
    }
    return true;
}
