#include "board/OvBoardView.h"

#include "app/OvApplicationController.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsScene.h"

#include <QMouseEvent>
#include <QResizeEvent>

OvBoardView::OvBoardView(OvBoardController *controller, QWidget *parent, bool isControl, bool isDesktop)
    : QGraphicsView(parent)
    , mIsControl(isControl)
{
    Q_UNUSED(controller);
    Q_UNUSED(isDesktop);
    setFrameStyle(QFrame::NoFrame);
}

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

void OvBoardView::setToolCursor(int tool)
{
    Q_UNUSED(tool);
}

void OvBoardView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // Ten views of room around the page, centred on its origin.
    setSceneRect(-5 * width(), -5 * height(), 10 * width(), 10 * height());
    centerOn(0, 0);
    emit resized(event);
}

int OvBoardView::userAt(const QPoint &position)
{
    return position.x() > 0 ? OvApplicationController::userIndexAt(position.x(), 0) : 0;
}

bool OvBoardView::isInkTool(int tool) const
{
    return OvDrawingController::isDrawingTool(tool) || tool == OvStylusTool::Eraser
        || tool == OvStylusTool::Pointer;
}

void OvBoardView::mousePressEvent(QMouseEvent *event)
{
    auto *page = qobject_cast<OvGraphicsScene *>(scene());
    const int user = userAt(event->pos());
    if (mIsControl && page && event->button() == Qt::LeftButton
        && isInkTool(OvDrawingController::drawingController(user)->stylusTool())) {
        mInkPressed = true;
        mPressUser = user;
        page->inputDevicePress(mapToScene(event->pos()), false, 0, 1.0);
        event->accept();
        return;
    }
    QGraphicsView::mousePressEvent(event);
}

void OvBoardView::mouseMoveEvent(QMouseEvent *event)
{
    auto *page = qobject_cast<OvGraphicsScene *>(scene());
    if (mInkPressed && page) {
        page->inputDeviceMove(mapToScene(event->pos()), 1.0, mPressUser, 0);
        event->accept();
        return;
    }
    QGraphicsView::mouseMoveEvent(event);
}

void OvBoardView::mouseReleaseEvent(QMouseEvent *event)
{
    auto *page = qobject_cast<OvGraphicsScene *>(scene());
    if (mInkPressed) {
        mInkPressed = false;
        if (page)
            page->inputDeviceRelease(mPressUser, 0);
        event->accept();
        return;
    }
    QGraphicsView::mouseReleaseEvent(event);
}
