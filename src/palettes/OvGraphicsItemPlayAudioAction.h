#pragma once

#include "palettes/OvGraphicsItemAction.h"

namespace Phonon {
class AudioOutput;
class MediaObject;
} // namespace Phonon

// Plays a sound file of the document's "audios" folder from its start.
class OvGraphicsItemPlayAudioAction : public OvGraphicsItemAction
{
    Q_OBJECT

public:
    // With copyFile the sound is copied into the "audios" folder of the
    // board's document under a new name, and the action plays the copy; a
    // relative audioFile is taken from the board's document. Without
    // copyFile the action plays audioFile itself.
    OvGraphicsItemPlayAudioAction(const QString &audioFile, bool copyFile, QObject *parent = nullptr);
    ~OvGraphicsItemPlayAudioAction() override;

    // Every click plays the sound from its beginning.
    void play() override;
    // ["0", the sound path relative to the document folder]; the kept path
    // becomes that relative path.
    QStringList save() override;
    // Deletes the sound file, when it lies in the audios folder of the
    // board's document.
    void actionRemoved() override;
    QString path() const override { return mAudioPath; }
    // The file as made at construction, whatever save did to path().
    QString fullPath() const { return mFullPath; }

    // Whether file (a cleaned absolute path) lies in the "audios" folder of
    // the document folder, with no link leading out of it: the only files a
    // sound action plays from a page file or deletes.
    static bool isDocumentSound(const QString &documentFolder, const QString &file);

public slots:
    // The item is closed or goes away: a playing sound stops.
    void onSourceHide();

private:
    void stop();

    QString mAudioPath;
    QString mFullPath;
    // Made when the sound is first played.
    Phonon::MediaObject *mMediaObject = nullptr;
    Phonon::AudioOutput *mAudioOutput = nullptr;
};
