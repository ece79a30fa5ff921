#pragma once

// For a test of what the program does where the system has no thread left
// to give, or of how many threads it starts. Included by one source file of
// a test program alone: it stands before the C library's pthread_create for
// the whole process, which the toolkit's threads and std::thread both go
// through.

#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cerrno>

namespace OvRefusedThreads {

// While set, no thread can be started in this process.
inline std::atomic<bool> refused{false};
// The threads the process has started.
inline std::atomic<int> started{0};

} // namespace OvRefusedThreads

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument)
{
    if (OvRefusedThreads::refused)
        return EAGAIN;
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const int result = create(thread, attributes, start, argument);
    if (result == 0)
        ++OvRefusedThreads::started;
    return result;
}
