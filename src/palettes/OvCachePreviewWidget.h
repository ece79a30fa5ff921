#pragma once

#include <QColor>
#include <QSize>
#include <QWidget>

// A small picture of the board in the control view's proportions: the mask
// colour over all of it and the hole drawn to scale in the middle.
class OvCachePreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvCachePreviewWidget(QWidget *parent);

    // Repaints.
    void setShapeSize(const QSize &size);
    // 0 circle, 1 square; no repaint.
    void setShape(int shape);
    int shape() const { return mShape; }
    // Repaints.
    void setMaskColor(const QColor &color);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The control view's size, or the board's nominal one before it exists.
    QSize viewSize() const;

    QSize mShapeSize;
    int mShape = 0;
    QColor mMaskColor;
};
