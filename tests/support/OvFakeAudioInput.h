#pragma once

#include "desktop/platform/OvAudioInput.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QtEndian>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// A sound input the test feeds: each chunk it delivers is what one read
// hands back, so the test decides how much sound there is and when.
class OvFakeAudioInput : public OvAudioInput
{
public:
    struct Feed
    {
        std::mutex mutex;
        std::condition_variable changed;
        std::deque<QByteArray> chunks;
        bool reading = false;
        bool failOpen = false;
        QString openedDevice;

        void deliver(const QByteArray &chunk)
        {
            std::lock_guard<std::mutex> lock(mutex);
            chunks.push_back(chunk);
            changed.notify_all();
        }
        // Whether every chunk was read and handed on, within the time.
        bool waitUntilTaken(int milliseconds = 10000)
        {
            std::unique_lock<std::mutex> lock(mutex);
            return changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                    [this] { return chunks.empty() && !reading; });
        }
    };

    explicit OvFakeAudioInput(std::shared_ptr<Feed> feed)
        : mFeed(std::move(feed))
    {
    }

    // Makes every input of the recorders from now on read from feed.
    static void install(const std::shared_ptr<Feed> &feed)
    {
        OvAudioInput::setFactory([feed] { return std::make_unique<OvFakeAudioInput>(feed); });
    }

    // Interleaved stereo 16-bit samples of a sine tone, going on from the
    // sample firstFrame.
    static QByteArray tone(int frames, double frequency, qint64 firstFrame, double amplitude = 0.5)
    {
        QByteArray bytes(frames * 4, '\0');
        auto *samples = reinterpret_cast<qint16 *>(bytes.data());
        for (int i = 0; i < frames; ++i) {
            const double t = double(firstFrame + i) / 44100.0;
            const auto value = qint16(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * frequency * t)));
            samples[2 * i] = samples[2 * i + 1] = qToLittleEndian(value);
        }
        return bytes;
    }

    bool open(const QString &device, QString *error) override
    {
        std::lock_guard<std::mutex> lock(mFeed->mutex);
        mFeed->openedDevice = device;
        if (mFeed->failOpen && error)
            *error = QStringLiteral("No such device");
        return !mFeed->failOpen;
    }
    bool start(QString *) override { return true; }
    int read(char *data, int maxBytes, QString *) override
    {
        std::unique_lock<std::mutex> lock(mFeed->mutex);
        mFeed->reading = false;
        mFeed->changed.notify_all();
        if (!mFeed->changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return !mFeed->chunks.empty(); }))
            return 0;
        QByteArray &chunk = mFeed->chunks.front();
        const int bytes = qMin(maxBytes, int(chunk.size()));
        memcpy(data, chunk.constData(), size_t(bytes));
        chunk.remove(0, bytes);
        if (chunk.isEmpty())
            mFeed->chunks.pop_front();
        // Taken, and being handed on until the next read.
        mFeed->reading = true;
        return bytes;
    }
    bool stop(QString *) override
    {
        std::lock_guard<std::mutex> lock(mFeed->mutex);
        mFeed->reading = false;
        mFeed->changed.notify_all();
        return true;
    }
    bool close(QString *) override { return true; }

private:
    std::shared_ptr<Feed> mFeed;
};
