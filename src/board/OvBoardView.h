#pragma once

#include <QGraphicsView>
#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointF>
#include <QTimer>
#include <QTouchEvent>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class QDragMoveEvent;
class QDropEvent;
class QFocusEvent;
class QGestureEvent;
class QHideEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QResizeEvent;
class QShowEvent;
class QStyleOptionGraphicsItem;
class QTabletEvent;
class QWheelEvent;
class OvBoardController;
class OvGraphicsScene;
class OvRubberBand;
class OvScrollFrame;

// A graphics view of the board's pages. The control view takes the mouse,
// tablet, touch, keyboard, wheel and drop input and turns it into calls on
// the page scene, the items and the board controller, for each split user
// and each of up to ten touch points; display views only show what it
// shows, leaving out the item layers outside their range (selection frames
// and buttons); the desktop view lies transparent over the desktop.
class OvBoardView : public QGraphicsView
{
    Q_OBJECT

public:
    // Touch points the view follows at once; each is an input device of its own.
    static constexpr int touchIdCount = 10;

    OvBoardView(OvBoardController *controller, QWidget *parent, bool isControl, bool isDesktop);
    // Draws only the items whose layer type lies within [startLayer, endLayer].
    OvBoardView(OvBoardController *controller, int startLayer, int endLayer, QWidget *parent = nullptr,
                bool isControl = false, bool isDesktop = false);
    ~OvBoardView() override;

    // The page the view shows; null when it shows none or another kind of scene.
    OvGraphicsScene *scene() const;
    bool isControlView() const { return mIsControlView; }
    bool isDesktopView() const { return mIsDesktopView; }

    // Shift or Control held: a click adds an item to the selection or takes
    // it out.
    void setMultipleSelectionEnabled(bool enabled);
    bool isMultipleSelectionEnabled() const { return mMultipleSelectionEnabled; }
    // Ends every split user's press the view still holds (the stylus left
    // the tablet while the view believed it down).
    void forceInputDeviceRelease();
    // The viewport's cursor for a stylus tool.
    void setToolCursor(int tool);
    // The active shelf's word on a drawing press of the user: false refuses
    // it; the user's tool may change to or from the eraser on the way.
    bool isUserAllowedToDraw(int user, int tool);

    // Which items take a press, which presses wait for the release, which
    // items the view moves itself and which item of a group stands for a
    // pressed member; the mouse and the touch points share them.
    bool itemShouldReceiveMousePressEvent(QGraphicsItem *item) const;
    bool itemShouldReceiveSuspendedMousePressEvent(QGraphicsItem *item) const;
    bool itemShouldBeMoved(QGraphicsItem *item, int device) const;
    // In presentation mode a press on a member of a group with an action
    // plays the action.
    QGraphicsItem *determineItemToPress(QGraphicsItem *item);
    QGraphicsItem *determineItemToMove(QGraphicsItem *item) const;
    void deselectOthersOnPress(QGraphicsItem *item);
    static bool isBoardItemType(const QGraphicsItem *item);
    static bool isDrawingToolItem(const QGraphicsItem *item);
    bool isOutsideAllScreens(const QPoint &viewPoint) const;

    // The selection band dragged as a whole moves the items it encloses:
    // the band asks for them at its press and moves them by the view
    // pixels it moved.
    void updateRubberedItems();
    void moveRubberedItems(const QPointF &offset);
    QList<QGraphicsItem *> rubberedItems() const { return mRubberedItems; }

    // Whether a drag started by that widget of this program (null for one
    // from another program) may be dropped on the board.
    static bool isAcceptedDragSource(const QObject *source);

    // The hand tool moved the view: see OvScrollFrame.
    void handScrolled();

signals:
    void resized(QResizeEvent *event);
    void hidden();
    void shown();
    // A mouse or touch press hit no item.
    void clickOnBoard();
    void mousePress(QMouseEvent *event, int user);
    void mouseMove(QMouseEvent *event, int user);
    void mouseRelease(QMouseEvent *event, int user);
    // Touch input of the shape tool.
    void onTouchPress(const QTouchEvent::TouchPoint &point, int user);
    void onTouchMove(const QTouchEvent::TouchPoint &point, int user);
    void onTouchRelease(const QTouchEvent::TouchPoint &point, int user);
    void TouchPressed();

public slots:
    // Re-reads the pressure and tablet settings; the value is not used.
    void settingChanged(const QVariant &value);
    // While the on-screen keyboard is up the view neither takes input nor
    // lets its window be activated.
    void virtualKeyboardActivated(bool active);
    // Has no effect.
    void longPressEvent();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void drawBackground(QPainter *painter, const QRectF &rect) override;
    void drawItems(QPainter *painter, int numItems, QGraphicsItem *items[],
                   const QStyleOptionGraphicsItem options[]) override;

private:
    // What a touch point's step tells the processing of its event.
    enum class TouchStep { Next, StopHandled, StopNotHandled };

    void setUp();

    // The split user under a view x; a user's tool; the user and tool of an
    // item, by where it lies on the board.
    static int userAtViewX(qreal x);
    static int toolOf(int user);
    int userOfItem(const QGraphicsItem *item) const;
    int toolOfItem(const QGraphicsItem *item) const;
    bool isPresentationMode() const;
    // The topmost item under a scene point, as this view shows it.
    QGraphicsItem *topItemAt(const QPointF &scenePoint) const;
    // A view point held inside the view, in scene coordinates.
    QPointF clampedScenePoint(const QPointF &viewPoint) const;
    // True while two scene points lie closer on the screen than the
    // distance at which a press becomes a drag.
    bool withinDragDistance(const QPointF &scenePoint, const QPointF &sceneAnchor) const;
    // The tools whose moves go to the page scene's input (ink, eraser,
    // pointer, shapes); the others wait for a drag.
    static bool isSceneInputTool(int tool);
    bool isPressInProgress() const { return mMouseButtonIsPressed || mTabletStylusIsPressed; }
    // Deselects the selectable items in the user's column of the screen.
    void deselectUserColumn(int user);
    // Selects the selectable items of the view that meet the view rectangle.
    void selectItemsMeeting(const QList<QGraphicsItem *> &items);
    // The band of a selection, a text zone or a capture zone, made on first use.
    OvRubberBand *showBandAt(std::unique_ptr<OvRubberBand> &band, const QPoint &point);
    void hideBand(const std::unique_ptr<OvRubberBand> &band);
    void playShapeActionInPresentation(QGraphicsItem *item);
    void fixProxyWidgetChildren(QGraphicsItem *item);
    // The item under a pressed point takes the press: an undo step starts on it.
    void startItemUndoStep(QGraphicsItem *item);
    void commitItemUndoStep(QGraphicsItem *item);
    // Whether the press on an item is a click that selects or deselects it;
    // false when the items should get no release.
    bool clickReleaseNeeded(QGraphicsItem *pressed, bool selectInPresentation);
    void moveItemBy(QGraphicsItem *item, const QPointF &from, const QPointF &to);
    // The pressed item moved by the items' own handling; put back where it
    // must not go.
    bool baseMoveMovedItem(QGraphicsItem *item, const std::function<void()> &baseMove);
    // A press of an ink tool (pen, marker, line, eraser, pointer) goes to
    // the page scene as that device; false when the active shelf refuses it.
    bool inkPress(int user, int tool, const QPointF &viewPoint, bool mutePress, int device);
    bool isTextItemNear(const QPointF &viewPoint) const;
    // Ends a text zone: an empty text item where it began, selected and
    // focused, the user's tool back to the selector; false when no zone was
    // drawn.
    bool finishTextZone(int user);
    // Ends a capture zone: a zone wide enough is captured; false when not.
    bool finishCaptureZone();
    void requestRichText(const QPointF &viewPoint, int user);
    // The end of a selector press: false when the items get no release. A
    // drag is no click; a withheld press is replayed now; a click on a board
    // item selects it, or takes it out of a multiple selection.
    bool selectorReleaseNeeded(QGraphicsItem *&pressed, const QPointF &releaseScenePoint,
                               const std::function<bool()> &replayWithheldPress, bool selectInPresentation);

    // Mouse.
    void selectorPress(QMouseEvent *event);
    void selectorMousePress(QMouseEvent *event);
    void textPress(QMouseEvent *event, int user);
    void selectorMouseMove(QMouseEvent *event);
    void selectorRelease(QMouseEvent *event);
    void endMouseRelease();
    bool isEmulatedMouseDropped(const QMouseEvent *event) const;

    // Touch: the view's own touch slots for the points of a sequence.
    bool processTouchEvent(QTouchEvent *event);
    int touchSlotFor(const QTouchEvent::TouchPoint &point);
    int touchUser(const QTouchEvent::TouchPoint &point, bool atPress) const;
    TouchStep touchPressed(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event);
    TouchStep touchMoved(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event);
    TouchStep touchReleased(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event,
                            bool lastPointOfSequence);
    void touchSelectorPress(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event);
    void touchSelectorMove(const QTouchEvent::TouchPoint &point, int id, int user, QTouchEvent *event);
    bool touchSelectorRelease(const QTouchEvent::TouchPoint &point, int id, QTouchEvent *event);
    // The base handling of the view with one touch event.
    void baseViewportEvent(QEvent *event);

    bool gestureEvent(QGestureEvent *event);

    OvBoardController *mController;
    int mStartLayer = 0;
    int mEndLayer = 0;
    bool mFilterByLayer = false;
    bool mIsControlView = false;
    bool mIsDesktopView = false;

    bool mMouseButtonIsPressed = false;
    bool mTabletStylusIsPressed = false;
    bool mPendingStylusReleaseEvent = false;
    bool mUsingTabletEraser = false;
    bool mPenPressureSensitive = false;
    bool mMarkerPressureSensitive = false;
    bool mUseHighResTabletEvent = false;

    QPoint mPressPoint;
    std::array<QPointF, touchIdCount> mTouchPressPoints;
    QPointF mHandPreviousPoint;
    std::array<QPointF, touchIdCount> mTouchHandPreviousPoints;
    QPointF mLastPressScenePos;
    std::array<QPointF, touchIdCount> mTouchLastScenePos;
    // The scene point of the press itself, which a drag must leave by the
    // drag distance before the press counts as a drag.
    QPointF mPressScenePos;
    std::array<QPointF, touchIdCount> mTouchPressScenePos;
    // Entry 0 serves the mouse and touch 0. Not owned.
    std::array<QGraphicsItem *, touchIdCount> mPressedItems{};
    std::unique_ptr<QMouseEvent> mSuspendedMousePressEvent;
    std::array<std::unique_ptr<QTouchEvent>, touchIdCount> mTouchSuspendedEvents;
    std::unique_ptr<OvRubberBand> mRubberBand;
    std::array<std::unique_ptr<OvRubberBand>, touchIdCount> mTouchRubberBands;
    QList<QGraphicsItem *> mRubberedItems;
    std::array<QList<QGraphicsItem *>, touchIdCount> mTouchRubberedItems;
    std::unique_ptr<OvRubberBand> mZoneRubberBand;
    bool mCreatingTextZone = false;
    bool mCreatingCaptureZone = false;
    bool mMultipleSelectionEnabled = false;
    bool mItemMovedBeyondDragDistance = false;
    bool mItemWasMoved = false;
    bool mSuppressEmulatedMouse = false;
    bool mSkipNextMousePress = false;
    int mLongPressInterval = 1000;
    QTimer mLongPressTimer;
    // The view's child, as the bands are.
    OvScrollFrame *mScrollFrame = nullptr;

    // The toolkit numbers touch points by sequence, not by finger: each
    // point of a sequence holds the lowest slot that was free at its press.
    QHash<int, int> mTouchSlots;

    // A lone finger's drawing ended: the next mouse release goes through.
    static bool sLetNextMouseReleasePass;
};
