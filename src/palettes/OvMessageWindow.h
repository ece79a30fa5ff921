#pragma once

#include "palettes/OvFloatingPalette.h"

class QLabel;
class QTimer;

// The status bubble of a mode, over that mode's view: one line of text that
// goes away by itself unless a busy task is shown.
// Not done yet: the spinning wheel and the fading out.
class OvMessageWindow : public OvFloatingPalette
{
    Q_OBJECT

public:
    explicit OvMessageWindow(QWidget *parent = nullptr);

    void showMessage(const QString &message, bool showSpinningWheel = false);
    void hideMessage();

private:
    QLabel *mLabel;
    QTimer *mHideTimer;
};
