#include "app/OvHeapSettings.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// The C library's own starting size: blocks from here up get mappings of
// their own, given back whole when freed.
constexpr int mappedFromBytes = 128 * 1024;

} // namespace

void OvHeapSettings::apply()
{
#ifdef __GLIBC__
    // Naming the size is what keeps the heap from moving it.
    mallopt(M_MMAP_THRESHOLD, mappedFromBytes);
    // No block size is kept apart uncombined.
    mallopt(M_MXFAST, 0);
#endif
}
