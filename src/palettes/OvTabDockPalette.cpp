/*
 * Paints a dock's pages as a vertical strip of tabs and turns the mouse on it into page choice or
 * resizing. A press notes its place and clears the dock's resized flag, a move past the drag
 * distance resizes the dock and sets that flag, and the release reports a tab click only while it
 * is still clear. The drag flags live in the dock, not here. Painting, tool tips and clicks all
 * rely on the same pitch, tab height plus spacing, so they must change together.
 */
#include "palettes/OvTabDockPalette.h"

#include "app/OvLogging.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvDockPaletteWidget.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

// A press held longer than this is no click.
constexpr qint64 clickTimeLimit = 1000000;
// The right strip lies left of its dock; a pointer this far into the strip
// stands on the dock's left edge.
constexpr int rightStripShift = 30;

// The icon with the mask's alpha laid over its own, which dims it.
QPixmap dimmed(const QPixmap &icon, const QPixmap &mask)
{
    // A null icon has no image to paint on, so it goes back as it came.
    if (icon.isNull())
        return icon;
    QImage image = icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // DestinationIn keeps the icon's own picture and scales its opacity by the mask's alpha; the
    // mask is stretched to the icon's size.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawPixmap(image.rect(), mask);
    painter.end();
    return QPixmap::fromImage(image);
}

} // namespace

OvTabDockPalette::OvTabDockPalette(OvDockPalette *dock, QWidget *parent)
    : QWidget(parent)
    , mDock(dock)
{
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Each tab fills the first tabHeight pixels of its pitch. With a height of 50 and a spacing of 10,
// y = 55 falls in a gap and gives null, while y = 60 is index 1. Past the last tab, value() gives
// null.
OvDockPaletteWidget *OvTabDockPalette::pageAt(const QPoint &point) const
{
    const QList<OvDockPaletteWidget *> tabs = mDock->tabWidgets();
    const int pitch = OvDockPalette::tabHeight + mDock->tabSpacing();
    if (point.x() < 0 || point.x() >= width() || point.y() < 0 || point.y() % pitch >= OvDockPalette::tabHeight)
        return nullptr;
    return tabs.value(point.y() / pitch);
}

bool OvTabDockPalette::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    // The tabs are pictures only: the tip names the page.
    const auto *help = static_cast<QHelpEvent *>(event);
    const OvDockPaletteWidget *page = pageAt(help->pos());
    if (page && !page->toolTip().isEmpty())
        QToolTip::showText(help->globalPos(), page->toolTip(), this);
    else
        QToolTip::hideText();
    // True even without a tip to show, which keeps the request from going on to the parent.
    return true;
}

void OvTabDockPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const QList<OvDockPaletteWidget *> tabs = mDock->tabWidgets();
    if (tabs.isEmpty()) {
        qCDebug(lcPalettes) << "not enough tabs";
        return;
    }
    const bool expanded = mDock->width() > mDock->collapseWidth();
    const QPixmap mask(QStringLiteral(":/images/tab_mask.png"));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < tabs.size(); ++i) {
        const int y = i * (OvDockPalette::tabHeight + mDock->tabSpacing());
        const OvDockPaletteWidget *page = tabs.at(i);
        // A left dock shows the right-pointing picture while collapsed and the left-pointing one
        // while expanded; a right dock does the reverse.
        const bool pointsRight = mDock->orientation() == OvDockPalette::Left ? !expanded : expanded;
        QPixmap icon = pointsRight ? page->iconToRight() : page->iconToLeft();
        if (i != mDock->mCurrentTab)
            icon = dimmed(icon, mask);
        painter.drawPixmap(QRect(0, y, width(), OvDockPalette::tabHeight), icon);
    }
}

void OvTabDockPalette::mousePressEvent(QMouseEvent *event)
{
    mClickTime.start();
    mPressPos = event->pos();
    mDock->mResized = false;
    if (mDock->orientation() == OvDockPalette::Left || mDock->orientation() == OvDockPalette::Right)
        mDock->mCanResize = true;
}

void OvTabDockPalette::mouseMoveEvent(QMouseEvent *event)
{
    if (!mDock->mCanResize || (event->pos() - mPressPos).manhattanLength() <= QApplication::startDragDistance())
        return;
    const QWidget *parent = mDock->parentWidget();
    int x = event->pos().x();
    switch (mDock->orientation()) {
    case OvDockPalette::Left:
        // The pointer's x in the dock's coordinates, which is also the new width.
        x += mDock->width();
        if (x < mDock->collapseWidth() && x >= mDock->minimumWidth()) {
            mDock->update();
            // Qt raises the 0 to the dock's minimum width, so a drag below the collapse width
            // snaps the dock shut instead of following the pointer.
            mDock->resize(0, mDock->height());
        } else if (x > mDock->maximumWidth()) {
            return;
        } else if (x >= mDock->minimumWidth()) {
            mDock->resize(x, mDock->height());
        } else {
            return;
        }
        break;
    case OvDockPalette::Right: {
        if (!parent)
            return;
        x -= rightStripShift;
        // The dock's wanted left edge in its parent. With the dock at 700 in a parent 1000 wide, a
        // pointer at 10 in the strip gives 700 + 10 - 30 = 680, hence a width of 320.
        const int r = mDock->x() + x;
        const int parentWidth = parent->width();
        if (r > parentWidth - mDock->collapseWidth() && r < parentWidth) {
            mDock->update();
            mDock->resize(0, mDock->height());
        } else if (r < parentWidth - mDock->maximumWidth()) {
            return;
        } else if (r <= parentWidth - mDock->minimumWidth()) {
            mDock->resize(parentWidth - r, mDock->height());
        } else {
            return;
        }
        break;
    }
    default:
        if (event->pos().y() > mDock->maximumHeight())
            return;
        mDock->resize(width(), event->pos().y());
        break;
    }
    // Moves outside the limits have returned before this, so they do not by themselves stop the
    // press from counting as a click.
    mDock->mResized = true;
}

void OvTabDockPalette::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    const int count = mDock->tabWidgets().size();
    const int tabsHeight = count * OvDockPalette::tabHeight + (count - 1) * mDock->tabSpacing();
    const bool onTabs = mPressPos.x() >= 0 && mPressPos.x() <= width() && mPressPos.y() >= 0
                        && mPressPos.y() <= tabsHeight;
    // The place of the press picks the tab, not that of the release. A press in a gap counts for
    // the tab above it: with a pitch of 60, y = 55 gives index 0.
    if (!mDock->mResized && mClickTime.isValid() && mClickTime.elapsed() < clickTimeLimit && onTabs)
        mDock->tabClicked(mPressPos.y() / (OvDockPalette::tabHeight + mDock->tabSpacing()));
    mDock->mCanResize = false;
}
