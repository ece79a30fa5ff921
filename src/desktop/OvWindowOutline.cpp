/*
 * Shows a hollow red frame as its own window: outline() sizes the widget around the target and
 * masks it down to the border, and paintEvent strokes the same line() the mask was built from.
 */
#include "desktop/OvWindowOutline.h"

#include <QPainter>

namespace {

// The pen reaches this far to each side of its line.
constexpr int reach = (OvWindowOutline::penWidth + 1) / 2;

} // namespace

OvWindowOutline::OvWindowOutline()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                           | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                           | Qt::WindowDoesNotAcceptFocus)
{
    setObjectName(QStringLiteral("OvWindowOutline"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Window capture outline"));
}

void OvWindowOutline::outline(const QRect &window)
{
    if (window.isEmpty()) {
        hide();
        return;
    }
    // With a penWidth of 5, reach is 3: the widget stands 2 pixels out on each side, and its line,
    // 3 pixels in from the widget's edge, runs 1 pixel inside the window.
    setGeometry(window.adjusted(1 - reach, 1 - reach, reach - 1, reach - 1));
    // Taken after setGeometry, since line() works from the widget's new size.
    const QRect frame = line();
    setMask(QRegion(frame.adjusted(-reach, -reach, reach, reach))
            - QRegion(frame.adjusted(reach, reach, -reach, -reach)));
    show();
    raise();
    update();
}

QRect OvWindowOutline::line() const
{
    return rect().adjusted(reach, reach, -reach, -reach);
}

void OvWindowOutline::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setPen(QPen(Qt::red, penWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(line());
}
