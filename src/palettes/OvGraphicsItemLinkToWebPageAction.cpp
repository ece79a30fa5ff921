/*
 * Completes the address once, in the constructor, so that play() and save() work on the same text.
 * save() writes any scheme back unchanged; the check for a web page waits until play().
 */
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"

#include "board/OvBoardServices.h"

#include <QDebug>
#include <QRegularExpression>
#include <QUrl>

namespace {

// "https://x", "file:///x" and "mailto:x" have a scheme; "x.org" and
// "localhost:8080/x" (a port after the colon) have none.
bool hasScheme(const QString &address)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    return scheme.match(address).hasMatch();
}

} // namespace

OvGraphicsItemLinkToWebPageAction::OvGraphicsItemLinkToWebPageAction(const QString &address, QObject *parent)
    : OvGraphicsItemAction(LinkToWebPage, parent)
    , mUrl(address)
{
    if (!mUrl.isEmpty() && !hasScheme(mUrl))
        mUrl.prepend(QLatin1String("http://"));
}

void OvGraphicsItemLinkToWebPageAction::play()
{
    if (mUrl.isEmpty())
        return;
    const QString scheme = QUrl(mUrl).scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning() << "refusing to open a link that is no web page:" << mUrl;
        return;
    }
    OvBoardServices::instance()->loadUrl(mUrl);
}

QStringList OvGraphicsItemLinkToWebPageAction::save()
{
    return {QString::number(linkType()), mUrl};
}
