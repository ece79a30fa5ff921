/*
 * Narrows the general item delegate to what a curtain needs and turns closing into hiding.
 * remove() hides the item, which comes back through itemChange() and marks the page modified, and
 * then emits removed(). The buttons of the bottom-left section are hidden after creation and again
 * after each repositioning.
 */
#include "tools/OvGraphicsCurtainItemDelegate.h"

#include "delegates/DelegateButton.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsCurtainItem.h"

OvGraphicsCurtainItemDelegate::OvGraphicsCurtainItemDelegate(OvGraphicsCurtainItem *curtain)
    : OvGraphicsItemDelegate(curtain, nullptr, false, false, false, false)
{
    setCanDuplicate(false);
}

void OvGraphicsCurtainItemDelegate::init()
{
    createControls();
    if (frame())
        frame()->hide();
    hideZOrderButtons();
}

// The z-order buttons are the row below the frame.
void OvGraphicsCurtainItemDelegate::hideZOrderButtons()
{
    const QList<DelegateButton *> buttons = frameButtons();
    for (DelegateButton *button : buttons) {
        if (button->section() == Qt::BottomLeftSection)
            button->hide();
    }
}

bool OvGraphicsCurtainItemDelegate::mousePressEvent(QGraphicsSceneMouseEvent *)
{
    // The undo step is opened before the selection test, so a press on an already selected curtain
    // has one too; returning false there leaves the press to the item itself.
    startUndoStep();
    QGraphicsItem *item = delegated();
    if (item->isSelected())
        return false;
    item->setSelected(true);
    positionHandles();
    return true;
}

QVariant OvGraphicsCurtainItemDelegate::itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value)
{
    if (change == QGraphicsItem::ItemVisibleHasChanged) {
        if (auto *page = qobject_cast<OvGraphicsScene *>(delegated()->scene()))
            page->setModified(true);
    }
    return OvGraphicsItemDelegate::itemChange(change, value);
}

void OvGraphicsCurtainItemDelegate::positionHandles()
{
    OvGraphicsItemDelegate::positionHandles();
    hideZOrderButtons();
}

void OvGraphicsCurtainItemDelegate::remove(bool, bool)
{
    if (auto *curtain = dynamic_cast<OvGraphicsCurtainItem *>(delegated())) {
        curtain->hide();
        emit curtain->removed();
    }
}
