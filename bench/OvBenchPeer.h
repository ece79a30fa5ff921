#pragma once

// Timing an outside program beside the program's own work, for the
// benchmarks that report their figure next to a peer's measured in the same
// run.

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <functional>

namespace OvBenchPeer {

// Seconds of one run of an outside program; 0 when it failed.
inline double programSeconds(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? seconds : 0;
}

// The peer's time in this run: the best of five; 0 when it does not run.
inline double best(const std::function<double()> &run)
{
    double fastest = 0;
    for (int i = 0; i < 5; ++i) {
        const double seconds = run();
        if (seconds > 0 && (fastest == 0 || seconds < fastest))
            fastest = seconds;
    }
    return fastest;
}

// The peer's time in milliseconds under name, and the mean time of the
// benchmark's iterations over it under ratio.
inline void reportPeer(benchmark::State &state, double total, double peer, const char *name, const char *ratio)
{
    state.counters[name] = peer * 1e3;
    if (peer > 0)
        state.counters[ratio] = total / state.iterations() / peer;
}

// The peer's own benchmark: each iteration one run of it, timed by hand;
// failure says what did not run.
inline void timePeer(benchmark::State &state, const std::function<double()> &run, const char *failure)
{
    for (auto _ : state) {
        const double seconds = run();
        if (seconds == 0) {
            state.SkipWithError(failure);
            return;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace OvBenchPeer
