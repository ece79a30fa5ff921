/*
 * Passes each storage call on to the widget item and keeps no entries itself; once the item is
 * gone, reads give empty results and writes do nothing.
 */
#include "web/OvDocumentDatastoreAPI.h"

#include "web/OvGraphicsWidgetItem.h"

OvDocumentDatastoreAPI::OvDocumentDatastoreAPI(OvGraphicsWidgetItem *widget, QObject *parent)
    : OvW3CWebStorage(parent)
    , mWidget(widget)
{
}

QString OvDocumentDatastoreAPI::key(int index)
{
    if (!mWidget)
        return QString();
    // The keys are listed afresh on each call, so an index can mean another key after a change.
    // With two keys, 0 and 1 are valid; -1 or 2 gives a null string.
    const QStringList keys = mWidget->datastoreEntries().keys();
    return index >= 0 && index < keys.size() ? keys.at(index) : QString();
}

QString OvDocumentDatastoreAPI::getItem(const QString &key)
{
    return mWidget ? mWidget->datastoreEntries().value(key) : QString();
}

void OvDocumentDatastoreAPI::setItem(const QString &key, const QString &value)
{
    if (mWidget)
        mWidget->setDatastoreEntry(key, value);
}

void OvDocumentDatastoreAPI::removeItem(const QString &key)
{
    if (mWidget)
        mWidget->removeDatastoreEntry(key);
}

void OvDocumentDatastoreAPI::clear()
{
    if (mWidget)
        mWidget->removeAllDatastoreEntries();
}

int OvDocumentDatastoreAPI::length()
{
    return mWidget ? mWidget->datastoreEntries().size() : 0;
}
