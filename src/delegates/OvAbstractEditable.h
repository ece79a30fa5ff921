#pragma once

#include <QList>

#include <functional>

class OvAbstractGraphicsItem;
class OvAbstractHandle;
class QGraphicsSceneMouseEvent;

// What makes a shape reshapable on the page: its handles and its edit mode,
// and the click protocol that switches the mode. A click without movement
// on the shape toggles edit mode (odd click: handles shown, frame hidden;
// even click: the other way round); a drag outside edit mode moves the shape
// and starts the count anew; a drag in edit mode moves nothing.
class OvAbstractEditable
{
public:
    OvAbstractEditable() = default;
    virtual ~OvAbstractEditable() = default;

    // Adapts the shape to the handle's new position.
    virtual void updateHandle(OvAbstractHandle *handle) = 0;
    virtual void deactivateEditMode() {}
    virtual void handleClicked(OvAbstractHandle *handle) { (void)handle; }

    void addHandle(OvAbstractHandle *handle) { mHandles.append(handle); }
    void setEditMode(bool editMode);
    bool isInEditMode() const { return mEditMode; }
    const QList<OvAbstractHandle *> &handles() const { return mHandles; }

protected:
    // The handles are child items of the shape; the list does not own them.
    QList<OvAbstractHandle *> mHandles;

    // The click protocol, for the shape's own event handlers.
    int clickCount() const { return mClickCount; }
    void clickPressed();
    // False when the move must not reach the shape: locked, or in edit mode.
    bool clickMoved(const OvAbstractGraphicsItem *shape);
    void clickReleased(OvAbstractGraphicsItem *shape, const std::function<void()> &placeHandles);
    void clickFocusLost(OvAbstractGraphicsItem *shape);
    void leaveEditMode(OvAbstractGraphicsItem *shape);

private:
    bool mEditMode = false;
    int mClickCount = 0;
    bool mMoved = false;
};

// Replace a closed shape's handles by the usual sets; the caller binds them.
void makeOneHandleSet(QList<OvAbstractHandle *> &handles);
void makeThreeHandleSet(QList<OvAbstractHandle *> &handles);
