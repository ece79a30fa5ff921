#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

// The busy indicator beside the browser's address lines: while a page loads
// a ring of grey dots whose shades chase each other, otherwise a still
// picture.
class WBChaseWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WBChaseWidget(QWidget *parent = nullptr, const QPixmap &picture = QPixmap(), bool pictureEnabled = false);

    // One timer however often it is switched on.
    void setSpinning(bool spinning);
    bool isSpinning() const { return mAnimated; }
    void setPictureEnabled(bool enabled);
    int segmentTotal() const { return 360 / mStep; }
    int segment() const { return mSegment; }
    // The shade of dot index at the current step.
    QColor segmentColor(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;

private:
    int mSegment = 0;
    int mDelay = 100;
    int mStep = 40;
    int mTimerId = -1;
    bool mAnimated = false;
    QPixmap mPicture;
    bool mPictureEnabled;
};
