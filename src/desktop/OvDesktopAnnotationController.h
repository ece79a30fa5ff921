#pragma once

#include <QObject>
#include <QPixmap>

class QWidget;
class OvBoardView;

// The layer that lies over the desktop in desktop mode. Not done yet: its
// scene, the desktop palettes, capture and the way back; there is the
// transparent view that covers the primary screen.
class OvDesktopAnnotationController : public QObject
{
    Q_OBJECT

public:
    OvDesktopAnnotationController(QObject *parent, QWidget *rightPalette);
    ~OvDesktopAnnotationController() override;

    void showWindow();
    void hideWindow();
    OvBoardView *drawingView() const { return mTransparentDrawingView; }
    // The board's docks, moved over the desktop, take the layer's height.
    void transparentWidgetResized();
    void updateShowHideState(bool shownOnDisplay);

public slots:
    void close();
    void screenLayoutChanged();

signals:
    void imageCaptured(const QPixmap &pixmap, bool pageMode);
    void restoreOlvane();

private:
    OvBoardView *mTransparentDrawingView;
};
