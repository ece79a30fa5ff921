#pragma once

#include <QLabel>
#include <QPointer>

class WBWebView;

// An icon from which the address of its view can be dragged.
class WBUrlIconLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WBUrlIconLabel(QWidget *parent = nullptr);

    void setWebView(WBWebView *view) { mWebView = view; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QPointer<WBWebView> mWebView;
    QPoint mDragStartPos;
};
