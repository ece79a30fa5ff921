#include "palettes/OvGraphicsItemLinkToWebPageAction.h"

OvGraphicsItemLinkToWebPageAction::OvGraphicsItemLinkToWebPageAction(const QString &address, QObject *parent)
    : OvGraphicsItemAction(LinkToWebPage, parent)
    , mUrl(address)
{
    if (!mUrl.isEmpty() && !mUrl.startsWith(QLatin1String("http://")))
        mUrl.prepend(QLatin1String("http://"));
}

QStringList OvGraphicsItemLinkToWebPageAction::save()
{
    return {QString::number(linkType()), mUrl};
}
