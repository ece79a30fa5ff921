/*
 * Puts a freeze switch into a web widget's menu and, where the widget may be a tool, an entry
 * handing it to the board services; both call back into this class.
 */
#include "web/OvGraphicsWidgetItemDelegate.h"

#include "board/OvBoardServices.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QAction>
#include <QMenu>

OvGraphicsWidgetItemDelegate::OvGraphicsWidgetItemDelegate(OvGraphicsWidgetItem *widget)
    : OvGraphicsItemDelegate(widget, nullptr, true, false, false, true)
    , mWidget(widget)
{
}

void OvGraphicsWidgetItemDelegate::decorateMenu(QMenu *menu)
{
    OvGraphicsItemDelegate::decorateMenu(menu);
    // The action is made checkable below, so a click passes its new checked state to freeze(bool).
    mFreezeAction = menu->addAction(tr("Frozen"), this, &OvGraphicsWidgetItemDelegate::freeze);
    mFreezeAction->setCheckable(true);
    mFreezeAction->setIcon(onOffIcon(QStringLiteral(":/images/frozen.svg"), QStringLiteral(":/images/unfrozen.svg")));
    if (mWidget->canBeTool()) {
        mPinAction = menu->addAction(tr("Transform as Tool "), this, &OvGraphicsWidgetItemDelegate::pin);
        mPinAction->setIcon(onOffIcon(QStringLiteral(":/images/unpin.svg"), QStringLiteral(":/images/pin.svg")));
    }
}

void OvGraphicsWidgetItemDelegate::updateMenuActionState()
{
    OvGraphicsItemDelegate::updateMenuActionState();
    // The pointer is null before decorateMenu() has run and after the action is deleted.
    if (mFreezeAction)
        mFreezeAction->setChecked(mWidget->isFrozen());
}

void OvGraphicsWidgetItemDelegate::freeze(bool frozen)
{
    if (frozen)
        mWidget->freeze();
    else
        mWidget->unFreeze();
}

void OvGraphicsWidgetItemDelegate::pin()
{
    OvBoardServices::instance()->moveGraphicsWidgetToControlView(mWidget);
}

void OvGraphicsWidgetItemDelegate::remove(bool canUndo)
{
    // The page's handler has to run while the widget is still in place.
    mWidget->sendJSRemoveEvent();
    OvGraphicsItemDelegate::remove(canUndo);
}
