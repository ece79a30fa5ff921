#pragma once

#include <QGraphicsItem>
#include <QObject>
#include <QPixmap>

#include <memory>

class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QMimeData;
class OvGraphicsDelegateFrame;
class OvGraphicsItemAction;
class OvGraphicsScene;
class OvGraphicsToolBarItem;
class QMenu;

// The controller every selectable board item carries: its flags, its lock,
// its item action, its answers to mouse input and its place in the z-order.
// Not done yet: the selection frame, the buttons, the tool bar, the item menu
// and the undo steps of moves; makeControls and positionHandles are where
// they will be built and placed.
class OvGraphicsItemDelegate : public QObject
{
    Q_OBJECT

public:
    OvGraphicsItemDelegate(QGraphicsItem *delegated, QObject *parent, bool respectRatio, bool canRotate,
                           bool useToolBar, bool showGoToContent);
    ~OvGraphicsItemDelegate() override;

    // Called once by the item after construction.
    void createControls();
    // The same for items a page holds by the thousand (strokes): the frame,
    // the tool bar and the buttons are made at the item's first selection.
    void createControlsWhenSelected();

    virtual bool mousePressEvent(QGraphicsSceneMouseEvent *event);
    virtual bool mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    virtual bool mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    virtual bool wheelEvent(QGraphicsSceneWheelEvent *event);
    virtual QVariant itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    // The page scene that holds delegated(), or null.
    virtual OvGraphicsScene *boardScene() const;
    virtual void positionHandles();

    // The selection frame; null until the controls are made.
    OvGraphicsDelegateFrame *frame() const { return mFrame.get(); }

    // The strip of buttons shown with the item; null unless the delegate uses one.
    OvGraphicsToolBarItem *toolBarItem() const { return mToolBarItem.get(); }
    // Fills the item menu. Not done yet: the menu and the base's own entries.
    virtual void decorateMenu(QMenu *menu) { Q_UNUSED(menu); }

    // What selection and z-order act on: the group an item sits in, else the item.
    QGraphicsItem *delegated() const;

    void setRotatable(bool rotatable);
    bool isRotatable() const { return mCanRotate; }
    void setFlippable(bool flippable);
    bool isFlippable() const { return mFlippable; }
    void setCanHaveAction(bool canHaveAction) { mCanHaveAction = canHaveAction; }
    bool canHaveAction() const { return mCanHaveAction; }
    void setLocked(bool locked);
    bool isLocked() const;

    // The payload and picture of the next drag of the item. The delegate owns
    // the payload until a drag takes it; a new payload replaces an unused one.
    void setMimeData(QMimeData *mimeData);
    void setDragPixmap(const QPixmap &pixmap) { mDragPixmap = pixmap; }

    // The delegate owns the action it holds; null removes the current one.
    OvGraphicsItemAction *action() const { return mAction; }
    void setAction(OvGraphicsItemAction *action);

    // The mark that tells an item holds an action.
    void setDecorationVisible(bool visible) { mDecorationVisible = visible; }
    bool isDecorationVisible() const { return mDecorationVisible; }

    // Re-draws the handles after the item changed under them (a group's members).
    void refreshHandles() { positionHandles(); }
    // An undo step of the item's geometry: start records position, transform,
    // z value and size; commit pushes one transform command when any changed.
    void startUndoStep();
    void commitUndoStep();

public slots:
    // Takes the item off its page, as an undo step when asked; the item is not deleted.
    virtual void remove(bool canUndo = true);
    virtual void showHide(bool show);
    void increaseZLevelUp();
    void increaseZLevelDown();
    void increaseZlevelTop();
    void increaseZlevelBottom();

signals:
    void showOnDisplayChanged(bool shown);

protected:
    // Subclasses add their item-specific controls here.
    virtual void buildButtons() {}

private:
    void removeAction();
    void makeControls();

    QGraphicsItem *mDelegatedItem;
    OvGraphicsItemAction *mAction = nullptr;
    bool mDecorationVisible = false;
    bool mCanRotate;
    // Kept for the frame, the tool bar and the menu.
    bool mRespectRatio;
    bool mCanHaveAction = false;
    QMimeData *mMimeData = nullptr;
    QPixmap mDragPixmap;
    bool mFlippable = false;
    bool mUseToolBar;
    bool mShowGoToContent;
    bool mDragStarted = false;
    bool mControlsWanted = false;
    std::unique_ptr<OvGraphicsDelegateFrame> mFrame;
    std::unique_ptr<OvGraphicsToolBarItem> mToolBarItem;

    QPointF mPreviousPosition;
    QTransform mPreviousTransform;
    qreal mPreviousZValue = 0;
    QSizeF mPreviousSize;
};
