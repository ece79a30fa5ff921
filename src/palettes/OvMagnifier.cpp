#include "palettes/OvMagnifier.h"

#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

OvMagnifier::OvMagnifier(QWidget *parent, bool interactive)
    : QWidget(parent)
    , mInteractive(interactive)
    , mRefreshTimer(new QTimer(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    mRefreshTimer->setInterval(40);
    connect(mRefreshTimer, &QTimer::timeout, this, &OvMagnifier::grabPixmap);
}

void OvMagnifier::setGrabView(QGraphicsView *view)
{
    mGrabView = view;
    if (view)
        mRefreshTimer->start();
    else
        mRefreshTimer->stop();
}

void OvMagnifier::setSize(qreal percent)
{
    mSizePercent = percent;
    const int reference = mView ? mView->width() : 0;
    const int side = int(reference * percent / 100);
    resize(side, side);
}

void OvMagnifier::grabPoint(const QPoint &grab, const QPoint &move, bool needGrab, bool needMove)
{
    mGrabPoint = grab;
    if (needMove) {
        const QPoint local = parentWidget() ? parentWidget()->mapFromGlobal(move) : move;
        QWidget::move(local - QPoint(width() / 2, height() / 2));
    }
    if (needGrab)
        grabPixmap();
}

void OvMagnifier::grabPixmap()
{
    if (!mGrabView || mZoom <= 0 || width() <= 0)
        return;
    // The part of the view that, magnified, fills the window.
    const QSize source(int(width() / mZoom), int(height() / mZoom));
    const QPoint centre = mGrabView->mapFromGlobal(mGrabPoint);
    const QRect area(centre - QPoint(source.width() / 2, source.height() / 2), source);
    mPicture = mGrabView->viewport()->grab(area).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

void OvMagnifier::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (mDrawingMode == 0)
        outline.addRoundedRect(frame, 10, 10);
    else
        outline.addEllipse(frame);
    painter.setClipPath(outline);
    if (!mPicture.isNull())
        painter.drawPixmap(0, 0, mPicture);
    painter.setClipping(false);
    painter.setPen(QPen(QColor(0, 0, 0, 160), 2));
    painter.drawPath(outline);
}
