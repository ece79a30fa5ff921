/*
 * Shows a live, scaled copy of a widget or of a screen rectangle. A timer run by start() and
 * stop() grabs the source into mPicture and asks for a repaint, and painting only draws that
 * stored picture.
 */
#include "palettes/OvScreenMirror.h"

#include "app/OvApplication.h"
#include "app/OvLogging.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"

#include <QDebug>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimerEvent>

namespace {
constexpr int defaultIntervalMs = 125;
constexpr int maximumFramesPerSecond = 60;
}

OvScreenMirror::OvScreenMirror(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
}

int OvScreenMirror::intervalForRate(const QVariant &rate)
{
    // A rate of 8 gives 125 ms, and 200 is capped to 60 and gives 1000 / 60 = 16 ms. Text that is
    // no number, zero and negative rates take the default, which also keeps the division from
    // meeting zero.
    bool ok = false;
    const int framesPerSecond = rate.toInt(&ok);
    if (!ok || framesPerSecond <= 0)
        return defaultIntervalMs;
    return 1000 / qMin(framesPerSecond, maximumFramesPerSecond);
}

void OvScreenMirror::setSourceWidget(QWidget *widget)
{
    mSourceWidget = widget;
    const QList<QScreen *> screens = QGuiApplication::screens();
    // indexOf gives -1 for a screen not in the list; qMax turns that into the first screen.
    mScreenIndex = widget && widget->screen() ? qMax(0, screens.indexOf(widget->screen())) : 0;
    grabPixmap();
    update();
}

void OvScreenMirror::setSourceRect(const QRect &rect)
{
    // Clearing the widget sends grabPixmap to its screen branch. The screen index stays as it was,
    // and the new area is first grabbed at the next timer tick.
    mSourceWidget = nullptr;
    mSourceRect = rect;
}

void OvScreenMirror::start()
{
    qCDebug(lcPalettes) << "mirroring START";
    if (OvApplication::boardController)
        OvApplication::boardController->freezeW3CWidgets(true);
    if (mTimerId != 0) {
        qCDebug(lcPalettes) << "OvScreenMirror::start() : Timer already running ...";
        return;
    }
    const QVariant rate = OvSettings::settings()
                              ? OvSettings::settings()->mirroringRefreshRateInFramePerSecond->get()
                              : QVariant(8);
    // The rate is read only when a timer is started, so a changed setting takes effect after
    // stop() and start().
    mInterval = intervalForRate(rate);
    mTimerId = startTimer(mInterval);
}

void OvScreenMirror::stop()
{
    qCDebug(lcPalettes) << "mirroring STOP";
    if (OvApplication::boardController)
        OvApplication::boardController->freezeW3CWidgets(false);
    if (mTimerId != 0) {
        killTimer(mTimerId);
        mTimerId = 0;
    }
}

void OvScreenMirror::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != mTimerId)
        return QWidget::timerEvent(event);
    grabPixmap();
    update();
}

void OvScreenMirror::grabPixmap()
{
    QPixmap grabbed;
    if (mSourceWidget) {
        grabbed = mSourceWidget->grab();
        mSourceRect = QRect(mSourceWidget->mapToGlobal(QPoint(0, 0)), mSourceWidget->size());
    } else {
        const QList<QScreen *> screens = QGuiApplication::screens();
        // An index beyond the present screens falls back to the primary screen.
        QScreen *screen = screens.value(mScreenIndex, QGuiApplication::primaryScreen());
        if (!screen || mSourceRect.isEmpty())
            return;
        // grabWindow(0) takes coordinates relative to the screen's own origin.
        const QPoint origin = mSourceRect.topLeft() - screen->geometry().topLeft();
        // An area at global x 2020 on a screen that begins at 1920 is grabbed from x = 100.
        grabbed = screen->grabWindow(0, origin.x(), origin.y(), mSourceRect.width(),
                                     mSourceRect.height());
    }
    // A failed grab leaves the previous picture on show.
    if (!grabbed.isNull())
        mPicture = grabbed.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void OvScreenMirror::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    // The scaled picture keeps its proportions and is centred on the black ground: a 1600 by 900
    // source in a 400 by 300 widget becomes 400 by 225, drawn from y = 37.
    if (!mPicture.isNull())
        painter.drawPixmap((width() - mPicture.width()) / 2, (height() - mPicture.height()) / 2,
                           mPicture);
}
