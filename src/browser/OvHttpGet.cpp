#include "browser/OvHttpGet.h"

#include "browser/OvNetworkAccessManager.h"
#include "browser/OvRedirect.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtDebug>

OvHttpGet::OvHttpGet(QObject *parent)
    : QObject(parent)
{
}

OvHttpGet::~OvHttpGet()
{
    mDestroying = true;
    if (mReply) {
        mReply->abort();
        delete mReply.data();
    }
}

QNetworkReply *OvHttpGet::get(QUrl url, QPointF pos, QSize size, bool isBackground)
{
    mPosition = pos;
    mSize = size;
    mIsBackground = isBackground;

    // Deferred: the previous reply may be the one whose finish is handled now.
    if (mReply) {
        disconnect(mReply, nullptr, this, nullptr);
        mReply->deleteLater();
    }

    QNetworkReply *reply = OvNetworkAccessManager::defaultAccessManager()->get(QNetworkRequest(url));
    mReply = reply;
    mBuffer.clear();
    connect(reply, &QNetworkReply::finished, this, &OvHttpGet::requestFinished);
    connect(reply, &QNetworkReply::readyRead, this, &OvHttpGet::readyRead);
    connect(reply, &QNetworkReply::downloadProgress, this, &OvHttpGet::downloadProgressed);
    return reply;
}

void OvHttpGet::readyRead()
{
    if (mReply)
        mBuffer += mReply->readAll();
}

void OvHttpGet::downloadProgressed(qint64 bytesReceived, qint64 bytesTotal)
{
    if (bytesTotal != -1)
        emit downloadProgress(bytesReceived, bytesTotal);
}

void OvHttpGet::requestFinished()
{
    if (!mReply || mDestroying)
        return;

    const QUrl url = mReply->url();
    if (mReply->error() != QNetworkReply::NoError) {
        qWarning() << url.toString(QUrl::RemoveUserInfo) << "get finished with error : " << mReply->error();
        fail(url, mReply->errorString());
        return;
    }

    qDebug() << url.toString(QUrl::RemoveUserInfo) << "http get finished ...";
    readyRead();
    const OvRedirect redirect(mReply);
    if (redirect.isRedirect() && mRedirectCount < OvRedirect::limit) {
        if (!redirect.isAllowed()) {
            qWarning().noquote() << redirect.refusal();
            fail(url, redirect.refusal());
            return;
        }
        ++mRedirectCount;
        get(redirect.target(), mPosition, mSize, mIsBackground);
        return;
    }

    mRedirectCount = 0;
    emit downloadFinished(true, url, mReply->header(QNetworkRequest::ContentTypeHeader).toString(), mBuffer,
                          mPosition, mSize, mIsBackground);
}

void OvHttpGet::fail(const QUrl &url, const QString &reason)
{
    mBuffer.clear();
    mRedirectCount = 0;
    emit downloadFinished(false, url, reason, QByteArray(), mPosition, mSize, mIsBackground);
}

QNetworkReply *OvHttpGet::reply() const
{
    return mReply;
}
