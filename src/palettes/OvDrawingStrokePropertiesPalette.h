#pragma once

#include "palettes/OvAbstractSubPalette.h"

#include <QList>
#include <QMap>

class OvActionPaletteButton;
class OvColorPickerButton;
class QAbstractButton;
class QButtonGroup;
class Ui_MainWindow;

// The drawing palette's sub-palette of how shapes are outlined: the colour
// (from a colour dialog), one of three widths and one of three styles. Each
// choice goes at once to the shape factory for the palette's user, which
// keeps it for the next shapes and restyles the selected ones. A choice
// leaves the palette open and its drawing-palette button as it is.
class OvDrawingStrokePropertiesPalette : public OvAbstractSubPalette
{
    Q_OBJECT

public:
    OvDrawingStrokePropertiesPalette(Qt::Orientation orientation, int user, QWidget *parent);

    int user() const { return mUser; }
    OvColorPickerButton *colorButton() const { return mColorButton; }
    // In the order of the layout.
    QList<OvActionPaletteButton *> thicknessButtons() const { return mThicknessButtons; }
    QList<OvActionPaletteButton *> styleButtons() const { return mStyleButtons; }

public slots:
    void onBtnSelectStrokeColor();
    void onBtnSelectThickness();
    void onBtnSelectStyle();

private:
    OvActionPaletteButton *addButton(QAction *Ui_MainWindow::*formAction);

    OvColorPickerButton *mColorButton;
    QList<OvActionPaletteButton *> mThicknessButtons;
    QMap<QAbstractButton *, int> mThicknessByButton;
    QButtonGroup *mThicknessGroup;
    QList<OvActionPaletteButton *> mStyleButtons;
    QMap<QAbstractButton *, int> mStyleByButton;
    QButtonGroup *mStyleGroup;
    const int mUser;
};
