/*
 * Hands the base class its six shapes in a single call. Each choice joins an action of the main
 * window, a function that asks the shape factory for the shape, and the arrow picture that goes
 * with it.
 */
#include "palettes/OvRegularShapesPalette.h"

#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"

// The number given to createRegularPolygon is the count of sides, 3 for the triangle up to 8 for
// the octagon; 4 is absent because the square goes through createSquare. The lambdas capture
// nothing: factory and user arrive as arguments at the call.
OvRegularShapesPalette::OvRegularShapesPalette(Qt::Orientation orientation, QWidget *parent, int user)
    : OvShapeChoiceSubPalette(orientation, parent, user, true)
{
    // The arrow image at creation and for actions of other palettes comes last.
    setChoices({
        {formAction(&Ui_MainWindow::actionRegularTriangle), [](OvShapeFactory *f, int u) { f->createRegularPolygon(3, u); },
         QStringLiteral(":images/drawingPalette/triangleArrow.png")},
        {formAction(&Ui_MainWindow::actionRegularSquare), [](OvShapeFactory *f, int u) { f->createSquare(true, u); },
         QStringLiteral(":images/drawingPalette/squareArrow.png")},
        {formAction(&Ui_MainWindow::actionRegularPentagone), [](OvShapeFactory *f, int u) { f->createRegularPolygon(5, u); },
         QStringLiteral(":images/drawingPalette/PentaArrow.png")},
        {formAction(&Ui_MainWindow::actionRegularHexagone), [](OvShapeFactory *f, int u) { f->createRegularPolygon(6, u); },
         QStringLiteral(":images/drawingPalette/hexaArrow.png")},
        {formAction(&Ui_MainWindow::actionRegularHeptagone), [](OvShapeFactory *f, int u) { f->createRegularPolygon(7, u); },
         QStringLiteral(":images/drawingPalette/heptaArrow.png")},
        {formAction(&Ui_MainWindow::actionRegularOctogone), [](OvShapeFactory *f, int u) { f->createRegularPolygon(8, u); },
         QStringLiteral(":images/drawingPalette/octoArrow.png")},
    }, QStringLiteral(":images/drawingPalette/triangleArrow.png"));
}
