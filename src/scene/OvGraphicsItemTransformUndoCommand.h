#pragma once

#include "scene/OvAbstractUndoCommand.h"

#include <QPointer>
#include <QPointF>
#include <QSizeF>
#include <QTransform>

class QGraphicsItem;
class QGraphicsScene;

// A move, scale, rotation, resize or z change of one item. Its current values
// are read from the item when the command is made; every redo, the first
// one too, sets them. Once the item's scene is gone, and the item with it,
// the command does nothing.
class OvGraphicsItemTransformUndoCommand : public OvAbstractUndoCommand
{
public:
    OvGraphicsItemTransformUndoCommand(QGraphicsItem *item, const QPointF &previousPosition,
                                       const QTransform &previousTransform, const qreal &previousZValue,
                                       const QSizeF &previousSize = QSizeF());

    void undo() override;
    void redo() override;
    int getType() const override { return OvGraphicsItemTransformUndoCommandType; }

private:
    void apply(const QPointF &position, const QTransform &transform, qreal z, const QSizeF &size);

    QGraphicsItem *mItem;
    QPointer<QGraphicsScene> mScene;
    QTransform mPreviousTransform;
    QTransform mCurrentTransform;
    QPointF mPreviousPosition;
    QPointF mCurrentPosition;
    qreal mPreviousZValue;
    qreal mCurrentZValue;
    QSizeF mPreviousSize;
    QSizeF mCurrentSize;
};
