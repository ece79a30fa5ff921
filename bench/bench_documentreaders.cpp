// Reading what a damaged or hostile document may bring in bulk: a folder tree
// file of many folders side by side, and a page of many item groups. Both
// grew with the square of their size (20,000 folders took 37 s, 4,000 groups
// of two 141 s); the figures at two sizes and the fitted complexity show
// whether they still do.

#include "OvTestEnvironment.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentTreeModel.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvFoldersXmlAdaptor.h"
#include "storage/OvSvgSubsetAdaptor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

QTemporaryDir *folder = nullptr;

void readSiblingFolders(benchmark::State &state)
{
    const int count = int(state.range(0));
    QByteArray content("<content><folder name=\"MyDocuments\">");
    for (int i = count; i > 0; --i)
        content += "<folder name=\"f" + QByteArray::number(i) + "\"/>";
    content += "</folder></content>";
    const QString path = folder->filePath(QStringLiteral("siblings-%1.xml").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        state.SkipWithError("cannot write the folder tree file");
        return;
    }
    file.close();
    for (auto _ : state) {
        OvDocumentTreeModel model;
        OvFoldersXmlAdaptor::read(&model, path);
        benchmark::DoNotOptimize(model.rowCount(model.myDocumentsIndex()));
    }
    state.SetComplexityN(count);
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
    const QByteArray page = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "
                                           "xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                                           "xmlns:ov=\"%1\" version=\"1.1\" ov:version=\"4.7.0\">%2<groups>%3</groups></svg>\n")
                                .arg(OvDocumentProxy::documentNamespaceUri, items, groups)
                                .toUtf8();
    OvDocumentProxy document(folder->filePath(QStringLiteral("groups")));
    for (auto _ : state) {
        std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadSceneFromBytes(&document, page));
        benchmark::DoNotOptimize(scene.get());
    }
    state.SetComplexityN(count);
}

} // namespace

BENCHMARK(readSiblingFolders)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(readGroupsOfTwo)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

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
