#pragma once

#include "palettes/OvAbstractSubPalette.h"

class QButtonGroup;
class OvActionPaletteButton;
class OvColorPickerButton;

// The drawing palette's sub-palette of fills: transparent, full, dense dots,
// diagonal stripes or a gradient, and the two colours. Each choice goes at
// once to the shape factory for the palette's user, which keeps it for the
// next shapes and fills the selected ones with it. The second colour is
// only for the gradient.
class OvDrawingFillPropertiesPalette : public OvAbstractSubPalette
{
    Q_OBJECT

public:
    OvDrawingFillPropertiesPalette(Qt::Orientation orientation, int user, QWidget *parent);

    OvActionPaletteButton *transparentButton() const { return mTransparent; }
    OvActionPaletteButton *fullButton() const { return mFull; }
    OvActionPaletteButton *denseButton() const { return mDense; }
    OvActionPaletteButton *diagonalButton() const { return mDiagonal; }
    OvActionPaletteButton *gradientButton() const { return mGradient; }
    OvColorPickerButton *firstColorButton() const { return mFirstColor; }
    OvColorPickerButton *secondColorButton() const { return mSecondColor; }

public slots:
    void onBtnColorTransparent();
    void onBtnColorFull();
    void onBtnFillStyleDense();
    void onBtnFillStyleDiag();
    void onBtnColorGradient();
    void onBtnSelectFillFirstColor();
    void onBtnSelectFillSecondColor();

private:
    OvActionPaletteButton *addStyleButton(QAction *formAction, void (OvDrawingFillPropertiesPalette::*slot)());
    OvColorPickerButton *addColorButton(const QString &toolTip, const QColor &color,
                                        void (OvDrawingFillPropertiesPalette::*slot)());
    // The fill type with the first colour button's colour, applied to the selection.
    void setPlainFill(int type);

    const int mUser;
    OvActionPaletteButton *mTransparent;
    OvColorPickerButton *mFirstColor;
    OvActionPaletteButton *mFull;
    OvActionPaletteButton *mDense;
    OvActionPaletteButton *mDiagonal;
    OvActionPaletteButton *mGradient;
    OvColorPickerButton *mSecondColor;
    QButtonGroup *mGroup;
};
