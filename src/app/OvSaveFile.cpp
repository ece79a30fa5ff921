#include "app/OvSaveFile.h"

#include "app/OvFolderSync.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <thread>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t privateMode = 0600;
// A large file is handed to the disk in pieces of this size while it is
// written, so that the sync of the commit waits for the last piece only,
// not for all of it.
constexpr qint64 writeBackPieceBytes = 8 << 20;
// Narrowed by the umask, as for any new file.
constexpr mode_t sharedMode = 0666;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A free name beside the target, in the form QSaveFile gives its own.
QString temporaryName(const QString &path)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString name = path + QLatin1Char('.');
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(int(sizeof alphabet - 1))]);
    return name;
}

// A file made without a name, linked into its folder only once it is whole,
// leaves nothing behind when the program dies while writing it. Linking it
// goes through the process's descriptor folder.
bool unnamedFilesLinkable()
{
    return ::access("/proc/self/fd", X_OK) == 0;
}

bool writeAll(int descriptor, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::write(descriptor, data + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

} // namespace

OvSaveFile::OvSaveFile(const QString &path, Access access, QObject *parent)
    : QIODevice(parent)
    , mPath(path)
    , mAccess(access)
{
}

OvSaveFile::~OvSaveFile()
{
    if (isOpen())
        QIODevice::close();
    discard();
}

bool OvSaveFile::fail(const QString &reason)
{
    setErrorString(reason);
    return false;
}

void OvSaveFile::discard()
{
    mFile.close();
    if (mDescriptor >= 0)
        ::close(mDescriptor);
    mDescriptor = -1;
    if (!mTemporaryPath.isEmpty())
        ::unlink(QFile::encodeName(mTemporaryPath).constData());
    mTemporaryPath.clear();
}

bool OvSaveFile::open(OpenMode mode)
{
    if (isOpen()) {
        qWarning() << "OvSaveFile::open: File" << mPath << "already open";
        return false;
    }
    setErrorString(QString());
    mWriteError = false;
    mUnhandedBytes = 0;
    mReplacedMode = -1;
    if (!(mode & WriteOnly) || (mode & (ReadOnly | Append)))
        return fail(tr("Unsupported open mode"));

    const QByteArray native = QFile::encodeName(mPath);
    struct stat status {};
    if (::lstat(native.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return fail(tr("Filename refers to a directory"));
        if (S_ISREG(status.st_mode)) {
            if (::access(native.constData(), W_OK) != 0)
                return fail(tr("Existing file %1 is not writable").arg(mPath));
            mReplacedMode = int(status.st_mode & 07777);
        }
    } else if (errno != ENOENT) {
        return fail(systemError(errno));
    }

    const mode_t creationMode = mAccess == Access::Private ? privateMode : sharedMode;
#ifdef O_TMPFILE
    if (unnamedFilesLinkable()) {
        const QByteArray folder = QFile::encodeName(QFileInfo(mPath).absolutePath());
        mDescriptor = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, creationMode);
    }
#endif
    // Not every file system makes unnamed files: a named one then, created
    // exclusively so that nothing planted under its name is written into.
    for (int attempt = 0; mDescriptor < 0 && attempt < 100; ++attempt) {
        const QString candidate = temporaryName(mPath);
        mDescriptor = ::open(QFile::encodeName(candidate).constData(),
                             O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, creationMode);
        if (mDescriptor >= 0)
            mTemporaryPath = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (mDescriptor < 0)
        return fail(systemError(errno));
    if (!mFile.open(mDescriptor, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
        const QString reason = mFile.errorString();
        discard();
        return fail(reason);
    }
    return QIODevice::open(mode);
}

qint64 OvSaveFile::readData(char *, qint64)
{
    return -1;
}

qint64 OvSaveFile::writeData(const char *data, qint64 size)
{
    const qint64 written = mFile.write(data, size);
    if (written != size)
        mWriteError = true;
    mUnhandedBytes += qMax<qint64>(written, 0);
    if (mUnhandedBytes >= writeBackPieceBytes)
        startWriteBack();
    return written;
}

void OvSaveFile::startWriteBack()
{
    mUnhandedBytes = 0;
    if (!mFile.flush()) {
        mWriteError = true;
        return;
    }
#ifdef SYNC_FILE_RANGE_WRITE
    // Only starts the writing of what is not yet on its way; whatever the
    // outcome, the commit's sync is what makes the file durable.
    ::sync_file_range(mDescriptor, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool OvSaveFile::flush()
{
    if (!isOpen())
        return false;
    if (!mFile.flush())
        mWriteError = true;
    return !mWriteError;
}

bool OvSaveFile::seek(qint64 pos)
{
    if (!isOpen() || !mFile.seek(pos))
        return false;
    return QIODevice::seek(pos);
}

qint64 OvSaveFile::size() const
{
    return isOpen() ? mFile.size() : 0;
}

void OvSaveFile::cancelWriting()
{
    if (isOpen())
        QIODevice::close();
    discard();
}

bool OvSaveFile::commit()
{
    if (!isOpen()) {
        qWarning() << "OvSaveFile::commit: File" << mPath << "is not open";
        return false;
    }
    QIODevice::close();
    const auto abandon = [this](const QString &reason) {
        discard();
        return fail(reason);
    };
    if (!mFile.flush() || mWriteError || mFile.error() != QFileDevice::NoError)
        return abandon(mFile.errorString());
    mFile.close();

    // A private file is the owner's alone whatever the umask; a shared one
    // keeps the mode of the file it replaces, as QSaveFile does.
    if (mAccess == Access::Private)
        ::fchmod(mDescriptor, privateMode);
    else if (mReplacedMode >= 0)
        ::fchmod(mDescriptor, mode_t(mReplacedMode));
    // A folder put in place whole syncs its files together, before it is.
    OvFolderSync *folderSync = OvFolderSync::covering(mPath);
    if (!folderSync && ::fsync(mDescriptor) != 0)
        return abandon(systemError(errno));

    if (mTemporaryPath.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(mDescriptor);
        for (int attempt = 0; mTemporaryPath.isEmpty() && attempt < 100; ++attempt) {
            const QString candidate = temporaryName(mPath);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, QFile::encodeName(candidate).constData(),
                         AT_SYMLINK_FOLLOW)
                == 0)
                mTemporaryPath = candidate;
            else if (errno != EEXIST)
                return abandon(systemError(errno));
        }
        if (mTemporaryPath.isEmpty())
            return abandon(systemError(EEXIST));
    }
    // The rename replaces the entry at the path, whatever it is, and never
    // what a link there points to.
    const int replaced = holdReplacedFile();
    const bool renamed =
        ::rename(QFile::encodeName(mTemporaryPath).constData(), QFile::encodeName(mPath).constData()) == 0;
    const int renameError = errno;
    letGoOfReplacedFile(replaced);
    if (!renamed)
        return abandon(systemError(renameError));
    if (folderSync)
        folderSync->handOver(mDescriptor, mPath);
    mTemporaryPath.clear();
    discard();
    return true;
}

int OvSaveFile::holdReplacedFile() const
{
    if (mReplacedMode < 0)
        return -1;
    // Neither a link followed nor a pipe waited for, should either have
    // taken the file's place since it was looked at.
    const int descriptor =
        ::open(QFile::encodeName(mPath).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < writeBackPieceBytes) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

void OvSaveFile::letGoOfReplacedFile(int descriptor)
{
    if (descriptor < 0)
        return;
    // The last descriptor of a file without a name gives its blocks back.
    std::thread([descriptor] { ::close(descriptor); }).detach();
}

bool OvSaveFile::writeFile(const QString &path, const QByteArray &bytes, Access access, QString *error)
{
    OvSaveFile file(path, access);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

OvSaveFile::AppendResult OvSaveFile::appendToFile(const QString &path, const QByteArray &bytes, Access access,
                                                  QString *error)
{
    const auto result = [error](AppendResult outcome, const QString &reason) {
        if (error)
            *error = reason;
        return outcome;
    };
    const QString notRegular = tr("Not a regular file: %1").arg(path);
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (::lstat(native.constData(), &status) == 0 && !S_ISREG(status.st_mode))
        return result(AppendResult::NotARegularFile, notRegular);
    // Checked again on the descriptor: something swapped in after the look
    // above is neither followed (a link) nor waited for (a pipe).
    const int descriptor =
        ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
               access == Access::Private ? privateMode : sharedMode);
    if (descriptor < 0) {
        const int cause = errno;
        return cause == ELOOP || cause == ENXIO ? result(AppendResult::NotARegularFile, notRegular)
                                                : result(AppendResult::Failed, systemError(cause));
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return result(AppendResult::NotARegularFile, notRegular);
    }
    // A file an older run made for everyone to read is closed to them now.
    if (access == Access::Private && (status.st_mode & 07777) != privateMode)
        ::fchmod(descriptor, privateMode);
    const bool written = writeAll(descriptor, bytes.constData(), bytes.size());
    const int cause = errno;
    if (::close(descriptor) != 0 || !written)
        return result(AppendResult::Failed, systemError(written ? errno : cause));
    return result(AppendResult::Appended, QString());
}
