/*
 * Drives the PDF merger over small files made for the purpose and judges the results with qpdf and
 * poppler's tools. The first two tests work on transformation lists alone and touch no file. The
 * tests of whole merges write a base and an overlay into a temporary folder, describe the wanted
 * pages, and pass both through mergeFiles, which loads, merges, saves and checks in that order.
 * They then read the merged file back as rendered pixels, extracted text or the JSON of its
 * objects. The merger keeps state between calls: loaded documents serve later merges, and merged
 * pages serve later saves and checks.
 */
#include "CapturedOutput.h"
#include "PdfBuilder.h"
#include "PdfFixtures.h"

#include "pdf/merge_lib/Exception.h"
#include "pdf/merge_lib/PageMergeDescription.h"
#include "pdf/merge_lib/PdfMerger.h"
#include "pdf/merge_lib/Rotation.h"
#include "pdf/merge_lib/Scaling.h"
#include "pdf/merge_lib/TransformationDescription.h"
#include "pdf/merge_lib/Translation.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace merge_lib;

namespace {

// A transformation as the table below writes it: "S(0.5)", "R(270)", "T(10,20)".
QString describe(const Transformation *transformation)
{
    // The subclass is found by trying the casts in turn. Numbers go through QString::arg, which
    // drops trailing zeros, so a scale of 2.0 reads "S(2)" and 0.5 reads "S(0.5)"; expected
    // strings must be written that way.
    if (const auto *r = dynamic_cast<const Rotation *>(transformation))
        return QString("R(%1)").arg(r->getAngle());
    if (const auto *s = dynamic_cast<const Scaling *>(transformation))
        return QString("S(%1)").arg(s->getScale());
    if (const auto *t = dynamic_cast<const Translation *>(transformation))
        return QString("T(%1,%2)").arg(t->getTx()).arg(t->getTy());
    // A null pointer or another subclass ends here, so the comparison in the test fails with a
    // readable "?" instead of crashing.
    return "?";
}

// Keeps the order of the list, because transformations do not commute: comparing the string lists
// checks number, values and order at once.
QStringList describe(const TransformationList &list)
{
    QStringList out;
    for (const Transformation *transformation : list)
        out << describe(transformation);
    return out;
}

// Pages the size of sizes (points), each painted by paint with a painter
// whose units are points from the top left corner, as the program prints
// its overlay: the toolkit's PDF writer at 300 dpi without margins.
bool writePages(const QString &path, const QList<QSizeF> &sizes,
                const std::function<void(QPainter &, int)> &paint = {})
{
    // The writer is declared before the painter so that the painter is destroyed first, also on
    // the early return below.
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter;
    for (int page = 0; page < sizes.size(); ++page) {
        // The size must be set before the page is started by begin() or newPage(). ExactMatch
        // keeps a size that lies close to a standard one from being replaced by it.
        writer.setPageSize(QPageSize(sizes.at(page), QPageSize::Point, QString(), QPageSize::ExactMatch));
        // begin() opens the first page itself; calling newPage() for it as well would put a blank
        // page in front and shift the page numbers.
        if (page == 0 ? !painter.begin(&writer) : !writer.newPage())
            return false;
        // Without save and restore the scale would multiply from page to page.
        painter.save();
        // At 300 dpi one point is 300/72 device units, so 72 painter units become 300 device
        // units, which is one inch.
        painter.scale(300.0 / 72, 300.0 / 72);
        if (paint)
            paint(painter, page);
        painter.restore();
    }
    // With an empty list of sizes the painter was never begun, and end() then returns false, so
    // that case counts as a failure too.
    return painter.end();
}

// Draws one page, counted from 1, to prefix.png and loads it. Callers test the image for null and
// use error only as the explanation.
QImage render(const QString &pdf, int page, const QString &prefix, QString &error)
{
    // At 72 dpi one pixel is one point, so tests can use page coordinates as pixel positions. The
    // crop box sets the image size, and -singlefile keeps the page number out of the file name,
    // which the load below relies on.
    error = PdfFixtures::run("pdftoppm", "poppler-utils",
                             {"-r", "72", "-cropbox", "-f", QString::number(page), "-l", QString::number(page), "-png",
                              "-singlefile", pdf, prefix});
    // A file that is absent or unreadable gives a null image, and the conversion keeps it null.
    // The fixed format makes pixels of two renderings comparable.
    return QImage(prefix + ".png").convertToFormat(QImage::Format_RGB32);
}

QString pageText(const QString &pdf, int page, QString &error)
{
    // The "-" argument sends the text to standard output, where it is collected in out. On failure
    // the text may be empty, so callers print error along with it.
    QByteArray out;
    error = PdfFixtures::run("pdftotext", "poppler-utils",
                             {"-f", QString::number(page), "-l", QString::number(page), pdf, "-"}, &out);
    return QString::fromUtf8(out);
}

// Pixels of two renderings that differ by more than tolerance in some
// channel; images of different sizes differ everywhere.
int differingPixels(const QImage &a, const QImage &b, int tolerance = 48)
{
    // One more than the number of pixels in a, so it exceeds what a count over a could reach: a
    // 300 x 400 image gives 120001.
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QColor p(a.pixel(x, y));
            const QColor q(b.pixel(x, y));
            // The tolerance is exclusive: with 48, channels 100 and 148 count as equal, 100 and
            // 149 as different. This lets antialiased edges differ slightly.
            if (qAbs(p.red() - q.red()) > tolerance || qAbs(p.green() - q.green()) > tolerance
                || qAbs(p.blue() - q.blue()) > tolerance)
                ++count;
        }
    }
    return count;
}

bool isRed(QRgb pixel)
{
    // Thresholds instead of equality leave room for colour conversion in the writer and the
    // renderer.
    const QColor c(pixel);
    return c.red() > 200 && c.green() < 80 && c.blue() < 80;
}

PageMergeDescription withBase(double width, double height, int basePage, const QString &base, int overlayPage,
                              const TransformationDescription &baseTransformation = TransformationDescription())
{
    // Page numbers count from 1. The overlay gets an empty transformation, so it is placed as
    // drawn and only the base is moved, scaled or turned.
    return PageMergeDescription(width, height, basePage, PdfFixtures::local(base), baseTransformation, overlayPage,
                                TransformationDescription(), false, false);
}

PageMergeDescription withoutBase(double width, double height, int overlayPage)
{
    // Base page 0 and an empty path stand for no base; the last argument, true here and false in
    // withBase, tells the merger to leave the base out.
    return PageMergeDescription(width, height, 0, std::string(), TransformationDescription(), overlayPage,
                                TransformationDescription(), false, true);
}

// The temporary folder of the process set to path while it lives.
class TemporaryFolderSetting
{
public:
    // The setting holds for the whole process, so the object must be created before the merger
    // needs a scratch file and must outlive that use.
    explicit TemporaryFolderSetting(const QString &path)
        : mOld(qgetenv("TMPDIR"))
        , mWasSet(qEnvironmentVariableIsSet("TMPDIR"))
    {
        qputenv("TMPDIR", QFile::encodeName(path));
    }
    ~TemporaryFolderSetting()
    {
        // qgetenv returns an empty array both for an unset and for an empty variable, hence the
        // separate flag: an unset variable is removed again, not left behind as empty.
        if (mWasSet)
            qputenv("TMPDIR", mOld);
        else
            qunsetenv("TMPDIR");
    }

private:
    // Both members are filled in the initialiser list, before the constructor's body overwrites
    // the variable; read later they would hold the new value.
    const QByteArray mOld;
    const bool mWasSet;
};

// The export's calls: overlay, base, merge, save; then what qpdf --check
// finds wrong with the merged file ("" when nothing).
QString mergeFiles(PdfMerger &merger, const QString &overlay, const QString &base,
                   std::vector<PageMergeDescription> &descriptions, const QString &merged)
{
    // The overlay path given here must be the same string mergePages gets below. The strings
    // returned by local() live until the end of each statement, long enough for the pointers taken
    // from them.
    merger.loadOverlayDocument(PdfFixtures::local(overlay).c_str());
    merger.loadBaseDocument(PdfFixtures::local(base).c_str());
    merger.mergePages(PdfFixtures::local(overlay).c_str(), descriptions);
    merger.saveMerged(PdfFixtures::local(merged).c_str());
    QByteArray out;
    // The qpdf helper reports a failure to run or a bad result as text. Its output is looked at as
    // well, so that a run without error still has to state that the file is well formed.
    const QString error = PdfFixtures::qpdf({"--check", merged}, &out);
    if (!error.isEmpty())
        return error;
    return out.contains("No syntax or stream encoding errors") ? QString() : QString::fromUtf8(out);
}

} // namespace

// The merger over bases written by the toolkit and by hand, judged by qpdf
// and poppler's tools.
class tst_PdfMerger : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void transformationDescriptions_data();
    void transformationDescriptions();
    void copiesOwnTheirTransformations();
    void basePathParsedOnce();
    void missingOverlayPageThrows_data();
    void missingOverlayPageThrows();
    void mergedFileKeepsTheBaseAsVectors();
    void mergedPageLooksLikeItsBase_data();
    void mergedPageLooksLikeItsBase();
    void linkAnnotationMovesWithThePage();
    void formFieldBackgroundNoLongerHides();
    void drawnAndRepeatedPages();
    void pagesGoAsideAsTheyAreMerged();
    void scratchFileThatCannotBeMadeFailsTheMerge();
    void checkFindsWhatTheMergedFileLost_data();
    void checkFindsWhatTheMergedFileLost();

private:
    QString filePath(const QString &name) const { return mFolder->filePath(name); }
    // A one-page base: a black square 100 points wide at (50, 50) from the
    // top left corner, a blue bar along the top and "BASE-PAGE-1".
    QString writeSquareBase(const QString &name, const QSizeF &size);
    // Replaced by init before each test function and each data row, so fixed names such as
    // "base.pdf" never meet files of an earlier run. The old folder is deleted with its object.
    std::unique_ptr<QTemporaryDir> mFolder;
};

void tst_PdfMerger::init()
{
    mFolder = std::make_unique<QTemporaryDir>();
    // A failure in init makes Qt Test skip the test function, so no test runs with an unusable
    // folder.
    QVERIFY(mFolder->isValid());
}

QString tst_PdfMerger::writeSquareBase(const QString &name, const QSizeF &size)
{
    const QString path = filePath(name);
    QPdfWriter writer(path);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_4);
    // At 72 dpi the painter's unit is one point, so no scaling is needed, unlike in writePages.
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    QPainter painter(&writer);
    // The square lies left of the middle and the bar along one edge, so a page turned or mirrored
    // the wrong way shows up in the pixel comparison.
    painter.fillRect(QRectF(50, 50, 100, 100), Qt::black);
    painter.fillRect(QRectF(0, 0, size.width(), 20), Qt::blue);
    painter.setFont(QFont("DejaVu Sans", 14));
    painter.drawText(QPointF(60, 200), "BASE-PAGE-1");
    // The file is complete only once the painter has ended; the caller reads it right after the
    // return.
    painter.end();
    return path;
}

void tst_PdfMerger::transformationDescriptions_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("scale");
    // This value goes to addRotation, the angle column after it to the constructor. The expected
    // angle is angle minus rotation, so 0 and 90 give -90.
    QTest::addColumn<int>("rotation");
    QTest::addColumn<int>("angle");
    QTest::addColumn<int>("expectedAngle");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("errorOutput");

    // (x, y, scale, angle), then the page's /Rotate, then the box translation of a 200 x 100 box.
    QTest::newRow("offset only") << 10.0 << 20.0 << 1.0 << 0 << 0 << 0 << QStringList{"T(10,20)"} << "";
    QTest::newRow("nothing to do") << 0.0 << 0.0 << 1.0 << 0 << 0 << 0 << QStringList{} << "";
    // -90 is written as its positive equal 270. The translation brings the turned box back to the
    // origin and uses the unscaled width, 200, although the scale is 0.5.
    QTest::newRow("half size, page turned 90") << 0.0 << 0.0 << 0.5 << 90 << 0 << -90
                                               << QStringList{"S(0.5)", "R(270)", "T(-200,0)"} << "";
    // The offset is divided by the scale and turned with the page: 10 / 2 = 5 goes to y, and 20 /
    // 2 = 10 is taken from x, giving -200 - 10 = -210 and 5.
    QTest::newRow("turned 90 with offset") << 10.0 << 20.0 << 2.0 << 90 << 0 << -90
                                           << QStringList{"S(2)", "R(270)", "T(-210,5)"} << "";
    QTest::newRow("turned 180") << 0.0 << 0.0 << 1.0 << 180 << 0 << -180
                                << QStringList{"R(180)", "T(-200,-100)"} << "";
    // -270 becomes 90, and now the height of the box counts: the translation is -100 along y.
    QTest::newRow("turned 270") << 0.0 << 0.0 << 1.0 << 270 << 0 << -270 << QStringList{"R(90)", "T(0,-100)"}
                                << "";
    // No S entry appears, and the offset is used undivided: x becomes 6, y becomes -100 - 4 =
    // -104. Dividing by the 0 as given would not yield finite numbers.
    QTest::newRow("angle given, scale 0 counts as 1") << 4.0 << 6.0 << 0.0 << 0 << 90 << 90
                                                      << QStringList{"R(90)", "T(6,-104)"} << "";
    // An angle that is no quarter turn keeps its rotation but gets no box translation; a message
    // goes to the error stream and the call still returns.
    QTest::newRow("45 degrees") << 0.0 << 0.0 << 1.0 << 0 << 45 << 45 << QStringList{"R(45)"}
                                << "Unsupported rotation parameter45\n";
}

void tst_PdfMerger::transformationDescriptions()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, scale);
    QFETCH(int, rotation);
    QFETCH(int, angle);
    QFETCH(int, expectedAngle);
    QFETCH(QStringList, expected);
    QFETCH(QString, errorOutput);

    TransformationDescription description(x, y, scale, angle);
    // The rotation has to be known before addBoxTranslation, since the translation depends on the
    // final angle.
    description.addRotation(rotation);
    QCOMPARE(description.getAngle(), expectedAngle);
    // Capturing starts just before the one call whose message is compared, so output of the
    // earlier calls would not be mixed in.
    CapturedOutput errors(std::cerr);
    description.addBoxTranslation(200, 100);
    QCOMPARE(QString::fromStdString(errors.text()), errorOutput);
    QCOMPARE(describe(description.getContentTransformations()), expected);

    std::string cmt;
    // The combined string must be the matrices of the single transformations joined in list order.
    // An empty list has to give an empty string.
    for (const Transformation *transformation : description.getContentTransformations())
        cmt += transformation->getMatrix().getCMT();
    QCOMPARE(description.getCMT(), cmt);
}

void tst_PdfMerger::copiesOwnTheirTransformations()
{
    auto original = std::make_unique<TransformationDescription>(0, 0, 0.5, 0);
    original->addRotation(90);
    // This translation reaches the list for annotations but not the one for content, as the two
    // lists compared below show.
    original->addTransformation(Translation(-36, -36));
    PageMergeDescription page(100, 200, 1, "base.pdf", *original, 1, TransformationDescription(), false, false);
    // With the source destroyed, a description that had only copied pointers would now refer to
    // freed transformations.
    original.reset();
    PageMergeDescription copy = page;
    // Changing page after the copy was made shows that the two do not share a list: copy must stay
    // at three entries.
    page.baseTransformation.addBoxTranslation(10, 10);
    QCOMPARE(describe(copy.baseTransformation.getAnnotsTransformations()),
             QStringList({"S(0.5)", "R(270)", "T(-36,-36)"}));
    // The box translation goes in before the one added by hand. For a 10 x 10 box turned by 90 it
    // is T(-10,0).
    QCOMPARE(describe(page.baseTransformation.getAnnotsTransformations()),
             QStringList({"S(0.5)", "R(270)", "T(-10,0)", "T(-36,-36)"}));
    // Assignment to itself must not free the transformations before copying them. The two that
    // remain are the scale and the rotation.
    copy = copy;
    QCOMPARE(copy.baseTransformation.getContentTransformations().size(), std::size_t(2));
}

void tst_PdfMerger::basePathParsedOnce()
{
    const QString base = filePath("base.pdf");
    QVERIFY(PdfFixtures::writeBase(base, 1));
    PdfMerger merger;
    merger.loadBaseDocument(PdfFixtures::local(base).c_str());
    // Parsed again, the missing file would throw.
    QVERIFY(QFile::remove(base));
    QCOMPARE(PdfFixtures::outcome([&] { merger.loadBaseDocument(PdfFixtures::local(base).c_str()); }),
             std::string("returned"));
    // Another path of the same file is another document.
    const std::string other = PdfFixtures::local(mFolder->path() + "/./base.pdf");
    // Documents are remembered by the text of the path, not by the file it leads to. The extra
    // "/./" therefore causes a new load, which fails because the file was removed.
    QCOMPARE(PdfFixtures::outcome([&] { merger.loadBaseDocument(other.c_str()); }),
             "threw: File " + other + " is absent");
}

void tst_PdfMerger::missingOverlayPageThrows_data()
{
    QTest::addColumn<int>("overlayPage");
    // Overlay pages count from 1 and the file has two, so 0 and 3 are the nearest values outside
    // the range on either side.
    QTest::newRow("page 0") << 0;
    QTest::newRow("past the end") << 3;
}

void tst_PdfMerger::missingOverlayPageThrows()
{
    QFETCH(int, overlayPage);
    const QString overlay = filePath("overlay.pdf");
    QVERIFY(PdfFixtures::writeOverlay(overlay, 2));
    PdfMerger merger;
    std::vector<PageMergeDescription> descriptions{withoutBase(612, 792, overlayPage)};
    const std::string path = PdfFixtures::local(overlay);
    // The overlay is loaded by the merge when the caller did not.
    QCOMPARE(PdfFixtures::outcome([&] { merger.mergePages(path.c_str(), descriptions); }),
             "threw: There is no page with " + std::to_string(overlayPage) + " number in " + path);
    // A fresh merger is used so that no document loaded above can serve the call; the error has to
    // come from opening the path.
    QCOMPARE(PdfFixtures::outcome([&] { PdfMerger().mergePages("/nonexistent/overlay.pdf", descriptions); }),
             std::string("threw: File /nonexistent/overlay.pdf is absent"));
}

void tst_PdfMerger::mergedFileKeepsTheBaseAsVectors()
{
    const QString base = filePath("base.pdf");
    const QString overlay = filePath("overlay.pdf");
    const QString merged = filePath("merged.pdf");
    QVERIFY(PdfFixtures::writeBase(base, 2));
    // The base pages are the toolkit's A4 pages.
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    QVERIFY(writePages(overlay, {a4, a4}, [](QPainter &painter, int page) {
        painter.setFont(QFont("DejaVu Sans", 12));
        painter.drawText(QPointF(100, 500), QString("OVERLAY-%1").arg(page + 1));
        painter.fillRect(QRectF(300, 300, 40, 40), Qt::red);
    }));
    PdfMerger merger;
    // The pages swapped: board page 1 shows base page 2.
    std::vector<PageMergeDescription> descriptions{withBase(a4.width(), a4.height(), 2, base, 1),
                                                   withBase(a4.width(), a4.height(), 1, base, 2)};
    const QString check = mergeFiles(merger, overlay, base, descriptions, merged);
    QVERIFY2(check.isEmpty(), qPrintable(check));

    QByteArray out;
    QString error = PdfFixtures::run("pdfinfo", "poppler-utils", {merged}, &out);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // pdfinfo pads its columns with spaces; simplified() reduces each run of them to one, so the
    // phrases below can be searched.
    out = out.simplified();
    QVERIFY2(out.contains("PDF version: 1.4"), out.constData());
    QVERIFY2(out.contains("Pages: 2"), out.constData());
    QVERIFY2(out.contains("Page size: 595 x 842 pts"), out.constData());
    QString text = pageText(merged, 1, error);
    // Finding the base's words as text shows that the base was not turned into a picture, and the
    // absence of BASE-PAGE-1 shows that the swap was followed.
    QVERIFY2(text.contains("BASE-PAGE-2") && text.contains("OVERLAY-1") && !text.contains("BASE-PAGE-1"),
             qPrintable(error + text));
    text = pageText(merged, 2, error);
    QVERIFY2(text.contains("BASE-PAGE-1") && text.contains("OVERLAY-2"), qPrintable(error + text));

    // The overlay lies over the base: the red square where it was drawn.
    const QImage page = render(merged, 1, filePath("page1"), error);
    QVERIFY2(!page.isNull(), qPrintable(error));
    // The square covers 300 to 340 in both directions from the top left, so (320, 320) is its
    // centre, clear of blurred edges.
    QVERIFY(isRed(page.pixel(320, 320)));
}

void tst_PdfMerger::mergedPageLooksLikeItsBase_data()
{
    QTest::addColumn<QString>("variant");
    QTest::newRow("as written") << "plain";
    QTest::newRow("turned by qpdf --rotate=+90") << "rotated";
    QTest::newRow("turned by qpdf --rotate=+270") << "rotated270";
    QTest::newRow("crop box at (36, 36)") << "cropped";
    QTest::newRow("crop box and turned") << "cropped rotated";
    QTest::newRow("turned by its page-tree node") << "inherited rotated";
}

// Over an empty overlay the merged page is the base page as poppler draws
// it, whatever turns and crop boxes the base page has.
void tst_PdfMerger::mergedPageLooksLikeItsBase()
{
    QFETCH(QString, variant);
    QString base = writeSquareBase("written.pdf", QSizeF(300, 400));
    const QString normalised = filePath("base.pdf");
    // Without object streams the dictionaries stand in the file as plain text, which insertBefore
    // needs to find its keys.
    QStringList arguments{"--object-streams=disable", "--force-version=1.4"};
    // "rotated270" also contains "rotated", so it has to be tested first. The inherited variant is
    // left out of both because its turn is written into the page tree further down.
    if (variant.contains("rotated270"))
        arguments << "--rotate=+270";
    else if (variant.contains("rotated") && !variant.contains("inherited"))
        arguments << "--rotate=+90";
    QString error = PdfFixtures::qpdf(arguments + QStringList{base, normalised});
    QVERIFY2(error.isEmpty(), qPrintable(error));
    base = normalised;
    // Text put into the file before a key, the offsets it moved mended by qpdf.
    const auto insertBefore = [&](const QByteArray &key, const QByteArray &text, const QString &name) {
        QByteArray bytes = PdfFixtures::readFile(base);
        const int at = bytes.indexOf(key);
        // indexOf gives -1 when the key is missing. Inserting without this test would leave the
        // variant untested or the file spoiled in another way.
        if (at <= 0)
            return QString("no %1 in the base").arg(QString(key));
        bytes.insert(at, text);
        const QString broken = filePath(name + "-raw.pdf");
        if (!PdfFixtures::writeFile(broken, bytes))
            return QString("cannot write ") + broken;
        // base is captured by reference and now names the repaired file, so later steps, the
        // rendering and the merge all use the changed base.
        base = filePath(name + ".pdf");
        // Only the first two arguments are passed on. A --rotate among them would turn the page a
        // second time.
        return PdfFixtures::qpdf(arguments.mid(0, 2) + QStringList{broken, base});
    };
    // Also contains "rotated" in its name, but no --rotate was given, so the only turn comes from
    // the /Pages node.
    if (variant.contains("inherited")) {
        // The page has no /Rotate of its own; its /Pages node turns it.
        QVERIFY(!PdfFixtures::readFile(base).contains("/Rotate"));
        error = insertBefore("/Type /Pages", "/Rotate 90 ", "inherited");
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QByteArray info;
        PdfFixtures::run("pdfinfo", "poppler-utils", {base}, &info);
        // Confirms that poppler itself sees the inherited turn; otherwise the expected picture
        // would show an unturned page and the comparison would prove nothing.
        QVERIFY2(info.simplified().contains("Page rot: 90"), info.constData());
    }
    if (variant.contains("cropped")) {
        // The box leaves 264 - 36 = 228 by 364 - 36 = 328 points, so a turned page is 328 wide and
        // 228 high.
        error = insertBefore("/MediaBox", "/CropBox [ 36 36 264 364 ] ", "cropped");
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }
    const QImage expected = render(base, 1, filePath("expected"), error);
    QVERIFY2(!expected.isNull(), qPrintable(error));

    const QString overlay = filePath("overlay.pdf");
    // The rendering has one pixel per point, so its size in pixels is the page size in points,
    // with crop and turn already applied.
    QVERIFY(writePages(overlay, {QSizeF(expected.size())}));
    const QString merged = filePath("merged.pdf");
    PdfMerger merger;
    std::vector<PageMergeDescription> descriptions{withBase(expected.width(), expected.height(), 1, base, 1)};
    const QString check = mergeFiles(merger, overlay, base, descriptions, merged);
    QVERIFY2(check.isEmpty(), qPrintable(check));

    const QImage page = render(merged, 1, filePath("merged"), error);
    QVERIFY2(!page.isNull(), qPrintable(error));
    const int differing = differingPixels(page, expected);
    if (differing > 60) {
        page.save(filePath("merged-failed.png"));
        expected.save(filePath("expected-failed.png"));
    }
    // Up to 60 pixels may differ, of 120000 on the uncropped page: enough for edges drawn a little
    // differently, far too few for a shifted square. Different sizes fail by the large count
    // differingPixels returns.
    QVERIFY2(differing <= 60, qPrintable(QString("%1 pixels differ (sizes %2x%3 and %4x%5)")
                                             .arg(differing)
                                             .arg(page.width())
                                             .arg(page.height())
                                             .arg(expected.width())
                                             .arg(expected.height())));
}

// A link of the base page stays on the merged page, its rectangle moved as
// the page's drawing is: by the crop box's corner, the scale and the offset.
void tst_PdfMerger::linkAnnotationMovesWithThePage()
{
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>");
    // The crop box is 300 points wide and high, which the scale of 2 used below turns into the 600
    // of the merged page. Its corner away from the origin makes a forgotten shift visible.
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 400 400] /CropBox [36 36 336 336] "
                  "/Contents 4 0 R /Resources << >> /Annots [ 5 0 R ] >>");
    // The bar fills the same rectangle as the link, so drawing and annotation can be compared
    // after the merge.
    const QByteArray content = "0 0 1 rg 100 100 100 50 re f\n";
    pdf.object(4, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    pdf.object(5, "<< /Type /Annot /Subtype /Link /Rect [100 100 200 150] /Border [0 0 1] /P 3 0 R "
                  "/A << /S /URI /URI (http://127.0.0.1/) >> >>");
    pdf.section();
    const QString base = filePath("linked.pdf");
    QVERIFY(pdf.write(base));
    const QString overlay = filePath("overlay.pdf");
    QVERIFY(writePages(overlay, {QSizeF(600, 600)}));

    PdfMerger merger;
    std::vector<PageMergeDescription> descriptions{
        withBase(600, 600, 1, base, 1, TransformationDescription(10, 20, 2, 0))};
    const QString merged = filePath("merged.pdf");
    const QString check = mergeFiles(merger, overlay, base, descriptions, merged);
    QVERIFY2(check.isEmpty(), qPrintable(check));

    QByteArray out;
    QString error = PdfFixtures::qpdf({"--json", "--json-key=pages", "--json-key=qpdf", merged}, &out);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonObject json = QJsonDocument::fromJson(out).object();
    const QJsonArray pages = json.value("pages").toArray();
    QCOMPARE(pages.size(), 1);
    const QString page = pages.at(0).toObject().value("object").toString();
    // qpdf's JSON holds two entries under "qpdf": a header first, then the objects, keyed like
    // "obj:3 0 R".
    const QJsonObject objects = json.value("qpdf").toArray().at(1).toObject();
    // An unknown reference gives an empty object instead of an error, so a missing annotation
    // shows in the comparisons that follow.
    const auto dictionary = [&](const QString &reference) {
        return objects.value("obj:" + reference).toObject().value("value").toObject();
    };
    const QJsonArray annotations = dictionary(page).value("/Annots").toArray();
    QCOMPARE(annotations.size(), 1);
    const QJsonObject link = dictionary(annotations.at(0).toString());
    QCOMPARE(link.value("/Subtype").toString(), QString("/Link"));
    // (100 - 36) x 2 + 10 = 138, (100 - 36) x 2 + 20 = 148, and so on.
    QCOMPARE(link.value("/Rect").toArray(), QJsonArray({138, 148, 338, 248}));
    // It names the merged page as its page.
    QCOMPARE(link.value("/P").toString(), page);
    // The blue bar is drawn under the link: crop corner, scale and offset alike.
    error = QString();
    const QImage rendered = render(merged, 1, filePath("linked"), error);
    QVERIFY2(!rendered.isNull(), qPrintable(error));
    // The middle of the expected rectangle is ((138 + 338) / 2, (148 + 248) / 2) = (238, 198). PDF
    // counts y from the bottom and the image from the top, hence 600 minus y.
    const QColor inside(rendered.pixel(238, 600 - 198));
    QVERIFY2(inside.blue() > 200 && inside.red() < 60, qPrintable(inside.name()));
    // y = 260 lies above the upper edge at 248 and must be white, which catches a bar drawn too
    // large or too high.
    QCOMPARE(QColor(rendered.pixel(238, 600 - 260)).lightness(), 255);
}

// A form field whose appearance fills its box would cover what the overlay
// draws there, since annotations are drawn over the page.
void tst_PdfMerger::formFieldBackgroundNoLongerHides()
{
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    // The page has no /MediaBox of its own; the merger has to take it from this parent node.
    pdf.object(2, "<< /Type /Pages /Kids [ 3 0 R ] /Count 1 /MediaBox [0 0 300 300] >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /Contents 4 0 R /Resources << >> /Annots 7 0 R >>");
    const QByteArray content = "0 0 0 rg 10 10 20 20 re f\n";
    pdf.object(4, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream");
    pdf.object(5, "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field) /Rect [50 50 250 150] /P 3 0 R "
                  "/AP << /N 6 0 R >> >>");
    // First a green fill over the whole box, then a blue frame. Only the fill hides the page
    // beneath it.
    const QByteArray appearance = "0 1 0 rg 0 0 200 100 re f\n0 0 1 RG 2 w 0 0 200 100 re S\n";
    pdf.object(6, "<< /Type /XObject /Subtype /Form /BBox [0 0 200 100] /Length "
                      + QByteArray::number(appearance.size()) + " >>\nstream\n" + appearance + "endstream");
    // /Annots names an array object.
    pdf.object(7, "[ 5 0 R ]");
    pdf.section();
    const QString base = filePath("form.pdf");
    QVERIFY(pdf.write(base));
    QString error;
    const QImage before = render(base, 1, filePath("before"), error);
    QVERIFY2(!before.isNull(), qPrintable(error));
    // Shows that the field does cover this point before the merge. The y of 200 from the top is
    // 100 from the bottom, the middle of the field.
    QVERIFY(QColor(before.pixel(150, 200)).green() > 200);

    const QString overlay = filePath("overlay.pdf");
    QVERIFY(writePages(overlay, {QSizeF(300, 300)},
                       [](QPainter &painter, int) { painter.fillRect(QRectF(140, 190, 20, 20), Qt::red); }));
    PdfMerger merger;
    std::vector<PageMergeDescription> descriptions{withBase(300, 300, 1, base, 1)};
    const QString merged = filePath("merged.pdf");
    const QString check = mergeFiles(merger, overlay, base, descriptions, merged);
    QVERIFY2(check.isEmpty(), qPrintable(check));

    const QImage page = render(merged, 1, filePath("merged"), error);
    QVERIFY2(!page.isNull(), qPrintable(error));
    QVERIFY(isRed(page.pixel(150, 200)));
    // The field's frame is still drawn, its fill is not; the inherited box
    // and the page's own drawing are there.
    QVERIFY(QColor(page.pixel(50, 200)).blue() > 200);
    // Inside the field but outside the red square, at 70 from the bottom: white means that the
    // green fill is gone, not just covered there.
    QCOMPARE(QColor(page.pixel(100, 230)).lightness(), 255);
    QCOMPARE(QColor(page.pixel(20, 280)).lightness(), 0);
}

// Pages without base carry the overlay alone at their own size; two pages
// showing one base page both carry it.
void tst_PdfMerger::drawnAndRepeatedPages()
{
    const QString base = filePath("base.pdf");
    QVERIFY(PdfFixtures::writeBase(base, 3));
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QString overlay = filePath("overlay.pdf");
    QVERIFY(writePages(overlay, {a4, QSizeF(400, 300), a4, a4}, [](QPainter &painter, int page) {
        painter.setFont(QFont("DejaVu Sans", 12));
        painter.drawText(QPointF(100, 100), QString("OVERLAY-%1").arg(page + 1));
    }));
    PdfMerger merger;
    // The list covers four cases in page order: a base, no base, the same base page again, and a
    // base path the merger was not given.
    std::vector<PageMergeDescription> descriptions{
        withBase(a4.width(), a4.height(), 3, base, 1), withoutBase(400, 300, 2),
        withBase(a4.width(), a4.height(), 3, base, 3),
        // A base never loaded: the overlay alone.
        withBase(a4.width(), a4.height(), 1, filePath("never-loaded.pdf"), 4)};
    const QString merged = filePath("merged.pdf");
    const QString check = mergeFiles(merger, overlay, base, descriptions, merged);
    QVERIFY2(check.isEmpty(), qPrintable(check));
    // The merge writes back into the descriptions: the page whose base was not loaded is now
    // marked as having none, although it was created with the flag false.
    QVERIFY(descriptions[3].skipBasePage && !descriptions[2].skipBasePage);

    QByteArray out;
    QString error = PdfFixtures::run("pdfinfo", "poppler-utils", {"-f", "1", "-l", "4", merged}, &out);
    QVERIFY2(out.simplified().contains("Page 2 size: 400 x 300 pts"), out.constData());
    // An empty entry means that the page must carry no base text at all, which the condition below
    // tests as the reverse case.
    const QStringList expected{"BASE-PAGE-3", "", "BASE-PAGE-3", ""};
    for (int page = 1; page <= 4; ++page) {
        const QString text = pageText(merged, page, error);
        QVERIFY2(text.contains(QString("OVERLAY-%1").arg(page)), qPrintable(error + text));
        QVERIFY2(expected.at(page - 1).isEmpty() ? !text.contains("BASE-PAGE") : text.contains(expected.at(page - 1)),
                 qPrintable(QString::number(page) + ": " + text));
    }
    // The drawn page draws the overlay alone, with no annotation.
    error = PdfFixtures::qpdf({"--json", "--json-key=pages", "--json-key=qpdf", merged}, &out);
    const QJsonObject json = QJsonDocument::fromJson(out).object();
    const QJsonArray pages = json.value("pages").toArray();
    QCOMPARE(pages.size(), 4);
    const QJsonObject drawn = json.value("qpdf")
                                  .toArray()
                                  .at(1)
                                  .toObject()
                                  .value("obj:" + pages.at(1).toObject().value("object").toString())
                                  .toObject()
                                  .value("value")
                                  .toObject();
    QCOMPARE(drawn.value("/Annots").toArray(), QJsonArray());
    // The overlay's form is the sole entry; a second key would mean that a base form had been
    // added to a page without base.
    QCOMPARE(drawn.value("/Resources").toObject().value("/XObject").toObject().keys(),
             QStringList({"/OriginalPage1"}));
    // Saving again writes the same file.
    const QString again = filePath("again.pdf");
    // Saving must not use up the merged pages, and nothing in the output may vary between runs, or
    // the byte comparison fails.
    merger.saveMerged(PdfFixtures::local(again).c_str());
    QCOMPARE(PdfFixtures::readFile(again), PdfFixtures::readFile(merged));
    QCOMPARE(PdfFixtures::checkWrittenLayout(PdfFixtures::readFile(merged)), QString());
}

// Each merged page's forms go to a scratch file as it is merged, and the
// file written from them keeps its pages in order, every offset pointing at
// its object.
void tst_PdfMerger::pagesGoAsideAsTheyAreMerged()
{
    const QString scratch = filePath("scratch");
    QVERIFY(QDir().mkpath(scratch));
    // Set before the merger exists and kept until the end of the test, so the scratch file can
    // only be made in this folder.
    const TemporaryFolderSetting temporaryFolder(scratch);
    constexpr int pages = 12;
    const QString base = filePath("base.pdf");
    QVERIFY(PdfFixtures::writeBase(base, pages));
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QString overlay = filePath("overlay.pdf");
    QVERIFY(writePages(overlay, QList<QSizeF>::fromVector(QVector<QSizeF>(pages, a4)),
                       [](QPainter &painter, int page) {
                           painter.setFont(QFont("DejaVu Sans", 12));
                           painter.drawText(QPointF(100, 100), QString("OVERLAY-%1").arg(page + 1));
                       }));
    std::vector<PageMergeDescription> descriptions;
    for (int page = 1; page <= pages; ++page)
        descriptions.push_back(withBase(a4.width(), a4.height(), page, base, page));
    const QString merged = filePath("merged.pdf");
    {
        // The inner block destroys the merger before the folder is looked at again.
        PdfMerger merger;
        merger.loadOverlayDocument(PdfFixtures::local(overlay).c_str());
        merger.loadBaseDocument(PdfFixtures::local(base).c_str());
        merger.mergePages(PdfFixtures::local(overlay).c_str(), descriptions);
        // The scratch file has no name, so a killed export leaves nothing
        // behind; it is found among the files the process holds open.
        QCOMPARE(QDir(scratch).entryList(QDir::Files), QStringList());
        // Stays at -1 when no open file is found in the folder, so the size check below fails in
        // that case too.
        qint64 aside = -1;
        // The entries are links to the open files. A link to a file without a name counts as
        // broken, and QDir lists such links only with the System flag.
        for (const QFileInfo &open : QDir("/proc/self/fd").entryInfoList(QDir::Files | QDir::System)) {
            if (open.symLinkTarget().startsWith(scratch + "/"))
                aside = open.size();
        }
        // Two forms a page, each a compressed drawing with its text.
        QVERIFY2(aside > 2 * pages * 40, qPrintable(QString::number(aside)));
        merger.saveMerged(PdfFixtures::local(merged).c_str());
    }
    QCOMPARE(QDir(scratch).entryList(QDir::Files), QStringList());

    QByteArray out;
    QString error = PdfFixtures::qpdf({"--check", merged}, &out);
    QVERIFY2(error.isEmpty() && out.contains("No syntax or stream encoding errors"), qPrintable(error + out));
    const QString layout = PdfFixtures::checkWrittenLayout(PdfFixtures::readFile(merged));
    QVERIFY2(layout.isEmpty(), qPrintable(layout));
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(merged, page, error);
        QVERIFY2(text.contains(QString("OVERLAY-%1").arg(page)) && text.contains(QString("BASE-PAGE-%1").arg(page)),
                 qPrintable(QString::number(page) + ": " + error + text));
    }
}

// Without a place for the scratch file the merge says so and writes nothing.
void tst_PdfMerger::scratchFileThatCannotBeMadeFailsTheMerge()
{
    // The folder is named but not created, so making a file in it has to fail.
    const TemporaryFolderSetting temporaryFolder(filePath("missing"));
    const QString base = filePath("base.pdf");
    QVERIFY(PdfFixtures::writeBase(base, 1));
    const QString overlay = filePath("overlay.pdf");
    QVERIFY(writePages(overlay, {QPageSize(QPageSize::A4).size(QPageSize::Point)}));
    PdfMerger merger;
    std::vector<PageMergeDescription> descriptions{withBase(595, 842, 1, base, 1)};
    // All three calls run inside the lambda, so the exact message is expected from whichever of
    // them needs the scratch file first.
    const std::string outcome = PdfFixtures::outcome([&] {
        merger.loadOverlayDocument(PdfFixtures::local(overlay).c_str());
        merger.loadBaseDocument(PdfFixtures::local(base).c_str());
        merger.mergePages(PdfFixtures::local(overlay).c_str(), descriptions);
    });
    QCOMPARE(QString::fromStdString(outcome),
             "threw: Cannot write the merged streams aside: there is no temporary folder");
}

void tst_PdfMerger::checkFindsWhatTheMergedFileLost_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("lost");
    QTest::newRow("the font names another object") << "font" << "its resource /Font /F1";
    QTest::newRow("the fonts are gone") << "fonts" << "its resource /Font /F1, which is missing";
    QTest::newRow("the content is damaged") << "content" << "its content";
    // The opening parenthesis is part of the expected start: this message has to go on with
    // details after "its content", unlike the row above, which accepts both forms.
    QTest::newRow("a letter of the content changes") << "letter" << "its content (";
}

// The check reads the merged file back: a merged page whose base drawing
// lost a resource or its content is found, however the file came to lose it.
void tst_PdfMerger::checkFindsWhatTheMergedFileLost()
{
    QFETCH(QString, damage);
    QFETCH(QString, lost);
    // Draws with a font and without one, so that the resource and the content can be damaged
    // separately.
    const QByteArray content = "0 0 0 rg 100 592 100 100 re f\nBT /F1 24 Tf 100 400 Td (BASE-TEXT) Tj ET\n";
    PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>")
        .object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>")
        .object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R "
                   "/Resources << /Font << /F1 5 0 R >> >> >>")
        .object(4, "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream")
        .object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
        .section();
    const QString base = filePath("base.pdf");
    QVERIFY(pdf.write(base));
    const QString overlay = filePath("overlay.pdf");
    QVERIFY(writePages(overlay, {QSizeF(612, 792)}));
    PdfMerger merger;
    std::vector<PageMergeDescription> descriptions{withBase(612, 792, 1, base, 1)};
    const QString merged = filePath("merged.pdf");
    const QString check = mergeFiles(merger, overlay, base, descriptions, merged);
    QVERIFY2(check.isEmpty(), qPrintable(check));
    QString error;
    QVERIFY2(pageText(merged, 1, error).contains("BASE-TEXT"), qPrintable(error));

    // The damage keeps every offset of the file in place.
    QByteArray bytes = PdfFixtures::readFile(merged);
    // Marks the first form in the file. The searches below start from it to stay within that
    // object's dictionary and stream.
    const int form = bytes.indexOf("/Subtype /Form");
    QVERIFY(form > 0);
    if (damage == "font") {
        // Read whole: the compressed streams hold NUL bytes.
        const QRegularExpressionMatch font = QRegularExpression("/F1\\s+(\\d+)\\s+0\\s+R")
                                                 .match(QString::fromLatin1(bytes.constData(), bytes.size()));
        QVERIFY(font.hasMatch());
        // The number of another object, as many digits long.
        const int last = font.capturedEnd(1) - 1;
        // Swaps the last digit for a different one in either case: 12 becomes 13, and 15 becomes
        // 12. The length stays, so no offset moves.
        bytes[last] = bytes[last] == '2' ? '3' : '2';
    } else if (damage == "fonts") {
        // Goes back to the "obj" that opens the form's object and searches from there, which
        // reaches its /Font key even when it stands before /Subtype.
        const int fonts = bytes.indexOf("/Font", bytes.lastIndexOf("obj", form));
        QVERIFY(fonts > 0);
        bytes.replace(fonts, 5, "/Fonz");
    } else if (damage == "letter") {
        // The same content but one letter, compressed again to as many
        // bytes: its size stays, only what it draws changes.
        const int data = bytes.indexOf("stream\n", form) + 7;
        const QRegularExpressionMatch length
            = QRegularExpression("/Length\\s+(\\d+)").match(QString::fromLatin1(bytes.mid(form, data - form)));
        QVERIFY(data > 7 && length.hasMatch());
        const int compressedBytes = length.captured(1).toInt();
        // qUncompress wants four bytes with the expected size, high byte first, before the zlib
        // data, which a PDF stream does not have. 0x00100000 announces 1 MiB, ample here. The
        // length is passed to QByteArray because the prefix contains NUL bytes.
        QByteArray decoded = qUncompress(QByteArray("\x00\x10\x00\x00", 4) + bytes.mid(data, compressedBytes));
        QVERIFY(decoded.contains("BASE-TEXT"));
        decoded.replace("BASE-TEXT", "BASE-TEXE");
        QByteArray again;
        // Tries the compression levels until one gives exactly the old size; mid(4) drops the size
        // prefix qCompress adds. If none fits, the comparison below fails, since another length
        // would shift the file's offsets.
        for (int level = 1; level <= 9 && again.size() != compressedBytes; ++level)
            again = qCompress(decoded, level).mid(4);
        QCOMPARE(again.size(), compressedBytes);
        bytes.replace(data, compressedBytes, again);
    } else {
        const int data = bytes.indexOf("stream\n", form) + 7;
        QVERIFY(data > 7);
        // The exclusive or flips four bits, so the byte changes whatever its value. The position
        // lies behind the two-byte zlib header, in the compressed data itself.
        bytes[data + 4] = char(bytes[data + 4] ^ 0x55);
    }
    const QString damaged = filePath("damaged.pdf");
    QVERIFY(PdfFixtures::writeFile(damaged, bytes));
    // Uses the merger that made the pages, since it is the one that knows what each base page
    // drew. Only the start of the message is compared.
    const std::string outcome = PdfFixtures::outcome([&] { merger.checkMerged(PdfFixtures::local(damaged).c_str()); });
    QVERIFY2(QString::fromStdString(outcome).startsWith(
                 "threw: Page 1 of " + damaged + " does not draw what its base page drew: " + lost),
             outcome.c_str());
    // The file as written passes.
    QCOMPARE(PdfFixtures::outcome([&] { merger.checkMerged(PdfFixtures::local(merged).c_str()); }),
             std::string("returned"));
}

QTEST_MAIN(tst_PdfMerger)
#include "tst_PdfMerger.moc"
