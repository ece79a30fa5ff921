// Opening a PDF file of 10 and of 100 pages as a new document, beside
// Xournal++ opening the same file and drawing its first page (its command
// line reads only its own files: "xournalpp --create-img=page.png
// --export-range=1" of the document it makes of the PDF, every page with
// the PDF page as background), in the same run.
//
// firstPage is what the user waits for: the import until its first page
// exists, and that page drawn as the board draws it; the other pages are
// made behind it ("all_ms" is the time until the last one). The goal is at
// most 1.5 times Xournal++ ("x_xournalpp"), about the same at both sizes.
// wholeImport makes every page before it returns, as imports into an open
// document do.

#include "OvBenchPdf.h"
#include "OvBenchPeer.h"
#include "importexport/OvDocumentManager.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QPainter>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

using namespace OvBenchPeer;

namespace {

QTemporaryDir *work = nullptr;

struct Handout
{
    QString pdf;
    QString xopp;
    double xournalpp = 0;
};

double xournalppSeconds(const Handout &handout)
{
    QTemporaryDir pages(work->filePath("xournalpp-XXXXXX"));
    return programSeconds("xournalpp", {"--create-img=" + pages.filePath("page.png"), "--export-range=1",
                                        "--export-png-dpi=96", handout.xopp});
}

const Handout &handout(int pages)
{
    static QMap<int, Handout> made;
    if (made.contains(pages))
        return made[pages];
    Handout &h = made[pages];
    h.pdf = work->filePath(QStringLiteral("lesson-%1.pdf").arg(pages));
    h.xopp = work->filePath(QStringLiteral("lesson-%1.xopp").arg(pages));
    if (!OvBenchPdf::writeBase(h.pdf, pages) || !OvBenchPdf::writeXopp(h.xopp, h.pdf, pages, 1))
        h.pdf.clear();
    else if (!QStandardPaths::findExecutable("xournalpp").isEmpty())
        h.xournalpp = best([&] { return xournalppSeconds(h); });
    return h;
}

// The page drawn as the board draws it, at its size on the screen.
void drawPage(OvDocumentProxy *document)
{
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    if (!scene)
        return;
    const QSize size = scene->nominalSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene->render(&painter, QRectF(image.rect()),
                  QRectF(QPointF(-size.width() / 2.0, -size.height() / 2.0), QSizeF(size)));
}

void xournalppFirstPage(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    timePeer(state, [&] { return xournalppSeconds(h); }, "xournalpp (Debian package xournalpp) did not run");
}

void firstPage(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    OvDocumentManager *manager = OvDocumentManager::instance();
    double total = 0;
    double all = 0;
    for (auto _ : state) {
        QEventLoop loop;
        bool finished = false;
        const QMetaObject::Connection done = QObject::connect(manager, &OvDocumentManager::importFinished, [&] {
            finished = true;
            loop.quit();
        });
        QElapsedTimer timer;
        timer.start();
        OvDocumentProxy *document = manager->addFileToDocument(QFile(h.pdf), QString(), true);
        if (document)
            drawPage(document);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (document && document->pageCount() < int(state.range(0)) && !finished)
            loop.exec();
        all += timer.nsecsElapsed() / 1e9;
        QObject::disconnect(done);
        if (!document) {
            state.SkipWithError("the PDF file did not import");
            return;
        }
        OvPersistenceManager::instance()->deleteDocument(document);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["all_ms"] = all / state.iterations() * 1e3;
    if (h.xournalpp == 0)
        state.counters["xournalpp_missing"] = 1;
    reportPeer(state, total, h.xournalpp, "xournalpp_ms", "x_xournalpp");
}

void wholeImport(benchmark::State &state)
{
    const Handout &h = handout(int(state.range(0)));
    double total = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        OvDocumentProxy *document = OvDocumentManager::instance()->addFileToDocument(QFile(h.pdf), QString());
        if (document)
            drawPage(document);
        const double seconds = timer.nsecsElapsed() / 1e9;
        if (!document) {
            state.SkipWithError("the PDF file did not import");
            return;
        }
        OvPersistenceManager::instance()->deleteDocument(document);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    reportPeer(state, total, h.xournalpp, "xournalpp_ms", "x_xournalpp");
}

} // namespace

BENCHMARK(xournalppFirstPage)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(firstPage)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(wholeImport)->Arg(10)->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    return OvBenchPdf::runBenchmarks(argc, argv, work);
}
