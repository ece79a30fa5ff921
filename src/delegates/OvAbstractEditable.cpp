/*
 * Turns mouse clicks on a shape into an edit mode that shows its handles, and builds the handle
 * sets. A press raises the click count, a move marks a drag, and the release decides: an odd count
 * enters edit mode and an even one leaves it. The calls must therefore come in the order press,
 * move, release.
 */
#include "delegates/OvAbstractEditable.h"

#include "delegates/OvAbstractGraphicsItem.h"
#include "delegates/OvAbstractHandle.h"
#include "delegates/OvDiagonalHandle.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "delegates/OvHorizontalHandle.h"
#include "delegates/OvVerticalHandle.h"

void OvAbstractEditable::setEditMode(bool editMode)
{
    for (OvAbstractHandle *handle : qAsConst(mHandles))
        handle->setVisible(editMode);
    mEditMode = editMode;
}

void OvAbstractEditable::clickPressed()
{
    ++mClickCount;
    mMoved = false;
}

bool OvAbstractEditable::clickMoved(const OvAbstractGraphicsItem *shape)
{
    if (shape->delegate() && shape->delegate()->isLocked())
        return false;
    mMoved = true;
    // True only for a drag of an unlocked shape outside edit mode.
    return !mEditMode;
}

void OvAbstractEditable::clickReleased(OvAbstractGraphicsItem *shape, const std::function<void()> &placeHandles)
{
    shape->announceGeometryChange();
    OvGraphicsItemDelegate *delegate = shape->delegate();
    const bool locked = delegate && delegate->isLocked();
    // In edit mode the press is taken back, so the count stays odd: click (1), press (2), drag,
    // release (1), and the next plain click makes 2 and leaves the mode.
    if (mMoved) {
        // A drag in edit mode is no click; one outside it starts anew.
        if (mEditMode)
            --mClickCount;
        else
            mClickCount = 0;
    } else if (!locked) {
        if (mClickCount % 2 == 1) {
            // The handles are placed before setEditMode() shows them, so they appear at the
            // shape's current size.
            placeHandles();
            if (delegate)
                delegate->setFrameAndButtonsVisible(false);
            shape->setFocus(Qt::OtherFocusReason);
            setEditMode(true);
        } else {
            setEditMode(false);
            if (delegate) {
                delegate->positionHandles();
                delegate->setFrameAndButtonsVisible(true);
            }
        }
    }
    mMoved = false;
}

void OvAbstractEditable::clickFocusLost(OvAbstractGraphicsItem *shape)
{
    if (mClickCount % 2 == 1)
        leaveEditMode(shape);
}

void OvAbstractEditable::leaveEditMode(OvAbstractGraphicsItem *shape)
{
    shape->announceGeometryChange();
    // From zero, the next click counts as the first and enters edit mode again.
    mClickCount = 0;
    setEditMode(false);
}

namespace {
void clearHandles(QList<OvAbstractHandle *> &handles)
{
    // The list owns its handles; clearing it at once leaves no pointers to deleted ones.
    qDeleteAll(handles);
    handles.clear();
}
}

void makeOneHandleSet(QList<OvAbstractHandle *> &handles)
{
    clearHandles(handles);
    auto *diagonal = new OvDiagonalHandle;
    diagonal->hide();
    handles.append(diagonal);
}

void makeThreeHandleSet(QList<OvAbstractHandle *> &handles)
{
    clearHandles(handles);
    auto *horizontal = new OvHorizontalHandle;
    auto *vertical = new OvVerticalHandle;
    auto *diagonal = new OvDiagonalHandle;
    // Ids match list positions, which the shapes' handle accessors and updateHandle() rely on.
    vertical->setId(1);
    diagonal->setId(2);
    for (OvAbstractHandle *handle : {static_cast<OvAbstractHandle *>(horizontal), static_cast<OvAbstractHandle *>(vertical),
                                     static_cast<OvAbstractHandle *>(diagonal)}) {
        handle->hide();
        handles.append(handle);
    }
}
