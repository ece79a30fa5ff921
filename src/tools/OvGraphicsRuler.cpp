/*
 * Keeps a bar in its own item coordinates and turns pointer events into tool handling or into ink
 * along one edge. The zero mark, the button rectangles and the graduations are worked out from
 * rect() at each call, so a resize only has to change that rectangle. A press picks resizing,
 * rotating or the base class's own handling; move events act on that choice and the release clears
 * it. For ink, StartLine() chooses the edge and DrawLine() keeps to it. On hover, the tool of the
 * user at that scene position decides between showing the buttons and the drawing tool path.
 */
#include "tools/OvGraphicsRuler.h"

#include "app/OvGeometryUtils.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsScene.h"

#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSvgItem>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

const QRect defaultRect(0, 0, 800, 96);
const QString closeImage = QStringLiteral(":/images/closeTool.svg");
const QString rotateImage = QStringLiteral(":/images/rotateTool.svg");
const QString resizeImage = QStringLiteral(":/images/resizeRuler.svg");

// QPixmap needs a running GUI application, so the first call must come after that exists. A
// picture that fails to load has size 0 x 0, and that result is cached too.
QSize imageSize(const QString &image)
{
    // Loaded once: the pictures are compiled in and never change.
    static QHash<QString, QSize> sizes;
    auto found = sizes.find(image);
    if (found == sizes.end())
        found = sizes.insert(image, QPixmap(image).size());
    return *found;
}

} // namespace

OvGraphicsRuler::OvGraphicsRuler()
{
    setRect(defaultRect);
    // itemChange() uses both button pointers when the visibility changes, and the class gives them
    // no initial value, so they must be set before anything can show or hide the ruler.
    resizeButton = addControlButton(resizeImage, this);
    rotateButton = addControlButton(rotateImage, this);
    create(*this);
    updateResizeCursor();
}

OvGraphicsRuler::~OvGraphicsRuler()
{
    // Before the item part goes: no controller may hand ink to a half-deleted tool.
    releaseActiveRuler();
}

OvItem *OvGraphicsRuler::deepCopy() const
{
    auto *copy = new OvGraphicsRuler;
    copyItemParameters(copy);
    return copy;
}

// A null pointer or an item of another kind fails the cast and is left untouched. Drag state and
// button visibility are not carried over.
void OvGraphicsRuler::copyItemParameters(OvItem *copy) const
{
    auto *ruler = dynamic_cast<OvGraphicsRuler *>(copy);
    if (!ruler)
        return;
    ruler->setPos(pos());
    ruler->setRect(rect());
    ruler->setTransform(transform());
}

OvGraphicsScene *OvGraphicsRuler::scene()
{
    // The call is qualified because an unqualified scene() would call this override again without
    // end. The result is null while the ruler is in no scene or in one of another class.
    return qobject_cast<OvGraphicsScene *>(QGraphicsRectItem::scene());
}

void OvGraphicsRuler::rotateAroundCenter(qreal angle)
{
    turnAboutRotationCenter(angle);
}

// The zero mark on the top edge. It depends only on the top left corner, so lengthening the ruler
// at its right end does not move the pivot.
QPointF OvGraphicsRuler::rotationCenter() const
{
    return QPointF(rect().x() + leftEdgeMargin, rect().y());
}

// Centred five millimetres right of the zero mark at half height. The ratio scales the size but
// not the centre: a picture 48 wide at ratio 0.5 covers 24 units around the same point.
QRectF OvGraphicsRuler::closeButtonRect() const
{
    const QSizeF size = QSizeF(imageSize(closeImage)) * antiScaleRatio;
    QRectF button(QPointF(), size);
    button.moveCenter(QPointF(rect().left() + leftEdgeMargin + 5 * pixelsPerMillimeter, rect().center().y()));
    return button;
}

QRectF OvGraphicsRuler::resizeButtonRect() const
{
    const qreal width = imageSize(resizeImage).width();
    const qreal scale = std::max(antiScaleRatio, 1.0);
    const QRectF r = rect();
    return QRectF(r.left() + r.width() - width * scale, r.top(), width, r.height());
}

QRectF OvGraphicsRuler::rotateButtonRect() const
{
    const QSizeF size = QSizeF(imageSize(closeImage)) * antiScaleRatio;
    const QRectF r = rect();
    const int centimetre = pixelsPerMillimeter * OvGeometryUtils::millimetersPerCentimeter;
    // The cast comes before the division, so this is an integer division that drops a started
    // centimetre. With a margin of 10, a resize button 40 wide and 50 units per centimetre, a
    // width of 800 gives 750 / 50 = 15, and the button is centred at 14.5 cm, between two long
    // ticks.
    const int wholeCentimetres = int(r.width() - leftEdgeMargin - resizeButtonRect().width()) / centimetre;
    QRectF button(QPointF(), size);
    button.moveCenter(QPointF(r.left() + leftEdgeMargin + (wholeCentimetres - 0.5) * centimetre, r.center().y()));
    return button;
}

// The edge is mapped to the scene so that the cursor follows the ruler's turn. The result is
// stored, so this has to run again after each rotation.
void OvGraphicsRuler::updateResizeCursor()
{
    mResizeCursor = turnedResizeCursor(QLineF(mapToScene(rect().topLeft()), mapToScene(rect().topRight())));
}

void OvGraphicsRuler::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    updateCloseButton();
    const qreal scale = std::max(antiScaleRatio, 1.0);
    // Only the width is scaled, and never below the natural size. Position and scale are set on
    // each paint because the length and the ratio may have changed since the last one.
    resizeButton->setTransform(QTransform::fromScale(scale, 1));
    resizeButton->setPos(resizeButtonRect().topLeft());
    rotateButton->setTransform(QTransform::fromScale(scale, 1));
    rotateButton->setPos(rotateButtonRect().topLeft());

    painter->setPen(drawColor());
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawRoundedRect(rect(), roundingRadius, roundingRadius);
    // The background is filled before the graduations, which would otherwise lie under the
    // translucent colours. The pen set above still serves the ticks and the pivot arc.
    fillBackground(painter);
    paintGraduations(painter);
    if (rotating)
        paintRotationCenter(painter);
}

void OvGraphicsRuler::fillBackground(QPainter *painter)
{
    const QRectF r = rect();
    // The bands take a quarter, a half and a quarter of the height: 24, 48 and 24 for a height of
    // 96. The gradients end in the plain middle colour, so no seam shows.
    const qreal band = r.height() / 4;
    const QRectF top(r.left(), r.top(), r.width(), band);
    const QRectF middle(r.left(), top.bottom(), r.width(), r.height() / 2);
    const QRectF bottom(r.left(), middle.bottom(), r.width(), band);

    QLinearGradient topGradient(top.topLeft(), top.bottomLeft());
    topGradient.setColorAt(0, middleFillColor());
    topGradient.setColorAt(1, fillColor());
    painter->fillRect(top, topGradient);
    painter->fillRect(middle, fillColor());
    QLinearGradient bottomGradient(bottom.topLeft(), bottom.bottomLeft());
    bottomGradient.setColorAt(0, fillColor());
    bottomGradient.setColorAt(1, middleFillColor());
    painter->fillRect(bottom, bottomGradient);
}

void OvGraphicsRuler::paintGraduations(QPainter *painter)
{
    painter->save();
    painter->setFont(font());
    const QFontMetricsF metrics(painter->font());
    const QPointF c = rotationCenter();
    const QRectF r = rect();
    // The count stops short of the rounded right end. With 5 units per millimetre and a margin and
    // radius of 10 each, a width of 800 gives 780 / 5 = 156 ticks, 0 to 155.
    for (int mm = 0; mm < (r.width() - leftEdgeMargin - roundingRadius) / pixelsPerMillimeter; ++mm) {
        // Each position is computed from the zero mark, not from the previous tick, so the
        // rounding to whole units does not add up along the ruler.
        const int x = int(c.x() + pixelsPerMillimeter * mm);
        const int t = graduationHeight(mm);
        painter->drawLine(x, int(c.y()), x, int(c.y() + t));
        painter->drawLine(x, int(c.y() + r.height()), x, int(c.y() + r.height() - t));
        if (mm % OvGeometryUtils::millimetersPerCentimeter != 0)
            continue;
        const QString label = QString("%1").arg(mm / OvGeometryUtils::millimetersPerCentimeter);
        const qreal tw = metrics.horizontalAdvance(label);
        // A label that would reach past the right end is left out; its ticks are already drawn.
        if (r.right() <= x + tw / 2)
            continue;
        const qreal th = metrics.tightBoundingRect(label).height() + 5;
        const qreal offset = 5 + OvGeometryUtils::centimeterGraduationHeight;
        painter->drawText(QRectF(x - tw / 2, r.top() + offset, tw, th), Qt::AlignVCenter, label);
        painter->drawText(QRectF(x - tw / 2, r.bottom() - offset - th, tw, th), Qt::AlignVCenter, label);
    }
    painter->restore();
}

void OvGraphicsRuler::paintRotationCenter(QPainter *painter)
{
    const QPointF c = rotationCenter();
    // Qt counts arc angles counter-clockwise from three o'clock, so 90 degrees from 270 give the
    // lower right quarter, the one that lies inside the ruler.
    painter->drawArc(QRect(int(c.x() - rotationRadius), int(c.y() - rotationRadius), 2 * rotationRadius,
                           2 * rotationRadius),
                     270 * degreeToQtAngleUnit, 90 * degreeToQtAngleUnit);
}

QPointF OvGraphicsRuler::edgePoint(const QPointF &scenePoint, qreal width) const
{
    const QRectF r = rect();
    QPointF q = mapFromScene(scenePoint);
    // The stroke's centre line is moved outwards by half its width so that its side touches the
    // edge: a stroke 4 wide along a top edge at y = 0 runs at y = -2.
    q.setY(drawAlongTopEdge ? r.y() - width / 2 : r.y() + r.height() + width / 2);
    q.setX(qBound(r.x() + leftEdgeMargin, q.x(), r.x() + r.width() - leftEdgeMargin));
    return mapToScene(q);
}

void OvGraphicsRuler::StartLine(const QPointF &scenePoint, qreal width)
{
    const QRectF r = rect();
    // Decided once per stroke, so that crossing the middle later does not make the line jump to
    // the other edge. At a height of 96, y = 48 still counts as the top half.
    drawAlongTopEdge = mapFromScene(scenePoint).y() <= r.y() + r.height() / 2;
    drawAlongEdge(scenePoint, edgePoint(scenePoint, width), width, true);
}

void OvGraphicsRuler::DrawLine(const QPointF &scenePoint, qreal width)
{
    drawAlongEdge(scenePoint, edgePoint(scenePoint, width), width, false);
}

void OvGraphicsRuler::EndLine()
{
    if (OvGraphicsScene *page = scene())
        page->inputDeviceRelease(0, 0);
}

QVariant OvGraphicsRuler::itemChange(GraphicsItemChange change, QVariant const &value)
{
    if (change == ItemVisibleHasChanged) {
        closeButton->setParentItem(this);
        resizeButton->setParentItem(this);
        rotateButton->setParentItem(this);
    }
    // ItemVisibleHasChanged arrives after the change, so isVisible() already gives the new state
    // here.
    toolItemChanged(change, isVisible());
    return QGraphicsRectItem::itemChange(change, value);
}

void OvGraphicsRuler::setButtonsVisible(bool visible)
{
    closeButton->setVisible(visible);
    resizeButton->setVisible(visible);
    rotateButton->setVisible(visible);
}

void OvGraphicsRuler::updateSelectorCursor(const QPointF &pos)
{
    if (resizeButtonRect().contains(pos))
        setCursor(mResizeCursor);
    else if (closeButtonRect().contains(pos))
        setCursor(closeCursor());
    else if (rotateButtonRect().contains(pos))
        setCursor(rotateCursor());
    else
        setCursor(moveCursor());
}

void OvGraphicsRuler::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    const int user = userAtSceneX(event->scenePos().x());
    const int tool = stylusToolOf(user);
    if (tool == OvStylusTool::Selector) {
        closeButton->setParentItem(this);
        resizeButton->setParentItem(this);
        rotateButton->setParentItem(this);
        showButtons = true;
        setButtonsVisible(showButtons);
        // Everything right of the button's left edge counts as the resize end at any height, much
        // as in mousePressEvent().
        if (event->pos().x() >= resizeButtonRect().left())
            setCursor(mResizeCursor);
        else
            updateSelectorCursor(event->pos());
        event->accept();
        update();
    } else if (takeDrawingToolHover(user, tool)) {
        event->accept();
    }
}

void OvGraphicsRuler::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    const int tool = stylusToolOf(userAtSceneX(event->scenePos().x()));
    if (tool == OvStylusTool::Selector) {
        // A press hides buttons without clearing showButtons, so the next hover move after the
        // release brings them back.
        setButtonsVisible(showButtons);
        updateSelectorCursor(event->pos());
        event->accept();
    } else if (OvDrawingController::isDrawingTool(tool)) {
        event->accept();
    }
}

void OvGraphicsRuler::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    showButtons = false;
    setCursor(closeCursor());
    setButtonsVisible(false);
    releaseActiveRuler();
    event->accept();
    update();
}

void OvGraphicsRuler::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (event->pos().x() > resizeButtonRect().left()) {
        resizing = true;
        event->accept();
    } else if (rotateButtonRect().contains(event->pos())) {
        rotating = true;
        event->accept();
    } else {
        resizeButton->hide();
        rotateButton->hide();
        QGraphicsRectItem::mousePressEvent(event);
    }
    // Only the button in use stays visible during a drag, and only if the hover had shown it.
    resizeButton->setVisible(showButtons && resizing);
    rotateButton->setVisible(showButtons && rotating);
    closeButton->setVisible(false);
}

void OvGraphicsRuler::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!resizing && !rotating) {
        QGraphicsRectItem::mouseMoveEvent(event);
        return;
    }
    if (resizing) {
        const QRectF r = rect();
        // The step is limited, not the width: at 160 long, a step of -30 is bounded to 150 - 160 =
        // -10, which leaves exactly minLength.
        const qreal dx = qBound(minLength - r.width(), event->pos().x() - event->lastPos().x(), maxLength - r.width());
        setRect(QRectF(r.topLeft(), QSizeF(r.width() + dx, r.height())));
    } else {
        const QLineF now(rotationCenter(), event->pos());
        const QLineF before(rotationCenter(), event->lastPos());
        // angleTo() measures counter-clockwise from 0 up to 360. A pointer going 10 degrees
        // clockwise from direction 0 is now at 350, and 0 - 350 wraps to 10, so clockwise movement
        // gives small positive angles.
        rotateAroundCenter(now.angleTo(before));
    }
    event->accept();
}

void OvGraphicsRuler::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (resizing) {
        resizing = false;
        event->accept();
    } else if (rotating) {
        rotating = false;
        updateResizeCursor();
        // Repaints the quarter that held the pivot arc. The flag is cleared first, so that paint()
        // leaves the arc out.
        update(QRectF(rotationCenter(), QSizeF(rotationRadius, rotationRadius)));
        event->accept();
    } else if (closeButtonRect().contains(event->pos())) {
        closeTool();
        event->accept();
    } else {
        QGraphicsRectItem::mouseReleaseEvent(event);
    }
    // Runs after closeTool() as well, so closing must not delete this object on the spot.
    markPageModified();
}
