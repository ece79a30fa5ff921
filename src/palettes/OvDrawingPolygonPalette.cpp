/*
 * Fills the inherited choice list with three entries, each joining a main window action, the shape
 * factory call it stands for and the image that represents it.
 */
#include "palettes/OvDrawingPolygonPalette.h"

#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"

// The lambdas capture nothing and get the factory and the user as arguments, so they hold no
// reference to this constructor's locals.
OvDrawingPolygonPalette::OvDrawingPolygonPalette(Qt::Orientation orientation, QWidget *parent, int user)
    : OvShapeChoiceSubPalette(orientation, parent, user, false)
{
    // The arrow image at creation and for actions of other palettes comes last.
    setChoices({
        {formAction(&Ui_MainWindow::actionPolygon), [](OvShapeFactory *f, int u) { f->createPolygon(true, u); },
         QStringLiteral(":images/drawingPalette/polyArrow.png")},
        {formAction(&Ui_MainWindow::actionSmartLine), [](OvShapeFactory *f, int u) { f->createLine(true, u); },
         QStringLiteral(":images/drawingPalette/lineArrow.png")},
        {formAction(&Ui_MainWindow::actionSmartPen), [](OvShapeFactory *f, int u) { f->createPen(true, u); },
         QStringLiteral(":images/drawingPalette/freeHandArrow.png")},
    }, QStringLiteral(":images/drawingPalette/polyArrow.png"));
}
