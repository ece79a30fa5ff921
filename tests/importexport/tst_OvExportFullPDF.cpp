#include <QtTest>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportFullPDF.h"
#include "palettes/OvMessagesDialog.h"
#include "scene/OvGraphicsPDFItem.h"
#include "scene/OvGraphicsPolygonItem.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QRegularExpression>

using namespace OvImportExportTest;

namespace {

const QSizeF letter(612, 792);

// The size pdfinfo gives the page, in points.
QSizeF pageSize(const QByteArray &pdfinfo, int page)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QString("Page\\s+%1 size:\\s+([0-9.]+) x ([0-9.]+) pts").arg(page))
              .match(QString::fromUtf8(pdfinfo));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// The window of warnings an export left open, if any.
OvMessagesDialog *shownWarnings()
{
    OvMessagesDialog *warnings = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<OvMessagesDialog *>(widget))
            warnings = dialog;
    }
    return warnings;
}

bool nearly(const QSizeF &a, const QSizeF &b)
{
    return qAbs(a.width() - b.width()) < 1 && qAbs(a.height() - b.height()) < 1;
}
// In points from the top left corner of the base page.
const QRectF blackSquare(100, 100, 100, 100);

bool isRed(QRgb pixel)
{
    const QColor c(pixel);
    return c.red() > 180 && c.green() < 90 && c.blue() < 90;
}

// Base pages as the toolkit's PDF writer makes them, version 1.4: the text
// "BASE-PAGE-n" and the black square on each.
bool writeBase(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(letter, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        painter.fillRect(blackSquare, Qt::black);
        painter.setFont(QFont("DejaVu Sans", 16));
        painter.drawText(QPointF(100, 300), QString("BASE-PAGE-%1").arg(page));
    }
    return painter.end();
}

// Rewrites a file with qpdf (a damaged one is repaired); its warnings end
// in code 3.
QString qpdf(const QStringList &arguments)
{
    QByteArray out;
    const int code = run(tool("qpdf"), arguments, &out);
    return code == 0 || code == 3 ? QString() : QString::fromUtf8(out);
}

// A letter page cropped to (36, 36, 576, 756) with the black square and a
// link over it, written by hand.
QByteArray croppedBaseWithLink()
{
    const QByteArray content = "0 0 0 rg 136 556 100 100 re f\n0 0 1 rg 36 736 540 20 re f\n";
    return OvPdfFixture::fileOfObjects(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"},
         {2, "<< /Type /Pages /Kids [4 0 R] /Count 1 >>"},
         {3, "<< /Producer (test fixture) >>"},
         {4, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /CropBox [36 36 576 756] /Contents 5 0 R "
             "/Resources << >> /Annots [6 0 R] >>"},
         {5, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream"},
         {6, "<< /Type /Annot /Subtype /Link /Rect [136 556 236 656] /Border [0 0 1] "
             "/A << /S /URI /URI (http://127.0.0.1/) >> >>"}},
        "/Root 1 0 R /Info 3 0 R");
}

// A letter page as other writers make it: the black square and
// "BASE-TEXT" in Helvetica, written object by object in the way the variant
// names (white space inside references, attributes inherited from the page
// tree, a /Length held by another object).
QByteArray otherWriterBase(const QString &variant)
{
    QByteArray content = "0 0 0 rg 100 592 100 100 re f\nBT /F1 24 Tf 100 400 Td (BASE-TEXT) Tj ET\n";
    if (variant == "indirect length")
        content.prepend("% the word endstream in the data\n");
    const QByteArray resources = "/Resources << /Font << /F1 5 0 R >> >>";
    const bool inherited = variant == "inherited resources";
    QByteArray contents = "/Contents 4 0 R";
    QByteArray pageResources = inherited ? QByteArray() : resources;
    if (variant == "newline") {
        contents = "/Contents 4\n0 R";
        pageResources = "/Resources << /Font << /F1 5\n0 R >> >>";
    } else if (variant == "tab and comment") {
        contents = "/Contents 4\t0 R";
        pageResources = "/Resources << /Font << /F1 5 % the font\n0 R >> >>";
    }
    QByteArray length = QByteArray::number(content.size());
    if (variant == "indirect length")
        length = "6 0 R";
    else if (variant == "wrong length")
        length = QByteArray::number(content.size() - 10);
    QMap<int, QByteArray> objects{
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [3 0 R] /Count 1" + QByteArray(variant == "inherited rotate" ? " /Rotate 90" : "")
                + (inherited ? " " + resources : QByteArray()) + " >>"},
        {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + contents + " " + pageResources + " >>"},
        {4, "<< /Length " + length + " >>\nstream\n" + content + "endstream"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
        {6, QByteArray::number(content.size())}};
    return OvPdfFixture::fileOfObjects(objects, "/Root 1 0 R");
}


// A letter page whose words are all in its form: a text field whose
// widget hangs under its field in the field tree, a field shown only
// through the form's defaults (/DR, /DA, /NeedAppearances) and a push
// button with its caption, written as form writers write them; the
// variant names how the widgets' appearance streams find their font.
QByteArray formBase(const QString &variant)
{
    const bool ownResources = variant == "appearance fonts";
    const QByteArray fontResources = "/Resources << /Font << /Helv 5 0 R >> >>";
    const auto appearance = [&](const QByteArray &content, int width) {
        return "<< /Type /XObject /Subtype /Form /BBox [0 0 " + QByteArray::number(width) + " 30] "
               + (ownResources ? fontResources : QByteArray()) + " /Length "
               + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream";
    };
    const QByteArray nameShown = "/Tx BMC q BT /Helv 14 Tf 0 g 4 8 Td (Pupil Hello field) Tj ET Q EMC\n";
    const QByteArray buttonShown = "q 0.8 g 0 0 160 30 re f Q q BT /Helv 14 Tf 0 g 10 8 Td (Submit answers) Tj ET Q\n";
    return OvPdfFixture::fileOfObjects(
        {{1, "<< /Type /Catalog /Pages 2 0 R /AcroForm 4 0 R >>"},
         {2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"},
         {3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 6 0 R /Resources << >> "
             "/Annots [8 0 R 10 0 R 11 0 R] >>"},
         {4, "<< /Fields [7 0 R 10 0 R 11 0 R] /DR << /Font << /Helv 5 0 R >> >> /DA (/Helv 0 Tf 0 g) "
             "/NeedAppearances true >>"},
         {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
         {6, "<< /Length 0 >>\nstream\nendstream"},
         {7, "<< /FT /Tx /T (pupil) /V (Pupil Hello field) /DA (/Helv 14 Tf 0 g) /Kids [8 0 R] >>"},
         {8, "<< /Type /Annot /Subtype /Widget /Parent 7 0 R /P 3 0 R /Rect [100 600 400 630] /F 4 "
             "/AP << /N 9 0 R >> >>"},
         {9, appearance(nameShown, 300)},
         {10, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (class) /V (Classroom Seven) /DA (/Helv 14 Tf 0 g) "
              "/P 3 0 R /Rect [100 500 400 530] /F 4 >>"},
         {11, "<< /Type /Annot /Subtype /Widget /FT /Btn /Ff 65536 /T (send) /P 3 0 R /Rect [100 400 260 430] "
              "/F 4 /MK << /CA (Submit answers) /BG [0.8] >> /DA (/Helv 14 Tf 0 g) /AP << /N 12 0 R >> >>"},
         {12, appearance(buttonShown, 160)}},
        "/Root 1 0 R");
}

} // namespace

// Documents exported as PDF files whose pages keep their PDF pages as
// vectors, the board's drawing laid over them, judged by qpdf and
// poppler's tools.
class tst_OvExportFullPDF : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void namesAndPaths_data();
    void namesAndPaths();
    void strokeOverTheBasePage();
    void mergedPageLooksLikeTheBoard_data();
    void mergedPageLooksLikeTheBoard();
    void drawnAndRepeatedPages();
    void basesOfOtherWriters_data();
    void basesOfOtherWriters();
    void formFieldsStayOnThePage_data();
    void formFieldsStayOnThePage();
    void refusedBasesGiveThePlainPdf_data();
    void refusedBasesGiveThePlainPdf();
    void overlayAndTargets();
    void killedExportLeavesNothingBeside();
    // The child the test above kills; skipped in any other run.
    void exportUntilKilled();

private:
    // A new document of the pages of the PDF file.
    OvDocumentProxy *importedDocument(const QString &name, const QString &pdf);
    // A red stroke on the page from a to b, in points of its PDF page from
    // its top left corner.
    QLineF drawStroke(OvGraphicsScene *scene, const QPointF &a, const QPointF &b);
    // Where the print puts a scene point, in points from the page's top left.
    QPoint printedAt(OvGraphicsScene *scene, const QPointF &scenePoint) const;
    QImage printedPage(const QString &pdf, int page);
    // The page as the board draws it, one pixel per point.
    QImage boardRendering(OvGraphicsScene *scene) const;
    QString text(const QString &pdf, int page = 0);
    // "" when at most 1 % of the PDF page's pixels differ from the page as
    // the board draws it; else how much, both pictures saved beside.
    QString differenceFromBoard(OvGraphicsScene *scene, const QString &pdf, int page, const QString &name);
    QString path(const QString &name) const { return mTemp.filePath(name); }

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
    qreal mPointsPerPixel = 1;
};

void tst_OvExportFullPDF::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
    mPointsPerPixel = 72.0 / OvPlatformUtils::meanPhysicalDpi();
}

void tst_OvExportFullPDF::init()
{
    mEnvironment->reset();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

OvDocumentProxy *tst_OvExportFullPDF::importedDocument(const QString &name, const QString &pdf)
{
    OvDocumentProxy *document = makeDocument(QString(), name, 0, false);
    if (!document || OvDocumentManager::instance()->addFilesToDocument(document, {pdf}) != 1)
        return nullptr;
    mEnvironment->board.messages.clear();
    return document;
}

QLineF tst_OvExportFullPDF::drawStroke(OvGraphicsScene *scene, const QPointF &a, const QPointF &b)
{
    const auto *page = qgraphicsitem_cast<OvGraphicsPDFItem *>(scene->backgroundObject());
    const qreal pixelsPerPoint = 1 / mPointsPerPixel;
    const QLineF line(page->mapToScene(a * pixelsPerPoint), page->mapToScene(b * pixelsPerPoint));
    auto *stroke = new OvGraphicsPolygonItem(line, 8 * pixelsPerPoint);
    stroke->setColor(Qt::red);
    stroke->setColorOnLightBackground(Qt::red);
    stroke->setColorOnDarkBackground(Qt::red);
    scene->addItem(stroke, true);
    return line;
}

QPoint tst_OvExportFullPDF::printedAt(OvGraphicsScene *scene, const QPointF &scenePoint) const
{
    const QPointF corner(-scene->nominalSize().width() / 2.0, -scene->nominalSize().height() / 2.0);
    return ((scenePoint - corner) * mPointsPerPixel).toPoint();
}

QImage tst_OvExportFullPDF::printedPage(const QString &pdf, int page)
{
    const QString prefix = path(QStringLiteral("printed-%1").arg(page));
    QFile::remove(prefix + ".png");
    if (run(tool("pdftoppm"), {"-r", "72", "-f", QString::number(page), "-l", QString::number(page), "-png",
                               "-singlefile", pdf, prefix})
        != 0)
        return QImage();
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

QImage tst_OvExportFullPDF::boardRendering(OvGraphicsScene *scene) const
{
    const QSizeF page(scene->nominalSize());
    QImage image((page * mPointsPerPixel).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene->render(&painter, QRectF(image.rect()), QRectF(QPointF(-page.width() / 2, -page.height() / 2), page),
                  Qt::KeepAspectRatio);
    painter.end();
    return image;
}

QString tst_OvExportFullPDF::text(const QString &pdf, int page)
{
    QByteArray out;
    QStringList arguments;
    if (page > 0)
        arguments << "-f" << QString::number(page) << "-l" << QString::number(page);
    run(tool("pdftotext"), arguments + QStringList{pdf, "-"}, &out);
    return QString::fromUtf8(out);
}

QString tst_OvExportFullPDF::differenceFromBoard(OvGraphicsScene *scene, const QString &pdf, int page,
                                                 const QString &name)
{
    const QImage merged = printedPage(pdf, page);
    const QImage board = boardRendering(scene);
    if (merged.size() != board.size())
        return QString("page %1 is %2x%3 pixels, the board's %4x%5")
            .arg(page)
            .arg(merged.width())
            .arg(merged.height())
            .arg(board.width())
            .arg(board.height());
    int differing = 0;
    for (int y = 0; y < board.height(); ++y) {
        for (int x = 0; x < board.width(); ++x) {
            const QColor a(merged.pixel(x, y));
            const QColor b(board.pixel(x, y));
            if (qAbs(a.red() - b.red()) > 64 || qAbs(a.green() - b.green()) > 64 || qAbs(a.blue() - b.blue()) > 64)
                ++differing;
        }
    }
    if (differing <= board.width() * board.height() / 100)
        return QString();
    merged.save(path(name + "-merged.png"));
    board.save(path(name + "-board.png"));
    return QString("page %1: %2 of %3 pixels differ").arg(page).arg(differing).arg(board.width() * board.height());
}

void tst_OvExportFullPDF::namesAndPaths_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("overlay");
    QTest::newRow("plain") << "/a/out.pdf" << "/a/out_overlay.pdf";
    QTest::newRow("folder named like a PDF") << "/a.pdf.dir/out.pdf" << "/a.pdf.dir/out_overlay.pdf";
    QTest::newRow("name with .pdf inside") << "/a/x.pdf.pdf" << "/a/x.pdf_overlay.pdf";
    QTest::newRow("other suffix") << "/a/out.PDF" << "/a/out.PDF_overlay.pdf";
}

void tst_OvExportFullPDF::namesAndPaths()
{
    QFETCH(QString, target);
    QFETCH(QString, overlay);
    QCOMPARE(OvExportFullPDF::overlayPathFor(target), overlay);
    OvExportFullPDF exporter;
    QCOMPARE(exporter.displayName(), QStringLiteral("Export to PDF"));
    QCOMPARE(exporter.fileExtension(), QStringLiteral(".pdf"));
    QVERIFY(!exporter.appliesTo(QModelIndex()));
}

// A stroke drawn over page 1 of an imported PDF 1.4 file lies over the
// base page, whose text and drawing stay vectors.
void tst_OvExportFullPDF::strokeOverTheBasePage()
{
    const QString base = path("base14.pdf");
    QVERIFY(writeBase(base, 2));
    OvDocumentProxy *document = importedDocument("Stroked", base);
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvGraphicsScene *first = persistence->loadDocumentScene(document, 0);
    const QLineF stroke = drawStroke(first, QPointF(80, 150), QPointF(400, 150));
    persistence->persistDocumentScene(document, first, 0);

    OvExportFullPDF exporter;
    const QString target = path("stroked");
    QCOMPARE(answerSaveDialog(target, [&] { exporter.exportDocument(document); }), QStringLiteral("Stroked.pdf"));
    QCOMPARE(mEnvironment->board.messages, QStringList({"Exporting document...", "Export successful."}));
    const QString exported = target + ".pdf";
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", exported}, &out), 0);
    QVERIFY2(out.contains("No syntax or stream encoding errors"), out.constData());
    QCOMPARE(run(tool("pdfinfo"), {"-f", "1", "-l", "2", exported}, &out), 0);
    const QString info = QString::fromUtf8(out).simplified();
    QVERIFY2(info.contains("PDF version: 1.4") && info.contains("Pages: 2"), qPrintable(info));
    // The board page's size, which is its PDF page's.
    const QSizeF size = QSizeF(first->nominalSize()) * mPointsPerPixel;
    QVERIFY2(nearly(pageSize(out, 1), size) && nearly(pageSize(out, 2), size), qPrintable(info));
    QVERIFY(nearly(size, letter));
    QVERIFY2(text(exported, 1).contains("BASE-PAGE-1"), qPrintable(text(exported, 1)));
    // Nothing of the page is a picture: the base is not printed into the
    // overlay, and the stroke is a vector shape.
    QCOMPARE(run(tool("pdfimages"), {"-list", exported}, &out), 0);
    QCOMPARE(QString::fromUtf8(out).trimmed().split('\n').size(), 2);
    QVERIFY2(text(exported, 2).contains("BASE-PAGE-2"), qPrintable(text(exported, 2)));

    const QImage page = printedPage(exported, 1);
    QVERIFY(!page.isNull());
    QVERIFY(isRed(page.pixel(printedAt(first, stroke.center()))));
    QVERIFY(isRed(page.pixel(printedAt(first, stroke.pointAt(0.1)))));
    // The square of the base page around it, and white beside.
    QCOMPARE(QColor(page.pixel(150, 120)).lightness(), 0);
    QCOMPARE(QColor(page.pixel(150, 180)).lightness(), 0);
    QCOMPARE(QColor(page.pixel(50, 50)).lightness(), 255);
    // No overlay left beside the export.
    QVERIFY(!QFileInfo::exists(target + "_overlay.pdf"));
}

void tst_OvExportFullPDF::mergedPageLooksLikeTheBoard_data()
{
    QTest::addColumn<QString>("variant");
    QTest::newRow("turned by qpdf --rotate=+90") << "rotated";
    QTest::newRow("crop box at (36, 36) with a link") << "cropped";
}

// The merged page as poppler draws it is the page the board showed, the
// stroke where it was drawn.
void tst_OvExportFullPDF::mergedPageLooksLikeTheBoard()
{
    QFETCH(QString, variant);
    const QString written = path(variant + "-written.pdf");
    const QString base = path(variant + ".pdf");
    if (variant == "rotated") {
        QVERIFY(OvPdfFixture::write(written, {{letter, {blackSquare, QRectF(0, 0, 612, 20)}, 0}}));
        const QString error = qpdf({"--object-streams=disable", "--force-version=1.4", "--rotate=+90", written, base});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    } else {
        writeBytes(written, croppedBaseWithLink());
        const QString error = qpdf({"--object-streams=disable", "--force-version=1.4", written, base});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    OvDocumentProxy *document = importedDocument(variant, base);
    QVERIFY(document);
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    drawStroke(scene, QPointF(60, 60), QPointF(300, 400));

    const QString target = path(variant + "-exported.pdf");
    OvExportFullPDF exporter;
    QVERIFY(exporter.exportDocumentToFile(document, target));
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
    const QString difference = differenceFromBoard(scene, target, 1, variant);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    if (variant != "cropped")
        return;
    // The link stays on the page, moved by the crop box's corner.
    QCOMPARE(run(tool("qpdf"), {"--json", "--json-key=pages", "--json-key=qpdf", target}, &out), 0);
    const QJsonObject json = QJsonDocument::fromJson(out).object();
    const QJsonObject objects = json.value("qpdf").toArray().at(1).toObject();
    const auto dictionary = [&](const QString &reference) {
        return objects.value("obj:" + reference).toObject().value("value").toObject();
    };
    const QString page = json.value("pages").toArray().at(0).toObject().value("object").toString();
    const QJsonArray annotations = dictionary(page).value("/Annots").toArray();
    QCOMPARE(annotations.size(), 1);
    const QJsonObject link = dictionary(annotations.at(0).toString());
    QCOMPARE(link.value("/Subtype").toString(), QStringLiteral("/Link"));
    const QJsonArray rect = link.value("/Rect").toArray();
    QCOMPARE(rect.size(), 4);
    const QList<double> expected{100, 520, 200, 620};
    for (int i = 0; i < 4; ++i)
        QVERIFY2(qAbs(rect.at(i).toDouble() - expected.at(i)) < 1.5, qPrintable(QJsonDocument(rect).toJson()));
}

// Drawn pages carry their print alone at their own size; two board pages
// showing page 3 of one PDF both carry it.
void tst_OvExportFullPDF::drawnAndRepeatedPages()
{
    const QString base = path("three.pdf");
    QVERIFY(writeBase(base, 3));
    OvDocumentProxy *document = importedDocument("Mixed", base);
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // Page 3 shown a second time, and a drawn page with a picture.
    persistence->duplicateDocumentScene(document, 2);
    OvGraphicsScene *drawn = persistence->createDocumentSceneAt(document, 4, false);
    drawn->setNominalSize(QSize(1000, 600));
    drawn->setBackground(true, OvPageBackground::Crossed);
    drawn->addPixmap(picture(Qt::red, QSize(120, 90)), nullptr, QPointF(0, 0));
    persistence->persistDocumentScene(document, drawn, 4);
    QCOMPARE(document->pageCount(), 5);

    const QString target = path("mixed.pdf");
    OvExportFullPDF exporter;
    QVERIFY(exporter.exportDocumentToFile(document, target));
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
    QCOMPARE(run(tool("pdfinfo"), {"-f", "5", "-l", "5", target}, &out), 0);
    QVERIFY2(nearly(pageSize(out, 5), QSizeF(1000, 600) * mPointsPerPixel), out.constData());
    QVERIFY(text(target, 3).contains("BASE-PAGE-3"));
    QVERIFY(text(target, 4).contains("BASE-PAGE-3"));
    QVERIFY(!text(target, 5).contains("BASE-PAGE"));
    const QImage page = printedPage(target, 5);
    QVERIFY(isRed(page.pixel(printedAt(drawn, QPointF(0, 0)))));
    // Printed light, and dark again on the board with its grid.
    QCOMPARE(QColor(page.pixel(10, 10)).lightness(), 255);
    QVERIFY(drawn->isDarkBackground());
    QCOMPARE(drawn->backgroundStyle(), int(OvPageBackground::Crossed));
}

void tst_OvExportFullPDF::basesOfOtherWriters_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("shownTwice");
    QTest::addColumn<bool>("merged");
    QTest::newRow("/Rotate on the page tree") << "inherited rotate" << false << true;
    QTest::newRow("references split by a newline") << "newline" << false << true;
    QTest::newRow("references split by a tab and a comment") << "tab and comment" << false << true;
    QTest::newRow("indirect /Length, endstream in the data") << "indirect length" << false << true;
    QTest::newRow("/Resources on the page tree") << "inherited resources" << false << true;
    QTest::newRow("/Resources on the page tree, page shown twice") << "inherited resources" << true << true;
    // What the merge library cannot read as its reader would is refused:
    // the plain PDF, never a merged page without its base.
    QTest::newRow("a /Length its data does not end at") << "wrong length" << false << false;
}

// Bases written the ways other tools write them export with their text as
// text and their drawing in place, or as the plain PDF; never as a merged
// file that lost its base.
void tst_OvExportFullPDF::basesOfOtherWriters()
{
    QFETCH(QString, variant);
    QFETCH(bool, shownTwice);
    QFETCH(bool, merged);
    const QString base = path(QString("%1-%2.pdf").arg(variant).arg(shownTwice));
    writeBytes(base, otherWriterBase(variant));
    QByteArray out;
    // Files their readers read: sound, or with a length qpdf mends.
    QCOMPARE(run(tool("qpdf"), {"--check", base}, &out), merged ? 0 : 3);
    QVERIFY2(text(base, 1).contains("BASE-TEXT"), qPrintable(text(base, 1)));
    OvDocumentProxy *document = importedDocument(variant, base);
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    if (shownTwice)
        persistence->duplicateDocumentScene(document, 0);
    OvGraphicsScene *scene = persistence->loadDocumentScene(document, 0);
    drawStroke(scene, QPointF(60, 60), QPointF(300, 400));
    persistence->persistDocumentScene(document, scene, 0);

    const QString target = path(QString("%1-%2-exported.pdf").arg(variant).arg(shownTwice));
    if (!merged)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PdfMerger failed to merge documents to .+"));
    OvExportFullPDF exporter;
    QVERIFY(exporter.exportDocumentToFile(document, target));
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
    QVERIFY2(out.contains("No syntax or stream encoding errors"), out.constData());
    for (int page = 1; page <= (shownTwice ? 2 : 1); ++page) {
        // Merged, the text stays text; the plain PDF draws it as pixels.
        QCOMPARE(text(target, page).contains("BASE-TEXT"), merged);
        OvGraphicsScene *shown = persistence->loadDocumentScene(document, page - 1);
        const QString difference = differenceFromBoard(shown, target, page, QString("%1-%2").arg(variant).arg(page));
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }
}

void tst_OvExportFullPDF::formFieldsStayOnThePage_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<bool>("merged");
    QTest::newRow("appearance fonts") << "appearance fonts" << true;
    QTest::newRow("form fonts") << "form fonts" << true;
    // A base the merge library refuses: the page is printed as a picture.
    QTest::newRow("owner password") << "form fonts" << false;
}

// The words of a form's fields are on the exported page as on the base
// page: as text where the base page is merged, drawn where it is printed.
void tst_OvExportFullPDF::formFieldsStayOnThePage()
{
    QFETCH(QString, variant);
    QFETCH(bool, merged);
    const QString name = QString("form-%1").arg(qHash(QString(QTest::currentDataTag())));
    const QString base = path(name + ".pdf");
    writeBytes(base, formBase(variant));
    if (!merged) {
        const QString written = path(name + "-written.pdf");
        QVERIFY(QFile::rename(base, written));
        const QString error = qpdf({"--encrypt", "", "owner", "256", "--", written, base});
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", base}, &out), 0);
    const QStringList words{"Pupil", "Hello", "field", "Classroom", "Seven", "Submit", "answers"};
    for (const QString &word : words)
        QVERIFY2(text(base, 1).contains(word), qPrintable(word + ": " + text(base, 1)));
    OvDocumentProxy *document = importedDocument("Form", base);
    QVERIFY(document);
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    drawStroke(scene, QPointF(60, 60), QPointF(300, 60));
    OvPersistenceManager::instance()->persistDocumentScene(document, scene, 0);

    const QString target = path(name + "-exported.pdf");
    if (!merged)
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PdfMerger failed to merge documents to .+"));
    OvExportFullPDF exporter;
    answerSaveDialog(target, [&] { exporter.exportDocument(document); });
    if (merged) {
        QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export successful."));
    } else {
        // The pictures are named among the warnings (see the test below).
        QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export finished with warnings."));
        QVERIFY(shownWarnings());
        shownWarnings()->dispose();
    }
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
    QVERIFY2(out.contains("No syntax or stream encoding errors"), out.constData());
    const QString exported = text(target, 1);
    for (const QString &word : words)
        QVERIFY2(exported.contains(word) == merged, qPrintable(word + ": " + exported));
    // Each field's words are drawn inside its rectangle (in points from the
    // page's top left corner).
    const QImage page = printedPage(target, 1);
    QVERIFY(!page.isNull());
    for (const QRect &field : {QRect(100, 162, 300, 30), QRect(100, 262, 300, 30), QRect(100, 362, 160, 30)}) {
        int dark = 0;
        for (int y = field.top(); y <= field.bottom(); ++y) {
            for (int x = field.left(); x <= field.right(); ++x)
                dark += qGray(page.pixel(x, y)) < 96;
        }
        QVERIFY2(dark > 50, qPrintable(QString("%1 dark pixels in the field at %2, %3")
                                           .arg(dark)
                                           .arg(field.x())
                                           .arg(field.y())));
    }
}

void tst_OvExportFullPDF::refusedBasesGiveThePlainPdf_data()
{
    QTest::addColumn<QStringList>("rewrite");
    QTest::newRow("owner password only") << QStringList{"--encrypt", "", "owner", "256", "--"};
    QTest::newRow("1.5 with object streams") << QStringList{"--object-streams=generate"};
}

// Bases the merge library does not read end in the plain PDF at the target.
void tst_OvExportFullPDF::refusedBasesGiveThePlainPdf()
{
    QFETCH(QStringList, rewrite);
    const QString written = path("refused-written.pdf");
    const QString base = path("refused.pdf");
    QVERIFY(writeBase(written, 1));
    QFile::remove(base);
    const QString error = qpdf(rewrite + QStringList{written, base});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    OvDocumentProxy *document = importedDocument("Refused", base);
    QVERIFY(document);
    OvGraphicsScene *scene = OvPersistenceManager::instance()->loadDocumentScene(document, 0);
    drawStroke(scene, QPointF(80, 150), QPointF(400, 150));

    // A target of its own: the save dialog would ask before replacing one.
    const QString target = path(QString("refused-%1.pdf").arg(qHash(QString(QTest::currentDataTag()))));
    QTest::ignoreMessage(QtDebugMsg,
                         QRegularExpression("^PdfMerger failed to merge documents to "
                                            + QRegularExpression::escape(target) + " - Exception : .+"));
    OvExportFullPDF exporter;
    answerSaveDialog(target, [&] { exporter.exportDocument(document); });
    // The user is told the pages are pictures now, in the warnings' window.
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export finished with warnings."));
    OvMessagesDialog *warnings = shownWarnings();
    QVERIFY(warnings);
    const QList<QPlainTextEdit *> boxes = warnings->findChildren<QPlainTextEdit *>();
    QVERIFY(!boxes.isEmpty());
    QVERIFY2(boxes.first()->toPlainText().contains("exported as pictures"), qPrintable(boxes.first()->toPlainText()));
    warnings->dispose();
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);
    QVERIFY(!text(target).contains("BASE-PAGE"));
    // Still the page with its stroke, drawn by the renderer.
    const QImage page = printedPage(target, 1);
    QVERIFY(!page.isNull());
    QVERIFY(!QFileInfo::exists(OvExportFullPDF::overlayPathFor(target)));
}

void tst_OvExportFullPDF::overlayAndTargets()
{
    const QString base = path("kept.pdf");
    QVERIFY(writeBase(base, 1));
    OvDocumentProxy *document = importedDocument("Targets", base);
    QVERIFY(document);
    // A document made elsewhere may keep its copy as "{uuid}.PDF".
    const QDir objects(document->persistencePath() + "/objects");
    const QStringList copies = objects.entryList({"*.pdf"}, QDir::Files);
    QCOMPARE(copies.size(), 1);
    const QString upper = copies.first().chopped(4) + ".PDF";
    QVERIFY(QFile::rename(objects.filePath(copies.first()), objects.filePath(upper)));
    QCOMPARE(OvExportFullPDF::basePdfPath(document->persistencePath(), QUuid(copies.first().chopped(4))),
             objects.filePath(upper));
    OvExportFullPDF exporter;

    // The user's own "out_overlay.pdf" beside the target is never touched;
    // the export leaves nothing of its overlay there.
    const QString folder = path("x.pdf.dir");
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/out.pdf";
    const QString users = folder + "/out_overlay.pdf";
    writeBytes(users, "the user's own file");
    QVERIFY(exporter.exportDocumentToFile(document, target));
    QVERIFY(text(target).contains("BASE-PAGE-1"));
    QCOMPARE(readBytes(users), QByteArray("the user's own file"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"out.pdf", "out_overlay.pdf"}));
    // Verbose: a copy of the overlay stays beside the target, under a name
    // no file had.
    mEnvironment->board.verbose = true;
    QVERIFY(exporter.exportDocumentToFile(document, target));
    mEnvironment->board.verbose = false;
    QCOMPARE(readBytes(users), QByteArray("the user's own file"));
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList({"out.pdf", "out_overlay-1.pdf", "out_overlay.pdf"}));
    QByteArray overlayInfo;
    QCOMPARE(run(tool("pdfinfo"), {folder + "/out_overlay-1.pdf"}, &overlayInfo), 0);
    QVERIFY(!text(folder + "/out_overlay-1.pdf").contains("BASE-PAGE-1"));

    // An unwritable target fails, and says so.
    mEnvironment->board.messages.clear();
    const QString unwritable = path("no such folder/out.pdf");
    answerSaveDialog(unwritable, [&] { exporter.exportDocument(document); });
    QCOMPARE(mEnvironment->board.messages, QStringList({"Exporting document...", "Export failed."}));
    QVERIFY(!QFileInfo::exists(unwritable));

    // A document without PDF pages: its print is the export.
    OvDocumentProxy *drawn = makeDocument(QString(), "Drawn", 2, true);
    QVERIFY(drawn);
    const QString printed = path("drawn.pdf");
    QVERIFY(exporter.exportDocumentToFile(drawn, printed));
    QByteArray out;
    QCOMPARE(run(tool("pdfinfo"), {printed}, &out), 0);
    QVERIFY2(QString::fromUtf8(out).simplified().contains("Pages: 2"), out.constData());
    QVERIFY(!QFileInfo::exists(path("drawn_overlay.pdf")));
}

// An export ended by SIGKILL at any moment leaves nothing beside the
// target: the old file, or the whole new one, and no overlay or part.
void tst_OvExportFullPDF::killedExportLeavesNothingBeside()
{
    const QString folder = path("killed");
    QVERIFY(QDir().mkpath(folder));
    const QString target = folder + "/out.pdf";
    for (int delay : {0, 40, 120, 300, 600, 1000}) {
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("OV_EXPORT_UNTIL_KILLED", target);
        for (const char *variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.insert(variable, home.filePath(variable));
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"exportUntilKilled"});
        QVERIFY(child.waitForStarted());
        // Killed once its document is made, at some point of an export.
        QByteArray output;
        while (!output.contains("EXPORTING") && child.waitForReadyRead(60000))
            output += child.readAll();
        QVERIFY2(output.contains("EXPORTING"), output.constData());
        QTest::qWait(delay);
        child.kill();
        QVERIFY(child.waitForFinished());
        // A file is linked under a name of its own only once it is whole and
        // synced, and renamed over the target right after; a kill between those
        // two calls leaves that whole copy beside the target, never a part.
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        QStringList partsOrCopies = left;
        partsOrCopies.removeAll("out.pdf");
        QVERIFY2(partsOrCopies.size() <= 1, qPrintable(left.join(", ")));
        for (const QString &name : left) {
            QVERIFY2(name == "out.pdf" || QRegularExpression("^out\\.pdf\\.[A-Za-z0-9]{6}$").match(name).hasMatch(),
                     qPrintable(name));
            QByteArray out;
            QCOMPARE(run(tool("qpdf"), {"--check", QDir(folder).filePath(name)}, &out), 0);
            if (name != "out.pdf")
                QVERIFY(QFile::remove(QDir(folder).filePath(name)));
        }
    }
}

void tst_OvExportFullPDF::exportUntilKilled()
{
    const QString target = qEnvironmentVariable("OV_EXPORT_UNTIL_KILLED");
    if (target.isEmpty())
        QSKIP("run by killedExportLeavesNothingBeside");
    const QString base = path("until-killed.pdf");
    QVERIFY(writeBase(base, 6));
    OvDocumentProxy *document = importedDocument("Killed", base);
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    for (int index = 0; index < document->pageCount(); ++index)
        drawStroke(persistence->loadDocumentScene(document, index), QPointF(60, 60), QPointF(300, 400 + index));
    OvExportFullPDF exporter;
    for (;;) {
        std::fputs("EXPORTING\n", stdout);
        std::fflush(stdout);
        QVERIFY(exporter.exportDocumentToFile(document, target));
    }
}

QTEST_MAIN(tst_OvExportFullPDF)
#include "tst_OvExportFullPDF.moc"
