/*
 * Keeps a list of colours and an index into it, which painting and clicking share. The setters
 * take any index and report nothing; only a click emits colorSelected.
 */
#include "palettes/OvColorPicker.h"

#include <QMouseEvent>
#include <QPainter>

OvColorPicker::OvColorPicker(QWidget *parent)
    : QFrame(parent)
{
}

void OvColorPicker::setColors(const QList<QColor> &colors)
{
    mColors = colors;
    update();
}

void OvColorPicker::setSelectedColorIndex(int index)
{
    mSelectedColorIndex = index;
    update();
}

void OvColorPicker::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // An index outside the list paints nothing.
    if (mSelectedColorIndex < 0 || mSelectedColorIndex >= mColors.size())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QBrush(mColors.at(mSelectedColorIndex)));
    painter.drawRect(0, 0, width(), height());
}

void OvColorPicker::mousePressEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || mColors.isEmpty())
        return;
    ++mSelectedColorIndex;
    // With three colours, index 2 goes to 3 and back to 0; a negative index also restarts at 0.
    if (mSelectedColorIndex >= mColors.size() || mSelectedColorIndex < 0)
        mSelectedColorIndex = 0;
    repaint();
    emit colorSelected(mColors.at(mSelectedColorIndex));
}
