#pragma once

#include <QBrush>
#include <QPoint>
#include <QWidget>

// Base of the floating palettes: a frameless widget with a rounded
// background that the user drags with the left mouse button. Without a
// parent it is a top-level, frameless tool window that stays on top.
// Not done yet: docking to a corner and the minimise and grip handles.
class OvFloatingPalette : public QWidget
{
    Q_OBJECT

public:
    explicit OvFloatingPalette(Qt::Corner corner = Qt::TopLeftCorner, QWidget *parent = nullptr);

    void setBackgroundBrush(const QBrush &brush);
    QBrush backgroundBrush() const { return mBackgroundBrush; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QBrush mBackgroundBrush;
    bool mIsMoving = false;
    QPoint mDragPosition;
};
