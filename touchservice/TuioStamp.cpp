/*
 * Converts a millisecond clock reading into seconds plus microseconds, and subtracts such stamps
 * so that the microseconds stay in 0..999999. For example, 12345 ms becomes 12 s and 345000 us.
 */
#include "TuioStamp.h"

#include "TickClock.h"

TuioStamp TuioStamp::fromMilliseconds(std::uint64_t milliseconds)
{
    TuioStamp stamp;
    stamp.seconds = static_cast<std::int32_t>(milliseconds / 1000);
    stamp.microseconds = static_cast<std::int32_t>(milliseconds % 1000) * 1000;
    return stamp;
}

TuioStamp TuioStamp::now(const TickClock &clock)
{
    return fromMilliseconds(clock.milliseconds());
}

float TuioStamp::elapsedSeconds() const
{
    return static_cast<float>(seconds * 1000 + microseconds / 1000) / 1000.0f;
}

TuioStamp TuioStamp::operator-(const TuioStamp &other) const
{
    TuioStamp difference;
    difference.seconds = seconds - other.seconds;
    difference.microseconds = microseconds - other.microseconds;
    // Borrows a second: 5.2 s minus 3.9 s gives 2 s and -700000 us, which becomes 1 s and 300000
    // us.
    if (difference.microseconds < 0) {
        difference.microseconds += 1000000;
        difference.seconds -= 1;
    }
    return difference;
}
