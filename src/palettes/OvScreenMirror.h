#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QWidget>

// Shows on one screen a live, scaled copy of a widget or of a rectangle of
// the desktop, refreshed on a timer whose rate comes from the settings.
class OvScreenMirror : public QWidget
{
    Q_OBJECT

public:
    explicit OvScreenMirror(QWidget *parent = nullptr);

    // The capture interval for a frame rate read from the settings: 1000 /
    // rate for a whole number above 0 (at most 60 frames a second, so the
    // timer never spins), 125 ms otherwise.
    static int intervalForRate(const QVariant &rate);

    bool isRunning() const { return mTimerId != 0; }
    int interval() const { return mInterval; }
    QPixmap picture() const { return mPicture; }

public slots:
    void setSourceWidget(QWidget *widget);
    void setSourceRect(const QRect &rect);
    void start();
    void stop();

protected:
    void timerEvent(QTimerEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void grabPixmap();

    int mScreenIndex = 0;
    QPointer<QWidget> mSourceWidget;
    QRect mSourceRect;
    QPixmap mPicture;
    int mTimerId = 0;
    int mInterval = 0;
};
