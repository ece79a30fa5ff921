#pragma once

#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QVector>

class QGraphicsItem;
class QGraphicsObject;
class QGraphicsScene;

// Board items copied to the clipboard, referred to, not owned. The board's
// copy action adds the page-item format; a receiver casts the payload with
// qobject_cast and reads items().
//
// Items may be destroyed while the payload waits on the clipboard (their
// page deleted, its scene released), so each item is held in a way that can
// be checked without touching it, and items() leaves destroyed ones out.
class OvMimeDataGraphicsItem : public QMimeData
{
    Q_OBJECT

public:
    explicit OvMimeDataGraphicsItem(const QList<QGraphicsItem *> &items);

    // The copied items that still exist, in the order they were given.
    QList<QGraphicsItem *> items() const;

private:
    struct HeldItem
    {
        QGraphicsItem *item;
        // Items that are objects are followed directly.
        bool isObject;
        QPointer<QGraphicsObject> object;
        // Plain items count as alive while the scene they were copied from
        // still holds them.
        QPointer<QGraphicsScene> scene;
    };
    QVector<HeldItem> m_items;
};
