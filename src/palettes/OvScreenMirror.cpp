#include "palettes/OvScreenMirror.h"

#include <QTimer>

OvScreenMirror::OvScreenMirror(QWidget *parent)
    : QWidget(parent)
    , mTimer(new QTimer(this))
{
    connect(mTimer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

void OvScreenMirror::start()
{
    mTimer->start(100);
}

void OvScreenMirror::stop()
{
    mTimer->stop();
}

void OvScreenMirror::setSourceWidget(QWidget *widget)
{
    mSourceWidget = widget;
}

void OvScreenMirror::setSourceRect(const QRect &rect)
{
    mSourceRect = rect;
}
