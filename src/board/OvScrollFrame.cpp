/*
 * Speeds up hand scrolling of a graphics view by reusing the last picture. scrolled() opens a
 * phase in which paint() shifts the kept pixmap, redraws the uncovered strips and the changed
 * scene areas, and copies the result to the viewport. Both restart one timer, whose expiry drops
 * the picture and requests an ordinary repaint. The owner has to call paint() from its paint event
 * and draw normally when it returns false.
 */
#include "board/OvScrollFrame.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

// Two view transforms that differ by a move of whole pixels alone.
bool movedByWholePixels(const QTransform &from, const QTransform &to, QPoint *step)
{
    // Scale and shear must match exactly, and rotated or sheared views are refused. step is
    // written only on success.
    if (from.m11() != to.m11() || from.m12() != to.m12() || from.m21() != to.m21() || from.m22() != to.m22()
        || from.type() > QTransform::TxScale || to.type() > QTransform::TxScale)
        return false;
    // A shift from -100 to -112 gives a step of -12; one of 0.5 pixels is refused, as shifted
    // pixels would no longer line up.
    const qreal dx = to.dx() - from.dx();
    const qreal dy = to.dy() - from.dy();
    if (std::abs(dx - std::round(dx)) > 1e-6 || std::abs(dy - std::round(dy)) > 1e-6)
        return false;
    *step = QPoint(int(std::round(dx)), int(std::round(dy)));
    return true;
}

} // namespace

OvScrollFrame::OvScrollFrame(QGraphicsView *view)
    : QObject(view)
    , mView(view)
{
    mSettle.setSingleShot(true);
    mSettle.setInterval(settleMilliseconds);
    connect(&mSettle, &QTimer::timeout, this, &OvScrollFrame::settle);
}

void OvScrollFrame::scrolled()
{
    QGraphicsScene *scene = mView->scene();
    if (!scene || mView->viewport()->devicePixelRatioF() != 1.0)
        return;
    if (!mActive) {
        mActive = true;
        mFrame = QPixmap();
        followChanges(scene);
    }
    mSettle.start();
}

void OvScrollFrame::followChanges(QGraphicsScene *scene)
{
    // Drops the previous connection first, so changes of a scene no longer shown are not
    // collected.
    disconnect(mSceneChanges);
    mChanged.clear();
    mSceneChanges = connect(scene, &QGraphicsScene::changed, this,
                            [this](const QList<QRectF> &rects) { mChanged += rects; });
    mFollowedScene = scene;
}

void OvScrollFrame::settle()
{
    mActive = false;
    disconnect(mSceneChanges);
    mFollowedScene = nullptr;
    mFrame = QPixmap();
    mChanged.clear();
    // Drawn in full once more, the ordinary way.
    mView->viewport()->update();
}

bool OvScrollFrame::paint(QPaintEvent *event)
{
    if (!mActive || !mView->scene())
        return false;
    // Another page shown meanwhile: its changes are the ones to follow, and
    // the kept picture is not its own.
    if (mView->scene() != mFollowedScene) {
        followChanges(mView->scene());
        mFrame = QPixmap();
    }
    const QTransform now = mView->viewportTransform();
    const QSize size = mView->viewport()->size();
    QRegion toDraw;
    QPoint step;
    // An empty pixmap or a resized viewport fails the size test and leads to a full redraw into a
    // new pixmap.
    if (mFrame.size() == size && movedByWholePixels(mFrameTransform, now, &step)) {
        QRegion uncovered;
        mFrame.scroll(step.x(), step.y(), mFrame.rect(), &uncovered);
        // Changes are mapped with the new transform, since the picture has already been shifted.
        // Each is rounded outwards and widened by two pixels to cover edges.
        toDraw = uncovered;
        for (const QRectF &changed : qAsConst(mChanged))
            toDraw += now.mapRect(changed).toAlignedRect().adjusted(-2, -2, 2, 2);
        toDraw &= mFrame.rect();
    } else {
        mFrame = QPixmap(size);
        toDraw = mFrame.rect();
    }
    // Cleared before rendering, so changes reported from here on count for the next picture.
    mChanged.clear();
    mFrameTransform = now;

    QPainter framePainter(&mFrame);
    framePainter.setRenderHints(mView->renderHints());
    for (const QRect &rect : toDraw) {
        // Keeps items reaching beyond the rectangle from being painted over pixels already kept.
        framePainter.setClipRect(rect);
        mView->render(&framePainter, QRectF(rect), rect, Qt::IgnoreAspectRatio);
    }
    framePainter.end();

    QPainter viewportPainter(mView->viewport());
    viewportPainter.setClipRegion(event->region());
    viewportPainter.drawPixmap(0, 0, mFrame);
    // The rest is counted from the picture shown: a busy page's first
    // picture may take longer than the rest itself.
    mSettle.start();
    return true;
}
