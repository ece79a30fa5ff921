/*
 * Builds a palette row by row, then fixes its size once from the finished layout. Return, Enter
 * and the button passed to finishLayout all raise the same validationRequired signal, while Escape
 * or a release on the corner picture puts the palette away. Rows have to be added before
 * finishLayout, which measures what is there.
 */
#include "scene/OvTextSubPalette.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

static const char closePicture[] = ":/images/close.svg";
// The close picture is 26 by 26 pixels; its width is also the layout margin.
static QPixmap loadClosePixmap()
{
    return QPixmap(QString::fromLatin1(closePicture));
}

OvTextSubPalette::OvTextSubPalette(QWidget *parent)
    : OvFloatingPalette(Qt::TopLeftCorner, parent)
    , mLayout(new QVBoxLayout(this))
    , mClosePixmap(loadClosePixmap())
{
}

void OvTextSubPalette::addRow(QWidget *label, QWidget *input)
{
    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(input);
    mLayout->addLayout(row);
}

void OvTextSubPalette::finishLayout(QPushButton *validateButton)
{
    mLayout->addWidget(validateButton);
    // A margin as wide as the picture keeps the rows clear of it; it must be set before sizeHint
    // is read, or the palette comes out too small.
    const int margin = mClosePixmap.width();
    mLayout->setContentsMargins(margin, margin, margin, margin);
    setGeometry(QRect(QPoint(0, 0), mLayout->sizeHint()));
    setBackgroundBrush(QBrush(QColor(183, 183, 183, 255)));
    connect(validateButton, &QPushButton::clicked, this, &OvTextSubPalette::validationRequired);
}

void OvTextSubPalette::paintEvent(QPaintEvent *event)
{
    OvFloatingPalette::paintEvent(event);
    QPainter painter(this);
    painter.drawPixmap(0, 0, mClosePixmap);
}

void OvTextSubPalette::mouseReleaseEvent(QMouseEvent *event)
{
    const QPixmap close = loadClosePixmap();
    const QPoint point = event->pos();
    // The bounds are half-open: with a 26 pixel picture, x = 25 hits and x = 26 misses.
    if (point.x() >= 0 && point.x() < close.width() && point.y() >= 0 && point.y() < close.height()) {
        event->accept();
        hide();
    }
    OvFloatingPalette::mouseReleaseEvent(event);
}

void OvTextSubPalette::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit validationRequired();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        // Other keys are neither handled here nor passed on.
        break;
    }
}
