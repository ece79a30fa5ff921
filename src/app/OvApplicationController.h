#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

class QFrame;
class QToolBar;
class QWidget;
class OvBoardController;
class OvBoardView;
class OvDesktopAnnotationController;
class OvDisplayManager;
class OvDockPalette;
class OvDocumentController;
class OvDocumentProxy;
class OvGraphicsScene;
class OvMainWindow;
class OvScreenMirror;
class OvWebController;

// The one place that knows the main mode (board, web, documents, editor,
// presentation) and whether the desktop layer is up. Every mode switch goes
// through it: it shows the mode's toolbar, puts the mode's widget into the
// main window and tells the program by mainModeChanged and desktopMode. It
// also routes cut, copy and paste and status messages to the current mode,
// imports files handed to the program, keeps the display screens' views and
// switches the board between one and four split users.
class OvApplicationController : public QObject
{
    Q_OBJECT

public:
    enum MainMode { Board = 0, Internet = 1, Document = 2, Tutorial = 3, PelorinEditor = 4, Presentation = 6 };
    Q_ENUM(MainMode)

    OvApplicationController(OvBoardView *controlView, OvBoardView *displayView, OvMainWindow *mainWindow,
                            QObject *parent, OvDockPalette *rightPalette);
    ~OvApplicationController() override;

    void setupScreens(bool useMultiScreen);

    void showBoard();
    void showInternet(bool openBrowser);
    void showDocument();
    void showPresentation();

    void mirroring(bool on);
    void setMirrorSourceWidget(QWidget *widget);
    void adjustDisplayView();
    void blackout();
    void showMessage(const QString &message, bool showSpinningWheel = false);
    void openFile(const QString &path);
    void closing();
    void storeScrollPosition(int horizontal, int vertical);
    int controlViewHorizontalScroll() const { return mControlViewHorizontalScroll; }
    int controlViewVerticalScroll() const { return mControlViewVerticalScroll; }

    // The contents of the "*.js" files of "widget-inline-js" beside the program, sorted.
    QStringList widgetInlineJavaScripts() const;

    // A separator line for a toolbar of the given orientation.
    static QFrame *createToolBarSeparator(QWidget *parent, Qt::Orientation orientation);

    // Where a captured picture goes on a page of the given nominal size: its
    // scale factor, fitting it into the page at the board's scale (in page
    // mode only as wide as the page), and the position the board puts it at.
    struct CapturedPlacement
    {
        qreal scaleFactor = 1;
        QPointF position;
    };
    static CapturedPlacement placeCapturedPixmap(const QSize &pixmap, const QSize &page, qreal systemScaleFactor,
                                                 bool pageMode);

    OvDisplayManager *displayManager() const { return mDisplayManager; }
    OvDesktopAnnotationController *desktopAnnotationController() const { return mDesktopAnnotationController; }
    MainMode mainMode() const { return mMainMode; }
    bool isShowingDesktop() const { return mIsShowingDesktop; }

    // Split users minus one (0 to 3); the split switches set it.
    static int splitMode;

    // The user (0 to splitMode) whose strip of the primary screen holds
    // x + offset. Board views pass offset 0; the page scene passes half the
    // primary screen's width, its coordinates being centred on the page.
    static int userIndexAt(int x, int offset);
    static int userIndexAt(qreal x, qreal offset);

signals:
    void mainModeChanged(OvApplicationController::MainMode mode);
    void desktopMode(bool on);
    void setDefaultColors();
    void defaultzoomandposition(int tool);

public slots:
    void addCapturedPixmap(const QPixmap &pixmap, bool pageMode, const QUrl &sourceUrl = QUrl());
    void addCapturedEmbedCode(const QString &embedCode);
    void screenLayoutChanged();
    void showDesktop(bool keepFrontProcess = false);
    void hideDesktop();
    void useMultiScreen(bool use);
    void actionCut();
    void actionCopy();
    void actionPaste();
    void showPelorinEditor();
    void checkUpdateRequest();
    void checkUpdateAtLaunch();
    void runCalibrateApp();

    // The number of split users: one to four.
    void changeToSplit1();
    void changeToSplit2();
    void changeToSplit3();
    void changeToSplit4();

private:
    void changeToSplit(int target);
    void updateModeButtons();
    void showPagesOnPreviousViews(int count, OvDocumentProxy *document);
    void setActiveSceneRenderTarget(int target);
    // Shows that one of the four toolbars (none for null) and hides the others.
    void showOnlyToolBar(QToolBar *shown);
    bool isApplicationClosing() const;
    // Cut, copy or paste in the current mode's controller; other modes have none.
    void routeClipboardAction(void (OvBoardController::*board)(), void (OvDocumentController::*documents)(),
                              void (OvWebController::*web)());

    OvMainWindow *mMainWindow;
    OvBoardView *mControlView;
    OvBoardView *mDisplayView;
    OvDisplayManager *mDisplayManager = nullptr;
    OvDesktopAnnotationController *mDesktopAnnotationController = nullptr;
    QList<OvBoardView *> mPreviousViews;
    OvGraphicsScene *mBlackScene = nullptr;
    OvScreenMirror *mMirror = nullptr;
    MainMode mMainMode = Board;
    bool mIsShowingDesktop = false;
    int mControlViewHorizontalScroll = 0;
    int mControlViewVerticalScroll = 0;
};
