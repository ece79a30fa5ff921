#pragma once

#include <QGraphicsItem>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <memory>

class QAction;
class QGraphicsSceneHoverEvent;
class QGraphicsSceneMouseEvent;
class QGraphicsSceneWheelEvent;
class QMenu;
class QMimeData;
class DelegateButton;
class OvCreateLinkPalette;
class OvGraphicsDelegateFrame;
class OvGraphicsItemAction;
class OvGraphicsScene;
class OvGraphicsToolBarItem;

// The controller every selectable board item carries. While its item is
// selected it shows the selection frame with a row of buttons above it
// (close, duplicate, menu) and one below it (z-order up and down), kept at
// their size on the screen at every zoom; it opens the item menu (lock, shown
// on the display screen, go to the content source, add or remove an item
// action, flips); it records the item's geometry when a manipulation starts
// and pushes one undo step when it ends; and it holds the item action that a
// click runs in presentation mode.
class OvGraphicsItemDelegate : public QObject
{
    Q_OBJECT

public:
    OvGraphicsItemDelegate(QGraphicsItem *delegated, QObject *parent, bool respectRatio, bool canRotate,
                           bool useToolBar, bool showGoToContent);
    ~OvGraphicsItemDelegate() override;

    // Called once by the item after construction: makes the frame, its
    // buttons and the tool bar, all hidden until the item is selected.
    void createControls();
    // The same for items a page holds by the thousand (strokes): the frame,
    // the tool bar and the buttons are made at the item's first selection.
    void createControlsWhenSelected();

    virtual bool mousePressEvent(QGraphicsSceneMouseEvent *event);
    virtual bool mouseMoveEvent(QGraphicsSceneMouseEvent *event);
    virtual bool mouseReleaseEvent(QGraphicsSceneMouseEvent *event);
    virtual bool wheelEvent(QGraphicsSceneWheelEvent *event);
    virtual void hoverEnterEvent(QGraphicsSceneHoverEvent *event);
    virtual void hoverLeaveEvent(QGraphicsSceneHoverEvent *event);
    virtual QVariant itemChange(QGraphicsItem::GraphicsItemChange change, const QVariant &value);
    // The page scene that holds delegated(), or null.
    virtual OvGraphicsScene *boardScene() const;
    // Shows the frame, buttons and tool bar around a selected item, else
    // hides them.
    virtual void positionHandles();
    // Re-draws the handles after the item changed under them (a group's members).
    virtual void refreshHandles();

    // The selection frame; null until the controls are made.
    OvGraphicsDelegateFrame *frame() const { return mFrame; }
    // The strip of buttons shown with the item; null unless the delegate uses one.
    OvGraphicsToolBarItem *toolBarItem() const { return mToolBarItem; }
    // The buttons laid out around the frame, in layout order: close,
    // duplicate (when allowed), menu, z-up, z-down, then a subclass's own.
    QList<DelegateButton *> frameButtons() const { return mButtons; }
    // The mark shown at the item's bottom-right corner while it holds an
    // action; null until the first action.
    DelegateButton *actionButton() const;
    // The item menu; null until it is first needed.
    QMenu *menu() const;
    // Makes and decorates the item menu when there is none.
    QMenu *ensureMenu();
    // Fills the item menu, once per delegate.
    virtual void decorateMenu(QMenu *menu);
    // Checks the lock and display entries and enables the content source's.
    virtual void updateMenuActionState();

    // What selection and z-order act on: the group an item sits in, else the item.
    QGraphicsItem *delegated() const;
    // 1 / (system scale factor x zoom): the scale of the controls, which
    // keeps them at their size on the screen.
    qreal antiScaleRatio() const { return mAntiScaleRatio; }
    qreal frameWidth() const { return mFrameWidth; }

    void setRotatable(bool rotatable);
    bool isRotatable() const { return mCanRotate; }
    void setFlippable(bool flippable);
    bool isFlippable() const { return mFlippable; }
    void setCanDuplicate(bool canDuplicate) { mCanDuplicate = canDuplicate; }
    bool canDuplicate() const { return mCanDuplicate; }
    void setCanHaveAction(bool canHaveAction) { mCanHaveAction = canHaveAction; }
    bool canHaveAction() const { return mCanHaveAction; }
    void setCanReturnInCreationMode(bool canReturn) { mCanReturnInCreationMode = canReturn; }
    void setCanFlipVertically(bool offer) { mOfferVerticalFlip = offer; }
    void setCanFlipHorizontally(bool offer) { mOfferHorizontalFlip = offer; }
    // Writes the lock only: no repaint, no re-layout (lock() does both).
    void setLocked(bool locked);
    bool isLocked() const;

    // The payload and picture of the next drag of the item. The delegate owns
    // the payload until a drag takes it; a new payload replaces an unused one.
    void setMimeData(QMimeData *mimeData);
    void setDragPixmap(const QPixmap &pixmap) { mDragPixmap = pixmap; }

    // The delegate owns the action it holds.
    OvGraphicsItemAction *action() const { return mAction; }
    // Attaches an action read from a page file or copied with an item; null
    // removes the current one.
    void setAction(OvGraphicsItemAction *action);

    // Shows or hides the mark of the item's action (hidden while the page's
    // items cannot be touched).
    void setDecorationVisible(bool visible);
    bool isDecorationVisible() const { return mActionShown; }
    // Puts the action mark at the item's bottom-right corner for the zoom.
    void placeDecoration();
    // Shows or hides the frame and its buttons; editable shapes hide them
    // while their points are edited.
    void setFrameAndButtonsVisible(bool visible);

    // An undo step of the item's geometry: start records position, transform,
    // z value and size; commit pushes one transform command when any changed.
    void startUndoStep();
    void commitUndoStep();

public slots:
    // Takes the item off its page, as an undo step when asked; the item is not deleted.
    virtual void remove(bool canUndo = true);
    // Shown on the display screen or on the control screen only.
    virtual void showHide(bool show);
    virtual void lock(bool locked);
    // A copy of the item 20 units lower right, selected.
    virtual void duplicate();
    virtual void gotoContentSource();
    void showMenu();
    void increaseZLevelUp();
    void increaseZLevelDown();
    void increaseZlevelTop();
    void increaseZlevelBottom();
    void onZoomChanged();
    void flipHorizontally();
    void flipVertically();
    void onAddActionClicked();
    void onReturnToCreationModeClicked();
    void onRemoveActionClicked();
    // Takes over an action defined in the create-link palette.
    void saveAction(OvGraphicsItemAction *action);

signals:
    void showOnDisplayChanged(bool shown);
    void lockChanged(bool locked);

protected:
    // An entry icon: the first picture when checked, the second when not.
    static QIcon onOffIcon(const QString &on, const QString &off);
    // Subclasses add their item-specific buttons here.
    virtual void buildButtons() {}
    void updateButtons(bool show);
    void appendFrameButton(DelegateButton *button) { mButtons.append(button); }
    // "Locked" and "Visible on Extended Screen", the first entries of every
    // item menu, kept up to date by the base.
    void addLockAndDisplayEntries(QMenu *menu);
    // The entry that "Add an action" is; its removal entry takes its place.
    void setAddActionEntry(QAction *entry) { mAddActionAction = entry; }
    // A new create-link palette, shown; null without a board.
    OvCreateLinkPalette *openLinkPalette();
    // Keeps the action (deleting one held before) and offers its removal in
    // the menu in place of "Add an action"; showMark shows the action's mark
    // and lets the close button stop its sound.
    void attachAction(OvGraphicsItemAction *action, bool showMark);

private:
    // Every control but the action mark, once.
    void makeControls();
    void updateFrame();
    DelegateButton *makeActionButton();
    void tieCloseButtonToSound();
    // The split user whose column of the screen holds the event.
    int userOf(QGraphicsSceneMouseEvent *event) const;

    bool mActionShown = false;
    QGraphicsItem *mDelegatedItem;
    DelegateButton *mCloseButton = nullptr;
    DelegateButton *mDuplicateButton = nullptr;
    DelegateButton *mMenuButton = nullptr;
    DelegateButton *mZOrderUpButton = nullptr;
    DelegateButton *mZOrderDownButton = nullptr;
    // A control of the item's page, not a child of the item: the members of
    // a group are its only children.
    QPointer<DelegateButton> mActionButton;
    QPointer<QMenu> mMenu;
    QAction *mLockAction = nullptr;
    QAction *mShowOnDisplayAction = nullptr;
    QAction *mGotoContentSourceAction = nullptr;
    QAction *mAddActionAction = nullptr;
    QAction *mRemoveActionAction = nullptr;
    // Owned by the delegate until it is added to a scene, then by the scene
    // as well: the destructor deletes it in either case.
    OvGraphicsDelegateFrame *mFrame = nullptr;
    qreal mFrameWidth;
    qreal mAntiScaleRatio = 1.0;
    QList<DelegateButton *> mButtons;
    OvGraphicsToolBarItem *mToolBarItem = nullptr;
    OvGraphicsItemAction *mAction = nullptr;

    QPointF mPreviousPosition;
    QTransform mPreviousTransform;
    qreal mPreviousZValue = 0;
    qreal mPreviousOwnZValue = 0;
    QSizeF mPreviousSize;

    bool mCanRotate;
    bool mCanDuplicate = true;
    bool mRespectRatio;
    bool mCanHaveAction = false;
    bool mCanReturnInCreationMode = false;
    QMimeData *mMimeData = nullptr;
    QPixmap mDragPixmap;
    bool mFlippable = false;
    bool mUseToolBar;
    bool mShowGoToContent;
    bool mDragStarted = false;
    bool mControlsWanted = false;
    bool mOfferVerticalFlip = false;
    bool mOfferHorizontalFlip = false;
};
