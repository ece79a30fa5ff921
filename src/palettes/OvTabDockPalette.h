#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>

class OvDockPalette;

// The strip of tabs beside a dock, one 50-pixel tab per page: a click picks
// the page (or collapses and expands the dock on the current tab), a drag
// sideways resizes the dock. It lives beside the dock, in the dock's parent.
class OvTabDockPalette : public QWidget
{
    Q_OBJECT

public:
    OvTabDockPalette(OvDockPalette *dock, QWidget *parent);

    int verticalOffset() const { return mVerticalOffset; }
    void setVerticalOffset(int offset) { mVerticalOffset = offset; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    OvDockPalette *mDock;
    int mVerticalOffset = 0;
    QElapsedTimer mClickTime;
    QPoint mPressPos;
};
