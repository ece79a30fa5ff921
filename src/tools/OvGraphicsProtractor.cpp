/*
 * Keeps a protractor as an unturned layout about its centre plus a start angle and a marker angle,
 * and turns that layout wherever it paints, bounds or hit-tests. A press picks a zone with
 * zoneAt(), and that zone decides what the moves and the release do. Resizing goes through the
 * item's transform but turning through the angle fields, so the two treat the last pointer
 * position differently. The buttons are child items placed and shown or hidden while painting, so
 * a change to them needs update().
 */
#include "tools/OvGraphicsProtractor.h"

#include "board/OvBoardServices.h"
#include "board/OvStylusTool.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSvgItem>
#include <QPainter>
#include <QtMath>

#include <cmath>

namespace {

const QRectF defaultRect(-175, -175, 350, 350);
constexpr qreal creationScale = 1.5;
// Beyond this enlargement the buttons would not fit on the diameter side by side.
constexpr qreal collapseCompensation = 15;
constexpr int rightAngle = 90;
constexpr int labelStep = 10;

QPointF towards(qreal degrees)
{
    // Degrees run counter-clockwise from the right; the sine is negated because y grows downwards,
    // so 90 gives (0, -1), straight up.
    const qreal radians = qDegreesToRadians(degrees);
    return QPointF(std::cos(radians), -std::sin(radians));
}

QRectF centredOn(const QPointF &centre, const QSizeF &size)
{
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

void drawCentredText(QPainter *painter, const QPointF &centre, const QString &text)
{
    const QFontMetricsF metrics(painter->font());
    painter->drawText(centredOn(centre, QSizeF(metrics.horizontalAdvance(text), metrics.height())), Qt::AlignTop,
                      text);
}

} // namespace

OvGraphicsProtractor::OvGraphicsProtractor()
    : QGraphicsEllipseItem(defaultRect)
{
    create(*this);
    setCacheMode(DeviceCoordinateCache);
    setStartAngle(0);
    setSpanAngle(int(mSpan * degreeToQtAngleUnit));
    mResetButton = addControlButton(QStringLiteral(":/images/resetTool.svg"), this);
    mResizeButton = addControlButton(QStringLiteral(":/images/resizeTool.svg"), this);
    mMarkerButton = addControlButton(QStringLiteral(":/images/angleMarker.svg"), this);
    // The marker is part of the measurement: the display screen shows it too.
    mMarkerButton->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ToolLayer);
    mRotateButton = addControlButton(QStringLiteral(":/images/rotateTool.svg"), this);
    setTransform(QTransform::fromScale(creationScale, creationScale));
}

OvItem *OvGraphicsProtractor::deepCopy() const
{
    auto *copy = new OvGraphicsProtractor;
    copyItemParameters(copy);
    return copy;
}

void OvGraphicsProtractor::copyItemParameters(OvItem *copy) const
{
    auto *protractor = dynamic_cast<OvGraphicsProtractor *>(copy);
    if (!protractor)
        return;
    protractor->setPos(pos());
    protractor->setRect(rect());
    protractor->setTransform(transform());
    protractor->mMarkerAngle = mMarkerAngle;
    protractor->mSpan = mSpan;
    protractor->setAngle(mStartAngle);
    // The transform carries the enlargement and this factor tells the buttons how much of it came
    // from resizing, so copying one without the other would change the buttons' size on screen.
    protractor->mScaleFactor = mScaleFactor;
}

OvGraphicsScene *OvGraphicsProtractor::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsEllipseItem::scene());
}

void OvGraphicsProtractor::rotateAroundCenter(qreal)
{
    // Turning goes through the start angle, so the scales stay level with the zero graduation.
}

QPointF OvGraphicsProtractor::rotationCenter() const
{
    return rect().topLeft();
}

void OvGraphicsProtractor::setAngle(qreal degrees)
{
    prepareGeometryChange();
    mStartAngle = degrees;
    setStartAngle(int(degrees * degreeToQtAngleUnit));
}

void OvGraphicsProtractor::setMarkerAngle(qreal degrees)
{
    prepareGeometryChange();
    mMarkerAngle = degrees;
}

qreal OvGraphicsProtractor::radius() const
{
    // The drawn scale stops 20 units inside the ellipse's rectangle: the default height of 350
    // gives 175 - 20 = 155.
    return rect().height() / 2 - 20;
}

qreal OvGraphicsProtractor::viewCompensation() const
{
    const OvBoardServices *board = OvBoardServices::instance();
    const qreal scale = board->systemScaleFactor() * mScaleFactor * board->currentZoom();
    // The inverse of the enlargement, so that a button multiplied by it keeps its size on screen:
    // at zoom 0.5 with the other factors at 1 it is 2. A zero or negative product gives 1 instead
    // of a division by zero.
    return scale > 0 ? 1 / scale : 1.0;
}

QSizeF OvGraphicsProtractor::buttonUnit() const
{
    const QSizeF image = closeButton->boundingRect().size();
    const qreal w = radius() / 10;
    // A button is a tenth of the radius wide and keeps the proportions of the close image; an
    // image without width gives a square.
    return QSizeF(w, image.width() > 0 ? radius() * image.height() / (image.width() * 10) : w);
}

QRectF OvGraphicsProtractor::closeButtonRect() const
{
    const QSizeF unit = buttonUnit();
    const qreal a = viewCompensation();
    const qreal w = unit.width(), aw = a * w, ah = a * unit.height();
    // Up to a compensation of 2 the button grows rightwards from -9w and ends at -7w at most.
    // Beyond that its right edge stays at -7w and it grows leftwards, so it does not cover the
    // reset button, which starts there.
    if (2 * w >= aw)
        return QRectF(-9 * w, -ah / 2, aw, ah);
    if (collapseCompensation * w >= aw)
        return QRectF(-7 * w - aw, -ah / 2, aw, ah);
    return QRectF(-aw / 2, -ah / 2, aw, ah);
}

QRectF OvGraphicsProtractor::resetButtonRect() const
{
    const QSizeF unit = buttonUnit();
    const qreal a = viewCompensation();
    const qreal w = unit.width(), aw = a * w, ah = a * unit.height();
    // The reset button starts at -7w and the resize button at 8w, a gap of 15w, so at a
    // compensation of 15 they just touch. Past that all three buttons on the diameter are centred
    // on each other.
    if (collapseCompensation * w >= aw)
        return QRectF(-7 * w, -ah / 2, aw, ah);
    return QRectF(-aw / 2, -ah / 2, aw, ah);
}

QRectF OvGraphicsProtractor::resizeButtonRect() const
{
    const QSizeF unit = buttonUnit();
    const qreal a = viewCompensation();
    const qreal w = unit.width(), aw = a * w, ah = a * unit.height();
    if (collapseCompensation * w >= aw)
        return QRectF(8 * w, -ah / 2, aw, ah);
    return QRectF(-aw / 2, -ah / 2, aw, ah);
}

QRectF OvGraphicsProtractor::rotateButtonRect() const
{
    // Not compensated for zoom, unlike the buttons on the diameter. The farthest corner is at
    // (6.5w, -5w), about 8.2w from the centre where the radius is 10w, so boundingRect() and
    // shape() do not add this button.
    const qreal w = buttonUnit().width();
    return QRectF(5.5 * w, -5 * w, w, w);
}

QRectF OvGraphicsProtractor::markerButtonRect() const
{
    const QSizeF image = mMarkerButton->boundingRect().size();
    const qreal mw = radius() / 10;
    const qreal mh = image.width() > 0 ? radius() * image.height() / (image.width() * 10) : mw;
    return QRectF(radius() + 3, -mh / 2, mw, mh);
}

QTransform OvGraphicsProtractor::turnAboutCentre(qreal degrees) const
{
    const QPointF c = centre();
    QTransform turn;
    turn.translate(c.x(), c.y());
    turn.rotate(-degrees);
    turn.translate(-c.x(), -c.y());
    return turn;
}

OvProtractorZone OvGraphicsProtractor::zoneAt(const QPointF &pos) const
{
    const QPointF q = pos - centre();
    // The pointer is turned back instead of the rectangles being turned forward: a positive
    // rotate() undoes the counter-clockwise start angle, and q2 undoes the marker's angle too.
    // After that the plain button rectangles can be tested.
    const QPointF q1 = QTransform().rotate(mStartAngle).map(q);
    const QPointF q2 = QTransform().rotate(mStartAngle).rotate(mMarkerAngle).map(q);
    if (resizeButtonRect().contains(q1))
        return ProtractorResize;
    if (closeButtonRect().contains(q1))
        return ProtractorClose;
    if (resetButtonRect().contains(q1))
        return ProtractorReset;
    if (rotateButtonRect().contains(q1))
        return ProtractorRotate;
    if (markerButtonRect().contains(q2))
        return ProtractorMarker;
    // The buttons lie over the body, so it comes last. Between this radius and the ellipse's edge,
    // 20 units further out, a press gives ProtractorOutside and its drag moves nothing.
    if (std::hypot(q.x(), q.y()) <= radius())
        return ProtractorBody;
    return ProtractorOutside;
}

QRectF OvGraphicsProtractor::boundingRect() const
{
    const QPointF c = centre();
    const QRectF buttons = resizeButtonRect().translated(c) | closeButtonRect().translated(c)
                           | resetButtonRect().translated(c);
    // The marker's grip lies outside the rim wherever the marker points.
    const QRectF marker = turnAboutCentre(mStartAngle + mMarkerAngle).mapRect(markerButtonRect().translated(c));
    return turnAboutCentre(mStartAngle).mapRect(buttons) | marker | QGraphicsEllipseItem::boundingRect();
}

QPainterPath OvGraphicsProtractor::shape() const
{
    const QPointF c = centre();
    const QPainterPath pie = QGraphicsEllipseItem::shape();
    QPainterPath buttons;
    buttons.addRect(resizeButtonRect().translated(c));
    buttons.addRect(closeButtonRect().translated(c));
    buttons.addRect(resetButtonRect().translated(c));
    QPainterPath extra = turnAboutCentre(mStartAngle).map(buttons);
    // The marker's grip can be taken wherever the marker points.
    QPainterPath marker;
    marker.addRect(markerButtonRect().translated(c));
    extra.addPath(turnAboutCentre(mStartAngle + mMarkerAngle).map(marker));
    QPainterPath whole = pie;
    // The overlap is cut away before joining, since under odd-even filling an area covered by both
    // paths would count as a hole.
    whole.addPath(extra.subtracted(pie));
    return whole;
}

void OvGraphicsProtractor::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setFont(QFont(QStringLiteral("Arial")));
    const QPointF c = centre();
    const qreal r = radius();
    painter->setPen(drawColor());
    painter->setBrush(bodyGradient(c, r));
    painter->drawPie(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(mStartAngle * degreeToQtAngleUnit),
                     int(mSpan * degreeToQtAngleUnit));
    paintGraduations(painter);
    placeDecorations();
    paintAngleMarker(painter);
    painter->restore();
}

void OvGraphicsProtractor::paintGraduations(QPainter *painter)
{
    painter->save();
    const QFont outer = painter->font();
    QFont inner = outer;
    inner.setPointSizeF(outer.pointSizeF() / 1.5);
    const QPointF c = centre();
    const qreal r = radius();
    painter->drawArc(QRectF(c.x() - r / 2, c.y() - r / 2, r, r), int(mStartAngle * degreeToQtAngleUnit),
                     int(mSpan * degreeToQtAngleUnit));
    for (int d = 1; d < mSpan; ++d) {
        const int t = graduationHeight(d);
        const QPointF u = towards(d + mStartAngle);
        if (d % rightAngle == 0)
            painter->drawLine(QLineF(c, c + 15 * u));
        painter->drawLine(QLineF(c + r * u, c + (r - t) * u));
        painter->drawLine(QLineF(c + r / 2 * u, c + (r / 2 + t) * u));
        if (d % labelStep != 0)
            continue;
        drawCentredText(painter, c + (r - 1.5 * t) * u, QString("%1").arg(d));
        painter->setFont(inner);
        // The inner scale counts from the other end: with a span of 180, d = 30 is labelled 30
        // outside and 150 inside.
        drawCentredText(painter, c + (r / 2 + 1.5 * t) * u, QString("%1").arg(int(mSpan - d)));
        painter->setFont(outer);
    }
    painter->restore();
}

void OvGraphicsProtractor::placeDecorations()
{
    const QPointF c = centre();
    const qreal a = viewCompensation();
    const qreal closeWidth = closeButton->boundingRect().width();
    const qreal s = closeWidth > 0 ? buttonUnit().width() / closeWidth : 1;
    // Places a button from its unturned rectangle. The transform reads from its last step up:
    // scale the image, move it out from the centre to its place, turn it about the centre, then
    // take away the offset that setPos() already gives.
    const auto place = [this, &c](QGraphicsSvgItem *button, const QRectF &where, qreal scale, qreal turn) {
        button->setPos(where.topLeft() + c);
        QTransform t;
        t.translate(-where.left(), -where.top());
        t.rotate(-turn);
        t.translate(where.left(), where.top());
        t.scale(scale, scale);
        button->setTransform(t);
    };
    if (mShowButtons) {
        place(closeButton, closeButtonRect(), s * a, mStartAngle);
        place(mResetButton, resetButtonRect(), s * a, mStartAngle);
        place(mResizeButton, resizeButtonRect(), s * a, mStartAngle);
        place(mRotateButton, rotateButtonRect(), s, mStartAngle);
        // Collapsed onto the centre, the resize button is the one left to take.
        mResizeButton->setZValue(zValue() + 10);
    }
    const qreal markerWidth = mMarkerButton->boundingRect().width();
    const qreal sm = markerWidth > 0 ? markerButtonRect().width() / markerWidth : 1;
    place(mMarkerButton, markerButtonRect(), sm, mStartAngle + mMarkerAngle);
    for (QGraphicsSvgItem *button : {closeButton, mResetButton, mResizeButton, mRotateButton})
        button->setVisible(mShowButtons);
    mMarkerButton->setVisible(true);
}

void OvGraphicsProtractor::paintAngleMarker(QPainter *painter)
{
    const QPointF c = centre();
    const qreal r = radius();
    painter->save();
    // Within this transform the zero graduation lies level, so the line and the arc need the
    // marker's angle alone; the text is drawn after restore() to stay upright.
    painter->setTransform(turnAboutCentre(mStartAngle), true);
    painter->drawLine(QLineF(c, c + (r + 20) * towards(mMarkerAngle)));
    // The stored angle may exceed a full turn: 455, left by dragging 100 clockwise by 5, is drawn
    // and labelled as 95.
    const qreal v = mMarkerAngle - std::trunc(mMarkerAngle / 360) * 360;
    painter->drawArc(QRectF(c.x() - r / 8, c.y() - r / 8, r / 4, r / 4), 0, int(v * degreeToQtAngleUnit));
    painter->restore();
    if (v == 0)
        return;
    painter->save();
    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    // The label sits at half the angle, 60 for a marker at 120, but under 50 degrees the wedge
    // leaves little room and the label moves to 90.
    const qreal g = v < 50 ? 90 : v / 2;
    drawCentredText(painter, c + 0.25 * r * towards(mStartAngle + g), QString("%1°").arg(v, 0, 'f', 0));
    painter->restore();
}

void OvGraphicsProtractor::adoptDecorations()
{
    for (QGraphicsSvgItem *button : {closeButton, mResetButton, mResizeButton, mRotateButton, mMarkerButton})
        button->setParentItem(this);
}

QVariant OvGraphicsProtractor::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged)
        adoptDecorations();
    toolItemChanged(change, isVisible());
    return QGraphicsEllipseItem::itemChange(change, value);
}

bool OvGraphicsProtractor::isSelectorAt(const QPointF &scenePos)
{
    return stylusToolOf(userAtSceneX(scenePos.x())) == OvStylusTool::Selector;
}

void OvGraphicsProtractor::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (!isSelectorAt(event->scenePos()))
        return;
    if (!mShowButtons) {
        // The flag takes effect in placeDecorations() at the next paint, and with the device cache
        // on, update() is what brings that paint about.
        mShowButtons = true;
        adoptDecorations();
        update();
    }
    event->accept();
}

void OvGraphicsProtractor::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!isSelectorAt(event->scenePos()))
        return;
    setCursor(zoneAt(event->pos()) == ProtractorBody ? moveCursor() : closeCursor());
    event->accept();
}

void OvGraphicsProtractor::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    mShowButtons = false;
    unsetCursor();
    update();
    event->accept();
}

void OvGraphicsProtractor::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    mPreviousPos = event->pos();
    mActiveZone = zoneAt(mPreviousPos);
    mShowButtons = mActiveZone == ProtractorReset || mActiveZone == ProtractorClose;
    if (mActiveZone == ProtractorOutside || mActiveZone == ProtractorBody)
        QGraphicsEllipseItem::mousePressEvent(event);
    else
        event->accept();
}

void OvGraphicsProtractor::resizeBy(const QPointF &pos)
{
    const QPointF c = centre();
    const qreal pressed = QLineF(c, mPreviousPos).length();
    const qreal now = QLineF(c, pos).length();
    // At the centre there is no ratio: the step is left out rather than
    // collapsing the protractor or dividing by zero.
    if (pressed < resizeEpsilon || now < resizeEpsilon)
        return;
    // Item coordinates scale along with the item, so mPreviousPos stays as it was pressed: going
    // from 100 to 120 units gives 1.2, and after that step the same pointer reads 100 again,
    // giving 1.
    qreal factor = now / pressed;
    const QTransform t = transform();
    const qreal itemScale = std::hypot(t.m11(), t.m12());
    // A step that would go below the smallest radius is replaced by one that lands exactly on it.
    // With a radius of zero that division is not finite, which the next test turns away.
    if (itemScale * factor * radius() < minSceneRadius)
        factor = minSceneRadius / (itemScale * radius());
    if (!std::isfinite(factor) || factor <= 0)
        return;
    prepareGeometryChange();
    QTransform step;
    step.translate(c.x(), c.y());
    step.scale(factor, factor);
    step.translate(-c.x(), -c.y());
    setTransform(step, true);
    mScaleFactor *= factor;
}

void OvGraphicsProtractor::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    const QPointF c = centre();
    const QPointF q = event->pos();
    // angleTo() answers counter-clockwise, from 0 to below 360, so a drag of 5 degrees clockwise
    // comes out as 355.
    const qreal turn = QLineF(c, mPreviousPos).angleTo(QLineF(c, q));
    switch (mActiveZone) {
    case ProtractorBody:
        QGraphicsEllipseItem::mouseMoveEvent(event);
        return;
    case ProtractorResize:
        resizeBy(q);
        break;
    case ProtractorRotate:
        setAngle(mStartAngle + turn);
        // Turning leaves the item's coordinates as they are, unlike resizing, so the previous
        // position must follow or each move would add the whole turn again.
        mPreviousPos = q;
        break;
    case ProtractorMarker: {
        qreal marker = mMarkerAngle + turn;
        // Reduced to one turn, the angle is held between 0 and 180: 170 raised by 15 is 185 and
        // stops at 180, while 10 lowered by 15 arrives as 355 and stops at 0. Past the half turn
        // the nearer end wins, with 270 still going to 180.
        const int k = int(std::trunc(marker)) % 360;
        if (k > 270)
            marker = 0;
        else if (k >= 180)
            marker = 180;
        setMarkerAngle(marker);
        mPreviousPos = q;
        update();
        break;
    }
    default:
        break;
    }
    event->accept();
}

void OvGraphicsProtractor::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // The zone taken at the press decides, wherever the pointer now is. Reset brings back the
    // start angle alone; the marker and the size stay.
    switch (mActiveZone) {
    case ProtractorReset:
        setAngle(0);
        break;
    case ProtractorClose:
        closeTool();
        break;
    case ProtractorMarker:
        update();
        break;
    default:
        QGraphicsEllipseItem::mouseReleaseEvent(event);
        break;
    }
    if (mActiveZone != ProtractorBody)
        event->accept();
    markPageModified();
    if (!mShowButtons) {
        mShowButtons = true;
        update();
    }
    mActiveZone = ProtractorOutside;
}
