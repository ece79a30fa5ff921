/*
 * Shows a loading indicator: a still image at rest and, while spinning, a given picture or a ring
 * of dots. setSpinning starts the timer, each tick advances mSegment and asks for a repaint, and
 * segmentColor shifts the shades by it so the ring seems to turn.
 */
#include "browser/WBChaseWidget.h"

#include <QApplication>
#include <QPainter>
#include <QTimerEvent>

WBChaseWidget::WBChaseWidget(QWidget *parent, const QPixmap &picture, bool pictureEnabled)
    : QWidget(parent)
    , mPicture(picture)
    , mPictureEnabled(pictureEnabled)
{
}

void WBChaseWidget::setSpinning(bool spinning)
{
    // Repeated progress reports end here; otherwise each would restart the animation from its
    // first step.
    if (spinning == mAnimated)
        return;
    mAnimated = spinning;
    if (mTimerId != -1) {
        killTimer(mTimerId);
        mTimerId = -1;
    }
    if (mAnimated) {
        mSegment = 0;
        mTimerId = startTimer(mDelay);
    }
    update();
}

void WBChaseWidget::setPictureEnabled(bool enabled)
{
    mPictureEnabled = enabled;
    update();
}

QColor WBChaseWidget::segmentColor(int index) const
{
    const int dots = segmentTotal();
    // The shade falls with the distance k from the brightest dot. With 12 dots a step is 255 / 12
    // = 21, so k = 0 gives 255 and k = 11 gives 24. segmentTotal() must not be 0.
    const int k = (index + mSegment) % dots;
    const int level = qMax(0, 255 - (255 / dots) * k);
    return QColor(level, level, level);
}

QSize WBChaseWidget::sizeHint() const
{
    return QSize(32, 32);
}

void WBChaseWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!mAnimated) {
        static const QImage still(QStringLiteral(":/images/toolbar/loading.png"));
        p.drawImage(QRect(0, height() / 4, 40, 40), still, QRect(0, 0, 40, 40));
        return;
    }
    if (mPictureEnabled && !mPicture.isNull()) {
        p.drawPixmap(0, 0, mPicture);
        return;
    }
    // In a 32 x 32 widget extent is 24, offset 6 and size 5.
    const int extent = qMin(width() - 8, height() - 8);
    const int offset = extent / 4;
    const int size = extent / 4 - 1;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QColor(Qt::gray));
    p.translate(width() / 2, height() / 2);
    const int rotation = QApplication::layoutDirection() == Qt::RightToLeft ? mStep : -mStep;
    for (int i = 0; i < segmentTotal(); ++i) {
        // Rotations add up, so the same rectangle lands one step further round on each pass.
        p.rotate(rotation);
        p.setBrush(segmentColor(i));
        p.drawEllipse(QRect(offset, -size / 2, size, size));
    }
}

void WBChaseWidget::timerEvent(QTimerEvent *event)
{
    // Only the widget's own timer advances the ring; the base class still gets each event.
    if (event->timerId() == mTimerId) {
        ++mSegment;
        update();
    }
    QWidget::timerEvent(event);
}
