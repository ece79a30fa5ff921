/*
 * Draws a compass lying along its rectangle, with the needle at the left edge and the pencil at
 * the right, so that the rectangle's width is the radius. A press picks one action by where it
 * lands: resizing, turning, drawing, closing or plain moving; the flags it sets steer the move and
 * release handlers until the release clears them. Turning and drawing both rotate the item about
 * the needle, and drawing also adds up the turned angle and hands it to the page as an arc. Mouse
 * and hover handling, apart from leaving, needs the selector as the tool of the user at the
 * pointer.
 */
#include "tools/OvGraphicsCompass.h"

#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "palettes/OvResources.h"
#include "scene/OvNotStoredKey.h"
#include "tools/OvAbstractDrawRuler.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSvgItem>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>

namespace {

const QString resizeCursorImage = QStringLiteral(":/images/cursors/resize.png");
const QString drawCursorImage = QStringLiteral(":/images/cursors/drawCompass.png");
// The lengths of the parts along the compass, from the needle's tip and from the pencil's.
constexpr qreal needleLength = 24;
constexpr qreal pencilLength = 16;
// With the pencil's length this makes the 40 units at the right end that inPencilZone() takes as
// the place to draw from.
constexpr qreal pencilBaseLength = 24;
// Beyond this length the opening is shown while hovering, beside the pencil.
constexpr qreal longCompass = 300;
// From this width on, the radius text gets a space on either side.
constexpr qreal spacedRadiusText = 250;
constexpr qreal centreCrossArm = 5;
constexpr qreal fullTurn = 360;

// Brings an angle into the range above -180 up to and including 180: 350 becomes -10, and -180
// becomes 180. It corrects by one turn only, which is enough for the 0 to 360 that QLineF gives.
qreal halfTurnRange(qreal degrees)
{
    if (degrees > 180)
        return degrees - 360;
    if (degrees <= -180)
        return degrees + 360;
    return degrees;
}

} // namespace

// Puts the needle's tip at (0, 4) and the pencil's at (300, 4), in item coordinates.
const QRect OvGraphicsCompass::defaultRect(0, -20, 300, 48);

OvGraphicsCompass::OvGraphicsCompass()
    : pixelsPerMillimeter(OvAbstractDrawRuler::screenPixelsPerMillimeter())
{
    setRect(defaultRect);
    setFlag(ItemIsMovable, true);
    setFlag(ItemSendsGeometryChanges, true);
    setAcceptHoverEvents(true);
    const auto button = [this](const QString &image) {
        // The buttons are children of the compass, so they move, turn and are deleted with it.
        // They start hidden and the hover handlers bring them up.
        auto *item = new QGraphicsSvgItem(image, this);
        item->setVisible(false);
        item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
        item->setData(OvGraphicsItemData::NotStoredKey, true);
        return item;
    };
    closeButton = button(QStringLiteral(":/images/closeTool.svg"));
    resizeButton = button(QStringLiteral(":/images/resizeCompass.svg"));
    // The cursors are turned to the compass's top edge, so the rectangle has to be set before
    // this.
    updateResizeCursor();
    updateDrawCursor();
    unsetCursor();
    setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::DrawingToolScope);
    // The pencil shows the first user's colour and width as they change.
    OvDrawingController *first = OvDrawingController::drawingController(0);
    connect(first, &OvDrawingController::colorIndexChanged, this, &OvGraphicsCompass::penColorChanged);
    connect(first, &OvDrawingController::colorPaletteChanged, this, &OvGraphicsCompass::penColorChanged);
    connect(first, &OvDrawingController::lineWidthIndexChanged, this, &OvGraphicsCompass::lineWidthChanged);
}

OvItem *OvGraphicsCompass::deepCopy() const
{
    auto *copy = new OvGraphicsCompass;
    copyItemParameters(copy);
    return copy;
}

// Only place, size and transform are carried over; a stroke in progress and the state of the
// buttons are not.
void OvGraphicsCompass::copyItemParameters(OvItem *copy) const
{
    auto *compass = dynamic_cast<OvGraphicsCompass *>(copy);
    if (!compass)
        return;
    compass->setPos(pos());
    compass->setRect(rect());
    compass->setTransform(transform());
}

OvGraphicsScene *OvGraphicsCompass::scene()
{
    return qobject_cast<OvGraphicsScene *>(QGraphicsRectItem::scene());
}

QPointF OvGraphicsCompass::needlePosition() const
{
    const QRectF r = rect();
    return QPointF(r.left(), r.top() + r.height() / 2);
}

QPointF OvGraphicsCompass::pencilPosition() const
{
    return QPointF(rect().right(), rect().center().y());
}

// A square as high as the compass, centred on its length. With the default rectangle it runs from
// x 126 to 174. The arms are fitted to its sides, so they stretch when the width changes and the
// hinge keeps its size.
QRectF OvGraphicsCompass::hingeRect() const
{
    const QRectF r = rect();
    return QRectF(r.left() + r.width() / 2 - r.height() / 2, r.top(), r.height(), r.height());
}

// The size is scaled by antiScaleRatio, which paint() sets from the zoom, so the area that takes a
// press matches the button as last painted.
QRectF OvGraphicsCompass::closeButtonRect() const
{
    const QRectF r = rect();
    const QSizeF size = closeButton->boundingRect().size() * antiScaleRatio;
    return QRectF(QPointF(r.left() + 44, r.top() + (r.height() - size.height()) / 2), size);
}

QRectF OvGraphicsCompass::resizeButtonRect() const
{
    const QRectF r = rect();
    const QSizeF size = resizeButton->boundingRect().size() * antiScaleRatio;
    // Ends 4 units before the pencil base, clear of the pencil zone. With a width of 300 and a
    // button 20 wide it spans x 236 to 256.
    return QRectF(QPointF(r.left() + r.width() - pencilLength - pencilBaseLength - size.width() - 4,
                          r.top() + (r.height() - size.height()) / 2),
                  size);
}

// Only x is tested, so the whole height of the right end counts, not just the outline of the
// pencil.
bool OvGraphicsCompass::inPencilZone(const QPointF &pos) const
{
    return pos.x() > rect().right() - pencilLength - pencilBaseLength;
}

// Mapped through the scene transform, so the line shows how the compass really lies on the page.
// angleInDegrees() reads it counter-clockwise from 0 up to 360: a compass turned 30 degrees
// clockwise gives 330.
QLineF OvGraphicsCompass::sceneTopEdge() const
{
    const QRectF bounds = boundingRect();
    const QTransform toScene = sceneTransform();
    return QLineF(toScene.map(bounds.topLeft()), toScene.map(bounds.topRight()));
}

qreal OvGraphicsCompass::angleInDegrees() const
{
    return sceneTopEdge().angle();
}

int OvGraphicsCompass::leadThickness(int penWidthIndex)
{
    return penWidthIndex > 1 ? 8 : penWidthIndex == 1 ? 4 : 2;
}

QPainterPath OvGraphicsCompass::needleShape() const
{
    const qreal l = rect().left(), cy = rect().center().y();
    QPainterPath path(QPointF(l, cy));
    path.lineTo(l + needleLength, cy - 2);
    path.lineTo(l + needleLength, cy + 2);
    path.closeSubpath();
    return path;
}

QPainterPath OvGraphicsCompass::needleBaseShape() const
{
    const qreal l = rect().left(), cy = rect().center().y();
    QPainterPath path(QPointF(l + 24, cy - 4));
    // Angles count counter-clockwise from three o'clock, so a negative sweep runs clockwise. The
    // arc starts at (l + 24, cy - 4), where the path stands, and ends at (l + 28, cy - 8); a start
    // elsewhere would add a joining line. The other parts round their corners in the same way.
    path.arcTo(l + 24, cy - 8, 8, 8, 180, -90);
    path.lineTo(l + 40, cy - 8);
    path.lineTo(l + 40, cy + 8);
    path.lineTo(l + 28, cy + 8);
    path.arcTo(l + 24, cy, 8, 8, -90, -90);
    path.closeSubpath();
    return path;
}

// Widens from 12 units on either side of the axis at the needle base to 16 at the hinge. It needs
// the hinge to begin right of l + 44, which for a height of 48 means a width above 136.
QPainterPath OvGraphicsCompass::needleArmShape() const
{
    const qreal l = rect().left(), cy = rect().center().y();
    const QRectF h = hingeRect();
    QPainterPath path(QPointF(l + 40, cy - 8));
    path.arcTo(l + 40, cy - 12, 8, 8, 180, -90);
    path.lineTo(h.left(), cy - 16);
    path.lineTo(h.left(), cy + 16);
    path.lineTo(l + 44, cy + 12);
    path.arcTo(l + 40, cy + 4, 8, 8, -90, -90);
    path.closeSubpath();
    return path;
}

QPainterPath OvGraphicsCompass::hingeShape() const
{
    const QRectF h = hingeRect();
    QPainterPath path(QPointF(h.left() + 4, h.top()));
    path.lineTo(h.right() - 4, h.top());
    path.arcTo(h.right() - 8, h.top(), 8, 8, 90, -90);
    path.lineTo(h.right(), h.bottom() - 4);
    path.arcTo(h.right() - 8, h.bottom() - 8, 8, 8, 0, -90);
    path.lineTo(h.left() + 4, h.bottom());
    path.arcTo(h.left(), h.bottom() - 8, 8, 8, -90, -90);
    path.lineTo(h.left(), h.top() + 4);
    path.arcTo(h.left(), h.top(), 8, 8, -180, -90);
    path.closeSubpath();
    return path;
}

// Mirrors the needle's arm: 16 units either side at the hinge, narrowing to 12, with the rounded
// corners 40 units from the pencil's tip.
QPainterPath OvGraphicsCompass::pencilArmShape() const
{
    const qreal rt = rect().right(), cy = rect().center().y();
    const QRectF h = hingeRect();
    QPainterPath path(QPointF(h.right(), cy - 16));
    path.lineTo(rt - 44, cy - 12);
    path.arcTo(rt - 48, cy - 12, 8, 8, 90, -90);
    path.lineTo(rt - 40, cy + 8);
    path.arcTo(rt - 48, cy + 4, 8, 8, 0, -90);
    path.lineTo(h.right(), cy + 16);
    path.closeSubpath();
    return path;
}

QPainterPath OvGraphicsCompass::pencilBaseShape() const
{
    const qreal rt = rect().right(), cy = rect().center().y();
    QPainterPath path(QPointF(rt - 40, cy - 8));
    path.lineTo(rt - 20, cy - 8);
    path.arcTo(rt - 24, cy - 8, 8, 8, 90, -90);
    path.lineTo(rt - 16, cy + 4);
    path.arcTo(rt - 24, cy, 8, 8, 0, -90);
    path.lineTo(rt - 40, cy + 8);
    path.closeSubpath();
    return path;
}

QPainterPath OvGraphicsCompass::pencilShape() const
{
    const qreal rt = rect().right(), cy = rect().center().y();
    const int t = leadThickness(OvSettings::settings()->currentPenWidthIndex(pencilUser()));
    // The tip is a half circle as wide as the lead, set so that it ends exactly on the right edge,
    // where the arc is drawn. A thickness of 8 gives a half of 4: the straight part stops at rt -
    // 4 and the arc reaches rt.
    const int half = t / 2;
    QPainterPath path(QPointF(rt - pencilLength, cy - half));
    path.lineTo(rt - half, cy - half);
    path.arcTo(QRectF(rt - t, cy - half, t, t), 90, -180);
    path.lineTo(rt - pencilLength, cy + half);
    path.closeSubpath();
    return path;
}

// The union of the drawn parts, which the hover handlers also use to decide whether the pointer is
// on the compass. The hinge goes in as its full square, so its rounded corners count as well.
QPainterPath OvGraphicsCompass::shape() const
{
    QPainterPath whole = needleShape();
    whole = whole.united(needleBaseShape());
    whole = whole.united(needleArmShape());
    QPainterPath hinge;
    hinge.addRect(hingeRect());
    whole = whole.united(hinge);
    whole = whole.united(pencilArmShape());
    whole = whole.united(pencilBaseShape());
    return whole.united(pencilShape());
}

// Users share the board side by side, and the x position in the scene tells whose part a point is
// in. Tool and pen are therefore looked up by position.
int OvGraphicsCompass::userAtSceneX(qreal x) const
{
    return OvBoardServices::instance()->userIndexAtSceneX(QGraphicsRectItem::scene(), x);
}

bool OvGraphicsCompass::isSelectorAt(const QPointF &scenePos) const
{
    return OvDrawingController::drawingController(userAtSceneX(scenePos.x()))->stylusTool()
           == OvStylusTool::Selector;
}

int OvGraphicsCompass::pencilUser() const
{
    // An x of 0 stands for no arc begun yet and gives the first user. The start point is kept
    // after the release, so the pencil goes on showing the pen of whoever drew last.
    return arcStartScenePoint.x() == 0 ? 0 : userAtSceneX(arcStartScenePoint.x());
}

bool OvGraphicsCompass::onDarkBackground() const
{
    const auto *page = qobject_cast<const OvGraphicsScene *>(QGraphicsRectItem::scene());
    return page && page->isDarkBackground();
}

QColor OvGraphicsCompass::drawColor() const
{
    return OvAbstractDrawRuler::drawColorOn(onDarkBackground());
}

QColor OvGraphicsCompass::fillColor() const
{
    return OvAbstractDrawRuler::fillColorOn(onDarkBackground());
}

QColor OvGraphicsCompass::middleFillColor() const
{
    return OvAbstractDrawRuler::middleFillColorOn(onDarkBackground());
}

QFont OvGraphicsCompass::font()
{
    QFont bold = OvAbstractDrawRuler::labelFont();
    bold.setBold(true);
    return bold;
}

void OvGraphicsCompass::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const OvBoardServices *board = OvBoardServices::instance();
    const qreal scale = board->currentZoom() * board->systemScaleFactor();
    // Set before anything else, because both button rectangles depend on it. A total scale of 2
    // gives 0.5, which keeps the buttons at a constant size on the screen.
    antiScaleRatio = scale > 0 ? 1 / scale : 1;
    for (QGraphicsSvgItem *button : {closeButton, resizeButton}) {
        const QRectF where = button == closeButton ? closeButtonRect() : resizeButtonRect();
        button->setTransform(QTransform::fromScale(antiScaleRatio, antiScaleRatio));
        button->setPos(where.center() - QPointF(where.width() / 2, where.height() / 2));
    }

    const QRectF r = rect();
    const qreal cy = r.center().y();
    const QRectF h = hingeRect();
    const auto gradient = [](qreal from, const QColor &fromColor, qreal to, const QColor &toColor, qreal y) {
        QLinearGradient band(QPointF(from, y), QPointF(to, y));
        band.setColorAt(0, fromColor);
        band.setColorAt(1, toColor);
        return band;
    };
    painter->setPen(drawColor());
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(h, 4, 4);
    painter->fillPath(hingeShape(), fillColor());
    painter->setBrush(fillColor());
    painter->drawPath(needleShape());
    painter->drawPath(needleBaseShape());
    painter->setBrush(gradient(r.left() + 40, middleFillColor(), h.left(), fillColor(), cy));
    painter->drawPath(needleArmShape());
    painter->setBrush(Qt::NoBrush);
    painter->drawEllipse(QRectF(r.center().x() - 16, cy - 16, 32, 32));
    if (showButtons)
        paintAngleValue(painter);
    painter->setBrush(gradient(h.right(), fillColor(), r.right() - 40, middleFillColor(), cy));
    painter->drawPath(pencilArmShape());
    const int user = pencilUser();
    // Filled without an outline, so the lead is seen in the pen colour alone. The colour is the
    // one that user has for the page's present background.
    painter->fillPath(pencilShape(), onDarkBackground() ? board->penColorOnDarkBackground(user)
                                                        : board->penColorOnLightBackground(user));
    painter->setBrush(fillColor());
    painter->drawPath(pencilBaseShape());
    // The radius is shown during every action that turns or resizes. While merely hovering it
    // appears only on a long compass, where it has room beside the resize button.
    if (resizing || rotating || drawing || (showButtons && r.width() > longCompass))
        paintRadiusValue(painter);
}

void OvGraphicsCompass::paintAngleValue(QPainter *painter)
{
    const qreal a = angleInDegrees();
    // spanAngle grows clockwise, as item rotation does, while the text counts counter-clockwise
    // like the angle of the compass. A quarter turn drawn counter-clockwise has a span of -90 and
    // reads 90.0.
    const qreal value = drawing ? -spanAngle : a;
    const QString text = QString("%1").arg(value, 0, 'f', 1, QLatin1Char(' ')) + QStringLiteral("°");
    painter->save();
    painter->setFont(font());
    const QFontMetricsF metrics(painter->font());
    const qreal tw = metrics.horizontalAdvance(text), th = metrics.height();
    painter->translate(hingeRect().center());
    // The text stays level on the screen however the compass lies.
    painter->rotate(a);
    painter->drawText(QRectF(-tw / 2, -th / 2, tw, th), Qt::AlignTop, text);
    painter->restore();
}

void OvGraphicsCompass::paintRadiusValue(QPainter *painter)
{
    const QRectF r = rect();
    // The width is the radius in pixels; at 4 pixels per millimetre, 300 reads 7.5.
    const qreal centimetres = r.width() / (pixelsPerMillimeter * 10);
    const QString pattern = r.width() >= spacedRadiusText ? QStringLiteral(" %1 ") : QStringLiteral("%1");
    const QString text = pattern.arg(centimetres, 0, 'f', 1, QLatin1Char(' '));
    const QFontMetricsF metrics(font());
    const qreal tw = metrics.horizontalAdvance(text);
    const qreal cy = r.center().y();
    // On a long compass the text ends 32 units before the pencil base, leaving room for the resize
    // button: at width 400 it ends at x 328. On a shorter one it is centred between the needle
    // base and the hinge, at x 83 for width 300, a place mousePressEvent() frees by hiding the
    // close button.
    const QPointF anchor =
        r.width() > longCompass
            ? QPointF(r.right() - pencilBaseLength - pencilLength - tw / 2 - 24 - 8, cy)
            : QPointF((r.left() + needleLength + pencilLength + hingeRect().left()) / 2, cy);
    painter->save();
    painter->setFont(font());
    painter->translate(anchor);
    const qreal a = halfTurnRange(angleInDegrees());
    // Never upside down on the screen.
    if (a <= -90 || a > 90)
        painter->rotate(180);
    painter->drawText(QRectF(-tw / 2, -r.height() / 2, tw, r.height()), Qt::AlignVCenter, text);
    painter->restore();
}

// Colour and line width change only the lead, so just the last 16 units of the compass are
// repainted.
void OvGraphicsCompass::repaintPencilTip()
{
    const QRectF r = rect();
    update(QRect(int(r.right() - pencilLength), int(r.top()), int(pencilLength), int(r.height())));
}

void OvGraphicsCompass::penColorChanged()
{
    repaintPencilTip();
}

void OvGraphicsCompass::lineWidthChanged()
{
    repaintPencilTip();
}

// A point is first shifted so that the needle is the origin, then turned, then shifted back, which
// is the reverse of the order of the calls. The needle thus keeps its place in the scene. The turn
// is combined with the present transform, so the angle is a step and not an absolute direction;
// positive is clockwise.
void OvGraphicsCompass::rotateAroundNeedle(qreal angle)
{
    const QPointF needle = needlePosition();
    QTransform turn;
    turn.translate(needle.x(), needle.y());
    turn.rotate(angle);
    turn.translate(-needle.x(), -needle.y());
    setTransform(turn, true);
}

// Called for each step of a drawing drag. The arc is given by its whole sweep from the start
// point, not by the last step.
void OvGraphicsCompass::updateArc()
{
    OvGraphicsScene *page = scene();
    if (!page)
        return;
    if (!centerCrossDrawn) {
        paintCenterCross();
        centerCrossDrawn = true;
        // Drawing the cross left the page's pen position at the end of its second line, so it has
        // to go back to the start of the arc.
        page->moveTo(arcStartScenePoint, 0);
    }
    const QPointF centre = mapToScene(needlePosition());
    // spanAngle may run past one turn, but more than a full circle is not drawn: 400 is passed on
    // as 360.
    const qreal sweep = qBound(-fullTurn, spanAngle, fullTurn);
    const bool fullCircle = std::abs(sweep) == fullTurn;
    // A full circle is drawn once, however far the pencil goes on turning.
    if (fullCircleDrawn && fullCircle)
        return;
    fullCircleDrawn = fullCircle;
    page->drawArcTo(centre, sweep);
}

// Needs the compass to be on a page, which updateArc() has checked. About a centre of (100, 50) it
// draws lines from (95, 50) to (105, 50) and from (100, 45) to (100, 55). The user is the one at
// the needle, who can differ from the one dragging the pencil.
void OvGraphicsCompass::paintCenterCross()
{
    OvGraphicsScene *page = scene();
    const QPointF c = mapToScene(needlePosition());
    const int user = userAtSceneX(c.x());
    const bool straight = OvDrawingController::drawingController(user)->stylusTool() == OvStylusTool::Line;
    page->moveTo(QPointF(c.x() - centreCrossArm, c.y()), 0);
    page->drawLineTo(QPointF(c.x() + centreCrossArm, c.y()), 1, straight, user, 0);
    page->moveTo(QPointF(c.x(), c.y() - centreCrossArm), 0);
    page->drawLineTo(QPointF(c.x(), c.y() + centreCrossArm), 1, straight, user, 0);
}

void OvGraphicsCompass::updateResizeCursor()
{
    resizeCursor = OvAbstractDrawRuler::turnedCursor(resizeCursorImage, sceneTopEdge());
}

void OvGraphicsCompass::updateDrawCursor()
{
    drawCursor = OvAbstractDrawRuler::turnedCursor(drawCursorImage, sceneTopEdge());
}

void OvGraphicsCompass::updateSelectorCursor(const QPointF &pos)
{
    if (hingeRect().contains(pos))
        setCursor(OvResources::resources()->rotateCursor);
    else if (inPencilZone(pos))
        setCursor(drawCursor);
    else if (resizeButtonRect().contains(pos))
        setCursor(resizeCursor);
    else if (closeButtonRect().contains(pos))
        setCursor(Qt::ArrowCursor);
    else
        setCursor(Qt::SizeAllCursor);
}

void OvGraphicsCompass::adoptButtons()
{
    closeButton->setParentItem(this);
    resizeButton->setParentItem(this);
}

// Entering or leaving a scene is the moment to make sure the buttons are still children of the
// compass, so that they come along to its new scene.
QVariant OvGraphicsCompass::itemChange(GraphicsItemChange change, const QVariant &value)
{
    if (change == ItemSceneHasChanged)
        adoptButtons();
    return QGraphicsRectItem::itemChange(change, value);
}

void OvGraphicsCompass::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isSelectorAt(event->scenePos())) {
        // An ignored press is passed on to the items below, so other tools can work through the
        // compass.
        event->ignore();
        return;
    }
    const QPointF pos = event->pos();
    closePressed = false;
    if (resizeButtonRect().contains(pos)) {
        resizing = true;
        rotating = false;
        event->accept();
    } else if (hingeRect().contains(pos)) {
        rotating = true;
        resizing = false;
        event->accept();
    } else if (closeButtonRect().contains(pos)) {
        closePressed = true;
        event->accept();
    } else {
        // In the pencil zone the press begins a new stroke: the sweep starts at 0 and the start
        // point is fixed in scene coordinates, as the item itself will turn. Elsewhere the flag is
        // cleared and the base class starts an ordinary move.
        drawing = inPencilZone(pos);
        OvGraphicsScene *page = scene();
        if (drawing && page) {
            spanAngle = 0;
            arcStartScenePoint = mapToScene(pencilPosition());
            page->initStroke();
            page->moveTo(arcStartScenePoint, 0);
        }
        QGraphicsRectItem::mousePressEvent(event);
    }
    // While the button is held, only the control in use stays visible.
    resizeButton->setVisible(showButtons && resizing);
    closeButton->setVisible(showButtons && closePressed);
}

void OvGraphicsCompass::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isSelectorAt(event->scenePos())) {
        event->ignore();
        return;
    }
    if (!resizing && !rotating && !drawing) {
        QGraphicsRectItem::mouseMoveEvent(event);
        // Moving the compass gives it a new centre, so the next arc draws a new cross. Arcs drawn
        // without moving it share one.
        centerCrossDrawn = false;
        return;
    }
    if (resizing) {
        const QRectF r = rect();
        // Keeps the width from falling below minWidth: if it is 10 above and the pointer goes back
        // 25, dx becomes -10. The left edge stays put, so the needle does not move. In item
        // coordinates x runs along the compass, however it is turned.
        const qreal dx = std::max(event->pos().x() - event->lastPos().x(), minWidth - r.width());
        setRect(QRectF(r.topLeft(), QSizeF(r.width() + dx, r.height())));
    } else {
        const QPointF needle = needlePosition();
        // The angle from the new direction to the last one is positive for a clockwise move. It
        // comes as 0 to 360, so a step of 10 degrees counter-clockwise arrives as 350 and must be
        // brought to -10, or the sweep would jump by nearly a turn.
        const qreal a = halfTurnRange(QLineF(needle, event->pos()).angleTo(QLineF(needle, event->lastPos())));
        rotateAroundNeedle(a);
        if (drawing) {
            spanAngle += a;
            // Turning back after several turns first unwinds the extra ones.
            if (spanAngle >= turnLimit)
                spanAngle -= fullTurn;
            else if (spanAngle <= -turnLimit)
                spanAngle += fullTurn;
            updateArc();
        }
    }
    event->accept();
}

void OvGraphicsCompass::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isSelectorAt(event->scenePos())) {
        event->ignore();
        return;
    }
    if (resizing) {
        event->accept();
    } else if (rotating || drawing) {
        // Only turning changes the direction of the compass, so the cursors are rebuilt here and
        // not after a resize.
        updateResizeCursor();
        updateDrawCursor();
        // Closing needs both the press and the release on the button; sliding off before letting
        // go cancels it.
        event->accept();
    } else if (closePressed && closeButtonRect().contains(event->pos())) {
        hide();
        emit hidden();
        event->accept();
    } else {
        QGraphicsRectItem::mouseReleaseEvent(event);
    }
    resizing = rotating = drawing = closePressed = false;
    if (OvGraphicsScene *page = scene())
        page->setModified(true);
}

void OvGraphicsCompass::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    if (!isSelectorAt(event->scenePos()))
        return;
    // Saved before updateSelectorCursor() replaces it, for hoverMoveEvent() to restore once the
    // pointer is off the shape.
    outerCursor = cursor();
    showButtons = shape().contains(event->pos());
    adoptButtons();
    closeButton->setVisible(showButtons);
    if (showButtons)
        updateSelectorCursor(event->pos());
    event->accept();
    update();
}

void OvGraphicsCompass::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!isSelectorAt(event->scenePos()))
        return;
    // Tested anew at each move, so the buttons and the angle text come and go with the pointer.
    // paint() reads this flag, hence the update at the end.
    showButtons = shape().contains(event->pos());
    closeButton->setVisible(showButtons);
    resizeButton->setVisible(showButtons);
    if (showButtons)
        updateSelectorCursor(event->pos());
    else
        setCursor(outerCursor);
    event->accept();
    update();
}

void OvGraphicsCompass::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    // Whatever the tool now: nothing of the compass's controls stays behind.
    showButtons = false;
    closeButton->hide();
    resizeButton->hide();
    unsetCursor();
    event->accept();
    update();
}
