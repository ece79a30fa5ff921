/*
 * Draws and runs the seek bar of a media item: a rounded track with a knob and a time display at
 * its right end. Times come in through updateTicker and totalTimeChanged, and the total decides
 * the time format and so how much width is left for the track. Mouse presses and drags go the
 * other way: a point on the track becomes a time, which is sent to the medium and shown at once.
 * positionHandles computes the areas that painting and seeking both use, so it must run after a
 * change of size.
 */
#include "delegates/DelegateMediaControl.h"

#include "delegates/MediaTimer.h"
#include "delegates/OvMediaObjectAdapter.h"
#include "scene/OvItemEnums.h"
#include "scene/OvNotStoredKey.h"

#include <QBrush>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTime>

DelegateMediaControl::DelegateMediaControl(OvGraphicsMediaItem *mediaItem, OvMediaObjectAdapter *media,
                                           QGraphicsItem *parent)
    : QGraphicsRectItem(parent)
    , mDelegate(mediaItem)
    , mMedia(media)
    , mLCDTimer(new MediaTimer(this))
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setBrush(QBrush(Qt::white));
    setPen(Qt::NoPen);
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
    setData(OvGraphicsItemData::NotStoredKey, true);
    updateTimeDisplay();
}

void DelegateMediaControl::updateTicker(qint64 time)
{
    mCurrentTimeInMs = time;
    updateTimeDisplay();
}

void DelegateMediaControl::totalTimeChanged(qint64 total)
{
    if (total == mTotalTimeInMs)
        return;
    // The new total must be stored before positionHandles reads it, and the layout must come
    // before the display, which uses the format chosen there.
    mTotalTimeInMs = total;
    positionHandles();
    updateTimeDisplay();
}

void DelegateMediaControl::positionHandles()
{
    // The bar takes its height from the parent item; its width is left as it was set.
    const qreal height = parentItem() ? parentItem()->boundingRect().height() : rect().height();
    QRectF r = rect();
    r.setHeight(height);
    setRect(r);
    mLCDTimerArea.setHeight(height);

    const QTime total = QTime(0, 0).addMSecs(qMax<qint64>(0, mTotalTimeInMs));
    QString format = QStringLiteral("ss");
    int digits = 2;
    int timerWidth = int(height);
    // The total picks the format, not the current time, so the display keeps its width during
    // play. With a height of 20, "ss" is 20 wide, "mm:ss" 10 + 20 = 30 and "hh:mm:ss" 20 + 30 =
    // 50.
    if (total.minute() > 0 || total.hour() > 0) {
        format = QStringLiteral("mm:") + format;
        digits += 3;
        timerWidth = int(height * 0.5 + timerWidth);
    }
    if (total.hour() > 0) {
        format = QStringLiteral("hh:") + format;
        digits += 3;
        timerWidth = int(height + timerWidth);
    }
    mDisplayFormat = format;

    mLCDTimer->setNumDigits(digits);
    mLCDTimerArea.setWidth(timerWidth);
    mLCDTimer->setRect(mLCDTimerArea);
    mLCDTimer->layoutDigits();
    // Read back after layoutDigits, as the timer's own rectangle decides where it stands and what
    // the track gets.
    mLCDTimerArea = mLCDTimer->rect();
    mLCDTimer->setPos(rect().width() - mLCDTimerArea.width(), 0);

    mSeekAreaBorderHeight = int(rect().height() / 20);
    // The track takes what the timer leaves, less a gap of 2. This needs the final timer width, so
    // it stays last.
    mSeekArea.setWidth(rect().width() - mLCDTimerArea.width() - 2);
    mSeekArea.setHeight(rect().height() - 2 * mSeekAreaBorderHeight);
    mSeekArea.moveTop(mSeekAreaBorderHeight);
}

void DelegateMediaControl::updateTimeDisplay()
{
    const QTime shown = QTime(0, 0).addMSecs(qMax<qint64>(0, mCurrentTimeInMs));
    mLCDTimer->display(shown.toString(mDisplayFormat));
    update();
}

int DelegateMediaControl::knobCentreX() const
{
    const qreal r = mSeekArea.height() / 2;
    // An unknown or empty total puts the knob at the start and avoids a division by zero.
    if (mTotalTimeInMs <= 0)
        return int(r);
    // The centre travels between the middles of the two round ends. For a track of 270 x 20, a
    // total of 32000 ms and a time of 16000 ms: 10 + 250 / 32000 * 16000 = 135.
    return int(r + (mSeekArea.width() - 2 * r) / mTotalTimeInMs * mCurrentTimeInMs);
}

void DelegateMediaControl::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    Q_UNUSED(option);
    Q_UNUSED(widget);
    const qreal r = mSeekArea.height() / 2;
    QPainterPath track;
    track.addRoundedRect(mSeekArea, r, r);
    painter->fillPath(track, brush());

    const int x = knobCentreX();
    // Leaves 2 pixels between knob and track above and below: a track 18 high gives a radius of 9
    // - 2 = 7.
    const int k = int(r - 2);
    painter->setBrush(QColor(255, 255, 255));
    painter->drawEllipse(x - k, mSeekAreaBorderHeight + 2, 2 * k, 2 * k);
}

QPainterPath DelegateMediaControl::shape() const
{
    QPainterPath path;
    // Qt uses the shape to find the item under the mouse, so the corners outside the round ends do
    // not belong to the bar.
    const qreal radius = rect().height() / 2;
    path.addRoundedRect(rect(), radius, radius);
    return path;
}

void DelegateMediaControl::seekFromEvent(QGraphicsSceneMouseEvent *event)
{
    const qreal r = mSeekArea.height() / 2;
    const QPointF point = event->pos();
    // Presses at the rounded ends are no seeks.
    if (!boundingRect().contains(point - QPointF(r, 0)) || !boundingRect().contains(point + QPointF(r, 0)))
        return;
    seekToMousePos(point);
    updateTimeDisplay();
    event->accept();
    emit used();
}

void DelegateMediaControl::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    seekFromEvent(event);
}

void DelegateMediaControl::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    // A drag seeks at every move, so the medium follows the knob before the button is released.
    seekFromEvent(event);
}

void DelegateMediaControl::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    updateTimeDisplay();
}

void DelegateMediaControl::seekToMousePos(const QPointF &pos)
{
    // Takes off the round start of the track, so that the time counts from where the knob stands
    // at zero.
    const qreal middle = rect().height() / 2;
    const qreal length = mSeekArea.width() - mSeekArea.height();
    qreal x = pos.x();
    // A point beyond the track's end, for instance on the time display, counts as its end.
    if (x >= mSeekArea.width() - mSeekArea.height() / 2)
        x = mSeekArea.width() - mSeekArea.height() / 2;
    // All of this must hold before a seek; the total and the length are also what the time is
    // computed from. With a bar 20 high, a track of 218 x 18 and a total of 60000 ms, a press at
    // 110 gives 60000 / 200 * (110 - 10) = 30000 ms.
    if (mTotalTimeInMs > 0 && length > 0 && mDelegate && mMedia && mMedia->isSeekable()) {
        // A point left of the track's start is its start, not a time before the medium.
        const qint64 time = qMax<qint64>(0, qint64(mTotalTimeInMs / length * (x - middle)));
        mMedia->seek(time);
        updateTicker(time);
    }
    emit used();
}
