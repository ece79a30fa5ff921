#include "../scene/OvContentTestSupport.h"

#include "pdf/GraphicsPDFItem.h"
#include "pdf/PDFRenderer.h"
#include "pdf/XPDFRenderer.h"

#include <QElapsedTimer>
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
    if (!runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                             QString::number(pages), path},
                 &info))
        return sizes;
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
        objects[number] = "<< /T (f" + QByteArray::number(level) + ")" + parent + " /Kids [" + child + " " + child + "] >>";
    }
    objects[widget] = "<< /Type /Annot /Subtype /Widget /FT /Tx /T (leaf) /Parent " + QByteArray::number(widget - 1)
                      + " 0 R /Rect [10 10 50 50] /P 3 0 R >>";
    QByteArray pdf("%PDF-1.4\n");
    QMap<int, int> offsets;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        offsets[it.key()] = pdf.size();
        pdf += QByteArray::number(it.key()) + " 0 obj\n" + it.value() + "\nendobj\n";
    }
    const int xref = pdf.size();
    const int count = objects.lastKey() + 1;
    pdf += "xref\n0 " + QByteArray::number(count) + "\n0000000000 65535 f \n";
    for (int number = 1; number < count; ++number)
        pdf += QByteArray::number(offsets[number]).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(count) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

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
    void pageNumbersOutsideTheFile_data();
    void pageNumbersOutsideTheFile();
    void damagedScaleDrawsNothing_data();
    void damagedScaleDrawsNothing();
    void specialFileGivesInvalidRenderer_data();
    void specialFileGivesInvalidRenderer();

private:
    QString mPdf;
    QTemporaryDir mDir;
};

void tst_PDFRenderer::initTestCase()
{
    QVERIFY(mDir.isValid());
    mPdf = mDir.path() + QStringLiteral("/two-pages.pdf");
    QPdfWriter writer(mPdf);
    writer.setTitle(QStringLiteral("Ünterricht"));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    // Page 1: black upper left quarter; page 2: US Letter, all white.
    painter.fillRect(QRect(0, 0, writer.width() / 2, writer.height() / 2), Qt::black);
    writer.setPageSize(QPageSize(QPageSize::Letter));
    writer.newPage();
    painter.end();
    QVERIFY(runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), mPdf}));
}

void tst_PDFRenderer::pageSizesAgreeWithPdfinfo()
{
    const QList<QSizeF> points = pdfinfoPageSizes(mPdf, 2);
    QCOMPARE(points.size(), 2);
    QVERIFY(qAbs(points[0].width() - 595.0) < 1 && qAbs(points[0].height() - 842.0) < 1);
    XPDFRenderer renderer(mPdf);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.pageCount(), 2);
    QCOMPARE(renderer.dpi(), 96);
    for (int page = 1; page <= 2; ++page) {
        const QSizeF size = renderer.pageSize(page);
        QVERIFY(qAbs(size.width() - points[page - 1].width() * 96 / 72) < 0.01);
        QVERIFY(qAbs(size.height() - points[page - 1].height() * 96 / 72) < 0.01);
        QCOMPARE(renderer.pageRotation(page), 0);
    }
    QCOMPARE(renderer.pageSize(2), QSizeF(816, 1056));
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
    QVERIFY(runTool(QStringLiteral("qpdf"),
                    {mPdf, QStringLiteral("--rotate=%1:2").arg(angle), rotated}));
    XPDFRenderer plain(mPdf);
    XPDFRenderer renderer(rotated);
    QCOMPARE(renderer.pageRotation(2), angle);
    QCOMPARE(renderer.pageRotation(1), 0);
    const QSizeF size = plain.pageSize(2);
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
    QPointer<PDFRenderer> renderer = PDFRenderer::rendererForUuid(uuid, mPdf);
    QVERIFY(renderer);
    QCOMPARE(renderer->fileUuid(), uuid);
    QFile file(mPdf);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(renderer->fileData(), file.readAll());
    QCOMPARE(renderer->userCount(), 0);

    // Another file name under the same uuid gets the same renderer.
    renderer->setDPI(50);
    QCOMPARE(PDFRenderer::rendererForUuid(uuid, mDir.path() + QStringLiteral("/other.pdf")), renderer.data());
    QCOMPARE(renderer->dpi(), 50);

    auto *first = new GraphicsPDFItem(renderer, 1);
    auto *second = new GraphicsPDFItem(renderer, 2);
    QCOMPARE(renderer->userCount(), 2);
    QCOMPARE(first->cacheMode(), QGraphicsItem::DeviceCoordinateCache);
    delete first;
    QVERIFY(renderer);
    QCOMPARE(renderer->userCount(), 1);
    delete second;
    QVERIFY(!renderer);

    PDFRenderer *fresh = PDFRenderer::rendererForUuid(uuid, mPdf);
    QVERIFY(fresh->isValid());
    QCOMPARE(fresh->userCount(), 0);
    fresh->addUser();
    fresh->removeUser();
}

void tst_PDFRenderer::damagedFileGivesInvalidRenderer_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("not a PDF") << QByteArray("hello");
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

    GraphicsPDFItem item(renderer, 1);
    QVERIFY(item.boundingRect().isEmpty());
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
    QCOMPARE(item.boundingRect(), QRectF(QPointF(0, 0), renderer->pageSize(1)));
    QImage image(item.boundingRect().size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    QTest::ignoreMessage(QtWarningMsg, "GraphicsPDFItem::paint: option is null, ignoring painting");
    item.paint(&painter, nullptr);
    QCOMPARE(QColor(image.pixel(10, 10)), QColor(Qt::red));
    QStyleOptionGraphicsItem option;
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
    XPDFRenderer::setRenderTimeLimit(300);
    XPDFRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.pageCount(), 1);
    QImage image(renderer.pageSize(1).toSize(), QImage::Format_RGB32);
    image.fill(Qt::red);
    QPainter painter(&image);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^PDF page 1 of .* took longer than 300 ms to draw"));
    QElapsedTimer clock;
    clock.start();
    renderer.render(&painter, 1);
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(renderer.hasGivenUp());
    QCOMPARE(environment.board.messages.size(), 1);
    // Once given up, the file costs no more waiting.
    clock.restart();
    renderer.render(&painter, 1, QRectF(0, 0, 50, 50));
    QVERIFY2(clock.elapsed() < 250, qPrintable(QString::number(clock.elapsed())));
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

void tst_PDFRenderer::pageNumbersOutsideTheFile_data()
{
    QTest::addColumn<int>("pageNumber");
    QTest::newRow("smallest int") << std::numeric_limits<int>::min();
    QTest::newRow("-1") << -1;
    QTest::newRow("0") << 0;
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
    renderer.render(&painter, pageNumber);
    renderer.render(&painter, pageNumber, QRectF(0, 0, 10, 10));
    painter.end();
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::red));
}

void tst_PDFRenderer::damagedScaleDrawsNothing_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1e23") << qreal(1e23);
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
    QVERIFY(fifo ? ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0
                 : QFile::link(QStringLiteral("/dev/zero"), path));
    PDFRenderer *renderer = PDFRenderer::rendererForUuid(QUuid::createUuid(), path);
    QVERIFY(!renderer->isValid());
    QVERIFY(renderer->fileData().isEmpty());
    XPDFRenderer direct(path);
    QVERIFY(!direct.isValid());
    renderer->addUser();
    renderer->removeUser();
}

QTEST_MAIN(tst_PDFRenderer)
#include "tst_PDFRenderer.moc"
