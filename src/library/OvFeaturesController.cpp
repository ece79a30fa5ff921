#include "library/OvFeaturesController.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvSaveFile.h"
#include "app/OvSettings.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QXmlStreamWriter>

namespace {

// A file of the bookmarks folder named after the cleaned name, numbered when
// the name is taken.
QString freeBookmarkPath(const QString &name, const QString &suffix)
{
    const QDir folder(OvSettings::userBookmarkDirectory());
    const QString cleaned = OvFileSystemUtils::cleanName(name);
    QString path = folder.filePath(cleaned + suffix);
    for (int i = 1; QFile::exists(path); ++i)
        path = folder.filePath(cleaned + QStringLiteral("-%1").arg(i) + suffix);
    return path;
}

} // namespace

OvFeaturesController::OvFeaturesController(QObject *parent)
    : QObject(parent)
{
}

OvFeature OvFeaturesController::featureByFullVirtualPath(const QString &path) const
{
    Q_UNUSED(path);
    return OvFeature();
}

OvFeature OvFeaturesController::featureByFullPath(const QString &filePath) const
{
    Q_UNUSED(filePath);
    return OvFeature();
}

void OvFeaturesController::addBookmark(const QString &name, const QString &url)
{
    OvSaveFile::writeFile(freeBookmarkPath(name, QStringLiteral(".bkm")), url.toUtf8());
}

bool OvFeaturesController::addLink(const QString &name, const QString &url, const QSize &size,
                                   const QString &mimeType, const QString &embedCode)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("link"));
    writer.writeTextElement(QStringLiteral("src"), url);
    writer.writeTextElement(QStringLiteral("type"), mimeType);
    writer.writeTextElement(QStringLiteral("width"), QString::number(size.width()));
    writer.writeTextElement(QStringLiteral("height"), QString::number(size.height()));
    writer.writeTextElement(QStringLiteral("html"), embedCode);
    writer.writeEndElement();
    writer.writeEndDocument();
    return OvSaveFile::writeFile(freeBookmarkPath(name, QStringLiteral(".lnk")), bytes);
}
