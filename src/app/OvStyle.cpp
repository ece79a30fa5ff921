/*
 * Draws item text with a pen taken from the palette when a colour role is given, and puts the
 * caller's pen back before returning.
 */
#include "app/OvStyle.h"

#include <QPainter>
#include <QPen>

OvStyle::OvStyle()
    : QProxyStyle(QStringLiteral("Fusion"))
{
}

void OvStyle::drawItemText(QPainter *painter, const QRect &rectangle, int flags, const QPalette &palette,
                           bool enabled, const QString &text, QPalette::ColorRole textRole) const
{
    if (text.isEmpty())
        return;

    QPen savedPen;
    if (textRole != QPalette::NoRole) {
        // The new pen takes over only the old one's width; the whole old pen is kept for the end.
        savedPen = painter->pen();
        painter->setPen(QPen(palette.brush(textRole), savedPen.widthF()));
    }

    if (!enabled) {
        const QPen pen = painter->pen();
        const QColor colour = pen.color();
        QPen darkened = pen;
        // Halves each channel but keeps the opacity: 200, 100, 50 becomes 100, 50, 25.
        darkened.setColor(QColor(colour.red() / 2, colour.green() / 2, colour.blue() / 2, colour.alpha()));
        painter->setPen(darkened);
        painter->drawText(rectangle, flags, text);
        painter->setPen(pen);
    }

    painter->drawText(rectangle, flags, text);

    if (textRole != QPalette::NoRole)
        painter->setPen(savedPen);
}
