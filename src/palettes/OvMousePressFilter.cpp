/*
 * Each press is stored as a ready-made double click together with its target, and starts the
 * timer. A release or too long a move drops both; if neither comes in time, mouseDownElapsed posts
 * the stored event.
 */
#include "palettes/OvMousePressFilter.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int holdMs = 1000;
}

OvMousePressFilter::OvMousePressFilter(QObject *parent)
    : QObject(parent)
    , mTimer(new QTimer(this))
{
    // One timer, restarted at each press, so a second press never fires early
    // on the first one's timer.
    mTimer->setSingleShot(true);
    mTimer->setInterval(holdMs);
    connect(mTimer, &QTimer::timeout, this, &OvMousePressFilter::mouseDownElapsed);
}

OvMousePressFilter::~OvMousePressFilter() = default;

bool OvMousePressFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        // A copy is needed because the press event does not outlive its delivery.
        mPendingEvent = std::make_unique<QMouseEvent>(QEvent::MouseButtonDblClick, press->localPos(),
                                                      press->windowPos(), press->screenPos(),
                                                      press->button(), press->buttons(),
                                                      press->modifiers());
        mTarget = watched;
        mTimer->start();
        break;
    }
    case QEvent::MouseMove:
        if (mPendingEvent) {
            const auto *move = static_cast<QMouseEvent *>(event);
            // The distance is measured from the press, not from the last move, so slow drifting
            // adds up. With a limit of 10, an offset of 6 and 4 keeps the press, 6 and 5 drops it.
            const QPoint moved = move->globalPos() - mPendingEvent->globalPos();
            if (moved.manhattanLength() > QApplication::startDragDistance())
                dropPending();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (mPendingEvent)
            dropPending();
        break;
    default:
        break;
    }
    return false;
}

void OvMousePressFilter::mouseDownElapsed()
{
    // postEvent takes ownership, hence release(); mTarget is null if the object was deleted
    // meanwhile.
    if (mPendingEvent && mTarget)
        QCoreApplication::postEvent(mTarget, mPendingEvent.release());
    dropPending();
}

void OvMousePressFilter::dropPending()
{
    mTimer->stop();
    mPendingEvent.reset();
    mTarget = nullptr;
}
