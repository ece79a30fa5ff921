#include "storage/OvDocumentFolderUtils.h"

#include "app/OvFileSystemUtils.h"
#include "storage/OvDocumentFileNames.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString pageFileName(int pageNumber)
{
    return OvFileSystemUtils::digitFileFormat(OvDocumentFileNames::pageFile, pageNumber);
}

bool rm_rf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) {
        qDebug() << path << "does not exist";
        return false;
    }
    if (info.isSymLink() || info.isFile()) {
        if (!QFile::remove(path)) {
            qDebug() << "can't remove file" << path;
            return false;
        }
        return true;
    }
    if (info.isDir()) {
        if (!OvFileSystemUtils::deleteDir(path)) {
            qDebug() << "can't remove dir" << path;
            return false;
        }
        return true;
    }
    return false;
}

bool cp_rf(const QString &source, const QString &destination)
{
    if (QDir::cleanPath(QFileInfo(source).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(destination).absoluteFilePath()))
        return true;
    const QFileInfo from(source);
    if (from.isSymLink()) {
        // Whatever the link names is not part of the tree being copied.
        qDebug() << "not copying the link" << source << Q_FUNC_INFO;
        return false;
    }
    if (!from.exists()) {
        qDebug() << source << "does not exist" << Q_FUNC_INFO;
        return false;
    }
    const QFileInfo to(destination);
    if (from.isFile()) {
        if (!OvFileSystemUtils::copyFile(source, destination, true)) {
            qDebug() << "can't copy" << source << "to" << destination << Q_FUNC_INFO;
            return false;
        }
        return true;
    }
    if (from.isDir()) {
        if (to.isFile() && to.fileName().compare(from.fileName(), Qt::CaseInsensitive) == 0) {
            qDebug() << "can't copy dir" << source << "to file" << destination << Q_FUNC_INFO;
            return false;
        }
        if ((to.isDir() || to.isSymLink()) && !rm_rf(destination))
            return false;
        if (!OvFileSystemUtils::copyDir(source, destination)) {
            qDebug() << "can't copy" << source << "to" << destination << Q_FUNC_INFO;
            return false;
        }
        return true;
    }
    return true;
}

QDomDocument readDomFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QDomDocument();
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Error reading" << path << "\n"
                 << "Error:" << file.errorString();
        return QDomDocument();
    }
    const QString text = QString::fromUtf8(file.readAll());
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &message, &line, &column)) {
        qDebug() << "Error reading content of " << path << "\n"
                 << "Error:" << message << "Line:" << line << "Column:" << column;
        file.close();
        return QDomDocument();
    }
    return document;
}

QString documentFilePath(const QString &documentFolder, const QString &reference)
{
    const QString relative = OvFileSystemUtils::normalizeFilePath(reference);
    if (documentFolder.isEmpty() || relative.isEmpty() || relative.startsWith(QLatin1Char('/'))
        || relative.contains(QLatin1Char(':')))
        return QString();
    const QStringList steps = relative.split(QLatin1Char('/'));
    if (steps.contains(QStringLiteral("..")))
        return QString();
    const QString folder = QDir::cleanPath(QFileInfo(documentFolder).absoluteFilePath());
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + relative);
    if (path == folder || !isSubPathOf(path, folder))
        return QString();

    // The nearest part of the path that exists must stay inside the folder
    // once links are resolved.
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    QString existing = path;
    while (existing != folder && !QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink())
        existing = QFileInfo(existing).path();
    if (existing != folder) {
        const QString canonical = QFileInfo(existing).canonicalFilePath();
        if (canonical.isEmpty() || canonical == canonicalFolder || !isSubPathOf(canonical, canonicalFolder))
            return QString();
    }
    return path;
}

QStringList quotedReferences(const QString &text, const QString &marker)
{
    QStringList references;
    for (int at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + marker.size())) {
        const int end = text.indexOf(QLatin1Char('"'), at);
        references << text.mid(at, end < 0 ? -1 : end - at);
    }
    return references;
}
