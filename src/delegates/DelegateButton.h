#pragma once

#include <QGraphicsSvgItem>

#include "scene/OvItemEnums.h"

// The picture button the delegates put around a selected board item (close,
// duplicate, menu, z-order, action) and on tool bars. It tells a click from a
// long click: held for longClickMs or more it emits longClicked, otherwise
// clicked; asked to, it draws a growing arc while it is held, so that the
// user sees the long click coming. It lies in the control layer, so only the
// control screen shows it.
class DelegateButton : public QGraphicsSvgItem
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::DelegateButtonType };
    static constexpr int longClickMs = 1200;
    // The arc starts this long after the press and then grows every tick.
    static constexpr int progressDelayMs = 300;
    static constexpr int progressTickMs = 37;

    // section says where the delegate lays the button out: the top-left row
    // (Qt::TopLeftSection), the bottom-left row (Qt::BottomLeftSection), the
    // item's bottom-right corner (Qt::BottomRightSection), or a tool bar
    // (Qt::TitleBarArea), where the delegate leaves it alone.
    DelegateButton(const QString &fileName, QGraphicsItem *delegated, QGraphicsItem *parent = nullptr,
                   Qt::WindowFrameSection section = Qt::NoSection);

    int type() const override { return Type; }
    Qt::WindowFrameSection section() const { return mSection; }
    QGraphicsItem *delegated() const { return mDelegated; }

    // Shows another picture, with a renderer of the button's own.
    void setFileName(const QString &fileName);
    QString fileName() const { return mFileName; }
    void setShowProgressIndicator(bool show) { mShowProgressIndicator = show; }
    bool showsProgressIndicator() const { return mShowProgressIndicator; }
    bool isPressed() const { return mPressed; }

    // Ends a press without a mouse event; forced, it is always a click (the
    // board's touch input, whose holds are no long clicks).
    void release(bool force);

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget = nullptr) override;

signals:
    void clicked(bool checked = false);
    void longClicked();

public slots:
    void startShowProgress();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    // Milliseconds of a monotonic clock; tests hold the time still.
    virtual qint64 currentTime() const;

private:
    void press();
    void endPress(bool force);

    QGraphicsItem *mDelegated;
    QString mFileName;
    qint64 mPressTime = 0;
    bool mPressed = false;
    int mProgressTimerId = -1;
    int mHeldTime = 0;
    bool mShowProgressIndicator = false;
    Qt::WindowFrameSection mSection;
};
