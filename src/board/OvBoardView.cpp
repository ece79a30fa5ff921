// The board view: its set-up, keys, wheel, size and painting, drops, the
// tools' cursors and the active shelf's check. Mouse input is in
// OvBoardViewMouse.cpp, touch, tablet and gestures in OvBoardViewTouch.cpp.

#include "board/OvBoardView.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvLogging.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvScrollFrame.h"
#include "board/OvStylusTool.h"
#include "board/eItemActionType.h"
#include "library/OvFeature.h"
#include "library/OvFeaturesCentralWidget.h"
#include "library/OvFeaturesMimeData.h"
#include "library/OvFeaturesWidget.h"
#include "palettes/OvDraggableThumbnail.h"
#include "palettes/OvResources.h"
#include "palettes/OvRubberBand.h"
#include "palettes/OvSplitModePalette.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsTextItem.h"
#include "web/OvGraphicsWidgetItem.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionGraphicsItem>
#include <QtDebug>

#include <cmath>
#include <utility>

// Static, so all board views share one flag: a value set through one of them is seen by the
// others.
bool OvBoardView::sLetNextMouseReleasePass = false;

OvBoardView::OvBoardView(OvBoardController *controller, QWidget *parent, bool isControl, bool isDesktop)
    : QGraphicsView(parent)
    , mController(controller)
    , mIsControlView(isControl)
    , mIsDesktopView(isDesktop)
{
    setUp();
    // Without the filter drawItems hands everything to the toolkit and returns before it reads the
    // layer limits, which this constructor is not given.
    mFilterByLayer = false;
}

// Shows only the items whose layer lies from startLayer to endLayer, both included. The filter is
// switched on after setUp, so nothing in setUp may depend on it.
OvBoardView::OvBoardView(OvBoardController *controller, int startLayer, int endLayer, QWidget *parent,
                         bool isControl, bool isDesktop)
    : QGraphicsView(parent)
    , mController(controller)
    , mStartLayer(startLayer)
    , mEndLayer(endLayer)
    , mIsControlView(isControl)
    , mIsDesktopView(isDesktop)
{
    setUp();
    mFilterByLayer = true;
}

// The bands are child widgets and the event copies owned pointers; both go
// with the view.
OvBoardView::~OvBoardView() = default;

// Shared by both constructors and run once for each view. It relies only on the members set in
// their initializer lists.
void OvBoardView::setUp()
{
    OvSettings *settings = OvSettings::settings();
    // A setting may be missing, hence the null check. Whichever of the three changes,
    // settingChanged reads all of them again, so one slot serves them all.
    for (OvSetting *setting : {settings->boardPenPressureSensitive, settings->boardMarkerPressureSensitive,
                               settings->boardUseHighResTabletEvent}) {
        if (setting)
            connect(setting, &OvSetting::changed, this, &OvBoardView::settingChanged);
    }

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // resizeEvent measures the view and not its viewport; the two have the same size only while
    // there is neither a frame nor a scroll bar.
    setFrameStyle(QFrame::NoFrame);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(true);
    // Items are painted through drawItems, where the layer filter works
    // (paintEvent keeps it for the views and pages that need it).
    setOptimizationFlag(QGraphicsView::IndirectPainting, true);
    // What drawBackground paints is kept in a pixmap and reused, so that method does not run at
    // every paint. A new page colour or grid shows only once that cache is reset.
    setCacheMode(QGraphicsView::CacheBackground);
    // The connections above report later changes only, so the flags get their first values from
    // this direct call. The argument is ignored.
    settingChanged(QVariant());
    viewport()->unsetCursor();

    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_StaticContents);
    // In a scroll area the touches arrive at the viewport, so setting the attribute on the view
    // alone would not be enough.
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);

    // The page's items hear of a press beside them through the board services.
    if (mIsControlView)
        connect(this, &OvBoardView::clickOnBoard, this, []() { emit OvBoardServices::instance()->clickOnBoard(); });

    // Must exist before the first paint or hand scroll: paintEvent and handScrolled use it without
    // a null check. The view is its parent and deletes it.
    mScrollFrame = new OvScrollFrame(this);

    // Single shot: each start of the timer leads to at most one longPressEvent, and stopping it
    // within the interval cancels that call.
    mLongPressTimer.setInterval(mLongPressInterval);
    mLongPressTimer.setSingleShot(true);
    connect(&mLongPressTimer, &QTimer::timeout, this, &OvBoardView::longPressEvent);
}

// Hides the base method and narrows its result. It gives null both without a scene and with one of
// another class, so callers check before use.
OvGraphicsScene *OvBoardView::scene() const
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsView::scene());
}

void OvBoardView::settingChanged(const QVariant &value)
{
    Q_UNUSED(value);
    OvSettings *settings = OvSettings::settings();
    // A setting that is missing reads as false.
    const auto read = [](OvSetting *setting) { return setting && setting->get().toBool(); };
    mPenPressureSensitive = read(settings->boardPenPressureSensitive);
    mMarkerPressureSensitive = read(settings->boardMarkerPressureSensitive);
    mUseHighResTabletEvent = read(settings->boardUseHighResTabletEvent);
}

// While the keyboard is active, the window is marked as not to be activated, and the view passes
// no mouse or key input to the page's items. Both are undone together when it closes.
void OvBoardView::virtualKeyboardActivated(bool active)
{
    OvPlatformUtils::setWindowNonActivableFlag(window(), active);
    setInteractive(!active);
}

void OvBoardView::longPressEvent() {}

void OvBoardView::setMultipleSelectionEnabled(bool enabled)
{
    mMultipleSelectionEnabled = enabled;
}

// Anything at or left of the view's edge belongs to user 0, for example x = -5 while a drag leaves
// the view. Other positions are looked up with offset 0, since x already counts from the left
// edge.
int OvBoardView::userAtViewX(qreal x)
{
    return x > 0 ? OvApplicationController::userIndexAt(x, qreal(0)) : 0;
}

int OvBoardView::toolOf(int user)
{
    return OvDrawingController::drawingController(user)->stylusTool();
}

bool OvBoardView::isPresentationMode() const
{
    return OvBoardServices::instance()->isPresentationMode();
}

// Offers the key to the page first and treats it as a board shortcut only if no item accepted it.
// Without a page the event is ignored explicitly, because key events arrive accepted and the
// shortcuts would otherwise be skipped.
void OvBoardView::keyPressEvent(QKeyEvent *event)
{
    // An item being edited (a text item) takes its keys first.
    if (QGraphicsScene *page = QGraphicsView::scene())
        QApplication::sendEvent(page, event);
    else
        event->ignore();

    if (!event->isAccepted() && mController) {
        switch (event->key()) {
        case Qt::Key_PageUp:
        case Qt::Key_Left:
        case Qt::Key_Up:
            mController->previousScene();
            break;
        case Qt::Key_PageDown:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Space:
            mController->nextScene();
            break;
        case Qt::Key_Home:
            mController->firstScene();
            break;
        case Qt::Key_End:
            mController->lastScene();
            break;
        case Qt::Key_Insert:
            mController->addScene();
            break;
        // The event stays unaccepted here, so the check at the end of the method does not switch
        // multiple selection off again at once.
        case Qt::Key_Shift:
        case Qt::Key_Control:
            setMultipleSelectionEnabled(true);
            break;
        default:
            break;
        }

        qCDebug(lcBoard) << "key press, modifiers" << event->modifiers();

        // Only the Control bit is tested, so Control with Shift and plus also zooms in, which
        // matters on keyboards where plus needs Shift. Accepting the event keeps it from
        // travelling on to the parent widget.
        if (event->modifiers() & Qt::ControlModifier) {
            switch (event->key()) {
            case Qt::Key_Left:
                mController->handScroll(-100, 0);
                event->accept();
                break;
            case Qt::Key_Up:
                mController->handScroll(0, -100);
                event->accept();
                break;
            case Qt::Key_Right:
                mController->handScroll(100, 0);
                event->accept();
                break;
            case Qt::Key_Down:
                mController->handScroll(0, 100);
                event->accept();
                break;
            case Qt::Key_Plus:
            case Qt::Key_I:
                mController->zoomIn(QPointF(0, 0));
                event->accept();
                break;
            case Qt::Key_Minus:
            case Qt::Key_O:
                mController->zoomOut(QPointF(0, 0));
                event->accept();
                break;
            case Qt::Key_0:
                mController->zoomRestore();
                event->accept();
                break;
            default:
                break;
            }
        }
    }

    // A key taken by an item or by a Control shortcut ends multiple selection. For example,
    // pressing Control switches it on, and 0 pressed next restores the zoom and switches it off,
    // though Control is still held.
    if (event->isAccepted())
        setMultipleSelectionEnabled(false);
}

void OvBoardView::keyReleaseEvent(QKeyEvent *event)
{
    // Releasing either key ends multiple selection, even while the other is still held. The base
    // then passes the release on to the page.
    if (event->key() == Qt::Key_Shift || event->key() == Qt::Key_Control)
        setMultipleSelectionEnabled(false);
    QGraphicsView::keyReleaseEvent(event);
}

void OvBoardView::wheelEvent(QWheelEvent *event)
{
    // The wheel never scrolls or zooms the board; a selected item under it
    // (a web widget) takes it.
    OvGraphicsScene *page = scene();
    if (!page)
        return;
    const QList<QGraphicsItem *> selection = page->selectedItems();
    if (selection.isEmpty())
        return;
    // items() returns everything under the point, so the selected item counts even when another
    // covers it. With several items selected, only the first of the list is tested, and
    // selectedItems() promises no particular order.
    if (page->items(mapToScene(event->position().toPoint())).contains(selection.first())) {
        QGraphicsView::wheelEvent(event);
        event->accept();
    }
}

void OvBoardView::resizeEvent(QResizeEvent *event)
{
    // The base keeps the background cache the size of the viewport.
    QGraphicsView::resizeEvent(event);
    // Ten views of room around the page, centred on its origin.
    const int w = width();
    const int h = height();
    // A view of 1000 by 800 gets the rectangle from (-5000, -4000) with size 10000 by 8000, whose
    // middle is the page origin. The product is formed before the division and is always even, so
    // odd sizes lose nothing to rounding.
    setSceneRect(-10 * w / 2, -10 * h / 2, 10 * w, 10 * h);
    // Comes after the new rectangle because centring is limited by it. Every resize thus discards
    // the previous scroll position.
    centerOn(0, 0);
    // Sent last, so that receivers find the new rectangle and centre in place and may scroll from
    // there.
    emit resized(event);
}

void OvBoardView::showEvent(QShowEvent *event)
{
    Q_UNUSED(event);
    emit shown();
}

void OvBoardView::hideEvent(QHideEvent *event)
{
    Q_UNUSED(event);
    emit hidden();
}

void OvBoardView::leaveEvent(QEvent *event)
{
    if (OvGraphicsScene *page = scene())
        page->hideTool();
    QGraphicsView::leaveEvent(event);
}

// Losing the keyboard focus keeps the scene's focus as it is.
void OvBoardView::focusOutEvent(QFocusEvent *event)
{
    Q_UNUSED(event);
}

// The toolkit calls this only while the IndirectPainting flag is set, which paintEvent decides
// before each of its paints.
void OvBoardView::drawItems(QPainter *painter, int numItems, QGraphicsItem *items[],
                            const QStyleOptionGraphicsItem options[])
{
    if (!mFilterByLayer) {
        QGraphicsView::drawItems(painter, numItems, items, options);
        return;
    }

    // Items and options are two parallel lists: entry i of one belongs to entry i of the other, so
    // they must always be appended to together.
    QVector<QGraphicsItem *> kept;
    QVector<QStyleOptionGraphicsItem> keptOptions;
    kept.reserve(numItems);
    keptOptions.reserve(numItems);
    for (int i = 0; i < numItems; ++i) {
        bool isNumber = false;
        const int layer = items[i]->data(OvGraphicsItemData::LayerTypeKey).toInt(&isNumber);
        // With limits 1 and 3, layers 1 and 3 are kept and 4 is left out. An item without a
        // numeric layer is left out whatever the limits; toInt gives 0 for it, which could
        // otherwise fall inside the range.
        if (isNumber && layer >= mStartLayer && layer <= mEndLayer) {
            kept.append(items[i]);
            keptOptions.append(options[i]);
        }
    }
    if (kept.isEmpty())
        return;
    // Each kept item by itself: the toolkit would paint the whole family of
    // an item's top-level item, the controls it leaves out among them.
    if (OvGraphicsScene *page = scene())
        page->paintItemsOneByOne(painter, kept.size(), kept.data(), keptOptions.constData(), viewport());
    else
        QGraphicsView::drawItems(painter, kept.size(), kept.data(), keptOptions.constData());
}

void OvBoardView::handScrolled()
{
    mScrollFrame->scrolled();
}

void OvBoardView::paintEvent(QPaintEvent *event)
{
    // A true result means the scroll frame has painted the view itself, and the toolkit's painting
    // is skipped.
    if (!mScrollFrame->paint(event)) {
        // Items pass through drawItems only where something leaves some out:
        // the layer filter, or a page drawn for another target than the
        // screen. The toolkit's own painting orders the items of each group
        // alone, where the list for drawItems orders every item of the page
        // at every paint.
        const OvGraphicsScene *page = scene();
        // Has to be set before the base paints, which reads it to choose its way of painting. It
        // is decided anew each time because the page and its render target can change between
        // paints.
        setOptimizationFlag(QGraphicsView::IndirectPainting,
                            mFilterByLayer || (page && page->renderTarget() != OvGraphicsScene::Screen));
        QGraphicsView::paintEvent(event);
    }
    // Sent after every paint, whichever of the two ways produced it.
    emit painted();
}

void OvBoardView::drawBackground(QPainter *painter, const QRectF &rect)
{
    // Over the desktop only the translucent background shows.
    if (testAttribute(Qt::WA_TranslucentBackground)) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }

    OvGraphicsScene *page = scene();
    const bool dark = page && page->isDarkBackground();
    // The base is not called on this path, so the scene's own background brush is not used. A view
    // without a page is filled white.
    painter->fillRect(rect, dark ? Qt::black : Qt::white);

    // The horizontal zoom decides on the grid. At 0.5 or less none is drawn; at 0.75 the lines get
    // alpha int(0.75 * 255 / 2) = 95; from 1 upwards they keep the alpha of the setting's colour.
    const qreal scale = transform().m11();
    if (!page || scale <= 0.5)
        return;

    OvSettings *settings = OvSettings::settings();
    OvSetting *colorSetting =
        dark ? settings->boardCrossColorDarkBackground : settings->boardCrossColorLightBackground;
    QColor color(colorSetting ? colorSetting->get().toString() : QString());
    // The grid fades out below full size.
    if (scale < 1.0)
        color.setAlpha(int(scale * 255 / 2));
    QPen pen(color);
    // A cosmetic pen keeps its width in screen pixels, so zooming in does not thicken the grid
    // lines.
    pen.setCosmetic(true);
    painter->setPen(pen);

    const auto background = static_cast<OvPageBackground>(page->backgroundStyle());
    painter->drawLines(OvGraphicsScene::gridLines(rect, OvSettings::gridSpacing, background));
}

void OvBoardView::dragMoveEvent(QDragMoveEvent *event)
{
    QGraphicsView::dragMoveEvent(event);
    // The base lets the item under the pointer answer, and that item may refuse. Accepting
    // afterwards keeps a drop possible anywhere on the view; dropEvent then decides who gets it.
    event->acceptProposedAction();
}

// Tells whether the board may take a drop from that widget. A null source means that the drag came
// from another application, which is accepted.
bool OvBoardView::isAcceptedDragSource(const QObject *source)
{
    if (!source)
        return true;
    // By class name: these widgets belong to parts of the program that are
    // built on their own.
    static const char *const takenSources[] = {"OvThumbnailWidget", "QWebView", "OvTGMediaWidget", "QListView",
                                               "OvTGDraggableTreeItem"};
    // inherits() also matches subclasses. The names are plain strings, so renaming one of these
    // classes breaks the match without a compile error.
    for (const char *name : takenSources) {
        if (source->inherits(name))
            return true;
    }
    return false;
}

// Offers the drop in a fixed order: a selected text item, then the board for a library thumbnail,
// then a widget under the pointer, and last the board for any other data. The earlier cases
// return, so that nothing is inserted twice.
void OvBoardView::dropEvent(QDropEvent *event)
{
    QGraphicsItem *item = itemAt(event->pos());
    const bool isWidget = item && item->type() == OvGraphicsItemType::W3CWidgetItemType;
    auto *widgetItem = dynamic_cast<OvGraphicsWidgetItem *>(item);
    auto *textItem = dynamic_cast<OvGraphicsTextItem *>(item);

    OvFeaturesWidget *library =
        mController && mController->paletteManager() ? mController->paletteManager()->featuresWidget() : nullptr;
    // For a thumbnail, what was dropped is read from the library's current element and not from
    // the event. Without a library it is an empty element.
    const OvFeature element = library ? library->centralWidget()->currentFeature() : OvFeature();
    const bool fromThumbnail = qobject_cast<OvDraggableThumbnail *>(event->source()) != nullptr;
    const QMimeData *mimeData = event->mimeData();
    const QPointF scenePoint = mapToScene(event->pos());

    bool goesToBoard = true;
    if (textItem && textItem->isSelected()) {
        if (fromThumbnail) {
            textItem->insertImage(element.fullPath().toLocalFile());
            return;
        }
        if (mimeData->hasUrls()) {
            if (qobject_cast<const OvFeaturesMimeData *>(mimeData)) {
                const QList<QUrl> urls = mimeData->urls();
                for (const QUrl &url : urls)
                    textItem->insertImage(url.toLocalFile());
            }
            return;
        }
    } else if (fromThumbnail) {
        if (mController)
            mController->downloadURL(element.fullPath(), QString(), scenePoint, QSize(), false, false, 0);
        return;
    }

    const bool kind16 = isWidget && widgetItem && widgetItem->isKind16LibraryEntry();
    // An ordinary widget always takes the drop. One for which isKind16LibraryEntry holds takes it
    // only while selected; otherwise the drop goes to the board as if it had hit the page.
    if ((isWidget && !kind16) || (kind16 && item->isSelected())) {
        // The widget takes the drop itself.
        QGraphicsView::dropEvent(event);
        goesToBoard = false;
    }

    if (goesToBoard && isAcceptedDragSource(event->source())) {
        if (mController)
            mController->processMimeData(mimeData, scenePoint, eItemActionType_None);
        event->acceptProposedAction();
    }

    // The source never deletes what was dropped.
    if (event->dropAction() == Qt::MoveAction)
        event->setDropAction(Qt::CopyAction);
}

void OvBoardView::setToolCursor(int tool)
{
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // The pen's cross serves the line, capture, fill, shapes and any other tool.
    static const std::pair<int, QCursor OvResources::*> cursors[] = {
        {OvStylusTool::Eraser, &OvResources::eraserCursor},   {OvStylusTool::Marker, &OvResources::markerCursor},
        {OvStylusTool::Selector, &OvResources::arrowCursor},  {OvStylusTool::Play, &OvResources::playCursor},
        {OvStylusTool::Hand, &OvResources::handCursor},       {OvStylusTool::ZoomIn, &OvResources::zoomInCursor},
        {OvStylusTool::ZoomOut, &OvResources::zoomOutCursor}, {OvStylusTool::Pointer, &OvResources::pointerCursor},
        {OvStylusTool::Text, &OvResources::textCursor},       {OvStylusTool::RichText, &OvResources::richTextCursor}};
    OvResources *resources = OvResources::resources();
    // Stands when no entry of the table matches, so a new tool needs an entry only if its cursor
    // differs from the pen's. The table holds member pointers, and the cursor itself is fetched
    // from the resources at each call.
    QCursor OvResources::*cursor = &OvResources::penCursor;
    for (const auto &entry : cursors) {
        if (entry.first == tool)
            cursor = entry.second;
    }
    viewport()->setCursor(resources->*cursor);
    if (tool == OvStylusTool::Eraser) {
        if (OvGraphicsScene *page = scene())
            page->hideEraser();
    }
}

// Not a plain query: it may also change the user's tool. The tool parameter is a copy, so a caller
// that goes on with the press has to ask toolOf again. Without the active shelf setting, in a
// desktop view or without the palette, everyone may draw.
bool OvBoardView::isUserAllowedToDraw(int user, int tool)
{
    OvSetting *activeShelf = OvSettings::settings()->appActiveShelf;
    if (!activeShelf || !activeShelf->get().toBool() || mIsDesktopView)
        return true;
    OvSplitModePalette *shelf =
        mController && mController->paletteManager() ? mController->paletteManager()->splitModePalette() : nullptr;
    if (!shelf)
        return true;

    OvDrawingController *controller = OvDrawingController::drawingController(user);
    if (controller->isDrawingTool())
        shelf->drawingStarted = true;

    if (!shelf->isUserActive(user)) {
        if (shelf->isEraserSelected()) {
            // The eraser is off the shelf: the user erases.
            if (tool != OvStylusTool::Eraser)
                controller->setStylusTool(OvStylusTool::Eraser);
            return true;
        }
        // A user who is not active on the shelf may draw only when splitMode is 0. With splitMode
        // 1, such a user is refused unless the eraser is selected, which the branch above has
        // handled.
        return OvApplicationController::splitMode == 0;
    }
    // An active user holds a pen from the shelf, so an eraser left from before is exchanged for
    // the pen.
    if (tool == OvStylusTool::Eraser)
        controller->setStylusTool(OvStylusTool::Pen);
    return true;
}
