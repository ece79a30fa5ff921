/*
 * Checks the cursors and the font families handed out by one shared OvResources instance.
 * cursors() runs once per table row, looks a cursor up by name and compares its shape, size and
 * hot spot. The font tests change a folder on disk and then ask for the list, so that folder has
 * to be filled before the instance is asked. cleanup() destroys the instance and deletes the
 * folder, so no test sees the fonts of another.
 */
#include "app/OvFileSystemUtils.h"
#include "app/OvSettings.h"
#include "palettes/OvResources.h"

#include <QBitmap>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A font of the system, found or the test says which package brings it.
const char *const fixtureFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

// The shared cursors and the customization fonts. The program folder of
// this test is its own, so its customization folder is the test's.
class tst_OvResources : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void cursors_data();
    void cursors();
    void missingFontsFolderGivesNoFonts();
    void fontsOfTheFolderAndItsSubFolders();

private:
    // Path of the customization fonts folder, set once in initTestCase(). The font tests create
    // the folder themselves, and cleanup() removes it again.
    QString mFonts;
};

void tst_OvResources::initTestCase()
{
    // Test mode redirects the per-user locations of QStandardPaths, so it is switched on before a
    // settings path is asked for.
    QStandardPaths::setTestModeEnabled(true);
    mFonts = OvSettings::applicationCustomizationFontsDirectory();
    // Clears what an aborted run may have left. removeRecursively() also returns true when the
    // folder does not exist, so a first run passes here.
    QVERIFY(QDir(mFonts).removeRecursively());
}

// Runs after each test function, and after each row of cursors().
void tst_OvResources::cleanup()
{
    OvResources::destroy();
    QDir(mFonts).removeRecursively();
}

void tst_OvResources::cursors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("hotSpot");
    // A row with a standard shape leaves size and hot spot empty, because cursors() returns before
    // it compares them.
    QTest::newRow("pen") << "pen" << int(Qt::CrossCursor) << QSize() << QPoint();
    // The hot spot is the middle of the picture: 42 / 2 = 21.
    QTest::newRow("eraser") << "eraser" << int(Qt::BitmapCursor) << QSize(42, 42) << QPoint(21, 21);
    QTest::newRow("marker") << "marker" << int(Qt::BitmapCursor) << QSize(32, 32) << QPoint(3, 30);
    QTest::newRow("pointer") << "pointer" << int(Qt::BitmapCursor) << QSize(32, 32) << QPoint(2, 1);
    QTest::newRow("hand") << "hand" << int(Qt::OpenHandCursor) << QSize() << QPoint();
    QTest::newRow("zoom in") << "zoomIn" << int(Qt::BitmapCursor) << QSize(32, 32) << QPoint(9, 9);
    QTest::newRow("zoom out") << "zoomOut" << int(Qt::BitmapCursor) << QSize(32, 32) << QPoint(9, 9);
    QTest::newRow("arrow") << "arrow" << int(Qt::ArrowCursor) << QSize() << QPoint();
    QTest::newRow("play") << "play" << int(Qt::BitmapCursor) << QSize(32, 32) << QPoint(6, 1);
    QTest::newRow("text") << "text" << int(Qt::ArrowCursor) << QSize() << QPoint();
    QTest::newRow("rich text") << "richText" << int(Qt::ArrowCursor) << QSize() << QPoint();
    QTest::newRow("rotate") << "rotate" << int(Qt::BitmapCursor) << QSize(19, 22) << QPoint(16, 16);
    QTest::newRow("draw ruler line") << "drawLineRuler" << int(Qt::BitmapCursor) << QSize(32, 32) << QPoint(3, 12);
}

void tst_OvResources::cursors()
{
    QFETCH(QString, name);
    QFETCH(int, shape);
    QFETCH(QSize, size);
    QFETCH(QPoint, hotSpot);
    OvResources *resources = OvResources::resources();
    // A second call has to hand out the same instance, not a new one.
    QCOMPARE(OvResources::resources(), resources);
    const QHash<QString, QCursor> cursors{
        {"pen", resources->penCursor},         {"eraser", resources->eraserCursor},
        {"marker", resources->markerCursor},   {"pointer", resources->pointerCursor},
        {"hand", resources->handCursor},       {"zoomIn", resources->zoomInCursor},
        {"zoomOut", resources->zoomOutCursor}, {"arrow", resources->arrowCursor},
        {"play", resources->playCursor},       {"text", resources->textCursor},
        {"richText", resources->richTextCursor}, {"rotate", resources->rotateCursor},
        {"drawLineRuler", resources->drawLineRulerCursor}};
    // A name without a key would give a default-made QCursor, which is an arrow, so each row's
    // name has to match a key exactly.
    const QCursor cursor = cursors.value(name);
    QCOMPARE(int(cursor.shape()), shape);
    if (shape != Qt::BitmapCursor)
        return;
    // A picture cursor: its compiled-in picture at the size that places the
    // hot spot, which is inside the picture.
    QCOMPARE(cursor.pixmap().size(), size);
    QCOMPARE(cursor.hotSpot(), hotSpot);
    // The rectangle starts at (0, 0) and ends at width - 1 and height - 1. For the rotate row, 19
    // x 22 gives 0 to 18 and 0 to 21, so (16, 16) is inside.
    QVERIFY(QRect(QPoint(), size).contains(hotSpot));
    // Something is drawn: not every pixel is transparent.
    const QImage picture = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    int drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    // Asks for more than one full row of pixels: at 32 x 32 at least 33 of the 1024 must show, so
    // a stray dot or a single horizontal line is not enough.
    QVERIFY(drawn > picture.width());
}

void tst_OvResources::missingFontsFolderGivesNoFonts()
{
    // Holds because initTestCase() and cleanup() remove the folder before this test starts.
    QVERIFY(!QFileInfo::exists(mFonts));
    QVERIFY(OvResources::resources()->customFontList().isEmpty());

    // A folder without fonts: a text file registers nothing.
    QVERIFY(QDir().mkpath(mFonts));
    QFile text(mFonts + "/readme.txt");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("Fonts of the school go here.\n");
    text.close();
    // Drops the instance that answered while the folder was missing, so the next call starts anew
    // with the folder in place.
    OvResources::destroy();
    QVERIFY(OvResources::resources()->customFontList().isEmpty());
}

void tst_OvResources::fontsOfTheFolderAndItsSubFolders()
{
    QVERIFY2(QFileInfo::exists(fixtureFont), "the DejaVu fonts are needed (fonts-dejavu-core, scripts/packages.txt)");
    // Two levels below the fonts folder, so looking only in the folder or its direct children
    // would miss the font.
    QVERIFY(QDir().mkpath(mFonts + "/school/handwriting"));
    QVERIFY(QFile::copy(fixtureFont, mFonts + "/school/handwriting/Lesson.ttf"));
    // Not a font, whatever its name says.
    QFile broken(mFonts + "/school/Broken.ttf");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    // 512 letters x under a .ttf name: the file is found like a font but cannot be loaded as one,
    // and must add no entry to the list.
    broken.write(QByteArray(512, 'x'));
    broken.close();

    const QStringList families = OvResources::resources()->customFontList();
    QCOMPARE(families, QStringList{"DejaVu Sans"});
    QVERIFY(QFontDatabase().families().contains(QStringLiteral("DejaVu Sans")));
    // A copy of the list.
    QStringList copy = OvResources::resources()->customFontList();
    // Appending to the returned list must leave the next answer unchanged.
    copy << QStringLiteral("other");
    QCOMPARE(OvResources::resources()->customFontList(), families);
}

// Makes the application object before the tests run, which pixmap cursors and QFontDatabase need.
// The .moc include follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_OvResources)
#include "tst_OvResources.moc"
