#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class OvGraphicsWidgetItem;

// The board as a widget page's script sees it: the window object "pelorin".
// Not done yet: the board operations (tools, drawing, pages, drops,
// messages, datastore); it tells the page which widget it is.
class OvWidgetOlvaneAPI : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uuid READ uuid CONSTANT)

public:
    explicit OvWidgetOlvaneAPI(OvGraphicsWidgetItem *widget, QObject *parent = nullptr);

    // The widget's uuid with braces.
    QString uuid() const;

private:
    QPointer<OvGraphicsWidgetItem> mWidget;
};
