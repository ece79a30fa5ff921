#pragma once

// The application object; for now only the process-wide brand flag, not yet the
// single-instance start, the start-up and shut-down sequence or the process-wide pointers.
class OvApplication
{
public:
    // True when the program runs under the first brand's executable name; set by main.
    static inline bool brandFlag = false;
};
