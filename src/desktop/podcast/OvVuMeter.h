#pragma once

#include <QWidget>

// The sound level of a recording as a white bar rising from the bottom; the
// palette's background shows around it.
class OvVuMeter : public QWidget
{
    Q_OBJECT

public:
    explicit OvVuMeter(QWidget *parent = nullptr);

    quint8 level() const { return mLevel; }
    // Repaints only when the level changed.
    void setLevel(quint8 level);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    quint8 mLevel = 0;
};
