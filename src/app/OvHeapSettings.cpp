#include "app/OvHeapSettings.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void OvHeapSettings::apply()
{
#ifdef __GLIBC__
    // No block size is kept apart uncombined.
    mallopt(M_MXFAST, 0);
#endif
}
