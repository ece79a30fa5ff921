#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, no file of this process may grow beyond a few bytes, or
// beyond the bytes given: a full disk, as even root meets it.
class OvFileSizeLimit
{
public:
    explicit OvFileSizeLimit(rlim_t bytes = 16)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mSaved);
        rlimit limited = mSaved;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~OvFileSizeLimit() { setrlimit(RLIMIT_FSIZE, &mSaved); }
    OvFileSizeLimit(const OvFileSizeLimit &) = delete;
    OvFileSizeLimit &operator=(const OvFileSizeLimit &) = delete;

private:
    rlimit mSaved {};
};
