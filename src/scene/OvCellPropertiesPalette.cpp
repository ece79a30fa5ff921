/*
 * Builds a form with one spin box row and a button, and passes the box's value in and out.
 */
#include "scene/OvCellPropertiesPalette.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

OvCellPropertiesPalette::OvCellPropertiesPalette(QWidget *parent)
    : OvTextSubPalette(parent)
{
    auto *label = new QLabel(tr("Width (%) :"), this);
    mWidth = new QSpinBox(this);
    auto *validate = new QPushButton(tr("Validate"), this);
    mWidth->setMinimum(minimumValue);
    addRow(label, mWidth);
    finishLayout(validate);
}

int OvCellPropertiesPalette::cellWidth() const
{
    return mWidth->value();
}

void OvCellPropertiesPalette::setCellWidth(int width)
{
    // The spin box clamps to its range, so cellWidth() can return another number than was set.
    mWidth->setValue(width);
}
