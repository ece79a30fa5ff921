/*
 * Supplies the table of four shapes, each with a main-window action, a factory call and an arrow
 * image, and leaves the buttons and the handling of clicks to the base class.
 */
#include "palettes/OvShapesPalette.h"

#include "delegates/OvShapeFactory.h"
#include "mainwindow/OvMainWindow.h"

// The buttons follow the order of the table. Without a main window formAction() gives null, and
// the base class then makes an action without copied properties.
OvShapesPalette::OvShapesPalette(Qt::Orientation orientation, QWidget *parent, int user)
    : OvShapeChoiceSubPalette(orientation, parent, user, true)
{
    // The arrow image at creation and for actions of other palettes comes last.
    setChoices({
        {formAction(&Ui_MainWindow::actionEllipse), [](OvShapeFactory *f, int u) { f->createEllipse(true, u); },
         QStringLiteral(":images/drawingPalette/ellipseArrow.png")},
        {formAction(&Ui_MainWindow::actionCircle), [](OvShapeFactory *f, int u) { f->createCircle(true, u); },
         QStringLiteral(":images/drawingPalette/shapeArrow.png")},
        {formAction(&Ui_MainWindow::actionRectangle), [](OvShapeFactory *f, int u) { f->createRectangle(true, u); },
         QStringLiteral(":images/drawingPalette/rectangleArrow.png")},
        {formAction(&Ui_MainWindow::actionSquare), [](OvShapeFactory *f, int u) { f->createSquare(true, u); },
         QStringLiteral(":images/drawingPalette/squareArrow.png")},
    }, QStringLiteral(":images/drawingPalette/ellipseArrow.png"));
}
