#pragma once

#include <QObject>

class OvGraphicsW3CWidgetItem;

// A W3C widget's own "widget" object.
// Not done yet: its properties (id, name, preferences, size) and calls.
class OvW3CWidgetAPI : public QObject
{
    Q_OBJECT

public:
    explicit OvW3CWidgetAPI(OvGraphicsW3CWidgetItem *widget, QObject *parent = nullptr);

    OvGraphicsW3CWidgetItem *widget() const { return mWidget; }

private:
    OvGraphicsW3CWidgetItem *mWidget;
};
