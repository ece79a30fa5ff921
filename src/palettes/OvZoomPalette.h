#pragma once

#include "palettes/OvFloatingPalette.h"

#include <QPointer>

class QPushButton;
class OvBoardController;

// The zoom indicator in the bottom right corner of the board: the zoom
// factor as text ("2.5 x") and, above it, a button back to the normal zoom.
// It shows whenever the board is zoomed and hides half a second after the
// zoom is back to about 1; a click on the text shows or hides the button.
class OvZoomPalette : public OvFloatingPalette
{
    Q_OBJECT

public:
    // The board followed is the application's unless one is given.
    explicit OvZoomPalette(QWidget *parent, OvBoardController *board = nullptr);

    QString zoomText() const;
    bool isResetButtonShown() const { return mIsResetButtonShown; }

public slots:
    // Hides the palette when the zoom is about 1 by now.
    void hide();
    void refreshPalette();
    void showHideExtraButton();
    void goHundred();

private:
    bool isZoomNearOne() const;

    QPointer<OvBoardController> mBoardController;
    QPushButton *mZoomButton;
    QPushButton *mResetButton;
    bool mIsResetButtonShown = true;
};
