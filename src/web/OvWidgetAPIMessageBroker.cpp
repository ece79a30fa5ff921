/*
 * Passes each message on to all connected receivers through one shared signal, without storing it
 * or checking topics.
 */
#include "web/OvWidgetAPIMessageBroker.h"

#include <QCoreApplication>

OvWidgetAPIMessageBroker *OvWidgetAPIMessageBroker::instance()
{
    static OvWidgetAPIMessageBroker *broker = new OvWidgetAPIMessageBroker(QCoreApplication::instance());
    return broker;
}

void OvWidgetAPIMessageBroker::sendMessage(const QString &topicName, const QString &message)
{
    emit newMessage(topicName, message);
}
