#pragma once

#include "palettes/OvAbstractSubPalette.h"

class QButtonGroup;
class OvActionPaletteButton;

// The drawing palette's sub-palette of the ends of lines, polygons and
// freehand paths: none, an arrow head or a round dot at the start and at the
// end. A click goes at once to the shape factory for the palette's user,
// which keeps it for the next shapes and applies it to the selection.
class OvDrawingArrowsPropertiesPalette : public OvAbstractSubPalette
{
    Q_OBJECT

public:
    OvDrawingArrowsPropertiesPalette(Qt::Orientation orientation, int user, QWidget *parent);

    // Start none, arrow, round, then end none, arrow, round.
    QList<OvActionPaletteButton *> arrowButtons() const { return mButtons; }

public slots:
    void onBtnStartArrowStyleNone();
    void onBtnStartArrowStyleArrow();
    void onBtnStartArrowStyleRound();
    void onBtnEndArrowStyleNone();
    void onBtnEndArrowStyleArrow();
    void onBtnEndArrowStyleRound();

private:
    void setStart(int type);
    void setEnd(int type);

    const int mUser;
    QList<OvActionPaletteButton *> mButtons;
    QButtonGroup *mStartGroup;
    QButtonGroup *mEndGroup;
};
