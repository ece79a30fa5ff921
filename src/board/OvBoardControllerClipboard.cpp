// The board controller's mime data: drops and pastes of pages, board items,
// addresses, pictures and text; the clipboard's cut, copy and paste; and the
// copies of board items, made again from their source where they have one.

#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvMimeData.h"
#include "app/OvMimeDataGraphicsItem.h"
#include "app/OvMimeFormats.h"
#include "app/OvSettings.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentProxy.h"
#include "library/OvFeaturesMimeData.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsSvgItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QImageWriter>
#include <QPixmap>
#include <QRandomGenerator>
#include <QUndoStack>

namespace {

// Dropped files fan out this far from each other, in x and y.
constexpr qreal dropFanOut = 15;
// The largest value of the random numbers that place a paste: 0 to this.
constexpr int pasteRandomMaximum = 32767;

// The id the item itself carries comes first, then the one of its board item interface. The result
// is null for a null item or one with neither, and callers test for that.
QUuid uuidOf(QGraphicsItem *item)
{
    const QUuid uuid = OvGraphicsItem::ownUuid(item);
    if (!uuid.isNull())
        return uuid;
    const auto *boardItem = dynamic_cast<OvItem *>(item);
    return boardItem ? boardItem->uuid() : QUuid();
}

QUrl urlOfPath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(path) : QUrl(path);
}

} // namespace

// Tries the formats from the most specific to the plainest, and the first that can be used ends
// the call. A format that is announced but gives nothing usable, such as HTML without an address
// or an empty picture, falls through to the next one, so the order of the blocks decides what a
// mixed payload becomes.
void OvBoardController::processMimeData(const QMimeData *mimeData, const QPointF &position,
                                        eItemActionType actionType)
{
    if (!mimeData || !mActiveScene)
        return;

    if (mimeData->hasFormat(OvMimeFormats::mimeTypeOlvanePage)) {
        // The entries live in the C++ object and not in the bytes of the format, so data that only
        // carries the format name fails the cast and goes on to the formats below.
        if (const auto *pages = qobject_cast<const OvMimeData *>(mimeData)) {
            OvDocumentProxy *document = selectedDocument();
            // Index and page count are read before the loop, because the check after it compares
            // with the document as it was before the first page was added.
            const int shownIndex = mActiveSceneIndex;
            const int pageCount = document ? document->pageCount() : 0;
            const QList<OvMimeDataItem> entries = pages->items();
            for (const OvMimeDataItem &entry : entries)
                addScene(entry.documentProxy(), entry.sceneIndex(), true);
            // An empty page shown only takes the first page's place.
            const bool fewerAdded = document && document->pageCount() < pageCount + entries.size();
            // With 5 pages and 2 entries, 7 pages afterwards mean both were added behind the page
            // shown, so the next index is activated. With 6, one took the place of the empty page,
            // and the index shown before is the first pasted page.
            activateScene(fewerAdded ? shownIndex : shownIndex + 1);
            return;
        }
    }

    if (mimeData->hasFormat(OvMimeFormats::mimeTypeOlvanePageItem)) {
        if (const auto *items = qobject_cast<const OvMimeDataGraphicsItem *>(mimeData)) {
            const QList<OvMimeDataGraphicsItem::Entry> entries = items->entries();
            QList<QGraphicsItem *> copies;
            for (const OvMimeDataGraphicsItem::Entry &entry : entries) {
                // An entry is only an id and a scene, looked up now: the copy shows the item as it
                // is at the paste, not as it was when copied. An entry that finds nothing is
                // skipped.
                QGraphicsItem *item = clipboardItem(entry.uuid, qobject_cast<OvGraphicsScene *>(entry.scene.data()));
                if (auto *boardItem = dynamic_cast<OvItem *>(item)) {
                    // The position argument plays no part for board items, as duplicateItem places
                    // each copy relative to its original. Media go through the queue and return
                    // null here, so they are missing from the selection made below.
                    if (auto *copy = dynamic_cast<QGraphicsItem *>(duplicateItem(boardItem, true, actionType)))
                        copies.append(copy);
                }
            }
            // Placing each copy deselects the ones before it: the whole
            // selection pasted stays selected, as the items were.
            for (QGraphicsItem *copy : qAsConst(copies))
                copy->setSelected(true);
            return;
        }
    }

    if (mimeData->hasHtml()) {
        // Only an address found in the HTML is used here. Other HTML is left to the later blocks,
        // which may take the plain text that came with it.
        const QString address = OvApplication::urlFromHtml(mimeData->html());
        if (!address.isEmpty()) {
            downloadURL(QUrl(address), QString(), position, QSize(), false, false, 0);
            return;
        }
    }

    if (mimeData->hasUrls()) {
        // Library content is recognised by the class of its mime object, and the flag travels on
        // as downloadURL's internalData.
        const bool fromLibrary = qobject_cast<const OvFeaturesMimeData *>(mimeData) != nullptr;
        const QList<QUrl> urls = mimeData->urls();
        // The first address lands on the position itself, the third 30 units right of and below
        // it, so that several files do not cover each other.
        for (int i = 0; i < urls.size(); ++i)
            downloadURL(urls.at(i), QString(), position + QPointF(dropFanOut * i, dropFanOut * i), QSize(), false,
                        fromLibrary, 0);
        return;
    }

    if (mimeData->hasImage()) {
        const QImage picture = qvariant_cast<QImage>(mimeData->imageData());
        if (picture.width() > 0 && picture.height() > 0) {
            mActiveScene->addPixmap(QPixmap::fromImage(picture), nullptr, position, 1.0, false);
            return;
        }
    }

    if (mimeData->hasText()) {
        const QString text = mimeData->text();
        if (text.isEmpty())
            return;
        // The address is a cleaned copy, because null characters in the text would spoil the URL.
        // The text itself stays untouched for the uses below. The prefix test accepts https too.
        QString address = text;
        address.remove(QChar(0));
        if (address.startsWith(QLatin1String("http"))) {
            downloadURL(QUrl(address), QString(), position, QSize(), false, false, 0);
            return;
        }
        const QList<QGraphicsItem *> selected = mActiveScene->selectedItems();
        // Only a paste replaces the content of a selected text item, and only the first selected
        // item is looked at. Dropped text goes on to become a new item. The type check is what
        // makes the static_cast valid.
        if (actionType == eItemActionType_Paste && !selected.isEmpty()
            && selected.first()->type() == OvGraphicsItemType::TextItemType) {
            static_cast<OvGraphicsTextItem *>(selected.first())->setHtml(text);
            return;
        }
        mActiveScene->addHtmlText(text, position);
    }
}

QGraphicsItem *OvBoardController::clipboardItem(const QUuid &uuid, OvGraphicsScene *scene) const
{
    // Items of a page left are not pasted: its history is gone with it.
    if (uuid.isNull() || !scene || scene != mActiveScene)
        return nullptr;
    // The page is searched before the undo history, so an item that is on the page is found
    // without walking the steps.
    const QList<QGraphicsItem *> pageItems = scene->items();
    for (QGraphicsItem *item : pageItems) {
        if (uuidOf(item) == uuid)
            return item;
    }
    // A cut item lives on in the undo step that took it off the page.
    const QUndoStack *stack = OvApplication::undoStack.data();
    // Goes from the newest step to the oldest. Without a stack the index starts at -1 and the loop
    // does not run.
    for (int i = stack ? stack->count() - 1 : -1; i >= 0; --i) {
        const auto *command = dynamic_cast<const OvGraphicsItemUndoCommand *>(stack->command(i));
        if (!command || command->scene() != scene)
            continue;
        // Both sets of the step are searched, so an item is found whichever side of the step holds
        // it. QSet has no fixed order, so nothing may depend on which item comes first.
        const QSet<QGraphicsItem *> kept = command->removedItems() + command->addedItems();
        for (QGraphicsItem *item : kept) {
            if (uuidOf(item) == uuid)
                return item;
        }
    }
    return nullptr;
}

// Puts references to the selected items on the clipboard, not their content. They can be pasted
// only while clipboardItem still finds the items on the page shown or in its undo history.
void OvBoardController::copy()
{
    if (!mActiveScene)
        return;
    QList<OvMimeDataGraphicsItem::Entry> entries;
    const QList<QGraphicsItem *> selected = mActiveScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        auto *boardItem = dynamic_cast<OvItem *>(item);
        if (!boardItem || mActiveScene->isTool(item))
            continue;
        // clipboardItem refuses a null id, so an item without one gets it here, before the entry
        // is written.
        if (uuidOf(item).isNull())
            boardItem->setUuid(QUuid::createUuid());
        entries.append({uuidOf(item), mActiveScene.data()});
    }
    // With nothing to copy, the clipboard keeps what it held.
    if (entries.isEmpty())
        return;
    auto *payload = new OvMimeDataGraphicsItem(entries);
    // The empty bytes only announce the format, which processMimeData checks before it casts to
    // reach the entries.
    payload->setData(OvMimeFormats::mimeTypeOlvanePageItem, QByteArray());
    // The clipboard takes ownership of the payload, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(payload, QClipboard::Clipboard);
}

void OvBoardController::cut()
{
    if (!mActiveScene)
        return;
    // Has to come first: copy reads the selection that the loop below clears. The loop skips tools
    // just as copy does, so they are deselected but stay on the page.
    copy();
    const QList<QGraphicsItem *> selected = mActiveScene->selectedItems();
    for (QGraphicsItem *item : selected) {
        item->setSelected(false);
        auto *boardItem = dynamic_cast<OvGraphicsItem *>(item);
        if (boardItem && dynamic_cast<OvItem *>(item) && !mActiveScene->isTool(item))
            boardItem->remove(true);
    }
}

void OvBoardController::paste()
{
    // Within 200 units left or right and 100 above or below the page centre.
    QRandomGenerator *random = QRandomGenerator::global();
    // The random number runs from 0 to 32767: 0 gives -200 and 32767 gives 200. The conversion to
    // qreal comes before the division, which would otherwise be an integer one and yield only 0 or
    // 1.
    const qreal x = qreal(random->bounded(pasteRandomMaximum + 1)) / pasteRandomMaximum * 400 - 200;
    const qreal y = qreal(random->bounded(pasteRandomMaximum + 1)) / pasteRandomMaximum * 200 - 100;
    processMimeData(QApplication::clipboard()->mimeData(QClipboard::Clipboard), QPointF(x, y),
                    eItemActionType_Paste);
    stampDocument();
}

// Works in one of three ways: a group is rebuilt from copies of its members, an item of unknown
// kind is deep-copied, and the rest goes through downloadFinished again. The steps after the
// branches, undo and unlocking, are shared.
OvGraphicsItem *OvBoardController::duplicateItem(OvItem *item, bool throughQueue, eItemActionType actionType)
{
    if (!item || !mActiveScene)
        return nullptr;
    auto *original = dynamic_cast<QGraphicsItem *>(item);
    QPointF position;
    QSize size;
    if (original) {
        position = original->pos() + QPointF(OvSettings::objectFrameWidth, OvSettings::objectFrameWidth);
        const QSizeF bounds = original->boundingRect().size();
        // Fractions are cut off, not rounded: a width of 120.8 becomes 120.
        size = QSize(int(bounds.width()), int(bounds.height()));
        original->setSelected(false);
    }

    const QUrl itemSource = item->sourceUrl();
    const QString sourcePath = itemSource.toLocalFile().isEmpty() ? itemSource.toString() : itemSource.toLocalFile();
    const QString mimeType = sourcePath.isEmpty() ? QString() : OvFileSystemUtils::mimeTypeFromFileName(sourcePath);
    // A group is told by its item type, since its kind cannot be read from a source file name.
    const OvMimeType kind = original && original->type() == OvGraphicsItemType::GroupContainerItemType
                                ? OvMimeType::Group
                                : OvFileSystemUtils::mimeTypeClass(mimeType);

    QGraphicsItem *copy = nullptr;
    bool madeHere = false;
    if (kind == OvMimeType::Group) {
        auto *group = static_cast<OvGraphicsGroupContainerItem *>(original);
        // The members' copies are no undo steps of their own: the group is one.
        const bool recording = mActiveScene->isUndoRecording();
        // The previous state is saved rather than assumed to be on: for a group within a group it
        // is already off, and the inner call must leave it off for the outer one.
        mActiveScene->setUndoRecording(false);
        QList<QGraphicsItem *> members;
        const QList<QGraphicsItem *> children = group->childItems();
        for (QGraphicsItem *child : children) {
            if (auto *member = dynamic_cast<OvItem *>(child)) {
                // Members never use the queue, which would return null and leave media out of the
                // new group.
                if (auto *memberCopy = dynamic_cast<QGraphicsItem *>(duplicateItem(member, false, actionType)))
                    members.append(memberCopy);
            }
        }
        OvGraphicsGroupContainerItem *newGroup = mActiveScene->createGroup(members);
        OvGraphicsItem::copyItemAction(group, newGroup);
        newGroup->setTransform(group->transform());
        group->setSelected(false);
        mActiveScene->addItem(newGroup, true);
        newGroup->setSelected(true);
        // Restored before the shared undo step below, which is pushed only while recording is on.
        mActiveScene->setUndoRecording(recording);
        copy = newGroup;
        madeHere = true;
    } else if (kind == OvMimeType::Unknown) {
        // Strokes, shapes, text: no source to make them again from.
        OvItem *deepCopy = item->deepCopy();
        copy = dynamic_cast<QGraphicsItem *>(deepCopy);
        // A deep copy that is no graphics item cannot be placed, so it is freed here, its only
        // owner.
        if (!copy) {
            delete deepCopy;
            return nullptr;
        }
        // A new id keeps clipboardItem from taking the copy for its original.
        deepCopy->setUuid(QUuid::createUuid());
        mActiveScene->addItem(copy, true);
        copy->setPos(position);
        copy->setSelected(true);
        madeHere = true;
    } else {
        QUrl contentUrl;
        QByteArray data;
        switch (kind) {
        case OvMimeType::RasterImage: {
            // A picture without a local file of a writable format is placed
            // empty and takes the original's picture below.
            const QByteArray format = OvFileSystemUtils::extension(itemSource.toLocalFile()).toLatin1();
            const auto *pixmapItem = dynamic_cast<OvGraphicsPixmapItem *>(original);
            if (pixmapItem && !format.isEmpty() && QImageWriter::supportedImageFormats().contains(format)) {
                QBuffer buffer(&data);
                buffer.open(QIODevice::WriteOnly);
                pixmapItem->pixmap().save(&buffer, format.constData());
            }
            break;
        }
        case OvMimeType::VectorImage:
            if (const auto *svg = dynamic_cast<OvGraphicsSvgItem *>(original))
                data = svg->fileData();
            contentUrl = itemSource;
            break;
        case OvMimeType::AppleWidget:
        case OvMimeType::W3CWidget:
            // The storage folder is preferred, and the widget's own address serves when there is
            // none.
            if (const auto *widget = dynamic_cast<OvGraphicsWidgetItem *>(original))
                contentUrl = widget->storageFolderUrl().isEmpty() ? widget->widgetUrl() : widget->storageFolderUrl();
            break;
        case OvMimeType::Video:
        case OvMimeType::Audio:
            if (const auto *media = dynamic_cast<OvGraphicsMediaItem *>(original))
                contentUrl = media->mediaFileUrl();
            if (throughQueue) {
                // The queue places the media later, so the steps below are not run for it by this
                // call.
                downloadURL(contentUrl, sourcePath, position, size, false, false, 0);
                return nullptr;
            }
            break;
        default:
            break;
        }
        OvItem *placed = downloadFinished(true, contentUrl, urlOfPath(sourcePath), mimeType, data, position, size,
                                          true, false, false, actionType, 0);
        copy = dynamic_cast<QGraphicsItem *>(placed);
        // When placing failed, copy stays null and the call ends with null below. Otherwise the
        // original's source and parameters replace those set while placing, and the position is
        // set after them so that it has the last word.
        if (placed && copy) {
            placed->setSourceUrl(item->sourceUrl());
            item->copyItemParameters(placed);
            copy->setPos(position);
            copy->setSelected(true);
        }
    }

    auto *boardCopy = dynamic_cast<OvGraphicsItem *>(copy);
    if (!copy)
        return nullptr;
    // Only copies made in this method are recorded here, not those from downloadFinished. Members
    // of a group arrive with recording off and push nothing, which leaves one step for the whole
    // group.
    if (madeHere && mActiveScene->isUndoRecording()) {
        if (QUndoStack *stack = OvApplication::undoStack.data())
            stack->push(new OvGraphicsItemUndoCommand(mActiveScene, nullptr, copy));
    }
    if (OvGraphicsItemDelegate *delegate = boardCopy ? boardCopy->delegate() : nullptr) {
        if (delegate->isLocked())
            delegate->setLocked(false);
    }
    return boardCopy;
}
