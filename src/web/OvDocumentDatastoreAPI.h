#pragma once

#include "web/OvW3CWebStorage.h"

#include <QPointer>

class OvGraphicsWidgetItem;

// "pelorin.datastore.document": key-value pairs a widget keeps with its
// page; the item holds them and the page file saves them.
class OvDocumentDatastoreAPI : public OvW3CWebStorage
{
    Q_OBJECT

public:
    explicit OvDocumentDatastoreAPI(OvGraphicsWidgetItem *widget, QObject *parent = nullptr);

    // Scriptable as the slots of the storage interface.
    QString key(int index) override;
    QString getItem(const QString &key) override;
    void setItem(const QString &key, const QString &value) override;
    void removeItem(const QString &key) override;
    void clear() override;
    int length() override;

private:
    QPointer<OvGraphicsWidgetItem> mWidget;
};
