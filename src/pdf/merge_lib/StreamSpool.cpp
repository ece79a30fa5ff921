#include "StreamSpool.h"

#include "Exception.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

namespace merge_lib {

namespace {

const char cannotSpool[] = "Cannot write the merged streams aside: ";

} // namespace

StreamSpool::StreamSpool() = default;

StreamSpool::~StreamSpool()
{
    if (mFile)
        std::fclose(mFile);
    if (!mPath.empty())
        ::unlink(mPath.c_str());
}

void StreamSpool::open()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        throw Exception(std::string(cannotSpool) + "there is no temporary folder");
    std::string name = (folder / "olvane-merge-XXXXXX").string();
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    // A new file of this user's alone, never one that stood there before.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        throw Exception(std::string(cannotSpool) + std::strerror(errno));
    mPath = pattern.data();
    mFile = ::fdopen(descriptor, "wb");
    if (!mFile) {
        ::close(descriptor);
        throw Exception(std::string(cannotSpool) + std::strerror(errno));
    }
}

std::size_t StreamSpool::append(const char *bytes, std::size_t length)
{
    if (!mFile)
        open();
    const std::size_t offset = mSize;
    if (std::fwrite(bytes, 1, length, mFile) != length || std::fflush(mFile) != 0)
        throw Exception(std::string(cannotSpool) + mPath + ": " + std::strerror(errno));
    mSize += length;
    return offset;
}

} // namespace merge_lib
