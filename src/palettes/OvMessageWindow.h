#pragma once

#include "palettes/OvFloatingPalette.h"

#include <QBasicTimer>

class QHBoxLayout;
class QLabel;
class OvSpinningWheel;

// The status bubble of a mode, over that mode's view: one line of text,
// with a turning wheel while a busy task runs. Without the wheel it stays
// three seconds, fades its background out in nine steps and is gone five
// seconds after it was shown.
class OvMessageWindow : public OvFloatingPalette
{
    Q_OBJECT

public:
    explicit OvMessageWindow(QWidget *parent = nullptr);

    // Shows the text at once (the screen is updated before the call
    // returns), centred a fifth down its parent.
    void showMessage(const QString &message, bool showSpinningWheel = false);
    void hideMessage();
    // Sets the text and fits the bubble to it without showing it, so that
    // its size is known before it is placed.
    void setMessageText(const QString &message);

    QString text() const;
    OvSpinningWheel *spinningWheel() const { return mSpinningWheel; }
    // The fade: the ticks left before the bubble is hidden, and its timer.
    int fadeCounter() const { return mFadeCounter; }
    bool isFading() const { return mFadeTimer.isActive(); }
    int fadeTimerId() const { return mFadeTimer.timerId(); }

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    void setBackgroundAlpha(int alpha);

    QHBoxLayout *mLayout;
    OvSpinningWheel *mSpinningWheel;
    QLabel *mLabel;
    QBasicTimer mFadeTimer;
    const int mFullAlpha;
    int mFadeCounter = 0;
};
