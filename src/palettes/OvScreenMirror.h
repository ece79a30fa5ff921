#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class QTimer;

// Shows a live copy of a screen area or of a widget's window. Not done yet:
// the copy itself; the capture timer runs but nothing is drawn.
class OvScreenMirror : public QWidget
{
    Q_OBJECT

public:
    explicit OvScreenMirror(QWidget *parent = nullptr);

    void start();
    void stop();
    void setSourceWidget(QWidget *widget);
    void setSourceRect(const QRect &rect);

private:
    QTimer *mTimer;
    QPointer<QWidget> mSourceWidget;
    QRect mSourceRect;
};
