#pragma once

// The two entry points of the touch service library for the program that
// loads it: InitTUIOService once, then StartCapture (which also initialises
// when called first). The service then runs until the process ends.

#define TACTILINK_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

TACTILINK_EXPORT void InitTUIOService(void);

// Returns a non-zero token when the touch screen was found and its reader
// started, 0 when there is no touch screen (a later call tries again).
TACTILINK_EXPORT unsigned int StartCapture(void);

#ifdef __cplusplus
}
#endif
