#pragma once

#include <QCoreApplication>
#include <QString>
#include <QUrl>

class QNetworkReply;

// The redirect a finished reply asks for, and whether it may be followed:
// only a 3xx answer with a Location header is one; its target is resolved
// against the reply's URL; only http and https targets are followed, never
// from https down to http, and a request that carries credentials is not
// followed to another host.
class OvRedirect
{
    Q_DECLARE_TR_FUNCTIONS(OvRedirect)

public:
    // Redirects followed in one chain; the next answer is the result.
    static constexpr int limit = 10;

    explicit OvRedirect(const QNetworkReply *reply, bool carriesCredentials = false);

    bool isRedirect() const { return mTarget.isValid(); }
    bool isAllowed() const { return isRedirect() && mRefusal.isEmpty(); }
    QUrl target() const { return mTarget; }
    // Why the redirect is not followed, for the caller to show; empty when it is.
    QString refusal() const { return mRefusal; }

    // Whether a header of that name carries a login, a token or a session.
    static bool isCredentialHeader(const QByteArray &name);

private:
    QUrl mTarget;
    QString mRefusal;
};
