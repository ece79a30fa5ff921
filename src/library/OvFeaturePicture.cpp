#include "library/OvFeaturePicture.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

OvFeaturePicture OvFeaturePicture::resource(const QString &path)
{
    OvFeaturePicture picture;
    picture.mResource = path;
    return picture;
}

QImage OvFeaturePicture::image() const
{
    if (mResource.isEmpty())
        return mImage;
    // Each drawn once for the process: the scan thread and the lists share them.
    static QMutex mutex;
    static QHash<QString, QImage> drawn;
    QMutexLocker locker(&mutex);
    auto found = drawn.constFind(mResource);
    if (found == drawn.constEnd())
        found = drawn.insert(mResource, QImage(mResource));
    return *found;
}
