#pragma once

#include <QAtomicInt>
#include <QWidget>

// The busy indicator of the status bubble: twelve spokes of graded opacity,
// turned a step every 42 ms while the animation runs.
class OvSpinningWheel : public QWidget
{
    Q_OBJECT

public:
    explicit OvSpinningWheel(QWidget *parent = nullptr);
    ~OvSpinningWheel() override;

    QSize sizeHint() const override;
    bool isAnimated() const { return mTimerId != 0; }
    int step() const { return mStep.loadRelaxed(); }

public slots:
    // Starting a wheel that turns already keeps its one timer.
    void startAnimation();
    void stopAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    // The opaque spoke is at step × 30 degrees; step 9 points it up.
    QAtomicInt mStep = 9;
    int mTimerId = 0;
};
