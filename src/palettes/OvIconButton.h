#pragma once

#include <QAbstractButton>
#include <QIcon>
#include <QSize>

// A checkable button painted as its icon, selected while checked. A click
// never unchecks it.
class OvIconButton : public QAbstractButton
{
    Q_OBJECT

public:
    OvIconButton(QWidget *parent, const QIcon &icon);

    QSize minimumSizeHint() const override;

signals:
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override;

private:
    QSize mSize;
    bool mToggle = false;
};
