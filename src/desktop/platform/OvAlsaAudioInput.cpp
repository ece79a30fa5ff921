/*
 * Captures sound through ALSA's PCM calls. open() gets a device and sets its format, start() sets
 * it running, read() fills the caller's buffer with whole frames, and stop() and close() end the
 * capture and give the handle back. They share mPcm, which is null while nothing is open: start,
 * read and stop then report -EBADFD, while close succeeds without doing anything.
 */
#include "desktop/platform/OvAlsaAudioInput.h"

#include "app/OvLogging.h"

#include <QDebug>

#include <alsa/asoundlib.h>

#include <cerrno>

namespace {

constexpr unsigned int kChannels = 2;
constexpr unsigned int kSampleRate = 44100;
// Two channels of two bytes each.
constexpr int kBytesPerFrame = 4;
// The whole ring the device keeps for us: six buffers of 100 ms.
constexpr unsigned int kLatencyMicroseconds = 600000;
// How long one read waits for the device before it hands back what came.
constexpr int kReadWaitMilliseconds = 200;

// ALSA writes its own lines to the standard error; the recorder says what
// failed in its own words, once.
void quietErrors(const char *, int, const char *, int, const char *, ...) {}

void silenceLibrary()
{
    // The static's initializer runs once, so the handler is set on the first call only.
    static const bool silenced = (snd_lib_error_set_handler(quietErrors), true);
    Q_UNUSED(silenced);
}

// True means failure; zero and positive results are successes, and error may be null.
bool failed(int result, QString *error)
{
    if (result >= 0)
        return false;
    if (error)
        *error = QString::fromLocal8Bit(snd_strerror(result));
    return true;
}

} // namespace

OvAlsaAudioInput::~OvAlsaAudioInput()
{
    close(nullptr);
}

bool OvAlsaAudioInput::open(const QString &device, QString *error)
{
    silenceLibrary();
    // An input still open from an earlier call is closed first, so its handle is not lost.
    close(nullptr);
    const QByteArray name = device.isEmpty() ? QByteArray("default") : device.toLocal8Bit();
    // Non-blocking, so a busy device fails at once and read() sets its own limit on waiting.
    if (failed(snd_pcm_open(&mPcm, name.constData(), SND_PCM_STREAM_CAPTURE, SND_PCM_NONBLOCK), error)) {
        mPcm = nullptr;
        return false;
    }
    if (failed(snd_pcm_set_params(mPcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, kChannels,
                                  kSampleRate, 1, kLatencyMicroseconds),
               error)) {
        close(nullptr);
        return false;
    }
    return true;
}

bool OvAlsaAudioInput::start(QString *error)
{
    if (!mPcm)
        return !failed(-EBADFD, error);
    // After stop() the PCM has to be prepared again before it can start.
    if (snd_pcm_state(mPcm) != SND_PCM_STATE_PREPARED && failed(snd_pcm_prepare(mPcm), error))
        return false;
    return !failed(snd_pcm_start(mPcm), error);
}

int OvAlsaAudioInput::read(char *data, int maxBytes, QString *error)
{
    if (!mPcm)
        return failed(-EBADFD, error) ? -1 : 0;
    // Rounded down to whole frames: 1023 bytes ask for 255 frames, which fill 1020.
    const snd_pcm_uframes_t wanted = snd_pcm_uframes_t(maxBytes / kBytesPerFrame);
    snd_pcm_uframes_t got = 0;
    while (got < wanted) {
        // The limit holds for each wait, not for the whole read; when it runs out, the frames
        // gathered so far are returned.
        const int ready = snd_pcm_wait(mPcm, kReadWaitMilliseconds);
        if (ready == 0)
            break;
        snd_pcm_sframes_t frames = ready < 0 ? ready
                                             : snd_pcm_readi(mPcm, data + got * kBytesPerFrame, wanted - got);
        if (frames == -EAGAIN)
            continue;
        if (frames < 0) {
            // An overrun (the reader came late) or a suspend: start again
            // and go on with what comes next.
            if (failed(snd_pcm_recover(mPcm, int(frames), 1), error))
                return -1;
            // After an overrun the recovery leaves the PCM prepared but not running, so capture is
            // started again; frames already read are kept.
            if (failed(snd_pcm_start(mPcm), error))
                return -1;
            continue;
        }
        got += snd_pcm_uframes_t(frames);
    }
    return int(got) * kBytesPerFrame;
}

bool OvAlsaAudioInput::stop(QString *error)
{
    if (!mPcm)
        return !failed(-EBADFD, error);
    return !failed(snd_pcm_drop(mPcm), error);
}

bool OvAlsaAudioInput::close(QString *error)
{
    if (!mPcm)
        return true;
    const int result = snd_pcm_close(mPcm);
    // Cleared even when closing reports an error, so the handle is never closed twice.
    mPcm = nullptr;
    return !failed(result, error);
}

QStringList OvAlsaAudioInput::inputDeviceNames()
{
    silenceLibrary();
    QStringList names;
    void **hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) == 0) {
        for (void **hint = hints; *hint; ++hint) {
            char *name = snd_device_name_get_hint(*hint, "NAME");
            char *direction = snd_device_name_get_hint(*hint, "IOID");
            // No direction means the device both plays and captures.
            if (name && (!direction || qstrcmp(direction, "Input") == 0))
                names << QString::fromLocal8Bit(name);
            // The caller owns both strings, and free accepts the null of a missing one.
            free(name);
            free(direction);
        }
        snd_device_name_free_hint(hints);
    }
    // snd_card_next begins from -1 and sets card back to -1 after the last one, which ends the
    // loop.
    for (int card = -1; snd_card_next(&card) == 0 && card >= 0;) {
        char *cardName = nullptr;
        if (snd_card_get_name(card, &cardName) == 0) {
            qCDebug(lcDesktop) << "Mixer: " << cardName;
            free(cardName);
        }
    }
    return names;
}
