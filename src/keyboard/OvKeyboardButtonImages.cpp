/*
 * Loads the six background pictures of one key size from the program's resources in the
 * constructor and afterwards only hands them out.
 */
#include "keyboard/OvKeyboardButtonImages.h"

OvKeyboardButtonImages::OvKeyboardButtonImages(const QString &folder, int width, int height)
    : mFolder(folder)
    , mWidth(width)
    , mHeight(height)
{
    // The array index is the bool of the getters, so passive must stay first; folder "16" starts
    // with :/images/virtual.keyboard/16/left-passive.png.
    const char *states[2] = {"passive", "active"};
    for (int active = 0; active < 2; ++active) {
        const QString state = QString::fromLatin1(states[active]);
        mLeft[active] = QPixmap(resourcePath(folder, "left-" + state + ".png"));
        mCentre[active] = QPixmap(resourcePath(folder, "centre-" + state + ".png"));
        mRight[active] = QPixmap(resourcePath(folder, "right-" + state + ".png"));
    }
}

QString OvKeyboardButtonImages::resourcePath(const QString &folder, const QString &file)
{
    return QStringLiteral(":/images/virtual.keyboard/") + folder + QLatin1Char('/') + file;
}
