#include "palettes/OvGraphicsItemMoveToPageAction.h"

OvGraphicsItemMoveToPageAction::OvGraphicsItemMoveToPageAction(int moveKind, int page, QObject *parent)
    : OvGraphicsItemAction(MoveToPage, parent)
    , mMoveKind(moveKind)
    , mPage(page)
{
}

QStringList OvGraphicsItemMoveToPageAction::save()
{
    return {QString::number(linkType()), QString::number(mMoveKind), QString::number(mPage)};
}
