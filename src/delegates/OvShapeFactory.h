#pragma once

#include <QColor>
#include <QMouseEvent>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTouchEvent>
#include <QVector>

#include <array>
#include <functional>

class QGraphicsItem;
class QGraphicsView;
class OvAbstractGraphicsItem;
class OvDrawingController;
class OvGraphicsScene;

// Every editable shape: circle, square, ellipse, rectangle, line, polygon,
// regular polygon and freehand path.
bool isShapeItem(const QGraphicsItem *item);
// Hides the handles of an editable shape and deselects it; other items are
// left alone.
void leaveShapeEditMode(QGraphicsItem *item);
// The shape shows its handles.
bool isShapeInEditMode(const QGraphicsItem *item);

// Draws the editable shapes of each split user from the control view's
// mouse and touch input, holds each user's stroke, fill and arrow settings
// and applies them to the selected shapes when they change. Nothing it does
// is recorded for undo, and the settings are not kept between runs.
class OvShapeFactory : public QObject
{
    Q_OBJECT

public:
    enum ShapeKind {
        Ellipse = 0,
        Circle = 1,
        Rectangle = 2,
        Square = 3,
        Line = 4,
        Pen = 5,
        RegularPolygon = 6,
        Polygon = 7,
        NoShape = 8
    };
    enum FillType { Transparent = 0, Full = 1, Dense = 2, Diagonal = 3, Gradient = 4 };

    static constexpr int userCount = 4;
    static constexpr int touchSlotCount = 10;

    explicit OvShapeFactory(QObject *parent = nullptr);

    // Takes the view whose scene receives the shapes and listens to its
    // pointer signals; called once the board's views exist.
    void init(QGraphicsView *controlView);

    // Dash and gap of the dotted outline with round caps that the shape
    // tool draws and the page file brings back.
    static QVector<qreal> dashPattern() { return {0.1, 3}; }
    // A rectangle with a negative width and height turned into the same area
    // with positive ones; one with a zero side is returned as it is.
    static QRectF normalizedRect(const QRectF &rect);

    // The item of the user's kind with the user's stroke, fill and arrows,
    // not yet on a page; it becomes the current shape.
    OvAbstractGraphicsItem *createShape(int user);
    // Puts a polygon back into point-by-point creation for the user whose
    // strip holds it; every item is deselected.
    void returnToCreationMode(QGraphicsItem *item);

    int shapeKind(int user) const { return mUsers[index(user)].kind; }
    bool isCreationActive(int user) const { return mUsers[index(user)].creationActive; }
    QGraphicsItem *currentShape() const { return mCurrentShape; }

    // Setting the type alone changes no shape; the next colour choice does.
    void setFillType(int type, int user);
    int fillType(int user) const { return mUsers[index(user)].fillType; }
    void setFillFirstColor(const QColor &color, int user);
    void setFillSecondColor(const QColor &color, int user);
    QColor fillFirstColor(int user) const { return mUsers[index(user)].fillFirstColor; }
    QColor fillSecondColor(int user) const { return mUsers[index(user)].fillSecondColor; }
    QColor strokeColor(int user) const { return mUsers[index(user)].strokeColor; }
    int thickness(int user) const { return mUsers[index(user)].strokeWidth; }
    int strokeStyle(int user) const { return mUsers[index(user)].strokeStyle; }
    void setStartArrowType(int type, int user);
    void setEndArrowType(int type, int user);
    int startArrowType(int user) const { return mUsers[index(user)].startArrow; }
    int endArrowType(int user) const { return mUsers[index(user)].endArrow; }

    void applyFillToSelection(int user);
    void applyFill(OvAbstractGraphicsItem *item, int user);
    void applyGradient(OvAbstractGraphicsItem *item, int user);

public slots:
    void createEllipse(bool checked, int user);
    void createCircle(bool checked, int user);
    void createRectangle(bool checked, int user);
    void createSquare(bool checked, int user);
    void createLine(bool checked, int user);
    void createPen(bool checked, int user);
    void createPolygon(bool checked, int user);
    // The vertex count is shared by all users.
    void createRegularPolygon(int vertices, int user);

    // Fill mode: the user's presses fill the shape under them.
    void prepareChangeFill(int user);
    // Fills the shape under the scene point of the control view's page with
    // the user's fill; the page counts as changed.
    void changeFillColor(const QPointF &scenePoint, int user);

    void onMousePress(QMouseEvent *event, int user);
    void onMouseMove(QMouseEvent *event, int user);
    void onMouseRelease(QMouseEvent *event, int user);
    void onTouchPress(const QTouchEvent::TouchPoint &point, int user);
    void onTouchMove(const QTouchEvent::TouchPoint &point, int user);
    void onTouchRelease(const QTouchEvent::TouchPoint &point, int user);

    // Shape drawing off for the user; the shapes drawn stay as they are.
    void desactivate(int user);
    // Ends the shape in progress; the next press starts a new one.
    void terminateShape(int user);

    void setStrokeStyle(Qt::PenStyle style, int user);
    void setThickness(int width, int user);
    void setStrokeColor(const QColor &color, int user);

private:
    struct UserSettings {
        bool creationActive = false;
        bool dragCreation = false;
        int kind = NoShape;
        QColor strokeColor = Qt::black;
        int strokeWidth = 3;
        int strokeStyle = Qt::SolidLine;
        int fillType = Transparent;
        QColor fillFirstColor = Qt::transparent;
        QColor fillSecondColor = Qt::transparent;
        int startArrow = 0;
        int endArrow = 0;
    };
    struct TouchSlot {
        QGraphicsItem *shape = nullptr;
        bool down = false;
        bool freehandReady = true;
    };

    static int index(int user) { return qBound(0, user, userCount - 1); }
    OvGraphicsScene *scene() const;
    QPointF toScene(const QPoint &viewPos) const;
    void ensureDrawingControllers(int user);
    OvDrawingController *drawingController(int user);
    void chooseShape(int kind, int user);
    void onStylusToolSet(int tool, int user);

    // The steps shared by the mouse and the touch points; shape is the
    // shape in progress of that pointer.
    void pressAt(const QPointF &p, int user, QGraphicsItem *&shape, bool &freehandReady);
    void moveTo(const QPointF &p, int user, QGraphicsItem *shape);
    void finish(int user, QGraphicsItem *shape, bool &freehandReady);
    // Drops the shapes in progress that are no longer on the control view's page.
    void forgetShapesOffPage();
    // Takes a degenerate shape off the page and deletes it.
    void discard(QGraphicsItem *shape);
    // A polygon closed by its last point: it shows its handles and is an
    // undo step.
    void completeShape(QGraphicsItem *shape);
    // A shape drawn to its end (and not thrown away as a mere click) is one
    // undo step, as a stroke is.
    void recordShape(QGraphicsItem *shape);
    void restyleSelection(const std::function<void(OvAbstractGraphicsItem *)> &change);
    void applyRoundDots(OvAbstractGraphicsItem *item) const;

    std::array<UserSettings, userCount> mUsers;
    std::array<TouchSlot, touchSlotCount> mTouches;
    QList<OvDrawingController *> mDrawingControllers;
    QGraphicsView *mControlView = nullptr;
    QGraphicsItem *mCurrentShape = nullptr;
    bool mMousePressed = false;
    bool mMouseFreehandReady = true;
    bool mMoved = false;
    int mRegularVertices = 3;
};
