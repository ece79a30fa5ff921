#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>

#include <memory>

class OvWindowOutline;

// The loop of a window capture: while the user points, the window under the
// pointer is outlined in red; a click (or another window taking the focus)
// chooses it, a key gives up. While it runs the user's input reaches nothing
// else in the program.
class OvWindowCaptureDelegate : public QObject
{
    Q_OBJECT

public:
    explicit OvWindowCaptureDelegate(QObject *parent = nullptr);
    ~OvWindowCaptureDelegate() override;

    // 1 with the chosen window grabbed whole, 0 after a key.
    int execute();
    QPixmap capturedPixmap() const { return mCapturedPixmap; }

    // Between two looks at the pointer the loop rests this long, so that it
    // does not keep the processor busy while the user chooses.
    static constexpr int passMs = 15;
    // The chosen window, raised, repaints without the outline this long
    // before it is grabbed.
    static constexpr int repaintMs = 200;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool mCapturing = false;
    bool mCancelled = false;
    QPoint mLastCursorPosition;
    unsigned long mCurrentWindow = 0;
    QPixmap mCapturedPixmap;
    std::unique_ptr<OvWindowOutline> mOutline;
};
