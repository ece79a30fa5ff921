/*
 * Appends mouse events to a log shared with the test, which can give the sink away and still read
 * the log through its own pointer. The log has no lock, so it must not be read while another
 * thread sends events.
 */
#pragma once

#include "MouseSink.h"

#include <memory>
#include <mutex>
#include <ostream>
#include <vector>

// Keeps every mouse event for the test to compare.
class RecordingMouseSink final : public MouseSink
{
public:
    struct Event
    {
        unsigned flags;
        int x;
        int y;
        bool operator==(const Event &o) const
        {
            return flags == o.flags && x == o.x && y == o.y;
        }
    };
    using Log = std::vector<Event>;

    explicit RecordingMouseSink(std::shared_ptr<Log> log) : m_log(std::move(log)) {}

    void mouseEvent(unsigned flags, int x, int y) override { m_log->push_back({flags, x, y}); }

private:
    std::shared_ptr<Log> m_log;
};

inline std::ostream &operator<<(std::ostream &out, const RecordingMouseSink::Event &e)
{
    out << "{";
    const char *names[] = {"move", "leftdown", "leftup", "rightdown", "rightup"};
    bool first = true;
    for (int bit = 0; bit < 5; ++bit) {
        // Names follow the bit numbers: flags of 3 at 5,6 print as {move|leftdown 5,6}.
        if (e.flags & (1u << bit)) {
            out << (first ? "" : "|") << names[bit];
            first = false;
        }
    }
    return out << " " << e.x << "," << e.y << "}";
}
