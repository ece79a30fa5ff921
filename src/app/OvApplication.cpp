/*
 * Starts, wires and ends the whole program. The constructor sets names, splash screen, language,
 * settings, style and serial port; exec then makes the main window and the controllers in the
 * order they need each other, connects them, applies the stored settings and runs the event loop.
 * Window, controllers and undo stack are static pointers shared with other code, and several
 * handlers here check them for null because events and messages can arrive before exec has made
 * them or after cleanup has deleted them. closing tells the controllers and the settings to finish
 * and ends the loop; cleanup deletes the controllers, and the destructor the window and the
 * singletons.
 */
#include "app/OvApplication.h"

#include "app/OvApplicationBoardServices.h"
#include "app/OvApplicationController.h"
#include "app/OvBoundedXml.h"
#include "app/OvLogging.h"
#include "app/OvStringUtils.h"
#include "app/OvBrand.h"
#include "app/OvCryptoUtils.h"
#include "app/OvDisplayManager.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvPlatformUtils.h"
#include "app/OvPortListener.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/OvSingleInstance.h"
#include "app/OvStyle.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "browser/OvDownloadManager.h"
#include "documents/OvDocumentController.h"
#include "library/OvFeaturesComputingThread.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvResources.h"
#include "palettes/OvSplitModePalette.h"
#include "preferences/OvPreferencesController.h"
#include "storage/OvPersistenceManager.h"
#include "tools/OvToolsManager.h"
#include "web/OvWebController.h"

#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QLocale>
#include <QPixmap>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScreen>
#include <QSerialPort>
#include <QSplashScreen>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QUndoStack>
#include <QWebSettings>

// handleOpenMessage logs this text and returns, before it would look at the message as a file
// path.
const QString OvApplication::olvanePing = QStringLiteral("__olvane_ping");
// A guarded pointer: it turns null by itself when its parent, staticMemoryCleaner, deletes the
// stack.
QPointer<QUndoStack> OvApplication::undoStack;
// Parent for objects that must outlive the window and the singletons; the destructor deletes it
// last.
QObject *OvApplication::staticMemoryCleaner = nullptr;
// This and the controllers below are null until exec makes them.
OvMainWindow *OvApplication::mainWindow = nullptr;
OvBoardController *OvApplication::boardController = nullptr;
OvWebController *OvApplication::webController = nullptr;
OvDocumentController *OvApplication::documentController = nullptr;
OvApplicationController *OvApplication::applicationController = nullptr;
// One place for each split user. exec fills it with nulls, so an index below splitUserCount is
// valid from then on.
QList<OvStylusPalette *> OvApplication::stylusPalettes;

namespace {

// Qt builds its standard data and settings paths from the organization and application names, so
// code that asks Qt for those paths looks in another folder once a name changes.
const char *const kestranoName = "Kestrano Digital IWB";
const char *const tremandoName = "Tremando IWB";
const char *const kestranoDomain = "kestrano-digital.example";
const char *const tremandoDomain = "tremando.example";

} // namespace

// Qt keeps the reference to argc and the argv pointer, so both must stay valid as long as this
// object lives.
OvApplication::OvApplication(const QString &id, int &argc, char **argv)
    : QApplication(argc, argv)
{
    // Connected here, before initialize starts to listen, so that no message from a later start is
    // missed.
    mSingleInstance = new OvSingleInstance(id, this);
    connect(mSingleInstance, &OvSingleInstance::messageReceived, this, &OvApplication::messageReceived);

    staticMemoryCleaner = new QObject();

    // The names must stand before loadTranslations first asks for the settings below, since paths
    // taken from Qt depend on them.
    setOrganizationName(QString::fromLatin1(OvBrand::brandFlag ? kestranoName : tremandoName));
    setOrganizationDomain(QString::fromLatin1(OvBrand::brandFlag ? kestranoDomain : tremandoDomain));
    setApplicationName(QString::fromLatin1(OvBrand::brandFlag ? kestranoName : tremandoName));
    setApplicationVersion(QStringLiteral("2.2.0"));

    QPixmap splash(OvBrand::brandFlag ? QStringLiteral(":/images/logo.png")
                                      : QStringLiteral(":/images/logoTremando.png"));
    // A picture that cannot be loaded gives a null pixmap; a small magenta square takes its place,
    // so the splash screen still has something to paint.
    if (splash.isNull()) {
        splash = QPixmap(3, 3);
        splash.fill(Qt::magenta);
    }
    mSplashScreen = new QSplashScreen(splash);
    mSplashScreen->show();

    const QStringList args = arguments();
    // Compared whole and with letter case: "-log" counts, "-LOG" and "-logs" do not. One match
    // anywhere is enough.
    static const QStringList verboseArguments = {"-v", "-verbose", "verbose", "-log", "log"};
    for (const QString &argument : args)
        mIsVerbose = mIsVerbose || verboseArguments.contains(argument);

    // Comes before any window is made, so that texts translated while the window is built already
    // find the translators. It also runs the settings' init at its end.
    loadTranslations(args);

    OvResources::resources();

    // A stack that was set before the application was made is kept.
    if (!undoStack)
        undoStack = new QUndoStack(staticMemoryCleaner);

    OvPlatformUtils::initializePlatform();

    OvSettings *settings = OvSettings::settings();
    // Both handlers return at once while there is no main window, so a change before exec has no
    // effect on the bars; exec reads the two settings itself once the window exists.
    connect(settings->appToolBarPositionedAtTop, &OvSetting::changed, this, &OvApplication::toolBarPositionChanged);
    connect(settings->appToolBarDisplayText, &OvSetting::changed, this, &OvApplication::toolBarDisplayTextChanged);

    setWindowIcon(QIcon(OvBrand::brandFlag ? QStringLiteral(":/images/olvane.png")
                                           : QStringLiteral(":/images/olvaneTremando.png")));

    // The application takes ownership of the style and deletes it.
    setStyle(new OvStyle);

    const QString css =
        OvFileSystemUtils::readTextFile(OvPlatformUtils::applicationResourcesDirectory() + "/etc/Olvane.css");
    if (!css.isEmpty())
        setStyleSheet(css);

    // In pixels; Qt's default is 10. Views that ask Qt for this distance start a drag after a
    // slightly shorter movement.
    setStartDragDistance(8);
    // A filter on the application object sees the events of every object in the main thread before
    // their receivers do, so eventFilter has to stay cheap.
    installEventFilter(this);

    openSerialPort();
}

// The window goes before the singletons, so that its parts can still reach settings, persistence
// and resources while they are destroyed. The controllers are not deleted here; that is the work
// of cleanup.
OvApplication::~OvApplication()
{
    // Closing an open port emits aboutToClose, which runs the listener's reportClose, so it comes
    // first, while everything else still stands.
    if (mSerialPort)
        mSerialPort->close();
    OvPlatformUtils::destroyKeyboardLayouts();
    OvFileSystemUtils::deleteRecordedTempDirs();
    delete mainWindow;
    mainWindow = nullptr;
    OvPersistenceManager::destroyInstance();
    OvDownloadManager::destroy();
    OvDrawingController::destroyDrawingControllers();
    OvSettings::destroy();
    OvCryptoUtils::destroy();
    OvToolsManager::destroy();
    OvResources::destroy();
    // A translator's destructor removes it from the application, and a deleted child leaves its
    // parent's list, so the base class does not delete it a second time.
    delete mApplicationTranslator;
    mApplicationTranslator = nullptr;
    delete mQtGuiTranslator;
    mQtGuiTranslator = nullptr;
    // The splash screen was made without a parent, so nothing else deletes it.
    delete mSplashScreen;
    mSplashScreen = nullptr;
    // Takes the undo stack with it, if the constructor made the stack; undoStack is null
    // afterwards.
    delete staticMemoryCleaner;
    staticMemoryCleaner = nullptr;
}

// Null when there is no application object, and also when the program runs on a plain
// QApplication, as the benchmarks do.
OvApplication *OvApplication::application()
{
    return qobject_cast<OvApplication *>(QCoreApplication::instance());
}

bool OvApplication::sendMessage(const QString &message, int timeoutMs)
{
    return mSingleInstance->sendMessage(message, timeoutMs);
}

// Failing to listen does not stop the start: it is logged and returned, and the caller decides.
bool OvApplication::initialize()
{
    const bool listening = mSingleInstance->listen();
    if (!listening)
        qWarning() << "cannot listen for later starts on" << mSingleInstance->serverName();
    return listening;
}

// The first language with a translation file wins: the one after "-lang" or else the one in the
// settings, then the system's, and at last "pl" without any translator. With "-lang" given, the
// setting is not read at all, even if the named language has no file.
void OvApplication::loadTranslations(const QStringList &arguments)
{
    QString language;
    const int langIndex = arguments.indexOf(QStringLiteral("-lang"));
    // "-lang" as the last argument names no language: the setting decides.
    if (langIndex >= 0 && langIndex + 1 < arguments.size())
        language = arguments.at(langIndex + 1);
    else
        language = OvSettings::settings()->appPreferredLanguage->get().toString();

    // A language without a file becomes empty here, which sends the choice on to the system's
    // language instead of ending it.
    if (!language.isEmpty())
        language = matchTranslationLanguage(language);
    if (language.isEmpty())
        language = matchTranslationLanguage(OvPlatformUtils::systemLocaleName());

    if (!language.isEmpty()) {
        mApplicationTranslator = new QTranslator(this);
        mApplicationTranslator->load(OvPlatformUtils::translationFilePath(QStringLiteral("pelorin_"), language));
        installTranslator(mApplicationTranslator);

        mQtGuiTranslator = new QTranslator(this);
        QString qtFile = OvPlatformUtils::translationFilePath(QStringLiteral("qt_"), language);
        // Qt's own texts may exist only for the plain language: for "pt_BR" the file for "pt_BR"
        // is tried first, then the one for "pt". If both are missing, the translator stays
        // uninstalled and the program's own texts are still translated.
        if (!QFileInfo::exists(qtFile))
            qtFile = OvPlatformUtils::translationFilePath(QStringLiteral("qt_"), language.left(2));
        if (QFileInfo::exists(qtFile)) {
            mQtGuiTranslator->load(qtFile);
            installTranslator(mQtGuiTranslator);
        } else {
            qCDebug(lcApp).noquote() << "Qt gui translation in " + language + " is not available";
        }
    } else {
        // Without any translation file the program still runs in its home language.
        language = QStringLiteral("pl");
    }

    // Changes what a default-constructed QLocale gives from here on, and with it the form of
    // numbers and dates; QLocale::system() stays as it is.
    QLocale::setDefault(QLocale(language));
    qCDebug(lcApp).noquote() << "Running application in:" << language;

    // Runs last, so whatever it does sees the chosen default locale. The preferred language above
    // is read before this call.
    OvSettings::settings()->init();
}

// Finds the translation file's code for a language, or a null string if there is none. With files
// for "fr" and "pt_BR", "fr_CA" gives "fr" by its first two letters, and "PT_br" gives "pt_BR".
QString OvApplication::matchTranslationLanguage(const QString &language)
{
    // Returned as the file spells it: file names differ by letter case here.
    const QStringList available = OvPlatformUtils::translationLanguages();
    // The full name is tried against all files before the two letters are, so a regional
    // translation wins over the plain one. A name of two letters or fewer has no second candidate,
    // and the empty text standing for it matches nothing.
    for (const QString &candidate : {language, language.length() > 2 ? language.left(2) : QString()}) {
        for (const QString &code : available) {
            if (!candidate.isEmpty() && code.compare(candidate, Qt::CaseInsensitive) == 0)
                return code;
        }
    }
    return QString();
}

// The port and its listener are made even if the port cannot be opened, so that reopenSerialPort
// has something to work on when another port name is chosen.
void OvApplication::openSerialPort()
{
    // The name and the line parameters are set while the port is closed; QSerialPort applies them
    // when it opens.
    mSerialPort = new QSerialPort(OvSettings::settings()->appPortName->get().toString(), this);
    mSerialPort->setBaudRate(QSerialPort::Baud9600);
    // XON/XOFF: the two control characters steer the flow and cannot be used as data on this line.
    mSerialPort->setFlowControl(QSerialPort::SoftwareControl);
    mSerialPort->setParity(QSerialPort::NoParity);
    mSerialPort->setDataBits(QSerialPort::Data8);
    mSerialPort->setStopBits(QSerialPort::OneStop);
    openPortReadWrite();
    // A port that is not open has no modem line up either.
    if (!mSerialPort->isOpen() || mSerialPort->pinoutSignals() == QSerialPort::NoSignal)
        qCDebug(lcApp) << "WARNING: device is not turned on";

    mPortListener = new OvPortListener(mSerialPort, this);
    connect(mSerialPort, &QSerialPort::readyRead, mPortListener, &OvPortListener::receive);
    connect(mSerialPort, &QSerialPort::aboutToClose, mPortListener, &OvPortListener::reportClose);
}

// 0 starts on the board, any other number on the desktop. A stored value that is not a number
// reads as 0 and so starts on the board.
bool OvApplication::startsInDesktopMode()
{
    return OvSettings::settings()->appStartMode->get().toInt() != 0;
}

// Keeps the same QSerialPort object, so the listener's pointer and connections stay valid and the
// line parameters set at the start are used again. Closing first matters: an open port would stay
// on the old device whatever its name says.
void OvApplication::reopenSerialPort()
{
    mSerialPort->close();
    mSerialPort->setPortName(OvSettings::settings()->appPortName->get().toString());
    openPortReadWrite();
    mPortListener->watchDsr();
}

// A failure is only logged: the program runs on without the device.
void OvApplication::openPortReadWrite()
{
    if (mSerialPort->open(QIODevice::ReadWrite))
        qCDebug(lcApp) << "port open OK";
    else
        qCDebug(lcApp) << "port open failed" << mSerialPort->errorString();
}

// Builds everything that needs the window, then blocks in the event loop until quit. The order of
// the steps matters, because later objects are given parts of earlier ones.
int OvApplication::exec(const QString &fileToImport)
{
    // The library scans its folders as soon as the board has made it: the
    // threads that help it start now, while the window is made.
    OvFeaturesComputingThread::prepareHelpers();
    // In kilobytes, so 100 MB; Qt's default is 10 MB.
    QPixmapCache::setCacheLimit(102400);

    // The icon database lists the pages visited, and the offline storage
    // holds what sites keep: the folder is the user's alone.
    const QString webDatabases = OvSettings::userDataDirectory() + "/web-databases";
    // Made before the path is handed to WebKit, which might otherwise create the folder itself
    // with ordinary rights.
    OvFileSystemUtils::makePrivateFolder(webDatabases);
    QWebSettings::setIconDatabasePath(webDatabases);
    QWebSettings::setOfflineStoragePath(webDatabases);

    // Scripts reach the clipboard only on the pages of widgets and of the
    // editor, which switch it on for their own page, never for every page.
    QWebSettings *web = QWebSettings::globalSettings();
    // The global settings are the defaults for each page; a page that sets an attribute of its own
    // overrides them.
    web->setAttribute(QWebSettings::JavaEnabled, true);
    web->setAttribute(QWebSettings::PluginsEnabled, true);
    web->setAttribute(QWebSettings::LocalStorageEnabled, true);
    web->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, true);
    web->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, true);
    web->setAttribute(QWebSettings::DnsPrefetchEnabled, true);

    mainWindow = new OvMainWindow(nullptr, Qt::FramelessWindowHint);
    mainWindow->setAttribute(Qt::WA_NativeWindow);
    // The standard key sets all of the platform's shortcuts for the action, which can be more than
    // one, such as Ctrl+Insert beside Ctrl+C.
    mainWindow->actionCopy->setShortcuts(QKeySequence::Copy);
    mainWindow->actionPaste->setShortcuts(QKeySequence::Paste);
    mainWindow->actionCut->setShortcuts(QKeySequence::Cut);

    if (OvBrand::brandFlag) {
        // Translates first and replaces the name afterwards: the translations are looked up by the
        // source text with "Tremando" in it, and a text changed before the lookup would not be
        // found. Untranslated, "Hide Tremando" becomes "Hide Kestrano Digital".
        const auto branded = [](const char *text) {
            return QCoreApplication::translate("MainWindow", text)
                .replace(QLatin1String("Tremando"), QLatin1String("Kestrano Digital"));
        };
        const QString menuText = branded("Tremando");
        for (QToolButton *button : {mainWindow->boardMenuButton, mainWindow->webMenuButton, mainWindow->documentMenuButton}) {
            if (button)
                button->setText(menuText);
        }
        mainWindow->setWindowTitle(menuText);
        mainWindow->actionHideApplication->setText(branded("Hide Tremando"));
        mainWindow->actionHideApplication->setToolTip(branded("Hide Tremando Application"));
    }

    // Qt calls the slots of a signal in the order they were connected. Connecting the mode
    // switches here puts them ahead of the changeToSplit1 connections on the same buttons further
    // down.
    connectModeButtons();
    connect(mainWindow->actionQuit, &QAction::triggered, this, &OvApplication::closing);
    connect(mainWindow, &OvMainWindow::closeEvent_Signal, this, &OvApplication::closeEvent);

    stylusPalettes.clear();
    for (int i = 0; i < OvSettings::splitUserCount; ++i)
        stylusPalettes << nullptr;

    boardController = new OvBoardController(mainWindow);
    // Needs the finished board controller, and is installed before init so that code run from
    // there already finds the services.
    mBoardServices = new OvApplicationBoardServices(boardController, this);
    OvBoardServices::install(mBoardServices);
    boardController->init();

    webController = new OvWebController(mainWindow);

    documentController = new OvDocumentController(mainWindow);
    // Sent only after the static documentController pointer is set, so the palettes can use it
    // when they are told.
    boardController->paletteManager()->notifyDocumentControllerReady();

    // Takes its views and the right palette from the board controller, so the board must have been
    // made and initialised by now.
    applicationController = new OvApplicationController(boardController->controlView(), boardController->displayView(),
                                                        mainWindow, staticMemoryCleaner,
                                                        boardController->paletteManager()->rightPalette());

    OvDrawingController::drawingController(0)->setStylusTool(0);

    OvBoardPaletteManager *palettes = boardController->paletteManager();
    connect(applicationController, &OvApplicationController::mainModeChanged, palettes,
            &OvBoardPaletteManager::slot_changeMainMode);
    connect(applicationController, &OvApplicationController::desktopMode, palettes,
            &OvBoardPaletteManager::slot_changeDesktopMode);
    connect(applicationController, &OvApplicationController::setDefaultColors, boardController,
            &OvBoardController::setDefaultColorIndex);
    connect(applicationController, &OvApplicationController::defaultzoomandposition, boardController,
            &OvBoardController::stylusToolDoubleClicked);

    // connectModeButtons leaves the desktop buttons out because they go straight to the
    // application controller, which exists only now. The second connection freezes the board's W3C
    // widgets after the switch.
    for (QToolButton *button : {mainWindow->boardDesktopButton, mainWindow->webDesktopButton, mainWindow->documentDesktopButton}) {
        connect(button, &QToolButton::clicked, applicationController, &OvApplicationController::showDesktop);
        connect(button, &QToolButton::clicked, this, &OvApplication::stopScript);
    }
    connect(mainWindow->actionHideApplication, &QAction::triggered, mainWindow, &QWidget::showMinimized);
    mPreferencesController = new OvPreferencesController(mainWindow);
    connect(mainWindow->actionPreferences, &QAction::triggered, mPreferencesController, &OvPreferencesController::show);
    connect(mainWindow->actionPelorinEditor, &QAction::triggered, applicationController,
            &OvApplicationController::showPelorinEditor);
    connect(mainWindow->actionCalibration, &QAction::triggered, applicationController,
            &OvApplicationController::runCalibrateApp);
    connect(mainWindow->actionCheckUpdate, &QAction::triggered, applicationController,
            &OvApplicationController::checkUpdateRequest);

    OvSettings *settings = OvSettings::settings();
    // The settings signal only later changes, so the stored values are applied by hand once. The
    // web controller exists by now, so the position reaches its tabs as well.
    toolBarDisplayTextChanged(settings->appToolBarDisplayText->get());
    toolBarPositionChanged(settings->appToolBarPositionedAtTop->get());

    const bool useMultiScreen = settings->appUseMusliscreenMode->get().toBool();
    // setChecked does not emit triggered, so this only shows the stored value; setupScreens below
    // acts on it.
    mainWindow->actionMultiScreen->setChecked(useMultiScreen);
    connect(mainWindow->actionMultiScreen, &QAction::triggered, applicationController,
            &OvApplicationController::useMultiScreen);
    connect(mainWindow->actionWidePageSize, &QAction::triggered, boardController, &OvBoardController::setWidePageSize);
    connect(mainWindow->actionWidePageSize_16_10, &QAction::triggered, boardController,
            &OvBoardController::setWidePageSize16_10);
    connect(mainWindow->actionRegularPageSize, &QAction::triggered, boardController,
            &OvBoardController::setRegularPageSize);
    connect(mainWindow->actionCut, &QAction::triggered, applicationController, &OvApplicationController::actionCut);
    connect(mainWindow->actionCopy, &QAction::triggered, applicationController, &OvApplicationController::actionCopy);
    connect(mainWindow->actionPaste, &QAction::triggered, applicationController, &OvApplicationController::actionPaste);

    // Leaving the board returns it to one user. These connections follow the
    // mode switches of the same buttons, so the mode has changed already.
    for (QToolButton *button : {mainWindow->boardPresentationButton, mainWindow->webPresentationButton,
                                mainWindow->documentPresentationButton, mainWindow->boardDesktopButton,
                                mainWindow->boardWebButton, mainWindow->webWebButton, mainWindow->documentWebButton,
                                mainWindow->boardDocumentButton, mainWindow->webDocumentButton,
                                mainWindow->documentDocumentButton}) {
        if (button)
            connect(button, &QToolButton::clicked, applicationController, &OvApplicationController::changeToSplit1);
    }
    connect(mainWindow->actionSplit1, &QAction::triggered, applicationController,
            &OvApplicationController::changeToSplit1);
    connect(mainWindow->actionSplit2, &QAction::triggered, applicationController,
            &OvApplicationController::changeToSplit2);
    connect(mainWindow->actionSplit3, &QAction::triggered, applicationController,
            &OvApplicationController::changeToSplit3);
    connect(mainWindow->actionSplit4, &QAction::triggered, applicationController,
            &OvApplicationController::changeToSplit4);

    applicationController->setupScreens(useMultiScreen);
    boardController->setupLayout();

    // Opened once screens and layout are set up, but before the first mode is shown.
    if (!fileToImport.isEmpty())
        applicationController->openFile(fileToImport);

    if (startsInDesktopMode())
        applicationController->showDesktop(false);
    else
        applicationController->showBoard();

    // The signals below report only later changes, so the first state is set by hand. The number
    // passed has no effect: the screens are counted anew inside.
    onScreenCountChanged(1);
    connect(this, &QGuiApplication::screenAdded, this, [this] { onScreenCountChanged(screens().count()); });
    connect(this, &QGuiApplication::screenRemoved, this, [this] { onScreenCountChanged(screens().count()); });

    mSplashScreen->hide();

    // The listener has existed since the constructor, but the display manager comes with the
    // application controller, so a wake-up sent before this point is not acted on.
    connect(mPortListener, &OvPortListener::wakeUp, applicationController->displayManager(),
            &OvDisplayManager::unBlackout);

    return QApplication::exec();
}

// The slots are this object's own, as exec calls this before the application controller exists;
// they read the static pointer only when a button is clicked.
void OvApplication::connectModeButtons()
{
    OvMainWindow *w = mainWindow;
    connect(w->boardBoardAction, &QAction::triggered, this, &OvApplication::showBoard);
    for (QToolButton *button : {w->boardBoardButton, w->webBoardButton, w->documentBoardButton})
        connect(button, &QToolButton::clicked, this, &OvApplication::showBoard);
    for (QToolButton *button : {w->boardPresentationButton, w->webPresentationButton, w->documentPresentationButton})
        connect(button, &QToolButton::clicked, this, &OvApplication::showPresentation);
    for (QToolButton *button : {w->boardWebButton, w->webWebButton, w->documentWebButton})
        connect(button, &QToolButton::clicked, this, &OvApplication::showInternet);
    for (QToolButton *button : {w->boardDocumentButton, w->webDocumentButton, w->documentDocumentButton})
        connect(button, &QToolButton::clicked, this, &OvApplication::showDocument);
}

// The application controller goes first because it was made with the board's views, and the board
// services go last so that they are still there while the controllers are destroyed. Each pointer
// is cleared, so handlers that check it do nothing afterwards and a second call deletes nothing.
void OvApplication::cleanup()
{
    delete applicationController;
    applicationController = nullptr;
    delete boardController;
    boardController = nullptr;
    delete webController;
    webController = nullptr;
    delete documentController;
    documentController = nullptr;
    delete mBoardServices;
    mBoardServices = nullptr;
}

// Reached from the quit action and from the window's close signal. It deletes nothing: quit only
// lets exec return.
void OvApplication::closing()
{
    if (boardController)
        boardController->closing();
    if (applicationController)
        applicationController->closing();
    if (webController)
        webController->closing();
    OvSettings::settings()->closing();
    if (mainWindow) {
        // The board's tool bar stands for all of them, since toolBarPositionChanged puts them into
        // the same area. This also records a bar the user has moved.
        OvSettings::settings()->appToolBarPositionedAtTop->set(
            mainWindow->toolBarArea(mainWindow->boardToolBar) == Qt::TopToolBarArea);
    }
    quit();
}

// Leaves the event as it came, neither accepted nor ignored here.
void OvApplication::closeEvent(QCloseEvent *event)
{
    Q_UNUSED(event);
    closing();
}

void OvApplication::handleOpenMessage(const QString &message)
{
    qCDebug(lcApp) << "received message" << message;
    if (message == olvanePing) {
        qCDebug(lcApp) << "received ping";
        return;
    }
    // Any process of the user can send a message: it is only ever a file to import.
    const QFileInfo file(message);
    // A relative path would be resolved against this process's working folder, not the sender's,
    // so it is dropped, as are folders and files that do not exist.
    if (!file.isAbsolute() || !file.isFile())
        return;
    qCDebug(lcApp) << "importing file" << message;
    if (applicationController)
        applicationController->openFile(message);
}

// Acts beside the normal handling and swallows nothing itself: each event goes on to the base
// class.
bool OvApplication::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    // macOS sends this when the user opens a file with the program. Before exec has made the
    // controller it has no effect.
    case QEvent::FileOpen:
        if (applicationController)
            applicationController->openFile(static_cast<QFileOpenEvent *>(event)->file());
        break;
    // Qt sends this to the application and not to a widget, so the view cannot see it by itself
    // and is told from here.
    case QEvent::TabletLeaveProximity:
        if (boardController && boardController->controlView())
            boardController->controlView()->forceInputDeviceRelease();
        break;
    // Multiple selection does not outlast a switch to another program: it is off whenever this one
    // becomes active again.
    case QEvent::ApplicationActivate:
        if (boardController && boardController->controlView())
            boardController->controlView()->setMultipleSelectionEnabled(false);
        break;
    default:
        break;
    }
    return QApplication::eventFilter(watched, event);
}

void OvApplication::showBoard()
{
    if (boardController)
        boardController->paletteManager()->splitModePalette()->drawingStarted = false;
    applicationController->showBoard();
    if (boardController)
        boardController->paletteManager()->featuresWidget()->showRootFolder();
}

void OvApplication::showPresentation()
{
    if (boardController)
        boardController->paletteManager()->featuresWidget()->showRootFolder();
    applicationController->showPresentation();
}

void OvApplication::showInternet()
{
    applicationController->showInternet(true);
    if (webController)
        webController->showTabAtTop(true);
    if (boardController)
        boardController->paletteManager()->featuresWidget()->showBookmarksFolder();
    stopScript();
}

void OvApplication::showDocument()
{
    applicationController->showDocument();
    startScript();
}

void OvApplication::startScript()
{
    if (boardController)
        boardController->freezeW3CWidgets(false);
}

void OvApplication::stopScript()
{
    if (boardController)
        boardController->freezeW3CWidgets(true);
}

// addToolBar moves a bar that is already in the window. The break after the three mode bars puts
// the split bar on a line of its own.
void OvApplication::toolBarPositionChanged(const QVariant &topOrBottom)
{
    if (!mainWindow)
        return;
    const Qt::ToolBarArea area = topOrBottom.toBool() ? Qt::TopToolBarArea : Qt::BottomToolBarArea;
    mainWindow->addToolBar(area, mainWindow->boardToolBar);
    mainWindow->addToolBar(area, mainWindow->webToolBar);
    mainWindow->addToolBar(area, mainWindow->documentToolBar);
    mainWindow->addToolBarBreak(area);
    mainWindow->addToolBar(area, mainWindow->splitToolBar);
    if (webController)
        webController->showTabAtTop(topOrBottom.toBool());
}

void OvApplication::toolBarDisplayTextChanged(const QVariant &display)
{
    if (!mainWindow)
        return;
    // The sheets differ in the pressed background: here the grey ends at 70 percent of the height,
    // about 41 of 58 pixels, and the rest is transparent, which leaves the text under the icon
    // without it. The other sheet fills the whole button.
    static const QString withText = QStringLiteral(
        "QToolBar QToolButton{margin: 4px;margin-left: 0px;margin-right: 0px;padding: 0px;border: none;height: 58px;"
        "color: white;} QToolBar QToolButton:pressed{margin: 4px;margin-left: 0px;margin-right: 0px;padding: 0px;"
        "border-bottom: 20px;height: 58px;color: white;background-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        "stop:0 #404040, stop: 0.70 #404040, stop: 0.71 rgba(255,255,255,0), stop:1 rgba(255,255,255,0));}");
    static const QString iconsOnly = QStringLiteral(
        "QToolBar QToolButton{margin: 4px;margin-left: 0px;margin-right: 0px;padding: 0px;border: none;height: 58px;"
        "color: white;} QToolBar QToolButton:pressed{margin: 4px;margin-left: 0px;margin-right: 0px;padding: 0px;"
        "border-bottom: 20px;height: 58px;color: white;background-color: #404040;}");
    const bool text = display.toBool();
    const Qt::ToolButtonStyle style = text ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (QToolButton *button : qAsConst(mainWindow->toolBarButtons)) {
        button->setToolButtonStyle(style);
        button->setStyleSheet(text ? withText : iconsOnly);
    }
    // The bars get the style as well, for the buttons Qt makes itself from a bar's actions.
    for (QToolBar *bar : {mainWindow->boardToolBar, mainWindow->webToolBar, mainWindow->documentToolBar, mainWindow->splitToolBar})
        bar->setToolButtonStyle(style);
}

void OvApplication::onScreenCountChanged(int count)
{
    Q_UNUSED(count);
    // A temporary manager, used only to count the screens; it is not the one the application
    // controller holds.
    OvDisplayManager displays;
    mainWindow->actionMultiScreen->setEnabled(displays.numScreens() > 1);
}

void OvApplication::showMessage(const QString &message, bool showSpinningWheel)
{
    if (applicationController)
        applicationController->showMessage(message, showSpinningWheel);
}

void OvApplication::setDisabled(bool disable)
{
    if (boardController)
        boardController->setDisabled(disable);
}

void OvApplication::loadUrl(const QString &url)
{
    // fromUserInput completes what a user would type: a bare host name gets the http scheme, and
    // text it cannot read gives an empty URL.
    if (webController)
        webController->loadUrl(QUrl::fromUserInput(url));
}

// Decides by the beginning of the text alone, with letter case: whatever lacks these three
// prefixes counts as from the web, and so does an empty text.
bool OvApplication::isFromWeb(const QString &url)
{
    return !(url.startsWith(QLatin1String("olvaneTool://")) || url.startsWith(QLatin1String("file://"))
             || url.startsWith(QLatin1Char('/')));
}

QString OvApplication::urlFromHtml(const QString &html)
{
    // The leading colons pick the free function; without them the name would find this method,
    // which would call itself without end.
    return ::urlFromHtml(html);
}
