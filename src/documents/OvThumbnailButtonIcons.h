#pragma once

#include <QImage>
#include <QSize>
#include <QSvgRenderer>

#include <array>

// The pictures of the four buttons a hovered page of the board's page strip
// shows, each in an enabled and a disabled form: read once per process and
// shared by every page of the strip.
class OvThumbnailButtonIcons
{
public:
    enum Button { Delete, Duplicate, MoveUp, MoveDown };

    // The shared set, read at the first call.
    static OvThumbnailButtonIcons &shared();

    QSize buttonSize() const { return mButtonSize; }
    void setButtonSize(const QSize &size) { mButtonSize = size; }
    // A new transparent picture of the button size with the button drawn in.
    QImage picture(Button button, bool enabled);

    static const QString deletePicture;
    static const QString deleteDisabledPicture;
    static const QString duplicatePicture;
    static const QString duplicateDisabledPicture;
    static const QString moveUpPicture;
    static const QString moveUpDisabledPicture;
    static const QString moveDownPicture;
    static const QString moveDownDisabledPicture;

private:
    OvThumbnailButtonIcons();

    // Enabled and disabled picture of each button, in the order of Button.
    std::array<QSvgRenderer, 8> mRenderers;
    QSize mButtonSize;
};
