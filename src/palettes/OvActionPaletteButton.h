#pragma once

#include <QToolButton>

class QAction;

// The button of an action palette: shows and triggers its action, never takes
// the focus, and counts its whole area as the button.
class OvActionPaletteButton : public QToolButton
{
    Q_OBJECT

public:
    OvActionPaletteButton(QAction *action, QWidget *parent, int width, int height);

signals:
    void doubleClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool hitButton(const QPoint &position) const override;
};
