/*
 * Holds what board items share: the delegate each owns, the marks kept in the item data, and the
 * steps for copying and for deleting source files. Item changes and mouse events pass through the
 * delegate first; without one a change keeps its value, presses and moves count as not taken, and
 * a removal does nothing. Copying expects the copy to have its delegate already, since
 * copyItemAction gives up without one.
 */
#include "scene/OvGraphicsItem.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "scene/OvItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsItem>

OvGraphicsItem::~OvGraphicsItem()
{
    // The derived item's destructor has already run here, so the delegate's destructor can no
    // longer reach what the derived class overrides.
    delete mDelegate;
}

void OvGraphicsItem::setDelegate(OvGraphicsItemDelegate *delegate)
{
    // Setting the current delegate again must end here, or the lines below would delete it and
    // then keep a pointer to the dead object.
    if (delegate == mDelegate)
        return;
    delete mDelegate;
    mDelegate = delegate;
}

QVariant OvGraphicsItem::delegateItemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value) const
{
    return mDelegate ? mDelegate->itemChange(change, value) : value;
}

bool OvGraphicsItem::delegateTakesMousePress(QGraphicsSceneMouseEvent *event) const
{
    return mDelegate && mDelegate->mousePressEvent(event);
}

bool OvGraphicsItem::delegateTakesMouseMove(QGraphicsSceneMouseEvent *event) const
{
    return mDelegate && mDelegate->mouseMoveEvent(event);
}

void OvGraphicsItem::delegateMouseRelease(QGraphicsSceneMouseEvent *event) const
{
    if (mDelegate)
        mDelegate->mouseReleaseEvent(event);
}

void OvGraphicsItem::remove(bool canUndo)
{
    if (mDelegate && !mDelegate->isLocked())
        mDelegate->remove(canUndo);
}

// Writes z twice, as the toolkit's stacking value and as the item's own z. A later plain setZValue
// changes only the first: after assignZValue(item, 5) and setZValue(8), ownZValue still answers 5.
void OvGraphicsItem::assignZValue(QGraphicsItem *item, qreal z)
{
    item->setZValue(z);
    item->setData(OvGraphicsItemData::OwnZValueKey, z);
}

qreal OvGraphicsItem::ownZValue(QGraphicsItem *item)
{
    return item->data(OvGraphicsItemData::OwnZValueKey).toReal();
}

QUuid OvGraphicsItem::ownUuid(QGraphicsItem *item)
{
    const QString text = item->data(OvGraphicsItemData::UuidKey).toString();
    if (text == QUuid().toString())
        return QUuid();
    return QUuid(text);
}

bool OvGraphicsItem::isLocked(QGraphicsItem *item)
{
    return item->data(OvGraphicsItemData::LockedKey).toBool();
}

bool OvGraphicsItem::isFlippable(QGraphicsItem *item)
{
    return item->data(OvGraphicsItemData::FlippableKey).toBool();
}

bool OvGraphicsItem::isRotatable(QGraphicsItem *item)
{
    return item->data(OvGraphicsItemData::RotatableKey).toBool();
}

OvGraphicsItemDelegate *OvGraphicsItem::delegateOf(QGraphicsItem *item)
{
    if (!item)
        return nullptr;
    switch (item->type()) {
    case OvGraphicsItemType::PixmapItemType:
    case OvGraphicsItemType::SvgItemType:
    case OvGraphicsItemType::MediaItemType:
    case OvGraphicsItemType::TextItemType:
    case OvGraphicsItemType::CurtainItemType:
    case OvGraphicsItemType::StrokeItemType:
    case OvGraphicsItemType::GroupContainerItemType:
    case OvGraphicsItemType::W3CWidgetItemType:
    case OvGraphicsItemType::ShapeItemType:
    case OvGraphicsItemType::EditablePolygonItemType:
    case OvGraphicsItemType::RegularShapeItemType:
    case OvGraphicsItemType::FreehandItemType:
        break;
    default:
        // Stroke polygons, PDF pages, tools and handles have no delegate.
        return nullptr;
    }
    // QGraphicsItem and OvGraphicsItem are unrelated bases, so it takes a dynamic_cast to get from
    // one to the other. A new item type with a delegate must also be listed above, or the switch
    // answers null for it.
    const OvGraphicsItem *graphicsItem = dynamic_cast<OvGraphicsItem *>(item);
    return graphicsItem ? graphicsItem->delegate() : nullptr;
}

void OvGraphicsItem::copyCommonParameters(const QGraphicsItem *item, QGraphicsItem *copy, bool withLock)
{
    copy->setPos(item->pos());
    copy->setTransform(item->transform());
    copy->setFlag(QGraphicsItem::ItemIsMovable, true);
    copy->setFlag(QGraphicsItem::ItemIsSelectable, true);
    copy->setData(OvGraphicsItemData::LayerTypeKey, item->data(OvGraphicsItemData::LayerTypeKey));
    if (withLock)
        copy->setData(OvGraphicsItemData::LockedKey, item->data(OvGraphicsItemData::LockedKey));
    const auto *source = dynamic_cast<const OvItem *>(item);
    if (auto *target = dynamic_cast<OvItem *>(copy); source && target)
        target->setSourceUrl(source->sourceUrl());
}

void OvGraphicsItem::copyItemAction(const OvGraphicsItem *item, OvGraphicsItem *copy)
{
    OvGraphicsItemAction *action = item->delegate() ? item->delegate()->action() : nullptr;
    OvGraphicsItemDelegate *target = copy->delegate();
    if (!action || !target)
        return;
    switch (action->linkType()) {
    case OvGraphicsItemAction::PlayAudio:
        target->setAction(
            new OvGraphicsItemPlayAudioAction(static_cast<OvGraphicsItemPlayAudioAction *>(action)->fullPath(), true));
        break;
    case OvGraphicsItemAction::MoveToPage: {
        const auto *move = static_cast<OvGraphicsItemMoveToPageAction *>(action);
        target->setAction(new OvGraphicsItemMoveToPageAction(move->moveKind(), move->page()));
        break;
    }
    // Every other link type is cast to the web page action without a check, so a new kind of
    // action needs its own case above.
    default:
        target->setAction(
            new OvGraphicsItemLinkToWebPageAction(static_cast<OvGraphicsItemLinkToWebPageAction *>(action)->url()));
        break;
    }
}

QString OvGraphicsItem::deletableDocumentPath(const QGraphicsItem *item, const QUrl &url)
{
    // An item off its page, or on a scene of another class, has no document, so nothing of it may
    // be deleted.
    const auto *boardScene = qobject_cast<const OvGraphicsScene *>(item->scene());
    const OvDocumentProxy *document = boardScene ? boardScene->document() : nullptr;
    if (!document) {
        qCDebug(lcScene) << "cannot delete file: " << url.toLocalFile() << "(the item belongs to no document)";
        return QString();
    }
    const QString documentFolder = document->persistencePath();
    QString path = url.toLocalFile();
    if (QFileInfo(path).isRelative())
        path = documentFolder + QLatin1Char('/') + path;
    // Folds the .. parts before the folder test: with the document in /docs/one, ../two/a.mp4
    // becomes /docs/two/a.mp4 and is refused.
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The folder itself is refused too, or deleting a source could take the whole document. A url
    // that is no local file also ends here: its empty path joins to the bare folder.
    if (documentFolder.isEmpty() || !isSubPathOf(path, documentFolder) || path == QDir::cleanPath(documentFolder)) {
        qCDebug(lcScene) << "cannot delete file: " << path << "(outside the document folder" << documentFolder << ")";
        return QString();
    }
    return path;
}
