#pragma once

#include "delegates/OvGraphicsItemDelegate.h"

class OvGraphicsMediaItem;

namespace Phonon {
class MediaObject;
}

// The delegate of audio and video items. Not done yet: the play, stop and
// mute buttons, the timer, the seek bar and the tool bar's hiding timer.
class OvGraphicsMediaItemDelegate : public OvGraphicsItemDelegate
{
    Q_OBJECT

public:
    OvGraphicsMediaItemDelegate(OvGraphicsMediaItem *item, Phonon::MediaObject *mediaObject,
                                QObject *parent = nullptr);

public slots:
    // Shows the playing time (milliseconds) against the media's total time.
    void updateTicker(qint64 time);
};
