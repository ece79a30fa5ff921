// The start-up scan of the document repository: 100, 1,000 and 5,000
// documents of one folder of the tree, their dates equal, in the order the
// folders arrive (oldest modified first) or in none. Beside it, in the same
// run, the floor: the same folders listed and their files read with nothing
// built of them ("x_floor" is the scan's time over the floor's).

#include "OvBenchRepository.h"
#include "OvTestEnvironment.h"
#include "app/OvSettings.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <utime.h>

#include <random>

namespace {

enum Dates { Equal, InOrder, Disordered };

QString dateText(qint64 secondsSinceEpoch)
{
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch, Qt::UTC).toString(Qt::ISODate);
}

// Fills the repository with count documents of one page, unless it holds them already.
void fillRepository(int count, Dates dates)
{
    static QPair<int, Dates> filled(0, Equal);
    if (filled == qMakePair(count, dates))
        return;
    filled = qMakePair(count, dates);
    const QString repository = OvSettings::userDocumentDirectory();
    QDir(repository).removeRecursively();
    QDir().mkpath(repository);

    std::mt19937 random(57);
    std::uniform_int_distribution<qint64> anyTime(1000000000, 1700000000);
    for (int i = 0; i < count; ++i) {
        const QString folder = repository + QStringLiteral("/Tremando Document %1").arg(i, 5, 10, QLatin1Char('0'));
        const qint64 created = dates == Equal ? 1300000000 : (dates == InOrder ? 1000000000 + i * 60 : anyTime(random));
        OvBenchRepository::writeDocument(folder, QStringLiteral("Lesson %1").arg(i), QStringLiteral("MyDocuments/Lessons"),
                                         dateText(created));
        // The folders arrive oldest modified first.
        utimbuf times{};
        times.actime = times.modtime = time_t(1000000000 + i * 60);
        utime(QFile::encodeName(folder).constData(), &times);
    }
}

// What the scan reads: the folders listed by time, and in each its files
// listed, its metadata file read through and its page files counted.
void readRepositoryBare()
{
    const QDir repository(OvSettings::userDocumentDirectory());
    const QFileInfoList folders =
        repository.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Time | QDir::Reversed);
    int pages = 0;
    for (const QFileInfo &folder : folders) {
        const QString path = folder.absoluteFilePath();
        benchmark::DoNotOptimize(QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System));
        QFile metadata(path + QStringLiteral("/metadata.rdf"));
        metadata.open(QIODevice::ReadOnly);
        QXmlStreamReader reader(metadata.readAll());
        while (!reader.atEnd())
            reader.readNext();
        for (int page = 0; QFileInfo::exists(path + QStringLiteral("/page%1.svg").arg(page, 3, 10, QLatin1Char('0')));
             ++page)
            ++pages;
    }
    benchmark::DoNotOptimize(pages);
}

double floorSeconds(int count, Dates dates)
{
    fillRepository(count, dates);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        readRepositoryBare();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

void scanRepository(benchmark::State &state)
{
    const int count = int(state.range(0));
    const Dates dates = Dates(state.range(1));
    const double floor = floorSeconds(count, dates);
    double total = 0;
    for (auto _ : state) {
        OvPersistenceManager::destroyInstance();
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(OvPersistenceManager::instance());
        const double seconds = timer.nsecsElapsed() / 1e9;
        total += seconds;
        state.SetIterationTime(seconds);
    }
    OvPersistenceManager::destroyInstance();
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["x_floor"] = total / state.iterations() / floor;
}

} // namespace

BENCHMARK(scanRepository)
    ->ArgNames({"documents", "dates"})
    ->ArgsProduct({{100, 1000, 5000}, {Equal, InOrder, Disordered}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A repository of its own, in the settings' test folders.
    OvTestEnvironment environment;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    QDir(OvSettings::userDocumentDirectory()).removeRecursively();
    return 0;
}
