// The library's scan of a Pictures folder of 2,500, 5,000 and 10,000 files
// in 100 folders: the time until the first picture is listed in its folder
// ("first_ms") and until the whole scan is done (the benchmark's time), and
// the memory the list takes per element ("bytes_per_element"). Beside it, in
// the same run, the floor: a bare walk of the same tree with each entry's
// file information, made right before each scan, so that a machine whose
// load changes during the run weighs on both alike ("walk_ms", the median
// walk; "x_walk", the median of each scan's time over the walk before it).
// On a loaded machine the processor time the process spent tells the work
// apart from the waiting for a processor: "cpu_x_walk" is the median of the
// scan's processor time, in all its threads, over the walk's.
// The first scan of a process pays for what the library sets up once (its
// tables, its threads): the size whose run made it also gives that scan's
// time over the walk ("first_scan_x_walk"; run one size alone to see it at
// that size; "first_scan_cpu_x_walk" the same of the processor times).
// The process's first turn of the event loop (2 to 40 ms of the
// toolkit's own setting up, whatever the process then does) is taken before
// any scan, as the program's event loop has turned long before its library
// exists; the run says so. The scan is waited for in the event loop, asleep
// as the program's main thread is, not by asking for events again and
// again, which took a processor from the scan's threads. The run takes a
// home folder of its own, removed at the end, in which an earlier start of
// the program, in a process of its own, has made the library's folders, as
// in a teacher's home. The program has threads of its own (the windowing
// system's reader, the session bus) long before its library exists, so the
// process's first thread, which costs the system more than later ones, is
// started before the scans, as the program's is; and the program starts the
// threads that help its library's scans while it makes its window, so the
// run starts them before it fills the folders.

#include "app/OvSettings.h"
#include "library/OvFeaturesComputingThread.h"
#include "library/OvFeaturesController.h"
#include "library/OvFeaturesProxyModel.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

constexpr int folders = 100;

// A picture of one pixel, as a camera folder would hold thousands of larger ones.
QByteArray tinyPicture()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Fills the user's Pictures folder with count pictures, unless it holds them already.
void fillPictures(int count)
{
    static int filled = 0;
    if (filled == count)
        return;
    filled = count;
    const QString pictures = OvSettings::userImageDirectory();
    QDir(pictures).removeRecursively();
    const QByteArray picture = tinyPicture();
    for (int f = 0; f < folders; ++f) {
        const QString folder = pictures + QStringLiteral("/album %1").arg(f, 3, 10, QLatin1Char('0'));
        QDir().mkpath(folder);
        for (int i = 0; i < count / folders; ++i) {
            QFile file(folder + QStringLiteral("/photo %1.png").arg(i, 5, 10, QLatin1Char('0')));
            file.open(QIODevice::WriteOnly);
            file.write(picture);
        }
    }
}

// The processor time of every thread of the process so far.
double processorSeconds()
{
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec + now.tv_nsec / 1e9;
}

struct Times
{
    double seconds;
    double processorSeconds;
};

Times walkTimes()
{
    QElapsedTimer timer;
    const double processorBefore = processorSeconds();
    timer.start();
    int entries = 0;
    QDirIterator walk(OvSettings::userImageDirectory(), QDir::AllEntries | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        benchmark::DoNotOptimize(walk.fileInfo().isDir());
        ++entries;
    }
    benchmark::DoNotOptimize(entries);
    return {timer.nsecsElapsed() / 1e9, processorSeconds() - processorBefore};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// The first scan of the process over the walk before it, and the size it
// was made at.
double processFirstScanOverWalk = -1;
double processFirstScanProcessorOverWalk = -1;
int processFirstScanFiles = 0;

void scanPictures(benchmark::State &state)
{
    const int count = int(state.range(0));
    fillPictures(count);
    std::vector<double> walks;
    std::vector<double> overWalk;
    std::vector<double> processorOverWalk;
    double first = 0;
    double bytesPerElement = 0;
    for (auto _ : state) {
        const Times walked = walkTimes();
        const double walk = walked.seconds;
        const size_t heapBefore = heapInUse();
        QElapsedTimer timer;
        const double processorBefore = processorSeconds();
        timer.start();
        auto library = std::make_unique<OvFeaturesController>();
        OvFeaturesProxyModel *album = library->folderProxy();
        album->setFolder(QStringLiteral("/root/Pictures/album 000"));
        QEventLoop scanning;
        QObject::connect(library.get(), &OvFeaturesController::scanFinished, &scanning, &QEventLoop::quit);
        double firstSeconds = -1;
        QObject::connect(album, &QAbstractItemModel::rowsInserted, &scanning, [&] {
            if (firstSeconds < 0)
                firstSeconds = timer.nsecsElapsed() / 1e9;
        });
        scanning.exec();
        const double seconds = timer.nsecsElapsed() / 1e9;
        const double processor = (processorSeconds() - processorBefore) / walked.processorSeconds;
        if (processFirstScanOverWalk < 0) {
            processFirstScanOverWalk = seconds / walk;
            processFirstScanProcessorOverWalk = processor;
            processFirstScanFiles = count;
        }
        const int fixed = int(library->elements().size()) - (count + folders);
        bytesPerElement += double(heapInUse() - heapBefore) / (library->elements().size() - fixed);
        walks.push_back(walk);
        overWalk.push_back(seconds / walk);
        processorOverWalk.push_back(processor);
        first += firstSeconds;
        state.SetIterationTime(seconds);
        library.reset();
        QCoreApplication::processEvents();
    }
    state.counters["first_ms"] = first / state.iterations() * 1e3;
    state.counters["walk_ms"] = median(walks) * 1e3;
    state.counters["x_walk"] = median(overWalk);
    state.counters["cpu_x_walk"] = median(processorOverWalk);
    if (processFirstScanFiles == count) {
        state.counters["first_scan_x_walk"] = processFirstScanOverWalk;
        state.counters["first_scan_cpu_x_walk"] = processFirstScanProcessorOverWalk;
    }
    state.counters["bytes_per_element"] = bytesPerElement / state.iterations();
}

// An earlier start of the program in the benchmark's home: its library
// makes its folders and scans them once.
constexpr char earlierStartArgument[] = "--earlier-start";

void startAsBefore()
{
    OvFeaturesController library;
    QEventLoop scanning;
    QObject::connect(&library, &OvFeaturesController::scanFinished, &scanning, &QEventLoop::quit);
    scanning.exec();
}

} // namespace

BENCHMARK(scanPictures)
    ->ArgName("files")
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    const bool earlierStart = argc > 1 && qstrcmp(argv[1], earlierStartArgument) == 0;
    // A home of its own: the user's Pictures folder is filled and emptied.
    // The earlier start works in the benchmark's.
    std::unique_ptr<QTemporaryDir> home;
    if (!earlierStart) {
        home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", QFile::encodeName(home->path()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home->filePath(QStringLiteral(".local/share"))));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home->filePath(QStringLiteral(".config"))));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    if (earlierStart) {
        startAsBefore();
        return 0;
    }
    // As a teacher's home, the home is one the program has run in before:
    // its library's folders are there, made by that start, in a process
    // of its own.
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {QLatin1String(earlierStartArgument)}) != 0) {
        std::fprintf(stderr, "The earlier start in the benchmark's home failed.\n");
        return 1;
    }
    QThread programsOwn;
    programsOwn.start();
    OvFeaturesComputingThread::prepareHelpers();
    QElapsedTimer firstTurn;
    firstTurn.start();
    QCoreApplication::processEvents();
    std::printf("Taken before the scans, as the program has before its library exists: the process's first turn "
                "of the event loop, %.1f ms\n",
                firstTurn.nsecsElapsed() / 1e6);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    programsOwn.quit();
    programsOwn.wait();
    return 0;
}
