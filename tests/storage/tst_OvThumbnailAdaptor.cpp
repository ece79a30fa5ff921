/*
 * Draws scenes into thumbnail files with OvThumbnailAdaptor, then checks the files and the pixmaps
 * read back from them. The tests give a scene a size and some content, store it with persistScene,
 * and look at the JPEG directly or through get and load. They cover size, background, when a file
 * is rewritten, sharing of decoded pictures, reading at a smaller width and drawing with several
 * threads. The tests share one temporary folder, which is emptied after each run, while the
 * document proxy is made anew for each. Settings must be ready before the first test, because the
 * page numbers in the file names depend on them.
 */
#include <QtTest>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "storage/OvThumbnailAdaptor.h"

using namespace OvStorageTest;

namespace {

// Compares channel by channel and ignores alpha. JPEG loses detail and scaling blends edges, so
// exact colours can't be expected: for a white channel of 255, 231 still passes and 230 does not.
bool near(QRgb pixel, QColor expected)
{
    const int tolerance = 24;
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

} // namespace

// Qt Test finds the private slots by name: one ending in _data supplies the rows for its namesake,
// and init and cleanup run around each row, not just around each function.
class tst_OvThumbnailAdaptor : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sizeFollowsThePage_data();
    void sizeFollowsThePage();
    void backgroundFill_data();
    void backgroundFill();
    void wholePageLargerThanTheScreen_data();
    void wholePageLargerThanTheScreen();
    void unmodifiedPagesKeepTheirThumbnail();
    void getAndLoad();
    void listsShareOneDecodeOfAFile();
    void narrowReadingLooksTheSameShown();
    void thumbnailUrl();
    void inkThreadsDrawTheSameThumbnail();

private:
    QString thumbnail(int index) const;

    // One folder serves the whole run, so a test must not count on files from an earlier one.
    QTemporaryDir mDir;
    OvDocumentProxy *mDocument = nullptr;
};

void tst_OvThumbnailAdaptor::initTestCase()
{
    // Comes first, so that paths asked of QStandardPaths from here on lead to test locations and
    // not to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // thumbnail() relies on this value: with it off, scene index 0 belongs to page001.
    OvSettings::settings()->setValue(QStringLiteral("DockPalette/TeacherGuideActivatePageZero"), false);
    QVERIFY(mDir.isValid());
}

void tst_OvThumbnailAdaptor::init()
{
    mDocument = new OvDocumentProxy(mDir.path());
}

void tst_OvThumbnailAdaptor::cleanup()
{
    // The files go too, because a thumbnail left behind would keep persistScene from writing an
    // unmodified page in the next row.
    delete mDocument;
    for (const QString &name : QDir(mDir.path()).entryList(QDir::Files))
        QFile::remove(mDir.filePath(name));
}

// Adds one to the index and pads it to three digits: index 4 gives page005.thumbnail.jpg.
QString tst_OvThumbnailAdaptor::thumbnail(int index) const
{
    // Title page off: scene index 0 is page 001.
    return mDir.filePath(QStringLiteral("page%1.thumbnail.jpg").arg(index + 1, 3, 10, QLatin1Char('0')));
}

void tst_OvThumbnailAdaptor::sizeFollowsThePage_data()
{
    QTest::addColumn<QSize>("nominal");
    QTest::addColumn<QSize>("expected");

    QTest::newRow("4:3") << QSize(1280, 960) << QSize(400, 300);
    // 1366 / 768 is about 1.7786, and 400 divided by that is 224.9, which is cut to 224, not
    // rounded to 225.
    QTest::newRow("1366 x 768, truncated") << QSize(1366, 768) << QSize(400, 224);
    QTest::newRow("portrait") << QSize(600, 800) << QSize(400, 533);
    // A page without height from a damaged file takes the screen's shape.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    // Computed, since the screen differs between machines; a square screen gives 400 x 400.
    QTest::newRow("no height") << QSize(800, 0)
                               << QSize(400, static_cast<int>(400 / (qreal(screen.width()) / screen.height())));
}

void tst_OvThumbnailAdaptor::sizeFollowsThePage()
{
    QFETCH(QSize, nominal);
    QFETCH(QSize, expected);
    OvGraphicsScene scene(nullptr, false);
    scene.setNominalSize(nominal);
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 1);

    QImageReader reader(thumbnail(1));
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), expected);
    // A second opinion from outside Qt, which judges the file by its bytes and not by its name.
    const QString file = tool("file");
    if (file.isEmpty())
        QFAIL("file (Debian package file) is needed to check the thumbnail format");
    const QByteArray description = runTool(file, {"-b", thumbnail(1)});
    QVERIFY2(description.startsWith("JPEG image data"), description.constData());
    QVERIFY2(description.contains(QStringLiteral("%1x%2").arg(expected.width()).arg(expected.height()).toLatin1()),
             description.constData());
}

void tst_OvThumbnailAdaptor::backgroundFill_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("dark") << true << QColor(Qt::black);
    QTest::newRow("light") << false << QColor(Qt::white);
}

void tst_OvThumbnailAdaptor::backgroundFill()
{
    QFETCH(bool, dark);
    QFETCH(QColor, fill);
    // A page wider than the screen, empty: its ends show the fill colour.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    OvGraphicsScene scene(nullptr, false);
    scene.setBackground(dark, OvPageBackground::Plain);
    scene.setNominalSize(QSize(screen.height() * 3, screen.height()));
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 0);

    const QImage image(thumbnail(0));
    // The page is three times as wide as high, so 400 / 3 is cut to 133.
    QCOMPARE(image.size(), QSize(400, 133));
    // Both points lie three pixels in from an end, on the middle row of the 133.
    QVERIFY(near(image.pixel(3, 66), fill));
    QVERIFY(near(image.pixel(396, 66), fill));
}

void tst_OvThumbnailAdaptor::wholePageLargerThanTheScreen_data()
{
    QTest::addColumn<QSize>("screens");
    // These sizes are multiples of the screen's width and height, not pixels.
    QTest::newRow("three screens tall") << QSize(1, 3);
    QTest::newRow("three screens wide") << QSize(3, 1);
    QTest::newRow("twice the screen") << QSize(2, 2);
}

// A mark at each end of a page larger than the screen shows in the picture
// of the page, where the page has it.
void tst_OvThumbnailAdaptor::wholePageLargerThanTheScreen()
{
    QFETCH(QSize, screens);
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QSize nominal(screen.width() * screens.width(), screen.height() * screens.height());
    OvGraphicsScene scene(nullptr, false);
    scene.setNominalSize(nominal);
    const QRectF page = scene.nominalRect();
    // An eighth of the page each way, so 50 pixels of the picture's 400 in width.
    const QSizeF mark = page.size() / 8;
    scene.addRect(QRectF(page.topLeft(), mark), Qt::NoPen, QColor(Qt::red));
    scene.addRect(QRectF(page.bottomRight() - QPointF(mark.width(), mark.height()), mark), Qt::NoPen,
                  QColor(Qt::blue));
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 0);

    const QImage image(thumbnail(0));
    QCOMPARE(image.width(), 400);
    QCOMPARE(image.height(), int(400 / (qreal(nominal.width()) / nominal.height())));
    // A sixteenth in is the middle of the mark, well away from its blurred edges: x is 25 in a
    // mark 50 wide. The blue mark is probed at the mirrored point, x = 374.
    const QPoint inMark(image.width() / 16, image.height() / 16);
    QVERIFY2(near(image.pixel(inMark), Qt::red), "the page's top left is not in its picture");
    QVERIFY2(near(image.pixel(image.width() - 1 - inMark.x(), image.height() - 1 - inMark.y()), Qt::blue),
             "the page's bottom right is not in its picture");
    // The middle lies outside both marks, so a picture showing just one enlarged corner of the
    // page would not pass.
    QVERIFY(near(image.pixel(image.width() / 2, image.height() / 2), Qt::white));
}

void tst_OvThumbnailAdaptor::unmodifiedPagesKeepTheirThumbnail()
{
    OvGraphicsScene scene(nullptr, false);
    scene.setModified(false);
    // The text is no image, so a later QImage of this file is null unless the thumbnail was really
    // written again.
    QVERIFY(writeAll(thumbnail(2), "old"));
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 2);
    QCOMPARE(readAll(thumbnail(2)), QByteArray("old"));

    // Forced, or missing, it is written.
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 2, true);
    QVERIFY(!QImage(thumbnail(2)).isNull());
    // Still unmodified and not forced: the missing file alone is the reason to write.
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 3);
    QVERIFY(!QImage(thumbnail(3)).isNull());

    // A modified page is drawn again.
    QVERIFY(writeAll(thumbnail(2), "old"));
    scene.setModified(true);
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 2);
    QVERIFY(!QImage(thumbnail(2)).isNull());
}

void tst_OvThumbnailAdaptor::getAndLoad()
{
    OvGraphicsScene scene(nullptr, false);
    scene.setNominalSize(QSize(1280, 960));
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 0);
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 1);
    // One page more than there are thumbnails, so that load meets a page without a file.
    mDocument->setPageCount(3);

    // The caller owns the pixmap that get returns and must delete it.
    QPixmap *one = OvThumbnailAdaptor::get(mDocument, 1);
    QCOMPARE(one->size(), QSize(400, 300));
    delete one;

    // A page without a thumbnail or a readable page gives an empty pixmap.
    QList<const QPixmap *> list;
    OvThumbnailAdaptor::load(mDocument, list);
    QCOMPARE(list.size(), 3);
    QCOMPARE(list.at(0)->size(), QSize(400, 300));
    QCOMPARE(list.at(1)->size(), QSize(400, 300));
    QVERIFY(list.at(2)->isNull());
    OvThumbnailAdaptor::clearThumbnails(list);
    QVERIFY(list.isEmpty());

    // The list is empty already, so this shows that a null document adds nothing to it.
    OvThumbnailAdaptor::load(nullptr, list);
    QVERIFY(list.isEmpty());
}

// The board's page strip and documents mode's grid hold the same pages:
// the second list takes the pictures the first decoded, until a file changes
// or no list holds them any more.
void tst_OvThumbnailAdaptor::listsShareOneDecodeOfAFile()
{
    OvGraphicsScene scene(nullptr, false);
    scene.setNominalSize(QSize(1280, 960));
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 0);
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 1);
    mDocument->setPageCount(2);
    // Pixmaps that share their pixel data have the same cacheKey, while a separate decode gets a
    // new one, so equal keys prove that a file was decoded once.
    const auto keys = [](const QList<const QPixmap *> &list) {
        QList<qint64> found;
        for (const QPixmap *pixmap : list)
            found << pixmap->cacheKey();
        return found;
    };

    QList<const QPixmap *> strip;
    QList<const QPixmap *> grid;
    OvThumbnailAdaptor::load(mDocument, strip);
    OvThumbnailAdaptor::load(mDocument, grid);
    QCOMPARE(keys(grid), keys(strip));

    // A page drawn again is read again, the other page still shared.
    scene.addRect(QRectF(-600, -400, 1200, 800), QPen(Qt::NoPen), QBrush(Qt::black));
    // Without this mark the existing file of page index 1 could be kept, and there would be no
    // change to notice.
    scene.setModified(true);
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 1);
    QPixmap *redrawn = OvThumbnailAdaptor::get(mDocument, 1);
    // The strip still holds the old picture, so this also shows that a picture in use is not
    // handed out once its file has changed.
    QVERIFY(redrawn->cacheKey() != strip.at(1)->cacheKey());
    QCOMPARE(redrawn->toImage().pixelColor(200, 150), QColor(Qt::black));
    QPixmap *same = OvThumbnailAdaptor::get(mDocument, 0);
    QCOMPARE(same->cacheKey(), strip.at(0)->cacheKey());
    // Both go before the lists are cleared: same shares the picture of page index 0, and a live
    // pixmap could keep it in use and spoil the last check.
    delete redrawn;
    delete same;

    // Held by no list, a picture is not kept: the next list decodes anew.
    const QList<qint64> first = keys(strip);
    // The keys were copied beforehand because the list is emptied here. The grid must let go as
    // well, since it shares the strip's picture of page index 0.
    OvThumbnailAdaptor::clearThumbnails(strip);
    OvThumbnailAdaptor::clearThumbnails(grid);
    OvThumbnailAdaptor::load(mDocument, grid);
    QCOMPARE(grid.size(), 2);
    QVERIFY(grid.at(0)->cacheKey() != first.at(0));
    OvThumbnailAdaptor::clearThumbnails(grid);
}

void tst_OvThumbnailAdaptor::narrowReadingLooksTheSameShown()
{
    OvGraphicsScene scene(nullptr, false);
    scene.setNominalSize(QSize(1280, 960));
    scene.addRect(QRectF(-500, -300, 400, 300), QPen(Qt::NoPen), QBrush(Qt::black));
    scene.addEllipse(QRectF(0, 0, 500, 350), QPen(Qt::red, 12), QBrush(Qt::NoBrush));
    OvThumbnailAdaptor::persistScene(mDocument, &scene, 0);
    mDocument->setPageCount(1);

    // The last argument is the width wanted. This must be the first reading: once the whole
    // picture is held, a wish for 200 is answered with that one, 400 wide, as the third reading
    // shows.
    std::unique_ptr<QPixmap> narrow(OvThumbnailAdaptor::get(mDocument, 0, 200));
    QCOMPARE(narrow->size(), QSize(200, 150));
    // Wanted as stored, it is read whole, and then serves narrower wishes.
    std::unique_ptr<QPixmap> whole(OvThumbnailAdaptor::get(mDocument, 0));
    QCOMPARE(whole->size(), QSize(400, 300));
    std::unique_ptr<QPixmap> again(OvThumbnailAdaptor::get(mDocument, 0, 200));
    QCOMPARE(again->cacheKey(), whole->cacheKey());
    // Wider than stored, it is as stored.
    std::unique_ptr<QPixmap> wide(OvThumbnailAdaptor::get(mDocument, 0, 600));
    QCOMPARE(wide->size(), QSize(400, 300));

    // At a grid's cell width the two look alike.
    const QImage shownNarrow = narrow->toImage().scaledToWidth(150, Qt::SmoothTransformation);
    const QImage shownWhole = whole->toImage().scaledToWidth(150, Qt::SmoothTransformation);
    // Checked before the loop, which reads both images at the same coordinates.
    QCOMPARE(shownNarrow.size(), shownWhole.size());
    int largest = 0;
    qint64 total = 0;
    for (int y = 0; y < shownWhole.height(); ++y) {
        for (int x = 0; x < shownWhole.width(); ++x) {
            const QColor a = shownNarrow.pixelColor(x, y);
            const QColor b = shownWhole.pixelColor(x, y);
            // A pixel counts by its worst channel: differences of 10, 4 and 7 count as 10.
            const int difference = qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
            largest = qMax(largest, difference);
            total += difference;
        }
    }
    const double mean = double(total) / (shownWhole.width() * shownWhole.height());
    // Two limits, because the mean hides small faults: one row of 150 pixels off by 100 gives a
    // mean of only about 0.89, but fails the limit on the largest.
    QVERIFY2(mean < 1 && largest < 40, qPrintable(QStringLiteral("mean %1, largest %2").arg(mean).arg(largest)));
}

void tst_OvThumbnailAdaptor::thumbnailUrl()
{
    QCOMPARE(OvThumbnailAdaptor::thumbnailUrl(mDocument, 4), QUrl::fromLocalFile(thumbnail(4)));
    // Spelled out by hand, so that a mistake in thumbnail() can't hide on both sides of the
    // comparison. No such file exists here, so the address comes from the index alone.
    QCOMPARE(OvThumbnailAdaptor::thumbnailUrl(mDocument, 4).toLocalFile(), mDir.path() + "/page005.thumbnail.jpg");
}

// The moc output is included because the Q_OBJECT class is declared in this source file; a slot
// may still be defined after it.
QTEST_MAIN(tst_OvThumbnailAdaptor)
#include "tst_OvThumbnailAdaptor.moc"

void tst_OvThumbnailAdaptor::inkThreadsDrawTheSameThumbnail()
{
    // Strokes of two colours in turns, a picture, a text and a translucent
    // stroke among them, and strokes placed and scaled as an imported page's.
    OvGraphicsScene scene(nullptr, false);
    scene.setNominalSize(QSize(1280, 960));
    const QColor colors[] = {QColor(210, 20, 20), QColor(20, 30, 200)};
    for (int s = 0; s < 120; ++s) {
        auto *group = new OvGraphicsStrokesGroup();
        scene.addItem(group, true);
        // Neighbouring strokes alternate in colour, so where strokes cross, a changed drawing
        // order changes pixels. Stroke 50 is translucent and lets what lies under it show through.
        const QColor color = s == 50 ? QColor(250, 220, 0, 100) : colors[s % 2];
        for (int k = 0; k < 49; ++k) {
            // The remainders scatter the strokes over the page in the same way on every run:
            // stroke 40 starts at -600 + 330 = -270 and -450 + 420 = -30, then waves 20 units to
            // either side on its way down.
            const QPointF at(-600 + (s * 37) % 1150 + 20 * std::sin(k * 0.2), -450 + (s * 53) % 850 + k * 4.1);
            // Each piece is 7 units high but starts only 4.1 below the last, so the pieces
            // overlap, which matters for how the translucent stroke blends with itself.
            const QPointF points[] = {at, at + QPointF(6, 1), at + QPointF(5, 7), at + QPointF(-1, 6)};
            group->appendPolygonData(points, 4, {color, Qt::white, color}, group->zValue());
        }
        // Takes strokes 3, 10, 17 and so on. Scaling comes before the shift: stroke 3 starts at
        // (-489, -291) and is shown at (-353.75, -225.25).
        if (s % 7 == 3) {
            group->setTransform(QTransform::fromScale(0.75, 0.75));
            group->setPos(13, -7);
        }
        // Added midway, so that strokes go into the scene both before and after it; the text below
        // does the same.
        if (s == 30) {
            QImage picture(90, 60, QImage::Format_RGB32);
            picture.fill(QColor(0, 150, 60));
            scene.addPixmap(QPixmap::fromImage(picture), nullptr, QPointF(-100, -40));
        }
        if (s == 70)
            scene.addFormattedText(QStringLiteral("between the strokes"), QPointF(-200, 100), 30);
    }

    // Forced, because the file of the previous round is still there and must be replaced whatever
    // the scene's modified state. A file that can't be opened gives an empty array.
    const auto thumbnailBytes = [&](int threads) {
        OvThumbnailAdaptor::setInkThreads(threads);
        OvThumbnailAdaptor::persistScene(mDocument, &scene, 1, true);
        QFile file(thumbnail(1));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray inPlace = thumbnailBytes(0);
    // Otherwise failed readings would all be equal and pass.
    QVERIFY(!inPlace.isEmpty());
    // Whole files are compared with no tolerance, so a single differing byte fails.
    for (int threads : {1, 3, -1})
        QVERIFY2(thumbnailBytes(threads) == inPlace, qPrintable(QStringLiteral("%1 threads").arg(threads)));
    // The thread count is set on the class, not on a scene, and would otherwise carry over into
    // later drawing.
    OvThumbnailAdaptor::setInkThreads(-1);
    // The ink is there in both colours.
    const QImage shown(thumbnail(1));
    // Equal files could also be equally blank. One close pixel of each colour is enough, since a
    // piece 6 units wide shrinks to about 2 pixels and mostly blends with its surroundings.
    bool red = false;
    bool blue = false;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            red = red || near(shown.pixel(x, y), colors[0]);
            blue = blue || near(shown.pixel(x, y), colors[1]);
        }
    }
    QVERIFY(red && blue);
}
