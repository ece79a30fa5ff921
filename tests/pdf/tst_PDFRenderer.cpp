/*
 * Tests the PDF renderer and the graphics item that paints through it, with pdfinfo, qpdf and
 * pdftoppm as outside judges. initTestCase() writes two fixture files into a temporary folder; the
 * slots read them, derive variants or write files of their own there. Drawing goes into images
 * filled with red first, so a pixel that is still red was not drawn. Renderers fetched by uuid
 * live as long as they have users: a slot hands them to an item or pairs addUser() with
 * removeUser(), while other slots build an XPDFRenderer on the stack.
 */
#include "../scene/OvContentTestSupport.h"
#include "OvPdfFixture.h"

#include "pdf/GraphicsPDFItem.h"
#include "pdf/PDFRenderer.h"
#include "pdf/XPDFRenderer.h"

#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>
#include <QTest>

#include <limits>
#include <sys/stat.h>

// The page sizes pdfinfo reports, in points, page by page.
static QList<QSizeF> pdfinfoPageSizes(const QString &path, int pages)
{
    QByteArray info;
    QList<QSizeF> sizes;
    // A tool that fails gives an empty list, so callers compare the list's size before they index
    // it.
    if (!runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QString::number(pages), path},
                 &info))
        return sizes;
    // With a page range pdfinfo prints lines such as "Page    1 size: 612 x 792 pts (letter)". The
    // number after "Page" keeps other lines out.
    const QRegularExpression line(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    auto matches = line.globalMatch(QString::fromUtf8(info));
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        sizes.append(QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()));
    }
    return sizes;
}

// A one-page PDF whose form names the same child field twice on every one
// of its levels: the library walks the field tree as a tree, 2^depth nodes.
static QByteArray formTreePdf(int depth)
{
    QMap<int, QByteArray> objects;
    // Objects 1 to 4 are the catalog, page tree, page and content, so the fields start at 5 and
    // the widget follows the last one. A depth of 40 gives fields 5 to 44 and widget 45. The depth
    // must be at least 1, or the widget would name object 4, the content stream, as its parent.
    const int firstField = 5;
    const int widget = firstField + depth;
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots ["
                 + QByteArray::number(widget) + " 0 R] >>";
    const QByteArray content("0 0 1 rg 10 10 100 100 re f");
    objects[4] = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    for (int level = 0; level < depth; ++level) {
        const int number = firstField + level;
        const QByteArray parent = level == 0 ? QByteArray() : " /Parent " + QByteArray::number(number - 1) + " 0 R";
        const QByteArray child = QByteArray::number(number + 1) + " 0 R";
        // Both kids are the same object, so the file grows by one small object per level while the
        // paths through it double: 40 levels make 2^40, about 10^12, ways to the leaf. On the last
        // level, number + 1 is the widget.
        objects[number] = "<< /T (f" + QByteArray::number(level) + ")" + parent + " /Kids [" + child + " " + child + "] >>";
    }
    // The page lists this same object in /Annots, which ties the form to what is drawn on the
    // page.
    objects[widget] = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (leaf) /Parent " + QByteArray::number(widget - 1)
                      + " 0 R /Rect [10 10 50 50] /P 3 0 R >>";
    return OvPdfFixture::fileOfObjects(objects, "/Root 1 0 R");
}

// Qt Test runs initTestCase() before the other slots and skips them when it fails. A slot ending
// in _data supplies the rows for the slot of the same name.
class tst_PDFRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageSizesAgreeWithPdfinfo();
    void rotatedPagesSwapSides_data();
    void rotatedPagesSwapSides();
    void title();
    void sharedByUuid();
    void damagedFileGivesInvalidRenderer_data();
    void damagedFileGivesInvalidRenderer();
    void renderDrawsTheSlice();
    void itemPaintsThroughRenderer();
    void slowPageCostsABoundedWait();
    void documentWithAFormIsDrawn();
    void readAheadDrawsTheSamePages();
    void pageNumbersOutsideTheFile_data();
    void pageNumbersOutsideTheFile();
    void damagedScaleDrawsNothing_data();
    void damagedScaleDrawsNothing();
    void specialFileGivesInvalidRenderer_data();
    void specialFileGivesInvalidRenderer();
    void letterFixtureAndItsVariants();
    void sliceMatchesPdftoppm();
    void mirroredAndTurnedPainters_data();
    void mirroredAndTurnedPainters();
    void flippedItemShowsTheMirroredPage();

private:
    // The whole first page of the US Letter fixture through a painter with
    // that transform, on red, into an image of that size.
    static QImage renderLetter(XPDFRenderer &renderer, const QTransform &transform, const QSize &size,
                               const QRectF &clip = QRectF());

    // An A4 page whose upper left quarter is black, then a blank US Letter page; the title is
    // "Ünterricht".
    QString mPdf;
    // US Letter, title "Fixture": a black rectangle, an ellipse and a text
    // in its upper left corner.
    QString mLetter;
    // Holds the fixtures and whatever the slots write, and deletes the folder when the test object
    // goes.
    QTemporaryDir mDir;
};

// The share of pixels whose colours differ by more than the tolerance in a
// channel; 1 when the sizes differ.
static double differingShare(const QImage &first, const QImage &second, int tolerance = 48)
{
    // Two null images have equal sizes; without the second condition the share would be zero
    // divided by zero.
    if (first.size() != second.size() || first.isNull())
        return 1;
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // One channel beyond the tolerance is enough, and a difference of exactly the
            // tolerance still counts as equal.
            if (qAbs(qRed(p) - qRed(q)) > tolerance || qAbs(qGreen(p) - qGreen(q)) > tolerance
                || qAbs(qBlue(p) - qBlue(q)) > tolerance)
                ++differing;
        }
    }
    return double(differing) / (qint64(a.width()) * a.height());
}

// The number of pixels of that colour.
static int countColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The match is exact, so the blended pixels along antialiased edges are not counted.
            if (QColor(image.pixel(x, y)) == colour)
                ++count;
        }
    }
    return count;
}

void tst_PDFRenderer::initTestCase()
{
    QVERIFY(mDir.isValid());
    mPdf = mDir.path() + QStringLiteral("/two-pages.pdf");
    QPdfWriter writer(mPdf);
    // A letter outside ASCII makes the title test cover the decoding of the text as well.
    writer.setTitle(QStringLiteral("Ünterricht"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Page 1: black upper left quarter; page 2: US Letter, all white.
    painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 2), Qt::black);
    // A new page size applies from the next newPage(), so page 1 stays A4 and the order of these
    // two calls matters.
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.newPage();
    // Ending the painter completes the file; qpdf could not read it before that.
    painter.end();
    QVERIFY(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), mPdf}));

    mLetter = mDir.path() + QStringLiteral("/letter.pdf");
    QPdfWriter letter(mLetter);
    letter.setTitle(QStringLiteral("Fixture"));
    letter.setPageSize(QPageSize(QPageSize::Letter));
    letter.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 72 dpi one drawing unit is one point, so the coordinates below are points from the upper
    // left corner of the page.
    letter.setResolution(72);
    QPainter drawing(&letter);
    drawing.setRenderHint(QPainter::Antialiasing);
    drawing.fillRect(QRectF(20, 20, 40, 25), Qt::black);
    drawing.setPen(QPen(Qt::blue, 2));
    drawing.drawEllipse(QRectF(5, 10, 70, 40));
    drawing.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    drawing.setPen(Qt::darkGreen);
    drawing.drawText(QPointF(12, 52), QStringLiteral("Fixture"));
    // Far from the other shapes and off both middle lines, so a mirrored or turned page differs
    // from the upright one. At 96 dpi it covers roughly x 533 to 667 and y 800 to 867.
    drawing.fillRect(QRectF(400, 600, 100, 50), Qt::black);
    drawing.end();
    QVERIFY(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), mLetter}));
}

QImage tst_PDFRenderer::renderLetter(XPDFRenderer &renderer, const QTransform &transform, const QSize &size,
                                     const QRectF &clip)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.setWorldTransform(transform);
    // A default clip, QRectF(), asks for the whole page. The clip is in page units, before the
    // transform is applied.
    renderer.render(&painter, 1, clip);
    painter.end();
    return image;
}

void tst_PDFRenderer::pageSizesAgreeWithPdfinfo()
{
    const QList<QSizeF> points = pdfinfoPageSizes(mPdf, 2);
    QCOMPARE(points.size(), 2);
    // A4 in points, rounded; this ties pdfinfo's figures to the fixture before they serve as the
    // measure.
    QVERIFY(qAbs(points[0].width() - 595.0) < 1 && qAbs(points[0].height() - 842.0) < 1);
    XPDFRenderer renderer(mPdf);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.pageCount(), 2);
    QCOMPARE(renderer.dpi(), 96);
    for (int page = 1; page <= 2; ++page) {
        const QSizeF size = renderer.pageSize(page);
        // Page sizes are in pixels at the renderer's dpi: 595 points become 595·96/72, about
        // 793.3.
        QVERIFY(qAbs(size.width() - points[page - 1].width() * 96 / 72) < 0.01);
        QVERIFY(qAbs(size.height() - points[page - 1].height() * 96 / 72) < 0.01);
        QCOMPARE(renderer.pageRotation(page), 0);
    }
    // US Letter is 612 by 792 points, which at 96 dpi is exactly 816 by 1056.
    QCOMPARE(renderer.pageSize(2), QSizeF(816, 1056));
    // setDPI() acts on later size queries too; at 72 dpi a pixel equals a point.
    renderer.setDPI(72);
    QVERIFY(qAbs(renderer.pageSize(1).width() - points[0].width()) < 0.01);
}

void tst_PDFRenderer::rotatedPagesSwapSides_data()
{
    QTest::addColumn<int>("angle");
    QTest::newRow("90") << 90;
    QTest::newRow("180") << 180;
    QTest::newRow("270") << 270;
}

void tst_PDFRenderer::rotatedPagesSwapSides()
{
    QFETCH(int, angle);
    const QString rotated = mDir.path() + QStringLiteral("/rotated%1.pdf").arg(angle);
    // The ":2" limits the rotation to the second page, so page 1 can show that rotation is read
    // page by page.
    QVERIFY(runTool(QStringLiteral("qpdf"),
                    {mPdf, QStringLiteral("--rotate=%1:2").arg(angle), rotated}));
    XPDFRenderer plain(mPdf);
    XPDFRenderer renderer(rotated);
    QCOMPARE(renderer.pageRotation(2), angle);
    QCOMPARE(renderer.pageRotation(1), 0);
    const QSizeF size = plain.pageSize(2);
    // A quarter turn makes 1056 by 816 out of 816 by 1056; a half turn keeps the sides.
    QCOMPARE(renderer.pageSize(2), angle == 180 ? size : size.transposed());
    const QList<QSizeF> points = pdfinfoPageSizes(rotated, 2);
    QCOMPARE(points.size(), 2);
}

void tst_PDFRenderer::title()
{
    XPDFRenderer renderer(mPdf);
    QCOMPARE(renderer.title(), QStringLiteral("Ünterricht"));
}

void tst_PDFRenderer::sharedByUuid()
{
    const QUuid uuid = QUuid::createUuid();
    // The QPointer turns null when the renderer is deleted, which is how the checks below see its
    // end.
    QPointer<PDFRenderer> renderer = PDFRenderer::rendererForUuid(uuid, mPdf);
    QVERIFY(renderer);
    QCOMPARE(renderer->fileUuid(), uuid);
    QFile file(mPdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(renderer->fileData(), file.readAll());
    // Fetching a renderer does not count as using it.
    QCOMPARE(renderer->userCount(), 0);

    // Another file name under the same uuid gets the same renderer.
    renderer->setDPI(50);
    // No file of that name exists: while the renderer lives, the uuid alone decides. The dpi of 50
    // set above confirms that it is the same object with its state.
    QCOMPARE(PDFRenderer::rendererForUuid(uuid, mDir.path() + QStringLiteral("/other.pdf")), renderer.data());
    QCOMPARE(renderer->dpi(), 50);

    // An item signs on as a user when it is constructed and signs off when it is destroyed.
    auto *first = new GraphicsPDFItem(renderer, 1);
    auto *second = new GraphicsPDFItem(renderer, 2);
    QCOMPARE(renderer->userCount(), 2);
    QCOMPARE(first->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    delete first;
    QVERIFY(renderer);
    QCOMPARE(renderer->userCount(), 1);
    delete second;
    // The last user's leaving deletes the renderer at once, with no event loop in between.
    QVERIFY(!renderer);

    // With the old renderer gone, the same uuid opens the file again and starts with no users.
    PDFRenderer *fresh = PDFRenderer::rendererForUuid(uuid, mPdf);
    QVERIFY(fresh->isValid());
    QCOMPARE(fresh->userCount(), 0);
    // A renderer that never had a user has nobody whose leaving would delete it; this pair frees
    // it.
    fresh->addUser();
    fresh->removeUser();
}

void tst_PDFRenderer::damagedFileGivesInvalidRenderer_data()
{
    QTest::addColumn<QByteArray>("content");
    // Empty content means that no file is written at all, so the path leads nowhere.
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a PDF") << QByteArray("hello");
    // This word is a marker, which the test replaces with the first 200 bytes of the good fixture.
    QTest::newRow("truncated") << QByteArray("TRUNCATE");
}

void tst_PDFRenderer::damagedFileGivesInvalidRenderer()
{
    QFETCH(QByteArray, content);
    const QString path = mDir.path() + QStringLiteral("/damaged-%1.pdf").arg(QTest::currentDataTag());
    if (content == "TRUNCATE") {
        QFile source(mPdf);
        QVERIFY(source.open(QIODevice::ReadOnly));
        content = source.read(200);
    }
    if (!content.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QPointer<PDFRenderer> renderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), path);
    // Even for a missing file a renderer object comes back; callers have to ask isValid().
    QVERIFY(renderer);
    QVERIFY(!renderer->isValid());
    QCOMPARE(renderer->pageCount(), 0);
    QCOMPARE(renderer->pageSize(1), QSizeF());
    QVERIFY(renderer->title().isEmpty());
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    renderer->render(&painter, 1);
    painter.end();
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::red));

    // The item becomes the renderer's only user, so its destruction at the end of the slot frees
    // the renderer.
    GraphicsPDFItem item(renderer, 1);
    QVERIFY(item.boundingRect().isEmpty());
    // Has to be announced before paint(). Qt Test also fails the slot if the message does not
    // come.
    QTest::ignoreMessage(QtWarningMsg, "GraphicsPDFItem::paint: Invalid renderer");
    QStyleOptionGraphicsItem option;
    QPainter itemPainter(&image);
    item.paint(&itemPainter, &option);
}

void tst_PDFRenderer::renderDrawsTheSlice()
{
    XPDFRenderer renderer(mPdf);
    const QSizeF page = renderer.pageSize(1);
    // Twice the scale: the slice lands where the painter's transform puts it.
    QImage image((page * 2).toSize(), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.scale(2, 2);
    // The middle half of the page in both directions, in page units that know nothing of the
    // painter's scale. Of the sample points below, those at 1/8 and 7/8 fall outside it and those
    // at 3/8 and 5/8 inside, on either side of the black quarter's corner at 1/2.
    const QRectF clip(page.width() / 4, page.height() / 4, page.width() / 2, page.height() / 2);
    renderer.render(&painter, 1, clip);
    painter.end();
    const QSize size = image.size();
    // Outside the slice nothing is drawn; inside, black above left of the page centre, white below right.
    QCOMPARE(QColor(image.pixel(size.width() / 8, size.height() / 8)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(size.width() * 3 / 8, size.height() * 3 / 8)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(size.width() * 5 / 8, size.height() * 5 / 8)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(size.width() * 7 / 8, size.height() * 7 / 8)), QColor(Qt::red));
}

void tst_PDFRenderer::itemPaintsThroughRenderer()
{
    PDFRenderer *renderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), mPdf);
    renderer->setDPI(96);
    GraphicsPDFItem item(renderer, 1);
    QCOMPARE(item.pageNumber(), 1);
    // The item's coordinates are the renderer's page pixels with the origin at the page's upper
    // left corner.
    QCOMPARE(item.boundingRect(), QRectF(QPointF(0, 0), renderer->pageSize(1)));
    QImage image(item.boundingRect().size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    QTest::ignoreMessage(QtWarningMsg, "GraphicsPDFItem::paint: option is null, ignoring painting");
    // Without an option there is no exposed area to draw; the item warns and leaves the image red.
    item.paint(&painter, nullptr);
    QCOMPARE(QColor(image.pixel(10, 10)), QColor(Qt::red));
    QStyleOptionGraphicsItem option;
    // Normally the view fills this in. The item draws the exposed part, so here it must be set to
    // the whole page by hand.
    option.exposedRect = item.boundingRect();
    item.paint(&painter, &option);
    painter.end();
    QCOMPARE(QColor(image.pixel(10, 10)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(image.width() - 10, image.height() - 10)), QColor(Qt::white));
}

void tst_PDFRenderer::slowPageCostsABoundedWait()
{
    // 2.3 KB that kept the library busy for minutes on the main thread.
    const QString path = mDir.path() + QStringLiteral("/form-tree.pdf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(formTreePdf(40));
    }
    // The outside judge finds the file well-formed; only its form is hostile.
    QVERIFY(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}));

    OvTestEnvironment environment;
    const int oldLimit = XPDFRenderer::renderTimeLimit();
    // The limit belongs to the class and not to one renderer, so the old value is kept and put
    // back further down.
    XPDFRenderer::setRenderTimeLimit(300);
    const QUuid uuid = QUuid::createUuid();
    // hasGivenUp() is reached through XPDFRenderer; the cast relies on rendererForUuid() making
    // that class.
    auto *renderer = static_cast<XPDFRenderer *>(PDFRenderer::rendererForUuid(uuid, path));
    // No item holds this renderer, so the slot signs on itself to keep it until removeUser().
    renderer->addUser();
    // Opening the file and counting its pages must work; it is drawing that runs into the field
    // tree.
    QVERIFY(renderer->isValid());
    QCOMPARE(renderer->pageCount(), 1);
    QImage image(renderer->pageSize(1).toSize(), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PDF page 1 of .* took longer than 300 ms to draw"));
    QElapsedTimer clock;
    clock.start();
    renderer->render(&painter, 1);
    // Far above the 300 ms limit, to leave room for a slow machine, yet nowhere near what 2^40
    // field visits would take.
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(renderer->hasGivenUp());
    QCOMPARE(environment.board.messages.size(), 1);
    // The work on the page ends with the wait: the process goes quiet.
    QTest::qWait(200);
    // This clock adds up the processor time of all threads in the process, so work left behind on
    // another thread shows as well.
    const auto processSeconds = [] {
        timespec spent{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
        return spent.tv_sec + spent.tv_nsec / 1e9;
    };
    const double before = processSeconds();
    QTest::qWait(1000);
    // A thread still walking the tree would add about 1 s of processor time during the 1000 ms
    // wait; 0.3 s allows for ordinary idling.
    QVERIFY2(processSeconds() - before < 0.3, qPrintable(QString::number(processSeconds() - before)));
    // Once given up, the file costs no more waiting.
    clock.restart();
    renderer->render(&painter, 1, QRectF(0, 0, 50, 50));
    // 250 ms is less than the limit of 300 ms, so even one more full wait would fail here.
    QVERIFY2(clock.elapsed() < 250, qPrintable(QString::number(clock.elapsed())));
    // Nor does the page shown again by a renderer made for the file anew.
    renderer->removeUser();
    auto *again = static_cast<XPDFRenderer *>(PDFRenderer::rendererForUuid(uuid, path));
    // The last user has left, so a new renderer is expected, though it may land at the old
    // address. If the pointers are equal, the given-up state must already hold.
    QVERIFY(again != renderer || again->hasGivenUp());
    again->addUser();
    // That the page was too slow is remembered beyond the life of the renderer that found it out.
    QVERIFY(again->hasGivenUp());
    clock.restart();
    again->render(&painter, 1);
    QVERIFY2(clock.elapsed() < 250, qPrintable(QString::number(clock.elapsed())));
    again->removeUser();
    painter.end();
    XPDFRenderer::setRenderTimeLimit(oldLimit);

    // Other files still draw while the library works on the hostile one.
    XPDFRenderer healthy(mPdf);
    QImage page(healthy.pageSize(1).toSize(), QImage::Format_RGB32);
    page.fill(Qt::red);
    QPainter pagePainter(&page);
    healthy.render(&pagePainter, 1);
    pagePainter.end();
    QCOMPARE(QColor(page.pixel(10, 10)), QColor(Qt::black));
}

// A sound form is drawn as any page: its content and its field's appearance.
void tst_PDFRenderer::documentWithAFormIsDrawn()
{
    QMap<int, QByteArray> objects;
    objects[1] = "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> >>";
    objects[2] = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    objects[3] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R /Annots [5 0 R] >>";
    const QByteArray content("0 0 1 rg 10 10 80 80 re f");
    objects[4] = "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream";
    // Field and widget are one object here, named both by the form's /Fields and by the page's
    // /Annots. /AP points to the appearance that is drawn for it.
    objects[5] = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /Rect [110 110 190 190] /P 3 0 R "
                 "/AP << /N 6 0 R >> >>";
    const QByteArray appearance("0 1 0 rg 0 0 80 80 re f");
    // The box is 80 by 80, the same as the widget's /Rect, so the green square fills the field
    // without scaling.
    objects[6] = "<< /Type /XObject /Subtype /Form /BBox [0 0 80 80] /Length "
                 + QByteArray::number(appearance.size()) + " >>\nstream\n" + appearance + "\nendstream";
    const QString path = mDir.path() + QStringLiteral("/form.pdf");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(OvPdfFixture::fileOfObjects(objects, "/Root 1 0 R"));
    }
    QVERIFY(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), path}));
    OvTestEnvironment environment;
    XPDFRenderer renderer(path);
    QVERIFY(renderer.isValid());
    // The second round uses the same renderer, so whatever the first drawing left behind must not
    // change the result.
    for (int time = 0; time < 2; ++time) {
        QImage image(renderer.pageSize(1).toSize(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        renderer.render(&painter, 1);
        painter.end();
        const qreal pixelsPerPoint = renderer.dpi() / 72.0;
        // PDF counts y from the bottom and the image from the top: (50, 150) here is (50, 50) in
        // the file, inside the blue square. In the same way (150, 50) is (150, 150), inside the
        // green field, and (150, 150) is (150, 50), bare paper. At 96 dpi the factor is 4/3, so
        // the first sample is pixel (67, 200).
        QCOMPARE(QColor(image.pixel(QPoint(50, 150) * pixelsPerPoint)), QColor(Qt::blue));
        QCOMPARE(QColor(image.pixel(QPoint(150, 50) * pixelsPerPoint)), QColor(Qt::green));
        QCOMPARE(QColor(image.pixel(QPoint(150, 150) * pixelsPerPoint)), QColor(Qt::white));
    }
    QVERIFY(!renderer.hasGivenUp());
    QVERIFY(environment.board.messages.isEmpty());
}

// Pages drawn ahead are the pages asked for, whatever order they are asked
// in, whichever of the documents drawing ahead has them, and with read-ahead
// switched off and on again; a page of another size or scale is drawn as
// asked.
void tst_PDFRenderer::readAheadDrawsTheSamePages()
{
    const QString path = mDir.path() + QStringLiteral("/ahead.pdf");
    // The rectangle differs from page to page, so a page mistaken for another shows up. The page
    // size changes between pages 3 and 4.
    QVERIFY(OvPdfFixture::write(path, {{QSizeF(200, 300), {QRectF(10, 10, 50, 50)}, 0},
                                       {QSizeF(200, 300), {QRectF(100, 10, 50, 50)}, 0},
                                       {QSizeF(200, 300), {QRectF(10, 200, 50, 50)}, 0},
                                       {QSizeF(300, 200), {QRectF(200, 100, 50, 50)}, 0},
                                       {QSizeF(300, 200), {QRectF(10, 100, 50, 50)}, 0},
                                       {QSizeF(300, 200), {QRectF(100, 100, 50, 50)}, 0},
                                       {QSizeF(300, 200), {QRectF(200, 10, 50, 50)}, 0},
                                       {QSizeF(300, 200), {QRectF(10, 10, 80, 50)}, 0}}));
    const auto drawn = [](XPDFRenderer &renderer, int page, qreal scale) {
        QImage image((renderer.pageSize(page) * scale).toSize(), QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.scale(scale, scale);
        renderer.render(&painter, page, QRectF(QPointF(0, 0), renderer.pageSize(page)));
        return image;
    };
    // This renderer never reads ahead and serves as the measure for the other one.
    XPDFRenderer plain(path);
    XPDFRenderer ahead(path);
    ahead.setReadAhead(true);
    // Page 0 switches read-ahead off, page -1 on again.
    const QList<QPair<int, qreal>> steps{{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {2, 2},
                                         {1, 2}, {2, 3}, {3, 2}, {5, 2}, {4, 2}, {7, 2}, {0, 0}, {8, 2}, {4, 2},
                                         {-1, 0}, {4, 2}, {6, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {4, 2}};
    for (const auto &step : steps) {
        if (step.first < 1) {
            ahead.setReadAhead(step.first < 0);
            continue;
        }
        // The images must be equal pixel for pixel, with no tolerance, since both come from the
        // same drawing code at the same scale.
        QVERIFY2(drawn(ahead, step.first, step.second) == drawn(plain, step.first, step.second),
                 qPrintable(QString("page %1 at %2").arg(step.first).arg(step.second)));
    }
    QVERIFY(!ahead.hasGivenUp());
}

void tst_PDFRenderer::pageNumbersOutsideTheFile_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::newRow("smallest int") << std::numeric_limits<int>::min();
    QTest::newRow("-1") << -1;
    QTest::newRow("0") << 0;
    // The fixture has two pages, numbered from 1.
    QTest::newRow("one past the last") << 3;
    QTest::newRow("largest int") << std::numeric_limits<int>::max();
}

void tst_PDFRenderer::pageNumbersOutsideTheFile()
{
    // "#page=-2147483648" in a page file reached the library as that number minus one.
    QFETCH(int, pageNumber);
    XPDFRenderer renderer(mPdf);
    QCOMPARE(renderer.pageSize(pageNumber), QSizeF());
    QCOMPARE(renderer.pageRotation(pageNumber), 0);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    // Both forms of the call, whole page and slice, have to leave the image red.
    renderer.render(&painter, pageNumber);
    renderer.render(&painter, pageNumber, QRectF(0, 0, 10, 10));

    // An item of such a page has no extent and draws nothing.
    {
        GraphicsPDFItem item(PDFRenderer::rendererForUuid(QUuid::createUuid(), mPdf), pageNumber);
        // QSizeF() has sides of -1, and a rectangle built from it would not be null, so the item
        // has to turn an invalid page size into an empty extent.
        QVERIFY(item.boundingRect().isNull());
        QStyleOptionGraphicsItem option;
        // Covers the whole image, so anything the item drew would reach the pixel checked below.
        option.exposedRect = QRectF(0, 0, 20, 20);
        item.paint(&painter, &option);
    }
    painter.end();
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::red));
}

void tst_PDFRenderer::damagedScaleDrawsNothing_data()
{
    QTest::addColumn<qreal>("scale");
    // A slice of 100 units becomes 1e25 pixels wide, far beyond the range of int.
    QTest::newRow("1e23") << qreal(1e23);
    // Negative scales are valid, as the mirrored painters show. Without a shift, though, the slice
    // lands at -200 to 0 in both directions, outside the image.
    QTest::newRow("negative") << qreal(-2);
    QTest::newRow("zero") << qreal(0);
    QTest::newRow("largest float") << qreal(std::numeric_limits<float>::max());
}

void tst_PDFRenderer::damagedScaleDrawsNothing()
{
    // An item's transform comes from its page file: its scale reached the
    // slice's pixel numbers unchecked.
    QFETCH(qreal, scale);
    XPDFRenderer renderer(mPdf);
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    painter.setWorldTransform(QTransform::fromScale(scale, scale));
    renderer.render(&painter, 1, QRectF(0, 0, 100, 100));
    renderer.render(&painter, 1);
    painter.end();
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::red));
    // An unusable scale is no slow page: it must not make the renderer give up on the file.
    QVERIFY(!renderer.hasGivenUp());
}

void tst_PDFRenderer::specialFileGivesInvalidRenderer_data()
{
    QTest::addColumn<bool>("fifo");
    QTest::newRow("named pipe") << true;
    QTest::newRow("link to /dev/zero") << false;
}

void tst_PDFRenderer::specialFileGivesInvalidRenderer()
{
    // A pipe blocked the reader; /dev/zero filled the memory.
    QFETCH(bool, fifo);
    const QString path = mDir.path() + QStringLiteral("/special-%1.pdf").arg(fifo ? "fifo" : "zero");
    // mkfifo() reports success with 0 and QFile::link() with true, hence the comparison in one
    // branch only.
    QVERIFY(fifo ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0
                 : QFile::link(QStringLiteral("/dev/zero"), path));
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so merely
    // getting past this line is part of the test.
    PDFRenderer *renderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), path);
    QVERIFY(!renderer->isValid());
    QVERIFY(renderer->fileData().isEmpty());
    // The constructor is tried directly as well, without the lookup by uuid.
    XPDFRenderer direct(path);
    QVERIFY(!direct.isValid());
    renderer->addUser();
    renderer->removeUser();
}

void tst_PDFRenderer::letterFixtureAndItsVariants()
{
    XPDFRenderer renderer(mLetter);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.pageCount(), 1);
    QCOMPARE(renderer.pageSize(1), QSizeF(816, 1056));
    QCOMPARE(renderer.title(), QStringLiteral("Fixture"));

    const QString turned = mDir.path() + QStringLiteral("/letter-turned.pdf");
    // With a plus sign qpdf adds the angle to the page's own rotation, which is 0 here, so the
    // page ends at 90.
    QVERIFY(runTool(QStringLiteral("qpdf"), {mLetter, QStringLiteral("--rotate=+90:1"), turned}));
    XPDFRenderer turnedRenderer(turned);
    QCOMPARE(turnedRenderer.pageSize(1), QSizeF(1056, 816));
    QCOMPARE(turnedRenderer.pageRotation(1), 90);

    // A user password is never given: the file stays closed.
    const QString locked = mDir.path() + QStringLiteral("/letter-locked.pdf");
    // qpdf expects the user password, the owner password and the key length in bits, in that
    // order, closed by "--".
    QVERIFY(runTool(QStringLiteral("qpdf"), {QStringLiteral("--encrypt"), QStringLiteral("user"),
                                             QStringLiteral("owner"), QStringLiteral("256"), QStringLiteral("--"),
                                             mLetter, locked}));
    PDFRenderer *lockedRenderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), locked);
    QVERIFY(!lockedRenderer->isValid());
    QCOMPARE(lockedRenderer->pageCount(), 0);
    // Unlike a pipe or a device, this is a regular file: its bytes are read and kept even though
    // the document cannot be opened.
    QVERIFY(!lockedRenderer->fileData().isEmpty());
    lockedRenderer->addUser();
    lockedRenderer->removeUser();
}

void tst_PDFRenderer::sliceMatchesPdftoppm()
{
    XPDFRenderer renderer(mLetter);
    const int dx = 30;
    const int dy = 25;
    // Scale 2 on top of 96 dpi gives the 192 dpi asked of pdftoppm below. The clip's left edge at
    // 10.5 becomes the whole pixel 21, so both tools cut along the same pixel borders.
    const QImage drawn = renderLetter(renderer, QTransform(2, 0, 0, 2, dx, dy), QSize(300, 200),
                                      QRectF(10.5, 20, 100, 50));
    // The slice (21, 40, 200, 100) at twice the resolution, placed there; nothing around it.
    const QRect slice(dx + 21, dy + 40, 200, 100);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (!slice.contains(x, y))
                QVERIFY2(QColor(drawn.pixel(x, y)) == QColor(Qt::red), qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
        }
    }
    const QImage mine = drawn.copy(slice);
    // No red left inside means that the slice is covered up to its edges, paper included.
    QCOMPARE(countColour(mine, Qt::red), 0);

    const QString prefix = mDir.path() + QStringLiteral("/slice");
    // The offsets and sizes are pixels at the given resolution. -singlefile keeps the page number
    // out of the file name, so the result is the prefix plus ".png".
    QVERIFY(runTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("192"), QStringLiteral("-x"), QStringLiteral("21"),
                     QStringLiteral("-y"), QStringLiteral("40"), QStringLiteral("-W"), QStringLiteral("200"),
                     QStringLiteral("-H"), QStringLiteral("100"), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                     mLetter, prefix}));
    const QImage theirs(prefix + QStringLiteral(".png"));
    QCOMPARE(theirs.size(), QSize(200, 100));
    // The slice holds the rectangle, the ellipse and the text.
    QVERIFY(countColour(theirs, Qt::black) > 1000);
    // Two programs smooth edges and text a little differently, so 1% of the 20000 pixels, fewer
    // than 200, may differ by more than 48 in a channel.
    const double share = differingShare(mine, theirs);
    QVERIFY2(share < 0.01, qPrintable(QString::number(share)));
}

void tst_PDFRenderer::mirroredAndTurnedPainters_data()
{
    QTest::addColumn<QTransform>("transform");
    // What the page drawn upright turns into under that transform.
    QTest::addColumn<QTransform>("expected");
    QTest::addColumn<QRectF>("clip");
    const qreal w = 816;
    const qreal h = 1056;
    // The shift by w brings the mirrored page back into the image, as x' = 816 - x. The expected
    // transform needs no shift, because QImage::transformed() moves its result into view by
    // itself.
    QTest::newRow("mirrored left to right") << QTransform(-1, 0, 0, 1, w, 0) << QTransform(-1, 0, 0, 1, 0, 0)
                                            << QRectF();
    QTest::newRow("upside down") << QTransform(1, 0, 0, -1, 0, h) << QTransform(1, 0, 0, -1, 0, 0) << QRectF();
    QTest::newRow("scale -1") << QTransform(-1, 0, 0, -1, w, h) << QTransform(-1, 0, 0, -1, 0, 0) << QRectF();
    // The left 300 units of the page land at x 516 to 816, so a slice placed as if unmirrored
    // would be noticed.
    QTest::newRow("mirrored slice") << QTransform(-1, 0, 0, 1, w, 0) << QTransform(-1, 0, 0, 1, 0, 0)
                                    << QRectF(0, 0, 300, 200);
    // Here x' = 1056 - y and y' = x, so the page's upper left corner goes to the upper right of an
    // image 1056 wide and 816 high.
    QTest::newRow("turned 90") << QTransform(0, 1, -1, 0, h, 0) << QTransform().rotate(90) << QRectF();
    QTest::newRow("turned 270") << QTransform(0, -1, 1, 0, 0, w) << QTransform().rotate(270) << QRectF();
}

void tst_PDFRenderer::mirroredAndTurnedPainters()
{
    // A flipped or turned item hands the page a painter that mirrors or
    // turns it: the page follows, drawn at the painter's scale.
    QFETCH(QTransform, transform);
    QFETCH(QTransform, expected);
    QFETCH(QRectF, clip);
    XPDFRenderer renderer(mLetter);
    const QSize page = renderer.pageSize(1).toSize();
    const QImage upright = renderLetter(renderer, QTransform(), page, clip);
    // Guards the comparison: two images without any drawing in them would agree as well.
    QVERIFY(countColour(upright, Qt::black) > 1000);
    const QImage wanted = upright.transformed(expected);
    // Takes its size from the expected image, since the quarter turns swap width and height.
    const QImage drawn = renderLetter(renderer, transform, wanted.size(), clip);
    // Stricter than the comparison with pdftoppm, as the same renderer draws both: for a full page
    // of 861696 pixels, at most 861 may differ by more than 8.
    const double share = differingShare(drawn, wanted, 8);
    QVERIFY2(share < 0.001, qPrintable(QString::number(share)));
}

void tst_PDFRenderer::flippedItemShowsTheMirroredPage()
{
    OvTestEnvironment environment;
    QGraphicsScene scene;
    // The scene takes ownership in addItem() and deletes the item at the end of the slot, which
    // also releases the renderer.
    auto *item = new GraphicsPDFItem(PDFRenderer::rendererForUuid(QUuid::createUuid(), mLetter), 1);
    item->renderer()->setDPI(96);
    scene.addItem(item);
    const QSize page = item->boundingRect().size().toSize();
    const auto shot = [&] {
        QImage image(page, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter painter(&image);
        // Maps the item's rectangle in the scene onto the whole image. A flip about the item's own
        // middle keeps that rectangle, so both shots show the same area.
        scene.render(&painter, QRectF(QPointF(0, 0), page), item->sceneBoundingRect());
        painter.end();
        return image;
    };
    const QImage upright = shot();
    QVERIFY(countColour(upright, Qt::black) > 1000);
    // Flipped as the item's menu flips it: mirrored about its own middle.
    item->setTransform(QTransform(-1, 0, 0, 1, page.width(), 0));
    const QImage flipped = shot();
    // Mirrored left to right only, which matches the item's transform x' = width - x.
    const double share = differingShare(flipped, upright.mirrored(true, false), 8);
    QVERIFY2(share < 0.001, qPrintable(QString::number(share)));
}

// Creates the full application object, which the graphics scene and the fonts used here need.
QTEST_MAIN(tst_PDFRenderer)
#include "tst_PDFRenderer.moc"
