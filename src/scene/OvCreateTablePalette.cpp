/*
 * Builds a form with two spin boxes and a button, and hands out the numbers as they stand when
 * asked.
 */
#include "scene/OvCreateTablePalette.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

OvCreateTablePalette::OvCreateTablePalette(QWidget *parent)
    : OvTextSubPalette(parent)
{
    auto *columnsLabel = new QLabel(tr("Number of columns :"), this);
    auto *linesLabel = new QLabel(tr("Number of lines :"), this);
    mColumns = new QSpinBox(this);
    mLines = new QSpinBox(this);
    auto *validate = new QPushButton(tr("Validate"), this);
    // The minimum is set on both boxes, so neither columns() nor lines() can return less than
    // minimumValue.
    mColumns->setMinimum(minimumValue);
    mLines->setMinimum(minimumValue);
    addRow(columnsLabel, mColumns);
    addRow(linesLabel, mLines);
    finishLayout(validate);
}

int OvCreateTablePalette::columns() const
{
    return mColumns->value();
}

int OvCreateTablePalette::lines() const
{
    return mLines->value();
}
