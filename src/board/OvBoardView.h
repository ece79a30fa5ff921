#pragma once

#include <QGraphicsView>

class OvBoardController;

// A view of the board's pages. The control view takes the input; the
// display views show what it shows.
// Not done yet: the tools other than the pen, marker, line, eraser and
// pointer with the mouse; touch and tablet input, keys, selection, drops,
// the tools' cursors, the layers a display view leaves out and the board's
// own background.
class OvBoardView : public QGraphicsView
{
    Q_OBJECT

public:
    OvBoardView(OvBoardController *controller, QWidget *parent, bool isControl, bool isDesktop);
    OvBoardView(OvBoardController *controller, int startLayer, int endLayer, QWidget *parent = nullptr);

    // Ends a press that the view still holds.
    void forceInputDeviceRelease();
    void setMultipleSelectionEnabled(bool enabled);
    void setToolCursor(int tool);

signals:
    void resized(QResizeEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // The split user under a view position.
    static int userAt(const QPoint &position);
    bool isInkTool(int tool) const;

    bool mIsControl = false;
    // A press of the left button with a tool that draws on the page.
    bool mInkPressed = false;
    int mPressUser = 0;
};
