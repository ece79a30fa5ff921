/*
 * Gives the steady clock's time since its epoch, cut down to whole milliseconds.
 */
#include "SteadyTickClock.h"

#include <chrono>

std::uint64_t SteadyTickClock::milliseconds() const
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
