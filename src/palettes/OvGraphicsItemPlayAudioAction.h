#pragma once

#include "palettes/OvGraphicsItemAction.h"

// Plays a sound file kept in the document's "audios" folder.
// Not done yet: the sound player.
class OvGraphicsItemPlayAudioAction : public OvGraphicsItemAction
{
    Q_OBJECT

public:
    // With copyFile the sound is copied into the "audios" folder of the
    // board's document under a new name and the action refers to the copy.
    OvGraphicsItemPlayAudioAction(const QString &audioFile, bool copyFile, QObject *parent = nullptr);

    // ["0", the sound path relative to the document folder]; the kept path
    // becomes that relative path.
    QStringList save() override;
    // Deletes the sound file the action was made for.
    void actionRemoved() override;
    QString path() const override { return mAudioPath; }
    QString fullPath() const { return mFullPath; }

private:
    QString mAudioPath;
    QString mFullPath;
};
