/*
 * Stores a dock page's visible state without emitting showTab or hideTab, and supplies null
 * pixmaps as tab pictures for pages that override neither icon method.
 */
#include "palettes/OvDockPaletteWidget.h"

OvDockPaletteWidget::OvDockPaletteWidget(QWidget *parent, const char *objectName)
    : QWidget(parent)
{
    setAttribute(Qt::WA_StaticContents);
    setObjectName(QString::fromUtf8(objectName));
}

void OvDockPaletteWidget::setVisibleState(bool state)
{
    mVisibleState = state;
}

QPixmap OvDockPaletteWidget::iconToRight() const
{
    return QPixmap();
}

QPixmap OvDockPaletteWidget::iconToLeft() const
{
    return QPixmap();
}
