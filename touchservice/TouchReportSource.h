#pragma once

#include <cstddef>

// Where the reader takes the touch screen's input reports from.
class TouchReportSource
{
public:
    virtual ~TouchReportSource() = default;

    // Reads one input report into buffer, never more than size bytes, and
    // waits at most timeoutMs for it. Returns the number of bytes read, 0
    // when no report came in time, or -1 when the device cannot be read.
    virtual int read(unsigned char *buffer, std::size_t size, int timeoutMs) = 0;
};
