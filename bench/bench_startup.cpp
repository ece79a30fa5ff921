// The start of the program over a repository of 100 and of 1,000 documents,
// each dated on its own day, against the start over a repository of one
// document, timed in turns in the same run (the repositories take the
// repository's place in turn): the main window with the board and the
// documents screen made as the application makes them, the board opened on
// the last used document and the window shown. The figure is the ratio of
// the two starts ("x_one_document", the median of the iterations' pairs)
// when the last run recorded its last used document; beside it the same ratio until every document is in the
// tree ("scanned_x_one_document") and the ratio of two starts without a
// record, which read only the folder times before the window shows
// ("unrecorded_x_one_document", beside it the smallest pair's).

#include "../tests/documents/DocumentsFixture.h"
#include "OvBenchRepository.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Asking the settings for it makes the folder again.
QString repository() { return OvSettings::userDocumentDirectory(); }

QString storeOf(int documents) { return repository() + QStringLiteral(".%1").arg(documents); }

// A repository of that many documents of one page, made once, kept beside
// the repository's place.
void makeStore(int documents)
{
    const QString store = storeOf(documents);
    if (QFileInfo::exists(store))
        return;
    std::mt19937 random(57);
    std::uniform_int_distribution<qint64> anyDay(11000, 19000);
    for (int i = 0; i < documents; ++i) {
        const QString folder = store + QStringLiteral("/Tremando Document %1").arg(i, 5, 10, QLatin1Char('0'));
        const QString date =
            QDateTime::fromSecsSinceEpoch(anyDay(random) * 86400, Qt::UTC).toString(Qt::ISODate);
        OvBenchRepository::writeDocument(folder, QStringLiteral("Lesson %1").arg(i),
                                         QStringLiteral("MyDocuments/Folder %1").arg(i % 20), date);
    }
}

// The documents below the index, depth first.
int documentsBelow(const OvDocumentTreeModel *tree, const QModelIndex &parent)
{
    int count = 0;
    for (int row = 0; row < tree->rowCount(parent); ++row) {
        const QModelIndex child = tree->index(row, 0, parent);
        count += (tree->proxyForIndex(child) ? 1 : 0) + documentsBelow(tree, child);
    }
    return count;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

struct Start
{
    // Until the board shows the last used document in the window.
    double shown = 0;
    // Until every document is in the tree.
    double scanned = 0;
    int found = 0;
};

// One start over the store of that many documents. Without a record of the
// last used document the start reads the folder times before the board
// shows; with one the others are read after the window shows. Each start
// ends as the program ends, recording the last used document for the next.
Start startOver(int documents, bool recorded)
{
    const QString place = repository();
    const QString store = storeOf(documents);
    QDir().rmdir(place);
    if (!QDir().rename(store, place))
        qFatal("The repository of %d documents could not take the repository's place", documents);
    const QString record = QFileInfo(place).path() + QStringLiteral("/lastDocument");
    if (!recorded)
        QFile::remove(record);
    Start start;
    QElapsedTimer timer;
    timer.start();
    {
        OvPersistenceManager *persistence = OvPersistenceManager::instance();
        if (recorded && persistence->isRepositoryScanned())
            qFatal("The record of the last used document was not taken");
        // The board opens on the last used document as it is made.
        DocumentsFixture shell;
        shell.window.switchToBoardWidget();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(shell.board.activeScene());
        start.shown = timer.nsecsElapsed() / 1e9;
        while (!persistence->isRepositoryScanned())
            QCoreApplication::processEvents();
        start.scanned = timer.nsecsElapsed() / 1e9;
        persistence->rememberLastUsedDocument();
        if (!QFileInfo::exists(record))
            qFatal("No record of the last used document was written");
    }
    start.found = documentsBelow(DocumentsFixture::tree(), DocumentsFixture::tree()->myDocumentsIndex());
    OvPersistenceManager::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QDir().rename(place, store);
    return start;
}

void startWithDocuments(benchmark::State &state)
{
    const int documents = int(state.range(0));
    makeStore(1);
    makeStore(documents);
    // Once each before the clock runs: files and fonts come into the caches,
    // and each store gets its record.
    startOver(1, false);
    startOver(documents, false);
    // The ratio of each iteration's pair of starts; the figures are their
    // medians, which one start slowed by the machine does not move.
    std::vector<double> recorded;
    std::vector<double> scanned;
    std::vector<double> unrecorded;
    double one = 0;
    int found = 0;
    for (auto _ : state) {
        // The start without a record, as after a crash, writes the record
        // the next start reads.
        const double manyUnrecorded = startOver(documents, false).shown;
        const Start start = startOver(documents, true);
        found = start.found;
        const double oneUnrecorded = startOver(1, false).shown;
        const double oneRecorded = startOver(1, true).shown;
        one += oneRecorded;
        recorded.push_back(start.shown / oneRecorded);
        scanned.push_back(start.scanned / oneRecorded);
        unrecorded.push_back(manyUnrecorded / oneUnrecorded);
        state.SetIterationTime(start.shown);
    }
    state.counters["one_document_ms"] = one / double(state.iterations()) * 1e3;
    state.counters["x_one_document"] = median(recorded);
    state.counters["scanned_x_one_document"] = median(scanned);
    state.counters["unrecorded_x_one_document"] = median(unrecorded);
    state.counters["min_unrecorded_x_one_document"] = *std::min_element(unrecorded.begin(), unrecorded.end());
    state.counters["documents_found"] = found;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The repositories go to the test folders.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    OvSettings::settings()->init();
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QDir(repository()).removeRecursively();
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("startWithDocuments", startWithDocuments)
        ->Arg(100)->Arg(1000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    for (const int documents : {1, 100, 1000})
        QDir(storeOf(documents)).removeRecursively();
    return 0;
}
