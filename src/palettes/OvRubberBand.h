#pragma once

#include <QRubberBand>

// The band the board view draws for a selection, a text zone and a capture
// zone. Once drawn it takes the mouse: its edges and corners resize it, and
// dragging its inside moves it together with the board items under it in the
// control view.
class OvRubberBand : public QRubberBand
{
    Q_OBJECT

public:
    // The part of the band under the pointer.
    enum Region {
        None = 0,
        Top = 1,
        TopLeft = 2,
        TopRight = 3,
        Bottom = 4,
        BottomLeft = 5,
        BottomRight = 6,
        Left = 7,
        Right = 8
    };

    static constexpr int borderWidth = 20;

    OvRubberBand(Shape shape, QWidget *parent = nullptr);

    // The region of a point (band coordinates) of a band of that size.
    static Region regionAt(const QPoint &point, const QSize &size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void showRegionCursor(Region region);
    void applyDrag(const QPoint &fromPress, const QPoint &fromLast);

    Region mResizeRegion = None;
    bool mPressed = false;
    QPoint mPressPoint;
    QPoint mLastPoint;
};
