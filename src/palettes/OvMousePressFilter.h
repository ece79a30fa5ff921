#pragma once

#include <QMouseEvent>
#include <QObject>
#include <QPointer>

#include <memory>

class QTimer;

// Turns a mouse press held still for one second into a double click on the
// same object. Installed as an event filter; it never stops an event.
class OvMousePressFilter : public QObject
{
    Q_OBJECT

public:
    explicit OvMousePressFilter(QObject *parent = nullptr);
    ~OvMousePressFilter() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void mouseDownElapsed();

private:
    void dropPending();

    QTimer *mTimer;
    QPointer<QObject> mTarget;
    std::unique_ptr<QMouseEvent> mPendingEvent;
};
