#include "web/OvWebPage.h"

#include <QDebug>

OvWebPage::OvWebPage(QObject *parent)
    : QWebPage(parent)
    , mDefaultUserAgent(QWebPage::userAgentForUrl(QUrl()))
{
}

OvWebPage::~OvWebPage() = default;

void OvWebPage::javaScriptConsoleMessage(const QString &message, int lineNumber, const QString &sourceID)
{
    qDebug("JavaScript> %s (%s:%d)", message.toLocal8Bit().constData(), sourceID.toLocal8Bit().constData(),
           lineNumber);
}

QString OvWebPage::userAgentForUrl(const QUrl &url) const
{
    Q_UNUSED(url);
    return mDefaultUserAgent;
}
