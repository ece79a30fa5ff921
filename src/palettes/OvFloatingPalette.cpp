/*
 * Handles the placing, dragging and painting shared by the palettes. Drags, size changes and
 * showing go through one function that clamps the position to the parent and then checks whether
 * the palette has reached or left a side edge. Two flags steer it: a drag in progress or a custom
 * position lets x follow the request, and otherwise x snaps to the default side.
 */
#include "palettes/OvFloatingPalette.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Distance from an edge at which a pushed palette counts as minimised: where
// the clamp leaves a palette of border 5 pressed against that edge.
constexpr int minimizeDistance = 5;

} // namespace

OvFloatingPalette::OvFloatingPalette(Qt::Corner position, QWidget *parent)
    : QWidget(parent, parent ? Qt::Widget
                             : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                   | Qt::X11BypassWindowManagerHint)
    , mBackgroundBrush(paletteColor)
    , mDefaultPosition(position)
{
    // Clicks on a palette never reach the board under it.
    if (parent)
        setAttribute(Qt::WA_NoMousePropagation);
    setCursor(Qt::ArrowCursor);
    // Only the rounded panel is painted; a palette window shows what lies
    // behind its corners.
    setAttribute(Qt::WA_TranslucentBackground);
}

void OvFloatingPalette::setGrip(bool grip)
{
    mGrip = grip;
    update();
}

void OvFloatingPalette::setBackgroundBrush(const QBrush &brush)
{
    if (brush == mBackgroundBrush)
        return;
    mBackgroundBrush = brush;
    update();
}

// Associations end only when the flag is set; clearing it does not bring them back.
void OvFloatingPalette::setCustomPosition(bool customPosition)
{
    mCustomPosition = customPosition;
    if (customPosition)
        removeAllAssociatedPalettes();
}

void OvFloatingPalette::setMinimizePermission(bool permission)
{
    mCanBeMinimized = permission;
}

// Links one way only. For two palettes to follow each other, each has to be added to the other.
void OvFloatingPalette::addAssociatedPalette(OvFloatingPalette *palette)
{
    mAssociatedPalettes.append(palette);
}

void OvFloatingPalette::removeAssociatedPalette(OvFloatingPalette *palette)
{
    mAssociatedPalettes.removeOne(palette);
}

void OvFloatingPalette::removeAllAssociatedPalettes()
{
    // Works on a copy, because each pass removes an entry from the member list. A palette added
    // twice is also visited twice, so both entries go.
    const QList<OvFloatingPalette *> palettes = mAssociatedPalettes;
    for (OvFloatingPalette *palette : palettes) {
        palette->removeAssociatedPalette(this);
        removeAssociatedPalette(palette);
    }
}

void OvFloatingPalette::moveInsideParent(const QPoint &position)
{
    const QWidget *parent = parentWidget();
    if (!parent) {
        move(position);
        return;
    }
    // In a parent 1000 wide, a palette 58 wide with border 5 has margin 5 and xLimit 1000 - 58 - 5
    // = 937, so a request for 2000 becomes 937 and one for -20 becomes 5.
    const int margin = paletteMargin - border();
    const int xLimit = parent->width() - parentRightOffset() - width() - margin;
    const int yLimit = parent->height() - height() - margin;
    // When the parent is too small the margin wins.
    int x = qMax(margin, qMin(xLimit, position.x()));
    const int y = qMax(margin, qMin(yLimit, position.y()));
    if (!mCustomPosition && !mIsMoving) {
        const bool leftSide = mDefaultPosition == Qt::TopLeftCorner || mDefaultPosition == Qt::BottomLeftCorner;
        x = leftSide ? margin : qMax(margin, xLimit);
    }
    move(x, y);
    checkMinimize(QPoint(x, y));
}

// Minimising needs x to be exactly at an edge position, which the clamp produces when the palette
// is pushed there. Restoring needs it clear of all four edges: for a palette of 58 by 300 in a
// parent of 1000 by 800, x between 5 and 937 and y between 5 and 495, limits excluded. The state
// is set before the signal goes out, so a slot that moves the palette again finds it up to date.
void OvFloatingPalette::checkMinimize(const QPoint &position)
{
    if (!mCanBeMinimized)
        return;
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    const int rightEdge = parent->width() - parentRightOffset() - width() - minimizeDistance;
    if (mMinimizedLocation == eMinimizedLocation_None) {
        if (position.x() == minimizeDistance)
            mMinimizedLocation = eMinimizedLocation_Left;
        else if (position.x() == rightEdge)
            mMinimizedLocation = eMinimizedLocation_Right;
        if (mMinimizedLocation != eMinimizedLocation_None)
            emit minimizeStart(mMinimizedLocation);
        return;
    }
    const int bottomEdge = parent->height() - height() - minimizeDistance;
    if (position.x() > minimizeDistance && position.y() > minimizeDistance && position.x() < rightEdge
        && position.y() < bottomEdge) {
        mMinimizedLocation = eMinimizedLocation_None;
        emit maximizeStart();
    }
}

void OvFloatingPalette::savePosition()
{
    mSavedPosition = pos();
}

void OvFloatingPalette::restorePosition()
{
    move(mSavedPosition);
}

QSize OvFloatingPalette::preferredSize() const
{
    const QSize hint = sizeHint();
    if (hint.width() == 0)
        return childrenRect().size();
    return hint;
}

void OvFloatingPalette::adjustSizeAndPosition(bool up, bool center)
{
    QSize newSize = preferredSize();
    for (const OvFloatingPalette *palette : qAsConst(mAssociatedPalettes))
        newSize.setWidth(qMax(newSize.width(), palette->preferredSize().width()));

    // A palette at y 400 growing from 100 to 150 has delta 50 and moves to 350, so its bottom
    // stays at 500. Shrinking back with up false gives delta -50 and y 400 again. In the other
    // cases the top edge stays.
    const int delta = preferredSize().height() - height();
    if ((up && delta > 0) || (!up && delta < 0))
        move(x(), y() - delta);

    if (newSize != size()) {
        resize(newSize);
        moveInsideParent(pos());
        // Associated palettes take over x and width but keep their own y and height. This follows
        // the clamping, so they get the final x.
        for (OvFloatingPalette *palette : qAsConst(mAssociatedPalettes)) {
            palette->move(x(), palette->y());
            palette->resize(width(), palette->height());
        }
    }

    // Centring comes last and replaces the position found above. It calls move directly, so
    // neither the margins nor the default side apply.
    if (parentWidget() && center)
        move((parentWidget()->width() - width()) / 2, (parentWidget()->height() - height()) / 5);
}

int OvFloatingPalette::radius() const
{
    return 2;
}

// A wider border narrows the margin in moveInsideParent and insets the panel by as much, so a
// clamped panel stays 13 pixels from the edge: 10 + 3 with border 0, 5 + 8 with border 5.
int OvFloatingPalette::border() const
{
    return 0;
}

int OvFloatingPalette::parentRightOffset() const
{
    return 0;
}

void OvFloatingPalette::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        mIsMoving = true;
        // Global mouse position minus position in the parent, so the parent's own origin is
        // included and the subtraction in mouseMoveEvent gives parent coordinates. With the parent
        // at (200, 100), the palette at (50, 60) and a press at (260, 170), this is (210, 110); a
        // mouse at (300, 170) then means (90, 60).
        mDragPosition = event->globalPos() - frameGeometry().topLeft();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void OvFloatingPalette::mouseMoveEvent(QMouseEvent *event)
{
    if (mIsMoving) {
        moveInsideParent(event->globalPos() - mDragPosition);
        event->accept();
        emit moving();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void OvFloatingPalette::mouseReleaseEvent(QMouseEvent *event)
{
    if (mIsMoving) {
        // A press and release without any movement also counts as placing by hand.
        mIsMoving = false;
        // A palette dropped by hand stays where it was dropped.
        setCustomPosition(true);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void OvFloatingPalette::enterEvent(QEvent *event)
{
    Q_UNUSED(event);
    emit mouseEntered();
}

QRect OvFloatingPalette::panelRect() const
{
    const int b = border();
    // With border 5 and width 100 the panel starts at 8 and is 100 - 10 - 6 = 84 wide.
    return QRect(b + 3, b + 3, width() - 2 * b - 6, height() - 2 * b - 6);
}

void OvFloatingPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(mBackgroundBrush);
    painter.drawRoundedRect(panelRect(), radius(), radius());
}

void OvFloatingPalette::showEvent(QShowEvent *event)
{
    // The stylus palette places itself.
    if (objectName() != QLatin1String("StylusPalette"))
        moveInsideParent(pos());
    QWidget::showEvent(event);
}
