#pragma once

#include "web/OvW3CWebStorage.h"

#include <QPointer>

class OvGraphicsW3CWidgetItem;

// A W3C widget's "widget.preferences": the preferences its "config.xml"
// declares, with the values the item stores over the declared ones. Only
// declared, writable preferences can be set from the page.
class OvW3CWidgetPreferenceAPI : public OvW3CWebStorage
{
    Q_OBJECT

public:
    explicit OvW3CWidgetPreferenceAPI(OvGraphicsW3CWidgetItem *widget, QObject *parent = nullptr);

    // Scriptable as the slots of the storage interface.
    QString key(int index) override;
    QString getItem(const QString &key) override;
    void setItem(const QString &key, const QString &value) override;
    void removeItem(const QString &key) override;
    void clear() override;
    int length() override;

private:
    QPointer<OvGraphicsW3CWidgetItem> mWidget;
};
