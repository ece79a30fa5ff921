// Drawing tools and the magnifier on a page scene. Tools are page items that
// stay out of pictures and exports; placing them is no undo step and does
// not stamp the document. The magnifier is a pair of windows, not an item.

#include "scene/OvGraphicsScene.h"

#include "board/OvBoardServices.h"
#include "palettes/OvMagnifier.h"
#include "tools/OvGraphicsAristo.h"
#include "tools/OvGraphicsCache.h"
#include "tools/OvGraphicsCompass.h"
#include "tools/OvGraphicsCurtainItem.h"
#include "tools/OvGraphicsProtractor.h"
#include "tools/OvGraphicsRuler.h"
#include "tools/OvGraphicsTriangle.h"

#include <QApplication>
#include <QGraphicsView>

// Moves the rectangle within the item's own coordinates and leaves the item's position alone. A
// rectangle of 200 by 40 centred on (100, 50) gets its corner at (0, 30).
static void centreRectOn(QGraphicsRectItem *item, const QPointF &pos)
{
    const QRectF r = item->rect();
    item->setRect(pos.x() - r.width() / 2, pos.y() - r.height() / 2, r.width(), r.height());
}

// A tool keeps its identity in the page file from the moment it is placed.
static void giveIdentity(OvItem *tool)
{
    // A tool that already has a uuid keeps it.
    if (tool->uuid().isNull())
        tool->setUuid(QUuid::createUuid());
}

// The ruler is a rectangle item, so it is centred through its rect and not by placeTool.
void OvGraphicsScene::addRuler(QPointF pos)
{
    auto *ruler = new OvGraphicsRuler;
    giveIdentity(ruler);
    mTools.insert(ruler);
    centreRectOn(ruler, pos);
    ruler->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    addItem(ruler, true);
    ruler->setVisible(true);
}

// The protractor, the set-square and the aristo are placed by their outline on the page.
static void placeTool(OvGraphicsScene *scene, QGraphicsItem *tool, const QPointF &pos)
{
    tool->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    scene->addItem(tool, true);
    // The outline need not be centred on the tool's origin, so the tool is shifted by the distance
    // still missing: with the outline's centre at (40, 30) and pos at (100, 100) it moves by (60,
    // 70).
    const QPointF offset = pos - tool->sceneBoundingRect().center();
    tool->moveBy(offset.x(), offset.y());
    tool->setVisible(true);
}

void OvGraphicsScene::addProtractor(QPointF pos)
{
    auto *protractor = new OvGraphicsProtractor;
    giveIdentity(protractor);
    mTools.insert(protractor);
    placeTool(this, protractor, pos);
}

void OvGraphicsScene::addTriangle(QPointF pos)
{
    auto *triangle = new OvGraphicsTriangle;
    giveIdentity(triangle);
    mTools.insert(triangle);
    placeTool(this, triangle, pos);
}

// Centred through its rect like the ruler, so its position in the scene is not changed here.
void OvGraphicsScene::addCompass(QPointF pos)
{
    auto *compass = new OvGraphicsCompass;
    giveIdentity(compass);
    mTools.insert(compass);
    addItem(compass, true);
    centreRectOn(compass, pos);
    compass->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    compass->setVisible(true);
}

void OvGraphicsScene::addAristo(QPointF pos)
{
    auto *aristo = new OvGraphicsAristo;
    giveIdentity(aristo);
    mTools.insert(aristo);
    placeTool(this, aristo, pos);
    setModified(true);
}

// Only enters the tool in the scene and in mTools; identity, layer, position and visibility stay
// as the caller set them.
void OvGraphicsScene::addToolItem(QGraphicsItem *tool)
{
    addItem(tool, true);
    mTools.insert(tool);
}

// Places the cache item at most once: when the instance is already on the page nothing is
// repeated, not even the notification of the board.
void OvGraphicsScene::addCache()
{
    OvGraphicsCache *cache = OvGraphicsCache::instance(this);
    if (items().contains(cache))
        return;
    giveIdentity(cache);
    mTools.insert(cache);
    addItem(cache, true);
    cache->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    cache->setVisible(true);
    // This has to follow setVisible, because Qt does not select an invisible item.
    cache->setSelected(true);
    OvBoardServices *board = OvBoardServices::instance();
    // The board is told last, when the item is already in the scene and in mTools.
    board->setCacheEnabled(true);
    board->notifyPageChanged();
}

void OvGraphicsScene::addMask(const QPointF &pos)
{
    auto *curtain = new OvGraphicsCurtainItem;
    giveIdentity(curtain);
    mTools.insert(curtain);
    addItem(curtain, true);
    const QRectF screen = primaryScreenRect();
    const qreal width = screen.width();
    const qreal height = screen.height();
    // The curtain takes half the screen in each direction. For pos (0, 0) and a 1920 by 1080
    // screen its corner is at (-480, -270) and its size 960 by 540.
    curtain->setRect(pos.x() - width / 4, pos.y() - height / 4, width / 2, height / 2);
    curtain->setVisible(true);
    curtain->setSelected(true);
}

// point is in the control container's coordinates; global receives it in
// global coordinates, and the answer is where the display view shows the
// same place of the control view, in global coordinates too.
QPoint OvGraphicsScene::magnifierDisplayPoint(const QPoint &point, QPoint *global) const
{
    const OvBoardServices *board = OvBoardServices::instance();
    QWidget *container = board->controlContainer();
    QGraphicsView *controlView = board->controlView();
    QGraphicsView *displayView = board->displayView();
    // Without the views, or with a control view of no size, there is nothing to scale by. Both
    // results are then the unchanged point, and the divisions below never meet a zero.
    if (!container || !controlView || !displayView || controlView->width() <= 0 || controlView->height() <= 0) {
        *global = point;
        return point;
    }
    *global = container->mapToGlobal(point);
    const QPoint local = controlView->mapFromGlobal(*global);
    // Each axis is scaled by its own ratio, in floating point so that the fraction lasts until the
    // cut to int. The place (250, 200) in a control view of 1000 by 800 becomes (500, 300) in a
    // display view of 2000 by 1200.
    const int x = int(qreal(local.x()) * displayView->width() / controlView->width());
    const int y = int(qreal(local.y()) * displayView->height() / controlView->height());
    return displayView->mapToGlobal(QPoint(0, 0)) + QPoint(x, y);
}

// Opens one window for the control side and one for the display. Both take their picture from the
// control view and share size and zoom. A pair that is already open is left as it is, and without
// the container or either view nothing is opened.
void OvGraphicsScene::addMagnifier(const OvMagnifierParams &params)
{
    if (mControlMagnifier)
        return;
    const OvBoardServices *board = OvBoardServices::instance();
    QWidget *container = board->controlContainer();
    QGraphicsView *controlView = board->controlView();
    QGraphicsView *displayView = board->displayView();
    if (!container || !controlView || !displayView)
        return;

    QPoint global;
    const QPoint display = magnifierDisplayPoint(QPoint(params.x, params.y), &global);

    mControlMagnifier = new OvMagnifier(container, true);
    mControlMagnifier->setGrabView(controlView);
    mControlMagnifier->setView(container);
    mControlMagnifier->setSize(params.sizePercentFromScene);
    mControlMagnifier->setZoom(params.zoom);

    mDisplayMagnifier = new OvMagnifier(displayView, false);
    mDisplayMagnifier->setGrabView(controlView);
    mDisplayMagnifier->setView(displayView);
    mDisplayMagnifier->setSize(params.sizePercentFromScene);
    mDisplayMagnifier->setZoom(params.zoom);

    // Both windows get the same global point to magnify and differ in the second point, their own
    // place. This is done before they are shown.
    mControlMagnifier->grabPoint(global, global, true, true);
    mDisplayMagnifier->grabPoint(global, display, true, true);
    mControlMagnifier->show();
    mDisplayMagnifier->show();

    // Only the control window is connected: what happens there reaches the scene, which passes it
    // on to both windows and so keeps them in step. The lambda picks the overload that takes a
    // point and leaves grabNow at its default.
    connect(mControlMagnifier, &OvMagnifier::magnifierMoved_Signal, this,
            [this](QPoint point) { moveMagnifier(point); });
    connect(mControlMagnifier, &OvMagnifier::magnifierClose_Signal, this, &OvGraphicsScene::closeMagnifier);
    connect(mControlMagnifier, &OvMagnifier::magnifierZoomIn_Signal, this, &OvGraphicsScene::zoomInMagnifier);
    connect(mControlMagnifier, &OvMagnifier::magnifierZoomOut_Signal, this, &OvGraphicsScene::zoomOutMagnifier);
    connect(mControlMagnifier, &OvMagnifier::magnifierDrawingModeChange_Signal, this,
            &OvGraphicsScene::changeMagnifierMode);
    connect(mControlMagnifier, &OvMagnifier::magnifierResized_Signal, this, &OvGraphicsScene::resizedMagnifier);
    setModified(true);
}

OvMagnifier *OvGraphicsScene::controlMagnifier() const
{
    return mControlMagnifier;
}

OvMagnifier *OvGraphicsScene::displayMagnifier() const
{
    return mDisplayMagnifier;
}

// point is in the control container's coordinates, as magnifierDisplayPoint expects. Each window
// is tested on its own, since either may be missing.
void OvGraphicsScene::moveMagnifier(QPoint point, bool grabNow)
{
    QPoint global;
    const QPoint display = magnifierDisplayPoint(point, &global);
    if (mControlMagnifier)
        mControlMagnifier->grabPoint(global, global, grabNow, false);
    if (mDisplayMagnifier)
        mDisplayMagnifier->grabPoint(global, display, grabNow, true);
    setModified(true);
}

// Grabs again where the control window stands, by passing on its centre: a window at (100, 50) of
// 300 by 200 gives (250, 150).
void OvGraphicsScene::moveMagnifier()
{
    if (!mControlMagnifier)
        return;
    const QPoint centre = mControlMagnifier->pos()
        + QPoint(mControlMagnifier->width() / 2, mControlMagnifier->height() / 2);
    moveMagnifier(centre, true);
    setModified(true);
}

void OvGraphicsScene::closeMagnifier()
{
    // The loop runs over the addresses of the two members, so that the members themselves are
    // reset and not copies. With mControlMagnifier null, addMagnifier can open a new pair.
    for (QPointer<OvMagnifier> *magnifier : {&mControlMagnifier, &mDisplayMagnifier}) {
        if (OvMagnifier *window = magnifier->data()) {
            window->hide();
            window->setParent(nullptr);
            delete window;
        }
        *magnifier = nullptr;
    }
    QApplication::restoreOverrideCursor();
    setModified(true);
}

void OvGraphicsScene::zoomInMagnifier()
{
    // The limit is read from the control window alone; as both windows start with the same zoom
    // and take the same steps, they stay equal. From 7.5 a step leads to 8, where further calls do
    // nothing.
    if (!mControlMagnifier || mControlMagnifier->zoom() >= 8)
        return;
    mControlMagnifier->setZoom(mControlMagnifier->zoom() + 0.5);
    if (mDisplayMagnifier)
        mDisplayMagnifier->setZoom(mDisplayMagnifier->zoom() + 0.5);
}

void OvGraphicsScene::zoomOutMagnifier()
{
    // The lower end works the same way: from 1.5 a step leads to 1, and there it stops.
    if (!mControlMagnifier || mControlMagnifier->zoom() <= 1)
        return;
    mControlMagnifier->setZoom(mControlMagnifier->zoom() - 0.5);
    if (mDisplayMagnifier)
        mDisplayMagnifier->setZoom(mDisplayMagnifier->zoom() - 0.5);
    setModified(true);
}

void OvGraphicsScene::changeMagnifierMode(int mode)
{
    if (mControlMagnifier)
        mControlMagnifier->setDrawingMode(mode);
    if (mDisplayMagnifier)
        mDisplayMagnifier->setDrawingMode(mode);
}

void OvGraphicsScene::resizedMagnifier(qreal size)
{
    // Both limits are themselves refused: 18 and 50 leave the size as it was, while 18.5 is
    // accepted.
    if (size <= 18 || size >= 50)
        return;
    for (OvMagnifier *magnifier : {mControlMagnifier.data(), mDisplayMagnifier.data()}) {
        if (magnifier) {
            magnifier->setSize(size);
            // The picture held so far was taken for the old size, so a new one is grabbed.
            magnifier->grabPixmap();
        }
    }
    setModified(true);
}
