#pragma once

#include <cstdint>

// The millisecond clock behind every time stamp, press time and hold time of
// the touch service. A monotonic 64-bit count never wraps, so time stamps and
// elapsed times stay positive however long the machine has been up.
class TickClock
{
public:
    virtual ~TickClock() = default;
    virtual std::uint64_t milliseconds() const = 0;
};
