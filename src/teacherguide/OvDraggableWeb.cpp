/*
 * Tracks the pressed button between mouse events and starts a drag of the start address once the
 * pointer has moved far enough; other events go on to the web view.
 */
#include "teacherguide/OvDraggableWeb.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

OvDraggableWeb::OvDraggableWeb(const QString &pathOrUrl, QWidget *parent)
    : QWebView(parent)
    , mStartUrl(pathOrUrl.startsWith(QLatin1String("file://")) ? pathOrUrl
                                                                 : QUrl::fromLocalFile(pathOrUrl).toString())
{
}

void OvDraggableWeb::mousePressEvent(QMouseEvent *event)
{
    mPressPosition = event->pos();
    mPressed = true;
    QWebView::mousePressEvent(event);
}

void OvDraggableWeb::mouseReleaseEvent(QMouseEvent *event)
{
    mPressed = false;
    QWebView::mouseReleaseEvent(event);
}

void OvDraggableWeb::mouseMoveEvent(QMouseEvent *event)
{
    if (mPressed && (event->pos() - mPressPosition).manhattanLength() > QApplication::startDragDistance()) {
        auto *drag = new QDrag(this);
        auto *data = new QMimeData;
        data->setUrls({QUrl(mStartUrl)});
        drag->setMimeData(data);
        drag->exec(Qt::MoveAction);
        event->accept();
        // exec() returns when the drag is over, and the release may have gone to the drag, so the
        // press is ended here.
        mPressed = false;
        return;
    }
    QWebView::mouseMoveEvent(event);
}
