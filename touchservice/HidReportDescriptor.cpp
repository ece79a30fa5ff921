/*
 * Walks the items of a HID report descriptor in order, keeping just enough state to recognise a
 * touch screen collection at the top level: the current usage page, the first pending usage and
 * the collection depth. The page lasts until another replaces it, while the pending usage is
 * dropped after each main item. The walk ends at the first match, at the end of the bytes or at an
 * item cut short.
 */
#include "HidReportDescriptor.h"

#include <cstdint>

namespace HidReportDescriptor {

namespace {

constexpr std::uint32_t DigitizersPage = 0x0D;
constexpr std::uint32_t TouchScreenUsage = 0x04;
constexpr std::uint32_t ApplicationCollection = 0x01;

enum ItemType { Main = 0, Global = 1, Local = 2 };
enum MainTag { Collection = 0x0A, EndCollection = 0x0C };
enum GlobalTag { UsagePage = 0x00 };
enum LocalTag { Usage = 0x00 };
constexpr unsigned char LongItemPrefix = 0xFE;

} // namespace

bool declaresTouchScreen(const unsigned char *descriptor, std::size_t size)
{
    std::uint32_t usagePage = 0;
    std::uint32_t usage = 0;
    bool haveUsage = false;
    int depth = 0;

    std::size_t i = 0;
    while (i < size) {
        const unsigned char prefix = descriptor[i];
        if (prefix == LongItemPrefix) {
            if (size - i < 3)
                return false;
            // The 3 covers the prefix, size and tag bytes; a size that runs past the end puts i
            // beyond size and so ends the loop.
            i += 3 + std::size_t(descriptor[i + 1]);
            continue;
        }
        // Size code 3 stands for four data bytes: prefix 0x05 has code 1, so the bytes 05 0D set
        // the page to 0x0D.
        const std::size_t dataSize = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
        if (size - i - 1 < dataSize)
            return false;
        std::uint32_t data = 0;
        for (std::size_t b = 0; b < dataSize; ++b)
            data |= std::uint32_t(descriptor[i + 1 + b]) << (8 * b);
        const int type = (prefix >> 2) & 0x03;
        const int tag = prefix >> 4;
        i += 1 + dataSize;

        if (type == Global && tag == UsagePage) {
            usagePage = data;
        } else if (type == Local && tag == Usage) {
            // The first usage before a main item names a collection; a
            // four-byte usage carries its own page in the upper half.
            if (!haveUsage) {
                // Page 0x0D with short usage 0x04 gives 0x000D0004, the form compared below.
                usage = dataSize == 4 ? data : (usagePage << 16) | data;
                haveUsage = true;
            }
        } else if (type == Main) {
            if (tag == Collection) {
                if (depth == 0 && data == ApplicationCollection && haveUsage
                    && usage == ((DigitizersPage << 16) | TouchScreenUsage))
                    return true;
                ++depth;
            } else if (tag == EndCollection && depth > 0) {
                --depth;
            }
            haveUsage = false;
        }
    }
    return false;
}

} // namespace HidReportDescriptor
