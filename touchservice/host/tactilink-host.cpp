// A small host for the touch service: loads the library, initialises it and
// starts capture, trying again every few seconds while no touch screen is
// found, until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>

namespace {

constexpr int RetrySeconds = 5;

// Waits up to the given seconds (for ever when negative) for SIGINT or
// SIGTERM; true when one came.
bool waitForStop(const sigset_t &stopSignals, int seconds)
{
    if (seconds < 0) {
        int signal = 0;
        return sigwait(&stopSignals, &signal) == 0;
    }
    timespec timeout{seconds, 0};
    return sigtimedwait(&stopSignals, nullptr, &timeout) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    const char *libraryPath = argc > 1 ? argv[1] : "libtactilink.so";

    // Blocked before the library starts its threads, so that they inherit
    // the mask and the signals reach the wait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    void *library = dlopen(libraryPath, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "tactilink-host: cannot load %s: %s\n", libraryPath, dlerror());
        return 1;
    }
    using InitFunction = void (*)();
    using StartFunction = unsigned int (*)();
    auto initTUIOService = reinterpret_cast<InitFunction>(dlsym(library, "InitTUIOService"));
    auto startCapture = reinterpret_cast<StartFunction>(dlsym(library, "StartCapture"));
    if (!initTUIOService || !startCapture) {
        std::fprintf(stderr, "tactilink-host: %s does not export InitTUIOService and StartCapture\n",
                     libraryPath);
        return 1;
    }

    initTUIOService();
    for (;;) {
        const unsigned int reader = startCapture();
        if (reader != 0) {
            std::printf("tactilink-host: capturing the touch screen\n");
            std::fflush(stdout);
            waitForStop(stopSignals, -1);
            break;
        }
        std::printf("tactilink-host: no touch screen; trying again in %d s\n", RetrySeconds);
        std::fflush(stdout);
        if (waitForStop(stopSignals, RetrySeconds))
            break;
    }
    std::printf("tactilink-host: stopping\n");
    return 0;
}
