#pragma once

#include "desktop/OvDesktopEraserPalette.h"
#include "desktop/OvDesktopMarkerPalette.h"
#include "desktop/OvDesktopPenPalette.h"

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

class QWidget;
class OvBoardView;
class OvDesktopPalette;
class OvGraphicsScene;
class OvMessageWindow;

// Desktop mode: a transparent board over the whole desktop on which user 0
// writes with the board's tools, the desktop palette with its pen, marker
// and eraser palettes, the captures of the screen, of an area and of a
// window, and the way back to the board. The strokes live in a scene of
// their own that belongs to no document, records no undo and is never
// saved: they are there again at the next entry until erased.
//
// With the selector (and during a capture) the layer lets the pointer reach
// the windows below except over its palettes and docks; with the other
// tools it takes the pointer everywhere. Without a compositing manager the
// X server cannot show a translucent window as such: the layer is then
// shown only where its palettes, docks and strokes are, over the live
// desktop, and a drawing tool grabs the pointer.
class OvDesktopAnnotationController : public QObject
{
    Q_OBJECT

public:
    OvDesktopAnnotationController(QObject *parent, QWidget *host);
    ~OvDesktopAnnotationController() override;

    OvDesktopPalette *desktopPalette() const { return mDesktopPalette; }
    OvBoardView *drawingView() const { return mTransparentDrawingView; }
    OvGraphicsScene *desktopScene() const { return mDesktopScene; }
    // Null between leaving desktop mode and the next entry.
    OvDesktopPenPalette *penPalette() const { return mPenPalette; }
    OvDesktopMarkerPalette *markerPalette() const { return mMarkerPalette; }
    OvDesktopEraserPalette *eraserPalette() const { return mEraserPalette; }
    OvMessageWindow *messageWindow() const { return mMessageWindow; }

    // Entering and leaving the controller's part of desktop mode; the
    // application controller calls hideWindow at every mode switch.
    void showWindow();
    void hideWindow();
    void showMessage(const QString &text, bool showSpinner = false);
    // The board's docks, moved over the desktop, take the layer's height.
    void transparentWidgetResized();

public slots:
    void screenLayoutChanged();
    // The desktop palette's board button: back to the program.
    void goToOlvane();
    void customCapture();
    void windowCapture();
    void screenCapture();
    void updateShowHideState(bool shownOnDisplay);
    void close();
    void stylusToolChanged(int tool, int user = 0);
    void updateBackground();
    void desktopPenActionToggled(bool checked);
    void desktopMarkerActionToggled(bool checked);
    void desktopEraserActionToggled(bool checked);
    void eraseDesktopAnnotations();
    void penActionPressed();
    void markerActionPressed();
    void eraserActionPressed();
    void penActionReleased();
    void markerActionReleased();
    void eraserActionReleased();
    void selectorActionPressed();
    void pointerActionPressed();
    void selectorActionReleased();
    void pointerActionReleased();
    void switchCursor(int tool);
    void onDesktopPaletteMaximized();
    void onDesktopPaletteMinimize();
    void onTransparentWidgetResized();
    void onToolClicked();

signals:
    // A capture; the flag is always false.
    void imageCaptured(const QPixmap &pixmap, bool pageMode);
    void restoreOlvane();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createPropertyPalettes(bool layOutOnce);
    void connectPenPalette();
    QList<OvDesktopPropertyPalette *> propertyPalettes() const;
    // Beside its button of the desktop palette, on the side with room.
    void placePropertyPalette(OvDesktopPropertyPalette *palette, const QString &actionName);
    void showOnlyPropertyPalette(OvDesktopPropertyPalette *palette, const QString &actionName, bool visible);
    // The property palette opens when it was closed and closes when it was open.
    void switchPropertyPalette(OvDesktopPropertyPalette *palette, void (OvDesktopAnnotationController::*toggle)(bool));
    // A press on the pen, marker or eraser button.
    void drawingToolPressed(int tool, bool *pending);
    void drawingToolReleased(int tool, bool *pending);
    void otherToolReleased(int tool);
    void beginCapture();
    void endCapture();
    QPixmap grabScreen() const;
    // Where the layer takes the pointer and, without a compositing manager,
    // where it is drawn; recomputed when a palette over it moves.
    void updateInputRegion();
    // Without a compositing manager a drawing tool grabs the pointer,
    // except over the program's other windows.
    void updatePointerGrab();
    void takePointer(bool take);
    // Checks the palette's button of user 0's tool while the layer shows.
    void showToolInEffect();
    QRegion paletteRegion() const;
    // Where the strokes and other items of the desktop scene lie.
    QRegion annotationRegion() const;
    bool isTransparent() const;
    // Whether the on-screen keyboard is up.
    bool isTyping() const;

    OvBoardView *mTransparentDrawingView;
    OvGraphicsScene *mDesktopScene;
    OvDesktopPalette *mDesktopPalette = nullptr;
    QPointer<OvDesktopPenPalette> mPenPalette;
    QPointer<OvDesktopMarkerPalette> mMarkerPalette;
    QPointer<OvDesktopEraserPalette> mEraserPalette;
    QPointer<QWidget> mHost;
    bool mPalettePlaced = false;
    bool mCaptureInProgress = false;
    bool mPenTogglePending = false;
    bool mMarkerTogglePending = false;
    bool mEraserTogglePending = false;
    int mBoardTool;
    OvMessageWindow *mMessageWindow;
    QTimer mRegionTimer;
    static constexpr int pointerCheckMs = 100;
    QTimer mPointerTimer;
    bool mPointerTaken = false;
};
