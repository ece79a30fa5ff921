#pragma once

#include "TouchReportSource.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

// Reports queued by the test, handed out one per read like the device does:
// a longer report is cut to the reader's buffer. A read with nothing queued
// waits for a report up to its time-out, then returns 0.
class FakeReportSource final : public TouchReportSource
{
public:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable queued;
        std::deque<std::vector<unsigned char>> reports;
        int reads = 0;
        bool destroyed = false;

        void push(std::vector<unsigned char> report)
        {
            std::lock_guard<std::mutex> lock(mutex);
            reports.push_back(std::move(report));
            queued.notify_all();
        }
    };

    explicit FakeReportSource(std::shared_ptr<Shared> shared) : m_shared(std::move(shared)) {}
    ~FakeReportSource() override
    {
        std::lock_guard<std::mutex> lock(m_shared->mutex);
        m_shared->destroyed = true;
    }

    int read(unsigned char *buffer, std::size_t size, int timeoutMs) override
    {
        std::unique_lock<std::mutex> lock(m_shared->mutex);
        ++m_shared->reads;
        if (!m_shared->queued.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [this] { return !m_shared->reports.empty(); }))
            return 0;
        std::vector<unsigned char> report = std::move(m_shared->reports.front());
        m_shared->reports.pop_front();
        if (report.size() == 1 && report[0] == FailMarker)
            return -1;
        const std::size_t count = std::min(size, report.size());
        if (count > 0)
            std::memcpy(buffer, report.data(), count);
        return static_cast<int>(count);
    }

    // A queued report of this single byte makes the read fail.
    static constexpr unsigned char FailMarker = 0xEE;

private:
    std::shared_ptr<Shared> m_shared;
};
