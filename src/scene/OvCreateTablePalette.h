#pragma once

#include "scene/OvTextSubPalette.h"

class QSpinBox;

// Asks for the number of columns and lines of a new table.
class OvCreateTablePalette : public OvTextSubPalette
{
    Q_OBJECT

public:
    explicit OvCreateTablePalette(QWidget *parent = nullptr);

    int columns() const;
    int lines() const;

private:
    QSpinBox *mColumns;
    QSpinBox *mLines;
};
