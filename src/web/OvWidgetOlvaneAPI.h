#pragma once

#include <QObject>
#include <QPointer>

class OvGraphicsScene;
class OvGraphicsWidgetItem;

// The board as a web widget's page sees it, as the "pelorin" object. The
// scene and the widget may be null.
// Not done yet: the board calls themselves (tools, colours, drawing, adding
// items, the data store); the object exposes nothing so far.
class OvWidgetOlvaneAPI : public QObject
{
    Q_OBJECT

public:
    OvWidgetOlvaneAPI(OvGraphicsScene *scene, OvGraphicsWidgetItem *widget, QObject *parent = nullptr);

    OvGraphicsScene *scene() const { return mScene; }
    OvGraphicsWidgetItem *widget() const { return mWidget; }

private:
    QPointer<OvGraphicsScene> mScene;
    OvGraphicsWidgetItem *mWidget;
};
