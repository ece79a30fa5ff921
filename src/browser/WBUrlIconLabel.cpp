/*
 * Remembers where the left button went down and, once the pointer has moved farther than the
 * platform's drag distance, offers the view's address as text and as a URL.
 */
#include "browser/WBUrlIconLabel.h"

#include "browser/WBWebView.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

WBUrlIconLabel::WBUrlIconLabel(QWidget *parent)
    : QLabel(parent)
{
    setMinimumSize(16, 16);
}

void WBUrlIconLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mDragStartPos = event->pos();
    QLabel::mousePressEvent(event);
}

void WBUrlIconLabel::mouseMoveEvent(QMouseEvent *event)
{
    // Another button held along with the left one prevents the drag, as does a view that is unset
    // or already deleted.
    if (event->buttons() != Qt::LeftButton || !mWebView
        || (event->pos() - mDragStartPos).manhattanLength() <= QApplication::startDragDistance())
        return;
    auto *data = new QMimeData;
    data->setText(QString::fromUtf8(mWebView->url().toEncoded()));
    data->setUrls({mWebView->url()});
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}
