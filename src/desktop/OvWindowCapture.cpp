/*
 * Runs one window capture as a blocking call: the desktop palette grabs mouse and keyboard, a
 * delegate runs the choosing loop, and both grabs are released once it returns.
 */
#include "desktop/OvWindowCapture.h"

#include "desktop/OvDesktopAnnotationController.h"
#include "desktop/OvDesktopPalette.h"
#include "desktop/OvWindowCaptureDelegate.h"

OvWindowCapture::OvWindowCapture(OvDesktopAnnotationController *parent)
    : QObject(parent)
    , mController(parent)
{
}

int OvWindowCapture::execute()
{
    // Clicks and keys anywhere on the screen come to the program meanwhile.
    QWidget *palette = mController ? mController->desktopPalette() : nullptr;
    if (palette) {
        palette->grabMouse();
        palette->grabKeyboard();
    }
    OvWindowCaptureDelegate delegate;
    const int result = delegate.execute();
    if (palette) {
        palette->releaseMouse();
        palette->releaseKeyboard();
    }
    // The delegate lives only in this call, so its picture is taken over here; a cancelled run
    // hands over a null one.
    mCapturedPixmap = delegate.capturedPixmap();
    return result;
}
