/*
 * Turns a mouse press or the B key into the activity signal and leaves acting on it to whoever is
 * connected.
 */
#include "palettes/OvBlackoutWidget.h"

#include <QKeyEvent>
#include <QMouseEvent>

OvBlackoutWidget::OvBlackoutWidget(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_DeleteOnClose);
}

void OvBlackoutWidget::doActivity()
{
    emit activity();
}

void OvBlackoutWidget::mousePressEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    doActivity();
}

void OvBlackoutWidget::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_B) {
        event->accept();
        doActivity();
    } else {
        // Other keys go on to the parent widget.
        event->ignore();
    }
}
