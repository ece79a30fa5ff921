/*
 * Builds a plain line frame, owned by the given parent, that runs across the direction of the row
 * or column it divides.
 */
#include "app/OvToolBarSeparator.h"

#include <QFrame>

QFrame *OvToolBarSeparator::create(QWidget *parent, Qt::Orientation orientation)
{
    auto *separator = new QFrame(parent);
    if (orientation == Qt::Horizontal) {
        separator->setFrameShape(QFrame::VLine);
        // Equal minimum and maximum fix the length; the style sheet's margin lies within it,
        // leaving 30 of the 43 pixels.
        separator->setMinimumHeight(43);
        separator->setMaximumHeight(43);
        separator->setStyleSheet(QStringLiteral("color: #CBCBCB; background-color: transparent; margin-bottom: 13px;"));
    } else {
        separator->setFrameShape(QFrame::HLine);
        separator->setMinimumWidth(43);
        separator->setMaximumWidth(43);
        separator->setStyleSheet(QStringLiteral("color: #CBCBCB; background-color: transparent; margin-left: 13px;"));
    }
    separator->setFrameShadow(QFrame::Plain);
    return separator;
}
