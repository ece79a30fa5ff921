/*
 * Keeps three sizes in step: the item's own, its maximum and that of the embedded widget. Mouse,
 * wheel and item changes pass through the delegate, but its answer counts differently for each: it
 * can hold back a move, opens the way for the wheel, and for a press only decides whether the item
 * is selected here. A resize that changes something also moves the delegate's handles and marks
 * the scene as modified.
 */
#include "scene/OvAbstractGraphicsProxyWidget.h"

#include "delegates/OvGraphicsItemDelegate.h"
#include "scene/OvCoreGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsSceneWheelEvent>
#include <QWidget>

#include <cmath>

OvAbstractGraphicsProxyWidget::OvAbstractGraphicsProxyWidget(QGraphicsItem *parent)
    : QGraphicsProxyWidget(parent, Qt::FramelessWindowHint)
{
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    setFlag(QGraphicsItem::ItemSendsGeometryChanges, true);
    setAcceptHoverEvents(true);
}

OvAbstractGraphicsProxyWidget::~OvAbstractGraphicsProxyWidget() = default;

void OvAbstractGraphicsProxyWidget::setUuid(const QUuid &uuid)
{
    // The id is held twice, in the board item and as text in the item's data, where code with only
    // a QGraphicsItem can read it; both must change together.
    OvItem::setUuid(uuid);
    setData(OvGraphicsItemData::UuidKey, uuid.toString());
}

QVariant OvAbstractGraphicsProxyWidget::itemChange(GraphicsItemChange change, const QVariant &value)
{
    QGraphicsScene *itemScene = QGraphicsProxyWidget::scene();
    if (change == QGraphicsItem::ItemCursorHasChanged && itemScene)
        unsetCursor();
    // Deselecting clears the active window only while it is this one, so a window that another
    // item has activated stays active.
    if (change == QGraphicsItem::ItemSelectedHasChanged && itemScene) {
        if (value.toBool())
            itemScene->setActiveWindow(this);
        else if (itemScene->activeWindow() == this)
            itemScene->setActiveWindow(nullptr);
    }
    // The base class gets the delegate's answer instead of the proposed value, so the delegate can
    // alter a change.
    const QVariant answer = delegateItemChange(change, value);
    return QGraphicsProxyWidget::itemChange(change, answer);
}

void OvAbstractGraphicsProxyWidget::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMousePress(event))
        setSelected(true);
    // The press goes on even when the delegate took it, unlike a move.
    QGraphicsProxyWidget::mousePressEvent(event);
}

void OvAbstractGraphicsProxyWidget::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!delegateTakesMouseMove(event))
        QGraphicsProxyWidget::mouseMoveEvent(event);
}

void OvAbstractGraphicsProxyWidget::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    delegateMouseRelease(event);
    QGraphicsProxyWidget::mouseReleaseEvent(event);
}

void OvAbstractGraphicsProxyWidget::wheelEvent(QGraphicsSceneWheelEvent *event)
{
    // Only a selected item lets the wheel reach its widget; over any other
    // the wheel goes on to the items below and the view.
    if (delegate() && delegate()->wheelEvent(event)) {
        QGraphicsProxyWidget::wheelEvent(event);
        event->accept();
    } else {
        event->ignore();
    }
}

void OvAbstractGraphicsProxyWidget::hoverEnterEvent(QGraphicsSceneHoverEvent *event)
{
    // Hover stays away from the embedded widget.
    Q_UNUSED(event);
}

void OvAbstractGraphicsProxyWidget::hoverLeaveEvent(QGraphicsSceneHoverEvent *event)
{
    Q_UNUSED(event);
}

void OvAbstractGraphicsProxyWidget::resize(qreal width, qreal height)
{
    resize(QSizeF(width, height));
}

void OvAbstractGraphicsProxyWidget::resize(const QSizeF &requested)
{
    const QSizeF current = size();
    // An unchanged size stops here, so it does not mark the scene as modified.
    if (qFuzzyCompare(requested.width(), current.width()) && qFuzzyCompare(requested.height(), current.height()))
        return;

    QSizeF newSize(0, 0);
    QWidget *embedded = widget();
    // Sizes come from page files too: none is larger than a widget can be.
    const auto side = [](qreal requestedSide, int least) {
        // With a minimum of 120, a request for 80 gives 120; NaN and infinity count as 0 and so
        // give 120 too.
        return qBound(qreal(least), std::isfinite(requestedSide) ? requestedSide : 0.0, qreal(QWIDGETSIZE_MAX));
    };
    if (embedded)
        newSize = QSizeF(side(requested.width(), embedded->minimumWidth()),
                         side(requested.height(), embedded->minimumHeight()));
    // The maximum goes first, because the old one would hold back a growing item.
    setMaximumSize(newSize);
    QGraphicsProxyWidget::resize(newSize);
    if (embedded)
        embedded->resize(int(newSize.width()), int(newSize.height()));
    if (delegate())
        delegate()->positionHandles();
    if (auto *itemScene = qobject_cast<OvCoreGraphicsScene *>(QGraphicsProxyWidget::scene()))
        itemScene->setModified(true);
}

QSizeF OvAbstractGraphicsProxyWidget::size() const
{
    return QGraphicsProxyWidget::size();
}
