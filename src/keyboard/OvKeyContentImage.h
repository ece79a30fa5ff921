#pragma once

#include <QPixmap>
#include <QString>

// The icon of one key at one key size; null where the resources have none.
class OvKeyContentImage
{
public:
    OvKeyContentImage(const QString &folder, int height, const QString &name);

    int height() const { return mHeight; }
    QPixmap image() const { return mImage; }

private:
    int mHeight;
    QPixmap mImage;
};
