#include "web/OvGraphicsWidgetItem.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsScene.h"

#include <QCoreApplication>
#include <QDomDocument>
#include <QPainter>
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
    // The start page comes from the package, which is not read yet.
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

int OvGraphicsWidgetItem::widgetType(const QUrl &url)
{
    const QString mimeType = OvFileSystemUtils::mimeTypeFromFileName(url.toString());
    if (mimeType == QLatin1String("application/vnd.apple-widget"))
        return 1;
    if (mimeType == QLatin1String("application/widget"))
        return 0;
    return 2;
}

QUrl OvGraphicsWidgetItem::startFileUrl() const
{
    const QString file = startFile();
    if (file.startsWith(QLatin1String("http://")) || file.startsWith(QLatin1String("https://")))
        return QUrl(file);
    return QUrl::fromLocalFile(mWidgetUrl.toLocalFile() + QLatin1Char('/') + file);
}

QString OvGraphicsWidgetItem::startFile() const
{
    // A W3C package names its start page in the "content" element of its
    // configuration; without one the page is "index.html".
    const QString defaultStartFile = QStringLiteral("index.html");
    // A configuration is a few lines; the package comes with a document.
    constexpr qint64 maximumConfigBytes = 1024 * 1024;
    QByteArray config;
    if (!mWidgetUrl.isLocalFile()
        || !OvFileSystemUtils::readRegularFile(mWidgetUrl.toLocalFile() + QStringLiteral("/config.xml"),
                                               maximumConfigBytes, config))
        return defaultStartFile;
    QDomDocument document;
    if (!setBoundedDomContent(document, config, false))
        return defaultStartFile;
    const QString source = document.documentElement().firstChildElement(QStringLiteral("content")).attribute(
        QStringLiteral("src"));
    return source.isEmpty() ? defaultStartFile : source;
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
