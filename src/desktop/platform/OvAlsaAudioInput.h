#pragma once

#include "desktop/platform/OvAudioInput.h"

typedef struct _snd_pcm snd_pcm_t;

// A sound input of ALSA (PulseAudio's and PipeWire's inputs are ALSA devices
// too). The device converts to the format asked for where its own differs.
class OvAlsaAudioInput : public OvAudioInput
{
public:
    OvAlsaAudioInput() = default;
    ~OvAlsaAudioInput() override;
    OvAlsaAudioInput(const OvAlsaAudioInput &) = delete;
    OvAlsaAudioInput &operator=(const OvAlsaAudioInput &) = delete;

    bool open(const QString &device, QString *error) override;
    bool start(QString *error) override;
    int read(char *data, int maxBytes, QString *error) override;
    bool stop(QString *error) override;
    bool close(QString *error) override;

    // The PCM devices that can capture, by ALSA name; the sound cards are
    // written to the debug output.
    static QStringList inputDeviceNames();

private:
    snd_pcm_t *mPcm = nullptr;
};
