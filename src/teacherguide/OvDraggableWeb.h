#pragma once

#include <QPoint>
#include <QWebView>

// The view of a guide entry's web widget or Flash animation: dragging it
// further than the start-drag distance drags its start address out.
class OvDraggableWeb : public QWebView
{
    Q_OBJECT

public:
    explicit OvDraggableWeb(const QString &pathOrUrl, QWidget *parent = nullptr);

    QString startUrl() const { return mStartUrl; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString mStartUrl;
    QPoint mPressPosition = QPoint(-1, -1);
    bool mPressed = false;
};
