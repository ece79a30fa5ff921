#include "board/OvBoardView.h"

OvBoardView::OvBoardView(OvBoardController *controller, int startLayer, int endLayer, QWidget *parent)
    : QGraphicsView(parent)
{
    Q_UNUSED(controller);
    Q_UNUSED(startLayer);
    Q_UNUSED(endLayer);
    setFrameStyle(QFrame::NoFrame);
}

void OvBoardView::forceInputDeviceRelease() {}

void OvBoardView::setMultipleSelectionEnabled(bool enabled)
{
    Q_UNUSED(enabled);
}
