#pragma once

#include <QString>
#include <QStringList>

// Converts a stored document, a folder or a zipped document, into an IWB
// package. Not done yet: the conversion itself; every conversion fails with
// a message saying so.
class OvCFFAdaptor
{
public:
    OvCFFAdaptor();
    // Removes the temporary folders the conversions made.
    ~OvCFFAdaptor();
    OvCFFAdaptor(const OvCFFAdaptor &) = delete;
    OvCFFAdaptor &operator=(const OvCFFAdaptor &) = delete;

    // False on any failure; the target is written only on success.
    bool convertOVZToIWB(const QString &from, const QString &to);
    // The messages of all conversions so far.
    QStringList getConversionMessages() const;

private:
    QStringList mConversionMessages;
};
