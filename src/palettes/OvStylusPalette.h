#pragma once

#include "palettes/OvActionPalette.h"

#include <QList>

class QAction;

// The board's tool palette of one split user: large buttons for pen,
// eraser, marker and line, then laser pointer, selector, hand, zoom in and
// out, text and capture, and the on-screen keyboard. It holds its own copies
// of the main window's tool actions, which that user's drawing controller
// turns into tool changes; it adds a drag grip, starts at the bottom centre
// of the board and reports double clicks on its tools.
class OvStylusPalette : public OvActionPalette
{
    Q_OBJECT

public:
    // The main window must exist; the palette adds itself to the end of
    // OvApplication::stylusPalettes, so the palette of user i is entry i.
    OvStylusPalette(QWidget *parent, Qt::Orientation orientation);
    // Leaves an empty entry in the list: a palette that goes with its
    // parent is never reached through the list again.
    ~OvStylusPalette() override;

    QAction *penAction() const { return mPen; }
    QAction *eraserAction() const { return mEraser; }
    QAction *markerAction() const { return mMarker; }
    QAction *selectorAction() const { return mSelector; }
    QAction *handAction() const { return mHand; }
    QAction *zoomInAction() const { return mZoomIn; }
    QAction *zoomOutAction() const { return mZoomOut; }
    QAction *pointerAction() const { return mPointer; }
    QAction *lineAction() const { return mLine; }
    QAction *textAction() const { return mText; }
    QAction *captureAction() const { return mCapture; }
    // The eleven tool actions in the order above, the order in which a
    // drawing controller takes them.
    QList<QAction *> toolActions() const;

signals:
    // The tool of the button double-clicked: the checked button's id less
    // one, so hand, zoom in and zoom out give their tools 5, 6 and 7.
    void stylusToolDoubleClicked(int tool);

public slots:
    void stylusToolDoubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void initPosition();
    void updateMargins();

    QAction *mPen;
    QAction *mEraser;
    QAction *mMarker;
    QAction *mSelector;
    QAction *mHand;
    QAction *mZoomIn;
    QAction *mZoomOut;
    QAction *mPointer;
    QAction *mLine;
    QAction *mText;
    QAction *mCapture;
};
