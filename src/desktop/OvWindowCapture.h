#pragma once

#include <QObject>
#include <QPixmap>

class OvDesktopAnnotationController;

// A window capture: the user points at any window of the desktop, which is
// outlined, and clicks it; a key gives up. Made for one capture.
class OvWindowCapture : public QObject
{
    Q_OBJECT

public:
    explicit OvWindowCapture(OvDesktopAnnotationController *parent);

    // 1 when a window was clicked and grabbed, 0 after a key.
    int execute();
    // The last window grabbed; null before the first.
    QPixmap capturedPixmap() const { return mCapturedPixmap; }

private:
    OvDesktopAnnotationController *mController;
    QPixmap mCapturedPixmap;
};
