#include "SaveFile.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <random>

namespace merge_lib {

namespace {

constexpr int creationAttempts = 100;

// A name beside path that no file has yet, created empty; empty when the
// folder takes no new file.
std::string createTemporaryBeside(const std::string &path)
{
    std::random_device seed;
    std::mt19937_64 generator(seed());
    for (int attempt = 0; attempt < creationAttempts; ++attempt) {
        const std::string candidate = path + ".part" + std::to_string(generator() % 1000000000u);
        // "x": fails when the name exists, so no other file is taken over.
        errno = 0;
        if (std::FILE *file = std::fopen(candidate.c_str(), "wbx")) {
            std::fclose(file);
            return candidate;
        }
        if (errno != EEXIST)
            return std::string();
    }
    return std::string();
}

} // namespace

SaveFile::SaveFile(const std::string &path)
    : mPath(path)
{
}

SaveFile::~SaveFile()
{
    discard();
}

bool SaveFile::open()
{
    std::error_code error;
    if (std::filesystem::exists(mPath, error)) {
        // Opening for appending changes nothing and tells whether the
        // target may be written at all.
        std::ofstream probe(mPath, std::ios::binary | std::ios::app);
        if (!probe || !std::filesystem::is_regular_file(mPath, error))
            return false;
    }
    mTemporaryPath = createTemporaryBeside(mPath);
    if (mTemporaryPath.empty())
        return false;
    mStream.open(mTemporaryPath, std::ios::binary | std::ios::trunc);
    if (!mStream) {
        discard();
        return false;
    }
    // Numbers in PDF text never take the user's digit grouping.
    mStream.imbue(std::locale::classic());
    return true;
}

bool SaveFile::commit()
{
    if (mTemporaryPath.empty())
        return false;
    mStream.flush();
    const bool written = static_cast<bool>(mStream);
    mStream.close();
    if (!written || mStream.fail()) {
        discard();
        return false;
    }
    std::error_code error;
    const auto target = std::filesystem::status(mPath, error);
    if (std::filesystem::exists(target))
        std::filesystem::permissions(mTemporaryPath, target.permissions(), error);
    std::filesystem::rename(mTemporaryPath, mPath, error);
    if (error) {
        discard();
        return false;
    }
    mTemporaryPath.clear();
    return true;
}

void SaveFile::discard()
{
    if (mTemporaryPath.empty())
        return;
    if (mStream.is_open())
        mStream.close();
    std::error_code error;
    std::filesystem::remove(mTemporaryPath, error);
    mTemporaryPath.clear();
}

} // namespace merge_lib
