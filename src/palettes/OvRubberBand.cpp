/*
 * Turns mouse input on the band into a resize or a move. The press fixes the region for the whole
 * drag, moves without a press only choose the cursor, and moves during a press go through
 * applyDrag. An inside press also has the control view update its rubbered items before later
 * moves shift them along with the band.
 */
#include "palettes/OvRubberBand.h"

#include "app/OvApplication.h"
#include "board/OvBoardController.h"
#include "board/OvBoardView.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
// Null while there is no board controller; callers test the result, and the band then moves
// without any items.
OvBoardView *controlView()
{
    return OvApplication::boardController ? OvApplication::boardController->controlView() : nullptr;
}
}

OvRubberBand::OvRubberBand(Shape shape, QWidget *parent)
    : QRubberBand(shape, parent)
{
    // A rubber band lets the mouse through by default; this one is handled.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Without tracking, move events arrive only while a button is down, and the cursor could not
    // change as the pointer passes over the edges.
    setMouseTracking(true);
}

// On a band of 100 by 80, the top zone spans x 20 to 79 and y 0 to 19, so (50, 5) is Top, (10, 10)
// is TopLeft and (50, 40) is None. On a band of 30 by 30 the corners overlap, and (15, 5) is
// TopLeft because that corner is tested before TopRight.
OvRubberBand::Region OvRubberBand::regionAt(const QPoint &point, const QSize &size)
{
    const int w = size.width();
    const int h = size.height();
    const int b = borderWidth;
    // Edges first, then corners: the first zone holding the point wins.
    const std::pair<Region, QRect> zones[] = {
        {Top, QRect(b, 0, w - 2 * b, b)},
        {Bottom, QRect(b, h - b, w - 2 * b, b)},
        {Left, QRect(0, b, b, h - 2 * b)},
        {Right, QRect(w - b, b, b, h - 2 * b)},
        {TopLeft, QRect(0, 0, b, b)},
        {TopRight, QRect(w - b, 0, b, b)},
        {BottomLeft, QRect(0, h - b, b, b)},
        {BottomRight, QRect(w - b, h - b, b, b)},
    };
    // QRect::contains would flip a zone of negative width: on a band narrower
    // than two borders those zones hold nothing, and only the corners work.
    for (const auto &zone : zones) {
        if (zone.second.isValid() && zone.second.contains(point))
            return zone.first;
    }
    return None;
}

void OvRubberBand::showRegionCursor(Region region)
{
    int angle = 0;
    // Opposite edges and opposite corners resize along the same line and share an angle; left and
    // right use the picture unturned.
    switch (region) {
    case None:
        unsetCursor();
        return;
    case Top:
    case Bottom:
        angle = 90;
        break;
    case TopLeft:
    case BottomRight:
        angle = 45;
        break;
    case TopRight:
    case BottomLeft:
        angle = -45;
        break;
    case Left:
    case Right:
        break;
    }
    const QPixmap picture(QStringLiteral(":/images/cursors/resize.png"));
    QTransform turn;
    turn.rotate(angle);
    setCursor(QCursor(picture.transformed(turn, Qt::SmoothTransformation), picture.width() / 2,
                      picture.height() / 2));
}

void OvRubberBand::paintEvent(QPaintEvent *)
{
    // No platform style draws a band here: a translucent filled rectangle.
    QPainter painter(this);
    const QColor highlight = palette().color(QPalette::Highlight);
    QColor fill = highlight;
    fill.setAlpha(60);
    painter.fillRect(rect(), fill);
    painter.setPen(highlight);
    // The one-pixel outline extends a pixel beyond the width and height given, so the rectangle is
    // reduced by one to keep the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void OvRubberBand::mousePressEvent(QMouseEvent *event)
{
    mResizeRegion = regionAt(event->pos(), size());
    mPressed = true;
    mPressPoint = event->pos();
    mLastPoint = event->pos();
    if (mResizeRegion == None) {
        if (OvBoardView *view = controlView())
            view->updateRubberedItems();
        setCursor(Qt::SizeAllCursor);
    }
    QRubberBand::mousePressEvent(event);
}

void OvRubberBand::mouseMoveEvent(QMouseEvent *event)
{
    if (!mPressed) {
        showRegionCursor(regionAt(event->pos(), size()));
    } else {
        applyDrag(event->pos() - mPressPoint, event->pos() - mLastPoint);
        // Updated after the drag is applied, so that the next event's second displacement counts
        // only what came since this one.
        mLastPoint = event->pos();
    }
    QRubberBand::mouseMoveEvent(event);
}

void OvRubberBand::applyDrag(const QPoint &fromPress, const QPoint &fromLast)
{
    // Moving the band under the pointer brings the pointer back to the press
    // point in band coordinates, so both displacements are the change since
    // the previous move.
    if (mResizeRegion == None) {
        move(pos() + fromPress);
        if (OvBoardView *view = controlView())
            view->moveRubberedItems(fromPress);
        return;
    }
    QRect geometry = this->geometry();
    // setLeft and setTop keep the opposite edge in place and shift the band's origin, so the
    // distance from the press point is the new change. setWidth and setHeight leave the origin
    // alone, so only the distance since the last move may be added: a right edge pressed at x = 95
    // and dragged to 100, then 103, grows by 5 and 3, where distances from the press would add 5
    // and 8.
    switch (mResizeRegion) {
    case Top:
        geometry.setTop(geometry.top() + fromPress.y());
        break;
    case TopLeft:
        geometry.setLeft(geometry.left() + fromPress.x());
        geometry.setTop(geometry.top() + fromPress.y());
        break;
    case TopRight:
        geometry.setTop(geometry.top() + fromPress.y());
        geometry.setWidth(geometry.width() + fromLast.x());
        break;
    case Bottom:
        geometry.setHeight(geometry.height() + fromLast.y());
        break;
    case BottomLeft:
        geometry.setLeft(geometry.left() + fromPress.x());
        geometry.setHeight(geometry.height() + fromLast.y());
        break;
    case BottomRight:
        geometry.setWidth(geometry.width() + fromLast.x());
        geometry.setHeight(geometry.height() + fromLast.y());
        break;
    case Left:
        geometry.setLeft(geometry.left() + fromPress.x());
        break;
    case Right:
        geometry.setWidth(geometry.width() + fromLast.x());
        break;
    case None:
        break;
    }
    setGeometry(geometry);
}

void OvRubberBand::mouseReleaseEvent(QMouseEvent *event)
{
    // The region may keep its old value, since the next press computes it anew before any drag
    // reads it.
    mPressed = false;
    unsetCursor();
    QRubberBand::mouseReleaseEvent(event);
}
