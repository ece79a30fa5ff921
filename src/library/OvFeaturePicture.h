#pragma once

#include <QImage>
#include <QString>

// The picture of a library element: a picture of its own, or one compiled
// into the program, named by its resource path and drawn the first time any
// element asks for it. The icons of kinds and categories are drawings:
// drawing them for every scan, before any list shows one, cost more than
// the scan of a few thousand files.
class OvFeaturePicture
{
public:
    OvFeaturePicture() = default;
    // A picture of its own (null for none).
    OvFeaturePicture(const QImage &image)
        : mImage(image)
    { }
    // The compiled-in picture at that resource path (":images/...").
    static OvFeaturePicture resource(const QString &path);

    // The picture, drawn now if it is a compiled-in one never drawn before;
    // every thread may ask.
    QImage image() const;
    // Whether there is no picture at all, told without drawing.
    bool isNull() const { return mResource.isEmpty() && mImage.isNull(); }

private:
    QImage mImage;
    QString mResource;
};
