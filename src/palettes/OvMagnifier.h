#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QGraphicsView;
class QTimer;

// Where the board's magnifier starts: a point of the control container, the
// magnification and the size as a percentage of the referred widget's width.
struct OvMagnifierParams
{
    int x = 0;
    int y = 0;
    qreal zoom = 2.0;
    qreal sizePercentFromScene = 20.0;
};

// A window that shows a magnified part of a board view. The interactive one
// is dragged and resized by the user. Not done yet: its close, zoom, mode and
// resize handles, which will emit its signals, and the round window shape.
class OvMagnifier : public QWidget
{
    Q_OBJECT

public:
    OvMagnifier(QWidget *parent, bool interactive);

    bool isInteractive() const { return mInteractive; }
    // The board view whose picture is magnified; the picture is renewed every 40 ms.
    void setGrabView(QGraphicsView *view);
    // The widget whose width the size percentage refers to.
    void setView(QWidget *view) { mView = view; }
    // The size as a percentage of the referred widget's width.
    void setSize(qreal percent);
    qreal sizePercent() const { return mSizePercent; }
    void setZoom(qreal zoom) { mZoom = zoom; }
    qreal zoom() const { return mZoom; }
    // 0 rounded rectangle, otherwise circle.
    void setDrawingMode(int mode) { mDrawingMode = mode; }
    int drawingMode() const { return mDrawingMode; }

    // Where it magnifies (global coordinates) and, with needMove, where its
    // window is centred; needGrab renders a new picture at once.
    void grabPoint(const QPoint &grab, const QPoint &move, bool needGrab = true, bool needMove = true);
    QPoint grabbedPoint() const { return mGrabPoint; }
    void grabPixmap();

signals:
    void magnifierMoved_Signal(QPoint point);
    void magnifierClose_Signal();
    void magnifierZoomIn_Signal();
    void magnifierZoomOut_Signal();
    void magnifierDrawingModeChange_Signal(int mode);
    void magnifierResized_Signal(qreal size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool mInteractive;
    QPointer<QGraphicsView> mGrabView;
    QPointer<QWidget> mView;
    QTimer *mRefreshTimer;
    qreal mSizePercent = 0;
    qreal mZoom = 1.0;
    int mDrawingMode = 0;
    QPoint mGrabPoint;
    QPixmap mPicture;
};
