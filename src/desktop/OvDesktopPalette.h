#pragma once

#include "palettes/OvActionPalette.h"

#include <QPointer>

class QAction;

// The one tool column of desktop mode, over the drawing layer: back to the
// board, pen, eraser, erase annotations, marker, selector, pointer, the
// on-screen keyboard where there is one, area and screen capture. Pushed
// against an edge it shrinks to one stylus button, which brings the column
// back. The tool buttons show the main window's own actions, so a choice
// here is the board's choice too.
class OvDesktopPalette : public OvActionPalette
{
    Q_OBJECT

public:
    // The index of each button in the full column; the keyboard's is only
    // there with an on-screen keyboard, the captures follow it.
    enum Button {
        Board = 0,
        Pen = 1,
        Eraser = 2,
        EraseAnnotations = 3,
        Marker = 4,
        Selector = 5,
        Pointer = 6,
        Keyboard = 7
    };

    OvDesktopPalette(QWidget *parent, QWidget *host);

    QAction *boardAction() const { return mBoardAction; }
    QAction *captureAreaAction() const { return mCaptureAreaAction; }
    QAction *captureScreenAction() const { return mCaptureScreenAction; }
    QAction *stylusAction() const { return mStylusAction; }
    // Whether the column shows every tool rather than the stylus button.
    bool isMaximized() const { return !mMinimized; }

    // Gone from the screen before a grab (the screen is updated before this
    // returns), and back after it.
    void hideForCapture();
    void showAfterCapture();
    // The column's margins leave room for its grip.
    void updateMargins();

signals:
    void olvaneClick();
    void customClick();
    // No button asks for a window capture; the controller still answers it.
    void windowClick();
    void screenClick();
    void stylusToolChanged(int tool, int user);

public slots:
    // Mirrors the control screen onto the display screen, or stops.
    void showHideClick(bool show);
    void updateShowHideState(bool shown);
    void setShowHideButtonVisible(bool visible);
    void setDisplaySelectButtonVisible(bool visible);
    void minimizeMe(eMinimizedLocation location);
    void maximizeMe();
    // Stays inside the drawing layer when the right dock changes its width.
    void parentResized();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    int parentRightOffset() const override;

private:
    QList<QAction *> fullActions() const;
    void groupButtons();
    // The pen, marker and eraser buttons announce their property palettes
    // with an arrow while the column is shown.
    void setToolIcons(bool withArrows);

    QAction *mCaptureScreenAction;
    QAction *mStylusAction;
    QAction *mBoardAction;
    QAction *mCaptureAreaAction;
    QPointer<QWidget> mHost;
    bool mMinimized = false;
};
