/*
 * Keeps three things in step: the registered pages, the pages that have a tab, and the stacked
 * widget that shows one of them. Tabs are added to and removed from the list and the stack
 * together, so one index serves both and the strip's clicks. Pages are registered first, then
 * connected; switchMode and updateTabsForPage decide which of them get tabs. Folding is purely a
 * matter of width, and widths set by placeWidth are told apart from those the user chose.
 */
#include "palettes/OvDockPalette.h"

#include "app/OvApplication.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "browser/OvDownloadManager.h"
#include "documents/OvDocumentContainer.h"
#include "palettes/OvDockPaletteWidget.h"
#include "palettes/OvTabDockPalette.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Space above the first tab, or below the last one when the tabs are stacked
// from the bottom.
constexpr int tabsEdgeDistance = 15;
const QColor dockColor(204, 202, 202);

// The number of the page the board shows; a board without page yet counts
// as showing its first one.
int displayedPageNumber()
{
    const OvBoardController *board = OvApplication::boardController;
    if (!board || board->activeSceneIndex() < 0)
        return OvDocumentContainer::pageFromSceneIndex(0);
    return board->displayedPageNumber();
}

} // namespace

OvDockPalette::OvDockPalette(int type, QWidget *parent, const char *name)
    : QWidget(parent, Qt::FramelessWindowHint)
    , mStackedWidget(new QStackedWidget(this))
    , mLayout(new QVBoxLayout(this))
    , mDockType(type)
    , mTabPalette(new OvTabDockPalette(this, parent))
{
    setObjectName(QString::fromUtf8(name));
    mLayout->addWidget(mStackedWidget);
    setMinimumWidth(0);
    // Keeps mouse events the dock does not handle from passing on to the parent beneath it.
    if (parent)
        setAttribute(Qt::WA_NoMousePropagation);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background-color: #cccaca;"));
    resizeTabs();

    onToolbarPosUpdated();
    if (OvSetting *toolBarAtTop = OvSettings::settings()->appToolBarPositionedAtTop)
        connect(toolBarAtTop, &OvSetting::changed, this, &OvDockPalette::onToolbarPosUpdated);
    connect(OvDownloadManager::downloadManager(), &OvDownloadManager::allDownloadsFinished, this,
            &OvDockPalette::onAllDownloadsFinished);
    if (OvApplication::boardController)
        connect(OvApplication::boardController, &OvDocumentContainer::documentSet, this, &OvDockPalette::onDocumentSet);
}

// If the parent has deleted the strip already, the QPointer is null and the delete does nothing.
OvDockPalette::~OvDockPalette()
{
    // The strip belongs to the dock's parent but serves only the dock.
    delete mTabPalette.data();
}

OvTabDockPalette *OvDockPalette::tabPalette() const
{
    return mTabPalette;
}

void OvDockPalette::setOrientation(int side)
{
    mOrientation = side;
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    // Equal minimum and maximum pin the dock to the parent's full length on that side. The values
    // are copied, so fitParent calls this again after the parent's resize.
    if (side == Left || side == Right) {
        setMinimumHeight(parent->height());
        setMaximumHeight(parent->height());
    } else {
        setMinimumWidth(parent->width());
        setMaximumWidth(parent->width());
    }
}

// Registration order matters: offerPages hands out tabs in this order. A page registered twice is
// ignored.
void OvDockPalette::registerWidget(OvDockPaletteWidget *page)
{
    if (mRegisteredWidgets.contains(page))
        return;
    page->setParent(this);
    mRegisteredWidgets.append(page);
    page->hide();
}

void OvDockPalette::connectSignals()
{
    for (OvDockPaletteWidget *page : qAsConst(mRegisteredWidgets)) {
        // UniqueConnection allows another call after more pages are registered, without a signal
        // reaching its slot twice.
        connect(page, &OvDockPaletteWidget::showTab, this, &OvDockPalette::onShowTabWidget, Qt::UniqueConnection);
        connect(page, &OvDockPaletteWidget::hideTab, this, &OvDockPalette::onHideTabWidget, Qt::UniqueConnection);
    }
}

// Appends to the list and the stack alike, which keeps their indexes equal, and makes the new page
// the current one. A caller that wants another page shown must call showTabWidget afterwards, as
// switchMode and updateTabsForPage do.
void OvDockPalette::addTab(OvDockPaletteWidget *page)
{
    if (mTabWidgets.contains(page) || !page->visibleState())
        return;
    page->setVisible(true);
    mTabWidgets.append(page);
    mStackedWidget->addWidget(page);
    mStackedWidget->setCurrentWidget(page);
    showTabWidget(mTabWidgets.indexOf(page));
    resizeTabs();
    update();
}

void OvDockPalette::removeTab(OvDockPaletteWidget *page)
{
    if (mTabWidgets.contains(page)) {
        // The stack gives the page up without deleting it; it stays registered and can get its tab
        // back later.
        mStackedWidget->removeWidget(page);
        mTabWidgets.removeOne(page);
        page->hide();
        update();
    }
    resizeTabs();
    mCurrentTab = qMax(mCurrentTab - 1, 0);
}

// Also notes the page's name, by which onAllDownloadsFinished finds it again when indexes have
// shifted. An index outside the stack leaves the name as it was.
void OvDockPalette::showTabWidget(int index)
{
    mStackedWidget->setCurrentIndex(index);
    mCurrentTab = index;
    if (auto *page = qobject_cast<OvDockPaletteWidget *>(mStackedWidget->widget(index)))
        mCurrentTabWidgetName = page->name();
}

bool OvDockPalette::switchMode(int mode)
{
    // Has to come before offerPages, which changes the stack's current index, and before
    // mCurrentMode is overwritten, so that the tab is filed under the mode being left.
    mLastOpenedTabForMode.insert(mCurrentMode, mStackedWidget->currentIndex());
    mCurrentMode = mode;
    const bool anyPage = offerPages();
    if (!mRegisteredWidgets.isEmpty()) {
        // A mode left without tabs, or with more than it has now, opens on
        // its first tab, so that the current tab is always one that is shown.
        int tab = mLastOpenedTabForMode.value(mode, 0);
        if (tab < 0 || tab >= mTabWidgets.size())
            tab = 0;
        showTabWidget(tab);
    }
    update();
    mTabPalette->update();
    return anyPage;
}

// Takes each page out and appends it again, so the tabs end up in registration order whatever it
// was before. With A, B, C registered and tabs C, A, the list goes through C, A, then C, A, B, to
// A, B, C.
bool OvDockPalette::offerPages()
{
    const int pageNumber = displayedPageNumber();
    bool anyPage = false;
    for (OvDockPaletteWidget *page : qAsConst(mRegisteredWidgets)) {
        removeTab(page);
        if (page->visibleInMode(static_cast<eOvDockPaletteWidgetMode>(mCurrentMode), pageNumber)) {
            // A page of the mode counts even while its visible state keeps its tab away.
            addTab(page);
            anyPage = true;
        } else {
            removeTab(page);
        }
    }
    return anyPage;
}

void OvDockPalette::updateTabsForPage()
{
    const int pageNumber = displayedPageNumber();
    QList<OvDockPaletteWidget *> wanted;
    for (OvDockPaletteWidget *page : qAsConst(mRegisteredWidgets)) {
        if (page->visibleState() && page->visibleInMode(static_cast<eOvDockPaletteWidgetMode>(mCurrentMode), pageNumber))
            wanted << page;
    }
    if (wanted != mTabWidgets) {
        // The page shown stays shown while it keeps its tab. Only the pages
        // that come or go change: the others are not hidden and shown again.
        OvDockPaletteWidget *shown = qobject_cast<OvDockPaletteWidget *>(mStackedWidget->currentWidget());
        for (OvDockPaletteWidget *page : QList<OvDockPaletteWidget *>(mTabWidgets)) {
            if (!wanted.contains(page))
                removeTab(page);
        }
        for (OvDockPaletteWidget *page : qAsConst(wanted)) {
            if (!mTabWidgets.contains(page))
                addTab(page);
        }
        // Pages that come in are appended, so the order can be off: with tabs A, C and A, B, C
        // wanted, adding B gives A, C, B. Only then is the whole list rebuilt.
        if (mTabWidgets != wanted)
            offerPages();
        // Adding tabs has changed the current page, so the one shown before is selected again. If
        // it lost its tab, the index is -1 and the first tab opens.
        const int tab = mTabWidgets.indexOf(shown);
        if (!mTabWidgets.isEmpty())
            showTabWidget(tab < 0 ? 0 : tab);
        moveTabs();
        update();
        if (mTabPalette)
            mTabPalette->update();
    } else if (!mTabWidgets.isEmpty()) {
        showTabWidget(currentTabIndex());
    }
}

// Folding saves the width first so that the next call can restore it: 300 becomes 0, then 300
// again. Both are plain resizes, which count as the user's choice, unlike the one in foldForRoom.
void OvDockPalette::toggleCollapseExpand()
{
    if (width() < collapseWidth()) {
        resize(mLastWidth, height());
    } else {
        mLastWidth = width();
        update();
        resize(0, height());
    }
}

bool OvDockPalette::foldForRoom()
{
    if (width() < collapseWidth())
        return false;
    mLastWidth = width();
    update();
    placeWidth(0);
    return true;
}

void OvDockPalette::tabClicked(int index)
{
    // On a folded dock a click opens it with that tab, even when the tab is already the current
    // one; only on an open dock does the current tab fold it.
    if (width() <= 0) {
        showTabWidget(index);
        toggleCollapseExpand();
    } else if (index == mCurrentTab) {
        toggleCollapseExpand();
    } else {
        showTabWidget(index);
    }
    mTabPalette->update();
}

void OvDockPalette::resizeTabs()
{
    const int count = mTabWidgets.size();
    // Three tabs take 3 * 50 + 2 * 2 = 154 pixels. qMax keeps the spacing from going negative when
    // there are no tabs.
    mTabPalette->setFixedSize(tabStripWidth, count * tabHeight + qMax(count - 1, 0) * tabSpacing());
}

// Places the strip beside the dock, in the parent's coordinates. In a parent of 1200 by 1000, a
// right dock 300 wide has its strip at x 1200 - 300 - 30 = 870, a left one at x 300. Three tabs
// stacked from the bottom start at y 1000 - 150 - 4 - 15 = 831, before the vertical offset is
// added.
void OvDockPalette::moveTabs()
{
    const QWidget *parent = parentWidget();
    const int count = mTabWidgets.size();
    int tabsY = tabsEdgeDistance;
    if (mTabsAtBottom && parent)
        tabsY = parent->height() - count * tabHeight - (count - 1) * tabSpacing() - tabsEdgeDistance;

    int x = width();
    if (mOrientation == Right && parent)
        x = parent->width() - width() - tabStripWidth;
    mTabPalette->move(x, tabsY + mTabPalette->verticalOffset());
}

int OvDockPalette::currentTabIndex() const
{
    return mStackedWidget->currentIndex();
}

void OvDockPalette::setTabsVerticalOffset(int offset)
{
    mTabPalette->setVerticalOffset(offset);
}

QRect OvDockPalette::tabPaletteRect() const
{
    return mTabPalette->geometry();
}

void OvDockPalette::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    // The strip is a child of the dock's parent, not of the dock, so it does not follow by itself.
    mTabPalette->setVisible(visible);
}

// Qt hides a widget when its parent changes, so the dock and the strip have to be shown again
// afterwards.
void OvDockPalette::assignParent(QWidget *parent)
{
    setParent(parent);
    mTabPalette->setParent(parent);
}

int OvDockPalette::border() const
{
    return 0;
}

int OvDockPalette::radius() const
{
    return 0;
}

int OvDockPalette::customMargin() const
{
    return 0;
}

void OvDockPalette::updateMaxWidth()
{
}

void OvDockPalette::setVisibility(bool visible)
{
    Q_UNUSED(visible);
}

void OvDockPalette::applyModeWidth(int mode)
{
    Q_UNUSED(mode);
}

void OvDockPalette::fitParent()
{
    setOrientation(mOrientation);
    updateMaxWidth();
    applyModeWidth(mCurrentMode);
}

int OvDockPalette::readModeWidth(OvSetting *width, OvSetting *collapsed)
{
    // Set even for a collapsed mode, so that toggleCollapseExpand can reopen the dock: a stored
    // 300 with the flag set returns 0 but leaves 300 here. Both settings must be given.
    mLastWidth = width->get().toInt();
    return collapsed->get().toBool() ? 0 : mLastWidth;
}

// With a collapse width of 150, w = 300 stores 300 and clears the flag, w = 100 keeps the old
// width and clears the flag, and w = 0 keeps the old width and sets the flag.
void OvDockPalette::storeModeWidth(OvSetting *width, OvSetting *collapsed, int w) const
{
    if (w > collapseWidth())
        width->set(w);
    if (collapsed)
        collapsed->set(w == 0);
}

void OvDockPalette::placeWidth(int width)
{
    // Covers the resize event a visible dock gets during resize(). A hidden dock gets its event
    // later, so the width it really took, after any limits, is remembered for placementResize.
    mPlacing = true;
    resize(width, parentWidget() ? parentWidget()->height() : height());
    mPlacing = false;
    // A hidden dock hears of its size only when it is shown.
    mPendingPlacedWidth = isVisible() ? -1 : this->width();
}

bool OvDockPalette::placementResize(const QResizeEvent *event)
{
    // The board's height changing is no choice of a width either.
    if (mPlacing || event->size().width() == event->oldSize().width())
        return true;
    // The remembered width excuses one change at most: with 300 pending, a resize to 300 is a
    // placement, while a following one to 250 is the user's. Any other width clears it as well.
    const bool pending = mPendingPlacedWidth >= 0 && event->size().width() == mPendingPlacedWidth;
    mPendingPlacedWidth = -1;
    return pending;
}

int OvDockPalette::collapseWidth() const
{
    return mCollapseWidth;
}

void OvDockPalette::onShowTabWidget(OvDockPaletteWidget *page)
{
    if (!mRegisteredWidgets.contains(page))
        return;
    // Must precede addTab, which turns away a page whose visible state is off. addTab only resizes
    // the strip, so moveTabs follows to place it.
    page->setVisibleState(true);
    addTab(page);
    moveTabs();
}

void OvDockPalette::onHideTabWidget(OvDockPaletteWidget *page)
{
    if (!mRegisteredWidgets.contains(page))
        return;
    // Cleared so that the next offerPages does not bring the tab back.
    page->setVisibleState(false);
    removeTab(page);
    moveTabs();
}

// Returns the stack to the page showTabWidget last recorded; if that page no longer has a tab,
// nothing changes.
void OvDockPalette::onAllDownloadsFinished()
{
    for (OvDockPaletteWidget *page : qAsConst(mTabWidgets)) {
        if (page->name() == mCurrentTabWidgetName) {
            mStackedWidget->setCurrentWidget(page);
            return;
        }
    }
}

void OvDockPalette::onDocumentSet(OvDocumentProxy *document)
{
    Q_UNUSED(document);
}

void OvDockPalette::onToolbarPosUpdated()
{
    OvSetting *toolBarAtTop = OvSettings::settings()->appToolBarPositionedAtTop;
    // Without the setting the tabs are stacked from the top.
    mTabsAtBottom = toolBarAtTop && !toolBarAtTop->get().toBool();
    moveTabs();
    update();
}

void OvDockPalette::onResizeRequest(QResizeEvent *event)
{
    resizeEvent(event);
}

// The width limit is refreshed first. A right dock is then moved so that its outer edge stays on
// the parent's: 300 wide in a parent of 1200, it sits at x 900. The strip follows last, since its
// place depends on the dock's width.
void OvDockPalette::resizeEvent(QResizeEvent *event)
{
    Q_UNUSED(event);
    updateMaxWidth();
    if (const QWidget *parent = parentWidget()) {
        setMinimumHeight(parent->height());
        move(mOrientation == Right ? parent->width() - width() : 0, 0);
    }
    moveTabs();
}

void OvDockPalette::enterEvent(QEvent *event)
{
    Q_UNUSED(event);
    setCursor(Qt::ArrowCursor);
}

void OvDockPalette::leaveEvent(QEvent *event)
{
    Q_UNUSED(event);
    unsetCursor();
}

// The dock fills its own background, since its window background is translucent. Nothing is drawn
// without tabs or for a dock at the top or bottom.
void OvDockPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (mTabWidgets.isEmpty() || (mOrientation != Left && mOrientation != Right))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dockColor);
    painter.drawRect(0, 1, width(), height());
}
