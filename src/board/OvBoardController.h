#pragma once

#include "documents/OvDocumentContainer.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

class OvBoardPaletteManager;
class OvBoardView;
class OvGraphicsScene;
class OvGraphicsWidgetItem;
class OvMainWindow;
class QWidget;

// The interactive board. Not done yet: pages, palettes, toolbar, messages,
// the clipboard, downloads and the split users' own colour choices; there
// are the views, the palette manager, the scale, zoom and ink colours.
class OvBoardController : public OvDocumentContainer
{
    Q_OBJECT

public:
    explicit OvBoardController(OvMainWindow *mainWindow);

    // Sets up the views and the palette manager and follows the sleep action.
    void init();
    void setupLayout();
    void closing();

    // The page shown; null before a document is open.
    OvGraphicsScene *activeScene() const { return mActiveScene; }
    OvBoardView *controlView() const { return mControlView; }
    OvBoardView *displayView() const { return mDisplayView; }
    // The widget that holds the control view: the magnifier's parent and the
    // space of its points.
    QWidget *controlContainer() const;
    OvBoardPaletteManager *paletteManager() const { return mPaletteManager; }

    void saveActiveScene(bool updateThumbnail);
    void activateDocumentScene(OvDocumentProxy *document, int pageIndex, bool forceReload, bool onImport);
    void letterboxToDisplay(const QRect &displayGeometry);
    void setToolbarTexts();
    void showMessage(const QString &message, bool showSpinningWheel);
    void hideMessage();
    void downloadURL(const QUrl &url, const QString &contentType, const QPointF &position, const QSize &size,
                             bool isBackground);
    void cut();
    void copy();
    void paste();
    void setDisabled(bool disable);
    // Makes a tool window of a widget item that may not be page content; the
    // item leaves its page without undo step. Not done yet: the tool window.
    void moveGraphicsWidgetToControlView(OvGraphicsWidgetItem *item);

    // The board's screen scale factor times the zoom is the control view's
    // horizontal scale; ink widths are divided by both.
    qreal systemScaleFactor() const { return mSystemScaleFactor; }
    qreal currentZoom() const { return mCurrentZoom; }
    // Set by the board views as they scale.
    void setSystemScaleFactor(qreal factor);
    void setCurrentZoom(qreal zoom);

    // The current ink colours of split user side (0 to 3) for dark and light pages.
    QColor penColorOnDarkBackground(int side) const;
    QColor penColorOnLightBackground(int side) const;
    QColor markerColorOnDarkBackground(int side) const;
    QColor markerColorOnLightBackground(int side) const;

    // The spotlight mask is shown on the page.
    bool isCacheEnabled() const { return mCacheEnabled; }
    void setCacheEnabled(bool enabled);

    // The split users beside user 0 that have toolbar controls of their own.
    // Not done yet: the controls themselves (colour and width buttons).
    int userToolbarControlCount() const { return mUserToolbarControlCount; }
    void addUserToolbarControls(int count);
    void removeUserToolbarControls(int count);

    // The two texts of the board's group button.
    const QString groupButtonText;
    const QString ungroupButtonText;

public slots:
    void show();
    void hide();
    void freezeW3CWidgets(bool freeze);
    void setDefaultColorIndex();
    void stylusToolDoubleClicked(int tool);
    void setWidePageSize(bool checked);
    void setWidePageSize16_10(bool checked);
    void setRegularPageSize(bool checked);
    // Sets the nominal size of the page the board shows. Not done yet: the
    // view restore, the background disposition and the updated-at stamp.
    void applyPageSize(const QSize &size);
    void blackout();

signals:
    // The board shows another page scene.
    void activeSceneChanged();
    // The page shown changed, or the kind of its content.
    void pageChanged();
    void cacheEnabled();
    void cacheDisabled();

private:
    OvMainWindow *mMainWindow;
    OvBoardView *mControlView = nullptr;
    OvBoardView *mDisplayView = nullptr;
    OvBoardPaletteManager *mPaletteManager = nullptr;
    OvGraphicsScene *mActiveScene = nullptr;
    int mActiveSceneIndex = 0;
    bool mIsClosing = false;
    qreal mSystemScaleFactor = 1.0;
    qreal mCurrentZoom = 1.0;
    bool mCacheEnabled = false;
    int mUserToolbarControlCount = 0;
};
