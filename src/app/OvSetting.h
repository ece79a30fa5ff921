#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

class OvSettings;

// One named configuration value: an INI group, a key and a default. The value
// itself lives in the settings files; every read goes through the registry's
// lookup (user file, system file, default) and every write to the user file.
class OvSetting : public QObject
{
    Q_OBJECT

public:
    OvSetting(OvSettings *owner, const QString &domain, const QString &key,
              const QVariant &defaultValue);

    const QVariant defaultValue;

public slots:
    virtual void set(const QVariant &value);
    virtual QVariant get();
    virtual QVariant reset();
    virtual QString domain() const;
    virtual QString key() const;
    virtual QString path() const;

    // Typed entry points for widgets' signals.
    void setBool(bool value);
    void setString(const QString &value);
    void setInt(int value);

signals:
    void changed(QVariant newValue);

protected:
    OvSettings *mOwner;
    const QString mDomain;
    const QString mKey;
    const QString mPath;
};
