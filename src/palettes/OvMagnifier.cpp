/*
 * Shows an enlarged rendering of the board's active scene, cut to a circle or a rounded rectangle,
 * with a row of buttons. setGrabView() starts a timer that renders the scene again around
 * mGrabPoint, which grabPoint() and grabAtPoint() set. A change of size or shape recomputes the
 * button rects and the mask, and each new picture is cut with that mask. Dragging moves the widget
 * directly, but closing, zoom, size and shape are only requested by signals, and the receiver has
 * to act on them.
 */
#include "palettes/OvMagnifier.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardServices.h"
#include "scene/OvGraphicsScene.h"

#include <QGraphicsView>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
// The picture is renewed about 25 times a second.
constexpr int refreshMs = 40;
constexpr int buttonSpacing = 5;
constexpr int buttonSide = 26;
constexpr int resizeSide = 20;
// The resize zone reaches this far inside the right and bottom edges.
constexpr int resizeZoneInset = 14;

QPixmap loadPicture(const QString &path, int side)
{
    return QIcon(path).pixmap(side, side);
}

QString shapePicturePath(int mode)
{
    // The button shows the shape a click switches to.
    return mode == OvMagnifier::Circle ? QStringLiteral(":/images/roundeRrectangle.svg")
                                       : QStringLiteral(":/images/circle.svg");
}
}

OvMagnifier::OvMagnifier(QWidget *parent, bool interactive)
    : QWidget(parent, parent ? Qt::Widget
                             : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
                                   | Qt::X11BypassWindowManagerHint)
    , mRefreshTimer(new QTimer())
    , mInteractive(interactive)
{
    // Mouse events that the handlers leave unaccepted would otherwise travel on to the parent.
    if (parent)
        setAttribute(Qt::WA_NoMousePropagation);
    // Moves must arrive with no button pressed, or the resize cursor would not appear on hovering.
    setMouseTracking(true);
    mButtons[Close].picture = loadPicture(QStringLiteral(":/images/close.svg"), buttonSide);
    mButtons[ZoomIn].picture = loadPicture(QStringLiteral(":/images/increase.svg"), buttonSide);
    mButtons[ZoomOut].picture = loadPicture(QStringLiteral(":/images/decrease.svg"), buttonSide);
    mButtons[Resize].picture = loadPicture(QStringLiteral(":/images/resize.svg"), resizeSide);
    const QPixmap cursorPicture(QStringLiteral(":/images/cursors/resize.png"));
    QTransform turn;
    turn.rotate(45);
    mResizeCursor = QCursor(cursorPicture.transformed(turn, Qt::SmoothTransformation), cursorPicture.width() / 2,
                            cursorPicture.height() / 2);
    // Comes after the other pictures are loaded, because it lays out the buttons by their sizes.
    // It also loads the Shape picture.
    setDrawingMode(OvSettings::settings()->boardMagnifierDrawingMode->get().toInt());
    connect(mRefreshTimer, &QTimer::timeout, this, &OvMagnifier::slot_refresh);
}

OvMagnifier::~OvMagnifier()
{
    // The timer has no parent that would delete it.
    delete mRefreshTimer;
}

void OvMagnifier::setGrabView(QGraphicsView *view)
{
    mGrabView = view;
    mRefreshTimer->setInterval(refreshMs);
    mRefreshTimer->start();
}

void OvMagnifier::setSize(qreal percent)
{
    if (!mGrabView || !mView)
        return;
    // Kept because createMask() derives the circle from it.
    mSizePercent = percent;
    // In a view 1000 wide, 20 percent gives a side of 200: a circle of 200 by 200 or a rectangle
    // of 200 by 66.
    const qreal side = mView->width() * percent / 100;
    const QPoint centre = mView->mapFromGlobal(mMovePoint);
    if (mDrawingMode == Circle) {
        if (width() == height())
            setGeometry(int(centre.x() - side / 2), int(centre.y() - side / 2), int(side), int(side));
        else
            setGeometry(0, 0, int(side), int(side));
    } else {
        setGeometry(int(centre.x() - side / 2), int(centre.y() - side / 6), int(side), int(side / 3));
    }
    calculateButtonRects();
    createMask();
}

void OvMagnifier::setDrawingMode(int mode)
{
    // Any value but RoundedRectangle becomes Circle, so a stored number outside the two shapes
    // still gives one of them.
    mDrawingMode = mode == RoundedRectangle ? RoundedRectangle : Circle;
    mButtons[Shape].picture = loadPicture(shapePicturePath(mDrawingMode), buttonSide);
    if (mDrawingMode == Circle) {
        resize(width(), width());
    } else {
        resize(width(), width() / 3);
        if (mView && mView->width() > 0)
            emit magnifierResized_Signal(width() / 3 * 100 / mView->width());
    }
    // The rects are taken from the current width and height, so this has to follow the resize.
    calculateButtonRects();
    if (mView && mGrabView) {
        if (auto *scene = qobject_cast<OvGraphicsScene *>(mGrabView->scene()))
            scene->moveMagnifier();
    }
    createMask();
    OvSettings::settings()->boardMagnifierDrawingMode->set(QString::number(mDrawingMode));
}

void OvMagnifier::calculateButtonRects()
{
    const int w = width();
    const int h = height();
    const QSize resizeSize = mButtons[Resize].picture.size();
    // At width 300, a 20 pixel picture starts at x = 265, which is 300 - 30 - 5.
    mButtons[Resize].rect = QRect(QPoint(int(w - 1.5 * resizeSize.width() - buttonSpacing),
                                         int(h - 1.5 * resizeSize.height() - buttonSpacing)),
                                  resizeSize);
    const int step = mButtons[Shape].picture.width() + buttonSpacing;
    // The other buttons run leftwards along the bottom edge. With 26 pixel pictures the step is
    // 31, so from 265 Close lands at 224, Shape at 193, ZoomOut at 162 and ZoomIn at 131.
    int left = mButtons[Resize].rect.left() - step - 2 * buttonSpacing;
    for (Button button : {Close, Shape, ZoomOut, ZoomIn}) {
        mButtons[button].rect = QRect(QPoint(left, h - mButtons[button].picture.height()),
                                      mButtons[button].picture.size());
        left -= step;
    }
}

void OvMagnifier::createMask()
{
    if (!mGrabView || !mView || width() <= 0 || height() <= 0)
        return;
    const qreal side = mView->width() * mSizePercent / 100;
    // The visible shape stays one button width inside the edge: a side of 200 and an inset of 26
    // give a circle of radius 74.
    const int inset = mButtons[Close].picture.width();
    QImage shape(size(), QImage::Format_Mono);
    // Sets every pixel to white. White becomes the transparent part of the mask, and the black
    // shape drawn next is the part that shows.
    shape.fill(255);
    {
        // The enclosing block ends the painter before the image is converted.
        QPainter painter(&shape);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        if (mDrawingMode == Circle)
            painter.drawEllipse(QPointF(side / 2, side / 2), side / 2 - inset, side / 2 - inset);
        else
            painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), inset / 2.0, inset / 2.0);
    }
    mMask = QBitmap::fromImage(shape);
    mPicture = QPixmap(size());
    mPicture.fill(Qt::transparent);
    mPicture.setMask(mMask);
}

QPixmap OvMagnifier::renderAt(const QPoint &point) const
{
    OvBoardServices *board = OvBoardServices::instance();
    QGraphicsView *control = board ? board->controlView() : nullptr;
    QGraphicsScene *page = board ? board->activeScene() : nullptr;
    QPixmap rendered(size());
    rendered.fill(Qt::transparent);
    // A missing view or scene gives a fully transparent picture. The zoom is a divisor below, so
    // zero must not get through.
    if (!control || !page || !mGrabView || mZoom <= 0)
        return rendered;
    const QTransform matrix = control->transform();
    // The point's position within the grab view is looked up at the same position in the control
    // view.
    const QPointF centre = control->mapToScene(mGrabView->mapFromGlobal(point));
    // The scene area shrinks as zoom or view scale grows: width 200 at scale 1 and zoom 2 covers
    // 100 scene units.
    const QSizeF source(width() / (matrix.m11() * mZoom), height() / (matrix.m22() * mZoom));
    const QRectF area(centre - QPointF(source.width() / 2, source.height() / 2), source);
    QPainter painter(&rendered);
    page->render(&painter, QRectF(0, 0, width(), height()), area, Qt::KeepAspectRatio);
    return rendered;
}

void OvMagnifier::applyMask()
{
    // After a resize the old mask no longer fits and is left out until createMask() has made a new
    // one.
    if (!mMask.isNull() && mMask.size() == mPicture.size())
        mPicture.setMask(mMask);
    update();
}

void OvMagnifier::grabAtPoint(const QPoint &point)
{
    mGrabPoint = point;
    mPicture = renderAt(point);
    applyMask();
}

void OvMagnifier::grabPixmap()
{
    const QPixmap rendered = renderAt(mGrabPoint);
    mPicture.fill(Qt::transparent);
    mPicture = rendered.scaled(size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    applyMask();
}

void OvMagnifier::grabPoint(const QPoint &grab, const QPoint &move, bool needGrab, bool needMove)
{
    // Both points are stored even if neither flag is set: the timer renders at the first, and
    // setSize() centres on the second.
    mGrabPoint = grab;
    mMovePoint = move;
    if (needGrab)
        grabAtPoint(grab);
    if (needMove) {
        // The point is global, while a child widget is placed in its parent's coordinates; a
        // window without view or parent uses it as it is.
        const QPoint local = mView ? mView->mapFromGlobal(move) : (parentWidget() ? parentWidget()->mapFromGlobal(move) : move);
        // Puts the centre on the point: a 200 by 200 widget sent to (500, 400) gets its corner at
        // (400, 300). The class name is needed because the parameter hides move().
        QWidget::move(local - QPoint(width() / 2, height() / 2));
    }
}

void OvMagnifier::slot_refresh()
{
    // A point of (0, 0) counts as not set yet.
    if (!mGrabPoint.isNull())
        grabAtPoint(mGrabPoint);
    // The mouse handlers never restore the cursor, so the timer does it once the pointer has left
    // the zone.
    if (mResizeCursorShown && !inResizeZone(mapFromGlobal(QCursor::pos()))) {
        setCursor(mSavedCursor);
        mResizeCursorShown = false;
    }
}

bool OvMagnifier::inResizeZone(const QPoint &point) const
{
    const QSize resizeSize = mButtons[Resize].picture.size();
    // At width 300 with a 20 pixel picture, x runs from 266 to 285, while y reaches down to the
    // bottom edge.
    return point.x() >= width() - resizeSize.width() - resizeZoneInset && point.x() < width() - resizeZoneInset
           && point.y() >= height() - resizeSize.height() - resizeZoneInset && point.y() <= height();
}

void OvMagnifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int w = width();
    const int h = height();
    const int inset = mButtons[Close].picture.width();
    if (mInteractive) {
        // A translucent plate behind the buttons, in the lower right quarter.
        painter.setBrush(QColor(127, 127, 127, 127));
        painter.drawRoundedRect(QRect(w / 2, h / 2, (w - inset) / 2, (h - inset) / 2), 15, 15);
    }
    // The rim is drawn larger than the masked picture that covers it: at width 200 and inset 26
    // its radius is 87 against 74, leaving a ring of 13 pixels.
    painter.setBrush(QColor(190, 190, 190));
    if (mDrawingMode == Circle)
        painter.drawEllipse(QPointF(w / 2, h / 2), (w - inset) / 2, (h - inset) / 2);
    else
        painter.drawRoundedRect(QRect(inset / 2, inset / 2, w - inset, h - inset), inset / 2, inset / 2);
    painter.drawPixmap(0, 0, mPicture);
    if (mInteractive) {
        // Drawn last, so that the picture does not cover the buttons.
        for (Button button : {Close, ZoomIn, ZoomOut, Shape, Resize})
            painter.drawPixmap(mButtons[button].rect.topLeft(), mButtons[button].picture);
    }
}

void OvMagnifier::mousePressEvent(QMouseEvent *event)
{
    if (!mInteractive)
        return;
    QWidget::mousePressEvent(event);
    // The zone is tested first, so a press there starts resizing instead of moving.
    if (inResizeZone(event->pos()))
        mResizing = true;
    else if (event->button() == Qt::LeftButton)
        mMoving = true;
    mPressPosition = event->pos();
    // The distance from the pointer to the right edge, as measured from the grab point: with grab
    // x 500, width 200 and a press at 590 it is 10. Adding it while dragging keeps the size from
    // jumping at the first move.
    mResizeOffset = (mGrabPoint.x() + width() / 2) - event->globalPos().x();
    // The base class handler ignores the event, so it is accepted again here.
    event->accept();
    update();
}

void OvMagnifier::mouseMoveEvent(QMouseEvent *event)
{
    if (!mInteractive)
        return;
    if (mMoving && (event->buttons() & Qt::LeftButton)) {
        // Keeps the spot that was pressed under the pointer.
        move(pos() - mPressPosition + event->pos());
        event->accept();
        emit magnifierMoved_Signal(QPoint(x() + width() / 2, y() + height() / 2));
    } else if (mResizing && (event->buttons() & Qt::LeftButton)) {
        // The grab point is the fixed centre, so half the width is measured and doubled: offset 10
        // and the pointer at 610 give 2 * (620 - 500) = 240, or 24 percent of a view 1000 wide.
        const qreal newWidth = 2 * ((event->globalPos().x() + mResizeOffset) - mGrabPoint.x());
        if (mView && mView->width() > 0)
            emit magnifierResized_Signal(newWidth * 100 / mView->width());
        event->ignore();
    } else if (mButtons[Resize].rect.contains(event->pos()) && !mResizeCursorShown) {
        // Saved on entry only; the flag keeps the resize cursor from being saved as the one to
        // restore.
        mSavedCursor = cursor();
        setCursor(mResizeCursor);
        mResizeCursorShown = true;
    }
}

void OvMagnifier::mouseReleaseEvent(QMouseEvent *event)
{
    if (!mInteractive)
        return;
    // Both drags end on release, before the position decides whether a button was hit.
    mMoving = false;
    mResizing = false;
    const QPoint at = event->pos();
    if (mButtons[Close].rect.contains(at)) {
        emit magnifierClose_Signal();
    } else if (mButtons[ZoomIn].rect.contains(at)) {
        emit magnifierZoomIn_Signal();
    } else if (mButtons[ZoomOut].rect.contains(at)) {
        emit magnifierZoomOut_Signal();
    } else if (mButtons[Shape].rect.contains(at)) {
        // Asks for the other of the two shapes, 0 or 1; mDrawingMode itself changes in
        // setDrawingMode().
        emit magnifierDrawingModeChange_Signal((mDrawingMode + 1) % 2);
    } else {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    event->accept();
}
