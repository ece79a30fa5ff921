// The board controller's zoom and scrolling of the control view, which the
// display view follows, and the view state each page keeps.

#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "board/OvBoardView.h"
#include "scene/OvGraphicsScene.h"

#include <QApplication>
#include <QScrollBar>

namespace {

// Page units shown at nine times their size at most.
constexpr qreal maximumZoom = 9.0;

} // namespace

// The view's scale holds the system's factor as well, which is divided out: a scale of 3 at a
// factor of 1.5 is a zoom of 2.
qreal OvBoardController::currentZoom() const
{
    if (!mControlView)
        return 1.0;
    return mControlView->viewportTransform().m11() / mSystemScaleFactor;
}

void OvBoardController::adjustDisplayView()
{
    if (OvApplicationController *application = OvApplication::applicationController)
        application->adjustDisplayView();
}

void OvBoardController::zoomIn(QPointF scenePoint)
{
    if (!mControlView)
        return;
    if (mControlView->transform().m11() > maximumZoom) {
        QApplication::beep();
        return;
    }
    zoom(mZoomFactor, scenePoint);
}

void OvBoardController::zoomOut(QPointF scenePoint)
{
    if (!mControlView)
        return;
    // The whole page is in view already.
    if (mControlView->horizontalScrollBar()->maximum() == 0 && mControlView->verticalScrollBar()->maximum() == 0) {
        QApplication::beep();
        return;
    }
    zoom(1 / mZoomFactor, scenePoint);
}

// Scales the view about a point of the page. A ratio of zero or less is refused, since it is
// divided by and would flatten or flip the page.
void OvBoardController::zoom(qreal ratio, QPointF scenePoint)
{
    if (!mControlView || ratio <= 0)
        return;
    // The middle of what the view shows, in the viewport's own coordinates.
    const QRect viewRect = mControlView->viewport()->rect();
    const QPointF centre = mControlView->mapToScene(viewRect.center());
    // Measured in page units at the new scale. With the middle at 0, the point at 100 and a ratio
    // of 2, the offset is 50 and the view is centred on 50: the point is then 50 units off at
    // twice the scale, as many pixels as before.
    const QPointF offset = (scenePoint - centre) / ratio;

    const qreal scale = mControlView->viewportTransform().m11();
    qreal newZoom = scale * ratio / mSystemScaleFactor;
    if (newZoom > maximumZoom) {
        newZoom = maximumZoom;
        // Only what is left up to the limit is applied: at a scale of 8 and a system factor of 1,
        // a ratio of 2 would give 16, so it becomes 9 / 8 = 1.125.
        ratio = maximumZoom * mSystemScaleFactor / scale;
    }
    mControlView->scale(ratio, ratio);
    mControlView->centerOn(scenePoint - offset);

    emit zoomChanged(newZoom);
    adjustDisplayView();
    emit controlViewportChanged();
    if (mActiveScene)
        mActiveScene->setBackgroundZoomFactor(mControlView->transform().m11());
}

// The bare system factor as the scale is what currentZoom() reports as 1.
void OvBoardController::zoomRestore()
{
    if (!mControlView)
        return;
    mControlView->setTransform(QTransform::fromScale(mSystemScaleFactor, mSystemScaleFactor));
    centerRestore();
    // Frames and handles are made again at the new scale.
    if (mActiveScene) {
        // A copy of the selection, since the loop changes the scene's own.
        const QList<QGraphicsItem *> selected = mActiveScene->selectedItems();
        for (QGraphicsItem *item : selected) {
            item->setSelected(false);
            item->setSelected(true);
        }
    }
    emit zoomChanged(1.0);
}

void OvBoardController::centerRestore()
{
    centerOn(QPointF(0, 0));
}

void OvBoardController::centerOn(QPointF scenePoint)
{
    if (!mControlView)
        return;
    mControlView->centerOn(scenePoint);
    adjustDisplayView();
}

void OvBoardController::handScroll(qreal dx, qreal dy)
{
    if (!mControlView)
        return;
    mControlView->handScrolled();
    // Screen pixels: the page moves as far as the hand at any zoom.
    const QTransform scale = mControlView->transform();
    // At a scale of 2, a move of 30 pixels is 15 page units.
    mControlView->translate(dx / scale.m11(), dy / scale.m22());
    adjustDisplayView();
    emit controlViewportChanged();
}

void OvBoardController::saveViewState()
{
    if (!mActiveScene || !mControlView)
        return;
    // Starting from the page's present state keeps the fields not set here.
    OvGraphicsScene::SceneViewState state = mActiveScene->viewState();
    state.zoomFactor = currentZoom();
    state.horizontalPosition = mControlView->horizontalScrollBar()->value();
    state.verticalPosition = mControlView->verticalScrollBar()->value();
    mActiveScene->setViewState(state);
}

void OvBoardController::restoreViewState()
{
    // The system factor goes back to 1 even when there is no page or view, and the signal is sent
    // only on a real change.
    if (mSystemScaleFactor != 1.0) {
        mSystemScaleFactor = 1.0;
        emit systemScaleFactorChanged(1.0);
    }
    if (!mActiveScene || !mControlView)
        return;
    const OvGraphicsScene::SceneViewState state = mActiveScene->viewState();
    mControlView->horizontalScrollBar()->setValue(state.horizontalPosition);
    mControlView->verticalScrollBar()->setValue(state.verticalPosition);
    mActiveScene->setBackgroundZoomFactor(mControlView->transform().m11());
}
