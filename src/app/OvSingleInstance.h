#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// Keeps one running instance per identifier and user: a later process asks
// whether an instance listens and hands it text messages. The channel is a
// local socket in the user's runtime folder that only the user may reach.
class OvSingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit OvSingleInstance(const QString &identifier, QObject *parent = nullptr);

    // The socket's full path.
    QString serverName() const { return mServerName; }

    // True when an instance listens and acknowledged the message within the time-out.
    bool sendMessage(const QString &message, int timeoutMs);
    // Becomes the instance that later processes reach; false when it cannot listen.
    bool listen();

signals:
    // Emitted from the event loop, one message at a time: a message that
    // comes while a receiver still handles the previous one waits for it.
    void messageReceived(const QString &message);

private:
    void receiveConnection();
    // Takes every whole message the connection holds into the queue and
    // acknowledges it; a message never stays tied to its connection.
    void takeMessages(QLocalSocket *socket);
    void dropConnection(QLocalSocket *socket);
    void deliverMessages();

    QString mServerName;
    QLocalServer *mServer = nullptr;
    // The open connections, oldest first.
    QList<QLocalSocket *> mConnections;
    // Messages taken but not yet handed on, oldest first.
    QStringList mPendingMessages;
    bool mDeliveryScheduled = false;
    bool mDelivering = false;
};
