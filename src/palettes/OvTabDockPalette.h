#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>

class OvDockPalette;
class OvDockPaletteWidget;

// The strip of tabs beside a dock, one 50-pixel tab per page: a click picks
// the page (or collapses and expands the dock on the current tab), a drag
// sideways resizes the dock, and a tab's tip is its page's tool tip. It lives
// beside the dock, in the dock's parent.
class OvTabDockPalette : public QWidget
{
    Q_OBJECT

public:
    OvTabDockPalette(OvDockPalette *dock, QWidget *parent);

    int verticalOffset() const { return mVerticalOffset; }
    void setVerticalOffset(int offset) { mVerticalOffset = offset; }

    // The page whose tab lies at the strip's point; null between and below the tabs.
    OvDockPaletteWidget *pageAt(const QPoint &point) const;

protected:
    bool event(QEvent *event) override;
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
