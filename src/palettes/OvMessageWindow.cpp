#include "palettes/OvMessageWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>

namespace {

// How long a message without a busy task stays.
constexpr int shownMilliseconds = 5000;

} // namespace

OvMessageWindow::OvMessageWindow(QWidget *parent)
    : OvFloatingPalette(Qt::BottomLeftCorner, parent)
    , mLabel(new QLabel(this))
    , mHideTimer(new QTimer(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(17, 4, 17, 4);
    mLabel->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background-color: transparent; border: none; font-family: Calibri; font-size: 14px }"));
    layout->addWidget(mLabel);
    mHideTimer->setSingleShot(true);
    mHideTimer->setInterval(shownMilliseconds);
    connect(mHideTimer, &QTimer::timeout, this, &OvMessageWindow::hideMessage);
}

void OvMessageWindow::showMessage(const QString &message, bool showSpinningWheel)
{
    mLabel->setText(message);
    adjustSizeAndPosition(true, true);
    show();
    raise();
    if (showSpinningWheel)
        mHideTimer->stop();
    else
        mHideTimer->start();
}

void OvMessageWindow::hideMessage()
{
    mHideTimer->stop();
    hide();
}
