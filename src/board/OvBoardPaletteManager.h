#pragma once

#include "app/OvApplicationController.h"
#include "board/OvUserPaletteLayout.h"
#include "palettes/eOvDockPaletteWidgetMode.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QPointF>
#include <QUrl>
#include <QVariant>

class QAbstractButton;
class QAction;
class QTimer;
class QWidget;
class OvActionPalette;
class OvBackgroundPalette;
class OvBoardController;
class OvCachePropertiesWidget;
class OvCreateLinkPalette;
class OvDockDownloadWidget;
class OvDockPalette;
class OvDrawingPalette;
class OvFeaturesWidget;
class OvKeyboardPalette;
class OvLeftPalette;
class OvPageNavigationWidget;
class OvDockResourcesWidget;
class OvDockTeacherGuideWidget;
class OvPresentationPalette;
class OvRightPalette;
class OvSplitModePalette;
class OvStylusPalette;
class OvZoomPalette;

// Makes, places, shows and hides every palette that floats over the board
// and the docks at its sides: the stylus and drawing palettes of each split
// user, the zoom, background, erase, page, picture-background and add-item
// palettes, the left and right docks with their pages. It wires the board
// toolbar's buttons to them (a long press on the pages, erase, zoom and hand
// buttons does more than a click), keeps the picture a capture or a download
// hands over until the user says where it goes, and follows the main mode,
// desktop mode, the board's size and the number of split users. It carries
// the on-screen keyboard, when the platform has one, between the modes.
class OvBoardPaletteManager : public QObject
{
    Q_OBJECT

public:
    OvBoardPaletteManager(QWidget *container, OvBoardController *controller);
    ~OvBoardPaletteManager() override;

    // Held this long, a button of the board toolbar does its long action.
    static constexpr int longPressMs = 1000;
    // Released later than this, a press counts as long.
    static constexpr int shortPressMaxMs = 900;

    void notifyDocumentControllerReady();
    // The left dock with the page strip, shown in board mode.
    OvLeftPalette *leftPalette() const { return mLeftPalette; }
    OvPageNavigationWidget *pageNavigationWidget() const { return mPageNavigationWidget; }
    // The left dock's page of the teacher guide, offered on the board.
    OvDockTeacherGuideWidget *teacherGuidePage() const { return mTeacherGuidePage; }
    OvDockResourcesWidget *resourcesPage() const { return mResourcesPage; }
    OvDockPalette *rightPalette() const;
    // The right dock's page of running downloads, with its tab while the
    // download queue works; the dock shows while it has a tab.
    void showDownloadsTab();
    void hideDownloadsTab();
    OvDockDownloadWidget *downloadsPage() const { return mDownloadsPage; }
    OvCachePropertiesWidget *cachePropertiesWidget() const { return mCachePropertiesWidget; }
    OvSplitModePalette *splitModePalette() const { return mSplitModePalette; }
    OvFeaturesWidget *featuresWidget() const { return mFeaturesWidget; }
    OvZoomPalette *zoomPalette() const { return mZoomPalette; }
    // The docks shown and their tab strips, in the container's coordinates:
    // the users' palettes are placed clear of them.
    QList<QRect> dockAreas() const;
    OvBackgroundPalette *backgroundPalette() const { return mBackgroundPalette; }
    OvActionPalette *addItemPalette() const { return mAddItemPalette; }
    OvActionPalette *erasePalette() const { return mErasePalette; }
    OvActionPalette *pagePalette() const { return mPagePalette; }
    OvActionPalette *imageBackgroundPalette() const { return mImageBackgroundPalette; }
    // The tool column of presentation mode; null outside that mode.
    OvPresentationPalette *presentationPalette() const;
    // User 0's drawing palette; null without a main window.
    OvDrawingPalette *drawingPalette() const { return mDrawingPalettes.value(0); }
    // One per split user, index = user.
    QList<OvDrawingPalette *> drawingPalettes() const { return mDrawingPalettes; }
    // The stylus palette of a split user; null for a user without one.
    static OvStylusPalette *stylusPalette(int user);
    // The number of stylus palettes, one per split user.
    static int userCount();
    // A new palette in which the user defines an item's action, over the
    // board and hidden; the one made before is deleted.
    OvCreateLinkPalette *createLinkPalette();
    OvCreateLinkPalette *linkPalette() const;

    // Split users: palettes for count more or fewer users, then their places.
    void addUserPalettes(int count);
    void removeUserPalettes(int count);
    // lastUser is the number of users minus one; -1 goes back to one user.
    void applySplitMode(int lastUser);
    void layoutUserPalettes(int lastUser);
    // Only the places of the users' stylus and drawing palettes, each in its
    // user's column clear of the docks and of the other palettes.
    void placeUserPalettes(int lastUser);

    // The board's layout step; the palettes place themselves.
    void setupLayout() {}
    // The on-screen keyboard; null where the platform has none.
    OvKeyboardPalette *keyboardPalette() const { return mKeyboardPalette; }
    // Whether the on-screen keyboard is switched on; false without a keyboard.
    bool isKeyboardActive() const;
    // Shows or hides the on-screen keyboard; showing it first gives user 0
    // the selector.
    void showVirtualKeyboard(bool show);
    // A split user's own stylus button on the split toolbar shows and hides
    // that user's stylus palette.
    void connectUserStylusButton(int user);

    // The docks and palettes for the mode; isInitializing only while the
    // manager is being made.
    void changeMode(eOvDockPaletteWidgetMode mode, bool isInitializing = false);
    eOvDockPaletteWidgetMode currentMode() const { return mCurrentMode; }

    // The item of the last addItem: a file, or a picture with its place,
    // scale and source.
    QUrl pendingUrl() const { return mPendingUrl; }
    QPixmap pendingPixmap() const { return mPendingPixmap; }
    QPointF pendingPosition() const { return mPendingPosition; }
    qreal pendingScaleFactor() const { return mPendingScaleFactor; }

public slots:
    void activeSceneChanged();
    void containerResized();
    void changeBackground();
    void toggleBackgroundPalette(bool checked);
    void backgroundPaletteClosed();
    void toggleErasePalette(bool checked);
    void erasePaletteClosed();
    void togglePagePalette(bool checked);
    void pagePaletteClosed();
    void toggleImageBackgroundPalette(bool checked, bool isDefault = false);
    void tooglePodcastPalette(bool checked);

    // The stylus and the drawing palette of user 0, 1, 2 or 3.
    void toggleStylusPalette(bool checked);
    void toggleStylusPalette2nd(bool checked);
    void toggleStylusPalette3rd(bool checked);
    void toggleStylusPalette4th(bool checked);
    void toggleDrawingPalette(bool checked);
    void toggleDrawingPalette2nd(bool checked);
    void toggleDrawingPalette3rd(bool checked);
    void toggleDrawingPalette4th(bool checked);

    // A picture or a file the user wants to place: kept as the pending item,
    // which the next one replaces, and the add-item palette asks where it goes.
    virtual void addItem(const QPixmap &pixmap, const QPointF &position = QPointF(), qreal scaleFactor = 1.0,
                         const QUrl &sourceUrl = QUrl());
    virtual void addItem(const QUrl &url);
    void addItemToCurrentPage();
    void addItemToNewPage();
    void addItemToLibrary();
    // Opens the right dock on the library, or folds it when the library shows.
    void toggleLibrary();

    void pagePaletteButtonPressed();
    void pagePaletteButtonReleased();
    void erasePaletteButtonPressed();
    void erasePaletteButtonReleased();
    void zoomButtonPressed();
    void zoomButtonReleased();
    void panButtonPressed();
    void panButtonReleased();

    void slot_changeMainMode(OvApplicationController::MainMode mode);
    void slot_changeDesktopMode(bool isDesktop);
    void changeStylusPaletteOrientation(const QVariant &vertical);
    void changeDrawingPaletteOrientation(const QVariant &horizontal);
    // Leaves presentation mode; with backToBoard the board mode comes back.
    void goToOlvane(bool backToBoard);
    void goToOlvane();

signals:
    void connectToDocController();
    void imageCaptured(const QPixmap &pixmap, bool pageMode);
    // True on entering presentation mode.
    void setpresentationTool(bool presentation);

private:
    // One button's long press: the time since the press and the timer that
    // ends it at longPressMs, restarted at each press.
    struct LongPress
    {
        QElapsedTimer since;
        QTimer *timer = nullptr;
        bool pressed = false;
    };

    void setupPalettes();
    // The page counter shows the page shown of the board's pages.
    void updatePageNumber();
    // Both docks.
    QList<OvDockPalette *> docks() const;
    // One round of the users' palette places for that many users: false when
    // it turned palettes or folded docks, so that the places are sought again.
    bool fitUserPalettes(int users);
    // The users' columns, with the docks, the zoom palette and held taken.
    OvUserPaletteLayout userPaletteLayout(int users, const QList<QRect> &held) const;
    // Where the split layout wants a user's palette of that size.
    QRect wantedStylusPlace(int user, int users, Qt::Orientation orientation, const QSize &size) const;
    QRect wantedDrawingPlace(int user, int users, Qt::Orientation orientation, const QSize &size,
                             const OvUserPaletteLayout::Placement &stylus) const;
    static int userColumnX(int user, int users, int width, bool vertical, int offset);
    // A drawing palette shown the first time: beside its user's stylus
    // palette, clear of everything else.
    void placeDrawingPalette(int user);
    // Folds the docks over the crowded users' columns; whether any folded.
    bool foldDocksOver(const QList<int> &crowded, int users);
    // The user's palette built anew across, shown as the old one was.
    void turnStylusPalette(int user, Qt::Orientation orientation, int users);
    void turnDrawingPalette(int user, Qt::Orientation orientation);
    // A user's stylus palette built anew: under the zoom palette, driving
    // the user's tools, as large as the user's tools.
    void takeUserStylusPalette(int user, OvStylusPalette *stylus, int users);
    void setupDockPaletteWidgets();
    void connectPalettes();
    void createStylusPalettes();
    OvStylusPalette *newStylusPalette(Qt::Orientation orientation);
    OvDrawingPalette *newDrawingPalette(int user, Qt::Orientation orientation);
    OvActionPalette *newChoicePalette(const QList<QAction *> &actions);
    void rebuildPagePalette();
    void setupLongPress(LongPress &press, QAbstractButton *button, void (OvBoardPaletteManager::*released)());
    // Starts a press; ends it and says whether it was held longer than
    // shortPressMaxMs (nothing when it was ended already).
    void pressStarted(LongPress &press);
    bool pressEnded(LongPress &press, bool &wasLong);
    void toggleUserStylusPalette(int user, bool checked);
    void toggleUserDrawingPalette(int user, bool checked);
    void showPalette(OvActionPalette *palette, bool checked, const QList<QAbstractButton *> &unchecked);
    void reparentAddItemPalette(QWidget *parent);
    // Gives the keyboard to the surface of a mode, shown there while it is
    // switched on.
    void reparentKeyboardPalette(QWidget *parent);
    // Shows the presentation palette over the board, made on the first
    // entry into presentation mode and kept until the mode is left.
    void createPresentationPalette();

    QWidget *mContainer;
    OvBoardController *mBoardController;
    OvKeyboardPalette *mKeyboardPalette = nullptr;
    // The keyboard is put in the middle of the board the first time the
    // board is laid out; afterwards it stays where the user puts it.
    bool mKeyboardCentred = false;
    OvLeftPalette *mLeftPalette = nullptr;
    OvPageNavigationWidget *mPageNavigationWidget = nullptr;
    OvDockTeacherGuideWidget *mTeacherGuidePage = nullptr;
    OvDockResourcesWidget *mResourcesPage = nullptr;
    OvRightPalette *mRightPalette = nullptr;
    OvSplitModePalette *mSplitModePalette = nullptr;
    OvFeaturesWidget *mFeaturesWidget = nullptr;
    OvDockDownloadWidget *mDownloadsPage = nullptr;
    OvCachePropertiesWidget *mCachePropertiesWidget = nullptr;
    OvZoomPalette *mZoomPalette = nullptr;
    OvBackgroundPalette *mBackgroundPalette = nullptr;
    OvActionPalette *mAddItemPalette = nullptr;
    OvActionPalette *mErasePalette = nullptr;
    OvActionPalette *mPagePalette = nullptr;
    OvActionPalette *mImageBackgroundPalette = nullptr;
    QList<OvDrawingPalette *> mDrawingPalettes;
    QList<bool> mDrawingPalettePlaced;
    bool mDownloadsTabShown = false;
    eOvDockPaletteWidgetMode mCurrentMode = eOvDockPaletteWidget_BoardMode;

    LongPress mPagePress;
    LongPress mErasePress;
    LongPress mZoomPress;
    LongPress mPanPress;

    QUrl mPendingUrl;
    QPixmap mPendingPixmap;
    QPointF mPendingPosition;
    qreal mPendingScaleFactor = 1.0;
    QPointer<OvCreateLinkPalette> mLinkPalette;
    QPointer<OvPresentationPalette> mPresentationPalette;
};
