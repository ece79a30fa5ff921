#pragma once

// How many cores this process may run on: those the system, or a user with
// taskset or a container's cpuset, leaves to it, which may be far fewer than
// the machine has. Code that starts threads to share its work asks it, so
// that threads that could only take turns on one core are not started.
class OvAllowedCores
{
public:
    // At least one. Threads take the cores of the thread that starts them:
    // this counts the calling thread's.
    static int count();
};
