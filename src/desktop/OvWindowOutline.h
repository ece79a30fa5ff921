#pragma once

#include <QWidget>

// The red frame drawn around the window the user points at during a window
// capture: a window of its own on top of everything that lets the pointer
// through and is drawn only where the frame is, so the window under it
// stays visible and takes nothing from it.
class OvWindowOutline : public QWidget
{
    Q_OBJECT

public:
    OvWindowOutline();

    // The frame goes around the rectangle (screen coordinates), inset by
    // one pixel; an empty rectangle hides it.
    void outline(const QRect &window);

    static constexpr int penWidth = 5;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The frame's line in the outline's own coordinates.
    QRect line() const;
};
