#pragma once

#include "scene/OvGraphicsItem.h"
#include "scene/OvItem.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsWebView>
#include <QMap>
#include <QUrl>

// A web widget on a board page, read from its package. Not done yet: reading
// the package (start page, role flags, preferences), the loading text box and
// the scripting bridge; every widget counts as page content.
class OvGraphicsWidgetItem : public QGraphicsWebView, public OvItem, public OvGraphicsItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::W3CWidgetItemType };

    explicit OvGraphicsWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent = nullptr);
    ~OvGraphicsWidgetItem() override;

    int type() const override { return Type; }

    // Bit 0 of the role flags: the widget may live on a page.
    bool canBeContent() const { return mRoleFlags & 1; }
    void loadMainHtml();
    void showLoadingIndicator();
    // An empty key is ignored; a changed value marks the page modified.
    void setPreference(const QString &key, const QString &value);
    QString preference(const QString &key) const { return mPreferences.value(key); }

    QUrl widgetUrl() const { return mWidgetUrl; }

    void setUuid(const QUuid &uuid) override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    QUrl mWidgetUrl;
    int mRoleFlags = 1;
    QMap<QString, QString> mPreferences;
};
