#include "web/OvGraphicsWidgetItem.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"

OvGraphicsWidgetItem::OvGraphicsWidgetItem(const QUrl &widgetUrl, QGraphicsItem *parent)
    : QGraphicsWebView(parent)
    , mWidgetUrl(widgetUrl)
{
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    auto *delegate = new OvGraphicsItemDelegate(this, nullptr, true, false, false, true);
    setDelegate(delegate);
    delegate->createControls();
    setUuid(QUuid::createUuid());
}

OvGraphicsWidgetItem::~OvGraphicsWidgetItem() = default;

void OvGraphicsWidgetItem::loadMainHtml()
{
    // The start page comes from the package, which is not read yet.
}

void OvGraphicsWidgetItem::showLoadingIndicator()
{
    // The loading text box does not exist yet.
}

void OvGraphicsWidgetItem::setPreference(const QString &key, const QString &value)
{
    if (key.isEmpty())
        return;
    const auto found = mPreferences.constFind(key);
    if (found != mPreferences.constEnd() && found.value() == value)
        return;
    mPreferences.insert(key, value);
    if (OvGraphicsScene *boardScene = scene())
        boardScene->setModified(true);
}

void OvGraphicsWidgetItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

void OvGraphicsWidgetItem::copyItemParameters(OvItem *copy) const
{
    auto *item = dynamic_cast<OvGraphicsWidgetItem *>(copy);
    if (!item)
        return;
    copyCommonParameters(this, item, true);
}

OvGraphicsScene *OvGraphicsWidgetItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsWebView::scene());
}

QVariant OvGraphicsWidgetItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    const QVariant answer = delegate() ? delegate()->itemChange(change, value) : value;
    return QGraphicsWebView::itemChange(change, answer);
}
