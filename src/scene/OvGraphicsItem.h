#pragma once

#include "delegates/OvGraphicsItemDelegate.h"

#include <QGraphicsItem>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

class QGraphicsSceneMouseEvent;

// Interface of the board items that carry a delegate (frame, buttons, menu),
// and the helpers that read the shared item data of any graphics item.
class OvGraphicsItem
{
public:
    OvGraphicsItem() = default;
    OvGraphicsItem(const OvGraphicsItem &) = delete;
    OvGraphicsItem &operator=(const OvGraphicsItem &) = delete;
    virtual ~OvGraphicsItem();

    virtual int type() const = 0;
    // Drops the files the item's content lives in (media file, widget folder).
    virtual void clearSource() {}

    OvGraphicsItemDelegate *delegate() const { return mDelegate; }
    // The item owns its delegate.
    void setDelegate(OvGraphicsItemDelegate *delegate);
    // Removes the item from its page unless it is locked.
    void remove(bool canUndo = true);

    static void assignZValue(QGraphicsItem *item, qreal z);
    static qreal ownZValue(QGraphicsItem *item);
    static QUuid ownUuid(QGraphicsItem *item);
    static bool isLocked(QGraphicsItem *item);
    static bool isFlippable(QGraphicsItem *item);
    static bool isRotatable(QGraphicsItem *item);
    static OvGraphicsItemDelegate *delegateOf(QGraphicsItem *item);
    // What every copy of a board item takes over, in this order: position,
    // transform, the movable and selectable flags (on), layer type, locked
    // flag (when asked) and source URL.
    static void copyCommonParameters(const QGraphicsItem *item, QGraphicsItem *copy, bool withLock);
    // Gives the copy's delegate an item action of its own like the item's:
    // a delegate deletes the action it drops, so the two never share one.
    // A sound is copied into the document for the copy.
    static void copyItemAction(const OvGraphicsItem *item, OvGraphicsItem *copy);
    // The absolute path of a file or folder the item may delete with its
    // source: the local file of url (a relative path counts from the
    // document folder) when it lies inside the document of the item's page,
    // else "" and the reason in the log. A page from elsewhere may name any
    // path, and the board may be showing another document.
    static QString deletableDocumentPath(const QGraphicsItem *item, const QUrl &url);

protected:
    // What every board item hands its delegate: the delegate sees each item
    // change first and answers the value the item goes on with; a press or a
    // move it takes goes no further; a release reaches it before the item.
    QVariant delegateItemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) const;
    bool delegateTakesMousePress(QGraphicsSceneMouseEvent *event) const;
    bool delegateTakesMouseMove(QGraphicsSceneMouseEvent *event) const;
    void delegateMouseRelease(QGraphicsSceneMouseEvent *event) const;

private:
    // Guarded: a delegate made with a QObject parent may go before its item.
    QPointer<OvGraphicsItemDelegate> mDelegate;
};
