/*
 * Answers a page's storage calls from the graphics item of its widget. Enumeration through key()
 * and length() covers the declared preferences only, while getItem() looks at stored values first.
 * The item is held by a guarded pointer, so once it is deleted reads give empty or zero and writes
 * do nothing.
 */
#include "web/OvW3CWidgetPreferenceAPI.h"

#include "web/OvGraphicsW3CWidgetItem.h"

OvW3CWidgetPreferenceAPI::OvW3CWidgetPreferenceAPI(OvGraphicsW3CWidgetItem *widget, QObject *parent)
    : OvW3CWebStorage(parent)
    , mWidget(widget)
{
}

QString OvW3CWidgetPreferenceAPI::key(int index)
{
    if (!mWidget)
        return QString();
    // QMap keeps its keys sorted.
    const QStringList keys = mWidget->declaredPreferences().keys();
    return index >= 0 && index < keys.size() ? keys.at(index) : QString();
}

QString OvW3CWidgetPreferenceAPI::getItem(const QString &key)
{
    if (!mWidget)
        return QString();
    const QMap<QString, QString> stored = mWidget->preferences();
    const auto found = stored.constFind(key);
    if (found != stored.constEnd())
        return found.value();
    // For an undeclared key, QMap::value() returns a default-constructed preference, so the page
    // gets a null string.
    return mWidget->declaredPreferences().value(key).value;
}

void OvW3CWidgetPreferenceAPI::setItem(const QString &key, const QString &value)
{
    if (!mWidget)
        return;
    const QMap<QString, OvW3CWidgetPreference> declared = mWidget->declaredPreferences();
    const auto found = declared.constFind(key);
    // Undeclared and read-only keys are dropped silently; the page gets no error.
    if (found == declared.constEnd() || found.value().readonly)
        return;
    mWidget->setPreference(key, value);
}

void OvW3CWidgetPreferenceAPI::removeItem(const QString &key)
{
    if (mWidget)
        mWidget->removePreference(key);
}

void OvW3CWidgetPreferenceAPI::clear()
{
    if (mWidget)
        mWidget->removeAllPreferences();
}

int OvW3CWidgetPreferenceAPI::length()
{
    return mWidget ? mWidget->declaredPreferences().size() : 0;
}
