#pragma once

#include "scene/OvAbstractGraphicsProxyWidget.h"
#include "scene/OvItemEnums.h"

#include <QObject>
#include <QPointF>
#include <QUrl>

#include <phonon/MediaSource>

class OvAudioPresentationWidget;

namespace Phonon {
class AudioOutput;
class MediaObject;
class VideoWidget;
}

// A sound or a video file played on a board page. The file's location tells
// which: a URL naming "videos" is a video, one naming "audios" a sound.
class OvGraphicsMediaItem : public OvAbstractGraphicsProxyWidget
{
    Q_OBJECT

public:
    enum { Type = OvGraphicsItemType::MediaItemType };
    enum MediaType { Video = 0, Audio = 1 };

    explicit OvGraphicsMediaItem(const QUrl &mediaFileUrl, QGraphicsItem *parent = nullptr);
    ~OvGraphicsMediaItem() override;

    int type() const override { return Type; }

    virtual QUrl mediaFileUrl() const { return mMediaFileUrl; }
    Phonon::MediaObject *mediaObject() const { return mMediaObject; }
    int mediaType() const { return mMediaType; }
    bool isMuted() const { return mMuted; }
    bool hasVideoPicture() const { return mShowsVideoPicture; }
    qint64 initialPosition() const { return mInitialPosition; }
    void setInitialPosition(qint64 milliseconds) { mInitialPosition = milliseconds; }

    OvItem *deepCopy() const override;
    void copyItemParameters(OvItem *copy) const override;
    OvGraphicsScene *scene() override;
    // Deletes the media file when it lies in the folder of the item's document.
    void clearSource() override;

public slots:
    void setMute(bool muted);
    void toggleMute();
    void showOnDisplayChanged(bool shown);
    void hasMediaChanged(bool hasMedia);
    void activeSceneChanged();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    // Pauses the media when it plays, and leaves it as it is otherwise.
    void pausePlaying();
    // The file to play: paths below "audios/" and "videos/" are relative to the document.
    QString resolvedMediaFile() const;

    // The state the next media item starts in: the last setMute of any item.
    static bool sMutedByDefault;

    Phonon::MediaObject *mMediaObject = nullptr;
    Phonon::VideoWidget *mVideoWidget = nullptr;
    Phonon::AudioOutput *mAudioOutput = nullptr;
    Phonon::MediaSource mSource;
    OvAudioPresentationWidget *mAudioWidget = nullptr;
    bool mMuted;
    bool mMutedByUser;
    QUrl mMediaFileUrl;
    int mMediaType = -1;
    bool mShouldMove = false;
    QPointF mMousePressPos;
    QPointF mMouseMovePos;
    bool mShowsVideoPicture = false;
    qint64 mInitialPosition = 0;
};
