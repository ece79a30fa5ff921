// Content of a page scene: the add operations of every kind of content and
// the queries over what the page holds.

#include "app/OvLogging.h"
#include "scene/OvGraphicsScene.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvGraphicsItemAction.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsProxyWidget.h"
#include "scene/OvGraphicsSvgItem.h"
#include "web/OvGraphicsAppleWidgetItem.h"
#include "web/OvGraphicsW3CWidgetItem.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsView>
#include <QPropertyAnimation>
#include <QRegularExpression>
#include <QUndoStack>

#include <phonon/MediaObject>

// Builds page items from pixmaps, SVG, media files and widgets, and searches what the page holds.
// The content builders set up an item, pass it to addItem, then record it with pushAddUndoStep and
// stamp the document through setDocumentUpdated. Undo steps go through recordingUndoStack, which
// is null while mUndoRecording is off, so callers test the pointer before pushing. Video and audio
// share addMedia, and both widget kinds share addGraphicsWidget. The queries read items() or
// mFastAccessItems and change nothing.
QUndoStack *OvGraphicsScene::recordingUndoStack() const
{
    return mUndoRecording ? OvBoardServices::instance()->undoStack() : nullptr;
}

// A null removed item records a plain addition; otherwise the step pairs the item taken off with
// the one in its place. While recording is off nothing is pushed, so the change leaves no trace in
// the history.
void OvGraphicsScene::pushAddUndoStep(QGraphicsItem *removed, QGraphicsItem *added)
{
    if (QUndoStack *stack = recordingUndoStack())
        stack->push(new OvGraphicsItemUndoCommand(this, removed, added));
}

// replacedItem only goes into the undo step; this method does not take it off the page.
OvGraphicsPixmapItem *OvGraphicsScene::addPixmap(const QPixmap &pixmap, QGraphicsItem *replacedItem,
                                                 const QPointF &pos, qreal scale, bool fadeIn)
{
    auto *item = new OvGraphicsPixmapItem;
    const bool interactive = !OvBoardServices::instance()->isPresentationMode();
    // In presentation mode both flags are off, so the picture can be neither dragged nor selected.
    item->setFlag(QGraphicsItem::ItemIsMovable, interactive);
    item->setFlag(QGraphicsItem::ItemIsSelectable, interactive);

    // A 200 by 100 pixmap at scale 0.5 with pos (300, 300) gets its corner at (250, 275), and
    // covers 100 by 50 around pos once scaled.
    item->setPixmap(pixmap);
    // The centre lands on pos once the item is scaled.
    item->setPos(pos - QPointF(scale * pixmap.width() / 2, scale * pixmap.height() / 2));

    addItem(item, true);
    pushAddUndoStep(replacedItem, item);

    // The scale works from the item's origin, so the corner placed above stays where it is.
    item->setTransform(QTransform::fromScale(scale, scale), true);

    if (fadeIn) {
        item->setOpacity(0);
        // The item is the animation's parent as well as its target, so an item deleted halfway
        // through the fade takes the animation with it.
        auto *animation = new QPropertyAnimation(item, "opacity", item);
        animation->setDuration(1000);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
    }

    item->show();
    setDocumentUpdated();
    return item;
}

OvGraphicsSvgItem *OvGraphicsScene::addSvg(const QUrl &fileUrl, const QPointF &pos, const QByteArray &data)
{
    // Null data selects the file. An empty array that is not null still selects the data
    // constructor.
    auto *item = data.isNull() ? new OvGraphicsSvgItem(fileUrl.toLocalFile()) : new OvGraphicsSvgItem(data);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);

    // On a system scale factor of 2 the item is drawn at 0.5 of its size.
    const qreal scale = 1 / OvBoardServices::instance()->systemScaleFactor();
    item->setTransform(QTransform::fromScale(scale, scale), true);

    // Placed by its size before the scale.
    const QRectF bounds = item->boundingRect();
    item->setPos(pos - QPointF(bounds.width() / 2, bounds.height() / 2));
    item->show();

    addItem(item, true);
    pushAddUndoStep(nullptr, item);
    setDocumentUpdated();
    return item;
}

OvGraphicsMediaItem *OvGraphicsScene::addMedia(const QUrl &mediaUrl, bool playAtOnce, const QPointF &pos)
{
    qCDebug(lcScene) << mediaUrl.toLocalFile();
    // A url made from a bare path has no local file form, so its plain text is tried as well. When
    // neither exists the result is null and nothing was added, which callers must check.
    if (!QFileInfo::exists(mediaUrl.toLocalFile()) && !QFileInfo::exists(mediaUrl.toString()))
        return nullptr;

    auto *item = new OvGraphicsMediaItem(mediaUrl);
    // With the item as the receiver, Qt drops the connection when the item is destroyed.
    connect(OvBoardServices::instance(), &OvBoardServices::activeSceneChanged, item,
            &OvGraphicsMediaItem::activeSceneChanged);

    item->setPos(pos);
    item->setFlag(QGraphicsItem::ItemIsMovable, true);
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    addItem(item, true);
    item->show();
    pushAddUndoStep(nullptr, item);

    // Playing then pausing at the start loads the first frame.
    item->mediaObject()->play();
    if (!playAtOnce) {
        item->mediaObject()->pause();
        item->mediaObject()->seek(0);
    }
    setDocumentUpdated();
    return item;
}

OvGraphicsMediaItem *OvGraphicsScene::addVideo(const QUrl &videoUrl, bool playAtOnce, const QPointF &pos)
{
    return addMedia(videoUrl, playAtOnce, pos);
}

OvGraphicsMediaItem *OvGraphicsScene::addAudio(const QUrl &audioUrl, bool playAtOnce, const QPointF &pos)
{
    return addMedia(audioUrl, playAtOnce, pos);
}

OvGraphicsAppleWidgetItem *OvGraphicsScene::addAppleWidget(const QUrl &widgetUrl, const QPointF &pos)
{
    auto *item = new OvGraphicsAppleWidgetItem(widgetUrl);
    addGraphicsWidget(item, pos);
    return item;
}

OvGraphicsW3CWidgetItem *OvGraphicsScene::addW3CWidget(const QUrl &widgetUrl, const QPointF &pos)
{
    auto *item = new OvGraphicsW3CWidgetItem(widgetUrl);
    addGraphicsWidget(item, pos);
    return item;
}

void OvGraphicsScene::addGraphicsWidget(OvGraphicsWidgetItem *item, const QPointF &pos)
{
    item->setFlag(QGraphicsItem::ItemIsSelectable, true);
    addItem(item, true);

    OvBoardServices *board = OvBoardServices::instance();
    const qreal scale = 1 / board->systemScaleFactor();
    // boundingRect is in the item's own coordinates and leaves this scale out, so the offset below
    // is half the unscaled size: a 400 by 300 widget at (500, 500) is put at (300, 350).
    item->setTransform(QTransform::fromScale(scale, scale), true);
    const QRectF bounds = item->boundingRect();
    item->setPos(pos.x() - bounds.width() / 2, pos.y() - bounds.height() / 2);

    // Only a widget that can be content is loaded, selected, recorded and stamped on the document
    // here.
    if (item->canBeContent()) {
        item->loadMainHtml();
        item->showLoadingIndicator();
        item->setSelected(true);
        pushAddUndoStep(nullptr, item);
        setDocumentUpdated();
    } else {
        // A tool widget leaves the page and never enters the undo history.
        board->moveGraphicsWidgetToControlView(item);
    }
    if (QGraphicsView *view = board->controlView())
        view->setFocus();
}

// Uses the first library widget whose folder path contains "Sel video", matched with case, and
// hands it the page's address as a preference. Without such a folder the result is null and the
// page is unchanged.
OvGraphicsW3CWidgetItem *OvGraphicsScene::addEmbeddedVideo(const QUrl &pageUrl, const QPointF &pos)
{
    const QDir library(OvSettings::applicationApplicationsLibraryDirectory());
    const QStringList folders = OvFileSystemUtils::widgetFolders(library);
    for (const QString &folder : folders) {
        if (!folder.contains(QLatin1String("Sel video")))
            continue;
        if (OvGraphicsW3CWidgetItem *item = addW3CWidget(QUrl::fromLocalFile(folder), pos)) {
            item->setPreference(QStringLiteral("oembedUrl"), pageUrl.toString());
            setDocumentUpdated();
            return item;
        }
    }
    return nullptr;
}

OvGraphicsProxyWidget *OvGraphicsScene::addProxyWidget(QWidget *widget, Qt::WindowFlags flags)
{
    auto *proxy = new OvGraphicsProxyWidget(nullptr, flags);
    proxy->setWidget(widget);
    // The qualified call goes past this class's own addItem, so the proxy gets none of its
    // bookkeeping; no undo step is recorded either.
    QGraphicsScene::addItem(proxy);
    return proxy;
}

// The scan does not stop at a match. items() lists from the top of the stacking down, so of
// several items with the same id the lowest one is returned.
QGraphicsItem *OvGraphicsScene::itemForUuid(const QUuid &uuid) const
{
    if (uuid.isNull())
        return nullptr;
    QGraphicsItem *found = nullptr;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (OvGraphicsItem::ownUuid(item) == uuid)
            found = item;
    }
    return found;
}

QList<QUrl> OvGraphicsScene::relativeDependencies() const
{
    // The match is greedy, from the first opening brace to the last closing one.
    static const QRegularExpression braced(QStringLiteral("\\{.*\\}"));
    QList<QUrl> dependencies;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() == OvGraphicsMediaItem::Type) {
            const auto *media = static_cast<OvGraphicsMediaItem *>(item);
            QString path = media->mediaFileUrl().toLocalFile();
            // The braced part of the file name gives way to this item's own id, which toString
            // writes in braces: "videos/{a}.mp4" becomes "videos/{id}.mp4". A path without braces
            // stays as it is.
            path.replace(braced, OvGraphicsItem::ownUuid(item).toString());
            dependencies.append(QUrl::fromLocalFile(path));
            continue;
        }
        const auto *graphicsItem = dynamic_cast<OvGraphicsItem *>(item);
        const OvGraphicsItemDelegate *delegate = graphicsItem ? graphicsItem->delegate() : nullptr;
        const OvGraphicsItemAction *action = delegate ? delegate->action() : nullptr;
        if (action && action->linkType() == OvGraphicsItemAction::PlayAudio) {
            // Cutting out the document's folder makes the path relative to it:
            // "/docs/d1/audios/x.mp3" with the folder "/docs/d1" leaves "/audios/x.mp3". Without a
            // document the full path is kept.
            QString path = action->path();
            if (mDocument)
                path.remove(mDocument->persistencePath());
            dependencies.append(QUrl::fromLocalFile(path));
        }
    }
    qCDebug(lcScene) << "relative pathes" << dependencies;
    return dependencies;
}

// One item that counts as content settles the answer, so the loop returns at the first it finds.
bool OvGraphicsScene::isEmpty() const
{
    for (QGraphicsItem *item : mFastAccessItems) {
        // The rulers, compasses, curtains and masks the user placed are page
        // content; the eraser circles and pointer dots are the page's own.
        auto *ellipse = dynamic_cast<QGraphicsEllipseItem *>(item);
        if (item->scene() != this || (ellipse && (mEraserCircles.contains(ellipse) || mPointerDots.contains(ellipse))))
            continue;
        // Items on the control layer do not count as content. An item without this key reads as 0.
        if (item->data(OvGraphicsItemData::LayerTypeKey).toInt() == OvItemLayerType::ControlLayer)
            continue;
        return false;
    }
    return true;
}
