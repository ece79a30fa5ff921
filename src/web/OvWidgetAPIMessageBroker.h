#pragma once

#include <QObject>
#include <QString>

// Where the message objects of all W3C widgets meet: one per run, made at
// first use and deleted with the application.
class OvWidgetAPIMessageBroker : public QObject
{
    Q_OBJECT

public:
    static OvWidgetAPIMessageBroker *instance();

public slots:
    void sendMessage(const QString &topicName, const QString &message);

signals:
    void newMessage(const QString &topicName, const QString &message);

private:
    using QObject::QObject;
};
