#include <QtTest>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "board/OvStylusTool.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportAdaptor.h"
#include "importexport/OvExportFullPDF.h"
#include "importexport/OvExportPDF.h"
#include "importexport/OvPdfPagePrinter.h"
#include "importexport/OvPrintedPage.h"
#include "pdf/PDFRenderer.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "palettes/OvMessagesDialog.h"

#include <QApplication>
#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStyleOptionGraphicsItem>

#include <cmath>

using namespace OvImportExportTest;

// The pages of a document printed by both PDF exporters: a page that
// cannot be read keeps its place, blank, and the user is told which.
class tst_OvPdfPagePrinter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void unreadablePageIsLeftBlank_data();
    void unreadablePageIsLeftBlank();
    void pagesReadForThePrintDoNotPileUp();
    void strokesArePrintedWhole_data();
    void strokesArePrintedWhole();

private:
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

// A black square in the middle of each PDF page, in points from its top left.
static const QRectF blackSquare(256, 346, 100, 100);

void tst_OvPdfPagePrinter::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvPdfPagePrinter::init()
{
    mEnvironment->reset();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

void tst_OvPdfPagePrinter::unreadablePageIsLeftBlank_data()
{
    QTest::addColumn<QString>("exporter");
    QTest::newRow("plain PDF") << "plain";
    QTest::newRow("annotated PDF") << "annotated";
}

void tst_OvPdfPagePrinter::unreadablePageIsLeftBlank()
{
    QFETCH(QString, exporter);
    const QString pdf = mTemp.filePath(exporter + ".pdf");
    const OvPdfFixture::Page page{QSizeF(612, 792), {blackSquare}, 0};
    QVERIFY(OvPdfFixture::write(pdf, {page, page, page}));
    OvDocumentProxy *document = makeDocument(QString(), exporter, 0, false);
    QVERIFY(document);
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(document, {pdf}), 1);
    QCOMPARE(document->pageCount(), 3);
    // The second page's file is a folder now: no page can be read from it.
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    persistence->sceneCache().removeScene(document, 1);
    const QString pageFile = document->persistencePath() + "/page002.svg";
    QVERIFY(QFile::remove(pageFile));
    QVERIFY(QDir().mkpath(pageFile));
    mEnvironment->board.messages.clear();

    std::unique_ptr<OvExportAdaptor> adaptor;
    if (exporter == "plain")
        adaptor = std::make_unique<OvExportPDF>();
    else
        adaptor = std::make_unique<OvExportFullPDF>();
    const QString target = mTemp.filePath(exporter + "-exported.pdf");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("page 1 of .* cannot be read: left blank"));
    answerSaveDialog(target, [&] { adaptor->exportDocument(document); });
    // A page lost is no success.
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export finished with warnings."));
    QVERIFY(!mEnvironment->board.messages.contains(QStringLiteral("Export successful.")));

    // The page count stays; the unreadable page is blank at the size of the
    // page before it, the others carry their square.
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
    QCOMPARE(run(tool("pdfinfo"), {"-f", "1", "-l", "3", target}, &out), 0);
    const QString info = QString::fromUtf8(out).simplified();
    QVERIFY2(info.contains("Pages: 3"), qPrintable(info));
    QVERIFY2(info.contains("Page 2 size: 612 x 792 pts"), qPrintable(info));
    for (int printed = 1; printed <= 3; ++printed) {
        const QString prefix = mTemp.filePath(QString("%1-%2").arg(exporter).arg(printed));
        QCOMPARE(run(tool("pdftoppm"), {"-r", "72", "-f", QString::number(printed), "-l", QString::number(printed),
                                        "-png", "-singlefile", target, prefix}),
                 0);
        const QImage image(prefix + ".png");
        const int lightness = QColor(image.pixel(blackSquare.center().toPoint())).lightness();
        QVERIFY2(printed == 2 ? lightness == 255 : lightness < 15, qPrintable(QString::number(printed)));
    }

    // The user is told which page.
    OvMessagesDialog *warnings = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<OvMessagesDialog *>(widget))
            warnings = dialog;
    }
    QVERIFY(warnings);
    QCOMPARE(warnings->windowTitle(), QStringLiteral("Warnings during export"));
    QStringList texts;
    for (const QPlainTextEdit *box : warnings->findChildren<QPlainTextEdit *>())
        texts << box->toPlainText();
    QCOMPARE(texts, QStringList({"Page 2 could not be read: it is left blank."}));
    warnings->dispose();
}

// A long document is printed in one go, with no turn of the event loop: the
// pages the print reads for itself are gone by its end, the cache keeps the
// pages it had and no others, and the renderer of the PDF file the pages
// share stays open from one page to the next.
void tst_OvPdfPagePrinter::pagesReadForThePrintDoNotPileUp()
{
    const QString pdf = mTemp.filePath("long.pdf");
    const OvPdfFixture::Page page{QSizeF(612, 792), {blackSquare}, 0};
    QVERIFY(OvPdfFixture::write(pdf, QList<OvPdfFixture::Page>() << page << page << page << page << page << page));
    OvDocumentProxy *document = makeDocument(QString(), "long", 0, false);
    QVERIFY(document);
    QCOMPARE(OvDocumentManager::instance()->addFilesToDocument(document, {pdf}), 1);
    QCOMPARE(document->pageCount(), 6);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    for (const OvSceneCacheID &cached : persistence->sceneCache().recencyOrder())
        persistence->sceneCache().removeScene(cached.documentProxy, cached.pageIndex);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(persistence->sceneCache().isEmpty());
    OvPdfPagePrinter printer(OvGraphicsScene::Image, false);
    QList<QPointer<OvGraphicsScene>> printed;
    QList<QPointer<PDFRenderer>> renderers;
    printer.setBeforePage([&](int, OvGraphicsScene *scene, const QRectF &) {
        printed << scene;
        const auto *item = scene ? qgraphicsitem_cast<OvGraphicsPDFItem *>(scene->backgroundObject()) : nullptr;
        renderers << (item ? item->renderer() : nullptr);
        QVERIFY2(renderers.first(), qPrintable(QString("the renderer of page 1 was closed at page %1")
                                                   .arg(renderers.size())));
    });
    QBuffer file;
    // First with none of the pages cached, then with one.
    QPointer<OvGraphicsScene> cachedBefore;
    for (int cachedPage : {-1, 3}) {
        if (cachedPage >= 0)
            cachedBefore = persistence->loadDocumentScene(document, cachedPage);
        printed.clear();
        renderers.clear();
        file.close();
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(printer.print(document, &file));
        QCOMPARE(printed.size(), 6);
        for (int index = 0; index < 6; ++index) {
            if (index != cachedPage)
                QVERIFY2(!printed.at(index), qPrintable(QString("page %1 stayed in memory").arg(index + 1)));
        }
        QCOMPARE(persistence->sceneCache().size(), cachedPage >= 0 ? 1 : 0);
    }
    QCOMPARE(printed.at(3), cachedBefore);
    QVERIFY(cachedBefore);
    QVERIFY(persistence->isSceneCached(document, 3));

    const QString target = mTemp.filePath("long-printed.pdf");
    QFile out(target);
    QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file.data()) == file.data().size());
    out.close();
    QByteArray info;
    QCOMPARE(run(tool("pdfinfo"), {target}, &info), 0);
    QVERIFY2(QString::fromUtf8(info).simplified().contains("Pages: 6"), info.constData());
}

namespace {

// Strokes of the tool through the page's pen input, as the hand draws them:
// wavy lines of 40 points 3 pixels apart, one under the other.
void draw(OvGraphicsScene *scene, int tool, int strokes, qreal top)
{
    OvTestEnvironment::setTool(0, tool);
    for (int s = 0; s < strokes; ++s) {
        const QPointF start(-150 + 9 * s, top + 25 * s);
        scene->inputDevicePress(start, true, 0, 1.0);
        for (int p = 1; p < 40; ++p)
            scene->inputDeviceMove(start + QPointF(3 * p, 12 * std::sin(p * 0.3)), 1.0, 0, 0);
        scene->inputDeviceRelease(0, 0);
    }
}

// Each page as it was printed before strokes went out whole: every visible
// polygon item of the page by itself, with its own painter state, as the
// page's items paint themselves.
void printPolygonByPolygon(OvDocumentProxy *document, OvGraphicsScene::RenderTarget target, const QString &path)
{
    QPdfWriter writer(path);
    writer.setResolution(OvPrintedPage::printResolution());
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const qreal pointsPerPixel = 72.0 / OvPlatformUtils::meanPhysicalDpi();
    QPainter painter;
    for (int index = 0; index < document->pageCount(); ++index) {
        OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, index);
        scene->makeStrokePolygonItems();
        const QRectF page = OvPrintedPage::pageRect(scene);
        writer.setPageSize(QPageSize(page.size() * pointsPerPixel, QPageSize::Point, QString(), QPageSize::ExactMatch));
        if (painter.isActive())
            writer.newPage();
        else
            QVERIFY(painter.begin(&writer));
        const OvPrintedPage printed(scene, target);
        const qreal scale = writer.width() / page.width();
        const QTransform toPaper = QTransform::fromTranslate(-page.left(), -page.top()) * QTransform::fromScale(scale, scale);
        painter.setRenderHint(QPainter::Antialiasing);
        for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
            if (item->type() != OvGraphicsPolygonItem::Type || !item->isVisible())
                continue;
            painter.save();
            painter.setWorldTransform(item->sceneTransform() * toPaper);
            const QStyleOptionGraphicsItem option;
            item->paint(&painter, &option, nullptr);
            painter.restore();
        }
    }
    QVERIFY(painter.end());
}

// The dark pixels of each page of the PDF file at 72 dpi, drawn into the
// folder, which is made. Without smoothing a pixel is dark when its middle
// is inside ink, however the ink's outline is cut into paths: smoothed,
// the edges of overlapping polygons darken where one path's do not.
QVector<int> darkPixels(const QString &pdf, const QString &folder)
{
    QVector<int> counts;
    if (!QDir().mkpath(folder) || run(tool("pdftoppm"), {"-r", "72", "-aaVector", "no", "-png", pdf, folder + "/page"}) != 0)
        return counts;
    const QStringList pictures = QDir(folder).entryList({"page-*.png"}, QDir::Files, QDir::Name);
    for (const QString &name : pictures) {
        const QImage image(folder + "/" + name);
        int dark = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        counts << dark;
    }
    return counts;
}

// The paths the PDF file's pages fill or stroke, its streams uncompressed.
int paintedPaths(const QString &pdf)
{
    QByteArray text;
    if (run(tool("qpdf"), {"--qdf", "--object-streams=disable", pdf, "-"}, &text) != 0)
        return -1;
    int count = 0;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArray operation = line.mid(line.lastIndexOf(' ') + 1);
        count += operation == "f" || operation == "f*" || operation == "S" || operation == "B" || operation == "B*";
    }
    return count;
}

} // namespace

void tst_OvPdfPagePrinter::strokesArePrintedWhole_data()
{
    QTest::addColumn<int>("target");
    QTest::newRow("plain PDF") << int(OvGraphicsScene::Image);
    QTest::newRow("annotated PDF's overlay") << int(OvGraphicsScene::PdfExport);
}

// Pen strokes go into the file as one path each, yet draw the same ink as
// when each of their polygons was printed by itself: on a page read from its
// file (strokes held as data) and on a page in the cache (strokes of polygon
// items); with translucent ink, strokes cut by the eraser and a stroke
// turned and stretched beside them.
void tst_OvPdfPagePrinter::strokesArePrintedWhole()
{
    QFETCH(int, target);
    OvDocumentProxy *document = makeDocument(QString(), "drawn", 2, false);
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    constexpr int penStrokes = 12;
    for (int index = 0; index < 2; ++index) {
        OvGraphicsScene *scene = persistence->loadDocumentScene(document, index);
        draw(scene, OvStylusTool::Pen, penStrokes, -240);
        draw(scene, OvStylusTool::Marker, 2, 50);
        OvTestEnvironment::setTool(0, OvStylusTool::Eraser);
        scene->inputDevicePress(QPointF(-100, -270), false, 0, 1.0);
        scene->inputDeviceMove(QPointF(-100, 150), 1.0, 0, 0);
        scene->inputDeviceRelease(0, 0);
        // A stroke turned and stretched, as its frame leaves it.
        const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
        const auto stroke = std::find_if(items.begin(), items.end(), [](const QGraphicsItem *item) {
            return item->type() == OvGraphicsStrokesGroup::Type;
        });
        QVERIFY(stroke != items.end());
        (*stroke)->setTransform(QTransform().translate(60, 40).rotate(25).scale(1.6, 0.7));
        scene->setModified(true);
        persistence->persistDocumentScene(document, scene, index);
    }
    mEnvironment->stack.clear();
    // The first page is read from its file for the print.
    persistence->sceneCache().removeScene(document, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QString prefix = mTemp.filePath(QString("whole-%1").arg(target));
    QFile printedFile(prefix + ".pdf");
    QVERIFY(printedFile.open(QIODevice::WriteOnly));
    OvPdfPagePrinter printer(OvGraphicsScene::RenderTarget(target), target == OvGraphicsScene::PdfExport);
    QVERIFY(printer.print(document, &printedFile));
    printedFile.close();
    printPolygonByPolygon(document, OvGraphicsScene::RenderTarget(target), prefix + "-polygons.pdf");

    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", printedFile.fileName()}, &out), 0);
    const QVector<int> printed = darkPixels(printedFile.fileName(), prefix + "-pages");
    const QVector<int> polygons = darkPixels(prefix + "-polygons.pdf", prefix + "-polygons-pages");
    QCOMPARE(printed.size(), 2);
    QCOMPARE(polygons.size(), 2);
    for (int page = 0; page < 2; ++page) {
        QVERIFY2(polygons.at(page) > 1000, qPrintable(QString::number(polygons.at(page))));
        QVERIFY2(std::abs(printed.at(page) - polygons.at(page)) <= polygons.at(page) / 100,
                 qPrintable(QString("page %1: %2 dark pixels printed, %3 polygon by polygon")
                                .arg(page + 1).arg(printed.at(page)).arg(polygons.at(page))));
    }
    // Far fewer paths than polygons: about one for each pen stroke, where
    // each polygon was one (the marker's translucent polygons and what the
    // eraser left are printed one by one still).
    const int printedPaths = paintedPaths(printedFile.fileName());
    const int polygonPaths = paintedPaths(prefix + "-polygons.pdf");
    QVERIFY2(polygonPaths > 2 * 30 * penStrokes, qPrintable(QString::number(polygonPaths)));
    QVERIFY2(printedPaths > 0 && printedPaths < polygonPaths / 3,
             qPrintable(QString("%1 paths printed, %2 polygon by polygon").arg(printedPaths).arg(polygonPaths)));
    // And a smaller file.
    QVERIFY2(printedFile.size() < QFileInfo(prefix + "-polygons.pdf").size() * 3 / 4,
             qPrintable(QString::number(printedFile.size())));
}

QTEST_MAIN(tst_OvPdfPagePrinter)
#include "tst_OvPdfPagePrinter.moc"
