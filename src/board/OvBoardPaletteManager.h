#pragma once

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QPointF>
#include <QUrl>

#include "app/OvApplicationController.h"

class QAbstractButton;
class QWidget;
class OvBoardController;
class OvCreateLinkPalette;
class OvDockDownloadWidget;
class OvDrawingPalette;
class OvDockPalette;
class OvLeftPalette;
class OvPageNavigationWidget;
class OvRightPalette;
class OvFeaturesWidget;
class OvSplitModePalette;
class OvStylusPalette;
class OvZoomPalette;

// Places the palettes of the board. Not done yet: the added users' drawing
// palettes and the other floating palettes, the layout of the palettes per mode and per split user
// (user 0's stylus palette keeps to the bottom centre of the board, the
// zoom palette to its bottom right corner), and the palette that asks where
// a captured picture or a chosen file goes (it is kept as the pending item);
// there are user 0's stylus palette, the zoom palette, the right dock, the
// split-mode palette, the palette that defines an item's action and the
// library page.
class OvBoardPaletteManager : public QObject
{
    Q_OBJECT

public:
    OvBoardPaletteManager(QWidget *container, OvBoardController *controller);

    void notifyDocumentControllerReady();
    OvDockPalette *rightPalette() const;
    // The left dock with the page strip, shown in board mode.
    OvLeftPalette *leftPalette() const { return mLeftPalette; }
    OvPageNavigationWidget *pageNavigationWidget() const { return mPageNavigationWidget; }
    // The right dock's page of running downloads, with its tab while the
    // download queue works; the dock shows while it has a tab.
    void showDownloadsTab();
    void hideDownloadsTab();
    OvDockDownloadWidget *downloadsPage() const { return mDownloadsPage; }
    OvSplitModePalette *splitModePalette() const { return mSplitModePalette; }
    OvFeaturesWidget *featuresWidget() const { return mFeaturesWidget; }
    OvZoomPalette *zoomPalette() const { return mZoomPalette; }
    // User 0's drawing palette; null without a main window.
    OvDrawingPalette *drawingPalette() const { return mDrawingPalette; }
    // The stylus palette of a split user; null for a user without one.
    static OvStylusPalette *stylusPalette(int user);
    // A new palette in which the user defines an item's action, over the
    // board and hidden; the one made before is deleted.
    OvCreateLinkPalette *createLinkPalette();
    OvCreateLinkPalette *linkPalette() const;

    // The split users beside user 0 that have palettes of their own (0 to 3).
    // Not done yet: the added users' stylus and drawing palettes themselves.
    int userPaletteCount() const { return mUserPaletteCount; }
    void addUserPalettes(int count);
    void removeUserPalettes(int count);
    // Gives each user of split mode (-1 for the single user, else users
    // minus one) a fresh pen.
    void applySplitMode(int splitMode);

    // The board's layout step; the palettes place themselves.
    void setupLayout() {}
    // User 0's stylus palette and the zoom palette follow the board's size.
    // Not done yet: the other palettes and the docks.
    void containerResized();
    // Whether the on-screen keyboard is shown; false without a keyboard.
    bool isKeyboardActive() const { return false; }
    // Shows or hides the on-screen keyboard; showing it first gives user 0
    // the selector. Not done yet: the keyboard palette.
    void showVirtualKeyboard(bool show);
    // A split user's own stylus button on the split toolbar. Not done yet:
    // the button shows and hides that user's stylus palette.
    void connectUserStylusButton(QAbstractButton *button, int user);

public slots:
    // The page counter follows the page shown. Not done yet: the other
    // palettes that follow it.
    void activeSceneChanged();
    // The drawing palette of user 0, 1, 2 or 3. Not done yet: the palettes
    // of users 1 to 3.
    void toggleDrawingPalette(bool checked);
    void toggleDrawingPalette2nd(bool checked);
    void toggleDrawingPalette3rd(bool checked);
    void toggleDrawingPalette4th(bool checked);
    // A picture or a file the user wants to place: kept as the pending item,
    // which the next one replaces.
    virtual void addItem(const QPixmap &pixmap, const QPointF &position, qreal scaleFactor, const QUrl &sourceUrl);
    virtual void addItem(const QUrl &url);
    void slot_changeMainMode(OvApplicationController::MainMode mode);
    void slot_changeDesktopMode(bool desktopMode);

signals:
    void connectToDocController();
    void imageCaptured(const QPixmap &pixmap, bool pageMode);

public:
    // The item of the last addItem: a file, or a picture with its place,
    // scale and source.
    QUrl pendingUrl() const { return mPendingUrl; }
    QPixmap pendingPixmap() const { return mPendingPixmap; }
    QPointF pendingPosition() const { return mPendingPosition; }
    qreal pendingScaleFactor() const { return mPendingScaleFactor; }

private:
    void createStylusPalettes();
    // The page counter shows the page shown of the board's pages.
    void updatePageNumber();
    void createDrawingPalette();

    QWidget *mContainer;
    OvBoardController *mBoardController;
    OvLeftPalette *mLeftPalette;
    OvPageNavigationWidget *mPageNavigationWidget;
    OvRightPalette *mRightPalette;
    OvSplitModePalette *mSplitModePalette;
    OvFeaturesWidget *mFeaturesWidget;
    OvDockDownloadWidget *mDownloadsPage;
    OvZoomPalette *mZoomPalette = nullptr;
    OvDrawingPalette *mDrawingPalette = nullptr;
    bool mDrawingPalettePlaced = false;
    int mUserPaletteCount = 0;
    QUrl mPendingUrl;
    QPixmap mPendingPixmap;
    QPointF mPendingPosition;
    qreal mPendingScaleFactor = 1.0;
    QPointer<OvCreateLinkPalette> mLinkPalette;
};
