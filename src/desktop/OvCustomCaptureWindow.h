#pragma once

#include <QDialog>
#include <QPixmap>
#include <QPoint>

class OvRubberBand;

// The area capture: a still picture of one screen shown over that screen,
// on which the user drags a rectangle; the caller takes the part of the
// picture under it. Escape gives up.
class OvCustomCaptureWindow : public QDialog
{
    Q_OBJECT

public:
    explicit OvCustomCaptureWindow(QWidget *parent);
    ~OvCustomCaptureWindow() override;

    // Shows the picture of the screen under the cursor over that screen and
    // waits: 1 (accepted) once an area was chosen, 0 after Escape.
    int execute(const QPixmap &screen);
    // The part of the picture under the chosen area; null when none was.
    QPixmap selectedPixmap() const;

    // A rectangle this small or smaller each way is a click: the user tries
    // again.
    static constexpr int minimumSide = 5;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap mScreen;
    OvRubberBand *mSelectionBand = nullptr;
    QPoint mOrigin;
    bool mSelecting = false;
};
