// Unpacking a zipped document of 20 MB (pages, thumbnails and pictures, 73
// files) into a folder that does not exist yet, beside the "unzip" program
// unpacking the same archive in the same run ("x_unzip" is the time over
// unzip's).

#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// Points at main's QTemporaryDir, which outlives the benchmark runs; the archive and the unpacked
// folders lie below it and go with it when main returns.
QTemporaryDir *work = nullptr;

void writeFile(const QString &path, const QByteArray &bytes)
{
    // QFile::open does not make missing folders, so the first picture would have no "images"
    // folder to go to without this.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

// Pictures and thumbnails do not compress; pages are text of point lists.
QByteArray randomBytes(std::mt19937 &random, int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(random());
    return bytes;
}

// The length is tested before each polygon, so the text ends up to one polygon and the closing tag
// longer than size.
QByteArray pageText(std::mt19937 &random, int size)
{
    std::uniform_real_distribution<double> coordinate(-500, 500);
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg>\n";
    while (text.size() < size) {
        text += "    <polygon points=\"";
        for (int p = 0; p < 16; ++p)
            text += QByteArray::number(coordinate(random), 'g', 6) + ',' + QByteArray::number(coordinate(random), 'g', 6) + ' ';
        text += "\" fill=\"#000000\" ov:z-value=\"-9999999.000000\"/>\n";
    }
    return text + "</svg>\n";
}

// The document folder and its archive, made once per run.
QString archive()
{
    // The first call builds the folder and the archive; later calls return the stored path at
    // once, so both benchmarks unpack the same file.
    static QString path;
    if (!path.isEmpty())
        return path;
    const QString folder = work->filePath(QStringLiteral("document"));
    // The fixed seed gives the same content in each run, which keeps the figures of different runs
    // comparable.
    std::mt19937 random(57);
    // 30 pages of 400 KB, 30 thumbnails of 30 KB and 12 pictures of 600 KB make 20,100 KB in 72
    // files; metadata.rdf is the 73rd.
    for (int page = 0; page < 30; ++page) {
        writeFile(folder + QStringLiteral("/page%1.svg").arg(page, 3, 10, QLatin1Char('0')), pageText(random, 400 * 1024));
        writeFile(folder + QStringLiteral("/page%1.thumbnail.jpg").arg(page, 3, 10, QLatin1Char('0')),
                  randomBytes(random, 30 * 1024));
    }
    for (int picture = 0; picture < 12; ++picture)
        writeFile(folder + QStringLiteral("/images/{%1}.jpg").arg(picture), randomBytes(random, 600 * 1024));
    writeFile(folder + QStringLiteral("/metadata.rdf"), "<RDF/>\n");

    path = work->filePath(QStringLiteral("document.ovz"));
    QuaZip zip(path);
    zip.setFileNameCodec("UTF-8");
    zip.open(QuaZip::mdCreate);
    QuaZipFile entry(&zip);
    OvFileSystemUtils::compressDirInZip(QDir(folder), QString(), entry, true);
    zip.close();
    return path;
}

// Both benchmarks draw from this one counter ("unpacked-1", "unpacked-2", ...), so no target
// repeats. The folder itself is not made here.
QString freshTarget()
{
    static int count = 0;
    return work->filePath(QStringLiteral("unpacked-%1").arg(++count));
}

// Times the whole life of the process, its start included. archive() is evaluated while the clock
// runs, so callers build the archive beforehand.
double unzipSeconds()
{
    const QString target = freshTarget();
    QElapsedTimer timer;
    timer.start();
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-q"), archive(), QStringLiteral("-d"), target});
    // -1 waits without a limit; the default would give up after 30 seconds.
    unzip.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    QDir(target).removeRecursively();
    return unzip.exitCode() == 0 ? seconds : 0;
}

// The peer's time in this run: the best of five; 0 when it does not run.
double unzipFloor()
{
    static double best = -1;
    // -1 means not measured yet. Setting 0 first keeps a peer without one good run from being
    // tried again on the next call.
    if (best < 0) {
        best = 0;
        for (int i = 0; i < 5; ++i) {
            const double seconds = unzipSeconds();
            if (seconds > 0 && (best == 0 || seconds < best))
                best = seconds;
        }
    }
    return best;
}

void unzipProgram(benchmark::State &state)
{
    archive();
    for (auto _ : state) {
        const double seconds = unzipSeconds();
        if (seconds == 0) {
            state.SkipWithError("unzip (Debian package unzip) did not run");
            return;
        }
        state.SetIterationTime(seconds);
    }
}

void expandZipToDir(benchmark::State &state)
{
    // Built before unzipFloor(), whose first timing would otherwise include making the archive.
    const QString path = archive();
    const double peer = unzipFloor();
    double total = 0;
    for (auto _ : state) {
        const QString target = freshTarget();
        QElapsedTimer timer;
        timer.start();
        const bool ok = OvFileSystemUtils::expandZipToDir(path, target);
        const double seconds = timer.nsecsElapsed() / 1e9;
        // The clock has been read already, so the removal is not part of the figure.
        QDir(target).removeRecursively();
        if (!ok) {
            state.SkipWithError("the archive did not unpack");
            return;
        }
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["unzip_ms"] = peer * 1e3;
    // Mean time over the peer's best: 0.3 s against 0.2 s gives 1.5. Without a peer the counter is
    // left out, as the division would be by zero.
    if (peer > 0)
        state.counters["x_unzip"] = total / state.iterations() / peer;
}

} // namespace

BENCHMARK(unzipProgram)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(expandZipToDir)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The unpacked size limit comes from the settings: the tests' own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    QTemporaryDir dir;
    work = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
