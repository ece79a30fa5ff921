#include "delegates/DelegateButton.h"

#include "scene/OvItemEnums.h"

#include <QGraphicsSceneMouseEvent>

// A press held longer than this is no click.
static const int longPressMs = 1200;

DelegateButton::DelegateButton(const QString &fileName, QGraphicsItem *delegated, QGraphicsItem *parent, int section)
    : QGraphicsSvgItem(fileName, parent)
    , mDelegated(delegated)
    , mSection(section)
{
    setAcceptedMouseButtons(Qt::LeftButton);
    setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
}

void DelegateButton::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    mPressTime.start();
    event->accept();
}

void DelegateButton::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    event->accept();
    release(false);
}

void DelegateButton::release(bool force)
{
    if (!isEnabled() || (!force && (!mPressTime.isValid() || mPressTime.elapsed() >= longPressMs)))
        return;
    emit clicked();
    emit clicked(true);
}
