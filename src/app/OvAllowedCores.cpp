#include "app/OvAllowedCores.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

#include <thread>

int OvAllowedCores::count()
{
#ifdef Q_OS_LINUX
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
#endif
    // Where the system does not say, the machine's cores; it may not know
    // those either.
    const unsigned machine = std::thread::hardware_concurrency();
    return machine > 0 ? int(machine) : 1;
}
