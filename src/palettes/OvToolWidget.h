#pragma once

#include <QPointer>
#include <QWidget>

class QGraphicsScene;
class QGraphicsView;
class OvGraphicsWidgetItem;

// A frameless window that shows a web widget over the control view, off
// every page. It owns the widget while the widget is in it; a page that takes
// the widget back owns it from then on.
// Not done yet: dragging the window and its release over the board, which
// hands the widget back to the page.
class OvToolWidget : public QWidget
{
    Q_OBJECT

public:
    OvToolWidget(OvGraphicsWidgetItem *widget, QWidget *parent);
    ~OvToolWidget() override;

    OvGraphicsWidgetItem *graphicsWidget() const { return mGraphicsWidget; }
    // Moves the window so that its centre is at the point (parent coordinates).
    void centerOn(const QPoint &point);
    // Drops the widget, hides the window and deletes it later.
    void remove();

private:
    QGraphicsScene *mScene;
    QGraphicsView *mView;
    OvGraphicsWidgetItem *mGraphicsWidget;
};
