#pragma once

// The handouts the PDF benchmarks import, ink with the pen and export, at
// any page count, the same ink written for Xournal++ over the same PDF, and
// the memory a step takes.

#include "OvBenchInk.h"
#include "OvBenchXopp.h"
#include "OvTestEnvironment.h"
#include "board/OvBoardServices.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvDocumentManager.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "storage/OvPersistenceManager.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <unistd.h>

namespace OvBenchPdf {

constexpr int strokesPerPage = 40;
constexpr int pointsPerStroke = 50;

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

// The ink of a handout: the walks of the pen on each page, in scene units
// around the page's middle, and the pen's colour and width.
struct Ink
{
    QVector<QVector<QVector<QPointF>>> pages;
    QColor color;
    qreal width = 0;
};

// A document of the handout's pages with strokes drawn with the pen on each,
// stored; the ink drawn goes to ink when given.
inline OvDocumentProxy *inkedDocument(const QString &name, const QString &pdf, Ink *ink = nullptr)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = persistence->createDocument("Bench", name, false, QString(), 0, false);
    if (!document || OvDocumentManager::instance()->addFilesToDocument(document, {pdf}) != 1)
        return nullptr;
    std::mt19937 random(57);
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        const QSizeF size = scene->nominalSize();
        const QRectF page(QPointF(-size.width() / 2, -size.height() / 2), size);
        const QVector<QVector<QPointF>> walks =
            OvBenchInk::drawWithPen(scene, random, page, strokesPerPage, pointsPerStroke);
        if (ink) {
            ink->pages.append(walks);
            if (const OvGraphicsPolygonItem *first = OvBenchInk::firstPolygon(scene)) {
                ink->color = first->color();
                ink->width = first->nominalWidth();
            }
        }
        persistence->persistDocumentScene(document, scene, index);
        // The undo steps of the strokes hold on to their items.
        OvBoardServices::instance()->undoStack()->clear();
    }
    return document;
}

// The same ink for Xournal++ over the same PDF, on A4 pages in points, scene
// units being the desktop's pixels around the page's middle. Without ink,
// the document Xournal++ makes of a PDF file it opens.
inline bool writeXopp(const QString &path, const QString &pdf, int pages, qreal pointsPerPixel,
                      const Ink *ink = nullptr)
{
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    QVector<OvBenchXopp::Page> written;
    for (int page = 0; page < pages; ++page) {
        OvBenchXopp::Page xopp{a4, {}, pdf, page + 1};
        for (const QVector<QPointF> &walk : ink ? ink->pages.value(page) : QVector<QVector<QPointF>>()) {
            QVector<QPointF> points;
            for (const QPointF &point : walk)
                points.append(point * pointsPerPixel + QPointF(a4.width() / 2, a4.height() / 2));
            xopp.strokes.append(points);
        }
        written.append(xopp);
    }
    return OvBenchXopp::write(path, written, ink ? ink->color : QColor(Qt::black),
                              ink ? ink->width * pointsPerPixel : 1);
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
    // A line per page read would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    work = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    work = nullptr;
    return 0;
}

} // namespace OvBenchPdf
