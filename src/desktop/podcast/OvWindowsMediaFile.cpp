/*
 * Encodes pictures and interleaved 16-bit stereo sound into an ASF file as WMV2 video and WMAV2
 * audio through FFmpeg, with one recording clock for both. initialize reads the profile, opens the
 * codecs and the container and starts an encoding thread; writeVideoFrame only queues pictures for
 * that thread, while appendAudioBuffer encodes on its caller's thread. Both sides meet at the
 * container, under its mutex. finish joins the thread, flushes the codecs and writes the trailer.
 * The data goes to a file aside that takes the final name only on commit; chapter marks need a
 * second pass that copies the packets into a new file.
 */
#include "desktop/podcast/OvWindowsMediaFile.h"

#include "app/OvWholeFileWriter.h"
#include "desktop/podcast/OvRecordingClock.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QXmlStreamReader>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace {

// Major types of the profile's streams.
const QString kAudioMajorType = QStringLiteral("{73647561-0000-0010-8000-00AA00389B71}");
const QString kVideoMajorType = QStringLiteral("{73646976-0000-0010-8000-00AA00389B71}");
const char *const kContainer = "asf";
// Time base asked for both streams and used by the video codec, so the pts of a picture is simply
// its millisecond of the recording.
constexpr AVRational kMillisecond{1, 1000};
constexpr int kIoBufferBytes = 64 * 1024;
// Profiles count time in units of 100 nanoseconds.
constexpr qint64 kProfileUnitsPerMillisecond = 10000;
// How far the sound may run ahead of the recording's clock (an input
// hands its sound over a buffer at a time) and fall behind it (the time an
// input takes to hand a buffer over) before it is cut or padded with
// silence to the clock.
constexpr qint64 kSoundLeadMs = 100;
constexpr qint64 kSoundLagMs = 300;

// What the media profile asks of the two streams.
struct MediaProfile
{
    bool hasAudio = false;
    bool hasVideo = false;
    // Both bit rates go to the codecs as they stand. A number that is missing or unreadable in the
    // profile becomes 0.
    int audioBitRate = 0;
    int audioChannels = 0;
    int audioSampleRate = 0;
    int videoBitRate = 0;
    // In the profile's units, like frameTime: 30,000,000 is a key frame at least every 3000 ms.
    qint64 keyFrameSpacing = 0;
    qint64 frameTime = 0;
};

QString avError(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLocal8Bit(text);
}

// Reads the profile; an empty answer, or the failing step's message.
QString readProfile(const QString &text, MediaProfile &profile)
{
    // One pass over the elements. The last streamconfig seen sets current, which decides whose
    // format the elements after it describe; the format elements of other streams are passed over.
    QXmlStreamReader xml(text);
    int streams = 0;
    enum { Other, Audio, Video } current = Other;
    while (!xml.atEnd()) {
        // atEnd also turns true on malformed text, so the loop ends there and the error is looked
        // at afterwards.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto number = [&attributes](const char *name) {
            return attributes.value(QLatin1String(name)).toLongLong();
        };
        if (xml.name() == QLatin1String("streamconfig")) {
            ++streams;
            if (!attributes.hasAttribute(QLatin1String("majortype")))
                return QStringLiteral("Unable to get WMWriter input property type");
            const QString type = attributes.value(QLatin1String("majortype")).toString();
            // The type identifiers may be written in either letter case.
            current = type.compare(kAudioMajorType, Qt::CaseInsensitive) == 0   ? Audio
                      : type.compare(kVideoMajorType, Qt::CaseInsensitive) == 0 ? Video
                                                                                 : Other;
            if (current == Audio) {
                profile.hasAudio = true;
                profile.audioBitRate = int(number("bitrate"));
            } else if (current == Video) {
                profile.hasVideo = true;
                profile.videoBitRate = int(number("bitrate"));
            }
        } else if (current == Audio && xml.name() == QLatin1String("waveformatex")) {
            profile.audioChannels = int(number("nChannels"));
            profile.audioSampleRate = int(number("nSamplesPerSec"));
        } else if (current == Video && xml.name() == QLatin1String("videomediaprops")) {
            profile.keyFrameSpacing = number("maxkeyframespacing");
        } else if (current == Video && xml.name() == QLatin1String("videoinfoheader")) {
            profile.frameTime = number("avgtimeperframe");
        }
    }
    // Asked before the missing streams, because a text that breaks off early would otherwise be
    // reported as a profile without video or sound.
    if (xml.hasError())
        return QStringLiteral("Unable to load WMProfileManager custom profile");
    if (streams == 0)
        return QStringLiteral("Unable to read mWMProfile stream count");
    if (!profile.hasVideo)
        return QStringLiteral("Profile does not accept video input");
    if (!profile.hasAudio)
        return QStringLiteral("Profile does not accept audio input");
    return QString();
}

// Write callback of the container's I/O. A short write counts as a failure; FFmpeg keeps the error
// in the I/O context, where flushed finds it.
int writeToFile(void *opaque, uint8_t *data, int size)
{
    auto *file = static_cast<OvWholeFileWriter *>(opaque);
    return file->write(reinterpret_cast<const char *>(data), size) == size ? size : AVERROR(EIO);
}

int64_t seekInFile(void *opaque, int64_t offset, int whence)
{
    auto *file = static_cast<OvWholeFileWriter *>(opaque);
    // With this flag FFmpeg asks for the size only, and the position must stay where it is.
    if (whence & AVSEEK_SIZE)
        return file->size();
    qint64 position = offset;
    // The force flag may come along with the origin and has to be masked out before the
    // comparison. SEEK_SET falls to the default, where the offset already is the position.
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_CUR:
        position += file->pos();
        break;
    case SEEK_END:
        position += file->size();
        break;
    default:
        break;
    }
    return file->seek(position) ? position : AVERROR(EIO);
}

// A container written into a file aside through FFmpeg's I/O.
struct Container
{
    // The I/O context keeps a plain pointer to this writer, so the writer has to outlive it.
    std::unique_ptr<OvWholeFileWriter> file;
    AVFormatContext *format = nullptr;
    AVIOContext *io = nullptr;

    ~Container() { release(); }

    // The step's failure, empty on success.
    QString open(const QString &fileName)
    {
        // Once format is set, isOpen answers true, even if a later step fails; the caller then has
        // to release.
        if (avformat_alloc_output_context2(&format, nullptr, kContainer, nullptr) < 0 || !format)
            return QStringLiteral("Unable to create WMMediaWriter Object");
        file = std::make_unique<OvWholeFileWriter>(fileName);
        // FFmpeg may replace this buffer by its own allocator, so it must come from av_malloc.
        // Until the I/O context exists the buffer belongs to this method, which is why both
        // failing paths free it.
        unsigned char *buffer = static_cast<unsigned char *>(av_malloc(kIoBufferBytes));
        if (!file->open(QIODevice::WriteOnly) || !buffer) {
            av_free(buffer);
            return QStringLiteral("Unable to set the output filename (%1)").arg(file->errorString());
        }
        // The seek callback lets the ASF muxer return to the start with the trailer and complete
        // the header there.
        io = avio_alloc_context(buffer, kIoBufferBytes, 1, file.get(), nullptr, writeToFile, seekInFile);
        if (!io) {
            av_free(buffer);
            return QStringLiteral("Unable to set the output filename");
        }
        format->pb = io;
        return QString();
    }

    // Whether every byte reached the file aside.
    bool flushed()
    {
        // Up to a whole I/O buffer may still wait in memory, and an error in writing it shows only
        // after this flush.
        avio_flush(io);
        return io->error == 0 && file->isWhole();
    }

    // Can be called repeatedly, since each pointer is null afterwards. Freeing the format leaves
    // its I/O context alone, so that one is freed separately, and the writer goes last because the
    // context refers to it.
    void release()
    {
        if (format)
            avformat_free_context(format);
        format = nullptr;
        if (io) {
            // Taken from the context and not from open's pointer, as FFmpeg may have exchanged the
            // buffer; freeing the context does not free it.
            av_freep(&io->buffer);
            avio_context_free(&io);
        }
        file.reset();
    }
};

} // namespace

// State shared by the encoding thread, the thread that brings the sound and the callers. Where
// locks nest, audioMutex is taken before containerMutex or errorMutex, and a new path has to keep
// that order. queueMutex is let go before a picture is encoded, so that queuing never waits for
// the codec.
struct OvWindowsMediaFile::Private
{
    OvWindowsMediaFile *q = nullptr;
    Container container;
    int framesPerSecond = -1;
    // The longest time between two key frames, in milliseconds; 0 for none.
    qint64 keyFrameSpacing = 0;
    OvRecordingClock clock;
    QString fileName;
    // Title and start in milliseconds of each mark.
    QList<QPair<QString, long>> chapters;

    AVCodecContext *video = nullptr;
    AVCodecContext *audio = nullptr;
    AVStream *videoStream = nullptr;
    AVStream *audioStream = nullptr;
    SwsContext *scaler = nullptr;
    AVFrame *videoFrame = nullptr;
    AVFrame *audioFrame = nullptr;
    AVPacket *videoPacket = nullptr;
    AVPacket *audioPacket = nullptr;
    AVAudioFifo *fifo = nullptr;

    // The container takes packets of both threads.
    std::mutex containerMutex;
    // The sound side: the audio codec, its queue of samples and their count.
    std::mutex audioMutex;
    // Guarded by audioMutex. While it is false, arriving sound is dropped and the audio codec is
    // not touched.
    bool audioOpen = false;
    // Samples per channel, with the silence included: at 44,100 per second a count of 44,100 is
    // one second of sound. This count, not the arrival of the buffers, says how far the sound has
    // come.
    qint64 audioSamplesIn = 0;
    qint64 audioSamplesEncoded = 0;
    // Scratch planes of queueSound, kept so that their memory is used again by the next buffer.
    std::vector<float> left, right;
    std::atomic_bool silentAudio{false};
    std::atomic_bool audioMuted{false};

    // The frames waiting for the encoding thread.
    mutable std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<std::pair<QImage, long>> queue;
    // True while the encoding thread works on a picture outside the lock; it then counts as
    // pending although the queue no longer holds it.
    bool encoding = false;
    bool stopEncoding = false;
    std::thread encoder;
    std::atomic_int droppedFrames{0};
    std::atomic_bool lastFrameFailed{false};
    // Times in milliseconds of the newest picture and the newest key frame, -1 before the first.
    // The encoding thread owns them while it runs, and endWriting uses them after it was joined.
    long lastVideoTime = -1;
    long lastKeyTime = -1;

    mutable QMutex errorMutex;
    QString lastError;

    bool isOpen() const { return container.format != nullptr; }

    QString openStreams(const MediaProfile &profile, int width, int height)
    {
        const AVCodec *videoCodec = avcodec_find_encoder(AV_CODEC_ID_WMV2);
        const AVCodec *audioCodec = avcodec_find_encoder(AV_CODEC_ID_WMAV2);
        if (!videoCodec || !audioCodec)
            return QStringLiteral("Unable to set WMWriter system profile");
        video = avcodec_alloc_context3(videoCodec);
        audio = avcodec_alloc_context3(audioCodec);
        if (!video || !audio)
            return QStringLiteral("Unable to set WMWriter system profile");

        video->width = width;
        video->height = height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->time_base = kMillisecond;
        video->framerate = AVRational{framesPerSecond, 1};
        video->bit_rate = profile.videoBitRate;
        // No picture waits for a later one, so the packets leave the codec in the order of their
        // times.
        video->max_b_frames = 0;
        // Counted in pictures: a spacing of 30,000,000 and a frame time of 1,000,000 give 30. As
        // pictures may come at uneven times, encodePicture also watches the spacing by the clock.
        if (profile.frameTime > 0 && profile.keyFrameSpacing > 0)
            video->gop_size = int(qMax<qint64>(1, profile.keyFrameSpacing / profile.frameTime));

        // Planar floats, one plane per channel, the form queueSound makes of the samples.
        audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        audio->sample_rate = profile.audioSampleRate;
        av_channel_layout_default(&audio->ch_layout, profile.audioChannels);
        audio->bit_rate = profile.audioBitRate;
        // The audio pts counts samples, which is why audioSamplesEncoded can serve as one
        // directly.
        audio->time_base = AVRational{1, profile.audioSampleRate};

        AVFormatContext *format = container.format;
        // Has to be set before the codecs open, because they make their header data while opening.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) {
            video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
            audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        int result = avcodec_open2(audio, audioCodec, nullptr);
        if (result >= 0)
            result = avcodec_open2(video, videoCodec, nullptr);
        if (result < 0)
            return QStringLiteral("Unable to set WMWriter system profile (%1)").arg(avError(result));

        audioStream = avformat_new_stream(format, nullptr);
        videoStream = avformat_new_stream(format, nullptr);
        if (!audioStream || !videoStream)
            return QStringLiteral("Unable to get WMWriter input properties");
        audioStream->time_base = kMillisecond;
        videoStream->time_base = kMillisecond;
        // Only an opened codec has its header data and final parameters, so the copy cannot move
        // above avcodec_open2.
        if (avcodec_parameters_from_context(audioStream->codecpar, audio) < 0
            || avcodec_parameters_from_context(videoStream->codecpar, video) < 0)
            return QStringLiteral("Unable to set the input properties for WMMediaWriter");
        return QString();
    }

    QString prepareInputs(int width, int height)
    {
        videoFrame = av_frame_alloc();
        audioFrame = av_frame_alloc();
        videoPacket = av_packet_alloc();
        audioPacket = av_packet_alloc();
        // The codec's frame size is known only once it is open, so this follows openStreams. Four
        // frames are merely the starting room: the queue grows when more is written.
        fifo = av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, audio->ch_layout.nb_channels, audio->frame_size * 4);
        if (!videoFrame || !audioFrame || !videoPacket || !audioPacket || !fifo)
            return QStringLiteral("Unable to set the  video media type");
        videoFrame->format = video->pix_fmt;
        videoFrame->width = width;
        videoFrame->height = height;
        audioFrame->format = audio->sample_fmt;
        // The format, size and sample count must be set before av_frame_get_buffer, which works
        // out from them how much to allocate.
        audioFrame->nb_samples = audio->frame_size;
        audioFrame->sample_rate = audio->sample_rate;
        if (av_channel_layout_copy(&audioFrame->ch_layout, &audio->ch_layout) < 0
            || av_frame_get_buffer(videoFrame, 0) < 0 || av_frame_get_buffer(audioFrame, 0) < 0)
            return QStringLiteral("Unable to set the  video media type");
        return QString();
    }

    // Sends what the codec made into the container; false when it failed.
    bool drain(AVCodecContext *codec, AVPacket *packet, AVStream *stream)
    {
        // One frame may yield no packet or several, so the loop runs until the codec wants more
        // input (EAGAIN) or is flushed to its end (EOF). Neither is a failure.
        for (;;) {
            const int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return true;
            if (result < 0)
                return false;
            if (codec == video) {
                // In milliseconds: 15 pictures per second give 66. The lower bound covers rates
                // above 1000, where the division gives 0.
                if (packet->duration == 0)
                    packet->duration = qMax(1, 1000 / framesPerSecond);
                // The codec also sets key frames of its own by gop_size. Noting them here measures
                // the next forced one from the newest key frame, and the maximum keeps the time
                // from going back.
                if (packet->flags & AV_PKT_FLAG_KEY)
                    lastKeyTime = long(qMax<int64_t>(lastKeyTime, packet->pts));
            }
            // The muxer may have chosen another time base when it wrote the header. With
            // milliseconds, audio sample 22,050 at 44,100 per second becomes 500.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            std::lock_guard<std::mutex> lock(containerMutex);
            // This takes over the packet's data and leaves the packet blank, so the next round can
            // use it again without an unref.
            if (av_interleaved_write_frame(container.format, packet) < 0)
                return false;
        }
    }

    // A null frame begins the flush: drain then brings out what the codec still holds, and the
    // codec takes no more frames.
    bool encode(AVCodecContext *codec, AVFrame *frame, AVPacket *packet, AVStream *stream)
    {
        return avcodec_send_frame(codec, frame) >= 0 && drain(codec, packet, stream);
    }

    // Encodes the whole codec frames of the sample queue, and at the end the
    // rest padded with silence. Called with the audio lock held.
    bool encodeQueuedSound(bool atEnd)
    {
        // With a frame size of 2048 and 5000 samples queued, two frames go out and 904 samples
        // stay for the next call; at the end those 904 go out with 1144 silent ones behind them.
        const int frameSize = audio->frame_size;
        while (av_audio_fifo_size(fifo) >= frameSize || (atEnd && av_audio_fifo_size(fifo) > 0)) {
            // The codec may still refer to the data of the frame sent before; in that case this
            // gives the frame a copy of its own.
            if (av_frame_make_writable(audioFrame) < 0)
                return false;
            const int read = av_audio_fifo_read(fifo, reinterpret_cast<void **>(audioFrame->data), frameSize);
            if (read < 0)
                return false;
            if (read < frameSize)
                av_samples_set_silence(audioFrame->data, read, frameSize - read, audio->ch_layout.nb_channels,
                                       audio->sample_fmt);
            audioFrame->pts = audioSamplesEncoded;
            audioSamplesEncoded += frameSize;
            if (!encode(audio, audioFrame, audioPacket, audioStream))
                return false;
        }
        return true;
    }

    // Queues interleaved 16-bit samples, or as many silent ones when
    // pcm is null. Called with the audio lock held.
    bool queueSound(const qint16 *pcm, int frames)
    {
        left.resize(size_t(frames));
        right.resize(size_t(frames));
        for (int i = 0; i < frames; ++i) {
            // Maps the 16-bit range to -1.0 up to just below 1.0: 16,384 becomes 0.5 and -32,768
            // becomes -1.0.
            left[size_t(i)] = pcm ? pcm[2 * i] / 32768.0f : 0.0f;
            right[size_t(i)] = pcm ? pcm[2 * i + 1] / 32768.0f : 0.0f;
        }
        float *planes[] = {left.data(), right.data()};
        // The queue copies the samples, so both planes are free again after the call.
        if (av_audio_fifo_write(fifo, reinterpret_cast<void **>(planes), frames) < frames)
            return false;
        audioSamplesIn += frames;
        return encodeQueuedSound(false);
    }

    // Silence up to ms. Called with the audio lock held.
    bool fillSilenceTo(qint64 ms)
    {
        // 500 ms at 44,100 samples per second are 22,050 samples, counted from the start of the
        // recording and not from now.
        return padSilenceTo(ms * audio->sample_rate / 1000);
    }

    // Takes a total count and does nothing once it is reached. Steps of at most one second keep
    // the scratch planes small after a long gap: 100,000 missing samples at a rate of 44,100 go in
    // as 44,100, 44,100 and 11,800.
    bool padSilenceTo(qint64 wanted)
    {
        while (audioSamplesIn < wanted) {
            if (!queueSound(nullptr, int(qMin<qint64>(wanted - audioSamplesIn, audio->sample_rate))))
                return false;
        }
        return true;
    }

    void encodeVideoFrame(const QImage &image, long ms)
    {
        // These three formats have the pixel layout the scaler is told below and pass without a
        // conversion; other formats are converted first.
        const QImage picture = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                                       || image.format() == QImage::Format_ARGB32_Premultiplied
                                   ? image
                                   : image.convertToFormat(QImage::Format_RGB32);
        if (av_frame_make_writable(videoFrame) < 0) {
            failFrame(QStringLiteral("Unable to allocate memory for new video frame"));
            return;
        }
        // The context is kept while the picture size stays the same and made anew when it changes.
        // Source pictures may therefore vary in size, while the encoded size stays the one given
        // to initialize.
        scaler = sws_getCachedContext(scaler, picture.width(), picture.height(), AV_PIX_FMT_BGRA, videoFrame->width,
                                      videoFrame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                      nullptr);
        if (!scaler || picture.isNull()) {
            failFrame(QStringLiteral("Unable to lock video frame buffer"));
            return;
        }
        const uint8_t *rows[] = {picture.constBits()};
        const int strides[] = {int(picture.bytesPerLine())};
        // The scaled picture stays in videoFrame after encoding, and repeatStillPicture relies on
        // finding it there.
        sws_scale(scaler, rows, strides, 0, picture.height(), videoFrame->data, videoFrame->linesize);
        encodePicture(ms);
    }

    // Encodes the picture the video frame holds, shown from ms on: a key
    // frame when the last one is as old as the profile lets key frames be
    // apart.
    void encodePicture(long ms)
    {
        // The times given to the codec must rise. Two pictures for 100 ms get 100 and 101, and a
        // picture older than the last repeat is moved just behind it.
        const long time = ms > lastVideoTime ? ms : lastVideoTime + 1;
        lastVideoTime = time;
        // Without a sound input the silence grows along with the pictures, so the container, which
        // orders the packets of both streams by time, has sound to place beside them.
        if (silentAudio) {
            std::lock_guard<std::mutex> lock(audioMutex);
            if (audioOpen && !fillSilenceTo(time))
                q->setLastErrorMessage(QStringLiteral("Unable to write audio buffer"));
        }
        // The first picture is a key frame. With a spacing of 3000 and the last key frame at 1000,
        // a picture at 3999 is left to the codec's choice and one at 4000 is forced.
        const bool key = lastKeyTime < 0 || (keyFrameSpacing > 0 && time - lastKeyTime >= keyFrameSpacing);
        videoFrame->pict_type = key ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        // Set before encoding, so that after a failure the still picture waits a whole spacing
        // again instead of being retried at once.
        if (key)
            lastKeyTime = time;
        videoFrame->pts = time;
        if (!encode(video, videoFrame, videoPacket, videoStream)) {
            failFrame(QStringLiteral("Unable to write video frame"));
            return;
        }
        lastFrameFailed = false;
        QMutexLocker lock(&errorMutex);
        lastError.clear();
    }

    // While the picture stands still, the time until it is encoded again
    // as a key frame, so that a player finds one within the spacing
    // wherever it starts; -1 while there is none to wait for.
    qint64 stillPictureWait() const
    {
        // Without a first picture there is nothing in videoFrame to repeat. With a spacing of
        // 3000, the last key frame at 1000 and the clock at 3200, the answer is 800.
        if (keyFrameSpacing <= 0 || lastVideoTime < 0 || clock.isPaused())
            return -1;
        return qMax<qint64>(0, lastKeyTime + keyFrameSpacing - clock.elapsed());
    }

    void repeatStillPicture()
    {
        // If the codec still refers to the pixels they are copied, so the picture to be repeated
        // survives this call.
        if (av_frame_make_writable(videoFrame) < 0) {
            failFrame(QStringLiteral("Unable to allocate memory for new video frame"));
            return;
        }
        encodePicture(long(clock.elapsed()));
    }

    // Leaves the failure for writeVideoFrame to return, as the thread that queued the picture is
    // not waiting here.
    void failFrame(const QString &message)
    {
        lastFrameFailed = true;
        q->setLastErrorMessage(message);
    }

    void encodeFrames()
    {
        // Body of the encoding thread. The lock is held except while a picture is being encoded.
        std::unique_lock<std::mutex> lock(queueMutex);
        const auto ready = [this] { return !queue.empty() || stopEncoding; };
        for (;;) {
            const qint64 wait = stillPictureWait();
            if (wait < 0) {
                queueChanged.wait(lock, ready);
            } else if (!queueChanged.wait_for(lock, std::chrono::milliseconds(wait), ready)) {
                encoding = true;
                lock.unlock();
                // Asked again because the clock may have been paused during the wait; then the
                // answer is not 0 and nothing is repeated.
                if (stillPictureWait() == 0)
                    repeatStillPicture();
                lock.lock();
                encoding = false;
                continue;
            }
            // Awake with an empty queue means stopEncoding is set. Since the queue is looked at
            // first, pictures queued before the stop are still encoded.
            if (queue.empty())
                return;
            std::pair<QImage, long> frame = std::move(queue.front());
            queue.pop_front();
            encoding = true;
            lock.unlock();
            encodeVideoFrame(frame.first, frame.second);
            lock.lock();
            encoding = false;
            queueChanged.notify_all();
        }
    }

    void stopEncoder()
    {
        if (!encoder.joinable())
            return;
        {
            // Changed under the lock, so the thread cannot miss the notification between testing
            // its condition and falling asleep.
            std::lock_guard<std::mutex> lock(queueMutex);
            stopEncoding = true;
        }
        queueChanged.notify_all();
        encoder.join();
    }

    // Ends both codecs and the container; false when anything of it failed.
    bool endWriting()
    {
        // Each step below stands before "&& ended", so it runs even when an earlier one failed.
        bool ended = true;
        {
            // With the last picture at 2000 ms and 10 pictures per second, the sound is filled up
            // to 2100 ms. If no sound came and silence was not asked for, the audio stream stays
            // empty.
            std::lock_guard<std::mutex> lock(audioMutex);
            // The sound lasts as long as the picture.
            if (silentAudio || audioSamplesIn > 0)
                ended = fillSilenceTo(lastVideoTime + 1000 / framesPerSecond) && ended;
            ended = encodeQueuedSound(true) && ended;
            ended = encode(audio, nullptr, audioPacket, audioStream) && ended;
            // Cleared under the same lock as the flush, so a buffer arriving afterwards is dropped
            // and not sent to an ended codec.
            audioOpen = false;
        }
        ended = encode(video, nullptr, videoPacket, videoStream) && ended;
        std::lock_guard<std::mutex> lock(containerMutex);
        // Also writes the packets the container held back to order them by time, so both codecs
        // must be flushed before.
        const int written = av_write_trailer(container.format);
        return written >= 0 && container.flushed() && ended;
    }

    // Copies the finished streams into a new file with the chapter marks in
    // its header, which the container writes before the first packet.
    bool writeWithChapters(QString *error)
    {
        // Reads back what endWriting wrote, so it needs the trailer on disk. The packets are
        // copied as they are, without encoding again.
        const QByteArray source = container.file->readablePath().toLocal8Bit();
        AVFormatContext *input = nullptr;
        int result = avformat_open_input(&input, source.constData(), nullptr, nullptr);
        if (result < 0) {
            *error = avError(result);
            return false;
        }
        // A second file aside for the same name. Any return without a commit lets its destructor
        // discard it.
        Container output;
        *error = output.open(fileName);
        bool copied = error->isEmpty();
        std::vector<int> streamOf(input->nb_streams, -1);
        for (unsigned int i = 0; copied && i < input->nb_streams; ++i) {
            AVStream *stream = avformat_new_stream(output.format, nullptr);
            copied = stream && avcodec_parameters_copy(stream->codecpar, input->streams[i]->codecpar) >= 0;
            if (copied) {
                // Zero lets the muxer choose the tag that fits its container.
                stream->codecpar->codec_tag = 0;
                stream->time_base = input->streams[i]->time_base;
                streamOf[i] = stream->index;
            }
        }
        // FFmpeg gives the duration in microseconds: 5,000,000 becomes 5000 ms. An unknown
        // duration counts as 0.
        const long end = input->duration > 0 ? long(input->duration / (AV_TIME_BASE / 1000)) : 0;
        for (int i = 0; copied && i < chapters.size(); ++i) {
            // Once added, the chapter belongs to the format and is freed with it by FFmpeg, hence
            // the FFmpeg allocator; if adding fails it is still ours to free.
            auto *chapter = static_cast<AVChapter *>(av_mallocz(sizeof(AVChapter)));
            copied = chapter && av_dynarray_add_nofree(&output.format->chapters, reinterpret_cast<int *>(
                                                           &output.format->nb_chapters), chapter) >= 0;
            if (!copied) {
                av_free(chapter);
                break;
            }
            chapter->id = i + 1;
            chapter->time_base = kMillisecond;
            chapter->start = chapters[i].second;
            // A chapter lasts until the next begins, the last one until the end: marks at 0 and
            // 4000 in a file of 9000 ms give 0 to 4000 and 4000 to 9000. The maximum keeps an end
            // from lying before its start.
            chapter->end = qMax<long>(chapters[i].second, i + 1 < chapters.size() ? chapters[i + 1].second : end);
            av_dict_set(&chapter->metadata, "title", chapters[i].first.toUtf8().constData(), 0);
        }
        if (copied)
            copied = avformat_write_header(output.format, nullptr) >= 0;
        AVPacket *packet = av_packet_alloc();
        // result outlives the loop: only AVERROR_EOF there means that the whole source was read,
        // any other value is a failed or skipped copy.
        while (copied && packet && (result = av_read_frame(input, packet)) >= 0) {
            const int target = packet->stream_index < int(streamOf.size()) ? streamOf[size_t(packet->stream_index)]
                                                                            : -1;
            if (target >= 0) {
                av_packet_rescale_ts(packet, input->streams[packet->stream_index]->time_base,
                                     output.format->streams[target]->time_base);
                packet->stream_index = target;
                // The byte position in the source means nothing in the new file.
                packet->pos = -1;
                copied = av_interleaved_write_frame(output.format, packet) >= 0;
            }
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
        avformat_close_input(&input);
        // The order matters: the commit comes last and only when everything before it succeeded,
        // so an incomplete copy cannot take the name.
        copied = copied && result == AVERROR_EOF && av_write_trailer(output.format) >= 0 && output.flushed()
                 && output.file->commit();
        if (!copied && error->isEmpty())
            *error = output.file ? output.file->errorText() : QString();
        return copied;
    }

    // Takes no lock, so the encoding thread must have ended. Afterwards isOpen answers false.
    void release()
    {
        sws_freeContext(scaler);
        scaler = nullptr;
        av_frame_free(&videoFrame);
        av_frame_free(&audioFrame);
        av_packet_free(&videoPacket);
        av_packet_free(&audioPacket);
        if (fifo)
            av_audio_fifo_free(fifo);
        fifo = nullptr;
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The streams belong to the format and are freed with the container, so the pointers are
        // only cleared.
        videoStream = audioStream = nullptr;
        container.release();
        chapters.clear();
        queue.clear();
        stopEncoding = false;
        audioOpen = false;
        audioSamplesIn = audioSamplesEncoded = 0;
        lastVideoTime = -1;
        lastKeyTime = -1;
    }
};

OvWindowsMediaFile::OvWindowsMediaFile(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->q = this;
}

OvWindowsMediaFile::~OvWindowsMediaFile()
{
    // Unfinished, the file aside goes without taking the name.
    d->stopEncoder();
    {
        // Waits for a sound buffer that another thread may just be encoding and turns later ones
        // away, before the codecs are freed.
        std::lock_guard<std::mutex> lock(d->audioMutex);
        d->audioOpen = false;
    }
    d->release();
}

bool OvWindowsMediaFile::initialize(const QString &fileName, const QString &profile, int framesPerSecond,
                                    int videoWidth, int videoHeight, int bitsPerPixel)
{
    d->framesPerSecond = framesPerSecond;
    d->fileName = fileName;
    const auto fail = [this](const QString &message) {
        setLastErrorMessage(message);
        d->release();
        return false;
    };
    if (d->isOpen())
        return fail(QStringLiteral("Unable to create WMMediaWriter Object"));
    MediaProfile media;
    QString failure = readProfile(profile, media);
    if (!failure.isEmpty())
        return fail(failure);
    // Two channels are required because queueSound fills exactly two planes.
    if (framesPerSecond <= 0 || media.audioSampleRate <= 0 || media.audioChannels != 2)
        return fail(QStringLiteral("Unable to set WMWriter system profile"));
    // bitsPerPixel is only checked here; encodeVideoFrame goes by the format of each image.
    if (videoWidth <= 0 || videoHeight <= 0 || (bitsPerPixel != 32 && bitsPerPixel != 24 && bitsPerPixel != 16
                                                && bitsPerPixel != 8))
        return fail(QStringLiteral("Unable to set the  video media type"));
    failure = d->container.open(fileName);
    if (failure.isEmpty())
        failure = d->openStreams(media, videoWidth, videoHeight);
    if (failure.isEmpty())
        failure = d->prepareInputs(videoWidth, videoHeight);
    if (!failure.isEmpty())
        return fail(failure);
    // Writing and flushing the header now shows at the start, rather than after the recording,
    // that the file cannot be written.
    const int begun = avformat_write_header(d->container.format, nullptr);
    if (begun < 0 || !d->container.flushed())
        return fail(QStringLiteral("Unable to initialize video frame writing (%1)")
                        .arg(begun < 0 ? avError(begun) : d->container.file->errorText()));
    // 30,000,000 units become 3000 ms.
    d->keyFrameSpacing = media.keyFrameSpacing / kProfileUnitsPerMillisecond;
    d->audioOpen = true;
    d->clock.start();
    // Started last, because the thread uses the codecs, the frames and the running clock from its
    // first round.
    d->encoder = std::thread([this] { d->encodeFrames(); });
    return true;
}

// With nothing open the answer is true, so a second call does no harm.
bool OvWindowsMediaFile::finish()
{
    if (!d->isOpen()) {
        d->release();
        return true;
    }
    // Returns after the queued pictures are encoded. endWriting then flushes the video codec on
    // this thread, which is possible only because the other one has ended.
    d->stopEncoder();
    if (d->droppedFrames > 0)
        qWarning().noquote() << QStringLiteral("%1 video frames were dropped: the encoder could not keep up")
                                    .arg(d->droppedFrames);
    bool result = d->endWriting();
    if (!result) {
        setLastErrorMessage(
            QStringLiteral("Unable to end writing the video file (%1)").arg(d->container.file->errorText()));
    } else {
        QString error;
        // If the copy with the marks fails, the file without them is committed, so only the marks
        // are lost. If it succeeds it already has the name, and release discards the first file.
        if (d->chapters.isEmpty() || !d->writeWithChapters(&error)) {
            if (!d->chapters.isEmpty())
                qWarning().noquote() << "Unable to write the chapter marks" << error;
            result = d->container.file->commit();
            if (!result)
                setLastErrorMessage(QStringLiteral("Unable to end writing the video file (%1)")
                                        .arg(d->container.file->errorText()));
        }
    }
    d->release();
    return result;
}

// Does not wait for the encoder. QImage shares its pixels, so queuing copies none, and an image
// built over a foreign buffer needs that buffer until it is encoded.
bool OvWindowsMediaFile::writeVideoFrame(const QImage &frame, long ms)
{
    if (!d->isOpen())
        return false;
    {
        std::lock_guard<std::mutex> lock(d->queueMutex);
        // The picture in work counts too. When the limit is reached the new picture is dropped,
        // not one already waiting.
        if (int(d->queue.size()) + (d->encoding ? 1 : 0) >= kMaxPendingFrames) {
            ++d->droppedFrames;
        } else {
            d->queue.emplace_back(frame, ms);
            d->queueChanged.notify_all();
        }
    }
    // Tells how the picture encoded most recently went, not the one just queued; a dropped picture
    // alone does not make it false.
    return !d->lastFrameFailed;
}

void OvWindowsMediaFile::appendChapter(const QString &label, long ms)
{
    d->chapters.append(qMakePair(label, ms));
}

void OvWindowsMediaFile::setSilentAudio(bool silent)
{
    d->silentAudio = silent;
}

void OvWindowsMediaFile::setPaused(bool paused)
{
    {
        // encodeFrames holds this lock while it works out from the clock how long to wait.
        std::lock_guard<std::mutex> lock(d->queueMutex);
        if (paused)
            d->clock.pause();
        else
            d->clock.resume();
    }
    d->queueChanged.notify_all();
}

// Muted buffers are queued as silence of the same length, so the sound keeps its place in time.
void OvWindowsMediaFile::setAudioMuted(bool muted)
{
    d->audioMuted = muted;
}

int OvWindowsMediaFile::pendingVideoFrames() const
{
    std::lock_guard<std::mutex> lock(d->queueMutex);
    return int(d->queue.size()) + (d->encoding ? 1 : 0);
}

int OvWindowsMediaFile::droppedVideoFrames() const
{
    return d->droppedFrames;
}

QString OvWindowsMediaFile::lastErrorMessage() const
{
    QMutexLocker lock(&d->errorMutex);
    return d->lastError;
}

void OvWindowsMediaFile::setLastErrorMessage(const QString &message)
{
    {
        // Let go before logging, so a message handler that asks for lastErrorMessage does not
        // block itself.
        QMutexLocker lock(&d->errorMutex);
        d->lastError = message;
    }
    qWarning().noquote() << message;
}

// The buffer's own time stamp is ignored; the clock and the count of samples queued so far decide
// where the sound goes.
void OvWindowsMediaFile::appendAudioBuffer(OvWaveBuffer *buffer, long)
{
    if (!buffer)
        return;
    std::lock_guard<std::mutex> lock(d->audioMutex);
    if (!d->audioOpen)
        return;
    // The sound keeps to the recording's clock whatever pace the input has:
    // what comes too late follows silence up to the clock, what comes ahead
    // of it (an input that hands sound over faster than it is spoken) is cut.
    const qint64 rate = d->audio->sample_rate;
    const qint64 now = d->clock.elapsed() * rate / 1000;
    // Four bytes hold one 16-bit sample for each of two channels, so 17,640 bytes are 4410 frames.
    // Nothing is resampled: the input has to deliver at the profile's rate.
    const qint64 frames = buffer->bytesRecorded / 4;
    bool written = true;
    // At 44,100 per second the limit is 13,230 samples. With the clock at 88,200, 66,150 queued
    // and a buffer of 4410, the sound lags by 17,640; silence up to 83,790 makes the buffer end
    // exactly at the clock.
    if (now - (d->audioSamplesIn + frames) > kSoundLagMs * rate / 1000)
        written = d->padSilenceTo(now - frames);
    // Worked out after the padding, which moves the count. With the clock at 88,200 the sound may
    // reach 92,610; if 90,405 are queued, 2205 of 4410 frames are kept. Without room the whole
    // buffer is dropped, which is no failure.
    const qint64 kept = qBound<qint64>(0, now + kSoundLeadMs * rate / 1000 - d->audioSamplesIn, frames);
    if (written && kept > 0)
        written = d->queueSound(d->audioMuted ? nullptr : reinterpret_cast<const qint16 *>(buffer->data), int(kept));
    if (!written) {
        setLastErrorMessage(QStringLiteral("Unable to write audio buffer"));
        return;
    }
    QMutexLocker errorLock(&d->errorMutex);
    d->lastError.clear();
}
