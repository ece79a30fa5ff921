#pragma once

#include "palettes/OvActionPalette.h"

#include <QMap>
#include <QRect>

class OvAbstractSubPalette;
class QAbstractButton;

// The floating palette from which a split user chooses the shapes to draw
// and how they look: one button per sub-palette (shape families, stroke,
// fill, arrow ends, alignment), which opens beside the button, and a button
// for fill mode. The palette keeps no settings; the sub-palettes and the
// fill-mode button act on the shape factory for the palette's user.
class OvDrawingPalette : public OvActionPalette
{
    Q_OBJECT

public:
    OvDrawingPalette(QWidget *parent, Qt::Orientation orientation, int user);
    ~OvDrawingPalette() override;

    int user() const { return mUser; }
    // First place: beside user 0's stylus palette, at its drawing button.
    void initPosition();
    // The first place of a palette of that size beside a stylus palette
    // standing at stylus, centred on the stylus palette's drawing button.
    static QPoint besideStylusPalette(const QRect &stylus, Qt::Orientation stylusOrientation, const QSize &size);
    void hideSubPalettes();
    // A press on the page closes the open sub-palette, unless it is one that
    // stays until a choice (it takes no focus).
    void hideSubPalettesOnPagePress();
    void stackUnder(QWidget *widget);
    // Every sub-palette beside its button, on the side with room for it.
    virtual void updateSubPalettesPosition();

    // The sub-palette a button opens; null for the fill-mode button.
    OvAbstractSubPalette *subPalette(QAbstractButton *button) const { return mSubPalettes.value(button); }
    QList<QAbstractButton *> subPaletteButtons() const { return mSubPaletteButtons; }
    QAction *changeFillAction() const { return mChangeFillAction; }

    void setVisible(bool visible) override;

public slots:
    void buttonClicked();
    void raise();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    OvActionPaletteButton *addSubPalette(OvAbstractSubPalette *sub, QAction *action);
    OvActionPaletteButton *addActionButton(QAction *action);
    void updateMargins();
    void moveSubPalettes(const QPoint &offset);

    const int mUser;
    QAction *mStrokeAction;
    QAction *mFillAction;
    QAction *mArrowsAction;
    QAction *mChangeFillAction;
    QAction *mAlignAction;
    QMap<QAbstractButton *, OvAbstractSubPalette *> mSubPalettes;
    // In the order of the layout.
    QList<QAbstractButton *> mSubPaletteButtons;
    QAbstractButton *mAlignButton = nullptr;
};
