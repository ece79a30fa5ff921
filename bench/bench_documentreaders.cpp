// Reading what a damaged or hostile document may bring in bulk: a folder tree
// file of many folders side by side, and a page of many item groups. Both
// grew with the square of their size (20,000 folders took 37 s, 4,000 groups
// of two 141 s). Each is timed at two sizes beside a floor measured in the
// same run ("x_floor" is the reader's time over the floor's, which stays
// put from one size to the next where the reader is linear):
// - the folder tree file: one bare pass of the XML reader over the same file
//   that takes every folder's name; its folders in the order the program
//   writes them, or the other way round;
// - the groups: the same page without its groups, so that the items are
//   read and placed as before and only the grouping is left out.

#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvFoldersXmlAdaptor.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QTemporaryDir *folder = nullptr;

double secondsOf(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

// Times work in every iteration, and the floor, best of three, before them.
void timeBesideFloor(benchmark::State &state, const std::function<void()> &floor, const std::function<void()> &work)
{
    double floorSeconds = 1e9;
    for (int i = 0; i < 3; ++i)
        floorSeconds = std::min(floorSeconds, secondsOf(floor));
    double total = 0;
    for (auto _ : state) {
        const double seconds = secondsOf(work);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["x_floor"] = total / state.iterations() / floorSeconds;
    state.SetComplexityN(state.range(0));
}

void readSiblingFolders(benchmark::State &state)
{
    const int count = int(state.range(0));
    const bool sorted = state.range(1) != 0;
    // The program writes the folders in their order; a file from elsewhere
    // may hold them in any.
    QByteArray content("<content><folder name=\"MyDocuments\">");
    for (int i = 0; i < count; ++i) {
        const int number = sorted ? 100000 + i : 100000 + count - i;
        content += "<folder name=\"f" + QByteArray::number(number) + "\"/>";
    }
    content += "</folder></content>";
    const QString path = folder->filePath(QStringLiteral("siblings-%1-%2.xml").arg(count).arg(sorted));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        state.SkipWithError("cannot write the folder tree file");
        return;
    }
    file.close();
    const auto bareRead = [&path] {
        QFile input(path);
        if (!input.open(QIODevice::ReadOnly))
            return;
        QXmlStreamReader reader(input.readAll());
        int names = 0;
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                names += !reader.attributes().value(QLatin1String("name")).toString().isEmpty();
        }
        benchmark::DoNotOptimize(names);
    };
    timeBesideFloor(state, bareRead, [&path] {
        OvDocumentTreeModel model;
        OvFoldersXmlAdaptor::read(&model, path);
        benchmark::DoNotOptimize(model.rowCount(model.myDocumentsIndex()));
    });
}

void readGroupsOfTwo(benchmark::State &state)
{
    const int count = int(state.range(0));
    QString items;
    QString groups;
    for (int i = 0; i < count; ++i) {
        const QString first = QStringLiteral("00000000-0000-0000-0000-%1").arg(2 * i + 1, 12, 10, QChar('0'));
        const QString second = QStringLiteral("00000000-0000-0000-0000-%1").arg(2 * i + 2, 12, 10, QChar('0'));
        for (const QString &uuid : {first, second})
            items += QStringLiteral("<image xlink:href=\"images/x.png\" ov:uuid=\"%1\" width=\"10\" height=\"10\"/>").arg(uuid);
        groups += QStringLiteral("<group id=\"%1\"><element id=\"{%2}\"/><element id=\"{%3}\"/></group>")
                      .arg(QUuid::createUuid().toString(), first, second);
    }
    const auto page = [&items](const QString &rest) {
        return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                              "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                              "xmlns:ov=\"%1\" version=\"1.1\" ov:version=\"4.7.0\">%2%3</svg>\n")
            .arg(OvDocumentProxy::documentNamespaceUri, items, rest)
            .toUtf8();
    };
    const QByteArray grouped = page(QStringLiteral("<groups>%1</groups>").arg(groups));
    const QByteArray ungrouped = page(QString());
    OvDocumentProxy document(folder->filePath(QStringLiteral("groups")));
    const auto load = [&document](const QByteArray &bytes) {
        std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadSceneFromBytes(&document, bytes));
        benchmark::DoNotOptimize(scene.get());
    };
    timeBesideFloor(state, [&] { load(ungrouped); }, [&] { load(grouped); });
}

} // namespace

BENCHMARK(readSiblingFolders)
    ->ArgNames({"folders", "sorted"})
    ->ArgsProduct({{5000, 20000}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(readGroupsOfTwo)
    ->Arg(1000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTestEnvironment environment;
    QTemporaryDir dir;
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
