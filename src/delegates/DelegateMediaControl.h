#pragma once

#include <QGraphicsRectItem>
#include <QObject>
#include <QPointer>
#include <QString>

class MediaTimer;
class OvGraphicsMediaItem;
class OvMediaObjectAdapter;

// The middle of a media item's tool bar: a rounded white track with a knob
// at the playing position and, right-aligned after it, the time display.
// Pressing or dragging on the track seeks the medium.
class DelegateMediaControl : public QObject, public QGraphicsRectItem
{
    Q_OBJECT

public:
    DelegateMediaControl(OvGraphicsMediaItem *mediaItem, OvMediaObjectAdapter *media, QGraphicsItem *parent = nullptr);

    void updateTicker(qint64 time);
    void totalTimeChanged(qint64 total);
    // Fits the track and the time display to the tool bar's height; the time
    // display is as wide as the total time's clock format needs.
    void positionHandles();
    virtual void updateTimeDisplay();
    void seekToMousePos(const QPointF &pos);
    QSizeF lcdAreaSize() const { return mLCDTimerArea.size(); }

    qint64 currentTime() const { return mCurrentTimeInMs; }
    qint64 totalTime() const { return mTotalTimeInMs; }
    QString displayFormat() const { return mDisplayFormat; }
    QRectF seekArea() const { return mSeekArea; }
    MediaTimer *timer() const { return mLCDTimer; }
    // The x of the knob's centre on the track.
    int knobCentreX() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;
    QPainterPath shape() const override;

signals:
    // The track was pressed or dragged (a seek or not).
    void used();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    // Seeks to a press or drag point that lies clear of the control's ends.
    void seekFromEvent(QGraphicsSceneMouseEvent *event);

    OvGraphicsMediaItem *mDelegate;
    QPointer<OvMediaObjectAdapter> mMedia;
    qint64 mCurrentTimeInMs = 0;
    qint64 mTotalTimeInMs = 0;
    int mSeekAreaBorderHeight = 0;
    QRectF mSeekArea;
    QRectF mLCDTimerArea;
    MediaTimer *mLCDTimer;
    QString mDisplayFormat;
};
