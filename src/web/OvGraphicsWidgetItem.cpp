#include "web/OvGraphicsWidgetItem.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWebPage>
#include <QWidget>

#include <cmath>
#include <QStyleOptionGraphicsItem>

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
    // A package without a start page shows nothing rather than a page from
    // elsewhere.
    if (mStartFileUrl.isValid())
        load(mStartFileUrl);
}

void OvGraphicsWidgetItem::showLoadingIndicator()
{
    // The loading text box does not exist yet.
}

QString OvGraphicsWidgetItem::freezedWidgetFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/etc/") + QStringLiteral("freezedWidgetWrapper.html");
}

void OvGraphicsWidgetItem::setPreference(const QString &key, const QString &value)
{
    storeEntry(mPreferences, key, value);
}

void OvGraphicsWidgetItem::setDatastoreEntry(const QString &key, const QString &value)
{
    storeEntry(mDatastoreEntries, key, value);
}

void OvGraphicsWidgetItem::storeEntry(QMap<QString, QString> &entries, const QString &key, const QString &value)
{
    if (key.isEmpty())
        return;
    const auto found = entries.constFind(key);
    if (found != entries.constEnd() && found.value() == value)
        return;
    entries.insert(key, value);
    if (OvGraphicsScene *boardScene = scene())
        boardScene->setModified(true);
}

void OvGraphicsWidgetItem::setRoles(int contentRoles, int toolRoles)
{
    mContentRoles = contentRoles;
    mToolRoles = toolRoles;
}

void OvGraphicsWidgetItem::setStartFile(const QString &startFile, const QUrl &startFileUrl)
{
    mStartFile = startFile;
    mStartFileUrl = startFileUrl;
}

void OvGraphicsWidgetItem::setPackageSizes(const QSize &nominal, const QSize &minimum)
{
    mNominalSize = nominal;
    mMinimumSize = minimum;
    setMinimumSize(nominal);
    setMaximumSize(nominal);
    QGraphicsWebView::resize(nominal);
    if (QWebPage *webPage = page())
        webPage->setViewportSize(nominal);
}

void OvGraphicsWidgetItem::resize(const QSizeF &requested)
{
    const QSizeF current = size();
    if (qFuzzyCompare(requested.width(), current.width()) && qFuzzyCompare(requested.height(), current.height()))
        return;
    // Sizes come from page files too: none is larger than a widget can be.
    const auto side = [](qreal requestedSide, int least) {
        const qreal finite = std::isfinite(requestedSide) ? requestedSide : 0.0;
        return qBound(qreal(qMax(least, 0)), finite, qreal(QWIDGETSIZE_MAX));
    };
    const QSizeF layoutSize(side(requested.width(), mMinimumSize.width()),
                            side(requested.height(), mMinimumSize.height()));
    if (QWebPage *webPage = page())
        webPage->setViewportSize(layoutSize.toSize());
    // The nominal size is the smallest the widget itself gets; the page may
    // still lay out smaller, down to the package minimum.
    const QSizeF newSize = layoutSize.expandedTo(minimumSize());
    setMaximumSize(newSize);
    QGraphicsWebView::resize(newSize);
    if (OvGraphicsItemDelegate *itemDelegate = delegate())
        itemDelegate->positionHandles();
    if (OvGraphicsScene *boardScene = scene())
        boardScene->setModified(true);
}

QPixmap OvGraphicsWidgetItem::takeSnapshot()
{
    const QSize pictureSize = size().toSize();
    QPixmap picture(pictureSize.isEmpty() ? QSize(1, 1) : pictureSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QStyleOptionGraphicsItem option;
    option.exposedRect = QRectF(QPointF(0, 0), size());
    QGraphicsWebView::paint(&painter, &option, nullptr);
    painter.end();
    mSnapshot = picture;
    return picture;
}

void OvGraphicsWidgetItem::freeze()
{
    takeSnapshot();
    mFrozen = true;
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
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsWebView::itemChange(change, answer);
}
