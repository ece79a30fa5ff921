#pragma once

#include "palettes/OvActionPalette.h"

class QHBoxLayout;
class QLabel;
class QSlider;
class QVBoxLayout;

// The board's palette of page backgrounds (plain, crossed, ruled; light or
// dark) with a row below that sets the grid spacing of the shown page and
// puts it back to its standard value. The spacing lives in the page and in
// the program-wide value new pages take; no settings key holds it.
class OvBackgroundPalette : public OvActionPalette
{
    Q_OBJECT

public:
    OvBackgroundPalette(const QList<QAction *> &actions, QWidget *parent);

    void setActions(const QList<QAction *> &actions);
    void addAction(QAction *action);
    QSlider *slider() const { return mSlider; }

    virtual void updateLayout();

public slots:
    void backgroundChanged();
    void refresh();
    void sliderValueChanged(int value);
    void defaultBackgroundGridSize();

protected:
    void init() override;
    void showEvent(QShowEvent *event) override;

private:
    int activePageGridSize() const;

    QVBoxLayout *mMainLayout = nullptr;
    QHBoxLayout *mActionLayout = nullptr;
    QHBoxLayout *mGridLayout = nullptr;
    QSlider *mSlider = nullptr;
    QLabel *mLabel = nullptr;
    OvActionPaletteButton *mResetButton = nullptr;
};
