/*
 * Gives a time that stands still until set() or advance() changes it, atomic so that another
 * thread can read it.
 */
#pragma once

#include "TickClock.h"

#include <atomic>

// A clock the test sets by hand.
class FakeTickClock final : public TickClock
{
public:
    explicit FakeTickClock(std::uint64_t start = 0) : m_now(start) {}

    std::uint64_t milliseconds() const override { return m_now; }
    void set(std::uint64_t now) { m_now = now; }
    void advance(std::uint64_t by) { m_now += by; }

private:
    std::atomic<std::uint64_t> m_now;
};
