#include "delegates/OvGraphicsMediaItemDelegate.h"

#include "scene/OvGraphicsMediaItem.h"

#include <phonon/MediaObject>

OvGraphicsMediaItemDelegate::OvGraphicsMediaItemDelegate(OvGraphicsMediaItem *item, Phonon::MediaObject *mediaObject,
                                                         QObject *parent)
    : OvGraphicsItemDelegate(item, parent, true, false, true, true)
{
    if (mediaObject)
        mediaObject->setTickInterval(50);
    if (item && item->isMuted())
        item->setMute(true);
}

void OvGraphicsMediaItemDelegate::updateTicker(qint64 time)
{
    // The timer and the seek bar that show it do not exist yet.
    Q_UNUSED(time);
}
