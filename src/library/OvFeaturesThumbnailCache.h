#pragma once

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

// The thumbnails of the library's pictures, read when a list first shows
// them: in worker threads, most recently asked for first, kept within a
// memory budget. A folder of thousands of photographs thus opens at once
// and fills in while the user looks at it.
class OvFeaturesThumbnailCache : public QObject
{
    Q_OBJECT

public:
    // The longest side of a thumbnail: the lists show at most 100 pixels.
    static constexpr int thumbnailSize = 128;

    explicit OvFeaturesThumbnailCache(QObject *parent = nullptr);
    // Waits for the readings still running; the ones not started are dropped.
    ~OvFeaturesThumbnailCache() override;

    // The thumbnail of the picture at that local path, or a null image while
    // it is read (ready tells when it is there).
    QImage thumbnail(const QString &path);

    // The picture read and scaled in a worker; a null image when it cannot
    // be read.
    static QImage readThumbnail(const QString &path);

signals:
    void ready(const QString &path);

private:
    Q_INVOKABLE void store(const QString &path, const QImage &image);

    QCache<QString, QImage> mImages;
    QSet<QString> mPending;
    QThreadPool mPool;
    int mNextPriority = 0;
};
