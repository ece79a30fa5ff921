#pragma once

#include "delegates/OvGraphicsItemDelegate.h"

class OvGraphicsGroupContainerItem;

// The controller of a group of board items: it keeps the group's proportions,
// neither rotates nor flips it, and offers a shorter menu (lock, shown on the
// display screen, add or remove an action). Its members keep their own
// delegates, which point selection, z-order and duplication at the group; a
// press on the group itself only serves the group's item action.
class OvGraphicsGroupContainerItemDelegate : public OvGraphicsItemDelegate
{
    Q_OBJECT

public:
    OvGraphicsGroupContainerItemDelegate(OvGraphicsGroupContainerItem *item, QObject *parent);

    OvGraphicsGroupContainerItem *groupContainer() const { return mGroup; }
    // An action read from a page file: shown with its mark, like any item's.
    void setGroupAction(OvGraphicsItemAction *action) { setAction(action); }

    bool mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    bool mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    bool mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

    void decorateMenu(QMenu *menu) override;

public slots:
    void onAddActionClicked();
    // An action defined in the create-link palette: kept without a mark.
    void saveAction(OvGraphicsItemAction *action);

private:
    OvGraphicsGroupContainerItem *mGroup;
};
