#include <QDirIterator>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QtTest>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvProgramOnScreen.h"
#include "OvTestEnvironment.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "importexport/OvExportDocument.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

using namespace OvImportExportTest;

// A US Letter page with a wide black rectangle above left of its middle and
// a tall one below right of it.
static const QPointF letterMiddle(306, 396);
static const QRectF wide(306 - 20 - 72, 396 - 20 - 36, 72, 36);
static const QRectF tall(306 + 20, 396 + 20, 36, 72);

// The built program on a real X server, started as a file manager starts it
// with a zipped document or a PDF file: it imports the file and shows its
// first page; the board's zoom draws the PDF page at the zoom's resolution,
// and documents mode exports the document as a PDF file.
class tst_OvImportOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startedWithADocumentShowsItsFirstPage();
    void untitledDocumentShowsInTheTree();
    void startedWithAPdfShowsItsFirstPage();
    void pdfPageOnTheBoardAtZoomOneAndTwo();
    void strokeDrawnOnAPdfIsExportedOverIt();
    void startedWithAPdfShowsAllItsPagesFromTheTop();

private:
    // The bounding boxes of the dark blobs on the white page that are at
    // least minimumSide pixels on both sides, left to right (the dark icons
    // of the palettes over the board are left out).
    static QList<QRect> darkBlobs(const QImage &shot, int minimumSide);
    // Finds the two rectangles of the page on the screen at their size at the
    // zoom, upright, as far apart as on the page, and gives where the
    // page's middle is on the screen.
    static void findRectangles(const QImage &shot, qreal zoom, QPointF *middle);
    // The screen once it shows the two rectangles at their size at the zoom,
    // saved under name (the program draws the page after its window shows,
    // and again after a zoom: later on a busy machine); the last screen
    // read when they did not show by the deadline.
    QImage rectanglesShown(qreal zoom, const QString &name);
    // The PDF of the two rectangles, written into the test's folder under
    // that name: each start imports a document of its own.
    QString rectanglesPdf(const QString &name = QStringLiteral("Black rectangles"));
    // The share of the screen's pixels that are the picture's red.
    static double redShare(const QImage &shot);
    // The folders of the documents the program stored whose name is name.
    static QStringList storedDocuments(const QString &name);
    // The dark blob of the shot of that size in points at the screen's
    // resolution, give or take 3 pixels; null when there is none.
    static QRect blobOfSize(const QImage &shot, const QSizeF &points);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

void tst_OvImportOnScreen::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY2(!QStandardPaths::findExecutable("xdotool").isEmpty(), "xdotool is needed (scripts/packages.txt)");
    // This test's own repository (test mode) is not the program's.
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

double tst_OvImportOnScreen::redShare(const QImage &shot)
{
    qint64 red = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            const QRgb pixel = shot.pixel(x, y);
            if (qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60)
                ++red;
        }
    }
    return double(red) / ((shot.width() / 2) * (shot.height() / 2));
}

QStringList tst_OvImportOnScreen::storedDocuments(const QString &name)
{
    QStringList folders;
    QDirIterator it(QProcessEnvironment::systemEnvironment().value("XDG_DATA_HOME"), {"metadata.rdf"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        if (readBytes(file).contains(">" + name.toUtf8() + "<"))
            folders << QFileInfo(file).path();
    }
    return folders;
}

void tst_OvImportOnScreen::startedWithADocumentShowsItsFirstPage()
{
    // A document whose first page is mostly a red picture, zipped.
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Red lesson"), 2, false);
    QVERIFY(document);
    OvGraphicsScene *first = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    QVERIFY(first);
    first->addPixmap(picture(Qt::red, QSize(700, 500)), nullptr, QPointF(-350, -250));
    first->setModified(true);
    QVERIFY(OvPersistenceManager::instance()->persistDocumentScene(document, first, 0));
    const QString archive = mTemp.path() + "/Red lesson.ovz";
    OvExportDocument exporter;
    QVERIFY(exporter.exportDocumentToFile(document, archive));
    QVERIFY(storedDocuments("Red lesson").isEmpty());

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {archive});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    // The board lays itself out and paints after the window shows; on a busy
    // machine that takes a while, so the screen is read until the page is there.
    QImage shot;
    double share = 0;
    QTRY_VERIFY_WITH_TIMEOUT((shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage(),
                              share = redShare(shot)) > 0.1, OvProgramOnScreen::deadline(30000));
    QVERIFY(shot.save(mTemp.filePath("import-on-screen.png")));
    QVERIFY2(share > 0.1, qPrintable(QString("red covers %1 of the screen").arg(share)));
    QCOMPARE(storedDocuments("Red lesson").size(), 1);

    QVERIFY(OvProgramOnScreen::quit(program));
}

QList<QRect> tst_OvImportOnScreen::darkBlobs(const QImage &shot, int minimumSide)
{
    // Dark pixels grouped into connected blobs by a flood fill.
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    QVector<bool> seen(image.width() * image.height());
    const auto dark = [&](int x, int y) { return QColor(image.pixel(x, y)).lightness() < 40; };
    // Every pixel of the frame a few pixels around the box is nearly white.
    const auto onWhite = [&](const QRect &box) {
        const QRect frame = box.adjusted(-3, -3, 3, 3);
        if (!image.rect().contains(frame))
            return false;
        for (int x = frame.left(); x <= frame.right(); ++x) {
            if (QColor(image.pixel(x, frame.top())).lightness() < 230 || QColor(image.pixel(x, frame.bottom())).lightness() < 230)
                return false;
        }
        for (int y = frame.top(); y <= frame.bottom(); ++y) {
            if (QColor(image.pixel(frame.left(), y)).lightness() < 230 || QColor(image.pixel(frame.right(), y)).lightness() < 230)
                return false;
        }
        return true;
    };
    QList<QRect> blobs;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (seen[y * image.width() + x] || !dark(x, y))
                continue;
            QRect box(x, y, 1, 1);
            QVector<QPoint> stack{QPoint(x, y)};
            seen[y * image.width() + x] = true;
            while (!stack.isEmpty()) {
                const QPoint p = stack.takeLast();
                box |= QRect(p, QSize(1, 1));
                for (const QPoint &next : {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)}) {
                    if (!image.rect().contains(next) || seen[next.y() * image.width() + next.x()] || !dark(next.x(), next.y()))
                        continue;
                    seen[next.y() * image.width() + next.x()] = true;
                    stack.append(next);
                }
            }
            if (box.width() >= minimumSide && box.height() >= minimumSide && onWhite(box))
                blobs << box;
        }
    }
    std::sort(blobs.begin(), blobs.end(), [](const QRect &a, const QRect &b) { return a.x() < b.x(); });
    return blobs;
}

QString tst_OvImportOnScreen::rectanglesPdf(const QString &name)
{
    const QString pdf = mTemp.path() + "/" + name + ".pdf";
    return OvPdfFixture::write(pdf, {{QSizeF(612, 792), {wide, tall}, 0}}) ? pdf : QString();
}

namespace {

// The page is drawn at its pixels: a point is dpi / 72 screen pixels.
qreal screenPixelsPerPoint(qreal zoom)
{
    return OvPlatformUtils::meanPhysicalDpi() / 72.0 * zoom;
}

// Only blobs as large as the page's rectangles: the toolbar's colour
// swatches are small dark squares on white too.
int smallestRectangleSide(qreal scale)
{
    return qFloor(wide.height() * scale) - 3;
}

bool drawnAtScale(const QRect &blob, const QRectF &rectangle, qreal scale)
{
    return qAbs(blob.width() - rectangle.width() * scale) <= 3 && qAbs(blob.height() - rectangle.height() * scale) <= 3;
}

} // namespace

QImage tst_OvImportOnScreen::rectanglesShown(qreal zoom, const QString &name)
{
    const qreal scale = screenPixelsPerPoint(zoom);
    QImage shot;
    OvProgramOnScreen::waitFor([&] {
        shot = OvProgramOnScreen::grabScreen();
        const QList<QRect> blobs = darkBlobs(shot, smallestRectangleSide(scale));
        return blobs.size() == 2 && drawnAtScale(blobs.at(0), wide, scale) && drawnAtScale(blobs.at(1), tall, scale);
    });
    shot.save(mTemp.filePath(name));
    return shot;
}

void tst_OvImportOnScreen::findRectangles(const QImage &shot, qreal zoom, QPointF *middle)
{
    const qreal scale = screenPixelsPerPoint(zoom);
    const QList<QRect> blobs = darkBlobs(shot, smallestRectangleSide(scale));
    QCOMPARE(blobs.size(), 2);
    const QRect &first = blobs.at(0);
    const QRect &second = blobs.at(1);
    QVERIFY2(drawnAtScale(first, wide, scale),
             qPrintable(QStringLiteral("%1 x %2 at zoom %3").arg(first.width()).arg(first.height()).arg(zoom)));
    QVERIFY2(drawnAtScale(second, tall, scale),
             qPrintable(QStringLiteral("%1 x %2 at zoom %3").arg(second.width()).arg(second.height()).arg(zoom)));
    // Upright: the wide one above left of the tall one, as far apart as on the page.
    const QPointF apart = QRectF(second).center() - QRectF(first).center();
    const QPointF expected = (tall.center() - wide.center()) * scale;
    QVERIFY2(qAbs(apart.x() - expected.x()) <= 3 && qAbs(apart.y() - expected.y()) <= 3,
             qPrintable(QStringLiteral("%1, %2 apart at zoom %3").arg(apart.x()).arg(apart.y()).arg(zoom)));
    *middle = QRectF(first).center() - (wide.center() - letterMiddle) * scale;
}

void tst_OvImportOnScreen::untitledDocumentShowsInTheTree()
{
    // A zipped document whose metadata has an empty title and puts it in
    // the Trash: imported "successfully", it showed in no row of the tree,
    // not even after a restart.
    OvDocumentProxy *document = makeDocument(QString(), QStringLiteral("Titled"), 1, false);
    QVERIFY(document);
    const QString archive = mTemp.path() + "/Week 3.ovz";
    OvExportDocument exporter;
    QVERIFY(exporter.exportDocumentToFile(document, archive));
    QByteArray out;
    QCOMPARE(run(tool("python3"),
                 {"-c",
                  "import sys, zipfile\n"
                  "entries = [(i, zipfile.ZipFile(sys.argv[1]).read(i)) for i in zipfile.ZipFile(sys.argv[1]).infolist()]\n"
                  "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                  "    for info, data in entries:\n"
                  "        if info.filename == 'metadata.rdf':\n"
                  "            data = data.replace(b'>Titled<', b'><').replace(b'<dc:type></dc:type>', b'<dc:type>_Trash:</dc:type>')\n"
                  "        z.writestr(info, data)\n",
                  archive},
                 &out),
             0);
    QCOMPARE(run(tool("unzip"), {"-p", archive, "metadata.rdf"}, &out), 0);
    QVERIFY2(out.contains("<dc:title></dc:title>") && out.contains("_Trash:"), out.constData());
    QVERIFY(storedDocuments("Week 3").isEmpty());

    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {archive});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    // Named after the file, in My documents.
    const QStringList stored = storedDocuments("Week 3");
    QCOMPARE(stored.size(), 1);
    QVERIFY(!readBytes(stored.first() + "/metadata.rdf").contains("_Trash:"));
    // Documents mode shows it, selected.
    const QImage shot = OvProgramOnScreen::openDocumentsMode(window);
    QVERIFY2(!shot.isNull(), "documents mode shows no tree");
    OvProgramOnScreen::saveShot(shot, "import-untitled-tree.png");
    QVERIFY(!OvProgramOnScreen::selectedRow(shot).isNull());
    QVERIFY(OvProgramOnScreen::quit(program));
}

void tst_OvImportOnScreen::startedWithAPdfShowsItsFirstPage()
{
    const QString pdf = rectanglesPdf();
    QVERIFY(!pdf.isEmpty());
    QVERIFY(storedDocuments("Black rectangles").isEmpty());

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {pdf});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QCOMPARE(storedDocuments("Black rectangles").size(), 1);

    QPointF middle;
    findRectangles(rectanglesShown(1, "import-pdf-on-screen.png"), 1, &middle);
    const bool found = !QTest::currentTestFailed();

    QVERIFY(OvProgramOnScreen::quit(program));
    QVERIFY(found);
}

void tst_OvImportOnScreen::pdfPageOnTheBoardAtZoomOneAndTwo()
{
    const QString pdf = rectanglesPdf(QStringLiteral("Zoomed rectangles"));
    QVERIFY(!pdf.isEmpty());
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {pdf});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QPointF middle;
    findRectangles(rectanglesShown(1, "import-pdf-zoom-1.png"), 1, &middle);
    QVERIFY(!QTest::currentTestFailed());

    // The stylus palette's zoom tool clicked on the page's middle, twice:
    // the page is drawn anew at the zoom's resolution, its middle where it was.
    const qreal step = OvSettings::settings()->boardZoomFactor->get().toDouble();
    const QImage board = OvProgramOnScreen::grabScreen();
    const QPoint zoomTool = OvProgramOnScreen::findPicture(board, ":/images/stylusPalette/zoomIn.png",
                                                           QRect(0, board.height() / 2, board.width(),
                                                                 board.height() / 2));
    QVERIFY2(!zoomTool.isNull(), "no zoom tool on the stylus palette");
    OvProgramOnScreen::click(zoomTool);
    OvProgramOnScreen::click(middle.toPoint());
    QPointF zoomedMiddle;
    findRectangles(rectanglesShown(step, "import-pdf-zoom-step.png"), step, &zoomedMiddle);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY2((zoomedMiddle - middle).manhattanLength() <= 4,
             qPrintable(QStringLiteral("middle moved to %1, %2").arg(zoomedMiddle.x()).arg(zoomedMiddle.y())));
    OvProgramOnScreen::click(middle.toPoint());
    findRectangles(rectanglesShown(step * step, "import-pdf-zoom-two-steps.png"), step * step, &zoomedMiddle);
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY2((zoomedMiddle - middle).manhattanLength() <= 4,
             qPrintable(QStringLiteral("middle moved to %1, %2").arg(zoomedMiddle.x()).arg(zoomedMiddle.y())));
    OvProgramOnScreen::runTool("xdotool", {"windowfocus", "--sync", window});
    QVERIFY(OvProgramOnScreen::quit(program));
}

// A user opens a PDF file with the program, draws on its first page and
// exports the document from documents mode's menu; the PDF file keeps the
// PDF page's text, with the stroke where it was drawn.
void tst_OvImportOnScreen::strokeDrawnOnAPdfIsExportedOverIt()
{
    const QRectF square(200, 250, 100, 100);
    const QString pdf = mTemp.path() + "/Stroked lesson.pdf";
    {
        QPdfWriter writer(pdf);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(QSizeF(612, 792), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        painter.fillRect(square, Qt::black);
        painter.setFont(QFont("DejaVu Sans", 12));
        painter.drawText(QPointF(200, 500), "BASE-PAGE-1");
        QVERIFY(painter.end());
    }
    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {pdf});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    // The page shows once the program has drawn it after the start.
    QList<QRect> blobs;
    OvProgramOnScreen::waitFor([&] { return (blobs = darkBlobs(OvProgramOnScreen::grabScreen(), 40)).size() == 1; });
    QCOMPARE(blobs.size(), 1);
    // The square tells where the page is and how large its points are.
    const QRect shown = blobs.first();
    const qreal pixelsPerPoint = shown.width() / square.width();
    const auto onPage = [&](const QPoint &screenPoint) {
        return square.topLeft() + QPointF(screenPoint - shown.topLeft()) / pixelsPerPoint;
    };
    // A stroke on the white paper below the square.
    const QPoint from = shown.bottomLeft() + QPoint(0, qRound(60 * pixelsPerPoint));
    QList<QPoint> path;
    for (int step = 0; step <= 10; ++step)
        path << from + QPoint(qRound(step * 20 * pixelsPerPoint), 0);
    OvProgramOnScreen::drag(path);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    shot.save(mTemp.filePath("export-pdf-on-screen.png"));
    QVERIFY2(qGray(shot.pixel(path.at(5))) < 128, "no ink on the screen");

    // Exported from documents mode's menu, as a user does: the board's
    // document is the one selected there.
    const QImage documents = OvProgramOnScreen::openDocumentsMode(window);
    QVERIFY2(!documents.isNull(), "documents mode shows no tree");
    documents.save(mTemp.filePath("export-documents-mode.png"));
    QVERIFY(!OvProgramOnScreen::selectedRow(documents).isNull());
    const QPoint exportButton = OvProgramOnScreen::findPicture(documents, ":/images/toolbar/export.png",
                                                               QRect(0, 0, documents.width() / 2, 80), QSize(48, 32));
    QVERIFY2(!exportButton.isNull(), "no export button in documents mode");
    OvProgramOnScreen::click(exportButton);
    // Its menu: the zipped document, then the PDF.
    QVERIFY2(OvProgramOnScreen::menuKeys("Down Down Return"), "no export menu");
    const QString target = mTemp.path() + "/Stroked lesson exported.pdf";
    QVERIFY2(OvProgramOnScreen::chooseFile(target), "no file dialog for the export");
    QVERIFY2(OvProgramOnScreen::waitFor([&] { return QFileInfo::exists(target); }),
             "documents mode's export wrote no file");
    OvProgramOnScreen::grabScreen().save(mTemp.filePath("export-done.png"));
    QVERIFY(OvProgramOnScreen::quit(program));
    // Nothing of the export is left beside the file.
    QCOMPARE(QDir(mTemp.path()).entryList({"Stroked lesson exported*"}, QDir::Files | QDir::Hidden),
             QStringList({"Stroked lesson exported.pdf"}));

    QByteArray out;
    QCOMPARE(OvImportExportTest::run(tool("qpdf"), {"--check", target}, &out), 0);
    QCOMPARE(OvImportExportTest::run(tool("pdfinfo"), {target}, &out), 0);
    const QString info = QString::fromUtf8(out).simplified();
    QVERIFY2(info.contains("PDF version: 1.4") && info.contains("Pages: 1"), qPrintable(info));
    QCOMPARE(OvImportExportTest::run(tool("pdftotext"), {target, "-"}, &out), 0);
    QVERIFY2(out.contains("BASE-PAGE-1"), out.constData());
    const QString prefix = mTemp.path() + "/exported-page";
    QCOMPARE(OvImportExportTest::run(tool("pdftoppm"), {"-r", "72", "-png", "-singlefile", target, prefix}), 0);
    const QImage page(prefix + ".png");
    QVERIFY(!page.isNull());
    QCOMPARE(qGray(page.pixel(square.center().toPoint())), 0);
    for (int step = 2; step <= 8; ++step) {
        const QPoint drawn = onPage(path.at(step)).toPoint();
        bool inked = false;
        for (int dy = -3; dy <= 3 && !inked; ++dy)
            inked = qGray(page.pixel(drawn + QPoint(0, dy))) < 128;
        QVERIFY2(inked, qPrintable(QString("no ink at %1, %2 of the exported page").arg(drawn.x()).arg(drawn.y())));
    }
    QVERIFY(qGray(page.pixel(onPage(path.at(5)).toPoint() + QPoint(0, 40))) > 240);
}

QRect tst_OvImportOnScreen::blobOfSize(const QImage &shot, const QSizeF &points)
{
    const QSizeF size = points * OvPlatformUtils::meanPhysicalDpi() / 72.0;
    for (const QRect &blob : darkBlobs(shot, 10)) {
        if (qAbs(blob.width() - size.width()) <= 3 && qAbs(blob.height() - size.height()) <= 3)
            return blob;
    }
    return QRect();
}

// Opened as the README says, a PDF file of three portrait pages taller than
// the board: the board shows its first page from the top, the page strip
// holds all three pages, and the dock's Next shows the second, from its top.
void tst_OvImportOnScreen::startedWithAPdfShowsAllItsPagesFromTheTop()
{
    // Each page's mark is at its top right, beside its first line of text;
    // the left of every page is white.
    const QSizeF a4(595, 842);
    const QRectF bar(320, 24, 240, 36);
    const QRectF square(320, 24, 72, 72);
    const QString pdf = mTemp.path() + "/lesson.pdf";
    QVERIFY(OvPdfFixture::write(pdf, {{a4, {bar}, 0}, {a4, {square}, 0}, {a4, {QRectF(320, 400, 36, 120)}, 0}}));

    ProgramRun program;
    const QString window = OvProgramOnScreen::startProgram(program, {pdf});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QRect shown;
    QTRY_VERIFY_WITH_TIMEOUT(!(shown = blobOfSize(OvProgramOnScreen::grabScreen(), bar.size())).isNull(), 30000);
    // Stored once its last page is made.
    QTRY_COMPARE_WITH_TIMEOUT(storedDocuments("lesson").size(), 1, 30000);
    OvProgramOnScreen::runTool("xdotool", {"windowfocus", "--sync", window});

    // The page strip's dock opened from its tab: three pages, and Next.
    QImage shot = OvProgramOnScreen::grabScreen();
    const QPoint tab = OvProgramOnScreen::findPicture(shot, ":/images/pages_open.png", QRect(0, 70, 100, 200));
    QVERIFY2(!tab.isNull(), "no tab of the page strip at the board's left edge");
    OvProgramOnScreen::click(tab);
    const QRect dock(0, 70, 270, shot.height() - 70);
    QPoint next;
    QTRY_VERIFY_WITH_TIMEOUT(!(next = OvProgramOnScreen::findPicture(OvProgramOnScreen::grabScreen(),
                                                                     ":/images/toolbar/nextPageOn.png", dock,
                                                                     QSize(42, 42)))
                                  .isNull(),
                             10000);
    // The white pictures down the strip, seen along a column through
    // their white left side.
    const auto pictures = [&next] {
        const QImage strip = OvProgramOnScreen::grabScreen();
        int count = 0;
        int run = 0;
        for (int y = 75; y < next.y() - 60; ++y) {
            run = qGray(strip.pixel(100, y)) > 245 ? run + 1 : 0;
            count += run == 30 ? 1 : 0;
        }
        return count;
    };
    QTRY_COMPARE_WITH_TIMEOUT(pictures(), 3, 10000);
    OvProgramOnScreen::saveShot(OvProgramOnScreen::grabScreen(), "import-pdf-all-pages.png");

    OvProgramOnScreen::click(next);
    QTRY_VERIFY_WITH_TIMEOUT(!blobOfSize(OvProgramOnScreen::grabScreen(), square.size()).isNull(), 10000);
    OvProgramOnScreen::saveShot(OvProgramOnScreen::grabScreen(), "import-pdf-second-page.png");
    QVERIFY(blobOfSize(OvProgramOnScreen::grabScreen(), bar.size()).isNull());
    QVERIFY(OvProgramOnScreen::quit(program));
    // The next start of this test's program has its page strip put away again.
    OvProgramOnScreen::presetUserSetting("Board/LeftLibPaletteBoardModeIsCollapsed", true);
}

QTEST_MAIN(tst_OvImportOnScreen)
#include "tst_OvImportOnScreen.moc"
