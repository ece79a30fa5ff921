#pragma once

#include <QFrame>

class QHBoxLayout;
class QLabel;

// A framed box showing one picture that the user drags out, or drops such a
// picture back in. A drag inside the same thumbnail is a move, a drag to
// another one a copy.
class OvDraggableThumbnail : public QFrame
{
    Q_OBJECT

public:
    // The private format of the drag: the picture, then the grab offset.
    static const char mimeFormat[];

    OvDraggableThumbnail(QWidget *parent, const QPixmap &pixmap);

    void showPixmap(const QPixmap &pixmap);
    void setPixmap(const QPixmap &pixmap);
    QLabel *label() const { return mLabel; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Accepts a drag of the thumbnail's format; false when it is not one.
    bool acceptDrag(QDropEvent *event);

    QLabel *mLabel;
    QHBoxLayout *mLayout;
};
