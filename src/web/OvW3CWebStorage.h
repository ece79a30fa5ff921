#pragma once

#include <QObject>
#include <QString>

// The shape of the W3C web storage interface, as the widget pages see their
// stores: keys by position, items by key, and the number of entries.
class OvW3CWebStorage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int length READ length)

public:
    using QObject::QObject;

public slots:
    virtual QString key(int index) = 0;
    virtual QString getItem(const QString &key) = 0;
    virtual void setItem(const QString &key, const QString &value) = 0;
    virtual void removeItem(const QString &key) = 0;
    virtual void clear() = 0;

public:
    virtual int length() = 0;
};
