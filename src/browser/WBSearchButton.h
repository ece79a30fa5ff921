#pragma once

#include <QAbstractButton>

class QMenu;

// The magnifier on the left of a search field; it can carry a drop-down
// menu, opened by a left press.
class WBSearchButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit WBSearchButton(QWidget *parent = nullptr);

    QMenu *menu() const { return mMenu; }
    void setMenu(QMenu *menu) { mMenu = menu; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QMenu *mMenu = nullptr;
};
