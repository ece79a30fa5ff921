/*
 * Draws and handles a right-angled set square with a centimetre scale along its hypotenuse, a
 * degree scale around the hypotenuse's middle and a marker that reads an angle. Three corner
 * points in item coordinates carry the geometry; layoutFromRect derives them, then places the
 * buttons and rebuilds the outline, so these stay in step. A mouse press picks one drag mode,
 * moves apply it and the release ends it. Under a drawing tool the square becomes the active ruler
 * and strokes are pulled onto the hypotenuse.
 */
#include "tools/OvGraphicsAristo.h"

#include "app/OvGeometryUtils.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSvgItem>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

const QRectF defaultRect(0, 0, 800, 500);
constexpr int rightAngle = 90;
constexpr int labelStep = 10;
// No degree tick this close to either end of the scale, where the legs meet the hypotenuse.
constexpr int scaleEndGap = 5;
constexpr int buttonGap = 3;
// The resize button's distance inwards from the end of the hypotenuse.
constexpr qreal resizeInset = 100;

QSizeF sizeOf(const QGraphicsSvgItem *button)
{
    return button->boundingRect().size();
}

// Keeps the sign and drops full turns: 370 gives 10, -30 stays -30, and 360 gives 0.
qreal withoutTurns(qreal degrees)
{
    return degrees - 360 * std::trunc(degrees / 360);
}

} // namespace

OvGraphicsAristo::OvGraphicsAristo()
{
    // The outline is the item's extent: no pen widens it.
    setPen(Qt::NoPen);
    flipButton = addControlButton(QStringLiteral(":/images/vflipTool.svg"), this);
    resizeButton = addControlButton(QStringLiteral(":/images/resizeTool.svg"), this);
    rotateButton = addControlButton(QStringLiteral(":/images/rotateTool.svg"), this);
    markerButton = addControlButton(QStringLiteral(":/images/angleMarker.svg"), this);
    // The marker is part of the measurement: shown at all times, on the display screen too.
    markerButton->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    markerButton->setVisible(true);
    // This creates the close button, which setOrientation places with the other buttons, so the
    // layout has to come last. That first setOrientation also mirrors the marker's initial angle.
    create(*this);
    setOrientation(ApexUp);
}

OvGraphicsAristo::~OvGraphicsAristo()
{
    // Before the item part goes: no controller may hand ink to a half-deleted tool.
    releaseActiveRuler();
}

OvItem *OvGraphicsAristo::deepCopy() const
{
    auto *copy = new OvGraphicsAristo;
    copyItemParameters(copy);
    return copy;
}

// Fields are assigned directly, not through setOrientation, which would mirror the marker angle
// again. A copy of another type is left as it is.
void OvGraphicsAristo::copyItemParameters(OvItem *copy) const
{
    auto *aristo = dynamic_cast<OvGraphicsAristo *>(copy);
    if (!aristo)
        return;
    aristo->setPos(pos());
    aristo->setTransform(transform());
    // The copy takes the size and the marker too, so it shows what the original shows.
    aristo->orientation = orientation;
    aristo->mPointA = mPointA;
    aristo->mPointB = mPointB;
    aristo->mPointC = mPointC;
    aristo->mRotationAngle = mRotationAngle;
    aristo->mMarkerAngle = mMarkerAngle;
    aristo->updateButtonPositions();
    aristo->setPath(aristo->buildOutline());
}

void OvGraphicsAristo::setOrientation(Orientation newOrientation)
{
    // Mirrored, the marker keeps the angle it shows.
    mMarkerAngle = 360 - mMarkerAngle;
    // The first call has no outline to measure and starts from 800 by 500. Later calls reuse the
    // current extent, bumps included.
    const QRectF r = orientation == Unset ? defaultRect : boundingRect();
    orientation = newOrientation;
    layoutFromRect(r);
}

void OvGraphicsAristo::layoutFromRect(const QRectF &r)
{
    // The apex lies half a width from the hypotenuse, which makes its angle a right one. Apex up,
    // the default rectangle gives C (400, 0), A (0, 400) and B (800, 400). The height matters only
    // through the bottom edge, with the apex down; while the orientation is Unset the points stay
    // as they are.
    const qreal w = r.width();
    if (orientation == ApexDown) {
        mPointC = QPointF(r.center().x(), r.bottom());
        mPointA = QPointF(r.left(), r.bottom() - w / 2);
        mPointB = QPointF(r.right(), r.bottom() - w / 2);
    } else if (orientation == ApexUp) {
        mPointC = QPointF(r.center().x(), r.top());
        mPointA = QPointF(r.left(), r.top() + w / 2);
        mPointB = QPointF(r.right(), r.top() + w / 2);
    }
    updateButtonPositions();
    setPath(buildOutline());
}

qreal OvGraphicsAristo::radius() const
{
    // A hypotenuse of 800 gives 430. The degree ticks start at half of this, 215 from the centre.
    return QLineF(mPointA, mPointB).length() * 9 / 16 - 20;
}

QPointF OvGraphicsAristo::rotationCenter() const
{
    // The middle of the hypotenuse is the zero of the straight scale, the centre of the degree
    // scale and the origin of the button rectangles.
    return (mPointA + mPointB) / 2;
}

QRectF OvGraphicsAristo::flipButtonRect() const
{
    const QSizeF s = sizeOf(flipButton);
    // Like the other button rectangles, this one is relative to the rotation centre:
    // updateButtonPositions adds the centre and hitTest subtracts it.
    return QRectF(-s.width() / 2, apexSide() * (radius() / 4), s.width(), s.height());
}

QRectF OvGraphicsAristo::rotateButtonRect() const
{
    const QSizeF s = sizeOf(rotateButton);
    // Continues the column after the flip button and a gap of 3; closeButtonRect repeats the sum
    // with one button more, so a change here belongs there too.
    const qreal y = radius() / 4 + sizeOf(flipButton).height() + buttonGap;
    return QRectF(-s.width() / 2, apexSide() * y, s.width(), s.height());
}

QRectF OvGraphicsAristo::closeButtonRect() const
{
    const QSizeF s = sizeOf(closeButton);
    const qreal y =
        radius() / 4 + sizeOf(flipButton).height() + buttonGap + sizeOf(rotateButton).height() + buttonGap;
    return QRectF(-s.width() / 2, apexSide() * y, s.width(), s.height());
}

QRectF OvGraphicsAristo::resizeButtonRect() const
{
    const QSizeF s = sizeOf(resizeButton);
    // For the default size B lies 400 right of the centre, so the button is centred at 300, half
    // above and half below the hypotenuse.
    return QRectF((mPointB - rotationCenter()).x() - resizeInset - s.width() / 2, -s.height() / 2, s.width(),
                  s.height());
}

QRectF OvGraphicsAristo::markerButtonRect() const
{
    const QSizeF s = sizeOf(markerButton);
    // The rectangle at marker angle 0, its right side where the degree ticks begin. Users of it
    // apply the turn themselves.
    return QRectF(radius() / 2 - s.width(), -s.height() / 2, s.width(), s.height());
}

void OvGraphicsAristo::updateButtonPositions()
{
    const QPointF c = rotationCenter();
    closeButton->setPos(closeButtonRect().topLeft() + c);
    flipButton->setPos(flipButtonRect().topLeft() + c);
    rotateButton->setPos(rotateButtonRect().topLeft() + c);
    resizeButton->setPos(resizeButtonRect().topLeft() + c);
    markerButton->setPos(markerButtonRect().topLeft() + c);
}

QTransform OvGraphicsAristo::markerTurn() const
{
    // Apex up, one end of the marker's range is 360, which becomes an exact turn of 0 here.
    return QTransform().rotate(orientation == ApexDown ? mMarkerAngle : withoutTurns(mMarkerAngle));
}

QPainterPath OvGraphicsAristo::buildOutline() const
{
    const QPointF c = rotationCenter();
    const QPolygonF triangle({mPointA, mPointB, mPointC});
    const QTransform turn = markerTurn();
    const QRectF marker = markerButtonRect();
    // Picks the marker corner that enters the triangle last as the marker swings in from the
    // nearer end of the scale. While that corner is outside, the marker still sticks out and the
    // outline needs a bump to cover it.
    const bool topCorner = (orientation == ApexDown && mMarkerAngle < 90) || (orientation == ApexUp && mMarkerAngle < 270);
    const QPointF corner = topCorner ? marker.topLeft() : marker.bottomLeft();
    const bool inside = triangle.containsPoint(turn.map(corner) + c, Qt::OddEvenFill);
    const QRectF mr = turn.mapRect(marker).translated(c);
    const QRectF rr = resizeButtonRect().translated(c);
    const qreal y = mPointA.y();
    // The bumps stand out of the hypotenuse on the side away from the apex.
    const auto outerEdge = [this](const QRectF &r) { return orientation == ApexUp ? r.bottom() : r.top(); };

    QPainterPath path(mPointA);
    // With the marker inside, this point and the next one lie on the hypotenuse, so the edge stays
    // straight.
    path.lineTo(mr.left(), y);
    if (!inside) {
        path.lineTo(mr.left(), outerEdge(mr));
        path.lineTo(mr.right(), outerEdge(mr));
    }
    path.lineTo(mr.right(), y);
    path.lineTo(rr.left(), y);
    // The resize button straddles the hypotenuse at any marker angle, so its bump is
    // unconditional.
    path.lineTo(rr.left(), outerEdge(rr));
    path.lineTo(rr.right(), outerEdge(rr));
    path.lineTo(rr.right(), y);
    path.lineTo(mPointB);
    path.lineTo(mPointC);
    path.lineTo(mPointA);
    return path;
}

OvGraphicsAristo::Zone OvGraphicsAristo::hitTest(const QPointF &pos) const
{
    const QPointF p = pos - rotationCenter();
    // Turning the point back by the marker's angle lets the upright rectangle be used: at 90
    // degrees, (0, 210) becomes (210, 0). The first match wins where rectangles overlap, and
    // visibility is not considered, so a hidden button still counts as hit.
    const QPointF q = QTransform().rotate(-mMarkerAngle).map(p);
    if (resizeButtonRect().contains(p))
        return ResizeButton;
    if (closeButtonRect().contains(p))
        return CloseButton;
    if (rotateButtonRect().contains(p))
        return RotateButton;
    if (markerButtonRect().contains(q))
        return MarkerButton;
    if (flipButtonRect().contains(p))
        return FlipButton;
    return NoButton;
}

OvGraphicsScene *OvGraphicsAristo::scene()
{
    // Null when the item is in no scene or in one of another type.
    return qobject_cast<OvGraphicsScene *>(QGraphicsPathItem::scene());
}

void OvGraphicsAristo::rotateAroundCenter(qreal angle)
{
    turnAboutRotationCenter(angle);
    mRotationAngle += angle;
}

void OvGraphicsAristo::scaleAroundCenter(qreal factor)
{
    prepareGeometryChange();
    // Combined transforms act on a point in reverse order of these calls. With centre (400, 400)
    // and factor 2, (500, 400) goes to (100, 0), (200, 0) and then (600, 400), while the centre
    // stays put.
    const QPointF c = rotationCenter();
    setTransform(QTransform::fromTranslate(c.x(), c.y()), true);
    setTransform(QTransform::fromScale(factor, factor), true);
    setTransform(QTransform::fromTranslate(-c.x(), -c.y()), true);
}

QString OvGraphicsAristo::angleText() const
{
    // A marker at 45 with the apex down and at 315 with the apex up both read 45.0°, which is why
    // a flip can mirror the stored angle.
    const qreal shown = orientation == ApexDown ? mMarkerAngle : 360 - mMarkerAngle;
    return QString("%1°").arg(shown, 0, 'f', 1, QLatin1Char(' '));
}

void OvGraphicsAristo::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Just the triangle is filled; the bumps of the outline are there for the buttons. The scales
    // and the marker follow so that they lie on top of the body.
    painter->setBrush(bodyGradient(boundingRect().center(), radius()));
    painter->setPen(drawColor());
    painter->drawPolygon(QPolygonF({mPointA, mPointB, mPointC}), Qt::OddEvenFill);
    paintGraduations(painter);
    paintMarker(painter);
}

void OvGraphicsAristo::paintGraduations(QPainter *painter)
{
    paintStraightScale(painter);
    paintDegreeScale(painter);
}

void OvGraphicsAristo::paintStraightScale(QPainter *painter)
{
    painter->save();
    painter->setFont(font());
    const QFontMetricsF metrics(painter->font());
    const QPointF c = rotationCenter();
    const QRectF bounds = boundingRect();
    const qreal ppm = pixelsPerMillimeter;
    const QLineF leg(mPointA, mPointC);
    // Counts millimetres from the middle outwards. At 800 wide and 4 pixels per millimetre the
    // limit is 385 / 4 = 96.25, so the last tick is 96.
    for (int i = 0; i < (bounds.width() / 2 - leftEdgeMargin - roundingRadius) / ppm; ++i) {
        // Ticks grow towards the apex, which is downwards for ApexDown.
        const int t = orientation == ApexDown ? graduationHeight(i) : -graduationHeight(i);
        const int right = int(c.x() + i * ppm), left = int(c.x() - i * ppm);
        painter->drawLine(right, int(c.y()), right, int(c.y() + t));
        // The zero tick is shared by both halves and drawn once.
        if (i > 0)
            painter->drawLine(left, int(c.y()), left, int(c.y() + t));
        if (i % OvGeometryUtils::millimetersPerCentimeter != 0 || orientation == Unset)
            continue;
        const QString label = QString("%1").arg(i / OvGeometryUtils::millimetersPerCentimeter);
        const qreal tw = metrics.horizontalAdvance(label);
        // The scale is symmetric, so testing the right label settles the left one as well.
        if (c.x() + i * ppm + tw / 2 >= bounds.right())
            continue;
        const qreal th = metrics.tightBoundingRect(label).height() + 5;
        const qreal labelGap = 5 + OvGeometryUtils::centimeterGraduationHeight;
        const qreal y = orientation == ApexDown ? mPointA.y() + labelGap : mPointA.y() - labelGap + t;
        // No label where the leg cuts through its place near the ends.
        const qreal reach = orientation == ApexDown ? y + th : y - th;
        bool crossed = false;
        // Checks both sides of the left label's box, from the hypotenuse to its far end, against
        // the left leg. By symmetry a hit drops the right label too.
        for (qreal x : {c.x() - i * ppm - tw / 2, c.x() - i * ppm + tw / 2}) {
            QPointF at;
            crossed = crossed || QLineF(x, c.y(), x, reach).intersects(leg, &at) == QLineF::BoundedIntersection;
        }
        if (crossed)
            continue;
        painter->drawText(QRectF(c.x() + i * ppm - tw / 2, y, tw, th), Qt::AlignVCenter, label);
        if (i > 0)
            painter->drawText(QRectF(c.x() - i * ppm - tw / 2, y, tw, th), Qt::AlignVCenter, label);
    }
    painter->restore();
}

void OvGraphicsAristo::paintDegreeScale(QPainter *painter)
{
    painter->save();
    const QFont big = painter->font();
    QFont small = big;
    small.setPointSizeF(big.pointSizeF() / 1.5);
    const QFontMetrics metrics(small);
    const QPointF c = rotationCenter();
    const qreal r = radius();
    for (int i = 1; i < mSpan; ++i) {
        const int t = graduationHeight(i);
        const qreal radians = qDegreesToRadians(i + mStartAngle);
        const qreal co = std::cos(radians);
        // The sign of the direction goes into si, so the same at() serves both orientations: at 90
        // degrees a distance of 215 lands 215 below the centre with the apex down and 215 above it
        // with the apex up.
        const qreal si = orientation == ApexDown ? -std::sin(radians) : std::sin(radians);
        const auto at = [&c, co, si](qreal d) { return c + QPointF(d * co, -d * si); };
        const QLineF tick(at(r / 2), at(r / 2 + t));
        if (i >= scaleEndGap && i <= mSpan - scaleEndGap)
            painter->drawLine(tick);
        const QLineF leg = i < rightAngle ? QLineF(mPointB, mPointC) : QLineF(mPointA, mPointC);
        QPointF p;
        // Unbounded means the lines cross outside at least one of the segments, normally because
        // the tick ends before the leg; p is then the crossing point. A tick that itself cuts the
        // leg gets no second mark there.
        const bool meetsLeg = tick.intersects(leg, &p) == QLineF::UnboundedIntersection;
        if (i % labelStep == 0) {
            const QString label = QString("%1").arg(i);
            const int tw = metrics.horizontalAdvance(label), th = metrics.height();
            painter->save();
            painter->setFont(small);
            painter->translate(at(r / 2 + 1.5 * t));
            // Turns the digits so that their tops face the centre: 90 is upright with the apex
            // down and turned by half a circle with the apex up.
            painter->rotate((orientation == ApexDown ? i : -i) - rightAngle);
            painter->drawText(QRect(-tw / 2, -th / 2, tw, th), Qt::AlignCenter, label);
            painter->restore();
            // Every tenth degree gets a line from behind its label out to the leg; the other
            // degrees get a short tick at the leg, pointing inwards.
            if (meetsLeg)
                painter->drawLine(QLineF(c.x() + (r / 2 + 1.5 * t + tw / 2.0) * co,
                                         c.y() - (r / 2 + 1.5 * t + th / 2.0) * si, p.x(), p.y()));
        } else if (meetsLeg) {
            painter->drawLine(QLineF(p.x() - 1.5 * t * co, p.y() + 1.5 * t * si, p.x(), p.y()));
        }
    }
    painter->restore();
}

void OvGraphicsAristo::paintMarker(QPainter *painter)
{
    const QPointF c = rotationCenter();
    const qreal r = radius();
    // The button's own origin is this corner, so the centre of the tool lies at minus the corner
    // in button coordinates and the turn is made about that point. The transform replaces the
    // former one, so repeated paints do not add up.
    const QPointF corner = markerButtonRect().topLeft();
    QTransform turn;
    turn.translate(-corner.x(), -corner.y());
    turn.rotate(mMarkerAngle);
    turn.translate(corner.x(), corner.y());
    markerButton->setTransform(turn);

    const qreal radians = qDegreesToRadians(mMarkerAngle);
    // Apex up, 360 becomes 0 and selects the right leg, as 270 to 359 do; 180 selects the left
    // leg. Apex down, the change comes at 90.
    const int whole = int(mMarkerAngle) % 360;
    QPointF legEnd;
    if (orientation == ApexDown)
        legEnd = whole < rightAngle ? mPointB : mPointA;
    else
        legEnd = whole > 0 && whole < 270 ? mPointA : mPointB;
    QPointF meets;
    // The ray is one unit long and serves as a direction: any crossing of the extended lines is
    // accepted, and nothing is drawn if they are parallel.
    const QLineF ray(c, c + QPointF(std::cos(radians), std::sin(radians)));
    if (ray.intersects(QLineF(legEnd, mPointC), &meets) != QLineF::NoIntersection)
        painter->drawLine(QLineF(meets, c));

    const QString text = angleText();
    const QFontMetricsF metrics(painter->font());
    const qreal tw = metrics.horizontalAdvance(text), th = metrics.height();
    // The reading stands an eighth of the radius from the hypotenuse on the apex side, 53.75 for
    // the default size, and is shifted left by as much.
    const qreal y = orientation == ApexDown ? c.y() + r / 8 : c.y() - r / 8;
    painter->drawText(QRect(int(c.x() - tw / 2 - r / 8), int(y - th / 2), int(tw), int(th)), Qt::AlignCenter, text);
}

QPointF OvGraphicsAristo::edgePoint(const QPointF &scenePoint) const
{
    const QRectF bounds = boundingRect();
    QPointF q = mapFromScene(scenePoint);
    // Clamping happens in item coordinates, so it holds for a turned or scaled tool. On a tool
    // from 0 to 800 a pointer at 850 draws at 790, and ink stays 10 units clear of both ends.
    q.setX(qBound(bounds.left() + leftEdgeMargin, q.x(), bounds.left() + bounds.width() - leftEdgeMargin));
    q.setY(rotationCenter().y());
    return mapToScene(q);
}

void OvGraphicsAristo::StartLine(const QPointF &scenePoint, qreal width)
{
    // The raw pointer position goes along with the edge point because it decides which user is
    // drawing.
    drawAlongEdge(scenePoint, edgePoint(scenePoint), width, true);
}

void OvGraphicsAristo::DrawLine(const QPointF &scenePoint, qreal width)
{
    drawAlongEdge(scenePoint, edgePoint(scenePoint), width, false);
}

void OvGraphicsAristo::EndLine()
{
}

QVariant OvGraphicsAristo::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // ItemVisibleHasChanged comes after the change, so isVisible() already tells the new state.
    toolItemChanged(change, isVisible());
    return QGraphicsPathItem::itemChange(change, value);
}

void OvGraphicsAristo::setButtonsVisible(bool visible)
{
    // The marker button is left out because it stays visible without hovering.
    for (QGraphicsSvgItem *button : {flipButton, rotateButton, resizeButton, closeButton})
        button->setVisible(visible);
}

void OvGraphicsAristo::updateSelectorCursor(const QPointF &pos)
{
    switch (hitTest(pos)) {
    case RotateButton:
        setCursor(rotateCursor());
        break;
    case CloseButton:
        setCursor(closeCursor());
        break;
    case NoButton:
        setCursor(moveCursor());
        break;
    default:
        setCursor(Qt::ArrowCursor);
        break;
    }
}

void OvGraphicsAristo::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    const int user = userAtSceneX(event->scenePos().x());
    const int tool = stylusToolOf(user);
    if (tool == OvStylusTool::Selector) {
        showButtons = true;
        setButtonsVisible(true);
        updateSelectorCursor(event->pos());
        event->accept();
        update();
    } else if (takeDrawingToolHover(user, tool)) {
        event->accept();
    }
}

void OvGraphicsAristo::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const int tool = stylusToolOf(userAtSceneX(event->scenePos().x()));
    if (tool == OvStylusTool::Selector) {
        // Repeated from the enter event: choosing the selector while the pointer is already over
        // the tool brings no new enter.
        showButtons = true;
        setButtonsVisible(true);
        updateSelectorCursor(event->pos());
        event->accept();
    } else if (OvDrawingController::isDrawingTool(tool)) {
        event->accept();
    }
}

void OvGraphicsAristo::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    showButtons = false;
    setCursor(Qt::ArrowCursor);
    setButtonsVisible(false);
    // Off the tool the user draws freehand again.
    releaseActiveRuler();
    event->accept();
    update();
}

void OvGraphicsAristo::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    switch (hitTest(event->pos())) {
    case ResizeButton:
        resizing = true;
        event->accept();
        break;
    case RotateButton:
        rotating = true;
        event->accept();
        break;
    case MarkerButton:
        marking = true;
        event->accept();
        break;
    default:
        // Closing and flipping wait for the release, so a press on those buttons begins an
        // ordinary move of the item like a press on the body.
        QGraphicsPathItem::mousePressEvent(event);
        break;
    }
    showButtons = false;
    flipButton->hide();
    closeButton->hide();
    // During a drag only the button in use stays visible beside the marker.
    rotateButton->setVisible(rotating);
    resizeButton->setVisible(resizing);
    update();
}

void OvGraphicsAristo::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!marking && !resizing && !rotating) {
        QGraphicsPathItem::mouseMoveEvent(event);
        return;
    }
    const QPointF c = rotationCenter();
    // The angle from the current to the last position, counterclockwise from 0 up to 360, equals
    // the clockwise turn just made. A step of 2 degrees back therefore comes as 358, which turns
    // the item the same way.
    const qreal d = QLineF(c, event->pos()).angleTo(QLineF(c, event->lastPos()));
    if (rotating) {
        rotateAroundCenter(d);
    } else if (resizing) {
        const QRectF r = boundingRect();
        // Limits the shrinking so that the width does not fall below minWidth. Width and height
        // grow by the same amount with the top left corner of the rectangle fixed; 40 to the right
        // makes 800 into 840.
        const qreal dx = std::max(event->pos().x() - event->lastPos().x(), minWidth - r.width());
        layoutFromRect(QRectF(r.topLeft(), QSizeF(r.width() + dx, r.height() + dx)));
    } else {
        // Apex down, 0 and a step back of 5 give 355, which snaps to 0, and 185 snaps to 180. Apex
        // up, 360 and a step of 5 give 5, which snaps to 360, and 175 snaps to 180.
        qreal m = withoutTurns(mMarkerAngle + d);
        // The marker stays on the scale's half and snaps to the nearer end past it.
        if (orientation == ApexDown) {
            if (m >= 270)
                m = 0;
            else if (m > 180)
                m = 180;
        } else {
            if (m < 90)
                m = 360;
            else if (m < 180)
                m = 180;
        }
        mMarkerAngle = m;
        update();
    }
    event->accept();
}

void OvGraphicsAristo::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (marking || resizing || rotating) {
        // The marker's bump depends on its angle and is rebuilt once at the end of the drag; a
        // resize has already rebuilt the outline at each move.
        if (marking)
            setPath(buildOutline());
        marking = resizing = rotating = false;
        event->accept();
    } else {
        // The place of the release decides here, not that of the press.
        switch (hitTest(event->pos())) {
        case CloseButton:
            closeTool();
            event->accept();
            break;
        case FlipButton:
            setOrientation(orientation == ApexDown ? ApexUp : ApexDown);
            // The press went to the base class, so the release goes there too and ends the move it
            // began.
            QGraphicsPathItem::mouseReleaseEvent(event);
            break;
        default:
            QGraphicsPathItem::mouseReleaseEvent(event);
            break;
        }
    }
    showButtons = true;
    update();
    // Reached after every release, a plain click and a closing included.
    markPageModified();
}
