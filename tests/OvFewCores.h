#pragma once

// For a test of what the program does on a machine of many cores of which
// it may run on a few only, as under taskset or a container's cpuset: the
// calling thread, and the threads it starts meanwhile, are held to some of
// the cores it was allowed, until this is gone.

#include <sched.h>

class OvFewCores
{
public:
    explicit OvFewCores(int count)
    {
        if (sched_getaffinity(0, sizeof(mBefore), &mBefore) != 0 || CPU_COUNT(&mBefore) < count)
            return;
        cpu_set_t few;
        CPU_ZERO(&few);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu) {
            if (CPU_ISSET(cpu, &mBefore)) {
                CPU_SET(cpu, &few);
                ++taken;
            }
        }
        mHeld = sched_setaffinity(0, sizeof(few), &few) == 0;
    }
    ~OvFewCores()
    {
        if (mHeld)
            sched_setaffinity(0, sizeof(mBefore), &mBefore);
    }
    OvFewCores(const OvFewCores &) = delete;
    OvFewCores &operator=(const OvFewCores &) = delete;

    // False where the thread was allowed fewer cores to begin with: a test
    // then skips.
    bool held() const { return mHeld; }

private:
    cpu_set_t mBefore;
    bool mHeld = false;
};
