#pragma once

#include <QObject>

class QSerialPort;

// Listens to the active-shelf device on the serial port. Not done yet: the
// frames are not read and no wake-up, sleep or user state follows.
class OvPortListener : public QObject
{
    Q_OBJECT

public:
    OvPortListener(QSerialPort *port, QObject *parent = nullptr);

public slots:
    void receive();
    void reportClose();

signals:
    void wakeUp();
};
