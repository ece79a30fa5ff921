#include <QtTest>

#include "ImportExportFixture.h"
#include "OvPdfFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvPlatformUtils.h"
#include "importexport/OvDocumentManager.h"
#include "importexport/OvExportPDF.h"
#include "scene/OvGraphicsPDFItem.h"

#include <QRegularExpression>

using namespace OvImportExportTest;

// Documents printed into a plain PDF: a PDF page per board page at the
// page's size, everything drawn as the board draws it, read back by
// pdfinfo, pdftoppm, pdfimages and qpdf.
class tst_OvExportPDF : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void namesAndNodes();
    void pagesArePrintedAtTheirSizes();
    void exportShowsItsTextsWhateverTheFlag();
    void failedExportKeepsTheFileAsItWas();

private:
    // Three pages: a dark one with a grid and a red picture, one showing a
    // US Letter PDF page with a black square in its middle, and a wide one.
    OvDocumentProxy *threePages(const QString &name);
    // The page of the printed file as pdftoppm draws it at 72 dpi: one
    // pixel per point.
    QImage printedPage(const QString &pdf, int page);

    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mTemp;
};

// The black squares of the PDF page, in points from its top left corner:
// one in its middle, one at its foot, below what a screen shows of it.
static const QRectF blackSquare(256, 346, 100, 100);
static const QRectF footSquare(276, 712, 60, 60);
static const QRect redPicture(0, 0, 120, 90);
static const QSize widePage(1000, 600);

static bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
}

void tst_OvExportPDF::initTestCase()
{
    mEnvironment.reset(new OvTestEnvironment);
    QVERIFY(mTemp.isValid());
}

void tst_OvExportPDF::init()
{
    mEnvironment->reset();
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
}

OvDocumentProxy *tst_OvExportPDF::threePages(const QString &name)
{
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *document = makeDocument(QString(), name, 1, false);
    if (!document)
        return nullptr;
    OvGraphicsScene *dark = persistence->loadDocumentScene(document, 0);
    dark->setBackground(true, OvPageBackground::Crossed);
    dark->addPixmap(picture(Qt::red, redPicture.size()), nullptr, redPicture.center());
    persistence->persistDocumentScene(document, dark, 0);

    const QString pdf = mTemp.filePath(name + ".pdf");
    if (!OvPdfFixture::write(pdf, {{QSizeF(612, 792), {blackSquare, footSquare}, 0}})
        || OvDocumentManager::instance()->addFilesToDocument(document, {pdf}) != 1)
        return nullptr;

    OvGraphicsScene *wide = persistence->createDocumentSceneAt(document, 2, false);
    wide->setNominalSize(widePage);
    wide->addPixmap(picture(Qt::red, redPicture.size()), nullptr, redPicture.center());
    persistence->persistDocumentScene(document, wide, 2);
    persistence->persistDocumentMetadata(document);
    mEnvironment->board.messages.clear();
    return document;
}

QImage tst_OvExportPDF::printedPage(const QString &pdf, int page)
{
    const QString prefix = mTemp.filePath(QStringLiteral("printed-%1").arg(page));
    if (run(tool("pdftoppm"), {"-r", "72", "-f", QString::number(page), "-l", QString::number(page), "-png",
                               "-singlefile", pdf, prefix})
        != 0)
        return QImage();
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

void tst_OvExportPDF::namesAndNodes()
{
    OvExportPDF exporter;
    QCOMPARE(exporter.displayName(), QStringLiteral("Export to PDF"));
    QCOMPARE(exporter.fileExtension(), QStringLiteral(".pdf"));
    QVERIFY(!exporter.appliesTo(QModelIndex()));
    // Not one of the program's exporters.
    for (OvExportAdaptor *registered : OvDocumentManager::instance()->exportAdaptors())
        QVERIFY(!qobject_cast<OvExportPDF *>(registered));
}

void tst_OvExportPDF::pagesArePrintedAtTheirSizes()
{
    OvDocumentProxy *document = threePages(QStringLiteral("Printed"));
    QVERIFY(document);
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    QList<QSize> nominal;
    for (int index = 0; index < 3; ++index)
        nominal << persistence->loadDocumentScene(document, index)->nominalSize();
    QCOMPARE(nominal.at(2), widePage);

    const QString target = mTemp.filePath("printed.pdf");
    QVERIFY(OvExportPDF::persistsDocument(document, target));
    QCOMPARE(mEnvironment->board.messages,
             QStringList({"Exporting page 1 of 3", "Exporting page 2 of 3", "Exporting page 3 of 3"}));
    QByteArray out;
    QCOMPARE(run(tool("qpdf"), {"--check", target}, &out), 0);

    // Each page at its nominal size in points, scene units being the desktop's pixels.
    QCOMPARE(run(tool("pdfinfo"), {"-f", "1", "-l", "3", target}, &out), 0);
    QVERIFY2(out.contains("Pages:           3"), out.constData());
    const QRegularExpression sizeLine("Page\\s+(\\d+) size:\\s+([0-9.]+) x ([0-9.]+) pts");
    const qreal pointsPerPixel = 72.0 / OvPlatformUtils::meanPhysicalDpi();
    int sizes = 0;
    for (auto match = sizeLine.globalMatch(QString::fromUtf8(out)); match.hasNext(); ++sizes) {
        const QRegularExpressionMatch line = match.next();
        const QSizeF expected = QSizeF(nominal.at(line.captured(1).toInt() - 1)) * pointsPerPixel;
        QVERIFY2(qAbs(line.captured(2).toDouble() - expected.width()) < 1
                     && qAbs(line.captured(3).toDouble() - expected.height()) < 1,
                 qPrintable(line.captured(0) + " against " + QString::number(expected.width()) + " x "
                            + QString::number(expected.height())));
    }
    QCOMPARE(sizes, 3);

    // Each page is printed whole: its nominal rectangle, centred on the
    // scene's origin, fills the paper.
    const auto printedAt = [&](int index, const QPointF &scenePoint) {
        const QSizeF size(nominal.at(index));
        const QPointF topLeft(-size.width() / 2, -size.height() / 2);
        return ((scenePoint - topLeft) * pointsPerPixel).toPoint();
    };

    // The dark page prints light, without its grid; the picture is there.
    const QImage dark = printedPage(target, 1);
    QVERIFY(!dark.isNull());
    int other = 0;
    for (int y = 0; y < dark.height(); ++y) {
        for (int x = 0; x < dark.width(); ++x) {
            const QColor colour(dark.pixel(x, y));
            if (!isRed(colour) && colour.lightness() < 230)
                ++other;
        }
    }
    QVERIFY2(other < dark.width() / 2, qPrintable(QString::number(other)));
    QVERIFY(isRed(dark.pixel(printedAt(0, QPointF(redPicture.center())))));

    // The PDF page is drawn by its renderer, at the file's resolution.
    const QImage pdfPage = printedPage(target, 2);
    OvGraphicsPDFItem *item = static_cast<OvGraphicsPDFItem *>(persistence->loadDocumentScene(document, 1)->backgroundObject());
    const qreal pixelsPerPoint = OvPlatformUtils::meanPhysicalDpi() / 72.0;
    const QPointF squareCentre = item->mapToScene(blackSquare.center() * pixelsPerPoint);
    QVERIFY(QColor(pdfPage.pixel(printedAt(1, squareCentre))).lightness() < 15);
    const QPointF besideSquare = item->mapToScene((blackSquare.topLeft() - QPointF(10, 10)) * pixelsPerPoint);
    QVERIFY(QColor(pdfPage.pixel(printedAt(1, besideSquare))).lightness() > 240);
    // The foot of a page taller than the screen is printed too.
    const QPointF footCentre = item->mapToScene(footSquare.center() * pixelsPerPoint);
    QVERIFY2(!persistence->loadDocumentScene(document, 1)->primaryScreenRect().contains(footCentre),
             "the fixture's foot square must lie outside the screen's rectangle");
    QVERIFY(QColor(pdfPage.pixel(printedAt(1, footCentre))).lightness() < 15);
    QVERIFY(QColor(pdfPage.pixel(footSquare.center().toPoint())).lightness() < 15);
    QCOMPARE(run(tool("pdfimages"), {"-list", "-f", "2", "-l", "2", target}, &out), 0);
    const QRegularExpression imageLine("image\\s+(\\d+)\\s+(\\d+)\\s.*\\s(\\d+)\\s+(\\d+)\\s+\\S+\\s+\\S+\\s*$",
                                       QRegularExpression::MultilineOption);
    const QRegularExpressionMatch image = imageLine.match(QString::fromUtf8(out));
    QVERIFY2(image.hasMatch(), out.constData());
    QVERIFY2(qAbs(image.captured(3).toInt() - 300) <= 2, out.constData());

    const QImage wide = printedPage(target, 3);
    QVERIFY(isRed(wide.pixel(printedAt(2, QPointF(redPicture.center())))));

    // Afterwards each page is as it was.
    OvGraphicsScene *first = persistence->loadDocumentScene(document, 0);
    QVERIFY(first->isDarkBackground());
    QCOMPARE(first->backgroundStyle(), int(OvPageBackground::Crossed));
    QVERIFY(!first->isModified());
}

void tst_OvExportPDF::exportShowsItsTextsWhateverTheFlag()
{
    OvDocumentProxy *document = threePages(QStringLiteral("Shown"));
    QVERIFY(document);
    OvExportPDF exporter;
    exporter.setShowStatusMessages(false);
    const QString target = mTemp.filePath("shown");
    QCOMPARE(answerSaveDialog(target, [&] { exporter.exportDocument(document); }), QStringLiteral("Shown.pdf"));
    QCOMPARE(mEnvironment->board.messages,
             QStringList({"Exporting document...", "Exporting page 1 of 3", "Exporting page 2 of 3",
                          "Exporting page 3 of 3", "Export successful."}));
    QByteArray out;
    QCOMPARE(run(tool("pdfinfo"), {target + ".pdf"}, &out), 0);
    QVERIFY2(out.contains("Pages:           3"), out.constData());

    // A target that cannot be written is a failure the user is told of.
    mEnvironment->board.messages.clear();
    const QString unwritable = mTemp.filePath("no such folder/shown.pdf");
    answerSaveDialog(unwritable, [&] { exporter.exportDocument(document); });
    QCOMPARE(mEnvironment->board.messages.first(), QStringLiteral("Exporting document..."));
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Export failed."));
    QVERIFY(!QFileInfo::exists(unwritable));
}

void tst_OvExportPDF::failedExportKeepsTheFileAsItWas()
{
    const QString target = mTemp.filePath("kept.pdf");
    writeBytes(target, "the user's own file");
    // A document without pages prints nothing: the file stays.
    OvDocumentProxy *empty = makeDocument(QString(), QStringLiteral("Empty"), 0, false);
    QVERIFY(empty);
    QVERIFY(!OvExportPDF::persistsDocument(empty, target));
    QCOMPARE(readBytes(target), QByteArray("the user's own file"));
    QVERIFY(!OvExportPDF::persistsDocument(nullptr, target));
    QCOMPARE(readBytes(target), QByteArray("the user's own file"));
}

QTEST_MAIN(tst_OvExportPDF)
#include "tst_OvExportPDF.moc"
