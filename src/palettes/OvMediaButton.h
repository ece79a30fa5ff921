#pragma once

#include <QLabel>

// A picture label that clicks: a press followed by a release, wherever the
// release happens.
class OvMediaButton : public QLabel
{
    Q_OBJECT

public:
    OvMediaButton(QWidget *parent, const char *name);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool mPressed = false;
};
