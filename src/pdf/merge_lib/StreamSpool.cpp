/*
 * Keeps stream data in a nameless scratch file instead of memory. The first append creates the
 * file; each append returns the offset where its bytes begin, which the caller hands back to read
 * together with the length. mSize is both the next offset and the bound that read checks against.
 */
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
    // A spool that was never appended to has no file to close.
    if (mFile)
        std::fclose(mFile);
}

void StreamSpool::open()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        throw Exception(std::string(cannotSpool) + "there is no temporary folder");
    std::string name = (folder / "olvane-merge-XXXXXX").string();
    // mkstemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
    std::vector<char> pattern(name.begin(), name.end());
    pattern.push_back('\0');
    // A new file of this user's alone, never one that stood there before.
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        throw Exception(std::string(cannotSpool) + std::strerror(errno));
    // Its name goes at once: the data is read and written through the open
    // file alone, and nothing is left behind however the process ends.
    ::unlink(pattern.data());
    // From here the stream owns the descriptor, and fclose closes both; only when fdopen fails is
    // it closed by hand.
    mFile = ::fdopen(descriptor, "wb+");
    if (!mFile) {
        ::close(descriptor);
        throw Exception(std::string(cannotSpool) + std::strerror(errno));
    }
    mPath = pattern.data();
}

std::size_t StreamSpool::append(const char *bytes, std::size_t length)
{
    if (!mFile)
        open();
    const std::size_t offset = mSize;
    // The flush matters because read goes to the descriptor directly and would not see bytes still
    // in the stream's buffer.
    if (std::fwrite(bytes, 1, length, mFile) != length || std::fflush(mFile) != 0)
        throw Exception(std::string(cannotSpool) + mPath + ": " + std::strerror(errno));
    mSize += length;
    return offset;
}

std::string StreamSpool::read(std::size_t offset, std::size_t length) const
{
    // Subtracting avoids an overflow in offset + length: with 100 bytes held, offset 90 and length
    // 20 fail because 20 > 10.
    if (!mFile || offset > mSize || length > mSize - offset)
        throw Exception("Stream data at " + std::to_string(offset) + " lies outside the merged streams set aside");
    std::string data(length, '\0');
    const int descriptor = ::fileno(mFile);
    for (std::size_t done = 0; done < length;) {
        // pread may return fewer bytes than asked, hence the loop, and it leaves the file position
        // where the next append needs it.
        const ssize_t got = ::pread(descriptor, &data[done], length - done, static_cast<off_t>(offset + done));
        if (got <= 0)
            throw Exception(std::string("Cannot read the merged streams set aside: ") + std::strerror(errno));
        done += static_cast<std::size_t>(got);
    }
    return data;
}

} // namespace merge_lib
