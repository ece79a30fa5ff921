#pragma once

#include <fstream>
#include <string>

namespace merge_lib {

// Writes a file so that it replaces the one at its path only once it is
// complete: the bytes go to a new file beside it, which commit() renames
// over the target. A write that fails or is abandoned leaves the target as
// it was.
class SaveFile
{
public:
    explicit SaveFile(const std::string &path);
    // Removes what was written unless it was committed.
    ~SaveFile();
    SaveFile(const SaveFile &) = delete;
    SaveFile &operator=(const SaveFile &) = delete;

    // False when the target cannot be written: its folder takes no new
    // file, or the target is there and not writable.
    bool open();
    std::ofstream &stream() { return mStream; }
    // Where the bytes go until commit(): a file that can be read back.
    const std::string &temporaryPath() const { return mTemporaryPath; }
    // False when a write failed or the new file could not take the
    // target's place; the target is then unchanged.
    bool commit();

private:
    void discard();

    std::string mPath;
    std::string mTemporaryPath;
    std::ofstream mStream;
};

} // namespace merge_lib
