#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class OvGraphicsWidgetItem;

// "pelorin.messages" of a W3C widget: sends under a topic to every widget,
// and hands the page the messages of the topics it subscribed to, after the
// sending call has returned.
class OvWidgetMessageAPI : public QObject
{
    Q_OBJECT

public:
    explicit OvWidgetMessageAPI(OvGraphicsWidgetItem *widget, QObject *parent = nullptr);

public slots:
    void sendMessage(const QString &topicName, const QString &message);
    void subscribeToTopic(const QString &topicName);
    void unsubscribeFromTopic(const QString &topicName);
    void onNewMessage(const QString &topicName, const QString &message);

private:
    QPointer<OvGraphicsWidgetItem> mWidget;
    QSet<QString> mSubscribedTopics;
};
