#include "scene/OvGraphicsScene.h"

#include "scene/OvNotStoredKey.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "palettes/OvMagnifier.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsItem.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvNotStoredKey.h"
#include "scene/OvZLayerController.h"

#include <QAbstractButton>
#include <QBrush>
#include <QFocusEvent>
#include <QGraphicsEllipseItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <QPaintEngine>
#include <QScreen>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <cmath>

// The board controller's toolbar takes this much of the screen's height.
static constexpr int toolBarHeight = 59;

// The toolkit's item index cuts the page into 2^depth leaves.
static constexpr int itemIndexDepth = 10;

static QSize primaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

OvGraphicsScene::OvGraphicsScene(OvDocumentProxy *parent, bool enableUndoRecording)
    : OvCoreGraphicsScene(parent)
    , mUndoRecording(enableUndoRecording)
    , mZLayerController(new OvZLayerController(this))
{
    setObjectName(QStringLiteral("BoardScene"));
    setUuid(QUuid::createUuid());
    setDocument(parent);

    // The toolkit deepens its item index with the number of items, and a
    // page of drawn ink holds tens of thousands of segment polygons inside
    // strokes groups that span many leaves: the first paint of such a page,
    // which builds the index, grew 18-fold from 1,000 to 9,000 strokes. A
    // fixed 1,024 leaves keep it in step with the page.
    setBspTreeDepth(itemIndexDepth);
    createEraserCircles();
    createPointerDots();

    // A new page opens where the control view was last scrolled to.
    const QPoint scroll = OvBoardServices::instance()->controlViewScroll();
    mViewState = SceneViewState(1.0, scroll.x(), scroll.y());

    OvSettings::settings();
    mGridSize = OvSettings::gridSpacing;

    const QSize screen = primaryScreenSize();
    mNominalSize = QSize(screen.width(), screen.height() - toolBarHeight);

    connect(this, &QGraphicsScene::selectionChanged, this, &OvGraphicsScene::checkupdateGroupButtonState);
}

OvGraphicsScene::~OvGraphicsScene()
{
    // Items added since the last pass of the event loop wait in the toolkit's
    // list of items to polish, which each item's removal searches from the
    // start: a page loaded and dropped without that pass (a thumbnail, a page
    // copy, a test) would take time quadratic in its items to tear down.
    // Polish them now, as the event loop would have done.
    QMetaObject::invokeMethod(this, "_q_polishItems", Qt::DirectConnection);
    // The base class still deselects and deletes the items after this page
    // part is gone: the slot must not run on what is left of it.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &OvGraphicsScene::checkupdateGroupButtonState);
    // The magnifier windows belong to the board's widgets but serve this page only.
    delete mControlMagnifier;
    delete mDisplayMagnifier;
    deleteEmptyStrokes();
    mZLayerController.reset();
}

void OvGraphicsScene::addItem(QGraphicsItem *item, bool takeOwnership)
{
    OvCoreGraphicsScene::addItem(item, takeOwnership);
    assignNextZValue(item);
    if (takeOwnership)
        mFastAccessItems.append(item);
    if (item->type() == OvGraphicsItemType::GroupContainerItemType) {
        const QList<QGraphicsItem *> members = item->childItems();
        for (QGraphicsItem *member : members)
            mFastAccessItems.removeAll(member);
    }
}

void OvGraphicsScene::assignNextZValue(QGraphicsItem *item)
{
    OvGraphicsItem::assignZValue(item, mZLayerController->nextZValue(item));
}

void OvGraphicsScene::setDocument(OvDocumentProxy *document)
{
    if (document == mDocument)
        return;
    if (mDocument)
        setModified(true);
    mDocument = document;
    setParent(document);
}

void OvGraphicsScene::updateGroupButtonState()
{
    const OvBoardServices *board = OvBoardServices::instance();
    QAbstractButton *button = board->groupButton();
    if (!button)
        return;
    const QList<QGraphicsItem *> selection = selectedItems();
    if (selection.isEmpty()) {
        button->setChecked(false);
        button->setEnabled(false);
        button->setText(board->groupButtonText());
    } else if (selection.size() == 1) {
        if (selection.first()->type() == OvGraphicsItemType::GroupContainerItemType) {
            button->setChecked(true);
            button->setEnabled(true);
            button->setText(board->ungroupButtonText());
        } else {
            button->setEnabled(false);
        }
    } else {
        button->setEnabled(true);
        button->setText(board->groupButtonText());
    }
}

void OvGraphicsScene::checkupdateGroupButtonState()
{
    const int tool = OvDrawingController::drawingController(0)->stylusTool();
    if (tool == OvStylusTool::Selector || tool == OvStylusTool::Play)
        updateGroupButtonState();
}

void OvGraphicsScene::setBackground(bool isDark, OvPageBackground background)
{
    bool changed = false;
    if (isDark != mDarkBackground) {
        mDarkBackground = isDark;
        applyEraserCircleColors();
        recolorStrokes();
        setModified(true);
        changed = true;
    }
    if (background != mPageBackground) {
        mPageBackground = background;
        setModified(true);
        changed = true;
    }
    if (changed) {
        const QList<QGraphicsView *> sceneViews = views();
        for (QGraphicsView *view : sceneViews)
            view->resetCachedContent();
    }
}

void OvGraphicsScene::setBackgroundGridSize(int size)
{
    if (size <= 0)
        return;
    mGridSize = size;
    setModified(true);
    const QList<QGraphicsView *> sceneViews = views();
    for (QGraphicsView *view : sceneViews)
        view->resetCachedContent();
}

void OvGraphicsScene::applyEraserCircleColors()
{
    const QColor brush = mDarkBackground ? QColor(127, 127, 127, 30) : QColor(255, 255, 255, 30);
    const QColor pen = mDarkBackground ? QColor(255, 255, 255, 63) : QColor(0, 0, 0, 63);
    for (QGraphicsEllipseItem *circle : qAsConst(mEraserCircles)) {
        circle->setBrush(QBrush(brush));
        circle->setPen(QPen(pen));
    }
}

void OvGraphicsScene::createEraserCircles()
{
    for (int touch = 0; touch < touchSlotCount; ++touch) {
        auto *circle = new QGraphicsEllipseItem(0, 0, 0, 0);
        circle->hide();
        circle->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
        circle->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::EraserScope);
        circle->setData(OvGraphicsItemData::NotStoredKey, true);
        mEraserCircles.append(circle);
        mTools.insert(circle);
        addItem(circle, true);
    }
    // A new page is light; its circles get the light colours from the start.
    applyEraserCircleColors();
}

void OvGraphicsScene::createPointerDots()
{
    for (int touch = 0; touch < touchSlotCount; ++touch) {
        auto *dot = new QGraphicsEllipseItem(0, 0, 20, 20);
        dot->hide();
        dot->setPen(Qt::NoPen);
        dot->setBrush(QBrush(QColor(255, 0, 0, 186)));
        dot->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
        dot->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::PointerScope);
        dot->setData(OvGraphicsItemData::NotStoredKey, true);
        mPointerDots.append(dot);
        mTools.insert(dot);
        addItem(dot, true);
    }
}

void OvGraphicsScene::setNominalSize(const QSize &size)
{
    if (size == mNominalSize)
        return;
    mNominalSize = size;
    emit pageSizeChanged();
    if (mDocument)
        mDocument->setDefaultDocumentSize(size);
}

QRectF OvGraphicsScene::nominalRect() const
{
    return QRectF(-(mNominalSize.width() / 2), -(mNominalSize.height() / 2), mNominalSize.width(),
                  mNominalSize.height());
}

QRectF OvGraphicsScene::primaryScreenRect() const
{
    const QSize screen = primaryScreenSize();
    return QRectF(-(screen.width() / 2), -(screen.height() / 2), screen.width(), screen.height());
}

QGraphicsItem *OvGraphicsScene::setAsBackgroundObject(QGraphicsItem *item, bool adjustToPage, bool enlarge,
                                                      int disposition)
{
    if (mBackgroundObject) {
        removeItem(mBackgroundObject);
        mBackgroundObject = nullptr;
    }
    mBackgroundImageDisposition = disposition;
    if (!item)
        return nullptr;

    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    item->setAcceptedMouseButtons(Qt::NoButton);
    item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::FixedBackgroundLayer);
    if (adjustToPage)
        fitToPage(item, true, 0, enlarge, disposition);
    if (item->scene() != this)
        addItem(item, true);
    OvZLayerController::setScope(item, OvZLayerScope::BackgroundScope);
    OvGraphicsItem::assignZValue(item, mZLayerController->nextZValue(OvZLayerScope::BackgroundScope));
    mBackgroundObject = item;
    return item;
}

QGraphicsItem *OvGraphicsScene::fitToPage(QGraphicsItem *item, bool center, int margin, bool enlarge,
                                          int disposition)
{
    item->setTransform(QTransform());
    const qreal availableWidth = mNominalSize.width() - 2 * margin;
    const qreal availableHeight = mNominalSize.height() - 2 * margin;
    const QRectF bounds = item->sceneBoundingRect();

    // An item without extent cannot be scaled to anything; it is only placed.
    if (bounds.width() > 0 && bounds.height() > 0) {
        const qreal ratioX = availableWidth / bounds.width();
        const qreal ratioY = availableHeight / bounds.height();
        qreal scaleX = 1.0;
        qreal scaleY = 1.0;
        switch (disposition) {
        case 1: // adjust: the whole item fits
            scaleX = scaleY = qMin(ratioX, ratioY);
            break;
        case 2: // mosaic
            break;
        case 3: // fill: the item covers the page
            scaleX = scaleY = qMax(ratioX, ratioY);
            break;
        case 4: // extend
            scaleX = ratioX;
            scaleY = ratioY;
            break;
        default: // center
            if (enlarge || bounds.width() > availableWidth || bounds.height() > availableHeight)
                scaleX = scaleY = qMin(ratioX, ratioY);
            break;
        }
        item->setTransform(QTransform::fromScale(scaleX, scaleY), true);
    }
    if (center) {
        const QRectF placed = item->sceneBoundingRect();
        item->setPos(-placed.width() / 2, -placed.height() / 2);
    }
    return item;
}

void OvGraphicsScene::raiseToSelectionLevel(QGraphicsItem *item)
{
    item->setZValue(mZLayerController->nextZValue(OvZLayerScope::SelectionScope));
}

void OvGraphicsScene::restoreOwnZValue(QGraphicsItem *item)
{
    item->setZValue(OvGraphicsItem::ownZValue(item));
}

qreal OvGraphicsScene::changeZLevelTo(QGraphicsItem *item, OvZLayerMove destination)
{
    return mZLayerController->changeZLevelTo(item, destination);
}

OvGraphicsScene *OvGraphicsScene::duplicateScene() const
{
    auto *copy = new OvGraphicsScene(mDocument, mUndoRecording);
    copy->setBackground(mDarkBackground, mPageBackground);
    copy->setSceneRect(sceneRect());
    if (mNominalSize.isValid())
        copy->setNominalSize(mNominalSize);

    for (QGraphicsItem *item : mFastAccessItems) {
        const OvItem *boardItem = dynamic_cast<OvItem *>(item);
        if (!boardItem)
            continue;
        OvItem *itemCopy = boardItem->deepCopy();
        auto *graphicsCopy = dynamic_cast<QGraphicsItem *>(itemCopy);
        if (!graphicsCopy) {
            delete itemCopy;
            continue;
        }
        copy->addItem(graphicsCopy, true);
        // A group's members are no page items of their own; they come with it.
        if (item->type() == OvGraphicsItemType::GroupContainerItemType)
            static_cast<const OvGraphicsGroupContainerItem *>(item)->copyMembersTo(
                static_cast<OvGraphicsGroupContainerItem *>(graphicsCopy));
        if (item == mBackgroundObject)
            copy->setAsBackgroundObject(graphicsCopy, false, false, 0);
        if (mTools.contains(item))
            copy->mTools.insert(graphicsCopy);
    }
    return copy;
}

QRectF OvGraphicsScene::unsortedItemsBoundingRect() const
{
    QRectF bounds;
    const QList<QGraphicsItem *> pageItems = items(Qt::SortOrder(-1));
    for (const QGraphicsItem *item : pageItems)
        bounds |= item->sceneBoundingRect();
    return bounds;
}

void OvGraphicsScene::holdActivation()
{
    if (mActivationHeld || focusItem())
        return;
    mActivationHeld = true;
    sendActivation(QEvent::WindowActivate);
}

void OvGraphicsScene::sendActivation(QEvent::Type type)
{
    QEvent activation(type);
    OvCoreGraphicsScene::event(&activation);
}

bool OvGraphicsScene::event(QEvent *event)
{
    // The last view lets the page go: it is held first, so that the view's
    // deactivation does not end the activation.
    if (event->type() == QEvent::WindowDeactivate && views().isEmpty())
        holdActivation();
    const bool handled = OvCoreGraphicsScene::event(event);
    // A view shows the page again: its activation takes the hold's place.
    if (event->type() == QEvent::WindowActivate && mActivationHeld && !views().isEmpty()) {
        mActivationHeld = false;
        sendActivation(QEvent::WindowDeactivate);
    }
    return handled;
}

void OvGraphicsScene::focusInEvent(QFocusEvent *event)
{
    // The toolkit gives the focus back to the item that had it when the page
    // last lost it, which may be an older item than the one given it since:
    // keys would then miss the box the user just made.
    QGraphicsItem *given = focusItem();
    OvCoreGraphicsScene::focusInEvent(event);
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (given && !byTab && focusItem() != given)
        setFocusItem(given, event->reason());
}

void OvGraphicsScene::resumeZValuesAboveItems()
{
    // Any order serves to find the highest values: the toolkit's "no order"
    // spares a sort of every item of the page.
    const QList<QGraphicsItem *> pageItems = items(Qt::SortOrder(-1));
    for (QGraphicsItem *item : pageItems) {
        if (!item->parentItem())
            mZLayerController->resumeAbove(item);
    }
}

void OvGraphicsScene::setRenderingQuality(int quality)
{
    OvItem::setRenderingQuality(quality);
    for (QGraphicsItem *item : qAsConst(mFastAccessItems)) {
        if (auto *boardItem = dynamic_cast<OvItem *>(item))
            boardItem->setRenderingQuality(quality);
    }
}

void OvGraphicsScene::drawBackground(QPainter *painter, const QRectF &rect)
{
    if (mDrawingMode) {
        // Over the desktop only the background brush shows.
        QGraphicsScene::drawBackground(painter, rect);
        return;
    }

    painter->fillRect(rect, mDarkBackground ? Qt::black : Qt::white);
    if (mBackgroundZoomFactor <= 0.5)
        return;

    OvSettings *settings = OvSettings::settings();
    OvSetting *colorSetting =
        mDarkBackground ? settings->boardCrossColorDarkBackground : settings->boardCrossColorLightBackground;
    if (!colorSetting)
        return; // the settings catalogue is not initialised yet
    QColor lineColor(colorSetting->get().toString());
    // The grid fades in between 50 % and 70 % zoom.
    if (mBackgroundZoomFactor < 0.7)
        lineColor.setAlpha(int(mBackgroundZoomFactor * 255 / 2));
    QPen pen(lineColor);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter->setPen(pen);

    painter->drawLines(gridLines(rect, OvSettings::gridSpacing, mPageBackground));
}

QVector<QLine> OvGraphicsScene::gridLines(const QRectF &rect, int spacing, OvPageBackground background)
{
    QVector<QLine> lines;
    if (spacing <= 0 || (background != OvPageBackground::Crossed && background != OvPageBackground::Ruled))
        return lines;
    // Lines on whole multiples of the spacing, their ends truncated to whole units.
    for (qreal y = std::trunc(rect.y() / spacing) * spacing; y < rect.y() + rect.height(); y += spacing)
        lines.append(QLine(int(rect.x()), int(y), int(rect.x() + rect.width()), int(y)));
    if (background == OvPageBackground::Crossed) {
        for (qreal x = std::trunc(rect.x() / spacing) * spacing; x < rect.x() + rect.width(); x += spacing)
            lines.append(QLine(int(x), int(rect.y()), int(x), int(rect.y() + rect.height())));
    }
    return lines;
}

bool OvGraphicsScene::isBoardViewport(const QWidget *widget)
{
    if (!widget)
        return false;
    const OvBoardServices *board = OvBoardServices::instance();
    const QGraphicsView *control = board->controlView();
    const QGraphicsView *display = board->displayView();
    const QWidget *view = widget->parentWidget();
    return (control && view == control) || (display && view == display) || (!control && !display);
}

bool OvGraphicsScene::isBoardMark(QGraphicsItem *item)
{
    // With what the mark is made of: the handles of a frame, the buttons on
    // an item's toolbar.
    for (; item; item = item->parentItem()) {
        if (item->data(OvGraphicsItemData::NotStoredKey).toBool())
            return true;
    }
    return false;
}

bool OvGraphicsScene::isLeftOutWith(QGraphicsItem *topLevelItem) const
{
    // A recording shows the board's marks as its views do.
    if (mRenderTarget == Podcast)
        return false;
    if (isBoardMark(topLevelItem))
        return true;
    return (mRenderTarget == Image || mRenderTarget == PdfExport) && mTools.contains(topLevelItem);
}

bool OvGraphicsScene::isPaintedFor(QGraphicsItem *item) const
{
    // The board's controls of an item (its frame, buttons and toolbar) are
    // marks among the item's own children.
    if (mRenderTarget != Podcast && isBoardMark(item))
        return false;
    switch (mRenderTarget) {
    case PdfExport:
        // The exported overlay is merged onto the source PDF pages themselves.
        return item->type() != OvGraphicsItemType::PDFItemType;
    case Podcast: {
        bool isNumber = false;
        const int layer = item->data(OvGraphicsItemData::LayerTypeKey).toInt(&isNumber);
        return isNumber && layer >= OvItemLayerType::FixedBackgroundLayer && layer <= OvItemLayerType::ToolLayer;
    }
    default:
        return true;
    }
}

void OvGraphicsScene::drawItems(QPainter *painter, int count, QGraphicsItem *items[],
                                const QStyleOptionGraphicsItem options[], QWidget *widget)
{
    if (mRenderTarget == Screen && isBoardViewport(widget)) {
        QGraphicsScene::drawItems(painter, count, items, options, widget);
        return;
    }
    // A picture of the page (a thumbnail, the page strip's view, a capture,
    // an export) holds what the page holds, not the board's marks and
    // controls over it (the split users' columns, the selected item's frame
    // and buttons, the eraser and the laser pointer); a recording shows the
    // board as its views do. Most of what is left out
    // goes with its top-level item, and the items come in runs of one (the
    // polygons of a stroke): the answer is found once a run. Where nothing
    // is left out, the items and their options are drawn as they came.
    QVector<int> kept;
    kept.reserve(count);
    QGraphicsItem *runTopLevelItem = nullptr;
    bool runLeftOut = false;
    for (int i = 0; i < count; ++i) {
        QGraphicsItem *topLevelItem = items[i]->topLevelItem();
        if (topLevelItem != runTopLevelItem) {
            runTopLevelItem = topLevelItem;
            runLeftOut = isLeftOutWith(topLevelItem);
        }
        if (!runLeftOut && isPaintedFor(items[i]))
            kept.append(i);
    }
    QVector<QGraphicsItem *> keptItems;
    QVector<QStyleOptionGraphicsItem> keptOptions;
    if (kept.size() < count) {
        keptItems.reserve(kept.size());
        keptOptions.reserve(kept.size());
        for (const int i : qAsConst(kept)) {
            keptItems.append(items[i]);
            keptOptions.append(options[i]);
        }
        count = keptItems.size();
        items = keptItems.data();
        options = keptOptions.constData();
    }
    if (mRenderTarget == Screen) {
        QGraphicsScene::drawItems(painter, count, items, options, widget);
        return;
    }
    // The toolkit would paint the whole subtree of every item's top-level
    // item, children that the target leaves out among them; so each kept
    // item is painted by itself, in the given order.
    paintItemsOneByOne(painter, count, items, options, widget);
}

void OvGraphicsScene::paintItemsOneByOne(QPainter *painter, int count, QGraphicsItem *const items[],
                                         const QStyleOptionGraphicsItem options[], QWidget *widget)
{
    const QTransform viewTransform = painter->worldTransform();
    const qreal opacity = painter->opacity();
    // A PDF file records every change of the painter's state and every path:
    // a stroke goes into it whole, its polygons with it, rather than one
    // polygon at a time.
    const bool printed = painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf;
    QSet<const QGraphicsItem *> printedWhole;
    for (int i = 0; i < count; ++i) {
        QGraphicsItem *item = items[i];
        if (!item->isVisible())
            continue;
        auto *group = item->type() == OvGraphicsStrokesGroup::Type ? static_cast<OvGraphicsStrokesGroup *>(item)
                                                                     : nullptr;
        if (printed && group && group->printsWhole())
            printedWhole.insert(group);
        else if (!printedWhole.isEmpty() && printedWhole.contains(item->parentItem()))
            continue;
        painter->save();
        painter->setWorldTransform(item->deviceTransform(viewTransform));
        if (item->flags() & QGraphicsItem::ItemClipsToShape)
            painter->setClipPath(item->shape(), Qt::IntersectClip);
        painter->setOpacity(opacity * item->effectiveOpacity());
        if (printedWhole.contains(item))
            group->print(painter);
        else
            item->paint(painter, &options[i], widget);
        painter->restore();
    }
}
