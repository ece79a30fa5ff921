#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace merge_lib {

// A scratch file that takes the data of streams a merge has made, so that
// it does not stay in memory until the merged file is written. Objects read
// their data back from it as they read the streams of their source file.
// It is created for the process's user alone in the temporary folder and
// removed with the spool.
class StreamSpool
{
public:
    StreamSpool();
    ~StreamSpool();
    StreamSpool(const StreamSpool &) = delete;
    StreamSpool &operator=(const StreamSpool &) = delete;

    // Appends the bytes; where they begin in the file. Throws when the file
    // cannot be made or written. The bytes can be read through path() once
    // this returns.
    std::size_t append(const char *bytes, std::size_t length);
    // Empty until the first append.
    const std::string &path() const { return mPath; }

private:
    void open();

    std::string mPath;
    std::FILE *mFile = nullptr;
    std::size_t mSize = 0;
};

} // namespace merge_lib
