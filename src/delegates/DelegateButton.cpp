#include "delegates/DelegateButton.h"

#include "delegates/OvSharedSvgRenderer.h"
#include "scene/OvNotStoredKey.h"

#include <QElapsedTimer>
#include <QGraphicsSceneMouseEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>
#include <QTimer>

DelegateButton::DelegateButton(const QString &fileName, QGraphicsItem *delegated, QGraphicsItem *parent,
                               Qt::WindowFrameSection section)
    : QGraphicsSvgItem(parent)
    , mDelegated(delegated)
    , mFileName(fileName)
    , mSection(section)
{
    setSharedRenderer(OvSharedSvgRenderer::forFile(fileName));
    setAcceptedMouseButtons(Qt::LeftButton);
    setCacheMode(QGraphicsItem::NoCache);
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
    setData(OvGraphicsItemData::NotStoredKey, true);
}

void DelegateButton::setFileName(const QString &fileName)
{
    mFileName = fileName;
    // The shared renderer stays with the other buttons.
    setSharedRenderer(new QSvgRenderer(fileName, this));
}

qint64 DelegateButton::currentTime() const
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

void DelegateButton::press()
{
    if (mShowProgressIndicator)
        QTimer::singleShot(progressDelayMs, this, &DelegateButton::startShowProgress);
    mPressed = true;
    mPressTime = currentTime();
}

void DelegateButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    press();
    event->accept();
}

void DelegateButton::startShowProgress()
{
    if (mPressed && mProgressTimerId == -1)
        mProgressTimerId = startTimer(progressTickMs);
}

void DelegateButton::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != mProgressTimerId) {
        QGraphicsSvgItem::timerEvent(event);
        return;
    }
    mHeldTime = int(qAbs(currentTime() - mPressTime));
    update();
}

void DelegateButton::endPress(bool force)
{
    // The board view hands the release to the button and then to the page,
    // which gives it to the button again as the item that took the press:
    // one press is one click (a second one reopened the menu just closed).
    if (!mPressed)
        return;
    if (mShowProgressIndicator && mProgressTimerId != -1) {
        killTimer(mProgressTimerId);
        mProgressTimerId = -1;
        mHeldTime = 0;
    }
    mPressed = false;
    const qint64 held = qAbs(currentTime() - mPressTime);
    // The hold is measured as the program handles the press and the
    // release, which a busy program sees late: a button that has no long
    // click only clicks, however long that took.
    if (!force && held >= longClickMs && isSignalConnected(QMetaMethod::fromSignal(&DelegateButton::longClicked)))
        emit longClicked();
    else
        emit clicked(false);
    update();
}

void DelegateButton::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The signals may take the button off its page, so the event is taken first.
    event->accept();
    endPress(false);
}

void DelegateButton::release(bool force)
{
    endPress(force);
}

void DelegateButton::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QGraphicsSvgItem::paint(painter, option, widget);
    if (!mPressed || !mShowProgressIndicator)
        return;
    painter->save();
    const int penWidth = 3;
    painter->setPen(QPen(Qt::white, penWidth));
    painter->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    const QRectF arcRect = option->rect.adjusted(penWidth, penWidth, -penWidth, -penWidth);
    const int span = -(qMin(mHeldTime, longClickMs) * 360 / longClickMs);
    painter->drawArc(arcRect, 90 * 16, span * 16);
    painter->restore();
}
