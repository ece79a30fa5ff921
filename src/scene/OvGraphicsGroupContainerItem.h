#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsItem>

class OvCoreGraphicsScene;

// Several board items held as one: selected, moved, copied and saved
// together. Members keep their place and look on the page when they join
// and when they leave; the group's flippable, rotatable and locked flags
// follow its members.
class OvGraphicsGroupContainerItem : public QGraphicsItem, public OvItem, public OvGraphicsItem
{
public:
    enum { Type = OvGraphicsItemType::GroupContainerItemType };

    explicit OvGraphicsGroupContainerItem(QGraphicsItem *parent = nullptr);
    ~OvGraphicsGroupContainerItem() override;

    QRectF boundingRect() const override { return mMembersBoundingRect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }
    OvCoreGraphicsScene *containingScene() const;
    // Through a pointer of this class, the page scene or null.
    OvGraphicsScene *scene() override;

    void setUuid(const QUuid &uuid) override;
    OvItem *deepCopy() const override { return deepCopyGroup(); }
    OvGraphicsGroupContainerItem *deepCopyGroup() const;
    void copyItemParameters(OvItem *copy) const override;
    // Puts a copy of every member into copy, at the same place in the group.
    void copyMembersTo(OvGraphicsGroupContainerItem *copy) const;
    void clearSource() override;

    // The scene and the undo commands drop the member's own item action;
    // the page reader keeps it.
    void addToGroup(QGraphicsItem *item, bool dropItemAction);
    // The member leaves, back under the scene's ownership.
    void removeFromGroup(QGraphicsItem *item);
    // Every member leaves, then the group leaves the page. A locked group
    // is not dissolved when the user asks for it (canUndo).
    void dissolve(bool canUndo);

    // The group an item is a member of, or null.
    static OvGraphicsGroupContainerItem *containerOf(const QGraphicsItem *item);

    // The media or text member last pressed inside the group.
    QGraphicsItem *currentItem() const { return mCurrentItem; }
    void setCurrentItem(QGraphicsItem *item) { mCurrentItem = item; }
    void deselectCurrentItem();
    // A pressed media or text member becomes the current one in place of the
    // previous, is selected and has its frame and tool bar placed.
    void makeCurrentItem(QGraphicsItem *member);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    void takeOut(QGraphicsItem *item);
    void deriveFlagsFromMembers(const QGraphicsItem *leaving);

    QRectF mMembersBoundingRect;
    QGraphicsItem *mCurrentItem = nullptr;
};
