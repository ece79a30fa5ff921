// Saving and loading page files of many pen strokes.
//
// Stored strokes: each stroke is a strokes group holding one polygon of 50
// points, the smallest form the page file has for a stroke.
//
// Drawn pages: strokes drawn with the pen, as the user leaves them: a strokes
// group of 49 segment polygons for 50 points of seeded random-walk ink on an
// A4 page, about 28 KB of page file per stroke. The large page holds 10,000
// strokes (291 MB), as many as a teacher fills a page with. Each phase (load,
// render at page size, thumbnail, save, teardown)
// is timed on its own, after a first run reported apart ("first_ms"), and
// reported beside the floor measured in the same run (by a process of its
// own, which leaves this one's heap alone):
// one bare pass of the XML reader over the same file that reads every point
// list into numbers ("x_floor" is the phase's time over the floor's); the
// save also beside one bare pass of the XML writer writing the same elements
// and numbers ("x_write_floor") and beside the file's bytes written and
// synced to the disk ("durable_write_ms"), which a save that replaces a file
// waits for. Opening the page for its thumbnail is also
// reported beside Xournal++ (Debian package xournalpp) opening the same
// strokes from its own file and drawing the page into a picture ("xournalpp
// --create-img=page.png --export-png-dpi=96 page.xopp", its start-up
// included; "x_xournalpp"), when it is installed, and what each stroke past
// the small page adds to both ("ms_per_1k_added" beside
// "xournalpp_ms_per_1k_added"); opening the page and
// saving it into another document beside Xournal++ writing the same strokes
// as an SVG page ("--create-img=page.svg"; "x_xournalpp_svg"). The
// memory benchmark reports what a loaded page keeps resident per stroke and
// the peak of the load above the process's floor, over the file's size.

#include "OvBenchInk.h"
#include "OvBenchMemory.h"
#include "OvBenchPeer.h"
#include "OvBenchXopp.h"
#include "OvTestEnvironment.h"
#include "board/OvBoardServices.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStroke.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/OvSvgSubsetNames.h"
#include "storage/OvThumbnailAdaptor.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtMath>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <map>
#include <memory>
#include <random>

namespace {

QTemporaryDir *folder = nullptr;

// A4 at the board's 96 dots per inch, centred on the scene's origin.
const QSize a4(794, 1123);
const QRectF pageRect(-a4.width() / 2.0, -a4.height() / 2.0, a4.width(), a4.height());
constexpr int pointsPerStroke = 50;

void addStrokes(OvGraphicsScene *scene, int count)
{
    for (int s = 0; s < count; ++s) {
        QPolygonF points;
        for (int p = 0; p < 50; ++p)
            points.append(QPointF((s * 7) % 800 - 400 + 30 * qCos(p * 0.13), (s * 11) % 600 - 300 + p * 1.7));
        auto *group = new OvGraphicsStrokesGroup();
        auto *polygon = new OvGraphicsPolygonItem(points);
        polygon->setColor(QColor::fromHsv(s % 360, 220, 200));
        polygon->setColorOnDarkBackground(Qt::white);
        polygon->setColorOnLightBackground(polygon->brush().color());
        group->addToGroup(polygon);
        polygon->setStrokesGroup(group);
        polygon->setStroke(new OvGraphicsStroke());
        scene->addItem(group, true);
    }
}

std::unique_ptr<OvDocumentProxy> documentFor(const QString &name)
{
    std::unique_ptr<OvDocumentProxy> document(new OvDocumentProxy(folder->filePath(name)));
    QDir().mkpath(document->persistencePath());
    return document;
}

void savePage(benchmark::State &state)
{
    const int strokes = int(state.range(0));
    std::unique_ptr<OvDocumentProxy> document = documentFor(QString::number(strokes));
    auto *scene = new OvGraphicsScene(document.get(), false);
    addStrokes(scene, strokes);
    for (auto _ : state)
        benchmark::DoNotOptimize(OvSvgSubsetAdaptor::persistScene(document.get(), scene, 1));
    state.SetComplexityN(strokes);
}

void loadPage(benchmark::State &state)
{
    const int strokes = int(state.range(0));
    std::unique_ptr<OvDocumentProxy> document = documentFor(QString::number(strokes));
    auto *scene = new OvGraphicsScene(document.get(), false);
    addStrokes(scene, strokes);
    OvSvgSubsetAdaptor::persistScene(document.get(), scene, 1);
    delete scene;
    for (auto _ : state) {
        std::unique_ptr<OvGraphicsScene> loaded(OvSvgSubsetAdaptor::loadScene(document.get(), 1));
        benchmark::DoNotOptimize(loaded.get());
    }
    state.SetComplexityN(strokes);
}

// Drawn pages ----------------------------------------------------------------

struct DrawnPage
{
    std::unique_ptr<OvDocumentProxy> document;
    QString path;
    qint64 bytes = 0;
    double floorSeconds = 0;
    double writeFloorSeconds = 0;
    // The file's bytes written anew and synced to the disk, as a save that
    // replaces a file must.
    double durableWriteSeconds = 0;
    // The same strokes in a file of Xournal++, and its time; 0 without it.
    QString xoppPath;
    double xournalppSeconds = 0;
    double xournalppSvgSeconds = 0;
};

// The strokes as Xournal++ stores them, on an A4 page in points, the page's
// origin at its top left corner.
bool writeXopp(const QString &path, const QVector<QVector<QPointF>> &strokes, const QColor &color, qreal width)
{
    const qreal pointsPerPixel = 72.0 / 96;
    OvBenchXopp::Page page{a4 * pointsPerPixel, {}, QString(), 0};
    for (const QVector<QPointF> &points : strokes) {
        QVector<QPointF> inPoints;
        for (const QPointF &point : points)
            inPoints.append((point - pageRect.topLeft()) * pointsPerPixel);
        page.strokes.append(inPoints);
    }
    return OvBenchXopp::write(path, {page}, color, width * pointsPerPixel);
}

double xournalppSeconds(const DrawnPage &page)
{
    QTemporaryDir pictures(folder->filePath(QStringLiteral("xournalpp-XXXXXX")));
    return OvBenchPeer::programSeconds(QStringLiteral("xournalpp"),
                                       {"--create-img=" + pictures.filePath(QStringLiteral("page.png")),
                                        QStringLiteral("--export-png-dpi=96"), page.xoppPath});
}

// Xournal++ opening the strokes and writing the page as an SVG file.
double xournalppSvgSeconds(const DrawnPage &page)
{
    QTemporaryDir pictures(folder->filePath(QStringLiteral("xournalpp-XXXXXX")));
    return OvBenchPeer::programSeconds(QStringLiteral("xournalpp"),
                                       {"--create-img=" + pictures.filePath(QStringLiteral("page.svg")), page.xoppPath});
}

// The numbers of a point list ("x,y x,y ..."), read straight from the text.
double sumOfNumbers(const QStringRef &text)
{
    double sum = 0;
    char digits[64];
    int length = 0;
    const auto take = [&] {
        double number = 0;
        std::from_chars(digits, digits + length, number);
        sum += number;
        length = 0;
    };
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char(',')) {
            if (length > 0)
                take();
        } else if (length < int(sizeof digits)) {
            digits[length++] = char(c.unicode());
        }
    }
    if (length > 0)
        take();
    return sum;
}

// What a page is at the least: the file read and every point list in it
// turned into numbers, by one pass of the XML reader.
double bareReadSeconds(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    QXmlStreamReader reader(file.readAll());
    double sum = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            sum += sumOfNumbers(reader.attributes().value(OvSvgSubsetNames::pointsAttribute));
    }
    benchmark::DoNotOptimize(sum);
    return timer.nsecsElapsed() / 1e9;
}

// The bare passes run by a process of their own, which gives their seconds:
// the XML reader's million small blocks, freed at once, left the heap in a
// state that slowed the timed loads after them by up to three times, more
// than any drawing a user does.
const char *const bareReadArgument = "--bare-read";
const char *const bareWriteArgument = "--bare-write";

// The seconds of a bare pass in a process of its own; 0 when that process
// failed, which no figure may take for a time (see measured()).
double secondsApart(const char *pass, const QStringList &arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(), QStringList{QString::fromLatin1(pass)} + arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return 0;
    return process.readAllStandardOutput().trimmed().toDouble();
}

// One element of a page file as a bare writer writes it again: its name and
// its attributes, point lists among them, as the file holds them.
struct Element
{
    bool start = true;
    QString name;
    QXmlStreamAttributes attributes;
};

QVector<Element> elementsOf(const QString &path)
{
    QVector<Element> elements;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return elements;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            elements.append(Element{false, QString(), {}});
        } else if (token == QXmlStreamReader::StartElement) {
            Element element{true, reader.qualifiedName().toString(), {}};
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.attributes.append(attribute.qualifiedName().toString(), attribute.value().toString());
            elements.append(element);
        }
    }
    return elements;
}

// What a save is at the least: the same elements with the same numbers, as
// text, written by one bare pass of the XML writer, made in memory and
// written to a file at once.
double bareWriteSeconds(const QVector<Element> &elements, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray text;
    QXmlStreamWriter writer(&text);
    writer.writeStartDocument();
    for (const Element &element : elements) {
        if (!element.start) {
            writer.writeEndElement();
            continue;
        }
        writer.writeStartElement(element.name);
        writer.writeAttributes(element.attributes);
    }
    writer.writeEndDocument();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return 0;
    file.close();
    return timer.nsecsElapsed() / 1e9;
}

// What a save is at the least on this disk: the page's bytes, ready in
// memory, written into a new file and synced.
double durableWriteSeconds(const QByteArray &bytes, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush()
        || ::fsync(file.handle()) != 0)
        return 0;
    file.close();
    return timer.nsecsElapsed() / 1e9;
}

// Each page is drawn once per run, through the pen input of a page, and stored.
DrawnPage &drawnPage(int strokes)
{
    static std::map<int, DrawnPage> pages;
    DrawnPage &page = pages[strokes];
    if (page.document)
        return page;
    page.document = documentFor(QStringLiteral("drawn-%1").arg(strokes));
    {
        OvGraphicsScene scene(page.document.get(), false);
        scene.setNominalSize(a4);
        scene.setSceneRect(pageRect);

        std::mt19937 random(57);
        const QVector<QVector<QPointF>> walks =
            OvBenchInk::drawWithPen(&scene, random, pageRect, strokes, pointsPerStroke);
        OvSvgSubsetAdaptor::persistScene(page.document.get(), &scene, 0);
        // Xournal++ draws the strokes in the pen's colour and width.
        const OvGraphicsPolygonItem *first = OvBenchInk::firstPolygon(&scene);
        page.xoppPath = folder->filePath(QStringLiteral("drawn-%1.xopp").arg(strokes));
        if (!first || !writeXopp(page.xoppPath, walks, first->color(), first->nominalWidth()))
            page.xoppPath.clear();
        // The undo steps of the strokes hold on to their items.
        OvBoardServices::instance()->undoStack()->clear();
    }
    page.path = OvDocumentContainer::pageFilePath(page.document->persistencePath(), OvDocumentFolderNames::pageFile, 0);
    page.bytes = QFileInfo(page.path).size();
    double best = 1e9;
    for (int i = 0; i < 5; ++i)
        best = std::min(best, secondsApart(bareReadArgument, {page.path}));
    page.floorSeconds = best;
    {
        QFile file(page.path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        const QString synced = folder->filePath(QStringLiteral("synced-%1.svg").arg(strokes));
        best = 1e9;
        for (int i = 0; i < 3; ++i) {
            QFile::remove(synced);
            best = std::min(best, durableWriteSeconds(bytes, synced));
        }
        QFile::remove(synced);
        page.durableWriteSeconds = best;
    }
    if (!page.xoppPath.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("xournalpp")).isEmpty()) {
        page.xournalppSeconds = OvBenchPeer::best([&] { return xournalppSeconds(page); });
        page.xournalppSvgSeconds = OvBenchPeer::best([&] { return xournalppSvgSeconds(page); });
    }
    return page;
}

// The save's floor, measured the first time a save asks for it.
double writeFloorSeconds(DrawnPage &page)
{
    if (page.writeFloorSeconds == 0)
        page.writeFloorSeconds = secondsApart(
            bareWriteArgument, {page.path, folder->filePath(QStringLiteral("bare-%1.svg").arg(page.bytes))});
    return page.writeFloorSeconds;
}

// The best of five bare writes of the page's elements.
double bestBareWriteSeconds(const QString &path, const QString &written)
{
    const QVector<Element> elements = elementsOf(path);
    double best = 1e9;
    for (int i = 0; i < 5; ++i)
        best = std::min(best, bareWriteSeconds(elements, written));
    return best;
}

// Whether a floor or bound was measured: one that failed fails the
// benchmark that reports beside it, rather than standing in its figures as
// a time of 0 and a ratio as if measured.
bool measured(benchmark::State &state, double seconds, const char *what)
{
    if (seconds > 0)
        return true;
    state.SkipWithError(what);
    return false;
}

const char *const bareReadFailed = "the bare read of the page, in a process of its own, failed";
const char *const durableWriteFailed = "the page's bytes could not be written and synced to the disk";

// The drawn page of the benchmark's size with its floor, or null when the
// reader would refuse it or the floor was not measured.
DrawnPage *pageOf(benchmark::State &state)
{
    DrawnPage &page = drawnPage(int(state.range(0)));
    if (page.bytes > OvSvgSubsetAdaptor::maximumPageFileBytes) {
        state.SkipWithError("the page file is larger than the reader takes");
        return nullptr;
    }
    return measured(state, page.floorSeconds, bareReadFailed) ? &page : nullptr;
}

std::unique_ptr<OvGraphicsScene> loadDrawn(DrawnPage &page)
{
    return std::unique_ptr<OvGraphicsScene>(OvSvgSubsetAdaptor::loadScene(page.document.get(), 0));
}

// Runs one phase per iteration: the phase gives the seconds of its own part,
// so that what it prepares (a page loaded to be torn down) is not counted.
// The first run of each phase, at each size alike, is left out of the timed
// ones and reported by itself ("first_ms"): it pays for what the process did
// before it (the page drawn and its items freed, the scene's item index on a
// first paint), and it would weigh in full on the large page's single timed
// run and for an eighth on the small page's.
// The mean and the best of a phase's timed runs.
struct PhaseSeconds
{
    double mean = 0;
    double best = 0;
};

template <typename Phase>
PhaseSeconds timePhase(benchmark::State &state, const DrawnPage &page, Phase phase)
{
    state.counters["first_ms"] = phase() * 1e3;
    double total = 0;
    double best = 0;
    for (auto _ : state) {
        const double seconds = phase();
        total += seconds;
        best = best == 0 ? seconds : std::min(best, seconds);
        state.SetIterationTime(seconds);
    }
    const double perIteration = total / std::max<benchmark::IterationCount>(1, state.iterations());
    state.counters["floor_ms"] = page.floorSeconds * 1e3;
    state.counters["x_floor"] = perIteration / page.floorSeconds;
    state.counters["file_KB_per_stroke"] = page.bytes / 1024.0 / state.range(0);
    return {perIteration, best};
}

// The phases compared with Xournal++ run this many timed times at each size,
// and their figure beside the peer's is the best of them, as the peer's is
// the best of its runs (OvBenchPeer::best): on a shared machine a run is only
// ever slowed by others, and a single slow run at the large size alone would
// otherwise pass for growth. The mean stays beside it ("mean_ms",
// "x_xournalpp_of_mean"), as these rows reported it before.
constexpr int peerComparedRuns = 5;

// Ours beside the peer's time under ratio, by the best and by the mean.
void reportBesidePeer(benchmark::State &state, const PhaseSeconds &seconds, double peerSeconds, const char *ratio,
                      const char *ratioOfMean)
{
    state.counters["best_ms"] = seconds.best * 1e3;
    state.counters["mean_ms"] = seconds.mean * 1e3;
    if (peerSeconds > 0) {
        state.counters[ratio] = seconds.best / peerSeconds;
        state.counters[ratioOfMean] = seconds.mean / peerSeconds;
    } else {
        state.counters["xournalpp_missing"] = 1;
    }
}

template <typename Work>
double secondsOf(Work work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e9;
}

void drawnFloor(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    bool failed = false;
    timePhase(state, page, [&] {
        const double seconds = secondsApart(bareReadArgument, {page.path});
        failed = failed || seconds <= 0;
        return seconds;
    });
    if (failed)
        state.SkipWithError(bareReadFailed);
}

void drawnLoad(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    timePhase(state, page, [&] {
        std::unique_ptr<OvGraphicsScene> scene;
        const double seconds = secondsOf([&] { scene = loadDrawn(page); });
        benchmark::DoNotOptimize(scene.get());
        return seconds;
    });
}

// The page drawn into a picture of its own size, as exports draw it.
void drawnRender(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    std::unique_ptr<OvGraphicsScene> scene = loadDrawn(page);
    QImage image(a4, QImage::Format_ARGB32);
    const auto render = [&] {
        return secondsOf([&] {
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            scene->render(&painter, QRectF(QPointF(), a4), pageRect);
        });
    };
    timePhase(state, page, render);
}

void drawnThumbnail(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    std::unique_ptr<OvGraphicsScene> scene = loadDrawn(page);
    timePhase(state, page, [&] {
        return secondsOf([&] { OvThumbnailAdaptor::persistScene(page.document.get(), scene.get(), 0, true); });
    });
}

// What each stroke added past the smaller page costs, in milliseconds per
// thousand strokes, beside the same for Xournal++: its figures hold a fixed
// start-up that its ratio of the large page to the small hides, the added
// cost per stroke does not. By the best runs of both, and by our mean
// ("_of_mean") as before.
void reportGrowth(benchmark::State &state, const PhaseSeconds &seconds, double peerSeconds)
{
    struct Figures
    {
        PhaseSeconds ours;
        double peer;
    };
    static std::map<int, Figures> smaller;
    const int strokes = int(state.range(0));
    if (!smaller.empty() && smaller.begin()->first < strokes) {
        const auto &[fewer, figures] = *smaller.begin();
        const double thousands = (strokes - fewer) / 1000.0;
        const double perThousand = (seconds.best - figures.ours.best) / thousands;
        const double perThousandOfMean = (seconds.mean - figures.ours.mean) / thousands;
        state.counters["ms_per_1k_added"] = perThousand * 1e3;
        state.counters["ms_per_1k_added_of_mean"] = perThousandOfMean * 1e3;
        if (peerSeconds > 0 && figures.peer > 0) {
            const double peerPerThousand = (peerSeconds - figures.peer) / thousands;
            state.counters["xournalpp_ms_per_1k_added"] = peerPerThousand * 1e3;
            state.counters["x_xournalpp_per_1k_added"] = perThousand / peerPerThousand;
            state.counters["x_xournalpp_per_1k_added_of_mean"] = perThousandOfMean / peerPerThousand;
        }
    }
    smaller.emplace(strokes, Figures{seconds, peerSeconds});
}

// Opening a page for its thumbnail: what the documents mode does for a page
// without one.
void drawnLoadAndThumbnail(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    const PhaseSeconds seconds = timePhase(state, page, [&] {
        std::unique_ptr<OvGraphicsScene> scene;
        return secondsOf([&] {
            scene = loadDrawn(page);
            OvThumbnailAdaptor::persistScene(page.document.get(), scene.get(), 0, true);
        });
    });
    state.counters["xournalpp_ms"] = page.xournalppSeconds * 1e3;
    reportBesidePeer(state, seconds, page.xournalppSeconds, "x_xournalpp", "x_xournalpp_of_mean");
    reportGrowth(state, seconds, page.xournalppSeconds);
}

// Each iteration one run of Xournal++ on the page's strokes.
void timeXournalpp(benchmark::State &state, double (*run)(const DrawnPage &))
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    const DrawnPage &page = *drawn;
    OvBenchPeer::timePeer(state, [&] { return page.xoppPath.isEmpty() ? 0.0 : run(page); },
                          "xournalpp (Debian package xournalpp) did not run");
}

void xournalppLoadAndPicture(benchmark::State &state)
{
    timeXournalpp(state, xournalppSeconds);
}

void drawnSave(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    const double writeFloor = writeFloorSeconds(page);
    if (!measured(state, writeFloor, "the bare write of the page, in a process of its own, failed")
        || !measured(state, page.durableWriteSeconds, durableWriteFailed))
        return;
    std::unique_ptr<OvGraphicsScene> scene = loadDrawn(page);
    // Into a document of its own, so that the page read by the others stays.
    std::unique_ptr<OvDocumentProxy> copy = documentFor(QStringLiteral("saved-%1").arg(state.range(0)));
    timePhase(state, page, [&] {
        // Only a changed page is written.
        scene->setModified(true);
        return secondsOf([&] { benchmark::DoNotOptimize(OvSvgSubsetAdaptor::persistScene(copy.get(), scene.get(), 0)); });
    });
    state.counters["write_floor_ms"] = writeFloor * 1e3;
    state.counters["x_write_floor"] = state.counters["x_floor"] * page.floorSeconds / writeFloor;
    state.counters["durable_write_ms"] = page.durableWriteSeconds * 1e3;
}

// Opening a page and saving it into another document's folder, as saving a
// document under a new name does; beside Xournal++ opening the same strokes
// and writing the page as an SVG file ("xournalpp --create-img=page.svg",
// its start-up included; "x_xournalpp_svg").
void drawnLoadAndSave(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    if (!measured(state, page.durableWriteSeconds, durableWriteFailed))
        return;
    std::unique_ptr<OvDocumentProxy> copy = documentFor(QStringLiteral("saved-%1").arg(state.range(0)));
    const PhaseSeconds seconds = timePhase(state, page, [&] {
        // The page goes when the document does, not within the save.
        std::unique_ptr<OvGraphicsScene> scene;
        return secondsOf([&] {
            scene = loadDrawn(page);
            // Only a changed page is written.
            scene->setModified(true);
            benchmark::DoNotOptimize(OvSvgSubsetAdaptor::persistScene(copy.get(), scene.get(), 0));
        });
    });
    state.counters["durable_write_ms"] = page.durableWriteSeconds * 1e3;
    state.counters["xournalpp_svg_ms"] = page.xournalppSvgSeconds * 1e3;
    reportBesidePeer(state, seconds, page.xournalppSvgSeconds, "x_xournalpp_svg", "x_xournalpp_svg_of_mean");
}

void xournalppLoadAndSvg(benchmark::State &state)
{
    timeXournalpp(state, xournalppSvgSeconds);
}

void drawnTeardown(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    timePhase(state, page, [&] {
        std::unique_ptr<OvGraphicsScene> scene = loadDrawn(page);
        return secondsOf([&] { scene.reset(); });
    });
}

// The bytes the heap has handed out and not got back.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// Memory of a loaded page per stroke, as the heap counts it and as resident
// pages, and the peak of its load above the process's floor over the size of
// the file.
void drawnMemory(benchmark::State &state)
{
    DrawnPage *drawn = pageOf(state);
    if (!drawn)
        return;
    DrawnPage &page = *drawn;
    double perStroke = 0;
    double heapPerStroke = 0;
    double peakOverFile = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const double heapBefore = heapInUse();
        const qint64 floor = OvBenchMemory::statusKilobytes("VmRSS:");
        OvBenchMemory::resetPeak();
        std::unique_ptr<OvGraphicsScene> scene = loadDrawn(page);
        const qint64 resident = OvBenchMemory::statusKilobytes("VmRSS:");
        const qint64 peak = OvBenchMemory::statusKilobytes("VmHWM:");
        perStroke = double(resident - floor) / state.range(0);
        heapPerStroke = (heapInUse() - heapBefore) / 1024.0 / state.range(0);
        peakOverFile = (peak - floor) * 1024.0 / page.bytes;
        scene.reset();
        state.SetIterationTime(1);
    }
    state.counters["resident_KB_per_stroke"] = perStroke;
    state.counters["heap_KB_per_stroke"] = heapPerStroke;
    state.counters["peak_over_file"] = peakOverFile;
    state.counters["file_KB_per_stroke"] = page.bytes / 1024.0 / state.range(0);
}

} // namespace

BENCHMARK(savePage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(loadPage)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);


int main(int argc, char **argv)
{
    // A bare pass for the process that asked for its seconds.
    double bare = -1;
    if (argc == 3 && std::strcmp(argv[1], bareReadArgument) == 0)
        bare = bareReadSeconds(QString::fromLocal8Bit(argv[2]));
    else if (argc == 4 && std::strcmp(argv[1], bareWriteArgument) == 0)
        bare = bestBareWriteSeconds(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (bare >= 0) {
        std::printf("%.9f\n", bare);
        return bare > 0 ? 0 : 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Settings apart from the user's (the reader stores the page resolution
    // in them), the board's ink colours and its undo stack, as in the tests.
    OvTestEnvironment environment;
    // A line per page read would drown the figures.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QTemporaryDir dir;
    folder = &dir;

    const std::pair<const char *, void (*)(benchmark::State &)> drawn[] = {
        {"drawnFloor", drawnFloor},         {"drawnLoad", drawnLoad},
        {"drawnRender", drawnRender},       {"drawnThumbnail", drawnThumbnail},
        {"drawnLoadAndThumbnail", drawnLoadAndThumbnail}, {"xournalppLoadAndPicture", xournalppLoadAndPicture},
        {"drawnSave", drawnSave},           {"drawnLoadAndSave", drawnLoadAndSave},
        {"xournalppLoadAndSvg", xournalppLoadAndSvg}, {"drawnTeardown", drawnTeardown},
    };
    for (const auto &phase : drawn) {
        benchmark::internal::Benchmark *registered = benchmark::RegisterBenchmark(phase.first, phase.second)
            ->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);
        if (phase.second == drawnLoadAndThumbnail || phase.second == drawnLoadAndSave)
            registered->Iterations(peerComparedRuns);
    }
    benchmark::RegisterBenchmark("drawnMemory", drawnMemory)->Arg(1000)->Arg(10000)->Iterations(1)->UseManualTime();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    environment.stack.clear();
    return 0;
}
