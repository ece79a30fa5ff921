/*
 * Shows an SVG drawing through the toolkit's own SVG item, with a delegate that is offered mouse
 * events and item changes. Both constructors run init and then keep the source bytes in mFileData,
 * from which deepCopy builds the next item. createImage renders the drawing to pixels for the drag
 * picture and for toPixmapItem.
 */
#include "scene/OvGraphicsSvgItem.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QSvgRenderer>

#include <cmath>

// The toolkit loads the drawing from the path; the file is read once more for the bytes. If it
// cannot be opened, mFileData stays empty.
OvGraphicsSvgItem::OvGraphicsSvgItem(const QString &filePath, QGraphicsItem *parent)
    : QGraphicsSvgItem(filePath, parent)
{
    init();
    QFile file(filePath);
    if (file.open(QIODevice::ReadOnly))
        mFileData = file.readAll();
}

OvGraphicsSvgItem::OvGraphicsSvgItem(const QByteArray &svgData, QGraphicsItem *parent)
    : QGraphicsSvgItem(parent)
{
    init();
    // setSharedRenderer does not take ownership, so the renderer is made a child of the item and
    // is deleted with it.
    auto *renderer = new QSvgRenderer(svgData, this);
    setSharedRenderer(renderer);
    mFileData = svgData;
}

OvGraphicsSvgItem::~OvGraphicsSvgItem() = default;

void OvGraphicsSvgItem::init()
{
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);

    // Set before the flags, because setFlag already calls itemChange, which goes to the delegate.
    auto *delegate = new OvGraphicsItemDelegate(this, nullptr, true, true, false, true);
    setDelegate(delegate);
    delegate->createControls();
    delegate->setFlippable(true);
    delegate->setRotatable(true);
    delegate->setCanHaveAction(true);

    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setCacheMode(QGraphicsItem::DeviceCoordinateCache);
    // Room for zooming in on the drawing before the cache gives up.
    const QSize size = boundingRect().size().toSize();
    // A bounding rectangle of 100 by 50 gives a limit of 900 by 450; a rendering larger than the
    // limit is not cached.
    setMaximumCacheSize(QSize(int(std::lround(size.width() * 9.0)), int(std::lround(size.height() * 9.0))));

    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    setUuid(QUuid::createUuid());
}

void OvGraphicsSvgItem::setUuid(const QUuid &uuid)
{
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

// High quality draws the vectors anew at each paint; any other value brings the cache back.
void OvGraphicsSvgItem::setRenderingQuality(int quality)
{
    OvItem::setRenderingQuality(quality);
    setCacheMode(quality == RenderingQualityHigh ? QGraphicsItem::NoCache : QGraphicsItem::DeviceCoordinateCache);
}

OvGraphicsScene *OvGraphicsSvgItem::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsSvgItem::scene());
}

// The source's uuid replaces the one init made, so the copy has the same identity as its original.
OvItem *OvGraphicsSvgItem::deepCopy() const
{
    auto *copy = new OvGraphicsSvgItem(mFileData);
    copy->setUuid(uuid());
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsSvgItem::copyItemParameters(OvItem *copy) const
{
    auto *item = dynamic_cast<OvGraphicsSvgItem *>(copy);
    if (!item)
        return;
    copyCommonParameters(this, item, true);
    copyItemAction(this, item);
}

QImage OvGraphicsSvgItem::createImage() const
{
    QSvgRenderer *svgRenderer = renderer();
    const QSize size = svgRenderer ? svgRenderer->viewBox().size() : QSize();
    QImage image(size, QImage::Format_ARGB32);
    // Without a renderer the size is invalid and the image null, so this return also keeps the
    // null renderer from being used below.
    if (image.isNull())
        return image;
    // A new QImage has undefined pixels, and the drawing need not cover them all.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svgRenderer->render(&painter);
    painter.end();
    return image;
}

// Position, transform and layer are carried over so that the picture lies where the drawing did.
OvGraphicsPixmapItem *OvGraphicsSvgItem::toPixmapItem() const
{
    auto *item = new OvGraphicsPixmapItem;
    item->setPixmap(QPixmap::fromImage(createImage()));
    item->setPos(pos());
    item->setTransform(transform());
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    item->setData(OvGraphicsItemData::LayerTypeKey, data(OvGraphicsItemData::LayerTypeKey));
    return item;
}

void OvGraphicsSvgItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget)
{
    QStyleOptionGraphicsItem unselected(*option);
    // With this state set the toolkit would draw its own selection rectangle around the drawing.
    unselected.state &= ~QStyle::State_Selected;
    QGraphicsSvgItem::paint(painter, &unselected, widget);
}

void OvGraphicsSvgItem::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // The drag picture is rendered at each press, before it is known whether a drag follows.
    OvGraphicsPixmapItem::prepareDrag(delegate(), createImage());
    if (!delegateTakesMousePress(event))
        QGraphicsSvgItem::mousePressEvent(event);
}

void OvGraphicsSvgItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMouseMove(event))
        QGraphicsSvgItem::mouseMoveEvent(event);
}

void OvGraphicsSvgItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The toolkit gets the release too, whatever the delegate did with it.
    delegateMouseRelease(event);
    QGraphicsSvgItem::mouseReleaseEvent(event);
}

QVariant OvGraphicsSvgItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // The delegate may change the value, and the toolkit goes on with its answer.
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsSvgItem::itemChange(change, answer);
}
