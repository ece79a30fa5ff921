#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <sys/stat.h>

// Which file a path names, and which state of it: a rewritten file is a new
// one (it is written aside and renamed), a moved file keeps its identity
// under another name, an edited one changes its time or size. Lets a reading
// kept for a path serve until the file behind the path changes.
class OvFileState
{
public:
    // Empty (and unequal to every state read) when the path names nothing;
    // regular, when given, says whether it names a plain file.
    static OvFileState of(const QString &path, bool *regular = nullptr)
    {
        OvFileState state;
        struct stat status {};
        const bool known = ::stat(QFile::encodeName(path).constData(), &status) == 0;
        if (regular)
            *regular = known && S_ISREG(status.st_mode);
        if (known) {
            state.mKnown = true;
            state.mDevice = status.st_dev;
            state.mInode = status.st_ino;
            state.mSize = status.st_size;
            state.mModifiedNanoseconds = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
        }
        return state;
    }

    bool known() const { return mKnown; }

    bool operator==(const OvFileState &other) const
    {
        return mKnown && other.mKnown && mDevice == other.mDevice && mInode == other.mInode && mSize == other.mSize
            && mModifiedNanoseconds == other.mModifiedNanoseconds;
    }
    bool operator!=(const OvFileState &other) const { return !(*this == other); }

private:
    bool mKnown = false;
    dev_t mDevice = 0;
    ino_t mInode = 0;
    qint64 mSize = 0;
    qint64 mModifiedNanoseconds = 0;
};
