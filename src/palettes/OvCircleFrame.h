#pragma once

#include <QFrame>

// A frame showing a black disc whose diameter stands for a pen width: the
// maximum width fills the frame. The frame is meant to be square.
class OvCircleFrame : public QFrame
{
    Q_OBJECT

public:
    explicit OvCircleFrame(QWidget *parent = nullptr);

    // Set by the owner before a repaint.
    qreal penWidth = 0;
    qreal maxPenWidth = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
};
