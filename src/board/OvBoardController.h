#pragma once

#include "app/OvMimeType.h"
#include "board/eItemActionType.h"
#include "documents/OvDocumentContainer.h"
#include "library/OvFeature.h"
#include "scene/OvItemEnums.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QUuid>

class QAbstractButton;
class QAction;
class QGraphicsItem;
class QHBoxLayout;
class QMimeData;
class QResizeEvent;
class QToolButton;
class QWidget;
class OvActionPalette;
class OvBoardPaletteManager;
class OvBoardView;
class OvDocumentNavigator;
class OvCreateLinkPalette;
class OvGraphicsItem;
class OvGraphicsMediaItem;
class OvGraphicsScene;
class OvGraphicsWidgetItem;
class OvItem;
class OvMainWindow;
class OvMessageWindow;
class OvPageReadAhead;
class OvShapeFactory;
class OvToolWidget;

// The interactive board: the document it shows and the page of it that both
// board views show, the moves between pages and the page operations, zoom
// and scrolling of the control view, each split user's ink colours, the
// page backgrounds, the board toolbar with the controls of every split
// user, the status messages of the board, and the content that reaches the
// page from outside it: addresses dropped, pasted or asked for, downloaded
// content by its kind, the clipboard, copies of items, captures and widgets
// moved off the page.
// Not done yet: the tools of the library.
class OvBoardController : public OvDocumentContainer
{
    Q_OBJECT

public:
    explicit OvBoardController(OvMainWindow *mainWindow);
    ~OvBoardController() override;

    // Views, toolbar and wiring, then the document last used (a new one
    // when there is none); run once right after construction.
    void init();
    void setupViews();
    void setupLayout();
    // Keeps the control view at the aspect ratio of the display screen; a
    // null rectangle takes the whole board.
    void letterboxToDisplay(const QRect &displayRect);
    // The page number users read for the page shown.
    int displayedPageNumber() const;
    // Shut-down: the undo history is freed and the page shown is saved.
    void closing();

    OvGraphicsScene *activeScene() const;
    int activeSceneIndex() const { return mActiveSceneIndex; }
    OvBoardPaletteManager *paletteManager() const { return mPaletteManager; }
    OvBoardView *controlView() const { return mControlView; }
    OvBoardView *displayView() const { return mDisplayView; }
    // The widget that holds the control view ("ovBoardControlContainer").
    QWidget *controlContainer() const { return mControlContainer; }
    QSize controlViewportSize() const;
    QSize displayViewportSize() const;
    QRectF controlGeometry() const;

    // The strip of page thumbnails that regenerateThumbnails asks.
    void setNavigator(OvDocumentNavigator *navigator);
    OvDocumentNavigator *navigator() const;

    // The control view's horizontal scale over the system scale factor;
    // 1 without a control view.
    qreal currentZoom() const;
    // Draws and restyles the split users' shapes.
    OvShapeFactory *shapeFactory() const { return mShapeFactory; }

    // Page units to screen pixels; always 1 here.
    qreal systemScaleFactor() const { return mSystemScaleFactor; }

    // The current ink colours of split user (0 to 3) for dark and light
    // pages. A pen colour set equal to the one kept emits nothing; marker
    // colours emit nothing.
    QColor penColorOnDarkBackground(int user) const;
    QColor penColorOnLightBackground(int user) const;
    QColor markerColorOnDarkBackground(int user) const;
    QColor markerColorOnLightBackground(int user) const;
    void setPenColorOnDarkBackground(const QColor &color, int user);
    void setPenColorOnLightBackground(const QColor &color, int user);
    void setMarkerColorOnDarkBackground(const QColor &color, int user);
    void setMarkerColorOnLightBackground(const QColor &color, int user);

    // Pages. activateDocumentScene is the one road by which the board shows
    // another page: the page left is written when modified, its undo history
    // is freed, and the page entered is shown on both views.
    void activateDocumentScene(OvDocumentProxy *document, int pageIndex, bool forceReload = false,
                               bool onImport = false);
    void activateScene(int index);
    // Writes the page shown when it is modified (into the target document,
    // else the selected one), and its thumbnail.
    void saveActiveScene(OvDocumentProxy *target = nullptr);
    void saveViewCenter();
    void duplicateScene(int index);
    void deleteScene(int index);
    void moveScene(int source, int target);
    // Changes the page shown to that size; false when it had that size.
    bool applyPageSize(const QSize &size);
    void updatePageSizeActions();
    void regenerateThumbnails();
    // A page another part of the program made in the shown document (an
    // import going on behind the board): the strip shows it, and the
    // counter and the page buttons count it.
    void showInsertedPage(int index);

    // The view state of the page shown: stored when a page is left,
    // restored (its scroll positions) when it is shown again.
    void saveViewState();
    void restoreViewState();

    void updateActionStates();
    // Shows or hides the spotlight mask on the page.
    bool isCacheEnabled() const { return mCacheEnabled; }
    void setCacheEnabled(bool enabled);
    void notifyPageChanged();
    void showMetadata(const QMap<QString, QString> &metadata);
    // Switches the items of every page of the document shown between
    // movable and fixed.
    void setAllPagesInteraction(bool enabled);
    // Shows the page at its opening view (openingViewCenter).
    void recenterControlView();
    // Where the control view opens a page at its zoom: the scene origin, or
    // for a page taller than the view the point that puts the page's top at
    // the view's top.
    QPointF openingViewCenter() const;

    // Toolbar of the board and the controls of every split user.
    void setupToolbar();
    // The toolbar's texts and icon sizes for the control screen: full texts
    // on one wider than 1399 pixels, else short ones.
    void setToolbarTexts();
    void setToolbarTexts(int controlScreenWidth);
    QString elideToolbarText(const QString &text, int width) const;
    // The split users beside user 0 with controls of their own.
    int userToolbarControlCount() const { return qMax(0, mUserControls.size() - 1); }
    void addUserToolbarControls(int count);
    void removeUserToolbarControls(int count);
    // Whether the drawing-palette button of that split user is checked.
    bool isUserDrawingButtonChecked(int user) const;
    // The stylus-palette button of that split user on the split toolbar;
    // null for a user without one.
    QToolButton *userStylusButton(int user) const;

    // A copy of a board item on the page shown, 20 units lower right of it,
    // selected and unlocked, as one undo step. Pictures, drawings, widgets
    // and media are made again from their source, groups member by member,
    // anything else is copied as it is. Media go through the download queue
    // when asked (throughQueue): the copy comes later and the result is null.
    OvGraphicsItem *duplicateItem(OvItem *item, bool throughQueue, eItemActionType actionType);

    // Wraps an address, or the HTML when given, into a generated W3C widget
    // placed at pos; nothing when no package could be written.
    void addLinkToPage(QString url, const QSize &size, const QPointF &pos, const QString &html);
    // Unpacks a zipped widget package into a temporary folder removed at
    // exit; the package's URL, empty when it cannot be unpacked.
    static QUrl expandWidgetToTempDir(const QByteArray &data, const QString &extension);

    // The two texts of the board's group button.
    const QString groupButtonText;
    const QString ungroupButtonText;

public slots:
    void showMessage(const QString &message, bool showSpinningWheel = false);
    void hideMessage();
    void setDisabled(bool disable);
    // Frees the items only the undo history keeps alive, then empties it.
    void ClearUndoStack();
    void undoRedoStateChange(bool canUndo);
    void selectionChanged();
    void documentWillBeDeleted(OvDocumentProxy *document);
    void documentSceneChanged(OvDocumentProxy *document, int index);
    void boardViewResized(QResizeEvent *event);
    void show();
    void hide();
    void showDocumentsDialog();
    void libraryDialogClosed(int result);
    void blackout();
    void showKeyboard(bool show);
    // Shows or hides the podcast recording palette, once podcasts were used.
    void togglePodcast(bool checked);
    void startScript();
    void stopScript();
    void groupButtonClicked();
    void lastWindowClosed();

    // Pages.
    void previousScene();
    void nextScene();
    void firstScene();
    void lastScene();
    // A new empty page after the page shown.
    void addScene();
    // A copy of another page, of this or another document, after the page shown.
    void addScene(OvDocumentProxy *document, int sceneIndex, bool replaceActiveIfEmpty = false);
    void addScene(OvGraphicsScene *scene, bool replaceActiveIfEmpty = false);
    // Duplicates the page shown, in board mode.
    void duplicateScene();
    void clearScene();
    void clearSceneItems();
    void clearSceneAnnotation();
    void clearSceneBackground();
    void setWidePageSize(bool checked);
    void setWidePageSize16_10(bool checked);
    void setRegularPageSize(bool checked);

    // Zoom and scrolling of the control view; the display view follows.
    void zoomIn(QPointF scenePoint = QPointF());
    void zoomOut(QPointF scenePoint = QPointF());
    void zoom(qreal ratio, QPointF scenePoint);
    void zoomRestore();
    void centerRestore();
    void centerOn(QPointF scenePoint = QPointF());
    void handScroll(qreal dx, qreal dy);

    // Colours, backgrounds and tools.
    void setColorIndex(int colorIndex, int splitNumber);
    void setDefaultColorIndex();
    QColor inferOpposite(const QColor &candidate, char tool);
    void colorPaletteChanged(int splitNumber);
    void changeBackground(bool isDark, OvPageBackground pageBackground);
    void setImageBackground(int disposition);
    void centerImageBackground();
    void adjustImageBackground();
    void mosaicImageBackground();
    void fillImageBackground();
    void extendImageBackground();
    void updateBackgroundActionsState(bool isDark, OvPageBackground pageBackground);
    void stylusToolChanged(int tool, int splitNumber);
    void setToolCursor(int tool, int splitNumber);
    void stylusToolDoubleClicked(int tool);

    // Content intake. Every address that reaches the board comes here: tools
    // are placed at once, local pictures, widgets and links read at once,
    // other local files and web addresses go through the download queue;
    // each ends in downloadFinished. Only http and https reach the network.
    void downloadURL(const QUrl &url, const QString &contentSourceUrl = QString(), const QPointF &position = QPointF(),
                     const QSize &size = QSize(), bool isBackground = false, bool internalData = false,
                     int disposition = 0);
    // Places content by its kind on the page shown; the item placed, or null
    // when none was placed as one item (failures, tools, PDF pages, links).
    OvItem *downloadFinished(bool pSuccess, QUrl sourceUrl, QUrl contentUrl, QString pHeader, QByteArray pData,
                             QPointF pPos, QSize pSize, bool isSyncOperation = true, bool isBackground = false,
                             bool internalData = false, eItemActionType actionType = eItemActionType_None,
                             int disposition = 0);
    // Stores a W3C widget package in the document and places it; null when
    // it cannot be stored.
    OvGraphicsWidgetItem *addW3cWidget(const QUrl &pUrl, const QPointF &pos);
    // A media item for a local file, copied into the document first when
    // asked (bUseSource); null when none could be made.
    OvGraphicsMediaItem *addVideo(const QUrl &pUrl, bool startPlay, const QPointF &pos, bool bUseSource = false);
    OvGraphicsMediaItem *addAudio(const QUrl &pUrl, bool startPlay, const QPointF &pos, bool bUseSource = false);

    // Dropped or pasted content onto the page shown, at the scene point.
    void processMimeData(const QMimeData *mimeData, const QPointF &position,
                         eItemActionType actionType = eItemActionType_None);
    void cut();
    void copy();
    void paste();

    // A picture of that part of the page shown (scene coordinates) goes to
    // the palette manager's add-item choice.
    void grabScene(const QRectF &sceneRect);
    // Makes a tool window of a copy of the widget item; the item leaves its
    // page without undo step. A widget that cannot be copied stays.
    void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item);
    // Puts a tool window's widget back on the page under the window.
    void moveToolWidgetToScene(OvToolWidget *toolWidget);
    // Hides the tool window and deletes it with its widget, once the event
    // that asked for it is over.
    void removeTool(OvToolWidget *toolWidget);
    // The "Add Item" dialog; the chosen file goes to the add-item choice.
    void addItem();
    // Imports a file into the document and shows its first new page.
    void importPage();
    // Shows a W3C widget's frozen placeholder, or its start page again.
    void freezeW3CWidget(QGraphicsItem *item, bool freeze);
    // Has no effect: widgets on pages are never frozen all at once.
    void freezeW3CWidgets(bool freeze);
    // Has no effect.
    void onDownloadModalFinished();

signals:
    // The board shows another page scene.
    void activeSceneChanged();
    void zoomChanged(qreal zoomFactor);
    void systemScaleFactorChanged(qreal systemScaleFactor);
    void penColorChanged();
    void controlViewportChanged();
    void backgroundChanged();
    void cacheEnabled();
    void cacheDisabled();
    // The page shown changed, or the kind of its content.
    void pageChanged();
    void displayMetadata(const QMap<QString, QString> &metadata);
    void pageSelectionChanged(int index);
    void setDefaultIndex(int index, int index2);
    // A wrapper package written for Flash content; its path, empty when
    // writing failed.
    void npapiWidgetCreated(const QString &path);

private:
    // The per-user controls of the split toolbar, one entry per user.
    struct UserToolbarControls
    {
        QToolButton *stylusButton = nullptr;
        QAction *stylusAction = nullptr;
        QToolButton *drawingButton = nullptr;
        QAction *drawingAction = nullptr;
        QAction *lineWidthGroup = nullptr;
        QAction *eraserWidthGroup = nullptr;
        QList<QAction *> lineWidths;
        QList<QAction *> eraserWidths;
        QAction *spacer = nullptr;
    };

    void connectDrawingController(int user);
    void connectBoardActions();
    void collectToolbarTexts();
    void copyActionLook(QAction *target, QAction *source);
    void copyButtonLook(QToolButton *target, QAbstractButton *source);
    void connectDrawingButton(int user);
    void setSingleUserControlsVisible(bool visible);

    void setDocumentColors();
    void stampDocument();
    void turnToPage(int index);
    // Takes content off the page shown, by an OvClearMode, as one undo step.
    void clearContent(int mode);
    bool copyPageDependencies(OvGraphicsScene *scene) const;
    OvGraphicsScene *firstReadablePage(OvDocumentProxy *document, int *index) const;
    // Tells the user that the page of the index could not be read, or, with
    // partly, that it shows only what could be read of its file.
    void reportUnreadPage(int index, bool partly);
    // Unchecks the checked tool button of the palette, leaving its group exclusive.
    static void releaseCheckedButton(OvActionPalette *palette);
    void adjustDisplayView();
    void applyPageSizeSetting();

    // Content placed from outside leaves user 0 with the selector.
    void selectorStep();
    // The item becomes the page's background with that disposition.
    // The element of the library's properties page as background with
    // that disposition.
    void setLibraryElementAsBackground(OvFeatureBackgroundDisposition disposition);
    void backgroundStep(QGraphicsItem *item, const QUrl &sourceUrl, int disposition);
    // A picture placed: the background, or fitted to the page and selected.
    void settlePicture(QGraphicsItem *item, const QUrl &sourceUrl, bool isBackground, int disposition);
    // "Downloading content ... failed" for content that cannot be placed.
    void showContentFailed(const QUrl &sourceUrl);
    // The branches of downloadFinished, by kind of content.
    OvItem *placePicture(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos, bool isBackground,
                         eItemActionType actionType, int disposition);
    OvItem *placeVectorPicture(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos,
                               bool isBackground, eItemActionType actionType, int disposition);
    OvItem *placeAppleWidget(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos, bool isBackground,
                             eItemActionType actionType, int disposition);
    OvItem *placeW3CWidget(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos, bool isBackground,
                           eItemActionType actionType, int disposition);
    void placeTool(const QUrl &sourceUrl, const QPointF &pos);
    void placeLinkDescription(const QByteArray &data, const QPointF &pos);
    void placeBookmark(const QUrl &sourceUrl, const QPointF &pos);
    OvItem *placeMedia(OvMimeType kind, const QUrl &sourceUrl, const QUrl &contentUrl, const QByteArray &data,
                       const QPointF &pos, bool isSyncOperation);
    OvItem *placeFlash(const QUrl &sourceUrl, const QString &mimeType, const QByteArray &data, const QPointF &pos,
                       const QSize &size);
    // Packaged simulations of the outside simulation site come by its address.
    static bool isSimulationAddress(const QString &url);
    OvItem *placeSimulation(const QUrl &sourceUrl, const QByteArray &data, const QPointF &pos, const QSize &size);
    void importPdf(const QUrl &sourceUrl, const QByteArray &data);
    OvGraphicsMediaItem *addMediaFile(const QUrl &pUrl, bool startPlay, const QPointF &pos, bool bUseSource,
                                      const QString &subfolder);
    // The size of Flash content: the given one when it has both sides, else
    // most of the page.
    QSize flashSize(const QSize &size) const;
    // The live item a clipboard entry names: on its page, or taken off it
    // and kept by the undo history; null when it is gone.
    QGraphicsItem *clipboardItem(const QUuid &uuid, OvGraphicsScene *scene) const;

    OvMainWindow *mMainWindow;
    OvShapeFactory *mShapeFactory;
    // Guarded: the page belongs to its document, which may go first at the
    // end of the run, while the views still report their last resize.
    QPointer<OvGraphicsScene> mActiveScene;
    int mActiveSceneIndex = -1;
    OvBoardPaletteManager *mPaletteManager = nullptr;
    OvMessageWindow *mMessageWindow = nullptr;
    OvBoardView *mControlView = nullptr;
    OvBoardView *mDisplayView = nullptr;
    QWidget *mControlContainer = nullptr;
    QPointer<OvDocumentNavigator> mPageNavigator;
    QHBoxLayout *mControlLayout = nullptr;
    qreal mZoomFactor = 1.0;
    bool mIsClosing = false;
    QList<QColor> mPenColorOnDarkBackground;
    QList<QColor> mPenColorOnLightBackground;
    QList<QColor> mMarkerColorOnDarkBackground;
    QList<QColor> mMarkerColorOnLightBackground;
    qreal mSystemScaleFactor = 1.0;
    bool mCleanupDone = false;
    QHash<QToolButton *, QPair<QString, QString>> mToolbarTexts;
    bool mCacheEnabled = false;
    int mDeletingSceneIndex = -1;
    int mMovingSceneIndex = -1;
    QAction *mColorGroupAction = nullptr;
    QAction *mLineWidthGroupAction = nullptr;
    QAction *mEraserWidthGroupAction = nullptr;
    QList<UserToolbarControls> mUserControls;
    QList<QAction *> mToolbarSeparators;
    // Set while a widget is copied for its tool window, so that the copy is
    // not sent off the page in turn.
    bool mMovingWidgetToControlView = false;
    OvPageReadAhead *mReadAhead = nullptr;
};
