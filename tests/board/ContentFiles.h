#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

// The files that content reaching the board is made of, built in code: PNG
// pictures, zip archives with any entry names (as a hostile sender could
// write them), and the items of one kind on a page.
namespace ContentFiles {

inline QByteArray png(const QSize &size, const QColor &color = Qt::blue)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A zip archive holding exactly these entries, names as given.
inline QByteArray zip(const QList<QPair<QString, QByteArray>> &entries)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("archive.zip");
    {
        QuaZip archive(path);
        archive.setFileNameCodec("UTF-8");
        if (!archive.open(QuaZip::mdCreate))
            return QByteArray();
        for (const auto &entry : entries) {
            QuaZipFile file(&archive);
            if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(entry.first)))
                return QByteArray();
            file.write(entry.second);
            file.close();
        }
        archive.close();
    }
    return readFile(path);
}

// The items of that type on the page, top-level or not.
inline QList<QGraphicsItem *> itemsOfType(const QGraphicsScene *scene, int type)
{
    QList<QGraphicsItem *> found;
    if (!scene)
        return found;
    for (QGraphicsItem *item : scene->items()) {
        if (item->type() == type)
            found << item;
    }
    return found;
}

} // namespace ContentFiles
