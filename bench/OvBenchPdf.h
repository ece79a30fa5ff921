#pragma once

// The handouts the PDF benchmarks import, ink and export, at any page
// count, the same ink written for Xournal++ over the same PDF, and the
// memory a step takes.

#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvDocumentManager.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>
#include <QtMath>

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

namespace OvBenchPdf {

constexpr int strokesPerPage = 40;
constexpr int pointsPerStroke = 40;

// Text and vector drawing on every page, as a lesson's handout has.
inline bool writeBase(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.setFont(QFont("DejaVu Sans", 11));
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        for (int line = 0; line < 40; ++line)
            painter.drawText(QPointF(50, 60 + 18 * line),
                             QString("Page %1, line %2: the quick brown fox jumps over the lazy dog")
                                 .arg(page + 1)
                                 .arg(line + 1));
        for (int shape = 0; shape < 30; ++shape)
            painter.drawEllipse(QRectF(40 + 15 * shape, 700 + (shape % 5) * 10, 30, 20));
    }
    return painter.end();
}

// Stroke s of page, in scene units around the page's middle.
inline QPolygonF strokePoints(int page, int s)
{
    QPolygonF points;
    for (int p = 0; p < pointsPerStroke; ++p)
        points << QPointF((s * 13 + page) % 600 - 300 + 25 * qCos(p * 0.2), (s * 17) % 800 - 400 + p * 2.5);
    return points;
}

inline QColor strokeColour(int s)
{
    return QColor::fromHsv((s * 29) % 360, 220, 200);
}

inline void drawStrokes(OvGraphicsScene *scene, int page)
{
    for (int s = 0; s < strokesPerPage; ++s) {
        auto *stroke = new OvGraphicsPolygonItem(strokePoints(page, s));
        stroke->setColor(strokeColour(s));
        stroke->setColorOnLightBackground(stroke->brush().color());
        scene->addItem(stroke, true);
    }
}

// A document of the handout's pages with the strokes on each, stored.
inline OvDocumentProxy *inkedDocument(const QString &name, const QString &pdf)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = persistence->createDocument("Bench", name, false, QString(), 0, false);
    if (!document || OvDocumentManager::instance()->addFilesToDocument(document, {pdf}) != 1)
        return nullptr;
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        drawStrokes(scene, index);
        persistence->persistDocumentScene(document, scene, index);
    }
    return document;
}

// The same strokes for Xournal++ over the same PDF: points of an A4 page,
// scene units being the desktop's pixels around the page's middle. Without
// ink, the document Xournal++ makes of a PDF file it opens.
inline bool writeXopp(const QString &path, const QString &pdf, int pages, qreal pointsPerPixel, bool ink = true)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    QByteArray xml = "<?xml version=\"1.0\" standalone=\"no\"?>\n<xournal creator=\"bench\" fileversion=\"4\">\n"
                     "<title>bench</title>\n";
    for (int page = 0; page < pages; ++page) {
        xml += "<page width=\"" + QByteArray::number(a4.width()) + "\" height=\"" + QByteArray::number(a4.height())
               + "\"><background type=\"pdf\" domain=\"absolute\" filename=\"" + QFile::encodeName(pdf)
               + "\" pageno=\"" + QByteArray::number(page + 1) + "\"/><layer>";
        for (int s = 0; s < (ink ? strokesPerPage : 0); ++s) {
            const QColor colour = strokeColour(s);
            xml += "<stroke tool=\"pen\" color=\"#" + colour.name().mid(1).toLatin1() + "ff\" width=\"1.41\">";
            for (const QPointF &point : strokePoints(page, s))
                xml += QByteArray::number(point.x() * pointsPerPixel + a4.width() / 2, 'f', 2) + " "
                       + QByteArray::number(point.y() * pointsPerPixel + a4.height() / 2, 'f', 2) + " ";
            xml += "</stroke>";
        }
        xml += "</layer></page>\n";
    }
    xml += "</xournal>\n";
    gzFile file = gzopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    const bool written = gzwrite(file, xml.constData(), unsigned(xml.size())) == xml.size();
    return gzclose(file) == Z_OK && written;
}

// The resident memory of the process, in bytes.
inline qint64 residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long long size = 0;
    long long resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The most memory the process held above what it held before, while work ran.
inline qint64 peakGrowth(const std::function<void()> &work)
{
    const qint64 before = residentBytes();
    std::atomic<bool> done{false};
    std::atomic<qint64> peak{before};
    std::thread sampler([&] {
        while (!done) {
            const qint64 now = residentBytes();
            if (now > peak)
                peak = now;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    work();
    done = true;
    sampler.join();
    return qMax<qint64>(0, qMax(peak.load(), residentBytes()) - before);
}

// Runs the benchmarks offscreen in the repository and settings of the tests,
// never the user's, work being a folder of the run's own meanwhile.
inline int runBenchmarks(int argc, char **argv, QTemporaryDir *&work)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    OvTestEnvironment environment;
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QTemporaryDir dir;
    work = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    work = nullptr;
    return 0;
}

} // namespace OvBenchPdf
