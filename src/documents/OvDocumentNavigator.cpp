/*
 * Fills the strip with a thumbnail and a caption for each page and keeps them in step with the
 * board. The board's signals drive it: a thumbnails update rebuilds the entries through
 * generateThumbnails(), a page update replaces one picture, and a change of active scene swaps the
 * entries concerned or falls back to a rebuild. mEntries and mScene refer to the same items, so
 * code that deletes an item must also replace it in its entry or drop the entry. Layout comes
 * after creation: placeEntry() puts an entry in its cell and clears its highlight, then
 * markActiveEntry() sets the bounds and highlights the board's page.
 */
#include "documents/OvDocumentNavigator.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvSceneThumbnailNavigPixmap.h"
#include "documents/OvSceneThumbnailProxyWidget.h"
#include "documents/OvThumbnailTextItem.h"
#include "scene/OvGraphicsScene.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// The view of the page shown, page wide at the live view's width.
QGraphicsView *liveView(OvGraphicsScene *page)
{
    auto *view = new QGraphicsView(page);
    // High-quality antialiasing is plain antialiasing in this toolkit.
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // The live view only shows the page: without interaction, mouse and key events over it do not
    // reach the page's items.
    view->setInteractive(false);
    // Painted through the page's own item filter, as every picture of the
    // page is: the board's marks over it (the split users' columns) stay out.
    view->setOptimizationFlag(QGraphicsView::IndirectPainting);
    // The height follows the page's proportions: a nominal size of 1000 x 800 has the ratio 1.25,
    // so the view is 400 / 1.25 = 320 high. The check on both sides also keeps the divisions away
    // from zero.
    const QSize nominal = page->nominalSize();
    // A page without size is shown at 4:3.
    const int height = nominal.width() > 0 && nominal.height() > 0
        ? int(OvDocumentNavigator::liveViewWidth / (qreal(nominal.width()) / nominal.height()))
        : OvDocumentNavigator::liveViewWidth * 3 / 4;
    view->setGeometry(0, 0, OvDocumentNavigator::liveViewWidth, height);
    view->setStyleSheet(QStringLiteral("QGraphicsView { border-style: none; }"));
    return view;
}

} // namespace

OvDocumentNavigator::OvDocumentNavigator(QWidget *parent, const char *name)
    : QGraphicsView(parent)
    , mScene(new QGraphicsScene(this))
{
    setObjectName(QString::fromLatin1(name));
    setScene(mScene);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A first width, so that entries built before the first resizeEvent() have a cell size to be
    // placed with.
    mThumbnailWidth = width() - 2 * border();
    setFrameShadow(QFrame::Plain);

    // The connections are made only here, so a navigator built while there is no board never
    // follows one.
    if (OvBoardController *board = OvApplication::boardController) {
        board->setNavigator(this);
        connect(board, &OvDocumentContainer::documentThumbnailsUpdated, this,
                &OvDocumentNavigator::generateThumbnails);
        connect(board, &OvDocumentContainer::documentPageUpdated, this,
                &OvDocumentNavigator::updateSpecificThumbnail);
        connect(board, &OvBoardController::pageSelectionChanged, this, &OvDocumentNavigator::onScrollToSelectedPage);
        connect(board, &OvBoardController::activeSceneChanged, this, &OvDocumentNavigator::activeSceneChanged);
    }
}

OvDocumentNavigator::~OvDocumentNavigator()
{
    // The entries go before the scene, whose destructor deletes the items they refer to. Deleting
    // the scene by hand also takes it off this widget's children, so it is not deleted a second
    // time.
    mEntries.clear();
    delete mScene;
}

void OvDocumentNavigator::clearScene()
{
    // QGraphicsScene::clear() deletes the items, so the entries that refer to them are dropped
    // first.
    mEntries.clear();
    mScene->clear();
}

// The result is not in the scene yet; the caller adds it, stores it in its entry and has it
// placed. The caption is only attached as a label, which lets activeSceneChanged() pass one that
// is already in the scene.
QGraphicsItem *OvDocumentNavigator::makeThumbnail(OvDocumentContainer *source, int index,
                                                 OvThumbnailTextItem *caption) const
{
    const OvBoardController *board = OvApplication::boardController;
    OvGraphicsScene *shown = board ? board->activeScene() : nullptr;
    if (shown && index == board->activeSceneIndex()) {
        auto *proxy = new OvSceneThumbnailProxyWidget(source->selectedDocument(), index);
        proxy->setLiveView(liveView(shown));
        proxy->setLabel(caption);
        return proxy;
    }
    // pageAt() may give null; the page then gets an empty picture, so that entry numbers still
    // match page numbers.
    const QPixmap *picture = source->pageAt(index);
    auto *pixmap = new OvSceneThumbnailNavigPixmap(picture ? *picture : QPixmap(), source->selectedDocument(), index);
    pixmap->setLabel(caption);
    return pixmap;
}

void OvDocumentNavigator::generateThumbnails(OvDocumentContainer *source)
{
    clearScene();
    // Remembered for activeSceneChanged(), which swaps single entries only while the board still
    // shows this document. With a null source the strip stays empty and the next scene change
    // rebuilds it.
    mDocument = source ? source->selectedDocument() : nullptr;
    if (!source)
        return;

    for (int i = 0; i < source->pageCount(); ++i) {
        auto *caption = new OvThumbnailTextItem(OvDocumentContainer::pageName(i));
        QGraphicsItem *thumbnail = makeThumbnail(source, i, caption);
        // makeThumbnail() returns one of two types, so whatever is not the live proxy can be cast
        // statically to the picture type.
        if (auto *proxy = dynamic_cast<OvSceneThumbnailProxyWidget *>(thumbnail))
            mEntries.append(OvThumbnailEntry(proxy, caption));
        else
            mEntries.append(OvThumbnailEntry(static_cast<OvSceneThumbnailNavigPixmap *>(thumbnail), caption));
        OvThumbnailEntry &entry = mEntries.last();
        entry.setBorder(border());
        mScene->addItem(entry.thumbnail());
        mScene->addItem(caption);
    }
    refreshScene();
}

void OvDocumentNavigator::placeEntry(int index)
{
    OvThumbnailEntry &entry = mEntries[index];
    // Plain before it is placed, so that a caption that does not change
    // is not laid out again.
    if (entry.caption())
        entry.caption()->setHighlighted(false);
    const qreal width = mThumbnailWidth;
    // Entries fill the grid row by row: with two columns, entry 3 goes to row 1, column 1; with
    // one column, to row 3, column 0. A cell 200 wide is about 150 high. The column count must be
    // at least 1, as it is the divisor.
    entry.place(index / mColumns, index % mColumns, width, width / 1.33);

    // Each cast gives null when the step before it did, so an entry that holds a picture ends with
    // a null page and skips the fitting.
    auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(entry.thumbnail());
    auto *view = proxy ? qobject_cast<QGraphicsView *>(proxy->widget()) : nullptr;
    auto *page = view ? qobject_cast<OvGraphicsScene *>(view->scene()) : nullptr;
    if (page) {
        // Items lying outside the nominal page widen the rectangle, so they stay visible in the
        // live view and the page shrinks to make room.
        const QRectF shownRect = page->nominalRect().united(page->unsortedItemsBoundingRect());
        view->fitInView(shownRect, Qt::KeepAspectRatio);
        view->setSceneRect(shownRect);
        view->setRenderHints(QPainter::Antialiasing);
    }
}

void OvDocumentNavigator::markActiveEntry()
{
    // Set explicitly because a scene left to work out its own rectangle only lets it grow: after
    // pages are removed the strip would still scroll over their empty space.
    mScene->setSceneRect(mScene->itemsBoundingRect());

    const OvBoardController *board = OvApplication::boardController;
    const int active = board ? board->activeSceneIndex() : -1;
    // The board's index can lie outside the entries, for instance when the strip is empty or there
    // is no board (-1); nothing is marked then.
    if (active >= 0 && active < mEntries.size()) {
        const OvThumbnailEntry &entry = mEntries.at(active);
        entry.thumbnail()->setSelected(true);
        if (entry.caption())
            entry.caption()->setHighlighted(true);
    }
}

void OvDocumentNavigator::refreshScene()
{
    for (int i = 0; i < mEntries.size(); ++i)
        placeEntry(i);
    // Must follow the placing, which moves the items that the bounds are taken from and clears the
    // highlights.
    markActiveEntry();
}

void OvDocumentNavigator::updateSpecificThumbnail(int index)
{
    OvBoardController *board = OvApplication::boardController;
    if (!board || index < 0 || index >= board->pageCount())
        return;
    const QPixmap *picture = board->pageAt(index);
    auto *pixmap = new OvSceneThumbnailNavigPixmap(picture ? *picture : QPixmap(), board->selectedDocument(), index);
    // The board can already count a page for which the strip has no entry; the new picture is then
    // discarded.
    if (index < mEntries.size() && mEntries.at(index).thumbnail()) {
        QGraphicsItem *old = mEntries.at(index).thumbnail();
        // removeItem() hands the old item back to the caller, who has to delete it. The entry is
        // pointed at the new picture before that happens.
        mScene->removeItem(old);
        mScene->addItem(pixmap);
        mEntries[index].setThumbnail(pixmap);
        delete old;
    } else {
        delete pixmap;
    }
}

// Changes the selection only, without scrolling. An index that matches no entry, such as -1,
// leaves no thumbnail selected.
void OvDocumentNavigator::onScrollToSelectedPage(int index)
{
    for (int i = 0; i < mEntries.size(); ++i) {
        if (QGraphicsItem *thumbnail = mEntries.at(i).thumbnail())
            thumbnail->setSelected(i == index);
    }
}

void OvDocumentNavigator::activeSceneChanged()
{
    OvBoardController *board = OvApplication::boardController;
    if (!board)
        return;
    // A turn to another page of the document the strip holds changes two
    // entries only: the page left goes back to its picture and the page
    // shown becomes live. The other pages, their captions and places stay.
    if (!mDocument || mDocument != board->selectedDocument() || mEntries.size() != board->pageCount()) {
        generateThumbnails(board);
        return;
    }
    const int active = board->activeSceneIndex();
    for (int i = 0; i < mEntries.size(); ++i) {
        const bool live = dynamic_cast<OvSceneThumbnailProxyWidget *>(mEntries.at(i).thumbnail());
        // An entry is kept when it is live exactly if it is the active page, and a live one also
        // has to show the board's present scene. Going from page 2 to page 4, entry 2 is live but
        // not active and entry 4 is active but not live, so both are replaced; entry 0 is neither
        // and stays.
        if (live == (i == active) && !(live && !showsActiveScene(mEntries.at(i))))
            continue;
        QGraphicsItem *old = mEntries.at(i).thumbnail();
        // Its frame is the scene's, and goes with it as a rebuild takes it.
        if (auto *framed = dynamic_cast<OvThumbnail *>(old)) {
            QGraphicsRectItem *frame = framed->selectionFrame();
            if (frame && frame->scene() == mScene) {
                mScene->removeItem(frame);
                delete frame;
            }
        }
        mScene->removeItem(old);
        delete old;
        QGraphicsItem *thumbnail = makeThumbnail(board, i, mEntries.at(i).caption());
        mEntries[i].setThumbnail(thumbnail);
        mScene->addItem(thumbnail);
        // Placing the new item also clears the highlight of the caption it shares, so the page
        // left loses its mark before markActiveEntry() marks the page shown.
        placeEntry(i);
    }
    markActiveEntry();
}

// False for an entry that holds a picture, since only a live proxy has a view whose scene can be
// compared.
bool OvDocumentNavigator::showsActiveScene(const OvThumbnailEntry &entry)
{
    const OvBoardController *board = OvApplication::boardController;
    auto *proxy = dynamic_cast<QGraphicsProxyWidget *>(entry.thumbnail());
    auto *view = proxy ? qobject_cast<QGraphicsView *>(proxy->widget()) : nullptr;
    return board && view && view->scene() == board->activeScene();
}

void OvDocumentNavigator::mousePressEvent(QMouseEvent *event)
{
    if (QGraphicsItem *item = itemAt(event->pos())) {
        QGraphicsItem *pageItem = nullptr;
        if (dynamic_cast<OvSceneThumbnailNavigPixmap *>(item) || dynamic_cast<OvSceneThumbnailProxyWidget *>(item)) {
            pageItem = item;
        } else if (auto *caption = dynamic_cast<OvThumbnailTextItem *>(item)) {
            // A caption is matched to its page through the entries, so a press on the text works
            // like a press on the thumbnail.
            for (const OvThumbnailEntry &entry : qAsConst(mEntries)) {
                if (entry.caption() == caption)
                    pageItem = entry.thumbnail();
            }
        }
        int index = 0;
        for (int i = 0; i < mEntries.size(); ++i) {
            if (pageItem && mEntries.at(i).thumbnail() == pageItem)
                index = i;
        }
        if (OvBoardController *board = OvApplication::boardController)
            board->activateScene(index);
    }
    // Passed on last. Activating a page can make activeSceneChanged() delete the pressed
    // thumbnail, so item and pageItem must not be used from here on; the base class looks up what
    // lies under the pointer itself.
    QGraphicsView::mousePressEvent(event);
}

void OvDocumentNavigator::mouseReleaseEvent(QMouseEvent *event)
{
    // The release changes no selection here; but the page pressed lets the
    // mouse go, or it would take every later press and no page would show
    // its buttons under the pointer.
    event->accept();
    if (QGraphicsItem *grabber = mScene->mouseGrabberItem())
        grabber->ungrabMouse();
}

void OvDocumentNavigator::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
    // A strip 300 wide gets cells of 300 - 2 * 20 = 260; at or below the minimum width the cells
    // take the minimum itself, 100 by default.
    mThumbnailWidth = width() > mThumbnailMinWidth ? width() - 2 * border() : mThumbnailMinWidth;
    refreshScene();
}
