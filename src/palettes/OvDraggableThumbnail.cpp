/*
 * Runs both ends of a picture drag. A press on the label packs the picture and grab offset into a
 * private format and blocks in the drag until it ends; the drop handler unpacks them into a new
 * label. The action chosen in acceptDrag comes back as the result of the drag and decides whether
 * the dragged label is closed or restored.
 */
#include "palettes/OvDraggableThumbnail.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>

const char OvDraggableThumbnail::mimeFormat[] = "application/x-dnditemdata";

OvDraggableThumbnail::OvDraggableThumbnail(QWidget *parent, const QPixmap &pixmap)
    : QFrame(parent)
    , mLabel(new QLabel(this))
    , mLayout(new QHBoxLayout(this))
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAcceptDrops(true);
    setObjectName(QStringLiteral("DockPaletteWidgetBox"));
    setStyleSheet(QStringLiteral("background:white"));
    mLayout->setAlignment(Qt::AlignHCenter);
    showPixmap(pixmap);
}

void OvDraggableThumbnail::showPixmap(const QPixmap &pixmap)
{
    // With this attribute, the close() that ends a move also deletes the label.
    mLabel->setAttribute(Qt::WA_DeleteOnClose);
    setPixmap(pixmap);
    mLayout->addWidget(mLabel);
}

void OvDraggableThumbnail::setPixmap(const QPixmap &pixmap)
{
    mLabel->setPixmap(pixmap);
}

void OvDraggableThumbnail::mousePressEvent(QMouseEvent *event)
{
    // A press on the frame beside the label gives null and starts no drag. The guarded pointer
    // also notices if the label is deleted while the drag runs its own event loop.
    QPointer<QLabel> child = qobject_cast<QLabel *>(childAt(event->pos()));
    if (!child)
        return;
    const QPixmap pixmap = child->pixmap(Qt::ReturnByValue);
    // The grab point inside the label: a press at (30, 25) on a label at (10, 5) gives (20, 20).
    const QPoint offset = event->pos() - child->pos();

    QByteArray payload;
    QDataStream stream(&payload, QIODevice::WriteOnly);
    stream << pixmap << offset;
    auto *mimeData = new QMimeData;
    mimeData->setData(QString::fromLatin1(mimeFormat), payload);

    auto *drag = new QDrag(this);
    drag->setMimeData(mimeData);
    drag->setPixmap(pixmap);
    drag->setHotSpot(offset);

    QPixmap dimmed = pixmap;
    // A painter cannot be opened on a null pixmap.
    if (!dimmed.isNull()) {
        QPainter painter(&dimmed);
        painter.fillRect(dimmed.rect(), QColor(127, 127, 127, 127));
    }
    child->setPixmap(dimmed);

    const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
    // The drop may have put a new label in place; the dragged one is the child.
    if (!child)
        return;
    if (result == Qt::MoveAction) {
        child->close();
    } else {
        child->show();
        child->setPixmap(pixmap);
    }
}

bool OvDraggableThumbnail::acceptDrag(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(mimeFormat))) {
        event->ignore();
        return false;
    }
    if (event->source() == this) {
        // The source proposes a copy, so a move has to be set explicitly and confirmed with
        // accept(); acceptProposedAction() would put the copy back.
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else {
        event->acceptProposedAction();
    }
    return true;
}

void OvDraggableThumbnail::dragEnterEvent(QDragEnterEvent *event)
{
    acceptDrag(event);
}

void OvDraggableThumbnail::dragMoveEvent(QDragMoveEvent *event)
{
    acceptDrag(event);
}

void OvDraggableThumbnail::dropEvent(QDropEvent *event)
{
    if (!event->mimeData()->hasFormat(QString::fromLatin1(mimeFormat))) {
        event->ignore();
        return;
    }
    QByteArray payload = event->mimeData()->data(QString::fromLatin1(mimeFormat));
    QDataStream stream(&payload, QIODevice::ReadOnly);
    QPixmap pixmap;
    QPoint offset;
    // Must read in the order mousePressEvent writes. The offset is not used further.
    stream >> pixmap >> offset;

    // A new label is made so that the dragged one can still be closed on its own when a move
    // returns to mousePressEvent.
    mLabel = new QLabel(this);
    showPixmap(pixmap);
    acceptDrag(event);
}
