#include "OvSetting.h"

#include "app/OvSettings.h"

OvSetting::OvSetting(OvSettings *owner, const QString &domain, const QString &key,
                     const QVariant &defaultValue)
    : QObject(owner)
    , defaultValue(defaultValue)
    , mOwner(owner)
    , mDomain(domain)
    , mKey(key)
    , mPath(domain + QLatin1Char('/') + key)
{
}

void OvSetting::set(const QVariant &value)
{
    // QVariant's inequality converts the stored value to the new value's type
    // first, so the text "5" read back from a file equals the integer 5.
    const QVariant current = get();
    if (value != current) {
        mOwner->setValue(mPath, value);
        emit changed(value);
    }
}

QVariant OvSetting::get()
{
    return mOwner->value(mPath, defaultValue);
}

QVariant OvSetting::reset()
{
    set(defaultValue);
    return defaultValue;
}

QString OvSetting::domain() const
{
    return mDomain;
}

QString OvSetting::key() const
{
    return mKey;
}

QString OvSetting::path() const
{
    return mPath;
}

void OvSetting::setBool(bool value)
{
    set(QVariant(value));
}

void OvSetting::setString(const QString &value)
{
    set(QVariant(value));
}

void OvSetting::setInt(int value)
{
    set(QVariant(value));
}
