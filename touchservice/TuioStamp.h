#pragma once

#include <cstdint>

class TickClock;

// A TUIO time stamp: whole seconds and microseconds.
struct TuioStamp
{
    std::int32_t seconds = 0;
    std::int32_t microseconds = 0;

    static TuioStamp fromMilliseconds(std::uint64_t milliseconds);
    static TuioStamp now(const TickClock &clock);

    // Elapsed time of a difference in seconds, counted in whole milliseconds.
    float elapsedSeconds() const;

    bool operator==(const TuioStamp &other) const
    {
        return seconds == other.seconds && microseconds == other.microseconds;
    }
    bool operator!=(const TuioStamp &other) const { return !(*this == other); }
    TuioStamp operator-(const TuioStamp &other) const;
};
