#pragma once

#include <QPointer>
#include <QWidget>

class WBWebTrapWebView;

// A translucent overlay over a capture view: a press on it picks and
// captures the element of the view under the pointer while the view is in
// capture mode.
class OvWebTrapMouseEventMask : public QWidget
{
    Q_OBJECT

public:
    // The view is also the parent.
    explicit OvWebTrapMouseEventMask(WBWebTrapWebView *view);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool viewIsTrapping() const;

    QPointer<WBWebTrapWebView> mTrappedView;
};
