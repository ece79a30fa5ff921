/*
 * Draws the clear picture and hides itself whenever textChanged reports an empty text; the owner
 * connects the click.
 */
#include "browser/WBClearButton.h"

#include <QPainter>

WBClearButton::WBClearButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::ArrowCursor);
    setToolTip(tr("Clear"));
    setVisible(false);
    // A click leaves the keyboard focus in the line being edited.
    setFocusPolicy(Qt::NoFocus);
}

void WBClearButton::textChanged(const QString &text)
{
    setVisible(!text.isEmpty());
}

void WBClearButton::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawPixmap(QRect(-5, -5, 40, 40), QPixmap(QStringLiteral(":/images/toolbar/clear.png")),
                       QRect(0, 0, 40, 40));
}
