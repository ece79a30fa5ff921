// Encoding a minute of a podcast: a 1024x572 board at ten frames a second
// with its sound, through the program's encoder, beside ffmpeg encoding the
// same frames to the same codecs and container in the same run.
//
// Figures: rtf is the encoding time over the recorded time (under 1 keeps up
// with a live recording), cpu_share the processor time over the recorded
// time (the share of one core a live recording takes).

#include "desktop/podcast/OvWindowsMediaFile.h"
#include "desktop/podcast/OvWindowsMediaVideoEncoder.h"

#include "OvFakeAudioInput.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <csignal>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 572;
constexpr int kFramesPerSecond = 10;
constexpr int kSeconds = 60;
constexpr int kFrames = kSeconds * kFramesPerSecond;
constexpr int kBitsPerSecond = 850000;
constexpr int kBufferFrames = 4410;

QTemporaryDir *work = nullptr;

// The board as it is drawn on, one stroke more in every frame.
class Board
{
public:
    Board()
        : mImage(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied)
    {
        mImage.fill(QColor(0x1f, 0x4e, 0x3d));
    }
    const QImage &next()
    {
        QPainter painter(&mImage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromHsv((mStroke * 37) % 360, 120, 255), 4, Qt::SolidLine, Qt::RoundCap));
        const int x = 20 + (mStroke * 53) % (kWidth - 140);
        const int y = 20 + (mStroke * 31) % (kHeight - 140);
        painter.drawLine(x, y, x + 40 + mStroke % 80, y + 20 + (mStroke * 7) % 100);
        ++mStroke;
        return mImage;
    }

private:
    QImage mImage;
    int mStroke = 0;
};

double cpuSeconds(const rusage &usage)
{
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void report(benchmark::State &state, const char *name, double wall, double cpu)
{
    state.counters[std::string(name) + "_rtf"] = wall / kSeconds;
    state.counters[std::string(name) + "_cpu_share"] = cpu / kSeconds;
}

// The program's encoder, fed as the podcast controller feeds it, with a
// sound input that delivers the minute's tone as fast as it is read.
void encodeOurs(benchmark::State &state, double &wall, double &cpu)
{
    auto feed = std::make_shared<OvFakeAudioInput::Feed>();
    OvFakeAudioInput::install(feed);
    for (int i = 0; i < kSeconds * 10; ++i)
        feed->deliver(OvFakeAudioInput::tone(kBufferFrames, 440, qint64(i) * kBufferFrames));
    Board board;
    OvWindowsMediaVideoEncoder encoder;
    encoder.setVideoFileName(work->filePath(QStringLiteral("ours.wmv")));
    encoder.setVideoSize(QSize(kWidth, kHeight));
    encoder.setVideoBitsPerSecond(kBitsPerSecond);
    encoder.setFramesPerSecond(kFramesPerSecond);

    rusage before {}, after {};
    getrusage(RUSAGE_SELF, &before);
    QElapsedTimer timer;
    timer.start();
    if (!encoder.start()) {
        state.SkipWithError(qPrintable(encoder.lastErrorMessage()));
        return;
    }
    for (int i = 0; i < kFrames; ++i) {
        // As fast as the encoder takes frames, none dropped.
        while (encoder.pendingVideoFrames() >= OvWindowsMediaFile::kMaxPendingFrames)
            QThread::usleep(200);
        encoder.newPixmap(board.next(), long(i) * 1000 / kFramesPerSecond);
    }
    feed->waitUntilTaken(60000);
    const bool stopped = encoder.stop();
    wall = timer.nsecsElapsed() / 1e9;
    getrusage(RUSAGE_SELF, &after);
    cpu = cpuSeconds(after) - cpuSeconds(before);
    OvAudioInput::setFactory({});
    if (!stopped)
        state.SkipWithError(qPrintable(encoder.lastErrorMessage()));
}

// ffmpeg reading the same frames from a pipe; its sound is the same tone
// made by its own generator. False when it did not run.
bool encodePeer(double &wall, double &cpu)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (program.isEmpty())
        return false;
    const QByteArray size = QByteArray::number(kWidth) + 'x' + QByteArray::number(kHeight);
    const QByteArray tone = "sine=frequency=440:sample_rate=44100:duration=" + QByteArray::number(kSeconds);
    const QByteArray out = work->filePath(QStringLiteral("peer.wmv")).toLocal8Bit();
    const QByteArray path = program.toLocal8Bit();
    std::vector<QByteArray> arguments{path, "-nostdin", "-loglevel", "error", "-y", "-f", "rawvideo", "-pix_fmt",
                                      "bgra", "-s", size, "-framerate", QByteArray::number(kFramesPerSecond), "-i",
                                      "pipe:3", "-f", "lavfi", "-i", tone, "-ac", "2", "-c:v", "wmv2", "-b:v",
                                      QByteArray::number(kBitsPerSecond), "-g", "40", "-c:a", "wmav2", "-b:a",
                                      "128040", "-f", "asf", out};
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int frames[2];
    if (pipe(frames) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, frames[0], 3);
    posix_spawn_file_actions_addclose(&actions, frames[1]);
    QElapsedTimer timer;
    timer.start();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(frames[0]);
    if (spawned != 0) {
        ::close(frames[1]);
        return false;
    }
    std::signal(SIGPIPE, SIG_IGN);
    Board board;
    bool written = true;
    for (int i = 0; i < kFrames && written; ++i) {
        const QImage &image = board.next();
        const char *bytes = reinterpret_cast<const char *>(image.constBits());
        for (qsizetype left = image.sizeInBytes(); left > 0 && written;) {
            const ssize_t n = ::write(frames[1], bytes, size_t(left));
            written = n > 0;
            bytes += n;
            left -= n;
        }
    }
    ::close(frames[1]);
    int status = 0;
    rusage usage {};
    wait4(child, &status, 0, &usage);
    wall = timer.nsecsElapsed() / 1e9;
    cpu = cpuSeconds(usage);
    return written && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void encodeMinute(benchmark::State &state)
{
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        encodeOurs(state, wall, cpu);
        state.SetIterationTime(wall);
    }
    report(state, "ours", wall, cpu);
    double peerWall = 0, peerCpu = 0;
    if (encodePeer(peerWall, peerCpu)) {
        report(state, "ffmpeg", peerWall, peerCpu);
        state.counters["x_ffmpeg_time"] = wall / peerWall;
        state.counters["x_ffmpeg_cpu"] = cpu / peerCpu;
    } else {
        state.SetLabel("ffmpeg did not run: the figures stand alone");
    }
}

} // namespace

BENCHMARK(encodeMinute)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    work = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
