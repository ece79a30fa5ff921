#pragma once

#include <QGraphicsView>

class OvBoardController;

// A view of the board's pages. Not done yet: the input of mouse, tablet and
// touch, selection, the layers it shows and the board's own background.
class OvBoardView : public QGraphicsView
{
    Q_OBJECT

public:
    OvBoardView(OvBoardController *controller, int startLayer, int endLayer, QWidget *parent = nullptr);

    // Ends a press that the view still holds.
    void forceInputDeviceRelease();
    void setMultipleSelectionEnabled(bool enabled);
};
