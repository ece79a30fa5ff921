/*
 * Keeps a one-use record of a document folder as two lines of text, the folder's name and the
 * repository's modification time. Writing stores both; taking reads the file, removes it, and
 * returns the name only if the time still matches and the name is a real folder directly in the
 * repository. Both sides get the time from repositoryTime, so they compare the same milliseconds.
 */
#include "storage/OvLastDocumentRecord.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "app/OvSaveFile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A folder name and a number: anything longer is no record of ours.
constexpr qint64 maximumRecordBytes = 4096;

} // namespace

const QString OvLastDocumentRecord::fileName = QStringLiteral("lastDocument");

// The repository path is cleaned because write compares it as text with a folder's parent path; a
// trailing slash would make them differ.
OvLastDocumentRecord::OvLastDocumentRecord(const QString &recordPath, const QString &repositoryPath)
    : mRecordPath(recordPath)
    , mRepositoryPath(QDir::cleanPath(repositoryPath))
{
}

// Gives -1 when the repository is not a folder.
qint64 OvLastDocumentRecord::repositoryTime() const
{
    const QFileInfo repository(mRepositoryPath);
    return repository.isDir() ? repository.lastModified().toMSecsSinceEpoch() : -1;
}

QString OvLastDocumentRecord::take() const
{
    const QFileInfo record(mRecordPath);
    // The link test keeps a dangling link from passing as no record, so it is removed as well.
    if (!record.exists() && !record.isSymLink())
        return QString();
    QByteArray bytes;
    QString error;
    const bool read = OvFileSystemUtils::readRegularFile(mRecordPath, maximumRecordBytes, bytes, &error);
    // Removal comes before the read result is looked at, so an unreadable or oversized record does
    // not stay for the next start.
    if (!QFile::remove(mRecordPath)) {
        qWarning() << "cannot remove" << mRecordPath;
        return QString();
    }
    if (!read) {
        qCDebug(lcStorage) << "last document record not read:" << error;
        return QString();
    }
    // A written record such as "Algebra", newline, "5000", newline splits into three parts, the
    // last one empty; only the first two are used.
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return QString();
    const QString name = lines.at(0);
    bool isNumber = false;
    const qint64 recordedTime = lines.at(1).toLongLong(&isNumber);
    if (!isNumber || recordedTime != repositoryTime())
        return QString();
    // One folder of the repository itself, never a path that leads elsewhere.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return QString();
    const QFileInfo folder(mRepositoryPath + QLatin1Char('/') + name);
    if (folder.isSymLink() || !folder.isDir())
        return QString();
    // Both sides are resolved, so a repository that is itself reached through a link still
    // matches.
    if (QFileInfo(folder.canonicalFilePath()).path() != QFileInfo(mRepositoryPath).canonicalFilePath())
        return QString();
    return name;
}

bool OvLastDocumentRecord::write(const QString &documentFolder) const
{
    const QFileInfo folder(QDir::cleanPath(documentFolder));
    // A refused folder also clears the old record, which would otherwise go on naming an earlier
    // document.
    if (documentFolder.isEmpty() || folder.path() != mRepositoryPath || !folder.isDir()) {
        clear();
        return false;
    }
    // The time is read before the record is saved, so the record must lie outside the repository
    // folder: a file created directly in it would change the time just noted.
    const QByteArray bytes = folder.fileName().toUtf8() + '\n' + QByteArray::number(repositoryTime()) + '\n';
    QString error;
    if (!OvSaveFile::writeFile(mRecordPath, bytes, OvSaveFile::Access::Shared, &error)) {
        qWarning() << "cannot write" << mRecordPath << error;
        return false;
    }
    return true;
}

void OvLastDocumentRecord::clear() const
{
    QFile::remove(mRecordPath);
}
