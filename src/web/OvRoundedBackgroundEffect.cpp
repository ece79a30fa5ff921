/*
 * Fills a rounded box over the effect's bounding rectangle, then paints the widget's own pixels on
 * top of it.
 */
#include "web/OvRoundedBackgroundEffect.h"

#include <QPainter>

OvRoundedBackgroundEffect::OvRoundedBackgroundEffect(QObject *parent)
    : QGraphicsOpacityEffect(parent)
{
}

void OvRoundedBackgroundEffect::draw(QPainter *painter)
{
    painter->save();
    painter->setOpacity(mBackgroundOpacity);
    painter->setPen(Qt::NoPen);
    painter->setBrush(mColor);
    painter->drawRoundedRect(boundingRect(), mCornerRadius, mCornerRadius, Qt::AbsoluteSize);
    // The opacity of the box must not carry over to the pixmap drawn next.
    painter->setOpacity(1);
    QPoint offset;
    const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    painter->drawPixmap(offset, source);
    painter->restore();
}
