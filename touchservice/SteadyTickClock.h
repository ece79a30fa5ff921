#pragma once

#include "TickClock.h"

// The system's monotonic clock in milliseconds.
class SteadyTickClock final : public TickClock
{
public:
    std::uint64_t milliseconds() const override;
};
