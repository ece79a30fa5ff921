#pragma once

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAction;
class QCloseEvent;
class QSerialPort;
class QSplashScreen;
class QToolBar;
class QToolButton;
class QTranslator;
class QUndoStack;
class OvApplicationBoardServices;
class OvApplicationController;
class OvBoardController;
class OvDocumentController;
class OvMainWindow;
class OvPortListener;
class OvPreferencesController;
class OvSingleInstance;
class OvStylusPalette;
class OvWebController;

// The process's single application object: one instance per user and brand,
// the start-up and shut-down sequence, the process-wide objects through which
// the subsystems reach each other, and the event filter of the whole program.
class OvApplication : public QApplication
{
    Q_OBJECT

public:
    // id keys the single instance: a later start with the same id reaches this one.
    OvApplication(const QString &id, int &argc, char **argv);
    ~OvApplication() override;

    // Builds the main window and the controllers, imports fileToImport when
    // given and runs the event loop; returns its exit code.
    int exec(const QString &fileToImport = QString());
    // Deletes the controllers once the event loop has returned.
    void cleanup();

    // The single-instance channel: sending to a running instance and listening.
    bool sendMessage(const QString &message, int timeoutMs);
    bool initialize();

    static OvApplication *application();
    bool isVerbose() const { return mIsVerbose; }

    static void showMessage(const QString &message, bool showSpinningWheel = false);
    static void setDisabled(bool disable);
    static void loadUrl(const QString &url);
    static bool isFromWeb(const QString &url);
    static QString urlFromHtml(const QString &html);

    // Toolbar decoration: the height of the board toolbar, the pop-up menus of
    // the menu and split buttons (a button that has a menu keeps it), and a
    // spacer before an action (a negative width takes all free room).
    static int toolBarHeight();
    static void decorateActionMenu(QToolButton *button);
    static void decorateSplitMenu(QToolButton *button);
    static void insertSpaceToToolbarBeforeAction(QToolBar *toolBar, QAction *action, int width);

    // App/StartMode as a number: any but 0 starts in desktop mode; an empty
    // or non-numeric value counts as 0, the board.
    static bool startsInDesktopMode();

    // Reopens the active-shelf port under the name now configured.
    void reopenSerialPort();

    // The code of the translation file for the language (letter case
    // ignored), else that of its two-letter prefix, else an empty text.
    static QString matchTranslationLanguage(const QString &language);

    // The presence message of the single-instance protocol.
    static const QString olvanePing;
    // The one undo stack of the program; every page change is pushed here.
    static QPointer<QUndoStack> undoStack;
    // Parent of the singletons and the application controller; deleted last.
    static QObject *staticMemoryCleaner;
    // Null until the application creates them, null again once deleted.
    static OvMainWindow *mainWindow;
    static OvBoardController *boardController;
    static OvWebController *webController;
    static OvDocumentController *documentController;
    static OvApplicationController *applicationController;
    // The split users' stylus palettes, filled by the board's palette manager.
    static QList<OvStylusPalette *> stylusPalettes;

signals:
    void messageReceived(const QString &message);

public slots:
    void showBoard();
    void showPresentation();
    void showInternet();
    void showDocument();
    void startScript();
    void stopScript();
    void toolBarPositionChanged(const QVariant &topOrBottom);
    void toolBarDisplayTextChanged(const QVariant &display);
    void closeEvent(QCloseEvent *event);
    void handleOpenMessage(const QString &message);
    void closing();
    void onScreenCountChanged(int count);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadTranslations(const QStringList &arguments);
    void openSerialPort();
    void openPortReadWrite();
    void connectModeButtons();

    OvSingleInstance *mSingleInstance = nullptr;
    // What the scene and storage reach of the board and the application.
    OvApplicationBoardServices *mBoardServices = nullptr;
    QSplashScreen *mSplashScreen = nullptr;
    QSerialPort *mSerialPort = nullptr;
    OvPortListener *mPortListener = nullptr;
    OvPreferencesController *mPreferencesController = nullptr;
    QTranslator *mApplicationTranslator = nullptr;
    QTranslator *mQtGuiTranslator = nullptr;
    bool mIsVerbose = false;
};
