#pragma once

#include "desktop/OvDesktopEraserPalette.h"
#include "desktop/OvDesktopMarkerPalette.h"
#include "palettes/OvActionPalette.h"

#include <QPointer>

class QActionGroup;

// The tool column of presentation mode: back to the board, marker and
// eraser (each opening its property palette beside the column), selector,
// pointer, the on-screen keyboard and the page turns. Whoever shows it
// connects the tool and page actions; the palette only opens and closes the
// property palettes and reports the way back to the board.
class OvPresentationPalette : public OvActionPalette
{
    Q_OBJECT

public:
    // rightPalette is the board's right dock, which the property palettes
    // keep clear of.
    OvPresentationPalette(QWidget *parent, QWidget *rightPalette);
    ~OvPresentationPalette() override;

    QAction *boardAction() const { return mBoardAction; }
    QAction *markerAction() const { return mMarkerAction; }
    QAction *eraserAction() const { return mEraserAction; }
    QAction *selectorAction() const { return mSelectorAction; }
    QAction *pointerAction() const { return mPointerAction; }
    QAction *nextPageAction() const { return mNextPageAction; }
    QAction *previousPageAction() const { return mPreviousPageAction; }
    OvDesktopMarkerPalette *markerPalette() const { return mMarkerPalette; }
    OvDesktopEraserPalette *eraserPalette() const { return mEraserPalette; }

signals:
    void olvaneClick();

public slots:
    void desktopMarkerActionToggled(bool checked);
    void desktopEraserActionToggled(bool checked);
    // Any other tool, or a press on the board: both property palettes close.
    void onToolClicked();
    // Shows the tool of the board chosen: its button alone is checked, none
    // for a tool the palette does not offer.
    void showTool(int tool);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Opens or closes the property palette beside the button of the action
    // of that name and closes the other one.
    void toggleSubPalette(OvFloatingPalette *palette, OvFloatingPalette *other, const QString &actionName,
                          bool checked);
    void setArrowIcons();

    QWidget *mRightPalette;
    QAction *mBoardAction;
    QAction *mMarkerAction;
    QAction *mEraserAction;
    QAction *mSelectorAction;
    QAction *mPointerAction;
    QAction *mNextPageAction;
    QAction *mPreviousPageAction;
    // The four tools, of which one at most is checked.
    QActionGroup *mToolGroup;
    // Children of the palette's parent; the palette deletes them.
    QPointer<OvDesktopMarkerPalette> mMarkerPalette;
    QPointer<OvDesktopEraserPalette> mEraserPalette;
};
