#pragma once

#include <QWidget>

// The black cover of one screen while the presentation sleeps. Closing it
// deletes it; any mouse press, the B key or doActivity asks to wake up.
class OvBlackoutWidget : public QWidget
{
    Q_OBJECT

public:
    explicit OvBlackoutWidget(QWidget *parent = nullptr);

signals:
    void activity();

public slots:
    void doActivity();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
