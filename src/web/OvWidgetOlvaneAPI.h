#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QGraphicsSceneDragDropEvent;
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

    // Readies a drop on the widget before its page gets it. Not done yet:
    // dropped files are neither copied into the package nor announced to
    // the page; the drop reaches the page as it came.
    void ProcessDropEvent(QGraphicsSceneDragDropEvent *event);

private:
    QPointer<OvGraphicsWidgetItem> mWidget;
};
