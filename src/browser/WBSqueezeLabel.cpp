#include "browser/WBSqueezeLabel.h"

#include <QPainter>
#include <QStyle>

WBSqueezeLabel::WBSqueezeLabel(QWidget *parent)
    : QLabel(parent)
{
}

void WBSqueezeLabel::paintEvent(QPaintEvent *event)
{
    const QFontMetrics metrics = fontMetrics();
    if (metrics.horizontalAdvance(text()) <= contentsRect().width()) {
        QLabel::paintEvent(event);
        return;
    }
    // Painted here rather than by setting the shorter text for the base to
    // paint: a label repaints itself whenever its text is set, so that would
    // repaint without end.
    QPainter painter(this);
    drawFrame(&painter);
    QRect area = contentsRect();
    area.adjust(margin(), margin(), -margin(), -margin());
    const QString elided = metrics.elidedText(text(), Qt::ElideMiddle, width());
    style()->drawItemText(&painter, area, int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), elided, foregroundRole());
}
