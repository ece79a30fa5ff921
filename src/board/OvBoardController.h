#pragma once

#include "board/eItemActionType.h"
#include "documents/OvDocumentContainer.h"
#include "scene/OvItemEnums.h"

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

class QAbstractButton;
class QAction;
class QHBoxLayout;
class QResizeEvent;
class QToolButton;
class QWidget;
class OvBoardPaletteManager;
class OvBoardView;
class OvDocumentNavigator;
class OvCreateLinkPalette;
class OvGraphicsItem;
class OvGraphicsScene;
class OvGraphicsWidgetItem;
class OvItem;
class OvMainWindow;
class OvMessageWindow;

// The interactive board: the document it shows and the page of it that both
// board views show, the moves between pages and the page operations, zoom
// and scrolling of the control view, each split user's ink colours, the
// page backgrounds, the board toolbar with the controls of every split
// user, and the status messages of the board.
// Not done yet: content intake (downloads, drops, the clipboard, added
// items and pages, captures, widgets moved off the page), the shape
// factory, the keyboard and podcast palettes, and the tools of the library.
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
    void recenterControlView();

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

    // A copy of a board item on the page shown, 20 units lower right of it,
    // selected and unlocked, as one undo step; null when none was placed.
    // Not done yet: re-creating pictures, drawings, widgets and media from
    // their source (media through the download queue), and groups copied
    // member by member; every item is copied as it is.
    OvGraphicsItem *duplicateItem(OvItem *item, bool throughQueue, eItemActionType actionType);

    // Makes a tool window of a widget item that may not be page content; the
    // item leaves its page without undo step. Not done yet: the tool window.
    void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item);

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

    // Content intake. Not done yet: the content of an address, the clipboard.
    void downloadURL(const QUrl &url, const QString &contentSourceUrl = QString(), const QPointF &position = QPointF(),
                     const QSize &size = QSize(), bool isBackground = false, bool internalData = false,
                     int disposition = 0);
    void cut();
    void copy();
    void paste();
    // Has no effect: widgets on pages are never frozen in this system.
    void freezeW3CWidgets(bool freeze);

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
    OvDocumentProxy *lastUsedDocument() const;
    OvGraphicsScene *firstReadablePage(OvDocumentProxy *document, int *index) const;
    void adjustDisplayView();
    void applyPageSizeSetting();

    OvMainWindow *mMainWindow;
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
};
