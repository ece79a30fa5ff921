/*
 * Holds the one touch service window of the process behind two C entry points. Both take the same
 * lock and create the window if it is not there yet, so either may come first and repeated calls
 * reuse it. Standard exceptions are reported on standard error here, since the C interface has no
 * way to pass them on.
 */
#include "tactilink.h"

#include "CTUIODialog.h"
#include "HidTouchReportSource.h"
#include "SteadyTickClock.h"
#include "UinputMouseSink.h"
#include "XTestMouseSink.h"

#include <iostream>
#include <memory>
#include <mutex>

namespace {

// Defined in this order so that the host window goes before the clock it
// reads when the library is unloaded or the process ends.
SteadyTickClock systemClock;
std::mutex exportLock;
std::unique_ptr<CTUIODialog> hostWindow;

std::unique_ptr<MouseSink> makeSystemMouseSink()
{
    if (auto sink = XTestMouseSink::create())
        return sink;
    // Tried only when the X sink could not be made.
    if (auto sink = UinputMouseSink::create())
        return sink;
    std::cerr << "Tactilink: mouse emulation is off; contacts still go out as TUIO" << std::endl;
    return nullptr;
}

void initialise()
{
    if (hostWindow)
        return;
    auto window = std::make_unique<CTUIODialog>(systemClock, &HidTouchReportSource::open,
                                                makeSystemMouseSink());
    window->OnInitDialog();
    // Stored only after OnInitDialog returns; if that throws, hostWindow stays empty and the next
    // call starts over.
    hostWindow = std::move(window);
}

} // namespace

extern "C" void InitTUIOService(void)
{
    try {
        std::lock_guard<std::mutex> lock(exportLock);
        initialise();
    } catch (const std::exception &e) {
        std::cerr << "Tactilink: the touch service cannot start: " << e.what() << std::endl;
    }
}

extern "C" unsigned int StartCapture(void)
{
    try {
        std::lock_guard<std::mutex> lock(exportLock);
        initialise();
        return hostWindow->startCapture();
    } catch (const std::exception &e) {
        std::cerr << "Tactilink: the touch screen capture cannot start: " << e.what()
                  << std::endl;
        return 0;
    }
}
