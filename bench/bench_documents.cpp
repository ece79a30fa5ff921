// Documents mode over a repository of documents in 50 folders, at 100 and at
// 1,000 documents: entering the mode until it is painted (beside entering
// it over one document, entry by entry in turns, each side in a process of
// its own), every sort kind, and a change of the
// selected document; then selecting a document of 50 and of 200 pages, whose
// thumbnails are read from disk, and entering the mode from the board on
// such a document, and selecting one the board does not show. Beside them, floors measured in the same
// run: the same rows sorted by a plain sort proxy over a plain item model,
// and the same page thumbnails read as plain pictures.

#include "../tests/documents/DocumentsFixture.h"

#include "OvBenchRepository.h"
#include "documents/OvDocumentFolderNames.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int folderCount = 50;

// Made at first use; it goes before the application does, which its
// widgets need.
std::unique_ptr<DocumentsFixture> shell;

DocumentsFixture &fixture()
{
    if (!shell)
        shell = std::make_unique<DocumentsFixture>();
    return *shell;
}

QList<OvDocumentProxy *> &documents()
{
    static QList<OvDocumentProxy *> list;
    return list;
}

// The repository grows to count documents of one page, spread over the folders.
void ensureDocuments(int count)
{
    while (documents().size() < count) {
        const int n = documents().size();
        documents() << fixture().makeDocument(QStringLiteral("Folder %1").arg(n % folderCount),
                                              QStringLiteral("Lesson %1").arg(n));
    }
}

OvDocumentProxy *documentOfPages(int pages)
{
    static QHash<int, OvDocumentProxy *> made;
    if (!made.contains(pages))
        made.insert(pages, fixture().makeDocument(QStringLiteral("Long"), QStringLiteral("Pages %1").arg(pages), pages));
    return made.value(pages);
}

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096 / (1024 * 1024) : 0;
}

// As a click on its row does; the row is found before the clock runs.
void selectRow(const QModelIndex &viewIndex)
{
    QItemSelectionModel *selection = fixture().view()->selectionModel();
    selection->select(viewIndex, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QPersistentModelIndex rowOf(OvDocumentProxy *document)
{
    return fixture().viewIndex(DocumentsFixture::tree()->indexForProxy(document));
}

// A repository of that many one-page documents spread over the folders,
// made once beside the repository's place; it takes that place while the
// mode is entered over it.
QString storeOf(int count) { return OvSettings::userDocumentDirectory() + QStringLiteral(".%1").arg(count); }

void makeStore(int count)
{
    const QString store = storeOf(count);
    if (QFileInfo::exists(store))
        return;
    for (int n = 0; n < count; ++n) {
        OvBenchRepository::writeDocument(store + QStringLiteral("/Tremando Document %1").arg(n, 5, 10, QLatin1Char('0')),
                                         QStringLiteral("Lesson %1").arg(n),
                                         QStringLiteral("MyDocuments/Folder %1").arg(n % folderCount),
                                         QStringLiteral("2020-01-01T10:%1:00Z").arg(n % 60, 2, 10, QLatin1Char('0')));
    }
}

OvDocumentProxy *documentNamed(const OvDocumentTreeModel *tree, const QModelIndex &parent, const QString &lesson)
{
    for (int row = 0; row < tree->rowCount(parent); ++row) {
        const QModelIndex child = tree->index(row, 0, parent);
        OvDocumentProxy *document = tree->proxyForIndex(child);
        if (document && document->metaData(OvDocumentProxy::lessonKey).toString() == lesson)
            return document;
        if (OvDocumentProxy *below = documentNamed(tree, child, lesson))
            return below;
    }
    return nullptr;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// What a child process of this program, started with this argument, the
// path of a store and whether to unfold every folder, does: the entries
// into the mode over that store, one each time it is asked.
constexpr char entererArgument[] = "--enter-mode-over";

// One entry into the mode from the board, as the mode's button does, until
// the mode is painted in the window; the board was shown and painted before.
double timedEntry(OvApplicationController *controller)
{
    controller->showBoard();
    // What the last steps posted is handled, as the event loop does
    // between two clicks.
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    controller->showDocument();
    QCoreApplication::processEvents();
    return timer.nsecsElapsed() / 1e9;
}

// The child's side: a start as the application makes it over the store,
// which takes the repository's place in the child's own home, every
// document read, the board on the store's first document, every folder
// unfolded first if so asked, as the mode's button for it does, and one
// entry untimed (it reads the thumbnails the first time). Then "ready", and
// for each line "enter" on its input one entry and its time in seconds.
int enterOnRequest(const QString &store, bool unfolded)
{
    // Asking the settings for the place makes the folder again.
    const QString place = OvSettings::userDocumentDirectory();
    QDir(place).removeRecursively();
    if (!QDir().rename(store, place)) {
        std::fprintf(stderr, "The store %s could not take the repository's place\n", qPrintable(store));
        return 1;
    }
    {
        DocumentsFixture start;
        OvPersistenceManager::instance()->finishRepositoryScan();
        OvDocumentTreeModel *tree = DocumentsFixture::tree();
        OvDocumentProxy *first = documentNamed(tree, tree->myDocumentsIndex(), QStringLiteral("Lesson 0"));
        if (!first) {
            std::fprintf(stderr, "The store %s has no first document\n", qPrintable(store));
            return 1;
        }
        start.board.activateDocumentScene(first, 0);
        if (unfolded)
            start.documents->expandAll();
        timedEntry(start.controller);
        std::printf("ready\n");
        std::fflush(stdout);
        std::string request;
        while (std::getline(std::cin, request) && request == "enter") {
            std::printf("%.9f\n", timedEntry(start.controller));
            std::fflush(stdout);
        }
        start.controller->showBoard();
    }
    OvPersistenceManager::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return QDir().rename(place, store) ? 0 : 1;
}

// The parent's side of one such child, in a home of its own.
class Enterer
{
public:
    Enterer(int documents, bool unfolded)
        : mHome(QFileInfo(storeOf(documents)).path() + QStringLiteral("/home %1").arg(documents))
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), mHome);
        mProcess.setProcessEnvironment(environment);
        mProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        mProcess.start(QCoreApplication::applicationFilePath(),
                       {QLatin1String(entererArgument), storeOf(documents), QString::number(int(unfolded))});
    }

    ~Enterer()
    {
        mProcess.closeWriteChannel();
        if (!mProcess.waitForFinished(120000) || mProcess.exitStatus() != QProcess::NormalExit
            || mProcess.exitCode() != 0)
            qFatal("A process entering the mode failed");
        QDir(mHome).removeRecursively();
    }

    void waitUntilReady()
    {
        if (answer() != "ready")
            qFatal("A process entering the mode did not start");
    }

    double enter()
    {
        mProcess.write("enter\n");
        bool read = false;
        const double seconds = answer().toDouble(&read);
        if (!read)
            qFatal("A process entering the mode gave no time");
        return seconds;
    }

private:
    QByteArray answer()
    {
        while (!mProcess.canReadLine()) {
            if (!mProcess.waitForReadyRead(120000))
                qFatal("A process entering the mode does not answer");
        }
        return mProcess.readLine().trimmed();
    }

    const QString mHome;
    QProcess mProcess;
};

// Entering the mode over that many documents beside entering it over one,
// with only the shown document's folder unfolded or every folder. Each
// iteration starts a process over each store, and the two enter the mode in
// turns, one entry each, the first of a pair changing from pair to pair: a
// machine whose speed changes from one moment to the next (other work on its
// processors and caches) weighs on both entries of a pair alike.
// "x_one_document" is the median over all pairs of the entry over that many
// documents over the entry over one; "min_x_one_document" and
// "max_x_one_document" the smallest and largest of the iterations' medians;
// "fastest_x_one_document" the fastest entry over the fastest.
void enterMode(benchmark::State &state)
{
    constexpr int pairs = 41;
    const int count = int(state.range(0));
    const bool unfolded = state.range(1) != 0;
    makeStore(1);
    makeStore(count);
    std::vector<double> ratios;
    std::vector<double> iterationMedians;
    std::vector<double> oneTimes;
    double fastestMany = 1e9;
    double fastestOne = 1e9;
    // The two processes, which never run at once, share one processor:
    // processors of a shared machine differ in what else runs beside them.
    cpu_set_t before;
    sched_getaffinity(0, sizeof before, &before);
    cpu_set_t shared;
    CPU_ZERO(&shared);
    CPU_SET(sched_getcpu(), &shared);
    sched_setaffinity(0, sizeof shared, &shared);
    for (auto _ : state) {
        Enterer many(count, unfolded);
        Enterer one(1, unfolded);
        many.waitUntilReady();
        one.waitUntilReady();
        std::vector<double> iterationRatios;
        std::vector<double> manyTimes;
        for (int pair = 0; pair < pairs; ++pair) {
            const bool manyFirst = pair % 2;
            const double manyFirstTime = manyFirst ? many.enter() : 0;
            const double oneTime = one.enter();
            const double manyTime = manyFirst ? manyFirstTime : many.enter();
            fastestMany = std::min(fastestMany, manyTime);
            fastestOne = std::min(fastestOne, oneTime);
            oneTimes.push_back(oneTime);
            manyTimes.push_back(manyTime);
            iterationRatios.push_back(manyTime / oneTime);
        }
        ratios.insert(ratios.end(), iterationRatios.begin(), iterationRatios.end());
        iterationMedians.push_back(median(iterationRatios));
        state.SetIterationTime(median(manyTimes));
    }
    sched_setaffinity(0, sizeof before, &before);
    state.counters["one_document_ms"] = median(oneTimes) * 1e3;
    state.counters["x_one_document"] = median(ratios);
    state.counters["min_x_one_document"] = *std::min_element(iterationMedians.begin(), iterationMedians.end());
    state.counters["max_x_one_document"] = *std::max_element(iterationMedians.begin(), iterationMedians.end());
    state.counters["fastest_x_one_document"] = fastestMany / fastestOne;
    state.counters["documents"] = double(count);
    state.counters["unfolded"] = unfolded;
}

void everySortKind(benchmark::State &state)
{
    ensureDocuments(int(state.range(0)));
    fixture().view()->expandAll();
    for (auto _ : state) {
        for (int kind : {1, 2, 3, 0})
            fixture().documents->onSortKindChanged(kind);
    }
    state.counters["documents"] = double(state.range(0));
}

// The same rows, names and dates sorted four times by a plain proxy.
void floorPlainSort(benchmark::State &state)
{
    const int count = int(state.range(0));
    QStandardItemModel model;
    for (int folder = 0; folder < folderCount; ++folder) {
        auto *row = new QStandardItem(QStringLiteral("Folder %1").arg(folder));
        for (int n = folder; n < count; n += folderCount) {
            row->appendRow({new QStandardItem(QStringLiteral("Lesson %1").arg(n)),
                            new QStandardItem(QStringLiteral("2020-01-01T10:%1:00Z").arg(n % 60)),
                            new QStandardItem(QStringLiteral("2021-01-01T10:%1:00Z").arg(n % 60))});
        }
        model.appendRow(row);
    }
    QSortFilterProxyModel proxy;
    proxy.setDynamicSortFilter(true);
    proxy.setSortCaseSensitivity(Qt::CaseInsensitive);
    proxy.setSourceModel(&model);
    // Every folder's rows are mapped, as the unfolded tree's are.
    for (int folder = 0; folder < folderCount; ++folder)
        proxy.rowCount(proxy.index(folder, 0));
    for (auto _ : state) {
        for (int column : {1, 2, 0, 0})
            proxy.sort(column, column ? Qt::DescendingOrder : Qt::AscendingOrder);
    }
    state.counters["documents"] = double(count);
}

void selectionChange(benchmark::State &state)
{
    ensureDocuments(int(state.range(0)));
    const QPersistentModelIndex first = rowOf(documents().at(1));
    const QPersistentModelIndex second = rowOf(documents().at(2));
    for (auto _ : state) {
        selectRow(first);
        selectRow(second);
    }
    state.counters["documents"] = double(state.range(0));
}

void selectLongDocument(benchmark::State &state)
{
    const int pages = int(state.range(0));
    const QPersistentModelIndex document = rowOf(documentOfPages(pages));
    const QPersistentModelIndex other = rowOf(documents().first());
    // One round first: the allocator keeps what it was given once, so the
    // level to come back to is the one after the first round.
    selectRow(document);
    selectRow(other);
    const double before = residentMegabytes();
    for (auto _ : state) {
        selectRow(document);
        selectRow(other);
    }
    state.SetComplexityN(pages);
    state.counters["rss_before_mb"] = before;
    state.counters["rss_after_mb"] = residentMegabytes();
}

// The thumbnail files of the document read as pictures, nothing else.
void readThumbnails(OvDocumentProxy *document, int pages)
{
    for (int i = 0; i < pages; ++i) {
        QPixmap picture(OvDocumentContainer::pageFilePath(document->persistencePath(),
                                                          OvDocumentFolderNames::thumbnailFile, i));
        benchmark::DoNotOptimize(picture);
    }
}

void floorReadThumbnails(benchmark::State &state)
{
    const int pages = int(state.range(0));
    OvDocumentProxy *document = documentOfPages(pages);
    for (auto _ : state)
        readThumbnails(document, pages);
    state.SetComplexityN(pages);
}

// Entering the mode from the board on a document of that many pages, the
// board showing another such document at every entry (as after opening one),
// each entry timed beside one reading of its thumbnails right after it
// ("x_floor": the entry over the reading), and the memory the grid keeps.
void enterModeOnLongDocument(benchmark::State &state)
{
    const int pages = int(state.range(0));
    static QHash<int, OvDocumentProxy *> others;
    if (!others.contains(pages))
        others.insert(pages, fixture().makeDocument(QStringLiteral("Long"), QStringLiteral("Other %1").arg(pages), pages));
    OvDocumentProxy *shown[] = {documentOfPages(pages), others.value(pages)};
    OvApplicationController *controller = fixture().controller;
    for (OvDocumentProxy *document : shown) {
        fixture().board.activateDocumentScene(document, 0);
        controller->showDocument();
        controller->showBoard();
    }
    const double before = residentMegabytes();
    double entering = 0;
    double reading = 0;
    int entry = 0;
    for (auto _ : state) {
        OvDocumentProxy *document = shown[entry++ % 2];
        fixture().board.activateDocumentScene(document, 0);
        QElapsedTimer timer;
        timer.start();
        controller->showDocument();
        const double seconds = timer.nsecsElapsed() / 1e9;
        entering += seconds;
        state.SetIterationTime(seconds);
        timer.restart();
        readThumbnails(document, pages);
        reading += timer.nsecsElapsed() / 1e9;
        controller->showBoard();
    }
    state.counters["floor_ms"] = reading / state.iterations() * 1e3;
    state.counters["x_floor"] = entering / reading;
    state.counters["rss_growth_mb"] = residentMegabytes() - before;
}

// Selecting in the tree a document of that many pages that the board does
// not show, the grid showing another such document before each selection,
// each selection timed beside one reading of its thumbnails right after it
// ("x_floor": the selection over the reading).
void selectLongDocumentNotOnBoard(benchmark::State &state)
{
    const int pages = int(state.range(0));
    static QHash<int, OvDocumentProxy *> others;
    if (!others.contains(pages))
        others.insert(pages, fixture().makeDocument(QStringLiteral("Long"), QStringLiteral("Unshown %1").arg(pages), pages));
    const QPersistentModelIndex rows[] = {rowOf(documentOfPages(pages)), rowOf(others.value(pages))};
    OvDocumentProxy *shown[] = {documentOfPages(pages), others.value(pages)};
    ensureDocuments(1);
    fixture().board.activateDocumentScene(documents().first(), 0);
    fixture().controller->showDocument();
    for (const QPersistentModelIndex &row : rows)
        selectRow(row);
    double selecting = 0;
    double reading = 0;
    int selection = 0;
    for (auto _ : state) {
        const int which = selection++ % 2;
        QElapsedTimer timer;
        timer.start();
        selectRow(rows[which]);
        const double seconds = timer.nsecsElapsed() / 1e9;
        selecting += seconds;
        state.SetIterationTime(seconds);
        timer.restart();
        readThumbnails(shown[which], pages);
        reading += timer.nsecsElapsed() / 1e9;
    }
    fixture().controller->showBoard();
    state.counters["floor_ms"] = reading / state.iterations() * 1e3;
    state.counters["x_floor"] = selecting / reading;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The documents go to a repository of their own.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    OvSettings::settings()->init();
    if (argc == 4 && qstrcmp(argv[1], entererArgument) == 0)
        return enterOnRequest(QFile::decodeName(argv[2]), qstrcmp(argv[3], "0") != 0);
    // Each run begins on an empty repository: the benchmarks count documents.
    QDir(OvSettings::userDocumentDirectory()).removeRecursively();
    benchmark::Initialize(&argc, argv);
    // In this order: the repository only grows.
    for (const int unfolded : {0, 1}) {
        for (const int count : {100, 1000}) {
            benchmark::RegisterBenchmark("enterMode", enterMode)
                ->Args({count, unfolded})->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    }
    for (const int count : {100, 1000}) {
        benchmark::RegisterBenchmark("everySortKind", everySortKind)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("floorPlainSort", floorPlainSort)->Arg(count)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("selectionChange", selectionChange)->Arg(count)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("selectLongDocument", selectLongDocument)
        ->Arg(50)->Arg(200)->MinTime(2)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    benchmark::RegisterBenchmark("floorReadThumbnails", floorReadThumbnails)
        ->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
    benchmark::RegisterBenchmark("enterModeOnLongDocument", enterModeOnLongDocument)
        ->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("selectLongDocumentNotOnBoard", selectLongDocumentNotOnBoard)
        ->Arg(50)->Arg(200)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    shell.reset();
    for (const int count : {1, 100, 1000})
        QDir(storeOf(count)).removeRecursively();
    QDir(OvSettings::userDocumentDirectory()).removeRecursively();
    return 0;
}
