#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

class QNetworkProxy;
class QSettings;
class OvSettingsFile;
class OvSetting;
class OvColorListSetting;

// The registry of every setting of the program, over two INI files: the
// system file below the installation ("etc/Olvane.config") and the user file
// in the data directory ("OlvaneUser.config"). Reads take the user value, else
// the system value, else the caller's default (written into the system file
// when it lacks it); writes reach the user file only.
//
// Named settings are members called after their group and key, with the
// group's leading capitals in lower case: Board/ZoomFactor is boardZoomFactor,
// SVG/ViewBoxMargin is svgViewBoxMargin, YouTube/UserEMail is youTubeUserEMail.
// Exceptions: featureSliderPosition (Board/FeatureSliderPosition),
// angleTolerance (App/AngleTolerance) and podcastPublishToYoutube
// (Podcast/PublishToYouTube) keep the names the rest of the program uses;
// communityUsernameSetting and communityPasswordSetting leave the plain names
// to the accessors; Library/ImageThumbnailWidth has two objects on the one
// key, libraryImageThumbnailWidth and imageThumbnailWidth.
class OvSettings : public QObject
{
    Q_OBJECT

public:
    static OvSettings *settings();
    static void destroy();
    static QSettings *systemSettings();

    explicit OvSettings(QObject *parent = nullptr);
    ~OvSettings() override;

    // Creates every named setting but App/PreferredLanguage and applies the
    // start-up corrections; called once at start.
    void init();

    static constexpr int splitUserCount = 4;

    // Pixels between two grid lines of a page background: 32 until the board
    // starts, then one centimetre of the primary screen.
    static int gridSpacing;
    // The range of the background palette's grid slider and its reset value.
    static constexpr int minimumGridSize = 12;
    static constexpr int maximumGridSize = 96;
    static constexpr int resetGridSize = 24;
    // Page units: the width of the selection frame of board items, and the
    // offset of a duplicated item in x and y.
    static constexpr int objectFrameWidth = 20;
    // Pixels kept between the board's edges and the palettes placed along
    // them (the zoom palette, the message window).
    static constexpr int boardMargin = 10;

    bool inSplitMode = false;

    // The user file; it belongs to the registry's parent and is saved with it.
    OvSettingsFile *userSettings = nullptr;
    QStringList *keyButtonSizes = nullptr;
    QString productWebAddressText;
    QMap<int, QSize> pageSizeTable;

    static QStringList pictureExtensions;
    static QStringList widgetPackageExtensions;

    // Direct keys of the board.
    int penWidthIndex();
    int penColorIndex();
    int markerWidthIndex();
    int markerColorIndex();
    int eraserWidthIndex();
    qreal eraserFineWidth();
    qreal eraserMediumWidth();
    qreal eraserStrongWidth();
    bool isDarkBackground();
    void setDarkBackground(bool isDark);
    // 0 plain, 1 crossed, 2 ruled.
    int pageBackground();
    void setPageBackground(int background);
    void setCrossedBackground(bool crossed);
    QString fontFamily();
    void setFontFamily(const QString &family);
    int fontPixelSize();
    int fontPointSize();
    void setFontPointSize(int pointSize);
    bool isBoldFont();
    void setBoldFont(bool bold);
    bool isItalicFont();
    void setItalicFont(bool italic);

    // Width each split user draws with; user is 0 to 3.
    int currentPenWidthIndex(int user);
    int currentMarkerWidthIndex(int user);
    int currentEraserWidthIndex(int user);
    qreal currentPenWidth(int user);
    qreal currentMarkerWidth(int user);
    qreal currentEraserWidth(int user);

    QList<QColor> penColors(bool onDarkBackground);
    QColor penColor(bool onDarkBackground);
    QList<QColor> markerColors(bool onDarkBackground);
    QColor markerColor(bool onDarkBackground);

    QString communityUsername();
    void setCommunityUsername(const QString &username);
    QString communityPassword();
    void setCommunityPassword(const QString &password);
    void setCommunityPersistence(bool persistent);

    // Folders. The configured ones are read from the system file only.
    static QString userDataDirectory();
    static QString userImageDirectory();
    static QString userVideoDirectory();
    static QString userAudioDirectory();
    static QString userPodcastRecordingDirectory();
    static QString userInteractiveDirectory();
    static QString userApplicationDirectory();
    static QString userInteractiveFavoritesDirectory();
    static QString userDocumentDirectory();
    // The suffixes of the pictures that can be added to a document, in the
    // order the picture dialog offers them.
    static QStringList imageFileExtensions();
    static QString userBookmarkDirectory();
    static QString userTrashDirPath();
    static QString userGipLibraryDirectory();
    static QString userAnimationDirectory();
    static QString userSearchDirectory();
    static QString applicationCustomizationDirectory();
    static QString applicationCustomizationFontsDirectory();
    static QString userInteractiveWebDirectory();
    static QString userRelativeWebDirectory();
    static QString applicationShapeLibraryDirectory();
    static QString applicationImageLibraryDirectory();
    static QString applicationInteractivesDirectory();
    static QString applicationApplicationsLibraryDirectory();
    static QString applicationAudiosLibraryDirectory();
    static QString applicationVideosLibraryDirectory();
    static QString applicationAnimationsLibraryDirectory();
    static QString applicationStartupHintsDirectory();

    static bool ensureDirectory(const QString &path);
    static QString expandPathWildcards(const QString &path);

    // The configured proxy, or null when none is enabled; the caller owns it.
    QNetworkProxy *httpProxy();

    // Password vault: encrypted entries "Vault/<id>" of the user file.
    QString password(const QString &id);
    void setPassword(const QString &id, const QString &password);
    void deletePassword(const QString &id);
    QString proxyUsername();
    void setProxyUsername(const QString &username);
    QString proxyPassword();
    void setProxyPassword(const QString &password);

    // Empties the credentials whose persistence flag is off.
    void cleanNonPersistentSettings();
    // Called by the application while it closes.
    void closing();

    // App
    OvSetting *appPreferredLanguage = nullptr;
    OvSetting *appProductWebAddress = nullptr;
    OvSetting *appToolBarPositionedAtTop = nullptr;
    OvSetting *appToolBarDisplayText = nullptr;
    OvSetting *appEnableAutomaticSoftwareUpdates = nullptr;
    OvSetting *appEnableSoftwareUpdates = nullptr;
    OvSetting *appToolBarOrientationVertical = nullptr;
    OvSetting *appDrawingPaletteOrientationHorizontal = nullptr;
    OvSetting *appIsInSoftwareUpdateProcess = nullptr;
    OvSetting *appLastSessionDocumentUUID = nullptr;
    OvSetting *appLastSessionPageIndex = nullptr;
    OvSetting *appUseMusliscreenMode = nullptr;
    OvSetting *appEnableStartupHints = nullptr;
    OvSetting *appStartMode = nullptr;
    OvSetting *appPortName = nullptr;
    OvSetting *appBaudRate = nullptr;
    OvSetting *appFlowControl = nullptr;
    OvSetting *appParity = nullptr;
    OvSetting *appDataBits = nullptr;
    OvSetting *appStopBits = nullptr;
    OvSetting *appAutomaticSplitMode = nullptr;
    OvSetting *appActiveShelf = nullptr;
    OvSetting *appAutoShowKeyboard = nullptr;
    OvSetting *appPageCacheSize = nullptr;
    OvSetting *appOnlineUserName = nullptr;
    OvSetting *appFavoriteToolURIs = nullptr;
    OvSetting *appSwapControlAndDisplayScreens = nullptr;
    OvSetting *angleTolerance = nullptr;
    OvSetting *appCalibrateAppPath = nullptr;

    // Board
    OvSetting *boardRightLibPaletteBoardModeWidth = nullptr;
    OvSetting *boardRightLibPaletteBoardModeIsCollapsed = nullptr;
    OvSetting *boardRightLibPaletteDesktopModeWidth = nullptr;
    OvSetting *boardRightLibPaletteDesktopModeIsCollapsed = nullptr;
    OvSetting *boardRightLibPaletteWebModeWidth = nullptr;
    OvSetting *boardRightLibPaletteWebModeIsCollapsed = nullptr;
    OvSetting *boardLeftLibPaletteBoardModeWidth = nullptr;
    OvSetting *boardLeftLibPaletteBoardModeIsCollapsed = nullptr;
    OvSetting *boardLeftLibPaletteDesktopModeWidth = nullptr;
    OvSetting *boardLeftLibPaletteDesktopModeIsCollapsed = nullptr;
    OvSetting *featureSliderPosition = nullptr;
    OvSetting *boardPenPressureSensitive = nullptr;
    OvSetting *boardMarkerPressureSensitive = nullptr;
    OvSetting *boardUseHighResTabletEvent = nullptr;
    OvSetting *boardKeyboardPaletteKeyBtnSize = nullptr;
    OvSetting *boardDefaultPageSize = nullptr;
    OvSetting *boardPageDpi = nullptr;
    OvSetting *boardCrossColorDarkBackground = nullptr;
    OvSetting *boardCrossColorLightBackground = nullptr;
    OvSetting *boardMarkerAlpha = nullptr;
    OvSetting *boardPenFineWidth = nullptr;
    OvSetting *boardPenMediumWidth = nullptr;
    OvSetting *boardPenStrongWidth = nullptr;
    OvSetting *boardMarkerFineWidth = nullptr;
    OvSetting *boardMarkerMediumWidth = nullptr;
    OvSetting *boardMarkerStrongWidth = nullptr;
    OvSetting *boardEraserFineWidth = nullptr;
    OvSetting *boardEraserMediumWidth = nullptr;
    OvSetting *boardEraserStrongWidth = nullptr;
    OvSetting *boardZoomFactor = nullptr;
    OvSetting *boardShowToolsPalette = nullptr;
    OvSetting *boardMagnifierDrawingMode = nullptr;
    OvSetting *boardStartupKeyboardLocale = nullptr;

    // Colour lists
    OvColorListSetting *boardCrossDarkBackgroundColor = nullptr;
    OvColorListSetting *boardCrossLightBackgroundColor = nullptr;
    OvColorListSetting *boardGridLightBackgroundColors = nullptr;
    OvColorListSetting *boardGridDarkBackgroundColors = nullptr;
    OvColorListSetting *boardPenLightBackgroundColors = nullptr;
    OvColorListSetting *boardPenDarkBackgroundColors = nullptr;
    OvColorListSetting *boardMarkerLightBackgroundColors = nullptr;
    OvColorListSetting *boardMarkerDarkBackgroundColors = nullptr;
    OvColorListSetting *boardPenLightBackgroundSelectedColors = nullptr;
    OvColorListSetting *boardPenDarkBackgroundSelectedColors = nullptr;
    OvColorListSetting *boardMarkerLightBackgroundSelectedColors = nullptr;
    OvColorListSetting *boardMarkerDarkBackgroundSelectedColors = nullptr;

    // Cache
    OvSetting *cacheKeepAspectRatio = nullptr;
    OvSetting *cacheCasheMode = nullptr;
    OvSetting *cacheLastHoleSize = nullptr;
    OvColorListSetting *cacheColor = nullptr;

    // Web
    OvSetting *webUseExternalBrowser = nullptr;
    OvSetting *webShowPageImediatelyOnMirroredScreen = nullptr;
    OvSetting *webHomepage = nullptr;
    OvSetting *webBookmarksPage = nullptr;
    OvSetting *webAddBookmarkURL = nullptr;
    OvSetting *webShowAddBookmarkButton = nullptr;
    OvSetting *webHistoryLimit = nullptr;
    OvSetting *webEnablePlugins = nullptr;
    OvSetting *webSearchAddress = nullptr;
    OvSetting *webEduMediaHost = nullptr;
    OvSetting *webOEmbedEndpoint = nullptr;

    // Folders and dialogs
    OvSetting *importLastImportFilePath = nullptr;
    OvSetting *importLastImportFolderPath = nullptr;
    OvSetting *exportLastExportFilePath = nullptr;
    OvSetting *exportLastExportDirPath = nullptr;
    OvSetting *libraryLastImportToLibraryPath = nullptr;
    // The library's search page: the only origin whose pages get the board's
    // scripting object in the library's search view.
    OvSetting *librarySearchPageAddress = nullptr;
    OvSetting *libraryLastPicturePath = nullptr;
    OvSetting *libraryLastWidgetPath = nullptr;
    OvSetting *libraryLastVideoPath = nullptr;

    // Other groups
    OvSetting *mirroringRefreshRateInFramePerSecond = nullptr;
    OvSetting *libraryImageThumbnailWidth = nullptr;
    OvSetting *imageThumbnailWidth = nullptr;
    OvSetting *libraryVideoThumbnailWidth = nullptr;
    OvSetting *libraryShapeThumbnailWidth = nullptr;
    OvSetting *librarySoundThumbnailWidth = nullptr;
    OvSetting *libraryLibIconSize = nullptr;
    OvSetting *svgViewBoxMargin = nullptr;
    OvSetting *pdfMargin = nullptr;
    OvSetting *pdfPageFormat = nullptr;
    OvSetting *pdfResolution = nullptr;
    OvSetting *podcastFramesPerSecond = nullptr;
    OvSetting *podcastVideoSize = nullptr;
    OvSetting *podcastAudioRecordingDevice = nullptr;
    OvSetting *podcastWindowsMediaBitsPerSecond = nullptr;
    OvSetting *podcastQuickTimeQuality = nullptr;
    OvSetting *podcastPublishToYoutube = nullptr;
    OvSetting *youTubeUserEMail = nullptr;
    OvSetting *youTubeCredentialsPersistence = nullptr;
    OvSetting *olvaneWebEMail = nullptr;
    OvSetting *olvaneWebAuthor = nullptr;
    OvSetting *olvaneWebGoogleMapAPIKey = nullptr;
    // The map-service key that the library's map widgets are delivered with,
    // which publishing replaces by olvaneWebGoogleMapAPIKey.
    OvSetting *olvaneWebDeliveredMapAPIKey = nullptr;
    // Where a published document is uploaded.
    OvSetting *communityUploadUrl = nullptr;
    OvSetting *communityUsernameSetting = nullptr;
    OvSetting *communityPasswordSetting = nullptr;
    OvSetting *communityCredentialsPersistence = nullptr;
    OvSetting *votingReplyWWSerialPort = nullptr;
    OvSetting *votingReplyPlusConnectionURL = nullptr;
    OvSetting *votingReplyPlusAddressingMode = nullptr;
    OvSetting *votingReplyPlusMaxKeypads = nullptr;
    OvSetting *documentThumbnailWidth = nullptr;
    OvSetting *intranetPodcastPublishToIntranet = nullptr;
    OvSetting *intranetPodcastPublishingUrl = nullptr;
    OvSetting *intranetPodcastAuthor = nullptr;
    OvSetting *dockPaletteTeacherGuideActivatePageZero = nullptr;
    OvSetting *dockPaletteTeacherGuideActivateLessonPages = nullptr;

public slots:
    void setPenWidthIndex(int index, int user);
    void setPenColorIndex(int index);
    void setMarkerWidthIndex(int index, int user);
    void setMarkerColorIndex(int index);
    void setEraserWidthIndex(int index, int user);
    void setEraserFineWidth(qreal width);
    void setEraserMediumWidth(qreal width);
    void setEraserStrongWidth(qreal width);
    void setStylusPaletteVisible(bool visible);
    void setPenPressureSensitive(bool on);
    void setMarkerPressureSensitive(bool on);

    QVariant value(const QString &key, const QVariant &defaultValue);
    QVariant value(const QString &key);
    void setValue(const QString &key, const QVariant &value);
    void colorChanged();

signals:
    void colorContextChanged();

private:
    OvSetting *createSetting(const QString &domain, const QString &key,
                             const QVariant &defaultValue);
    OvColorListSetting *createColorList(const QString &domain, const QString &key,
                                        const QVariant &defaultValue, qreal alpha);
    // A setting whose value belongs to one user, such as the folder a dialog
    // last opened: its default, made from that user's folders, never goes
    // into the system file that every user shares.
    OvSetting *createUserSetting(const QString &domain, const QString &key, const QVariant &defaultValue);
    static QString configuredDirectory(QString &cache, const QString &key,
                                       const QString &fallback, const QString &failureMessage);
    static int validUser(int user);
    static int widthIndexOf(const QList<OvSetting *> &widths, int user, OvSetting *fine,
                            OvSetting *medium, OvSetting *strong);
    static void setWidthOf(QList<OvSetting *> &widths, int index, int user, OvSetting *fine,
                           OvSetting *medium, OvSetting *strong);
    static qreal widthOf(const QList<OvSetting *> &widths, int user);
    // Moves a plain secret of the file under key into the vault under id
    // (unless the vault has one) and removes it from the file.
    void copyIntoVault(QSettings *file, const QString &key, const QString &id);
    // Stores secret in the vault under id; an empty one removes the entry.
    void storeSecret(const QString &id, const QString &secret);


    QList<OvSetting *> mPenWidths;
    QList<OvSetting *> mMarkerWidths;
    QList<OvSetting *> mEraserWidths;

    static QPointer<OvSettings> sSingleton;
    static QPointer<QSettings> sSystemSettings;
    // The keys of the settings made by createUserSetting.
    QSet<QString> mUserKeys;
};
