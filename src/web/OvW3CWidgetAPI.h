#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class OvGraphicsW3CWidgetItem;

// A W3C widget's own description as its page sees it: the window object
// "widget". Not done yet: "preferences", the page's view of the stored values.
class OvW3CWidgetAPI : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString description READ description CONSTANT)
    Q_PROPERTY(QString author READ author CONSTANT)
    Q_PROPERTY(QString authorEmail READ authorEmail CONSTANT)
    Q_PROPERTY(QString authorHref READ authorHref CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(int width READ width)
    Q_PROPERTY(int height READ height)
    Q_PROPERTY(QString uuid READ uuid CONSTANT)

public:
    explicit OvW3CWidgetAPI(OvGraphicsW3CWidgetItem *widget, QObject *parent = nullptr);

    QString id() const;
    QString name() const;
    QString description() const;
    QString author() const;
    QString authorEmail() const;
    QString authorHref() const;
    QString version() const;
    int width() const;
    int height() const;
    QString uuid() const;

private:
    QPointer<OvGraphicsW3CWidgetItem> mWidget;
};
