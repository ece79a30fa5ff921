// Drawing a PDF page through the shared renderer: the whole page against the
// exposed slice only, at zoom 1 and 2, upright and for a flipped item (whose
// image goes through the painter's transform).

#include "pdf/XPDFRenderer.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// Writes the PDF on the first call and returns the same path afterwards. The static folder lasts
// until the process ends, and the painter and writer go out of scope before the return, so the
// file is complete when a renderer opens it.
static QString pdfPath()
{
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/page.pdf");
    if (!QFile::exists(path)) {
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        for (int i = 0; i < 200; ++i) {
            painter.setPen(QColor::fromHsv(i % 360, 200, 200));
            painter.drawText(QPointF(100, 100 + i * 60), QStringLiteral("Line %1 of the page").arg(i));
            painter.drawEllipse(QPointF((i * 97) % writer.width(), (i * 131) % writer.height()), 200, 120);
        }
    }
    return path;
}

static void renderPdfPage(benchmark::State &state)
{
    XPDFRenderer renderer(pdfPath());
    const qreal zoom = qreal(state.range(0));
    const bool slice = state.range(1) != 0;
    const bool mirrored = state.range(2) != 0;
    const QSizeF page = renderer.pageSize(1);
    // In page units before zoom, as the painter's scale applies that: a quarter of each side, so a
    // sixteenth of the area. The null rectangle stands for the whole page.
    const QRectF clip = slice ? QRectF(page.width() / 4, page.height() / 4, page.width() / 4, page.height() / 4)
                              : QRectF();
    QImage image((page * zoom).toSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        if (mirrored) {
            // Maps x to width - zoom * x, so the page's left edge falls on the image's right edge.
            // Without the shift the mirrored page would lie at negative x, outside the image.
            painter.translate(image.width(), 0);
            painter.scale(-zoom, zoom);
        } else {
            painter.scale(zoom, zoom);
        }
        renderer.render(&painter, 1, clip);
    }
}
// Eight runs, the arguments being zoom, slice and mirrored in that order, measured by wall clock
// instead of CPU time.
BENCHMARK(renderPdfPage)->ArgsProduct({{1, 2}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
