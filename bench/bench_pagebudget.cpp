// Pages that hold far more than a page may: the reader stops at the page's
// budget, so each takes about as long and as much memory as the largest
// page a user draws. Each hostile page (1,000,000 lines, 1,000,000 polygons
// of one stroke, 100,000 pictures, 16,000 groups each in a "groups" element
// of its own, 2,000 sounds) is loaded and dropped once per iteration; its
// time is reported beside the peer measured in the same run, the load of a
// page of 9,000 drawn strokes of 50 points ("x_peer" is the page's time over
// the peer's), with the peak of resident memory during the load.

#include "OvBenchMemory.h"
#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

QTemporaryDir *folder = nullptr;

QByteArray pageOf(const QString &content)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "xmlns:ov=\"%1\" version=\"1.1\" ov:version=\"4.7.0\">\n%2\n</svg>\n")
        .arg(OvDocumentProxy::documentNamespaceUri, content)
        .toUtf8();
}

QString uuidText(int i, char first)
{
    return QStringLiteral("{%1%2-0000-0000-0000-000000000000}").arg(QLatin1Char(first)).arg(i, 7, 16, QLatin1Char('0'));
}

QByteArray repeated(int count, const std::function<QString(int)> &unit)
{
    QString content;
    for (int i = 0; i < count; ++i)
        content += unit(i);
    return pageOf(content);
}

// The peer: 9,000 strokes of 49 segment polygons, as the page writer stores them.
QByteArray drawnPage()
{
    OvDocumentProxy document(folder->filePath(QStringLiteral("drawn")));
    QDir().mkpath(document.persistencePath());
    OvGraphicsScene scene(&document, false);
    for (int s = 0; s < 9000; ++s) {
        auto *group = new OvGraphicsStrokesGroup();
        auto *stroke = new OvGraphicsStroke();
        for (int p = 0; p < 49; ++p) {
            const QPointF at(p * 3 - 400 + s % 97, s % 500 - 250);
            auto *polygon = new OvGraphicsPolygonItem(QLineF(at, at + QPointF(3, 1)), 2);
            polygon->setColor(Qt::black);
            group->addToGroup(polygon);
            polygon->setStrokesGroup(group);
            polygon->setStroke(stroke);
        }
        scene.addItem(group, true);
    }
    scene.setModified(true);
    OvSvgSubsetAdaptor::persistScene(&document, &scene, 1);
    const QStringList pages = QDir(document.persistencePath()).entryList({QStringLiteral("page*.svg")});
    QFile file(document.persistencePath() + QLatin1Char('/') + pages.value(0));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Peak resident memory since the last reset, in megabytes.
double peakMegabytes()
{
    return OvBenchMemory::statusKilobytes("VmHWM:") / 1024.0;
}

double loadSeconds(const QByteArray &page)
{
    OvDocumentProxy document(folder->filePath(QStringLiteral("read")));
    QElapsedTimer timer;
    timer.start();
    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadSceneFromBytes(&document, page));
    const double seconds = timer.nsecsElapsed() / 1e9;
    return scene ? seconds : 0;
}

double peerSeconds()
{
    static const double seconds = [] {
        const QByteArray page = drawnPage();
        return loadSeconds(page);
    }();
    return seconds;
}

void loadPage(benchmark::State &state, const std::function<QByteArray()> &make)
{
    const QByteArray page = make();
    const double peer = peerSeconds();
    double total = 0;
    double peak = 0;
    for (auto _ : state) {
        OvBenchMemory::resetPeak();
        const double seconds = loadSeconds(page);
        peak = qMax(peak, peakMegabytes());
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["peer_ms"] = peer * 1e3;
    state.counters["x_peer"] = peer > 0 ? total / state.iterations() / peer : 0;
    state.counters["rss_peak_mb"] = peak;
    state.counters["page_mb"] = page.size() / 1048576.0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    QTemporaryDir temporary;
    folder = &temporary;
    OvTestEnvironment environment;

    const auto add = [](const char *name, std::function<QByteArray()> make) {
        benchmark::RegisterBenchmark(name, [make](benchmark::State &state) { loadPage(state, make); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    add("lines/1000000", [] {
        return repeated(1000000, [](int i) {
            return QStringLiteral("<line x1=\"1\" y1=\"1\" x2=\"5\" y2=\"%1\"/>").arg(i % 500);
        });
    });
    add("polygonsOfOneStroke/1000000", [] {
        return repeated(1000000, [](int i) {
            return QStringLiteral("<polygon ov:parent=\"{11111111-0000-0000-0000-000000000000}\" "
                                  "points=\"1,1 5,%1 9,1\"/>")
                .arg(i % 500);
        });
    });
    add("pictures/100000", [] {
        return repeated(100000, [](int i) {
            return QStringLiteral("<image xlink:href=\"images/%1.png\" width=\"10\" height=\"10\" ov:uuid=\"%1\"/>")
                .arg(uuidText(i, 'a'));
        });
    });
    add("groupsEachInItsOwnGroupsElement/16000", [] {
        return repeated(16000, [](int i) {
            const QString a = uuidText(i, 'a');
            const QString b = uuidText(i, 'b');
            return QStringLiteral("<image xlink:href=\"images/a.png\" ov:uuid=\"%1\"/>"
                                  "<image xlink:href=\"images/b.png\" ov:uuid=\"%2\"/>"
                                  "<groups><group><element id=\"%1\"/><element id=\"%2\"/></group></groups>")
                .arg(a, b);
        });
    });
    add("sounds/2000", [] {
        return repeated(2000, [](int i) {
            return QStringLiteral("<audio xlink:href=\"audios/%1.mp3\" ov:uuid=\"%1\"/>").arg(uuidText(i, 'c'));
        });
    });

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
