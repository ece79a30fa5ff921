#pragma once

#include <cstddef>
#include <vector>

// An input report of the touch screen made by the test: report id 2, then
// six-byte contact records (status, contact id, X and Y little-endian).
struct TouchReport
{
    explicit TouchReport(std::size_t length = 64, unsigned char reportId = 2) : bytes(length, 0)
    {
        if (length > 0)
            bytes[0] = reportId;
    }

    TouchReport &record(std::size_t slot, unsigned char status, unsigned char contactId, int X,
                        int Y)
    {
        const std::size_t at = 1 + 6 * slot;
        const unsigned char record[6] = {status,
                                         contactId,
                                         static_cast<unsigned char>(X & 0xFF),
                                         static_cast<unsigned char>((X >> 8) & 0xFF),
                                         static_cast<unsigned char>(Y & 0xFF),
                                         static_cast<unsigned char>((Y >> 8) & 0xFF)};
        for (std::size_t i = 0; i < 6 && at + i < bytes.size(); ++i)
            bytes[at + i] = record[i];
        return *this;
    }

    std::vector<unsigned char> bytes;
};

constexpr unsigned char Touching = 0xC0;
constexpr unsigned char Lifted = 0x40;
constexpr unsigned char EmptyRecord = 0x00;
