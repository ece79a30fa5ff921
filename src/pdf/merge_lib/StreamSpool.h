#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace merge_lib {

// A scratch file that takes the data of streams a merge has made, so that
// it does not stay in memory until the merged file is written; the objects
// read their data back from it. It is created for the process's user alone
// in the temporary folder and has no name there once it is open, so it goes
// with the spool or the process.
class StreamSpool
{
public:
    StreamSpool();
    ~StreamSpool();
    StreamSpool(const StreamSpool &) = delete;
    StreamSpool &operator=(const StreamSpool &) = delete;

    // Appends the bytes; where they begin in the file. Throws when the file
    // cannot be made or written.
    std::size_t append(const char *bytes, std::size_t length);
    // The bytes appended at offset; throws unless they are all there.
    std::string read(std::size_t offset, std::size_t length) const;
    // The name the file was made with, for messages; empty until the first
    // append.
    const std::string &path() const { return mPath; }

private:
    void open();

    std::string mPath;
    std::FILE *mFile = nullptr;
    std::size_t mSize = 0;
};

} // namespace merge_lib
