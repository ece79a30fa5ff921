#pragma once

#include <QBitmap>
#include <QCursor>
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

// The board's magnifying glass: an enlarged copy of the page around a point,
// renewed 25 times a second, in a circle or a rounded rectangle. The
// interactive one carries close, zoom, shape and resize buttons and only
// emits signals; the scene answers them and drives both magnifiers. The
// passive one mirrors it for the audience and ignores the mouse.
class OvMagnifier : public QWidget
{
    Q_OBJECT

public:
    enum DrawingMode { Circle = 0, RoundedRectangle = 1 };

    OvMagnifier(QWidget *parent, bool interactive);
    ~OvMagnifier() override;

    bool isInteractive() const { return mInteractive; }
    // The board view whose page is magnified; the picture is renewed every 40 ms.
    void setGrabView(QGraphicsView *view);
    // The widget the magnifier lies on; sizes and places refer to it.
    void setView(QWidget *view) { mView = view; }
    // The size as a percentage of the view's width; nothing changes before
    // both views are set.
    void setSize(qreal percent);
    qreal sizePercent() const { return mSizePercent; }
    void setZoom(qreal zoom) { mZoom = zoom; }
    qreal zoom() const { return mZoom; }
    void setDrawingMode(int mode);
    int drawingMode() const { return mDrawingMode; }

    // Where it magnifies and where its centre goes (global coordinates);
    // needGrab renders a new picture at once.
    void grabPoint(const QPoint &grab, const QPoint &move, bool needGrab = true, bool needMove = true);
    QPoint grabbedPoint() const { return mGrabPoint; }
    // Renders again at the stored point, scaled to the widget (after a resize).
    void grabPixmap();
    void grabAtPoint(const QPoint &point);
    QPixmap picture() const { return mPicture; }

    // The buttons' places in widget coordinates.
    QRect closeRect() const { return mButtons[Close].rect; }
    QRect zoomInRect() const { return mButtons[ZoomIn].rect; }
    QRect zoomOutRect() const { return mButtons[ZoomOut].rect; }
    QRect shapeRect() const { return mButtons[Shape].rect; }
    QRect resizeRect() const { return mButtons[Resize].rect; }

signals:
    void magnifierMoved_Signal(QPoint point);
    void magnifierClose_Signal();
    void magnifierZoomIn_Signal();
    void magnifierZoomOut_Signal();
    void magnifierDrawingModeChange_Signal(int mode);
    void magnifierResized_Signal(qreal size);

public slots:
    void slot_refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum Button { Close, ZoomIn, ZoomOut, Shape, Resize, ButtonCount };
    struct ButtonPicture
    {
        QPixmap picture;
        QRect rect;
    };

    QPixmap renderAt(const QPoint &point) const;
    void applyMask();
    void createMask();
    void calculateButtonRects();
    bool inResizeZone(const QPoint &point) const;

    QPoint mPressPosition;
    qreal mResizeOffset = 0;
    bool mMoving = false;
    bool mResizing = false;
    ButtonPicture mButtons[ButtonCount];
    bool mResizeCursorShown = false;
    QCursor mSavedCursor;
    QCursor mResizeCursor;
    int mDrawingMode = Circle;
    QTimer *mRefreshTimer;
    bool mInteractive;
    QPoint mGrabPoint;
    QPoint mMovePoint;
    QPixmap mPicture;
    QBitmap mMask;
    QPointer<QGraphicsView> mGrabView;
    QPointer<QWidget> mView;
    qreal mSizePercent = 20;
    qreal mZoom = 2.0;
};
