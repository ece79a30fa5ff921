#pragma once

#include "palettes/OvAbstractSubPalette.h"
#include "palettes/OvSelectionAligner.h"

#include <QList>

class OvActionPaletteButton;

// The drawing palette's sub-palette of six buttons that line up the items
// selected on the active page; the aligner does the work, one undo step per
// click.
class OvAlignObjectPalette : public OvAbstractSubPalette
{
    Q_OBJECT

public:
    OvAlignObjectPalette(Qt::Orientation orientation, QWidget *parent);

    QList<OvActionPaletteButton *> alignButtons() const { return mAlignButtons; }

public slots:
    void onBtnAlignToLeft();
    void onBtnAlignVerticalCenter();
    void onBtnAlignToRight();
    void onBtnAlignToTop();
    void onBtnAlignHorizontalCenter();
    void onBtnAlignToBottom();

private:
    OvSelectionAligner mAligner;
    QList<OvActionPaletteButton *> mAlignButtons;
};
