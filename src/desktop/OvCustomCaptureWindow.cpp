/*
 * Lets the user choose an area in a modal dialog: execute() stores the picture and blocks in
 * exec() while the mouse handlers stretch a rubber band over it. A release with a large enough
 * band accepts, Escape rejects. The band is hidden rather than deleted, so selectedPixmap() can
 * still read its geometry after the dialog has closed.
 */
#include "desktop/OvCustomCaptureWindow.h"

#include "palettes/OvRubberBand.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

OvCustomCaptureWindow::OvCustomCaptureWindow(QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setCursor(Qt::CrossCursor);
    // Invisible until it has its picture.
    setWindowOpacity(0);
}

OvCustomCaptureWindow::~OvCustomCaptureWindow()
{
    delete mSelectionBand;
}

int OvCustomCaptureWindow::execute(const QPixmap &screen)
{
    mScreen = screen;
    QScreen *under = QGuiApplication::screenAt(QCursor::pos());
    // screenAt() gives null when the cursor lies on no screen, as in a gap between monitors of
    // different sizes.
    if (!under)
        under = QGuiApplication::primaryScreen();
    if (under)
        setGeometry(under->geometry());
    showFullScreen();
    setWindowOpacity(1);
    return exec();
}

QPixmap OvCustomCaptureWindow::selectedPixmap() const
{
    if (!mSelectionBand)
        return QPixmap();
    return mScreen.copy(mSelectionBand->geometry());
}

void OvCustomCaptureWindow::mousePressEvent(QMouseEvent *event)
{
    // A second button pressed during a drag must not move the origin.
    if (mSelecting) {
        event->ignore();
        return;
    }
    mSelecting = true;
    mOrigin = event->pos();
    if (!mSelectionBand)
        mSelectionBand = new OvRubberBand(QRubberBand::Rectangle, this);
    // Drops the size of an earlier try, so a press without a move is not accepted on release.
    mSelectionBand->setGeometry(QRect(mOrigin, QSize()));
    mSelectionBand->show();
    event->accept();
}

void OvCustomCaptureWindow::mouseMoveEvent(QMouseEvent *event)
{
    // The band spans the drag: from (300, 200) to (100, 50) is 200 x 150
    // pixels, whichever way the user dragged.
    if (mSelecting && mSelectionBand) {
        const QPoint to = event->pos();
        mSelectionBand->setGeometry(QRect(QPoint(qMin(mOrigin.x(), to.x()), qMin(mOrigin.y(), to.y())),
                                          QSize(qAbs(to.x() - mOrigin.x()), qAbs(to.y() - mOrigin.y()))));
    }
    event->accept();
}

void OvCustomCaptureWindow::mouseReleaseEvent(QMouseEvent *event)
{
    mSelecting = false;
    event->accept();
    if (!mSelectionBand)
        return;
    mSelectionBand->hide();
    const QSize chosen = mSelectionBand->geometry().size();
    // One long side is enough: 200 x 3 is accepted, while 5 x 5 leaves the dialog open for another
    // drag.
    if (chosen.width() > minimumSide || chosen.height() > minimumSide)
        accept();
}

void OvCustomCaptureWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Escape) {
        event->ignore();
        return;
    }
    mSelecting = false;
    if (mSelectionBand)
        mSelectionBand->hide();
    event->accept();
    reject();
}

void OvCustomCaptureWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, mScreen);
}
