/*
 * Gathers a page as parts, each some bytes and then perhaps a polygon run, which save writes out
 * in the order they were added.
 */
#include "storage/OvPageFileText.h"

#include "app/OvSaveFile.h"

#include <QDebug>

OvPageFileText::OvPageFileText(const QString &path)
    : mPath(path)
    , mParts(1)
{
}

OvPageFileText::Device::Device(OvPageFileText &text)
    : mText(text)
{
}

qint64 OvPageFileText::Device::readData(char *, qint64)
{
    // Bytes only go in through this device, so a read reports an error.
    return -1;
}

qint64 OvPageFileText::Device::writeData(const char *data, qint64 size)
{
    mText.mParts.back().bytes.append(data, int(size));
    return size;
}

void OvPageFileText::appendRun(OvPolygonElementRun &&run)
{
    mParts.back().run = std::make_unique<OvPolygonElementRun>(std::move(run));
    // A fresh part keeps later bytes behind this run and mParts never empty, which writeData's
    // back() relies on.
    mParts.emplace_back();
}

bool OvPageFileText::save() const
{
    OvSaveFile file(mPath);
    if (file.open(QIODevice::WriteOnly)) {
        for (const Part &part : mParts) {
            file.write(part.bytes);
            // The last part never has a run.
            if (part.run)
                part.run->writeElements(&file);
        }
        // Flushed first: the commit does not stop for a failed flush.
        if (file.flush() && file.commit())
            return true;
    }
    qCritical() << "cannot open" << mPath << "for writing ...";
    return false;
}
