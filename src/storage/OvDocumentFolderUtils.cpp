/*
 * Handles a stored document's files on disk: it removes and copies trees, parses XML files and
 * picks references out of text. A folder copy first clears its destination through rm_rf, so a
 * failed removal ends the copy. The XML reader goes through a size-limited read and then a bounded
 * parse, and a failure at either step gives the same null document, with the cause only in the
 * debug log.
 */
#include "storage/OvDocumentFolderUtils.h"

#include "app/OvBoundedXml.h"
#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"
#include "documents/OvDocumentFolderNames.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString pageFileName(int pageNumber)
{
    return OvFileSystemUtils::digitFileFormat(OvDocumentFolderNames::pageFile, pageNumber);
}

bool rm_rf(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so a link whose target is gone counts as missing; the
    // second test lets such a link be removed too.
    if (!info.exists() && !info.isSymLink()) {
        qCDebug(lcStorage) << path << "does not exist";
        return false;
    }
    // Links are tested before folders because isDir is also true for a link to a folder, and
    // deleteDir must not be started on the link's target.
    if (info.isSymLink() || info.isFile()) {
        if (!QFile::remove(path)) {
            qCDebug(lcStorage) << "can't remove file" << path;
            return false;
        }
        return true;
    }
    if (info.isDir()) {
        if (!OvFileSystemUtils::deleteDir(path)) {
            qCDebug(lcStorage) << "can't remove dir" << path;
            return false;
        }
        return true;
    }
    return false;
}

bool cp_rf(const QString &source, const QString &destination)
{
    // Without this early success, copying a folder onto itself would delete it below before
    // anything was copied.
    if (QDir::cleanPath(QFileInfo(source).absoluteFilePath())
        == QDir::cleanPath(QFileInfo(destination).absoluteFilePath()))
        return true;
    const QFileInfo from(source);
    if (from.isSymLink()) {
        // Whatever the link names is not part of the tree being copied.
        qCDebug(lcStorage) << "not copying the link" << source << Q_FUNC_INFO;
        return false;
    }
    // Checked before the destination is touched, so a missing source costs nothing that stands
    // there.
    if (!from.exists()) {
        qCDebug(lcStorage) << source << "does not exist" << Q_FUNC_INFO;
        return false;
    }
    const QFileInfo to(destination);
    if (from.isFile()) {
        if (!OvFileSystemUtils::copyFile(source, destination, true)) {
            qCDebug(lcStorage) << "can't copy" << source << "to" << destination << Q_FUNC_INFO;
            return false;
        }
        return true;
    }
    if (from.isDir()) {
        if (to.isFile() && to.fileName().compare(from.fileName(), Qt::CaseInsensitive) == 0) {
            qCDebug(lcStorage) << "can't copy dir" << source << "to file" << destination << Q_FUNC_INFO;
            return false;
        }
        // The old folder goes first, so that files absent from the source do not linger among the
        // copied ones.
        if ((to.isDir() || to.isSymLink()) && !rm_rf(destination))
            return false;
        if (!OvFileSystemUtils::copyDir(source, destination)) {
            qCDebug(lcStorage) << "can't copy" << source << "to" << destination << Q_FUNC_INFO;
            return false;
        }
        return true;
    }
    return true;
}

QDomDocument readDomFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return QDomDocument();
    QByteArray bytes;
    QString error;
    if (!OvFileSystemUtils::readRegularFile(path, OvSvgSubsetAdaptor::maximumPageFileBytes, bytes, &error)) {
        qCDebug(lcStorage) << "Error reading" << path << "\n"
                 << "Error:" << error;
        return QDomDocument();
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!setBoundedDomContent(document, QString::fromUtf8(bytes), false, &message, &line, &column)) {
        qCDebug(lcStorage) << "Error reading content of " << path << "\n"
                 << "Error:" << message << "Line:" << line << "Column:" << column;
        return QDomDocument();
    }
    return document;
}

QStringList quotedReferences(const QString &text, const QString &marker)
{
    QStringList references;
    // The marker must not be empty, since the search moves on by its length. With marker
    // "images/", the text src="images/a.png" matches at 5, the next quote is at 17, and the 12
    // characters between are taken. Without a closing quote the rest of the text is taken.
    for (int at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, at + marker.size())) {
        const int end = text.indexOf(QLatin1Char('"'), at);
        references << text.mid(at, end < 0 ? -1 : end - at);
    }
    return references;
}
