#pragma once

#include <QGraphicsProxyWidget>

// A plain widget shown on a page as such, for instance an editing palette of
// a text item; it is no board item.
class OvGraphicsProxyWidget : public QGraphicsProxyWidget
{
    Q_OBJECT

public:
    explicit OvGraphicsProxyWidget(QGraphicsItem *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
};
