#pragma once

#include <cstddef>

namespace HidReportDescriptor {

// True when the HID report descriptor declares a top-level application
// collection of usage page 0x0D (Digitizers), usage 0x04 (Touch Screen).
// Reads nothing beyond size bytes; a truncated item ends the walk.
bool declaresTouchScreen(const unsigned char *descriptor, std::size_t size);

} // namespace HidReportDescriptor
