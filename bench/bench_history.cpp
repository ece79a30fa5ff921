// The browser's history over a file of 10,000 visits of 2,000 addresses in
// 60 days: reading it with its models, building the filter and day tree, and
// adding one visit, whose save appends one record; the full rewrite that a
// save after an expiry or a removal costs is measured beside it.

#include "app/OvSettings.h"
#include "browser/OvAutoSaver.h"
#include "browser/OvBrowserState.h"
#include "browser/OvHistoryFile.h"
#include "browser/WBHistoryFilterModel.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBHistoryTreeModel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int visits = 10000;
constexpr int addresses = 2000;
constexpr int days = 60;

QString historyFile()
{
    return OvBrowserState::folder() + "/" + OvHistoryFile::fileName;
}

void writeHistoryFile()
{
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 span = qint64(days) * 24 * 3600;
    QList<WBHistoryItem> newestFirst;
    for (int i = 0; i < visits; ++i) {
        const QDateTime time = now.addSecs(-span * i / visits - 60);
        const int address = (i * 7919) % addresses;
        newestFirst << WBHistoryItem(QString("http://site%1.test/page/%2.html").arg(address % 97).arg(address), time,
                                     QString("Page %1 of site %2").arg(address).arg(address % 97));
    }
    QDir().mkpath(OvBrowserState::folder());
    QSaveFile file(historyFile());
    file.open(QIODevice::WriteOnly);
    OvHistoryFile::write(&file, newestFirst, newestFirst.size());
    file.commit();
}

void saveNow(WBHistoryManager &history)
{
    history.findChild<OvAutoSaver *>()->saveIfNecessary();
}

void loadHistory(benchmark::State &state)
{
    writeHistoryFile();
    for (auto _ : state) {
        WBHistoryManager history;
        benchmark::DoNotOptimize(history.entries().size());
    }
    state.counters["visits"] = visits;
}

void filterAndDays(benchmark::State &state)
{
    writeHistoryFile();
    WBHistoryManager history;
    const QList<WBHistoryItem> entries = history.entries();
    for (auto _ : state) {
        // As after any reset: the filter's index and the days counted anew.
        history.replaceEntries(entries, true);
        benchmark::DoNotOptimize(history.filterModel()->rowCount());
        benchmark::DoNotOptimize(history.treeModel()->rowCount());
        benchmark::DoNotOptimize(history.historyContains("http://site3.test/page/3.html"));
    }
    state.counters["addresses"] = history.filterModel()->rowCount();
    state.counters["days"] = history.treeModel()->rowCount();
}

void addVisit(benchmark::State &state)
{
    writeHistoryFile();
    WBHistoryManager history;
    history.filterModel()->rowCount();
    history.treeModel()->rowCount();
    int n = 0;
    for (auto _ : state) {
        history.addHistoryEntry(QString("http://site%1.test/page/%2.html").arg(n % 97).arg(n % addresses));
        saveNow(history);
        ++n;
    }
    state.counters["fileKB"] = double(QFileInfo(historyFile()).size()) / 1024;
}

void rewriteWholeFile(benchmark::State &state)
{
    writeHistoryFile();
    WBHistoryManager history;
    for (auto _ : state) {
        state.PauseTiming();
        // What a removal or an expiry leaves: the file to be written whole.
        history.replaceEntries(history.entries());
        state.ResumeTiming();
        saveNow(history);
    }
}

} // namespace

BENCHMARK(loadHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(filterAndDays)->Unit(benchmark::kMillisecond);
BENCHMARK(addVisit)->Unit(benchmark::kMicrosecond);
BENCHMARK(rewriteWholeFile)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The history file and the browser's settings go to a home of their own.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    OvSettings::settings();
    // The 60 days of the file are kept.
    QSettings().setValue(WBHistoryManager::settingsGroup + "/" + WBHistoryManager::historyLimitKey, 90);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
