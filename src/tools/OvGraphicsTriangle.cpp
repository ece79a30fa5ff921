/*
 * Builds a right-angled frame from a bounding rectangle and an orientation and handles its
 * painting, dragging and ink. setRect() and setOrientation() both end in calculatePoints(), which
 * stores the outer and inner corners; painting, hit tests, handles and buttons read those corners,
 * so the shape must be changed through these two methods. A press records the starting rectangle
 * and point and sets at most one drag flag, the moves work from that, and the release clears it or
 * acts on the button under the pointer. Corner B is the right angle, A ends the vertical leg and C
 * the horizontal one. Ink follows the outer side of the horizontal leg.
 */
#include "tools/OvGraphicsTriangle.h"

#include "app/OvGeometryUtils.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsScene.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSvgItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QRect defaultRect(0, 0, 800, 400);

QSizeF buttonSize(const QGraphicsSvgItem *button)
{
    return button->boundingRect().size();
}

// The gradient runs from start to stop, so these must lie across the band. The painter keeps the
// new brush, and its current pen outlines the band, so the caller sets the pen beforehand and
// resets the brush afterwards.
void fillBand(QPainter *painter, const QPolygonF &band, const QColor &from, const QColor &to, const QPointF &start,
              const QPointF &stop)
{
    QLinearGradient gradient(start, stop);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter->setBrush(gradient);
    painter->drawPolygon(band, Qt::OddEvenFill);
}

} // namespace

OvGraphicsTriangle::OvGraphicsTriangle()
{
    // The outline is painted by hand: no pen widens the bounding rectangle.
    setPen(Qt::NoPen);
    // Sets the orientation and all corner points, which the calls below and any later geometry
    // query rely on.
    setRect(defaultRect, BottomLeft);
    create(*this);
    hFlipButton = addControlButton(QStringLiteral(":/images/hflipTool.svg"), this);
    vFlipButton = addControlButton(QStringLiteral(":/images/vflipTool.svg"), this);
    rotateButton = addControlButton(QStringLiteral(":/images/rotateTool.svg"), this);
    updateResizeCursor();
}

OvGraphicsTriangle::~OvGraphicsTriangle()
{
    // Before the item part goes: no controller may hand ink to a half-deleted tool.
    releaseActiveRuler();
}

OvItem *OvGraphicsTriangle::deepCopy() const
{
    auto *copy = new OvGraphicsTriangle;
    copyItemParameters(copy);
    return copy;
}

// A null pointer or an item of another kind fails the cast and is left untouched.
void OvGraphicsTriangle::copyItemParameters(OvItem *copy) const
{
    auto *triangle = dynamic_cast<OvGraphicsTriangle *>(copy);
    if (!triangle)
        return;
    triangle->setPos(pos());
    triangle->setTransform(transform());
    // The copy takes the orientation too, so it paints and hit-tests the outline it shows.
    triangle->setRect(outline(), orientation);
}

void OvGraphicsTriangle::setRect(const QRectF &rect, Orientation newOrientation)
{
    // This first polygon only passes the bounds on: setOrientation() reads them back through
    // outline() and replaces it with the proper corners. The right and bottom sides are cut to
    // whole units, so a width of 799.7 from x = 0 becomes 799.
    setPolygon(QPolygonF({QPointF(rect.x(), rect.y()), QPointF(int(rect.x()), int(rect.y() + rect.height())),
                          QPointF(int(rect.x() + rect.width()), int(rect.y() + rect.height()))}));
    setOrientation(newOrientation);
}

void OvGraphicsTriangle::setRect(qreal x, qreal y, qreal width, qreal height, Orientation newOrientation)
{
    setRect(QRectF(x, y, width, height), newOrientation);
}

void OvGraphicsTriangle::setOrientation(Orientation newOrientation)
{
    // The orientation has to be stored before calculatePoints(), which switches on it. The new
    // corners span the same bounds, so changing the orientation mirrors the triangle in place.
    orientation = newOrientation;
    calculatePoints(outline());
    setPolygon(QPolygonF({outerA, outerB, outerC}));
}

// Indexed by the Orientation value, so the order must match the enumeration.
static const char *const orientationNames[] = {"BottomLeft", "BottomRight", "TopLeft", "TopRight"};

// A value outside the enumeration gives a null string instead of reading past the table.
QString OvGraphicsTriangle::orientationName(int orientation)
{
    if (orientation < BottomLeft || orientation > TopRight)
        return QString();
    return QLatin1String(orientationNames[orientation]);
}

// The comparison is case-sensitive, and an unknown name falls back to BottomLeft.
OvGraphicsTriangle::Orientation OvGraphicsTriangle::orientationFromName(const QString &name)
{
    for (int orientation = BottomLeft; orientation <= TopRight; ++orientation) {
        if (name == QLatin1String(orientationNames[orientation]))
            return Orientation(orientation);
    }
    return BottomLeft;
}

// The inner corners lie where lines one frame width inside the sides meet. With w = 400, h = 300
// and a frame width of 30, c is 500, p = 30 * 900 / 300 = 90 and q = 30 * 800 / 400 = 60. From
// bounds at 0, 0, BottomLeft then gets innerC at 310, 270 and innerA at 30, 60, both 30 away from
// the hypotenuse. Width and height are divisors, so neither may be zero.
void OvGraphicsTriangle::calculatePoints(const QRectF &r)
{
    const qreal l = r.left(), rt = r.right(), t = r.top(), b = r.bottom(), w = r.width(), h = r.height();
    const qreal c = std::sqrt(w * w + h * h);
    const qreal p = (frameWidth * c + frameWidth * w) / h;
    const qreal q = (frameWidth * c + frameWidth * h) / w;
    const qreal f = frameWidth;
    switch (orientation) {
    case BottomLeft:
        outerA = {l, t}, outerB = {l, b}, outerC = {rt, b};
        innerA = {l + f, t + q}, innerB = {l + f, b - f}, innerC = {rt - p, b - f};
        // The point on the outer hypotenuse straight across from innerC. In the example above it
        // is 310 + 18, 270 - 24, that is 328, 246, which lies on the line y = 0.75 x. The other
        // cases mirror the signs.
        hypotenuseGradientStart = innerC + QPointF(f * h / c, -f * w / c);
        break;
    case BottomRight:
        outerA = {rt, t}, outerB = {rt, b}, outerC = {l, b};
        innerA = {rt - f, t + q}, innerB = {rt - f, b - f}, innerC = {l + p, b - f};
        hypotenuseGradientStart = innerC + QPointF(-f * h / c, -f * w / c);
        break;
    case TopLeft:
        outerA = {l, b}, outerB = {l, t}, outerC = {rt, t};
        innerA = {l + f, b - q}, innerB = {l + f, t + f}, innerC = {rt - p, t + f};
        hypotenuseGradientStart = innerC + QPointF(f * h / c, f * w / c);
        break;
    case TopRight:
        outerA = {rt, b}, outerB = {rt, t}, outerC = {l, t};
        innerA = {rt - f, b - q}, innerB = {rt - f, t + f}, innerC = {l + p, t + f};
        hypotenuseGradientStart = innerC + QPointF(-f * h / c, f * w / c);
        break;
    }
}

OvGraphicsScene *OvGraphicsTriangle::scene()
{
    // The call is qualified because an unqualified scene() would call this override again. The
    // result is null outside an OvGraphicsScene.
    return qobject_cast<OvGraphicsScene *>(QGraphicsPolygonItem::scene());
}

void OvGraphicsTriangle::rotateAroundCenter(qreal angle)
{
    turnAboutRotationCenter(angle);
}

// The zero mark on the horizontal leg, set in from the right angle. A horizontal flip therefore
// moves the pivot to the other end.
QPointF OvGraphicsTriangle::rotationCenter() const
{
    return outerB + QPointF(isLeft() ? leftEdgeMargin : -leftEdgeMargin, 0);
}

// The button stands beside the window, over the vertical leg of the frame. shape() leaves the
// window out, so a press there would not reach the triangle.
QRectF OvGraphicsTriangle::closeButtonRect() const
{
    const QSizeF k = buttonSize(closeButton);
    const qreal x = isLeft() ? -k.width() - 5 : 5;
    const qreal y = isBottom() ? -k.height() - 5 : 5;
    return QRectF(innerB + QPointF(x, y), k);
}

QRectF OvGraphicsTriangle::vFlipButtonRect() const
{
    const QSizeF v = buttonSize(vFlipButton);
    // Skips the close button and its gap. With all buttons 40 high in a bottom orientation, close
    // covers 45 to 5 above innerB, this one 90 to 50 and the horizontal flip 135 to 95.
    const qreal d = buttonSize(closeButton).height() + 5;
    const qreal x = isLeft() ? -v.width() - 5 : 5;
    const qreal y = isBottom() ? -v.height() - 5 - d : 5 + d;
    return QRectF(innerB + QPointF(x, y), v);
}

QRectF OvGraphicsTriangle::hFlipButtonRect() const
{
    const QSizeF f = buttonSize(hFlipButton);
    const qreal d = buttonSize(vFlipButton).height() + buttonSize(closeButton).height() + 10;
    const qreal x = isLeft() ? -f.width() - 5 : 5;
    const qreal y = isBottom() ? -f.height() - 5 - d : 5 + d;
    return QRectF(innerB + QPointF(x, y), f);
}

// Lies over the horizontal leg, between the window's acute corner and the outer tip.
QRectF OvGraphicsTriangle::rotateButtonRect() const
{
    const QSizeF t = buttonSize(rotateButton);
    const qreal x = isLeft() ? 20 : -20 - t.width();
    const qreal y = isBottom() ? 5 : -5 - t.height();
    return QRectF(innerC + QPointF(x, y), t);
}

// A small triangle in the acute corner with two sides of handleSize, one along the leg and one
// along the hypotenuse. At w = 400, h = 300 and a size of 50, the second side is 40 across and 30
// up or down.
QPolygonF OvGraphicsTriangle::horizontalHandle() const
{
    const QRectF r = outline();
    const qreal c = std::hypot(r.width(), r.height());
    const qreal sx = isLeft() ? -1 : 1;
    const qreal sy = isBottom() ? -1 : 1;
    return QPolygonF({outerC, outerC + QPointF(handleSize * sx, 0),
                      outerC + QPointF(handleSize * sx * r.width() / c, handleSize * sy * r.height() / c)});
}

// The counterpart at the end of the vertical leg, where the signs are reversed because the inside
// lies the other way from outerA.
QPolygonF OvGraphicsTriangle::verticalHandle() const
{
    const QRectF r = outline();
    const qreal c = std::hypot(r.width(), r.height());
    const qreal sx = isLeft() ? 1 : -1;
    const qreal sy = isBottom() ? 1 : -1;
    return QPolygonF({outerA, outerA + QPointF(0, handleSize * sy),
                      outerA + QPointF(handleSize * sx * r.width() / c, handleSize * sy * r.height() / c)});
}

QCursor OvGraphicsTriangle::flipCursor() const
{
    return Qt::ArrowCursor;
}

// Stores cursors for the two leg directions as they appear in the scene. Flips and resizes keep
// these directions, but a rotation changes them, so this must run again after one.
void OvGraphicsTriangle::updateResizeCursor()
{
    const QRectF r = outline();
    mResizeCursorHorizontal = turnedResizeCursor(QLineF(mapToScene(r.topLeft()), mapToScene(r.topRight())));
    mResizeCursorVertical = turnedResizeCursor(QLineF(mapToScene(r.topLeft()), mapToScene(r.bottomLeft())));
}

QPainterPath OvGraphicsTriangle::shape() const
{
    // The frame only: a press in the window reaches the items below.
    QPainterPath frame;
    frame.setFillRule(Qt::OddEvenFill);
    // addPolygon() does not close its subpath, so the first corner is repeated. The area inside
    // both outlines is crossed twice and falls out under the odd-even rule.
    frame.addPolygon(QPolygonF({outerA, outerB, outerC, outerA}));
    frame.addPolygon(QPolygonF({innerA, innerB, innerC, innerA}));
    return frame;
}

void OvGraphicsTriangle::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(Qt::NoPen);
    // Each side is a band between its outer and inner edge, shaded inwards. For the legs only the
    // coordinate across the band matters, hence the zeros; the slanted side needs the stored foot
    // point.
    fillBand(painter, QPolygonF({outerA, innerA, innerB, outerB}), middleFillColor(), fillColor(),
             QPointF(outerA.x(), 0), QPointF(innerA.x(), 0));
    fillBand(painter, QPolygonF({outerB, innerB, innerC, outerC}), middleFillColor(), fillColor(),
             QPointF(0, outerB.y()), QPointF(0, innerB.y()));
    fillBand(painter, QPolygonF({outerC, innerC, innerA, outerA}), middleFillColor(), fillColor(),
             hypotenuseGradientStart, innerC);

    // The last band's gradient is still set and would fill both outlines without this.
    painter->setBrush(Qt::NoBrush);
    painter->setPen(drawColor());
    painter->drawPolygon(QPolygonF({outerA, outerB, outerC}));
    painter->drawPolygon(QPolygonF({innerA, innerB, innerC}));
    paintGraduations(painter);

    const OvBoardServices *board = OvBoardServices::instance();
    const qreal scale = board->systemScaleFactor() * board->currentZoom();
    // At a combined scale of 2 the buttons are drawn at half size and so look the same on the
    // screen. A scale of zero or less falls back to 1 and avoids the division.
    antiScaleRatio = scale > 0 ? 1 / scale : 1.0;
    const QTransform buttonScale = QTransform::fromScale(antiScaleRatio, antiScaleRatio);
    const auto place = [&buttonScale](QGraphicsSvgItem *button, const QRectF &where) {
        button->setTransform(buttonScale);
        button->setPos(where.topLeft());
    };
    place(closeButton, closeButtonRect());
    place(hFlipButton, hFlipButtonRect());
    place(vFlipButton, vFlipButtonRect());
    place(rotateButton, rotateButtonRect());

    // A press clears showButtons, so during a resize only the handle being dragged is painted.
    if (showButtons || resizingHorizontally || resizingVertically) {
        painter->setBrush(QColor(0, 0, 0, 255));
        if (showButtons || resizingHorizontally)
            painter->drawPolygon(horizontalHandle());
        if (showButtons || resizingVertically)
            painter->drawPolygon(verticalHandle());
    }
}

void OvGraphicsTriangle::paintGraduations(QPainter *painter)
{
    painter->save();
    painter->setFont(font());
    const QFontMetricsF metrics(painter->font());
    const QPointF c = rotationCenter();
    const QRectF r = outline();
    // Ticks run from the right angle towards the acute end and point into the triangle, so both
    // signs follow the orientation.
    const int sx = isLeft() ? 1 : -1;
    const int sy = isBottom() ? 1 : -1;
    // The acute end of the horizontal leg.
    const QPointF acute = orientation == BottomLeft    ? r.bottomRight()
                          : orientation == BottomRight ? r.bottomLeft()
                          : orientation == TopLeft     ? r.topRight()
                                                       : r.topLeft();
    const qreal labelGap = 5 + OvGeometryUtils::centimeterGraduationHeight;
    for (int mm = 0; mm < (r.width() - leftEdgeMargin - roundingRadius) / pixelsPerMillimeter; ++mm) {
        const int x = int(c.x() + pixelsPerMillimeter * sx * mm);
        const int t = graduationHeight(mm);
        const qreal d = QLineF(QPointF(x, c.y()), acute).length();
        // The triangle's height above the tick: no tick where it is too thin.
        const qreal f = d * r.height() / r.width();
        if (f < t + 5)
            break;
        painter->drawLine(x, int(c.y()), x, int(c.y() - t * sy));
        if (mm % OvGeometryUtils::millimetersPerCentimeter != 0)
            continue;
        const QString label = QString("%1").arg(mm / OvGeometryUtils::millimetersPerCentimeter);
        const qreal tw = metrics.horizontalAdvance(label);
        const qreal th = metrics.tightBoundingRect(label).height();
        // Only the label is dropped here; ticks carry on while they still fit. A tick of 20 with a
        // label 10 high and 8 wide needs 43 units.
        if (f < t + th + tw + 5)
            continue;
        const qreal y = isBottom() ? int(c.y() - labelGap - th) : int(c.y() + labelGap);
        painter->drawText(QRectF(x - tw / 2, y, tw, th), Qt::AlignVCenter, label);
    }
    painter->restore();
}

QPointF OvGraphicsTriangle::edgePoint(const QPointF &scenePoint, qreal width) const
{
    const QRectF r = outline();
    QPointF q = mapFromScene(scenePoint);
    // Half the stroke width outside the leg, so that the side of the stroke touches it: a stroke 4
    // wide below a leg at y = 400 runs at y = 402.
    q.setY(isBottom() ? r.y() + r.height() + width / 2 : r.y() - width / 2);
    // Keeps the stroke inside both ends. qBound() needs its lower limit not to exceed the upper,
    // so the triangle must stay at least two margins wide.
    q.setX(qBound(r.x() + leftEdgeMargin, q.x(), r.x() + r.width() - leftEdgeMargin));
    return mapToScene(q);
}

void OvGraphicsTriangle::StartLine(const QPointF &scenePoint, qreal width)
{
    drawAlongEdge(scenePoint, edgePoint(scenePoint, width), width, true);
}

void OvGraphicsTriangle::DrawLine(const QPointF &scenePoint, qreal width)
{
    drawAlongEdge(scenePoint, edgePoint(scenePoint, width), width, false);
}

void OvGraphicsTriangle::EndLine()
{
}

QVariant OvGraphicsTriangle::itemChange(GraphicsItemChange change, const QVariant &value)
{
    toolItemChanged(change, isVisible());
    return QGraphicsPolygonItem::itemChange(change, value);
}

void OvGraphicsTriangle::setButtonsVisible(bool visible)
{
    closeButton->setVisible(visible);
    hFlipButton->setVisible(visible);
    vFlipButton->setVisible(visible);
    rotateButton->setVisible(visible);
}

// Tests the handles before the buttons, as mousePressEvent() does, so the cursor announces what a
// press would start.
void OvGraphicsTriangle::updateSelectorCursor(const QPointF &pos)
{
    const QPoint at = pos.toPoint();
    if (horizontalHandle().containsPoint(at, Qt::OddEvenFill))
        setCursor(mResizeCursorHorizontal);
    else if (verticalHandle().containsPoint(at, Qt::OddEvenFill))
        setCursor(mResizeCursorVertical);
    else if (closeButtonRect().contains(pos))
        setCursor(closeCursor());
    else if (hFlipButtonRect().contains(pos) || vFlipButtonRect().contains(pos))
        setCursor(flipCursor());
    else if (rotateButtonRect().contains(pos))
        setCursor(rotateCursor());
    else
        setCursor(moveCursor());
}

void OvGraphicsTriangle::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    const int user = userAtSceneX(event->scenePos().x());
    const int tool = stylusToolOf(user);
    if (tool == OvStylusTool::Selector) {
        closeButton->setParentItem(this);
        showButtons = true;
        setButtonsVisible(true);
        updateSelectorCursor(event->pos());
        event->accept();
        update();
    } else if (takeDrawingToolHover(user, tool)) {
        event->accept();
    }
}

void OvGraphicsTriangle::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const int tool = stylusToolOf(userAtSceneX(event->scenePos().x()));
    if (tool == OvStylusTool::Selector) {
        // The release sets showButtons but does not show the button items itself; this call does
        // so on the next hover move.
        setButtonsVisible(showButtons);
        updateSelectorCursor(event->pos());
        event->accept();
    } else if (OvDrawingController::isDrawingTool(tool)) {
        event->accept();
    }
}

void OvGraphicsTriangle::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    // Clearing the flags ends any drag, so a later move event cannot go on with it.
    resizingHorizontally = resizingVertically = rotating = false;
    showButtons = false;
    setCursor(closeCursor());
    setButtonsVisible(false);
    releaseActiveRuler();
    event->accept();
    update();
}

void OvGraphicsTriangle::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Each resize step is computed from this rectangle and the press point, not from the step
    // before. Going past the minimum size and back therefore loses nothing.
    pressRect = outline().toRect();
    // Item coordinates, so that a drag follows the pointer at any zoom.
    pressPoint = event->pos();
    const QPoint at = event->pos().toPoint();
    if (horizontalHandle().containsPoint(at, Qt::OddEvenFill)) {
        resizingHorizontally = true;
        event->accept();
    } else if (verticalHandle().containsPoint(at, Qt::OddEvenFill)) {
        resizingVertically = true;
        event->accept();
    } else if (rotateButtonRect().contains(event->pos())) {
        rotating = true;
        event->accept();
    } else {
        QGraphicsPolygonItem::mousePressEvent(event);
    }
    // Makes paint() drop the handles that are not in use; only the rotate button may stay, and
    // only for a rotation.
    showButtons = false;
    closeButton->hide();
    hFlipButton->hide();
    vFlipButton->hide();
    rotateButton->setVisible(rotating);
    update();
}

void OvGraphicsTriangle::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!resizingHorizontally && !resizingVertically && !rotating) {
        QGraphicsPolygonItem::mouseMoveEvent(event);
        return;
    }
    const QPointF p = event->pos();
    const int l = pressRect.left(), t = pressRect.top(), w = pressRect.width(), h = pressRect.height();
    if (resizingHorizontally) {
        // Positive means wider on either side. The right-angle end stays fixed: for a right
        // orientation at l = 0, w = 800, a drag from x = 0 to -50 gives dx = 50 and a rectangle
        // from -50 that still ends at 800.
        qreal dx = isLeft() ? p.x() - pressPoint.x() : pressPoint.x() - p.x();
        // Limits the step so that the width ends exactly at the minimum: from 300 with a minimum
        // of 200, a step of -150 becomes -100.
        if (w + dx < minWidth)
            dx = minWidth - w;
        setRect(isLeft() ? QRectF(l, t, w + dx, h) : QRectF(l - dx, t, w + dx, h), orientation);
    } else if (resizingVertically) {
        // Positive means taller. The horizontal leg stays in place and the far end of the vertical
        // leg moves, so a bottom orientation shifts the top by -dy.
        qreal dy = isBottom() ? pressPoint.y() - p.y() : p.y() - pressPoint.y();
        if (h + dy < minHeight)
            dy = minHeight - h;
        setRect(isBottom() ? QRectF(l, t - dy, w, h + dy) : QRectF(l, t, w, h + dy), orientation);
    } else {
        const QLineF now(rotationCenter(), p);
        // Uses the previous event and not the press point, because each step turns the item and
        // with it the coordinates the press point was taken in.
        const QLineF before(rotationCenter(), event->lastPos());
        rotateAroundCenter(now.angleTo(before));
    }
    event->accept();
}

void OvGraphicsTriangle::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (resizingHorizontally || resizingVertically || rotating) {
        if (rotating)
            updateResizeCursor();
        resizingHorizontally = resizingVertically = rotating = false;
        event->accept();
    } else if (closeButtonRect().contains(event->pos())) {
        closeTool();
        event->accept();
    } else if (hFlipButtonRect().contains(event->pos())) {
        // Indexed by the current orientation: left and right swap while top and bottom stay, so
        // BottomLeft becomes BottomRight. Pressing twice restores the start.
        static const Orientation flipped[] = {BottomRight, BottomLeft, TopRight, TopLeft};
        setOrientation(flipped[orientation]);
        event->accept();
    } else if (vFlipButtonRect().contains(event->pos())) {
        // The same scheme with top and bottom swapped. Both tables depend on the order of the
        // enumeration.
        static const Orientation flipped[] = {TopLeft, TopRight, BottomLeft, BottomRight};
        setOrientation(flipped[orientation]);
        event->accept();
    } else {
        QGraphicsPolygonItem::mouseReleaseEvent(event);
    }
    showButtons = true;
    update();
    // Also runs after closeTool(), so closing must leave this object alive until the handler
    // returns.
    markPageModified();
}
