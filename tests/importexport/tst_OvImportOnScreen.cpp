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
#include "importexport/OvExportDocument.h"

using namespace OvImportExportTest;

// The built program on a real X server, started as a file manager starts it
// with a zipped document or a PDF file: it imports the file and shows its
// first page.
class tst_OvImportOnScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startedWithADocumentShowsItsFirstPage();
    void startedWithAPdfShowsItsFirstPage();

private:
    // The bounding boxes of the dark blobs on the white page that are at
    // least minimumSide pixels on both sides, left to right (the dark icons
    // of the palettes over the board are left out).
    static QList<QRect> darkBlobs(const QImage &shot, int minimumSide);
    // The share of the screen's pixels that are the picture's red.
    static double redShare(const QImage &shot);
    // The folders of the documents the program stored whose name is name.
    static QStringList storedDocuments(const QString &name);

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
    // The board lays itself out and paints before it is read back.
    QTest::qWait(1500);
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    QVERIFY(shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath("import-on-screen.png")));
    const double share = redShare(shot);
    QVERIFY2(share > 0.1, qPrintable(QString("red covers %1 of the screen").arg(share)));
    QCOMPARE(storedDocuments("Red lesson").size(), 1);

    OvProgramOnScreen::runTool("xdotool", {"windowfocus", window});
    OvProgramOnScreen::runTool("xdotool", {"key", "alt+F4"});
    QVERIFY(program.waitForFinished(30000));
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

void tst_OvImportOnScreen::startedWithAPdfShowsItsFirstPage()
{
    // A US Letter page with a wide black rectangle above left of its middle
    // and a tall one below right of it, the middle halfway between them.
    const QRectF wide(306 - 20 - 72, 396 - 20 - 36, 72, 36);
    const QRectF tall(306 + 20, 396 + 20, 36, 72);
    const QString pdf = mTemp.path() + "/Black rectangles.pdf";
    QVERIFY(OvPdfFixture::write(pdf, {{QSizeF(612, 792), {wide, tall}, 0}}));
    QVERIFY(storedDocuments("Black rectangles").isEmpty());

    QProcess program;
    const QString window = OvProgramOnScreen::startProgram(program, {pdf});
    QVERIFY2(!window.isEmpty(), "no visible main window");
    QTest::qWait(1500);
    QCOMPARE(storedDocuments("Black rectangles").size(), 1);

    // The page is drawn at its pixels: a point is dpi / 72 screen pixels, the
    // page's middle where the board's origin is.
    const qreal pixelsPerPoint = OvPlatformUtils::meanPhysicalDpi() / 72.0;
    QPointF middle;
    const auto probe = [&](qreal zoom, const QString &name) {
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        shot.save(QDir(QStringLiteral(OV_BINARY_DIR)).filePath(name));
        const QList<QRect> blobs = darkBlobs(shot, 10);
        QCOMPARE(blobs.size(), 2);
        const QRect &first = blobs.at(0);
        const QRect &second = blobs.at(1);
        const qreal scale = pixelsPerPoint * zoom;
        QVERIFY2(qAbs(first.width() - wide.width() * scale) <= 3 && qAbs(first.height() - wide.height() * scale) <= 3,
                 qPrintable(QStringLiteral("%1 x %2 at zoom %3").arg(first.width()).arg(first.height()).arg(zoom)));
        QVERIFY2(qAbs(second.width() - tall.width() * scale) <= 3 && qAbs(second.height() - tall.height() * scale) <= 3,
                 qPrintable(QStringLiteral("%1 x %2 at zoom %3").arg(second.width()).arg(second.height()).arg(zoom)));
        // Upright: the wide one above left of the tall one, as far apart as on the page.
        const QPointF apart = QRectF(second).center() - QRectF(first).center();
        const QPointF expected = (tall.center() - wide.center()) * scale;
        QVERIFY2(qAbs(apart.x() - expected.x()) <= 3 && qAbs(apart.y() - expected.y()) <= 3,
                 qPrintable(QStringLiteral("%1, %2 apart at zoom %3").arg(apart.x()).arg(apart.y()).arg(zoom)));
        const QPointF centre = (QRectF(first).center() + QRectF(second).center()) / 2;
        if (middle.isNull())
            middle = centre;
        // Zooming keeps the page's middle in place.
        QVERIFY2((centre - middle).manhattanLength() <= 3, qPrintable(QStringLiteral("middle moved at zoom %1").arg(zoom)));
    };
    probe(1, "import-pdf-on-screen.png");
    QVERIFY(!QTest::currentTestFailed());

    OvProgramOnScreen::runTool("xdotool", {"windowfocus", window});
    OvProgramOnScreen::runTool("xdotool", {"key", "alt+F4"});
    QVERIFY(program.waitForFinished(30000));
}

QTEST_MAIN(tst_OvImportOnScreen)
#include "tst_OvImportOnScreen.moc"
