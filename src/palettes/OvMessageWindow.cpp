#include "palettes/OvMessageWindow.h"

#include "palettes/OvSpinningWheel.h"

#include <QAbstractEventDispatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimerEvent>

namespace {

constexpr int fadeTickMilliseconds = 200;
// Ticks of a message without the wheel: opaque while above fadeTicks, then
// fading, hidden when none is left.
constexpr int shownTicks = 25;
constexpr int fadeTicks = 10;

// Hands what was painted to the window system now: the caller may go on
// with a long task on this thread before the event loop runs again.
void flushToScreen()
{
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance())
        dispatcher->flush();
}

} // namespace

OvMessageWindow::OvMessageWindow(QWidget *parent)
    : OvFloatingPalette(Qt::BottomLeftCorner, parent)
    , mLayout(new QHBoxLayout(this))
    , mSpinningWheel(new OvSpinningWheel(this))
    , mLabel(new QLabel(this))
    , mFullAlpha(backgroundBrush().color().alpha())
{
    mLayout->setContentsMargins(radius() + 15, 4, radius() + 15, 4);
    mLayout->addWidget(mSpinningWheel);
    mLabel->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background-color: transparent; border: none; font-family: Calibri; font-size: 14px }"));
    mLayout->addWidget(mLabel);
    // It places itself: shown after being centred, it stays there instead
    // of going back to its corner.
    setCustomPosition(true);
}

QString OvMessageWindow::text() const
{
    return mLabel->text();
}

void OvMessageWindow::setBackgroundAlpha(int alpha)
{
    QColor colour = backgroundBrush().color();
    colour.setAlpha(alpha);
    setBackgroundBrush(QBrush(colour));
}

void OvMessageWindow::showMessage(const QString &message, bool showSpinningWheel)
{
    mFadeTimer.stop();
    mLabel->setText(message);
    // A fade in progress starts over from the full colour.
    setBackgroundAlpha(mFullAlpha);
    mFadeCounter = shownTicks;
    if (showSpinningWheel) {
        mSpinningWheel->show();
        mSpinningWheel->startAnimation();
    } else {
        mSpinningWheel->hide();
        mSpinningWheel->stopAnimation();
        mFadeTimer.start(fadeTickMilliseconds, this);
    }
    adjustSizeAndPosition(true, true);
    show();
    repaint();
    flushToScreen();
}

void OvMessageWindow::hideMessage()
{
    mFadeCounter = 0;
    hide();
    // What lay under the bubble shows again at once.
    if (QWidget *parent = parentWidget())
        parent->repaint(geometry());
    flushToScreen();
}

void OvMessageWindow::setMessageText(const QString &message)
{
    mSpinningWheel->hide();
    mLabel->setText(message);
    mLayout->update();
    adjustSizeAndPosition(true, true);
    repaint();
}

void OvMessageWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != mFadeTimer.timerId()) {
        OvFloatingPalette::timerEvent(event);
        return;
    }
    --mFadeCounter;
    if (mFadeCounter < 1) {
        hide();
        mFadeTimer.stop();
        mSpinningWheel->stopAnimation();
    } else if (mFadeCounter < fadeTicks) {
        // Only the bubble fades; the text keeps its colour.
        setBackgroundAlpha(mFullAlpha / fadeTicks * mFadeCounter);
        update();
    }
}
