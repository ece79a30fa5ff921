#pragma once

#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

// A page scene while it is printed into a PDF file: light, without grid,
// every item at its best, drawn for the given target (and in drawing mode
// when asked). Afterwards the page is as it was, not marked modified by the
// print.
class OvPrintedPage
{
public:
    OvPrintedPage(OvGraphicsScene *scene, OvGraphicsScene::RenderTarget target, bool drawingMode = false);
    ~OvPrintedPage();
    OvPrintedPage(const OvPrintedPage &) = delete;
    OvPrintedPage &operator=(const OvPrintedPage &) = delete;

    // The resolution pages are printed at: the PDF/Resolution setting, or
    // its default where it holds no positive number.
    static int printResolution();
    // Where a page is printed: the page itself, its nominal rectangle
    // centred on the scene's origin as the board shows it (the primary
    // screen's rectangle for a page without a nominal size).
    static QRectF pageRect(const OvGraphicsScene *scene);

private:
    OvGraphicsScene *mScene;
    const bool mDark;
    const OvPageBackground mBackground;
    const bool mModified;
    const bool mDrawingMode;
};
