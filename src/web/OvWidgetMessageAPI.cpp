/*
 * Connects one widget's script to the shared broker. Sending goes straight to the broker, whose
 * signal reaches every instance, the sender's included; onNewMessage then drops topics its own
 * widget has not subscribed to and calls the page's handler.
 */
#include "web/OvWidgetMessageAPI.h"

#include "app/OvStringUtils.h"
#include "web/OvGraphicsWidgetItem.h"
#include "web/OvWidgetAPIMessageBroker.h"

#include <QWebFrame>
#include <QWebPage>

OvWidgetMessageAPI::OvWidgetMessageAPI(OvGraphicsWidgetItem *widget, QObject *parent)
    : QObject(parent)
    , mWidget(widget)
{
    connect(OvWidgetAPIMessageBroker::instance(), &OvWidgetAPIMessageBroker::newMessage, this,
            &OvWidgetMessageAPI::onNewMessage, Qt::QueuedConnection);
}

void OvWidgetMessageAPI::sendMessage(const QString &topicName, const QString &message)
{
    OvWidgetAPIMessageBroker::instance()->sendMessage(topicName, message);
}

void OvWidgetMessageAPI::subscribeToTopic(const QString &topicName)
{
    mSubscribedTopics.insert(topicName);
}

void OvWidgetMessageAPI::unsubscribeFromTopic(const QString &topicName)
{
    mSubscribedTopics.remove(topicName);
}

void OvWidgetMessageAPI::onNewMessage(const QString &topicName, const QString &message)
{
    // Delivery is queued, so the widget or its page may be gone by now. The subscription is also
    // judged at delivery, not at sending.
    if (!mSubscribedTopics.contains(topicName) || !mWidget || !mWidget->page() || !mWidget->page()->mainFrame())
        return;
    // Both texts are escaped because they are placed inside quoted script strings; a bare quote
    // would end the string.
    mWidget->page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("if(widget && widget.messages && widget.messages.onmessage)")
        + QStringLiteral("{widget.messages.onmessage('") + toJavaScriptStringContent(message) + QStringLiteral("', '")
        + toJavaScriptStringContent(topicName) + QStringLiteral("')}"));
}
