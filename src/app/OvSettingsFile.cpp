#include "app/OvSettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"

namespace {

constexpr mode_t privateMode = 0600;
// Far beyond any settings file: what a link points to is not copied beyond it.
constexpr qint64 maximumCopiedBytes = 64 * 1024 * 1024;

bool lstatPath(const QByteArray &native, struct stat &status)
{
    return ::lstat(native.constData(), &status) == 0;
}

// QSaveFile keeps the mode of the file it replaces and makes a new one
// readable by all: an empty private file is there before the first write.
void makePrivateFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int descriptor = ::open(QFile::encodeName(path).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, privateMode);
    if (descriptor >= 0)
        ::close(descriptor);
}

// Changed on the open descriptor, so that a link swapped in meanwhile is
// not followed to another file.
void closeToOthers(const QByteArray &native)
{
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && (status.st_mode & 07777) != privateMode)
        ::fchmod(descriptor, privateMode);
    ::close(descriptor);
}

// What a link to a regular file points to is kept; anything else at the
// path holds nothing the settings could read.
void replaceByRegularFile(const QString &path, bool isLink)
{
    QByteArray kept;
    QString reason;
    if (isLink && !OvFileSystemUtils::readRegularFile(path, maximumCopiedBytes, kept, &reason))
        qCDebug(lcApp) << "not keeping what the link" << path << "points to:" << reason;
    if (OvSaveFile::writeFile(path, kept, OvSaveFile::Access::Private, &reason))
        qWarning() << "the settings file" << path << "was no regular file and is replaced by one";
    else
        qWarning() << "cannot replace the settings file" << path << "by a regular file:" << reason;
}

} // namespace

OvSettingsFile::OvSettingsFile(const QString &path, QObject *parent)
    : QSettings(prepare(path), QSettings::IniFormat, parent)
{
}

OvSettingsFile::OvSettingsFile(QObject *parent)
    : QSettings(preparedApplicationSettings(parent))
{
}

OvSettingsFile::~OvSettingsFile()
{
    preparedSave([this]() { QSettings::sync(); });
}

void OvSettingsFile::sync()
{
    preparedSave([this]() { QSettings::sync(); });
}

bool OvSettingsFile::event(QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest)
        return QSettings::event(event);
    bool handled = false;
    preparedSave([this, event, &handled]() { handled = QSettings::event(event); });
    return handled;
}

QString OvSettingsFile::applicationSettingsPath()
{
    QString organization = QCoreApplication::organizationName();
    if (organization.isEmpty())
        organization = QStringLiteral("Unknown Organization");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
           + organization + QLatin1Char('/') + QCoreApplication::applicationName() + QStringLiteral(".conf");
}

QObject *OvSettingsFile::preparedApplicationSettings(QObject *parent)
{
    prepare(applicationSettingsPath());
    return parent;
}

QString OvSettingsFile::prepare(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    if (!lstatPath(native, status))
        makePrivateFile(path);
    else if (S_ISREG(status.st_mode) && (status.st_mode & 07777) != privateMode)
        closeToOthers(native);
    else if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        replaceByRegularFile(path, S_ISLNK(status.st_mode));
    // The settings' lock file is read when it looks stale: nothing but a
    // regular file may stand there either.
    const QByteArray lock = native + ".lock";
    if (lstatPath(lock, status) && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode))
        ::unlink(lock.constData());
    return path;
}

template<typename Save>
void OvSettingsFile::preparedSave(Save save)
{
    prepare(fileName());
    save();
}
