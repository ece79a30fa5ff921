#pragma once

#include <QGraphicsView>

class OvGraphicsScene;

// A plain view of a board page, on the page's own black or white.
class OvThumbnailView : public QGraphicsView
{
    Q_OBJECT

public:
    explicit OvThumbnailView(OvGraphicsScene *scene);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
