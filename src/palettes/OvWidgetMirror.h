#pragma once

#include <QPointer>
#include <QWidget>

// A lighter mirror: repaints a copy of one widget whenever that widget
// paints, keeping no picture of its own.
class OvWidgetMirror : public QWidget
{
    Q_OBJECT

public:
    OvWidgetMirror(QWidget *sourceWidget, QWidget *parent = nullptr);

public slots:
    void setSourceWidget(QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<QWidget> mSourceWidget;
};
