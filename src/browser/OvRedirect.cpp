/*
 * Judges a reply entirely in the constructor: a target is set only for a redirect, and a refusal
 * text is added when a rule forbids following it. Sending the next request and counting the hops
 * is left to the caller.
 */
#include "browser/OvRedirect.h"

#include <QNetworkReply>

OvRedirect::OvRedirect(const QNetworkReply *reply, bool carriesCredentials)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Read raw: the toolkit's parsed header drops relative locations.
    const QUrl location = QUrl::fromEncoded(reply->rawHeader("Location").trimmed(), QUrl::StrictMode);
    // A Location on another answer (201 Created) names a result, not a move.
    if (status < 300 || status > 399 || !location.isValid() || location.isEmpty())
        return;

    const QUrl from = reply->url();
    // Resolved before the checks, so a relative "/b" is judged with the reply's own scheme and
    // host. The first rule that applies gives the refusal.
    mTarget = from.resolved(location);
    const QString shown = mTarget.toString(QUrl::RemoveUserInfo);
    const QString scheme = mTarget.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        mRefusal = tr("Redirect to %1 refused: only http and https addresses are followed").arg(shown);
    else if (from.scheme().toLower() == QLatin1String("https") && scheme == QLatin1String("http"))
        mRefusal = tr("Redirect from a secure address to %1 refused").arg(shown);
    else if (carriesCredentials && from.host().compare(mTarget.host(), Qt::CaseInsensitive) != 0)
        mRefusal = tr("Redirect of a request with credentials to another host refused: %1").arg(shown);
}

bool OvRedirect::isCredentialHeader(const QByteArray &name)
{
    const QByteArray lower = name.toLower();
    // Three names must match whole, the others by a part: "X-Auth-Token" counts too.
    return lower == "authorization" || lower == "proxy-authorization" || lower == "cookie"
           || lower.contains("token") || lower.contains("api-key") || lower.contains("apikey")
           || lower.contains("password") || lower.contains("secret");
}
