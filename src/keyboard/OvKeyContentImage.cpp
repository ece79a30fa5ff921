/*
 * Loads a key's PNG icon at construction and keeps the height it was chosen for.
 */
#include "keyboard/OvKeyContentImage.h"

#include "keyboard/OvKeyboardButtonImages.h"

OvKeyContentImage::OvKeyContentImage(const QString &folder, int height, const QString &name)
    : mHeight(height)
    , mImage(OvKeyboardButtonImages::resourcePath(folder, name + ".png"))
{
}
