#include "iwb/OvCFFAdaptor.h"

#include <QDebug>

OvCFFAdaptor::OvCFFAdaptor() = default;

OvCFFAdaptor::~OvCFFAdaptor() = default;

bool OvCFFAdaptor::convertOVZToIWB(const QString &from, const QString &to)
{
    qDebug() << "no IWB conversion of" << from << "to" << to;
    mConversionMessages << QStringLiteral("The conversion to IWB is not available.");
    return false;
}

QStringList OvCFFAdaptor::getConversionMessages() const
{
    return mConversionMessages;
}
