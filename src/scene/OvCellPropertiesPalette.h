#pragma once

#include "scene/OvTextSubPalette.h"

class QSpinBox;

// Asks for the width of a table column in percent.
class OvCellPropertiesPalette : public OvTextSubPalette
{
    Q_OBJECT

public:
    explicit OvCellPropertiesPalette(QWidget *parent = nullptr);

    int cellWidth() const;
    void setCellWidth(int width);

private:
    QSpinBox *mWidth;
};
