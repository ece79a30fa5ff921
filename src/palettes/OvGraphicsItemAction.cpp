/*
 * Keeps the link type, which the concrete actions' save() writes first.
 */
#include "palettes/OvGraphicsItemAction.h"

OvGraphicsItemAction::OvGraphicsItemAction(int linkType, QObject *parent)
    : QObject(parent)
    , mLinkType(linkType)
{
}
