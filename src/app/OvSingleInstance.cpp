#include "app/OvSingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

namespace {

// A message travels as a 32-bit length and its UTF-8 bytes; the listener
// answers with this one byte once it has taken the message.
constexpr char acknowledgement = '\x06';
// Messages are file paths; anything longer is refused.
constexpr quint32 maximumMessageBytes = 64 * 1024;
// A later start sends its message at once: a connection is dropped after
// this time, and past this many open at once the oldest goes, so that idle
// clients cannot hold the program's descriptors.
constexpr int messageTimeoutMs = 10000;
constexpr int maximumOpenConnections = 8;
// Messages wait while a receiver runs a dialog; a client that sends more
// than this meanwhile is cut off.
constexpr int maximumPendingMessages = 16;

QString runtimeFolder()
{
    // Qt makes the runtime folder private (0700) and checks its owner.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder;
}

} // namespace

OvSingleInstance::OvSingleInstance(const QString &identifier, QObject *parent)
    : QObject(parent)
{
    QString name = identifier;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    mServerName = runtimeFolder() + "/" + name + "-" + QString::number(getuid()) + ".instance";
}

bool OvSingleInstance::sendMessage(const QString &message, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return int(qMax<qint64>(0, timeoutMs - clock.elapsed())); };

    QLocalSocket socket;
    socket.connectToServer(mServerName);
    if (!socket.waitForConnected(remaining()))
        return false;

    const QByteArray bytes = message.toUtf8();
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(bytes.size());
    frame += bytes;
    socket.write(frame);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(remaining()))
            return false;
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(remaining()))
            return false;
    }
    const bool taken = socket.read(1) == QByteArray(1, acknowledgement);
    socket.disconnectFromServer();
    return taken;
}

bool OvSingleInstance::listen()
{
    if (mServer)
        return mServer->isListening();
    mServer = new QLocalServer(this);
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &OvSingleInstance::receiveConnection);
    if (mServer->listen(mServerName))
        return true;
    // No instance answered, so a socket file left there belongs to an ended process.
    QLocalServer::removeServer(mServerName);
    return mServer->listen(mServerName);
}

void OvSingleInstance::receiveConnection()
{
    while (QLocalSocket *socket = mServer->nextPendingConnection()) {
        // A new client writes its message right away, so it is read before
        // an older, idle one is given up for it.
        if (mConnections.size() >= maximumOpenConnections)
            dropConnection(mConnections.first());
        mConnections.append(socket);
        connect(socket, &QObject::destroyed, this, [this, socket] { mConnections.removeOne(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { takeMessages(socket); });
        QTimer::singleShot(messageTimeoutMs, socket, [this, socket] { dropConnection(socket); });
        takeMessages(socket);
    }
}

void OvSingleInstance::dropConnection(QLocalSocket *socket)
{
    // A message that came while the program was busy is still taken.
    takeMessages(socket);
    mConnections.removeOne(socket);
    socket->abort();
    socket->deleteLater();
}

void OvSingleInstance::takeMessages(QLocalSocket *socket)
{
    while (socket->bytesAvailable() >= qint64(sizeof(quint32))) {
        quint32 size = 0;
        QDataStream(socket->peek(sizeof(quint32))) >> size;
        if (size > maximumMessageBytes || mPendingMessages.size() >= maximumPendingMessages) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < qint64(sizeof(quint32) + size))
            return;
        socket->read(sizeof(quint32));
        mPendingMessages.append(QString::fromUtf8(socket->read(size)));
        socket->write(QByteArray(1, acknowledgement));
        socket->flush();
        if (!mDeliveryScheduled) {
            mDeliveryScheduled = true;
            QMetaObject::invokeMethod(this, &OvSingleInstance::deliverMessages, Qt::QueuedConnection);
        }
    }
}

void OvSingleInstance::deliverMessages()
{
    mDeliveryScheduled = false;
    // A receiver may ask the user (an import's name question): the dialog's
    // event loop takes further messages and may see their connections close
    // and go. Those messages wait in the queue until the receiver returns,
    // and none is handed on from under a connection's own handler.
    if (mDelivering)
        return;
    mDelivering = true;
    while (!mPendingMessages.isEmpty())
        emit messageReceived(mPendingMessages.takeFirst());
    mDelivering = false;
}
