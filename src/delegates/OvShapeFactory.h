#pragma once

#include <QObject>
#include <QPointF>
#include <QVector>

class QGraphicsItem;

// Every editable shape: circle, square, ellipse, rectangle, line, polygon,
// regular polygon and freehand path.
bool isShapeItem(const QGraphicsItem *item);
// The shape shows its handles.
bool isShapeInEditMode(const QGraphicsItem *item);

// Draws and restyles the editable shapes of each split user. Not done yet:
// drawing the shapes from the board view's input, their stroke, fill and
// arrow settings; filling finds no shape to fill.
class OvShapeFactory : public QObject
{
    Q_OBJECT

public:
    explicit OvShapeFactory(QObject *parent = nullptr);

    // Dash and gap of the dotted outline with round caps that the shape
    // tool draws and the page file brings back.
    static QVector<qreal> dashPattern() { return {0.1, 3}; }

    // Fills the shape under the scene point of the control view's page with
    // the user's fill; the page counts as changed.
    void changeFillColor(const QPointF &scenePoint, int user);
};
