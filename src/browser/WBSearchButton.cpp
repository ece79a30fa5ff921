/*
 * Paints a magnifier scaled to the widget's height, adds a small triangle when a menu is set, and
 * turns a left press into opening that menu.
 */
#include "browser/WBSearchButton.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

WBSearchButton::WBSearchButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("SearchButton"));
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
}

void WBSearchButton::mousePressEvent(QMouseEvent *event)
{
    if (mMenu && event->button() == Qt::LeftButton) {
        if (QWidget *p = parentWidget()) {
            QPoint r = p->mapToGlobal(QPoint(0, p->height()));
            // exec() blocks until the menu closes, and only then does the base class see the
            // press. The menu hangs from the parent's lower edge, not from the button's.
            mMenu->exec(QPoint(r.x() + height() / 2, r.y()));
        }
        event->accept();
    }
    QAbstractButton::mousePressEvent(event);
}

void WBSearchButton::paintEvent(QPaintEvent *)
{
    QPainterPath path;
    const int h = height();
    const int w = width();
    // Whole-number division makes the lens grow in steps: a height of 22 gives a side of 8, placed
    // at x 6 and y 5.
    const int side = (h / 5) * 2;
    const QRectF square(h / 3 - 1, h / 4, side, side);
    path.addEllipse(square);
    // Angles run counter-clockwise from three o'clock, so 300 is the lower right of the lens,
    // where the handle starts.
    path.arcMoveTo(square, 300);
    const QPointF c = path.currentPosition();
    const int x = int(c.x());
    path.lineTo(qMin(w - 2, x + h / 7), c.y() + h / 7);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(Qt::darkGray, 2));
    painter.drawPath(path);

    if (mMenu) {
        QPainterPath arrow;
        arrow.arcMoveTo(square, 320);
        const QPointF tip = arrow.currentPosition() + QPointF(3.5, 0.5);
        arrow.moveTo(tip);
        arrow.lineTo(tip.x() + 4, tip.y());
        arrow.lineTo(tip.x() + 2, tip.y() + 2);
        arrow.closeSubpath();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(Qt::darkGray);
        painter.setBrush(Qt::darkGray);
        painter.drawPath(arrow);
    }
}
