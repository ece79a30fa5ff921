#pragma once

#include <QPointer>
#include <QWidget>

class QWebView;
class OvGraphicsScene;
class OvGraphicsWidgetItem;

// A frameless window over the control view that shows a web widget off every
// page, in a web view of its own, with a drag bar, a close button and, for a
// widget that may live on a page, an unpin button that puts it back. It owns
// the widget item while the item is in it; a page that takes the item back
// owns it from then on. It shows itself only while the board shows the
// document of the page the widget came from.
class OvToolWidget : public QWidget
{
    Q_OBJECT

public:
    OvToolWidget(OvGraphicsWidgetItem *widget, QWidget *parent);
    // Makes the item from the package by its kind; an unknown kind leaves
    // the window empty.
    OvToolWidget(const QUrl &widgetUrl, QWidget *parent);
    ~OvToolWidget() override;

    OvGraphicsWidgetItem *graphicsWidget() const { return mGraphicsWidget; }
    QWebView *webView() const { return mWebView; }
    // Moves the window so that its centre is at the point (parent coordinates).
    void centerOn(const QPoint &point);
    QPoint webViewCenter() const;
    // Drops the widget, hides the window and deletes it later.
    void remove();

public slots:
    // Gives the page its "pelorin" object (and "widget" for a W3C widget),
    // bound to the page the board shows.
    void javaScriptWindowObjectCleared();
    void reactOnBoardChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void initialize();
    QRect closeRect() const;
    QRect unpinRect() const;

    QWebView *mWebView = nullptr;
    OvGraphicsWidgetItem *mGraphicsWidget = nullptr;
    QPoint mPressPosition;
    bool mMoving = false;
    int mContentMargin = 0;
    int mFrameWidth = 0;
    QPointer<OvGraphicsScene> mScene;
};
