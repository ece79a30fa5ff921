#pragma once

#include "scene/OvItemEnums.h"

#include <QMap>
#include <QObject>

class QGraphicsItem;
class QGraphicsScene;

// Hands out the z values of a page, one range per z-layer scope, and moves
// items up and down without leaving their scope.
class OvZLayerController : public QObject
{
    Q_OBJECT

public:
    explicit OvZLayerController(QGraphicsScene *scene);

    qreal nextZValue(int scope);
    qreal nextZValue(QGraphicsItem *item);
    int scopeOf(QGraphicsItem *item) const;
    static void setScope(QGraphicsItem *item, int scope);
    bool hasScope(int scope) const { return mScopes.contains(scope); }
    qreal changeZLevelTo(QGraphicsItem *item, OvZLayerMove destination);
    // Moves the counter of the item's scope up to the item's own z value, so
    // that the next item of that scope goes above it.
    void resumeAbove(QGraphicsItem *item);

    static qreal invalidZValue() { return -20000001; }

private:
    struct ScopeRecord
    {
        qreal minimum;
        qreal maximum;
        qreal current;
        qreal step;
    };

    void moveToBottom(const QList<QGraphicsItem *> &ordered, int index, const ScopeRecord &record);

    QMap<int, ScopeRecord> mScopes;
    QGraphicsScene *mScene;
};
