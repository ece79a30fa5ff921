/*
 * Keeps the configuration in two INI layers, the user's file over an installation-wide system
 * file, and hands out setting objects that read and write through them. A read may also write,
 * since a default missing from the system file is added there; changes go to the user file. The
 * constructor opens both files, then init() must run to create the setting objects that many
 * accessors use. Secrets take a separate path, encrypted under the Vault group of the user file.
 * The configurable user folders are resolved once and cached for the run, so the system file has
 * to be open before the first of them is asked for.
 */
#include "OvSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QNetworkProxy>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QtDebug>

#include <sys/stat.h>
#include <unistd.h>

#include "app/OvBrand.h"
#include "app/OvColorListSetting.h"
#include "app/OvCryptoUtils.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettingsFile.h"
#include "tools/OvToolIds.h"

// Turns null by itself when the object dies, through destroy() or as a child of the application
// object, so settings() never returns a dangling pointer but builds a new registry.
QPointer<OvSettings> OvSettings::sSingleton;
// Has no parent; the registry's destructor deletes it. configuredDirectory() reads this pointer
// directly, so null there means that the system file has not been opened yet.
QPointer<QSettings> OvSettings::sSystemSettings;
int OvSettings::gridSpacing = 32;
// This list and the next are filled by init() when they are empty, so entries put in before that
// call replace the built-in ones.
QStringList OvSettings::pictureExtensions;
QStringList OvSettings::widgetPackageExtensions;

namespace {

// Deployment values: an installation overrides them in the system file.
const char *const kestranoWebAddress = "https://www.kestrano-digital.example/";
const char *const tremandoWebAddress = "https://www.tremando.example/oze/";
const char *const bookmarkingSite = "https://bookmarks.example";
const char *const communityUploadAddress =
    "https://community.tremando.example/xwiki/bin/view/CreateResources/OlvaneUpload?xpage=plain&outputSyntax=plain";

QString location(QStandardPaths::StandardLocation type)
{
    return QStandardPaths::writableLocation(type);
}

// Starts with a slash because callers append it straight to a folder path.
QString brandFolder()
{
    return OvBrand::brandFlag ? QStringLiteral("/KestranoDigital") : QStringLiteral("/Tremando");
}

// A prepared system file only comes from the user's own temporary folder, and
// only when nobody else could have planted or changed it.
bool isTrustedPreparedFile(const QString &path)
{
    // lstat looks at the entry itself, so a symbolic link fails the regular-file test below
    // instead of being judged by the file it points to.
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Mode 0644 passes; 0664 fails on the group's write bit and 0646 on the write bit for others.
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The cache is the calling function's static string. The path is built once, but the folder is
// ensured on each call, so one deleted while the program runs is made again at the next request.
QString dataSubDirectory(QString &cache, const QString &relative)
{
    if (cache.isEmpty())
        cache = OvSettings::userDataDirectory() + relative;
    OvSettings::ensureDirectory(cache);
    return cache;
}

// Looks the key up through value(), so either settings file can move the folder and a missing key
// is added to the system file. A leading dot stands for the resources folder: "./library/shape"
// loses its dot and becomes that folder followed by "/library/shape". The folder is not created,
// and nothing is cached, so a changed key counts from the next call.
QString libraryDirectory(const QString &key, const QString &defaultValue)
{
    QString path = OvSettings::settings()->value(key, defaultValue).toString();
    if (path.startsWith(QLatin1Char('.')))
        path = OvPlatformUtils::applicationResourcesDirectory() + path.mid(1);
    return path;
}

} // namespace

// Builds the registry on first use. sSingleton is still null while the constructor runs, so
// nothing called from the constructor may call settings(): that would start a second construction
// inside the first.
OvSettings *OvSettings::settings()
{
    if (!sSingleton)
        sSingleton = new OvSettings(QCoreApplication::instance());
    return sSingleton;
}

// The QPointer clears itself on the delete, and a second call deletes null, which does nothing.
void OvSettings::destroy()
{
    delete sSingleton.data();
}

// Opens the system file on first use. Before that, a settings file prepared in the temporary
// folder is moved into the resources folder if it passes the ownership and mode test; one that
// fails it stays where it is and is not read.
QSettings *OvSettings::systemSettings()
{
    if (!sSystemSettings) {
        const QString prepared = location(QStandardPaths::TempLocation) + "/Olvane.config";
        const QString systemPath =
            OvPlatformUtils::applicationResourcesDirectory() + "/etc/Olvane.config";
        // exists() follows links and reports a dangling one as missing; the separate link test
        // brings that case to the check as well, so that it is logged.
        if (QFileInfo(prepared).isSymLink() || QFileInfo::exists(prepared)) {
            if (isTrustedPreparedFile(prepared)) {
                // The rename cannot create folders, so the target's folder has to be there first.
                QDir().mkpath(QFileInfo(systemPath).absolutePath());
                QFile::rename(prepared, systemPath); // an existing system file wins
            } else {
                qCDebug(lcApp) << "ignoring a prepared settings file that others could have written";
            }
        }
        // Built after the move, so that the first read already sees an adopted file.
        sSystemSettings = new QSettings(systemPath, QSettings::IniFormat);
    }
    return sSystemSettings;
}

// The order of the steps matters: userDataDirectory() caches its answer for the whole run, and the
// user file is opened inside that folder.
OvSettings::OvSettings(QObject *parent)
    : QObject(parent)
{
    // The first entry doubles as the replacement that init() stores when the configured size is
    // not in this list.
    keyButtonSizes = new QStringList{QStringLiteral("29x29"), QStringLiteral("41x41")};
    // The system file must be open before the data directory is asked for:
    // it may say where the data directory is.
    systemSettings();
    // The user file holds the vault: it is the user's alone.
    userSettings = new OvSettingsFile(userDataDirectory() + "/OlvaneUser.config", parent ? parent : this);
    // Created here and not in init(), which makes the language readable as soon as the registry
    // exists.
    appPreferredLanguage = createSetting("App", "PreferredLanguage", "pl");
    inSplitMode = false;
}

// Setting objects go as children of the registry. The user file belongs to the registry's parent
// when there is one and then outlives this destructor.
OvSettings::~OvSettings()
{
    delete sSystemSettings.data();
    delete keyButtonSizes;
}

// The setting becomes a child of the registry. Creating it neither reads nor writes a file; its
// default reaches the system file at the first get().
OvSetting *OvSettings::createSetting(const QString &domain, const QString &key,
                                     const QVariant &defaultValue)
{
    return new OvSetting(this, domain, key, defaultValue);
}

// The path is entered in mUserKeys before anything can read the setting, so value() does not copy
// its default into the system file. Use it for defaults that hold for one user alone.
OvSetting *OvSettings::createUserSetting(const QString &domain, const QString &key, const QVariant &defaultValue)
{
    mUserKeys.insert(domain + QLatin1Char('/') + key);
    return createSetting(domain, key, defaultValue);
}

OvColorListSetting *OvSettings::createColorList(const QString &domain, const QString &key,
                                                const QVariant &defaultValue, qreal alpha)
{
    return new OvColorListSetting(this, domain, key, defaultValue, alpha);
}

// Creates the setting objects in an order that matters where a step reads a value made by an
// earlier one, as the marker palettes do with the alpha. Accessors that go through a setting
// member, such as communityUsername() or penColors(), need this to have run.
void OvSettings::init()
{
    // 1. Product web address and page size table.
    appProductWebAddress = createSetting(
        "App", "ProductWebAddress",
        QString::fromLatin1(OvBrand::brandFlag ? kestranoWebAddress : tremandoWebAddress));
    // A copy taken at start. It becomes the default of the home page and, with "library-search"
    // appended directly, of the library search, so a configured address has to end in a slash for
    // that join to work.
    productWebAddressText = appProductWebAddress->get().toString();

    // Stays a null rectangle without a GUI application or a screen; the page size table then gets
    // a size of 0 by 0.
    QRect screenGeometry;
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
        screenGeometry = QGuiApplication::primaryScreen()->geometry();
    pageSizeTable.insert(1, screenGeometry.size());

    // 3. Toolbars, software updates, docks, grid cross colours.
    appToolBarPositionedAtTop = createSetting("App", "ToolBarPositionedAtTop", true);
    appToolBarDisplayText = createSetting("App", "ToolBarDisplayText", true);
    appEnableAutomaticSoftwareUpdates = createSetting("App", "EnableAutomaticSoftwareUpdates", true);
    appEnableSoftwareUpdates = createSetting("App", "EnableSoftwareUpdates", true);
    appToolBarOrientationVertical = createSetting("App", "ToolBarOrientationVertical", false);
    appDrawingPaletteOrientationHorizontal =
        createSetting("App", "DrawingPaletteOrientationHorizontal", false);

    boardRightLibPaletteBoardModeWidth = createSetting("Board", "RightLibPaletteBoardModeWidth", 270);
    boardRightLibPaletteBoardModeIsCollapsed =
        createSetting("Board", "RightLibPaletteBoardModeIsCollapsed", false);
    boardRightLibPaletteDesktopModeWidth =
        createSetting("Board", "RightLibPaletteDesktopModeWidth", 270);
    boardRightLibPaletteDesktopModeIsCollapsed =
        createSetting("Board", "RightLibPaletteDesktopModeIsCollapsed", false);
    boardRightLibPaletteWebModeWidth = createSetting("Board", "RightLibPaletteWebModeWidth", 270);
    boardRightLibPaletteWebModeIsCollapsed =
        createSetting("Board", "RightLibPaletteWebModeIsCollapsed", false);
    boardLeftLibPaletteBoardModeWidth = createSetting("Board", "LeftLibPaletteBoardModeWidth", 270);
    boardLeftLibPaletteBoardModeIsCollapsed =
        createSetting("Board", "LeftLibPaletteBoardModeIsCollapsed", false);
    boardLeftLibPaletteDesktopModeWidth =
        createSetting("Board", "LeftLibPaletteDesktopModeWidth", 270);
    boardLeftLibPaletteDesktopModeIsCollapsed =
        createSetting("Board", "LeftLibPaletteDesktopModeIsCollapsed", false);

    boardCrossDarkBackgroundColor =
        createColorList("Board", "crossDarkBackgroundColor", QStringLiteral("127 127 127"), 0.75);
    boardCrossLightBackgroundColor =
        createColorList("Board", "crossLightBackgroundColor", QStringLiteral("83 173 173"), 1.0);

    // 4. Session, serial port and input settings, key size, spotlight cache.
    appIsInSoftwareUpdateProcess = createSetting("App", "IsInSoftwareUpdateProcess", false);
    appLastSessionDocumentUUID = createSetting("App", "LastSessionDocumentUUID", QString(""));
    appLastSessionPageIndex = createSetting("App", "LastSessionPageIndex", 0);
    appUseMusliscreenMode = createSetting("App", "UseMusliscreenMode", true);
    appEnableStartupHints = createSetting("App", "EnableStartupHints", false);
    appStartMode = createSetting("App", "StartMode", QString(""));
    appPortName = createSetting("App", "PortName", "COM3");
    appBaudRate = createSetting("App", "BaudRate", "BAUD9600");
    appFlowControl = createSetting("App", "FlowControl", "FLOW_XONXOFF");
    appParity = createSetting("App", "Parity", "PAR_NONE");
    appDataBits = createSetting("App", "DataBits", "DATA_8");
    appStopBits = createSetting("App", "StopBits", "STOP_1");
    appAutomaticSplitMode = createSetting("App", "AutomaticSplitMode", false);
    appActiveShelf = createSetting("App", "ActiveShelf", false);
    appAutoShowKeyboard = createSetting("App", "AutoShowKeyboard", false);

    featureSliderPosition = createSetting("Board", "FeatureSliderPosition", 40);
    boardPenPressureSensitive = createSetting("Board", "PenPressureSensitive", true);
    boardMarkerPressureSensitive = createSetting("Board", "MarkerPressureSensitive", false);
    boardUseHighResTabletEvent = createSetting("Board", "UseHighResTabletEvent", true);
    // "16x16" is not among keyButtonSizes. When neither file holds one of the listed sizes, step 5
    // below therefore stores the first of them, "29x29", in the user file.
    boardKeyboardPaletteKeyBtnSize = createSetting("Board", "KeyboardPaletteKeyBtnSize", "16x16");

    cacheKeepAspectRatio = createSetting("Cache", "KeepAspectRatio", true);
    cacheCasheMode = createSetting("Cache", "CasheMode", 0);
    cacheLastHoleSize = createSetting("Cache", "LastHoleSize", QSize(20, 20));
    cacheColor = createColorList("Cache", "Color", QStringLiteral("0 0 0"), 0.75);

    // 5. Only the supported key sizes are kept.
    if (!keyButtonSizes->contains(boardKeyboardPaletteKeyBtnSize->get().toString()))
        boardKeyboardPaletteKeyBtnSize->set(keyButtonSizes->first());

    // 6. Page, grid and palettes.
    boardDefaultPageSize = createSetting("Board", "DefaultPageSize", screenGeometry);
    boardPageDpi = createSetting("Board", "pageDpi", 0);
    boardCrossColorDarkBackground = createSetting("Board", "CrossColorDarkBackground", "#C0C0C0");
    boardCrossColorLightBackground = createSetting("Board", "CrossColorLightBackground", "#A5E1FF");

    const QStringList gridLight{"#000000", "#FF0000", "#004080", "#008000", "#FFDD00",
                                "#C87400", "#800040", "#008080", "#A5E1FF"};
    const QStringList gridDark{"#FFFFFF", "#FF3400", "#66C0FF", "#81FF5C", "#FFFF00",
                               "#B68360", "#FF497E", "#8D69FF", "#C0C0C0"};
    // The pen and marker lists hold eleven colours each. Step 7 takes entries 0 to splitUserCount
    // - 1 with at(), so none of the four may become shorter than splitUserCount.
    const QStringList penLight{"#000000", "#0000FF", "#00FF00", "#FF0000", "#004080", "#008000",
                               "#C87400", "#800040", "#008080", "#5F2D0A", "#FF69B4"};
    const QStringList penDark{"#FFFFFF", "#0000FF", "#00FF00", "#FF0000", "#FF3400", "#66C0FF",
                              "#81FF5C", "#FFFF00", "#B68360", "#FF497E", "#FF69B4"};
    const QStringList markerLight{"#000000", "#0000FF", "#00FF00", "#FF0000", "#E3FF00", "#004080",
                                  "#008000", "#C87400", "#800040", "#008080", "#FF69B4"};
    const QStringList markerDark{"#FFFFFF", "#0000FF", "#00FF00", "#FF0000", "#FFFF00", "#FF4400",
                                 "#66C0FF", "#81FF5C", "#B68360", "#FF497E", "#FF69B4"};

    boardGridLightBackgroundColors = createColorList("Board", "GridLightBackgroundColors", gridLight, 1.0);
    boardGridDarkBackgroundColors = createColorList("Board", "GridDarkBackgroundColors", gridDark, 1.0);
    boardPenLightBackgroundColors = createColorList("Board", "PenLightBackgroundColors", penLight, 1.0);
    boardPenDarkBackgroundColors = createColorList("Board", "PenDarkBackgroundColors", penDark, 1.0);
    boardMarkerAlpha = createSetting("Board", "MarkerAlpha", 0.5);
    // Read now because the colour lists take the alpha when they are created. Stored text that is
    // not a number gives 0.
    qreal markerAlpha = boardMarkerAlpha->get().toReal();
    boardMarkerLightBackgroundColors =
        createColorList("Board", "MarkerLightBackgroundColors", markerLight, markerAlpha);
    boardMarkerDarkBackgroundColors =
        createColorList("Board", "MarkerDarkBackgroundColors", markerDark, markerAlpha);

    // 7. Each split user starts with the first colours of the full palettes.
    QStringList penLightSelected, penDarkSelected, markerLightSelected, markerDarkSelected;
    // The short lists built here are the defaults of what penColors() and markerColors() return.
    // While they hold, colour indexes run from 0 to splitUserCount - 1, not over the eleven
    // colours of the full palettes.
    for (int i = 0; i < splitUserCount; ++i) {
        penLightSelected << penLight.at(i);
        penDarkSelected << penDark.at(i);
        markerLightSelected << markerLight.at(i);
        markerDarkSelected << markerDark.at(i);
    }
    boardPenLightBackgroundSelectedColors =
        createColorList("Board", "PenLightBackgroundSelectedColors", penLightSelected, 1.0);
    boardPenDarkBackgroundSelectedColors =
        createColorList("Board", "PenDarkBackgroundSelectedColors", penDarkSelected, 1.0);
    markerAlpha = boardMarkerAlpha->get().toReal();
    boardMarkerLightBackgroundSelectedColors = createColorList(
        "Board", "MarkerLightBackgroundSelectedColors", markerLightSelected, markerAlpha);
    boardMarkerDarkBackgroundSelectedColors = createColorList(
        "Board", "MarkerDarkBackgroundSelectedColors", markerDarkSelected, markerAlpha);

    // 8. Widths; the eraser's defaults follow what is stored under the same keys.
    boardPenFineWidth = createSetting("Board", "PenFineWidth", 4.0);
    boardPenMediumWidth = createSetting("Board", "PenMediumWidth", 16.0);
    boardPenStrongWidth = createSetting("Board", "PenStrongWidth", 36.0);
    boardMarkerFineWidth = createSetting("Board", "MarkerFineWidth", 12.0);
    boardMarkerMediumWidth = createSetting("Board", "MarkerMediumWidth", 24.0);
    boardMarkerStrongWidth = createSetting("Board", "MarkerStrongWidth", 48.0);
    // The argument reads the stored width, so the setting's default is the width found at start:
    // with 20 in the user file, reset() goes back to 20 and not to the built-in 16. The two
    // settings below work alike.
    boardEraserFineWidth = createSetting("Board", "EraserFineWidth", eraserFineWidth());
    boardEraserMediumWidth = createSetting("Board", "EraserMediumWidth", eraserMediumWidth());
    boardEraserStrongWidth = createSetting("Board", "EraserStrongWidth", eraserStrongWidth());

    // 9. Every split user starts on the stored width index.
    for (int user = 0; user < splitUserCount; ++user) {
        // The three entries must be appended before the setters below run, since setWidthOf()
        // ignores a user beyond the end of the list. Fine is the start value that remains when the
        // stored index is not 0, 1 or 2.
        mPenWidths.append(boardPenFineWidth);
        mMarkerWidths.append(boardMarkerFineWidth);
        mEraserWidths.append(boardEraserFineWidth);
        // Passing the stored index back selects this user's width without rewriting the key,
        // because the setter compares the two first.
        setPenWidthIndex(penWidthIndex(), user);
        setMarkerWidthIndex(markerWidthIndex(), user);
        setEraserWidthIndex(eraserWidthIndex(), user);
    }

    // 10. Web pages always open in the external browser.
    webUseExternalBrowser = createSetting("Web", "UseExternalBrowser", true);
    // Runs at each start, so a false in either file lasts until the next init(). When the value
    // already is true, set() writes nothing.
    webUseExternalBrowser->set(true);

    // 11.
    webShowPageImediatelyOnMirroredScreen =
        createSetting("Web", "ShowPageImediatelyOnMirroredScreen", true);
    webHomepage = createSetting("Web", "Homepage", productWebAddressText);
    webBookmarksPage = createSetting("Web", "BookmarksPage", QString::fromLatin1(bookmarkingSite) + "/");
    webAddBookmarkURL = createSetting("Web", "AddBookmarkURL",
                                      QString::fromLatin1(bookmarkingSite) + "/bookmarks/save/?url=");
    webShowAddBookmarkButton = createSetting("Web", "ShowAddBookmarkButton", false);
    appPageCacheSize = createSetting("App", "PageCacheSize", 20);

    // 12.
    if (pictureExtensions.isEmpty())
        pictureExtensions << "jpg" << "jpeg" << "png" << "tiff" << "tif" << "bmp" << "gif"
                          << "svg" << "svgz";
    if (widgetPackageExtensions.isEmpty())
        widgetPackageExtensions << "wdgt" << "wgt" << "pwgt";

    // 13. A zoom factor that cannot enlarge is replaced.
    boardZoomFactor = createSetting("Board", "ZoomFactor", 1.41);
    bool isNumber = false;
    // Text that is not a number leaves isNumber false and is replaced like a factor of 1.0 or
    // less. A stored 1.0 becomes 1.41; 1.05 stays.
    const double zoom = boardZoomFactor->get().toDouble(&isNumber);
    if (!isNumber || zoom <= 1.0)
        boardZoomFactor->set(1.41);

    // 14.
    mirroringRefreshRateInFramePerSecond = createSetting("Mirroring", "RefreshRateInFramePerSecond", 8);
    const QString documents = location(QStandardPaths::DocumentsLocation);
    // The defaults here are folders of the current user, so these settings are made with
    // createUserSetting(), which keeps such paths out of the shared system file.
    importLastImportFilePath = createUserSetting("Import", "LastImportFilePath", documents);
    importLastImportFolderPath = createUserSetting("Import", "LastImportFolderPath", documents);
    exportLastExportFilePath = createUserSetting("Export", "LastExportFilePath", documents);
    exportLastExportDirPath = createUserSetting("Export", "LastExportDirPath", documents);
    libraryLastImportToLibraryPath = createUserSetting("Library", "LastImportToLibraryPath", documents);
    librarySearchPageAddress =
        createSetting("Library", "SearchPageAddress", productWebAddressText + QStringLiteral("library-search"));
    libraryLastPicturePath =
        createUserSetting("Library", "LastPicturePath", location(QStandardPaths::PicturesLocation));
    libraryLastWidgetPath = createUserSetting("Library", "LastWidgetPath", documents);
    libraryLastVideoPath =
        createUserSetting("Library", "LastVideoPath", location(QStandardPaths::MoviesLocation));
    appOnlineUserName = createSetting("App", "OnlineUserName", QString(""));
    // A default given as text: toBool() turns "false" and "0" into false, but other non-empty text
    // into true.
    boardShowToolsPalette = createSetting("Board", "ShowToolsPalette", "false");
    boardMagnifierDrawingMode = createSetting("Board", "MagnifierDrawingMode", "0");
    svgViewBoxMargin = createSetting("SVG", "ViewBoxMargin", "50");
    pdfMargin = createSetting("PDF", "Margin", "20");
    pdfPageFormat = createSetting("PDF", "PageFormat", "A4");
    pdfResolution = createSetting("PDF", "Resolution", "300");
    podcastFramesPerSecond = createSetting("Podcast", "FramesPerSecond", 10);
    podcastVideoSize = createSetting("Podcast", "VideoSize", "Medium");
    podcastAudioRecordingDevice = createSetting("Podcast", "AudioRecordingDevice", "Default");
    podcastWindowsMediaBitsPerSecond = createSetting("Podcast", "WindowsMediaBitsPerSecond", 1700000);
    podcastQuickTimeQuality = createSetting("Podcast", "QuickTimeQuality", "High");
    podcastPublishToYoutube = createSetting("Podcast", "PublishToYouTube", false);
    youTubeUserEMail = createSetting("YouTube", "UserEMail", QString(""));
    youTubeCredentialsPersistence = createSetting("YouTube", "CredentialsPersistence", false);
    olvaneWebEMail = createSetting("OlvaneWeb", "EMail", QString(""));
    olvaneWebAuthor = createSetting("OlvaneWeb", "Author", QString(""));
    // No key is built in: the deployment puts its own into the system file.
    olvaneWebGoogleMapAPIKey = createSetting("OlvaneWeb", "GoogleMapAPIKey", QString(""));
    olvaneWebDeliveredMapAPIKey = createSetting("OlvaneWeb", "DeliveredMapAPIKey", QString(""));
    communityUsernameSetting = createSetting("Community", "Username", QString(""));
    communityPasswordSetting = createSetting("Community", "Password", QString(""));
    communityCredentialsPersistence = createSetting("Community", "CredentialsPersistence", false);
    // The account's password travels with every upload: only over HTTPS by default.
    communityUploadUrl = createSetting("Community", "UploadUrl", QString::fromLatin1(communityUploadAddress));

    // 15.
    appFavoriteToolURIs = createSetting("App", "FavoriteToolURIs", OvToolIds::all);

    // 16. A key nothing reads any more.
    userSettings->remove("Podcast/RecordMicrophone");

    // 17.
    votingReplyWWSerialPort = createSetting("Voting", "ReplyWWSerialPort", 3);
    votingReplyPlusConnectionURL = createSetting("Voting", "ReplyPlusConnectionURL", "USB");
    votingReplyPlusAddressingMode = createSetting("Voting", "ReplyPlusAddressingMode", "static");
    votingReplyPlusMaxKeypads = createSetting("Voting", "ReplyPlusMaxKeypads", "100");
    documentThumbnailWidth = createSetting("Document", "ThumbnailWidth", 150);
    libraryImageThumbnailWidth = createSetting("Library", "ImageThumbnailWidth", 150);
    // A second object on the same key as the line above. Both read the same stored value, but
    // changed() comes from the object that was set, so a listener on the other one hears nothing.
    imageThumbnailWidth = createSetting("Library", "ImageThumbnailWidth", 150);
    libraryVideoThumbnailWidth = createSetting("Library", "VideoThumbnailWidth", 80);
    libraryShapeThumbnailWidth = createSetting("Library", "ShapeThumbnailWidth", 50);
    librarySoundThumbnailWidth = createSetting("Library", "SoundThumbnailWidth", 50);
    intranetPodcastPublishToIntranet = createSetting("IntranetPodcast", "PublishToIntranet", false);
    intranetPodcastPublishingUrl = createSetting("IntranetPodcast", "PublishingUrl", QString(""));
    intranetPodcastAuthor = createSetting("IntranetPodcast", "Author", QString(""));
    boardStartupKeyboardLocale = createSetting("Board", "StartupKeyboardLocale", 0);
    appSwapControlAndDisplayScreens = createSetting("App", "SwapControlAndDisplayScreens", false);
    angleTolerance = createSetting("App", "AngleTolerance", 4);
    webHistoryLimit = createSetting("Web", "HistoryLimit", 15);
    // Browser plug-ins found on the system would run for any site.
    webEnablePlugins = createSetting("Web", "EnablePlugins", false);
    // Where the browser's search box sends its searches.
    webSearchAddress = createSetting("Web", "SearchAddress", QStringLiteral("http://www.google.com/search"));
    // The educational-simulation site whose pages web mode's capture reads.
    webEduMediaHost = createSetting("Web", "EduMediaHost", QStringLiteral("edumedia-sciences.com"));
    // The video site's oEmbed service the capture window asks about the
    // videos of a page: an outside service, so a mirror (or a test's server)
    // can stand in.
    webOEmbedEndpoint = createSetting("Web", "OEmbedEndpoint", QStringLiteral("https://www.youtube.com/oembed"));
    dockPaletteTeacherGuideActivatePageZero =
        createSetting("DockPalette", "TeacherGuideActivatePageZero", true);
    dockPaletteTeacherGuideActivateLessonPages =
        createSetting("DockPalette", "TeacherGuideActivateLessonPages", true);
    libraryLibIconSize = createSetting("Library", "LibIconSize", 80);
    appCalibrateAppPath = createSetting("App", "CalibrateAppPath", QString(""));

    // 18.
    cleanNonPersistentSettings();
}

// Looks in the user file, then in the system file, then takes the default. With "7" in the user
// file, "5" in the system file and a default of 3, the answer is "7"; without the user's entry it
// is "5"; without both it is 3, which is then also written to the system file. Values read back
// from an INI file may come as text, so callers convert them.
QVariant OvSettings::value(const QString &key, const QVariant &defaultValue)
{
    QSettings *system = systemSettings();
    // Every default that was ever asked for lands in the system file, so an
    // administrator finds there the full list to change site-wide.
    if (defaultValue.isValid() && !system->contains(key) && !mUserKeys.contains(key))
        system->setValue(key, defaultValue);
    // Serves as the fallback of the user file's lookup below, which is what puts the user's value
    // in front.
    const QVariant systemValue = system->value(key, defaultValue);
    return userSettings->value(key, systemValue);
}

// Passes an invalid default, so that asking for an unknown key adds nothing to the system file.
// The result is then an invalid QVariant, which converts to 0, false or an empty string.
QVariant OvSettings::value(const QString &key)
{
    return value(key, QVariant());
}

// Writes to the user file without any signal. OvSetting::set() emits changed() itself, so calling
// this directly with the path of a setting leaves that setting's listeners uninformed.
void OvSettings::setValue(const QString &key, const QVariant &value)
{
    // The same value set again (each page turn sets the page's background)
    // would only write the user's settings file again as it is.
    if (userSettings->contains(key)) {
        // The types are compared too, because QVariant equality converts: the text "5" equals the
        // integer 5, and without this test the stored value would stay text.
        const QVariant current = userSettings->value(key);
        if (current.userType() == value.userType() && current == value)
            return;
    }
    userSettings->setValue(key, value);
}

// Raises the signal unconditionally, whereas setDarkBackground() holds it back in split mode.
void OvSettings::colorChanged()
{
    emit colorContextChanged();
}

// ---- direct board keys ----

int OvSettings::penWidthIndex()
{
    return value("Board/PenLineWidthIndex", 0).toInt();
}

int OvSettings::penColorIndex()
{
    return value("Board/PenColorIndex", 0).toInt();
}

// Gives no default, so a missing key reads as 0, the fine width, and is not added to the system
// file as the pen's is.
int OvSettings::markerWidthIndex()
{
    return value("Board/MarkerLineWidthIndex").toInt();
}

int OvSettings::markerColorIndex()
{
    return value("Board/MarkerColorIndex", 0).toInt();
}

// The default 1 selects the medium width, unlike pen and marker, which start on fine.
int OvSettings::eraserWidthIndex()
{
    return value("Board/EraserCircleWidthIndex", 1).toInt();
}

qreal OvSettings::eraserFineWidth()
{
    return value("Board/EraserFineWidth", 16.0).toReal();
}

qreal OvSettings::eraserMediumWidth()
{
    return value("Board/EraserMediumWidth", 64.0).toReal();
}

qreal OvSettings::eraserStrongWidth()
{
    return value("Board/EraserStrongWidth", 128.0).toReal();
}

bool OvSettings::isDarkBackground()
{
    return value("Board/DarkBackground", 0).toBool();
}

// The value is stored before the signal, so that slots calling isDarkBackground() see the new
// state. In split mode it is stored silently.
void OvSettings::setDarkBackground(bool isDark)
{
    setValue("Board/DarkBackground", isDark);
    if (!inSplitMode)
        emit colorContextChanged();
}

// Translates the stored word into a number: "crossed" is 1, "ruled" is 2. Everything else is 0,
// which covers "plain", unknown words and the default, read here as the text "0".
int OvSettings::pageBackground()
{
    const QString kind = value("Board/PageBackground", 0).toString();
    if (kind == QLatin1String("crossed"))
        return 1;
    if (kind == QLatin1String("ruled"))
        return 2;
    return 0;
}

// The counterpart of pageBackground(): 2 is stored as "ruled" and read back as 2. A number other
// than 1 or 2 is stored as "plain" and comes back as 0.
void OvSettings::setPageBackground(int background)
{
    const char *kind = background == 1 ? "crossed" : background == 2 ? "ruled" : "plain";
    setValue("Board/PageBackground", QString::fromLatin1(kind));
}

// Has a key of its own, which pageBackground() does not read.
void OvSettings::setCrossedBackground(bool crossed)
{
    setValue("Board/CrossedBackground", crossed);
}

QString OvSettings::fontFamily()
{
    return value("Board/FontFamily", "Calibri").toString();
}

void OvSettings::setFontFamily(const QString &family)
{
    setValue("Board/FontFamily", family);
}

// Pixel and point size are independent keys; setFontPointSize() does not change this one.
int OvSettings::fontPixelSize()
{
    return value("Board/FontPixelSize", 12).toInt();
}

int OvSettings::fontPointSize()
{
    return value("Board/FontPointSize", 12).toInt();
}

void OvSettings::setFontPointSize(int pointSize)
{
    setValue("Board/FontPointSize", pointSize);
}

bool OvSettings::isBoldFont()
{
    return value("Board/FontIsBold", false).toBool();
}

void OvSettings::setBoldFont(bool bold)
{
    setValue("Board/FontIsBold", bold);
}

bool OvSettings::isItalicFont()
{
    return value("Board/FontIsItalic", false).toBool();
}

void OvSettings::setItalicFont(bool italic)
{
    setValue("Board/FontIsItalic", italic);
}

// Writes the key that boardEraserFineWidth reads, so currentEraserWidth() returns the new width at
// the next call. The setting object does not emit changed() for it. The medium and strong setters
// behave the same.
void OvSettings::setEraserFineWidth(qreal width)
{
    setValue("Board/EraserFineWidth", width);
}

void OvSettings::setEraserMediumWidth(qreal width)
{
    setValue("Board/EraserMediumWidth", width);
}

void OvSettings::setEraserStrongWidth(qreal width)
{
    setValue("Board/EraserStrongWidth", width);
}

void OvSettings::setStylusPaletteVisible(bool visible)
{
    setValue("Board/StylusPaletteIsVisible", visible);
}

// Goes through the setting object, so changed() is emitted, but only when the value really
// differs.
void OvSettings::setPenPressureSensitive(bool on)
{
    boardPenPressureSensitive->set(on);
}

void OvSettings::setMarkerPressureSensitive(bool on)
{
    boardMarkerPressureSensitive->set(on);
}

// ---- widths of the split users ----

int OvSettings::validUser(int user)
{
    // Maps any number outside the range to user 0: both -1 and splitUserCount give 0, so callers
    // need no check of their own.
    return user >= 0 && user < splitUserCount ? user : 0;
}

// Finds the chosen width by comparing setting pointers, not the numbers behind them, so fine and
// medium stay distinct even when both are configured to the same width. Before init() the list is
// empty and the answer is 0.
int OvSettings::widthIndexOf(const QList<OvSetting *> &widths, int user, OvSetting *fine,
                             OvSetting *medium, OvSetting *strong)
{
    user = validUser(user);
    if (user >= widths.size())
        return 0;
    OvSetting *current = widths.at(user);
    if (current == fine)
        return 0;
    if (current == medium)
        return 1;
    if (current == strong)
        return 2;
    return 0;
}

// Points the user's entry at one of the three setting objects. An index other than 0, 1 or 2
// leaves the previous choice, and a user beyond the list is ignored, which is why init() appends
// before it calls this.
void OvSettings::setWidthOf(QList<OvSetting *> &widths, int index, int user, OvSetting *fine,
                            OvSetting *medium, OvSetting *strong)
{
    user = validUser(user);
    if (user >= widths.size())
        return;
    if (index == 0)
        widths[user] = fine;
    else if (index == 1)
        widths[user] = medium;
    else if (index == 2)
        widths[user] = strong;
}

// Reads the number through the setting at each call, so an edited width takes effect without
// choosing it again. Before init() the list is empty and the result is 0.0.
qreal OvSettings::widthOf(const QList<OvSetting *> &widths, int user)
{
    user = validUser(user);
    return user < widths.size() ? widths.at(user)->get().toReal() : 0.0;
}

// Two things are kept: the choice of this user, in memory, and one stored index that all users
// share. If user 0 picks 1 and then user 1 picks 2, each keeps its own width for this run, the
// file holds 2, and at the next start every user begins on 2.
void OvSettings::setPenWidthIndex(int index, int user)
{
    setWidthOf(mPenWidths, index, user, boardPenFineWidth, boardPenMediumWidth, boardPenStrongWidth);
    if (index != penWidthIndex())
        setValue("Board/PenLineWidthIndex", index);
}

// The colour index is not kept per user: this one stored number serves them all.
void OvSettings::setPenColorIndex(int index)
{
    if (index != penColorIndex())
        setValue("Board/PenColorIndex", index);
}

// Keeps a choice per user and one shared stored index, in the same way as setPenWidthIndex().
void OvSettings::setMarkerWidthIndex(int index, int user)
{
    setWidthOf(mMarkerWidths, index, user, boardMarkerFineWidth, boardMarkerMediumWidth,
               boardMarkerStrongWidth);
    if (index != markerWidthIndex())
        setValue("Board/MarkerLineWidthIndex", index);
}

void OvSettings::setMarkerColorIndex(int index)
{
    if (index != markerColorIndex())
        setValue("Board/MarkerColorIndex", index);
}

// Hands the index to setValue() without comparing it first, unlike the pen and marker setters. The
// key therefore enters the user file even when the index came from a default, as it can during
// init().
void OvSettings::setEraserWidthIndex(int index, int user)
{
    setWidthOf(mEraserWidths, index, user, boardEraserFineWidth, boardEraserMediumWidth,
               boardEraserStrongWidth);
    setValue("Board/EraserCircleWidthIndex", index);
}

// Gives the choice of one user in this run, whereas penWidthIndex() gives the stored index that
// was set last by any of them.
int OvSettings::currentPenWidthIndex(int user)
{
    return widthIndexOf(mPenWidths, user, boardPenFineWidth, boardPenMediumWidth, boardPenStrongWidth);
}

int OvSettings::currentMarkerWidthIndex(int user)
{
    return widthIndexOf(mMarkerWidths, user, boardMarkerFineWidth, boardMarkerMediumWidth,
                        boardMarkerStrongWidth);
}

int OvSettings::currentEraserWidthIndex(int user)
{
    return widthIndexOf(mEraserWidths, user, boardEraserFineWidth, boardEraserMediumWidth,
                        boardEraserStrongWidth);
}

qreal OvSettings::currentPenWidth(int user)
{
    return widthOf(mPenWidths, user);
}

qreal OvSettings::currentMarkerWidth(int user)
{
    return widthOf(mMarkerWidths, user);
}

qreal OvSettings::currentEraserWidth(int user)
{
    return widthOf(mEraserWidths, user);
}

// ---- palettes ----

QList<QColor> OvSettings::penColors(bool onDarkBackground)
{
    // Returns the short list of selected colours, not the full palette kept in
    // boardPenDarkBackgroundColors or its light counterpart.
    return onDarkBackground ? boardPenDarkBackgroundSelectedColors->colors()
                            : boardPenLightBackgroundSelectedColors->colors();
}

QColor OvSettings::penColor(bool onDarkBackground)
{
    // An index beyond the palette gives an invalid colour, which callers
    // replace by black or white.
    return penColors(onDarkBackground).value(penColorIndex());
}

QList<QColor> OvSettings::markerColors(bool onDarkBackground)
{
    return onDarkBackground ? boardMarkerDarkBackgroundSelectedColors->colors()
                            : boardMarkerLightBackgroundSelectedColors->colors();
}

// An index outside the list, negative ones included, gives an invalid QColor instead of an access
// beyond the end.
QColor OvSettings::markerColor(bool onDarkBackground)
{
    return markerColors(onDarkBackground).value(markerColorIndex());
}

// ---- community account ----

QString OvSettings::communityUsername()
{
    return communityUsernameSetting->get().toString();
}

void OvSettings::setCommunityUsername(const QString &username)
{
    communityUsernameSetting->set(username);
}

QString OvSettings::communityPassword()
{
    // The setting's path doubles as the vault id, so the secret lies under
    // "Vault/Community/Password" while the setting itself stays at "Community/Password".
    const QString id = communityPasswordSetting->path();
    const QString secret = password(id);
    if (!secret.isEmpty())
        return secret;
    // A password stored in plain text by an older version moves into the vault.
    const QString plain = communityPasswordSetting->get().toString();
    // The plain text was read before this call because the call blanks the setting; the caller
    // still gets the password this first time.
    if (!plain.isEmpty())
        setCommunityPassword(plain);
    return plain;
}

// An empty password removes the vault entry. The plain setting is blanked in the user file, and as
// that file wins over the system file, a plain password there is hidden as well.
void OvSettings::setCommunityPassword(const QString &password)
{
    // The vault is written before the plain copy is blanked, so there is no moment at which
    // neither holds the password.
    storeSecret(communityPasswordSetting->path(), password);
    communityPasswordSetting->set(QString(""));
}

void OvSettings::setCommunityPersistence(bool persistent)
{
    communityCredentialsPersistence->set(persistent);
}

// Forgets the credentials of accounts whose persistence switch is off, which is the default for
// both. It runs at the end of init() and again in closing(), so a session that ended without
// closing() is cleared at the next start. It uses setting members and must not run before init()
// has made them.
void OvSettings::cleanNonPersistentSettings()
{
    if (!communityCredentialsPersistence->get().toBool()) {
        // A null string takes the removal path of storeSecret(), so no encrypted empty text is
        // left behind.
        setCommunityPassword(QString());
        communityUsernameSetting->set(QString(""));
    }
    if (!youTubeCredentialsPersistence->get().toBool()) {
        // The e-mail address is the vault id of this account's password, so it has to be read
        // before it is blanked below; afterwards the entry could no longer be found.
        const QString account = youTubeUserEMail->get().toString();
        if (!account.isEmpty())
            deletePassword(account);
        youTubeUserEMail->set(QString(""));
    }
}

void OvSettings::closing()
{
    cleanNonPersistentSettings();
}

// ---- vault ----

QString OvSettings::password(const QString &id)
{
    // Asks the user file directly instead of value(), so the system file is not consulted and
    // gains no entry. A missing secret and an empty one both come back as an empty string.
    const QString stored = userSettings->value("Vault/" + id).toString();
    if (stored.isEmpty())
        return QString();
    return OvCryptoUtils::instance()->decryptText(stored);
}

void OvSettings::setPassword(const QString &id, const QString &password)
{
    // Encrypts whatever it is given, an empty text too. Callers that mean "none" by an empty text
    // go through storeSecret().
    userSettings->setValue("Vault/" + id, OvCryptoUtils::instance()->encryptText(password));
}

void OvSettings::deletePassword(const QString &id)
{
    userSettings->remove("Vault/" + id);
}

// An empty secret deletes the entry rather than storing its encrypted form, so clearing a user
// name or password leaves no key in the file.
void OvSettings::storeSecret(const QString &id, const QString &secret)
{
    if (secret.isEmpty())
        deletePassword(id);
    else
        setPassword(id, secret);
}

QString OvSettings::proxyUsername()
{
    return password("http.proxy.user");
}

void OvSettings::setProxyUsername(const QString &username)
{
    storeSecret("http.proxy.user", username);
}

QString OvSettings::proxyPassword()
{
    return password("http.proxy.pass");
}

void OvSettings::setProxyPassword(const QString &password)
{
    storeSecret("http.proxy.pass", password);
}

// Builds a new proxy object at each call, which the caller owns and has to delete. The result is
// null when the proxy is not enabled, so callers must test it.
QNetworkProxy *OvSettings::httpProxy()
{
    QSettings *system = systemSettings();
    // The proxy's switch, type, host and port are read from the system file alone: a user's file
    // cannot override them, and the defaults named here are not written anywhere.
    if (!system->value("Proxy/Enabled", false).toBool())
        return nullptr;

    auto *proxy = new QNetworkProxy;
    // The comparison is exact. Any text other than "Socks5", a different capitalisation included,
    // gives an HTTP proxy.
    proxy->setType(system->value("Proxy/Type", "HTTP").toString() == QLatin1String("Socks5")
                       ? QNetworkProxy::Socks5Proxy
                       : QNetworkProxy::HttpProxy);
    proxy->setHostName(system->value("Proxy/HostName", QString()).toString());
    proxy->setPort(quint16(system->value("Proxy/Port", 1080).toUInt()));
    // The credentials come from the vault only. Plain ones that an older
    // installation left in the system file are taken into this user's vault;
    // the system file is the administrator's and shared by every user, so it
    // is left as it is (removing them would lose them for the other users).
    copyIntoVault(system, "Proxy/UserName", "http.proxy.user");
    copyIntoVault(system, "Proxy/Password", "http.proxy.pass");
    // Read after the copying above, so that plain credentials taken over in this very call are
    // already used.
    proxy->setUser(proxyUsername());
    proxy->setPassword(proxyPassword());
    return proxy;
}

// Fills an empty vault entry and nothing more. Once the user has a value, a later change in the
// system file no longer reaches the proxy.
void OvSettings::copyIntoVault(QSettings *file, const QString &key, const QString &id)
{
    const QString plain = file->value(key).toString();
    if (!plain.isEmpty() && password(id).isEmpty())
        storeSecret(id, plain);
}

// ---- folders ----

// One of the folders whose place the system file may configure: the
// configured path when it can be made, else the fallback for the whole run.
QString OvSettings::configuredDirectory(QString &cache, const QString &key,
                                        const QString &fallback, const QString &failureMessage)
{
    // A filled cache ends the lookup. The folder is not checked again, so one deleted during the
    // run is not recreated here, unlike in dataSubDirectory().
    if (!cache.isEmpty())
        return cache;
    // Only a system file the registry has already opened is consulted.
    QSettings *system = sSystemSettings;
    // The user file has no say in these folders: its own place follows from App/DataDirectory,
    // which is resolved right here before that file is open. contains() is used instead of
    // value(), so the keys are not added to the system file.
    if (system && system->contains(key)) {
        const QString path = expandPathWildcards(system->value(key).toString());
        // Placeholders are expanded before the folder is made, so the cache holds a real path. An
        // empty setting fails here and leads to the fallback.
        if (ensureDirectory(path)) {
            cache = path;
            return cache;
        }
        qCritical().noquote() << failureMessage + path;
    }
    // The fallback is cached and returned even if it cannot be created, so callers may get a path
    // to a folder that does not exist.
    cache = fallback;
    ensureDirectory(cache);
    return cache;
}

// True when the folder exists afterwards. Missing parents are created too; an empty path, or a
// file standing at the path, gives false.
bool OvSettings::ensureDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path);
}

// Expands one folder placeholder at the very start of the path and the login name anywhere in it.
// "{Documents}/boards/{UserLoginName}" becomes the documents folder followed by "/boards/" and the
// login; a "{Home}" in the middle stays as it is.
QString OvSettings::expandPathWildcards(const QString &path)
{
    QString result = path;
    if (result.startsWith(QLatin1String("{Documents}")))
        result.replace(QLatin1String("{Documents}"), location(QStandardPaths::DocumentsLocation));
    else if (result.startsWith(QLatin1String("{Home}")))
        result.replace(QLatin1String("{Home}"), location(QStandardPaths::HomeLocation));
    else if (result.startsWith(QLatin1String("{Desktop}")))
        result.replace(QLatin1String("{Desktop}"), location(QStandardPaths::DesktopLocation));

    // When the system gives no login name, the placeholder is left in the path as literal text.
    if (result.contains(QLatin1String("{UserLoginName}"))) {
        const QString login = OvPlatformUtils::loginUserName();
        if (!login.isEmpty())
            result.replace(QLatin1String("{UserLoginName}"), login);
    }
    return result;
}

// Must not be called before systemSettings() has opened the system file. The fallback would then
// be cached, and a configured App/DataDirectory would be ignored for the rest of the run; the
// constructor keeps this order.
QString OvSettings::userDataDirectory()
{
    static QString cache;
    // The platform location is made at once: the program writes its log and
    // its user settings into it before anything else would create it.
    return configuredDirectory(cache, "App/DataDirectory",
                               OvFileSystemUtils::normalizeFilePath(location(QStandardPaths::AppDataLocation)),
                               "Impossible to create datadirpath ");
}

QString OvSettings::userImageDirectory()
{
    static QString cache;
    // Its fallback asks the system, which reads the user's folder list:
    // not once the folder is known.
    if (!cache.isEmpty())
        return cache;
    // Arguments are evaluated before the call, so the cache test inside configuredDirectory()
    // would come too late to spare the folder lookup; hence the test above.
    return configuredDirectory(cache, "App/UserImageDirectory",
                               location(QStandardPaths::PicturesLocation) + brandFolder(),
                               "failed to create image directory ");
}

QString OvSettings::userVideoDirectory()
{
    static QString cache;
    // As for the pictures.
    if (!cache.isEmpty())
        return cache;
    const QString movies = location(QStandardPaths::MoviesLocation);
    // A platform without a movies folder gets a subfolder of the documents folder. Its name is
    // translated, so the path then depends on the program's language.
    const QString fallback = movies.isEmpty()
                                 ? location(QStandardPaths::DocumentsLocation) + "/" + tr("My Movies")
                                 : movies + brandFolder();
    return configuredDirectory(cache, "App/UserVideoDirectory", fallback,
                               "failed to create video directory ");
}

QString OvSettings::userAudioDirectory()
{
    static QString cache;
    // As for the pictures.
    if (!cache.isEmpty())
        return cache;
    return configuredDirectory(cache, "App/UserAudioDirectory",
                               location(QStandardPaths::MusicLocation) + brandFolder(),
                               "failed to create image directory ");
}

QString OvSettings::userPodcastRecordingDirectory()
{
    static QString cache;
    // As for the pictures.
    if (!cache.isEmpty())
        return cache;
    return configuredDirectory(cache, "Podcast/RecordingDirectory",
                               location(QStandardPaths::DesktopLocation), "failed to create dir ");
}

QString OvSettings::userInteractiveDirectory()
{
    static QString cache;
    // No early return is needed here: the fallback comes from the cached data folder and costs
    // just a string join.
    return configuredDirectory(cache, "App/UserInteractiveContentDirectory",
                               userDataDirectory() + "/interactive content",
                               "failed to create directory ");
}

QString OvSettings::userApplicationDirectory()
{
    static QString cache;
    return configuredDirectory(cache, "App/UserApplicationDirectory",
                               userDataDirectory() + "/application", "failed to create directory ");
}

QString OvSettings::userInteractiveFavoritesDirectory()
{
    static QString cache;
    return configuredDirectory(cache, "App/UserInteractiveFavoritesDirectory",
                               userDataDirectory() + "/interactive favorites",
                               "failed to create directory ");
}

QString OvSettings::userDocumentDirectory()
{
    static QString cache;
    // Has no key of its own; it moves with App/DataDirectory. The same goes for the bookmark,
    // trash, gips and animation folders below.
    return dataSubDirectory(cache, "/document");
}

QStringList OvSettings::imageFileExtensions()
{
    // The same nine endings that init() puts into pictureExtensions, but built anew at each call,
    // so changes to that list do not show here.
    return {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
            QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("bmp"),
            QStringLiteral("gif"), QStringLiteral("svg"), QStringLiteral("svgz")};
}

QString OvSettings::userBookmarkDirectory()
{
    static QString cache;
    return dataSubDirectory(cache, "/bookmark");
}

QString OvSettings::userTrashDirPath()
{
    static QString cache;
    // The intermediate libraryPalette folder is created along with the last one.
    return dataSubDirectory(cache, "/libraryPalette/trash");
}

QString OvSettings::userGipLibraryDirectory()
{
    static QString cache;
    return dataSubDirectory(cache, "/library/gips");
}

QString OvSettings::userAnimationDirectory()
{
    static QString cache;
    return dataSubDirectory(cache, "/animationUserDirectory");
}

// Lies in the application's resources and not in the user's data folder, so it repeats the cache
// and ensure steps of dataSubDirectory() with another base. Creating it needs write access to the
// resources, and a failure is not reported.
QString OvSettings::userSearchDirectory()
{
    static QString cache;
    if (cache.isEmpty())
        cache = OvPlatformUtils::applicationResourcesDirectory() + "/library/search";
    ensureDirectory(cache);
    return cache;
}

// Only joins the path: a customizations folder may be absent, and it is not created here.
QString OvSettings::applicationCustomizationDirectory()
{
    return OvPlatformUtils::applicationResourcesDirectory() + "/customizations";
}

QString OvSettings::applicationCustomizationFontsDirectory()
{
    return applicationCustomizationDirectory() + "/fonts";
}

// The last part is translated, so the path follows the program's language. The parent is ensured
// by userInteractiveDirectory(), but this folder itself is not created here.
QString OvSettings::userInteractiveWebDirectory()
{
    return userInteractiveDirectory() + tr("/Web");
}

// Takes the parent's path out of the full path, which leaves "/Web", then drops the slash to give
// "Web". Deriving it this way keeps it in step with the translated name.
QString OvSettings::userRelativeWebDirectory()
{
    QString relative = userInteractiveWebDirectory().remove(userInteractiveDirectory());
    if (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    return relative;
}

// This getter and the library getters after it share libraryDirectory(): the default is relative
// to the resources folder, and an absolute path in a settings file is returned unchanged.
QString OvSettings::applicationShapeLibraryDirectory()
{
    return libraryDirectory("Library/ShapeDirectory", "./library/shape");
}

QString OvSettings::applicationImageLibraryDirectory()
{
    return libraryDirectory("Library/ImageDirectory", "./library/pictures");
}

QString OvSettings::applicationInteractivesDirectory()
{
    return libraryDirectory("Library/InteractivitiesDirectory", "./library/interactivities");
}

QString OvSettings::applicationApplicationsLibraryDirectory()
{
    return libraryDirectory("Library/ApplicationsDirectory", "./library/applications");
}

QString OvSettings::applicationAudiosLibraryDirectory()
{
    return libraryDirectory("Library/AudiosDirectory", "./library/audios");
}

QString OvSettings::applicationVideosLibraryDirectory()
{
    return libraryDirectory("Library/VideosDirectory", "./library/videos");
}

QString OvSettings::applicationAnimationsLibraryDirectory()
{
    return libraryDirectory("Library/AnimationsDirectory", "./library/animations");
}

QString OvSettings::applicationStartupHintsDirectory()
{
    // The key has no group, so QSettings files it in the General section of the INI file, apart
    // from the Library keys above.
    return libraryDirectory("StartupHintsDirectory", "./startupHints");
}
