#include "library/OvFeaturesThumbnailCache.h"

#include "app/OvFileSystemUtils.h"
#include "app/OvLogging.h"

#include <QDebug>
#include <QImageReader>
#include <QMetaObject>
#include <QRunnable>

namespace {

// About four hundred thumbnails of the largest kind.
constexpr int budgetBytes = 24 * 1024 * 1024;
// Larger pictures are not decoded for a thumbnail: one would take gigabytes.
constexpr qint64 maximumPixels = 200 * 1000 * 1000;

class ReadThumbnail : public QRunnable
{
public:
    ReadThumbnail(OvFeaturesThumbnailCache *cache, const QString &path)
        : mCache(cache)
        , mPath(path)
    { }

    void run() override
    {
        const QImage image = OvFeaturesThumbnailCache::readThumbnail(mPath);
        // The cache waits for every running reading before it goes.
        QMetaObject::invokeMethod(mCache, "store", Qt::QueuedConnection, Q_ARG(QString, mPath), Q_ARG(QImage, image));
    }

private:
    OvFeaturesThumbnailCache *mCache;
    QString mPath;
};

} // namespace

OvFeaturesThumbnailCache::OvFeaturesThumbnailCache(QObject *parent)
    : QObject(parent)
{
    mImages.setMaxCost(budgetBytes);
    mPool.setMaxThreadCount(2);
}

OvFeaturesThumbnailCache::~OvFeaturesThumbnailCache()
{
    mPool.clear();
    mPool.waitForDone();
}

QImage OvFeaturesThumbnailCache::thumbnail(const QString &path)
{
    if (const QImage *image = mImages.object(path))
        return *image;
    if (!mPending.contains(path)) {
        mPending.insert(path);
        // The latest asked for first: the pictures the user scrolled to.
        mPool.start(new ReadThumbnail(this, path), ++mNextPriority);
    }
    return QImage();
}

QImage OvFeaturesThumbnailCache::readThumbnail(const QString &path)
{
    if (!OvFileSystemUtils::isRegularFile(path))
        return QImage();
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maximumPixels)
        return QImage();
    // A format that can read a smaller picture directly saves decoding all
    // of a large photograph.
    if (size.isValid() && (size.width() > thumbnailSize || size.height() > thumbnailSize))
        reader.setScaledSize(size.scaled(thumbnailSize, thumbnailSize, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.width() > thumbnailSize || image.height() > thumbnailSize)
        image = image.scaled(thumbnailSize, thumbnailSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

void OvFeaturesThumbnailCache::store(const QString &path, const QImage &image)
{
    mPending.remove(path);
    // A picture that cannot be read keeps a small stand-in, so it is not
    // asked for again and again.
    if (image.isNull())
        qCDebug(lcLibrary).noquote() << "The library cannot read the picture" << path << "; it shows as not found.";
    const QImage stored = image.isNull() ? QImage(QStringLiteral(":images/libpalette/notFound.png")) : image;
    mImages.insert(path, new QImage(stored), qMax(1, int(stored.sizeInBytes())));
    emit ready(path);
}
