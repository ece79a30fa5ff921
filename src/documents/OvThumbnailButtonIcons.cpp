/*
 * Loads eight SVG pictures once, into one set that lives as long as the process, and draws any of
 * them on demand into a fresh image. The size belongs to the shared set, so a caller sets it
 * before asking for a picture.
 */
#include "documents/OvThumbnailButtonIcons.h"

#include <QPainter>

const QString OvThumbnailButtonIcons::deletePicture = QStringLiteral(":images/close.svg");
const QString OvThumbnailButtonIcons::deleteDisabledPicture = QStringLiteral(":images/closeDisabled.svg");
const QString OvThumbnailButtonIcons::duplicatePicture = QStringLiteral(":images/duplicate.svg");
const QString OvThumbnailButtonIcons::duplicateDisabledPicture = QStringLiteral(":images/duplicateDisabled.svg");
const QString OvThumbnailButtonIcons::moveUpPicture = QStringLiteral(":images/moveUp.svg");
const QString OvThumbnailButtonIcons::moveUpDisabledPicture = QStringLiteral(":images/moveUpDisabled.svg");
const QString OvThumbnailButtonIcons::moveDownPicture = QStringLiteral(":images/menu.svg");
const QString OvThumbnailButtonIcons::moveDownDisabledPicture = QStringLiteral(":images/menuDisabled.svg");

OvThumbnailButtonIcons &OvThumbnailButtonIcons::shared()
{
    static OvThumbnailButtonIcons icons;
    return icons;
}

OvThumbnailButtonIcons::OvThumbnailButtonIcons()
{
    // This order must match the enum Button, enabled before disabled, because picture() computes
    // its index from it.
    const QString files[] = {deletePicture, deleteDisabledPicture, duplicatePicture, duplicateDisabledPicture,
                             moveUpPicture, moveUpDisabledPicture, moveDownPicture, moveDownDisabledPicture};
    for (std::size_t i = 0; i < mRenderers.size(); ++i)
        mRenderers[i].load(files[i]);
}

QImage OvThumbnailButtonIcons::picture(Button button, bool enabled)
{
    QImage image(mButtonSize, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the SVG paints only its own shapes.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Two renderers per button: MoveUp disabled is 2 * 2 + 1 = 5, the sixth file.
    mRenderers[2 * button + (enabled ? 0 : 1)].render(&painter);
    return image;
}
