#pragma once

#include "desktop/podcast/OvPodcastController.h"
#include "palettes/OvActionPalette.h"

class QLabel;
class OvVuMeter;

// The floating bar of a podcast recording: the record button, the elapsed
// time, the sound level and the button of the configuration menu (sound
// input, video size, publishing). It mirrors the controller's state in the
// record, pause and configuration actions.
class OvPodcastRecordingPalette : public OvActionPalette
{
    Q_OBJECT

public:
    explicit OvPodcastRecordingPalette(QWidget *parent);

    QString timeText() const;
    OvVuMeter *vuMeter() const { return mLevelMeter; }
    // "%1:%2": minutes in three places, seconds in two.
    static QString timeTextFor(qint64 ms);

public slots:
    void recordingStateChanged(OvPodcastController::RecordingState state);
    void recordingProgressChanged(qint64 ms);
    void audioLevelChanged(quint8 level);

private:
    QLabel *mTimerLabel = nullptr;
    OvVuMeter *mLevelMeter = nullptr;
};
