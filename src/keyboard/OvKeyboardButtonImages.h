#pragma once

#include <QPixmap>
#include <QString>

// The background pieces of the keys of one size, shared by all keys of the
// keyboard: left edge, stretched centre and right edge, each passive and
// pressed. Sizes without pictures in the resources give null pieces, which
// draw nothing.
class OvKeyboardButtonImages
{
public:
    OvKeyboardButtonImages(const QString &folder, int width, int height);

    QString folder() const { return mFolder; }
    int width() const { return mWidth; }
    int height() const { return mHeight; }
    QPixmap left(bool active) const { return mLeft[active]; }
    QPixmap centre(bool active) const { return mCentre[active]; }
    QPixmap right(bool active) const { return mRight[active]; }

    // Where a picture of the key size folder lies among the resources.
    static QString resourcePath(const QString &folder, const QString &file);

private:
    QString mFolder;
    int mWidth;
    int mHeight;
    // Passive first, then active.
    QPixmap mLeft[2];
    QPixmap mCentre[2];
    QPixmap mRight[2];
};
