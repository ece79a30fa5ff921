#include "app/OvPortListener.h"

#include <QSerialPort>

OvPortListener::OvPortListener(QSerialPort *port, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(port);
}

void OvPortListener::receive() {}

void OvPortListener::reportClose() {}
