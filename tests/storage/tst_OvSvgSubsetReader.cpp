/*
 * Checks how OvSvgSubsetAdaptor and its OvSvgSubsetReader turn the bytes of an SVG page into an
 * OvGraphicsScene, and what they do with old, odd, damaged and oversized pages. Most tests take
 * element or attribute text from a data row, let pageFile() wrap it into a page, pass the bytes
 * through read(), and compare the groups and polygons that strokesGroupsOf() and polygonsOf() find
 * in the scene. Others write a page file into the document's folder and go through loadScene(),
 * persistScene() or readTeacherGuideNode(). The tests share mDocument, which init() replaces
 * before a run and cleanup() deletes after it, so a scene held by a test has to be gone before
 * then. A warning the reader should give is announced with ignoreMessage() before the read, and
 * the test fails if it does not come.
 */
#include <QtTest>

#include <QScreen>
#include <QTemporaryDir>

#include "OvPageTestHelpers.h"
#include "OvStorageTestHelpers.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "palettes/OvGraphicsItemPlayAudioAction.h"
#include "storage/OvSvgSubsetReader.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentFolderNames.h"
#include "../../bench/OvBenchInk.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/IDataStorage.h"

#include <QBuffer>
#include <QPainter>

#include <cstring>
#include <memory>

using namespace OvPageTest;
using namespace OvStorageTest;

namespace {

// The items of the page; the scene's eraser circles and pointer dots are tools.
int pageItemCount(OvGraphicsScene *scene)
{
    // The count covers what is in the scene as items. A group and its polygons count separately,
    // so one group with two polygons gives 3. The tests here call polygonsOf() first, which hands
    // out the polygons as items.
    int count = 0;
    const QList<QGraphicsItem *> items = scene->items();
    // Custom item types start at QGraphicsItem::UserType, 65536; Qt's own ellipses, pixmaps and
    // the like lie below it and add 0.
    for (QGraphicsItem *item : items)
        count += item->type() >= QGraphicsItem::UserType ? 1 : 0;
    return count;
}

} // namespace

// Reading page files: the root, the file versions, strokes, actions and
// damaged files.
class tst_OvSvgSubsetReader : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs initTestCase() once before the tests, and init() and cleanup() around each run
    // of a test function. A function with data rows is run once per row, so each row starts with a
    // new document object.
    void initTestCase();
    void init();
    void cleanup();

    // QtTest pairs a slot with the slot of the same name plus "_data" and calls that one first to
    // collect the rows. The two names must stay in step when one is renamed, or the test finds no
    // columns to fetch.
    void fileVersionChoosesTheNamespace_data();
    void fileVersionChoosesTheNamespace();
    void namespaceForVersion();
    void pagesOfOlderVersions_data();
    void pagesOfOlderVersions();
    void rootAttributes_data();
    void rootAttributes();
    void pageDpi_data();
    void pageDpi();
    void transformText_data();
    void transformText();
    void transformTextIsWrittenInTheGeneralForm();

    void polygonsWithOneParentShareAGroupAndAStroke();
    void polygonWithoutParentHasAGroupOfItsOwn();
    void polygonsOfInterleavedStrokesFindTheirGroups();
    void strokesKeepTheirPolygonsAsDataUntilOneIsUnlikeADrawnOne_data();
    void strokesKeepTheirPolygonsAsDataUntilOneIsUnlikeADrawnOne();
    void polygonInsideAnUnknownElementIsRead();
    void polygonColors_data();
    void polygonColors();
    void polygonsOfAStrokeKeepTheirOwnColors();
    void missingBackgroundColorsComeFromTheColorLists_data();
    void missingBackgroundColorsComeFromTheColorLists();
    void points_data();
    void points();
    void plainDecimalsReadExactlyAsTheToolkitReadsThem();
    void polylineGivesOneGroupOfSegments_data();
    void polylineGivesOneGroupOfSegments();
    void lineWithoutCoordinateGivesNothing();
    void itemActions_data();
    void itemActions();

    void damagedFiles_data();
    void damagedFiles();
    void loadSceneWithoutFile();
    void loadSceneOfUnreadableFile();
    void nulCharactersAreIgnored();
    void pageFileReadsAsItsBytes_data();
    void pageFileReadsAsItsBytes();
    void damagedPageIsNotRewrittenUntilChanged();
    void pageStopsAtItsItemBudget_data();
    void pageStopsAtItsItemBudget();
    void pageOfAClassroomsInkIsReadWhole();

    void teacherGuideNode();
    void teacherGuideOfHostilePage_data();
    void teacherGuideOfHostilePage();
    void addElementToPersist();

private:
    // Reads bytes as a page of the current mDocument. The result is null where the bytes yield no
    // scene, as for an empty file. Callers hold it in a unique_ptr local to the test, so it is
    // deleted before cleanup() deletes the document.
    OvGraphicsScene *read(const QByteArray &bytes);

    // One temporary folder serves the whole run; it is removed with its content when the test
    // object is destroyed.
    QTemporaryDir mDir;
    // Replaced by init() and deleted by cleanup(). A scene from loadScene() has it as its QObject
    // parent, so it also deletes such scenes if a test has not done so.
    std::unique_ptr<OvDocumentProxy> mDocument;
};

void tst_OvSvgSubsetReader::initTestCase()
{
    // Has to come before the settings are initialised, so that a location they ask QStandardPaths
    // for is a test location and not the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // If this fails, QtTest skips the test functions, which could not write their pages anyway.
    QVERIFY(mDir.isValid());
}

void tst_OvSvgSubsetReader::init()
{
    // currentTestFunction() gives the function's name without the row, so the rows of one function
    // are given the same path. A test with rows that writes a page must cope with a file of that
    // name from the row before.
    mDocument.reset(new OvDocumentProxy(mDir.filePath(QTest::currentTestFunction())));
    // The tests write page files straight into this folder, and mkpath() also succeeds when the
    // folder is there already, as it may be from the second row on.
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
}

void tst_OvSvgSubsetReader::cleanup()
{
    // Deleting the document deletes the scenes that still have it as parent, such as the one
    // damagedPageIsNotRewrittenUntilChanged() leaves behind.
    mDocument.reset();
}

OvGraphicsScene *tst_OvSvgSubsetReader::read(const QByteArray &bytes)
{
    return OvSvgSubsetAdaptor::loadSceneFromBytes(mDocument.get(), bytes);
}

void tst_OvSvgSubsetReader::fileVersionChoosesTheNamespace_data()
{
    QTest::addColumn<QString>("version"); // "-" for no version attribute
    QTest::addColumn<bool>("older");
    // The rows lie on both sides of 4.2, the first version with the newer namespace. Parts may be
    // missing: "4.2" and "5" are read like full versions. "4.x.0" counts as older, which agrees
    // with a part that is no number being taken as 0.
    QTest::newRow("4.7.0") << "4.7.0" << false;
    QTest::newRow("4.2") << "4.2" << false;
    QTest::newRow("5") << "5" << false;
    QTest::newRow("4.1.9") << "4.1.9" << true;
    QTest::newRow("4.x.0") << "4.x.0" << true;
    QTest::newRow("none") << "-" << true;
    // Found by the fuzzer: the parts' sum overflowed int.
    QTest::newRow("4.77696875.0") << "4.77696875.0" << false;
    // A very negative major number has to come out as older; wrapping round to a large positive
    // version would pick the newer namespace.
    QTest::newRow("-2147483648.0.0") << "-2147483648.0.0" << true;
}

void tst_OvSvgSubsetReader::fileVersionChoosesTheNamespace()
{
    QFETCH(QString, version);
    QFETCH(bool, older);
    // Each namespace says something else: the version decides which is heard.
    const QString versionAttribute = version == "-" ? QString() : QString("ov:version=\"%1\"").arg(version);
    // Both namespaces state the same attributes with different values, so reading from the wrong
    // one shows up in a comparison instead of passing by chance. The old: root attribute is the
    // one that says dark, z-value is 7 in one and 9 in the other, and the four polygon colours all
    // differ.
    const QByteArray bytes = pageFile(
        versionAttribute + " ov:dark-background=\"false\" old:dark-background=\"true\" "
                           "ov:uuid=\"11111111-2222-3333-4444-555555555555\" "
                           "old:uuid=\"66666666-7777-8888-9999-000000000000\"",
        "<polygon points=\"0,0 10,0 10,10 \" fill=\"#ff0000\" fill-opacity=\"1.00\" ov:z-value=\"7\" "
        "old:z-value=\"9\" ov:fill-on-dark-background=\"#ff0000\" ov:fill-on-light-background=\"#00ff00\" "
        "old:fill-on-dark-background=\"#0000ff\" old:fill-on-light-background=\"#ffff00\"/>");
    std::unique_ptr<OvGraphicsScene> scene(read(bytes));
    QVERIFY(scene);
    // The expected value is simply "older", since dark-background is true in the old: namespace
    // and false in the ov: one.
    QCOMPARE(scene->isDarkBackground(), older);
    QCOMPARE(scene->uuid(), QUuid(older ? "66666666-7777-8888-9999-000000000000"
                                        : "11111111-2222-3333-4444-555555555555"));
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 1);
    // value(0) gives null for an empty list where first() would assert, so a page read without its
    // polygon ends in a failed check and not in a crash.
    OvGraphicsPolygonItem *polygon = polygonsOf(groups.first()).value(0);
    QVERIFY(polygon);
    QCOMPARE(polygon->colorOnDarkBackground(), QColor(older ? "#0000ff" : "#ff0000"));
    QCOMPARE(polygon->colorOnLightBackground(), QColor(older ? "#ffff00" : "#00ff00"));
    QCOMPARE(polygon->zValue(), older ? 9.0 : 7.0);
}

void tst_OvSvgSubsetReader::namespaceForVersion()
{
    // These two numbers are the edge itself: 40199 is the last that belongs to the older
    // namespace, and 40200, which stands for 4.2.0, the first of the newer.
    QCOMPARE(OvSvgSubsetAdaptor::namespaceForVersion(40199), OvSvgSubsetAdaptor::olderDocumentNamespaceUri);
    QCOMPARE(OvSvgSubsetAdaptor::namespaceForVersion(40200), OvDocumentProxy::documentNamespaceUri);
    QVERIFY(!OvDocumentProxy::documentNamespaceUri.contains("uuid"));
    QVERIFY(!OvSvgSubsetAdaptor::olderDocumentNamespaceUri.contains("uuid"));
}

void tst_OvSvgSubsetReader::pagesOfOlderVersions_data()
{
    QTest::addColumn<QString>("version"); // "-" for none
    QTest::addColumn<QString>("prefix");  // of the namespace the version keeps its attributes in
    // A page without a version attribute is treated as one from before 4.2, so its attributes are
    // looked up in the old: namespace.
    QTest::newRow("4.1.0, no version") << "-" << "old";
    QTest::newRow("4.1.5") << "4.1.5" << "old";
    QTest::newRow("4.2.0") << "4.2.0" << "ov";
    QTest::newRow("4.2.1") << "4.2.1" << "ov";
    QTest::newRow("4.4.0") << "4.4.0" << "ov";
    QTest::newRow("4.7.0") << "4.7.0" << "ov";
}

void tst_OvSvgSubsetReader::pagesOfOlderVersions()
{
    QFETCH(QString, version);
    QFETCH(QString, prefix);
    // A dark crossed page of each kind of stroke element as that version wrote it.
    const QString root = (version == "-" ? QString() : QString("ov:version=\"%1\" ").arg(version))
                         + "viewBox=\"-562 -434 1124 868\" p:uuid=\"0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f\" "
                           "p:dark-background=\"true\" p:crossed-background=\"true\" pageDpi=\"96\"";
    // "p:" is a placeholder for the namespace prefix of the row. The content holds a background
    // rectangle, a polyline in a "g", two lines in a second "g" and a polygon with a parent, which
    // should come to three groups; the rectangle and the teacherGuide element add none.
    const QString content =
        "<rect fill=\"black\" x=\"-562\" y=\"-434\" width=\"1124\" height=\"868\"/>"
        "<g transform=\"matrix(1, 0, 0, 1, 5, 6)\" p:z-value=\"2\" p:fill-on-dark-background=\"#ffffff\" "
        "p:fill-on-light-background=\"#000000\">"
        "<polyline points=\"0,0 10,0 20,5 \" fill=\"none\" stroke-width=\"2.00\" stroke=\"#ffffff\" "
        "stroke-opacity=\"1\" stroke-linecap=\"round\"/></g>"
        "<g p:z-value=\"3\" p:fill-on-dark-background=\"#ffff00\" p:fill-on-light-background=\"#0000ff\">"
        "<line x1=\"0.00\" y1=\"0.00\" x2=\"5.00\" y2=\"5.00\" stroke-width=\"3.000000\" stroke=\"#ffff00\" "
        "stroke-linecap=\"round\" p:fill-on-dark-background=\"#ffff00\" p:fill-on-light-background=\"#0000ff\"/>"
        "<line x1=\"5.00\" y1=\"5.00\" x2=\"9.00\" y2=\"5.00\" stroke-width=\"5.000000\" stroke=\"#ffff00\" "
        "stroke-linecap=\"round\" p:fill-on-dark-background=\"#ffff00\" p:fill-on-light-background=\"#0000ff\"/></g>"
        "<polygon points=\"0,0 10,0 10,10 \" transform=\"matrix(1, 0, 0, 1, 0, 0)\" fill=\"#ff0000\" "
        "p:fill-on-dark-background=\"#ff0000\" p:fill-on-light-background=\"#00ff00\" fill-opacity=\"0.50\" "
        "stroke=\"#ff0000\" stroke-width=\"1\" stroke-opacity=\"0.10\" p:z-value=\"4\" "
        "p:uuid=\"a1a1a1a1-2222-3333-4444-555555555555\" p:parent=\"b1b1b1b1-2222-3333-4444-555555555555\"/>"
        "<teacherGuide version=\"2.3.0\"/>";
    // replace() exchanges every "p:" in the text, so new content must not contain it in another
    // sense: an "http:" would be changed as well. It also works in place, hence the temporary
    // copies of the two constant strings.
    std::unique_ptr<OvGraphicsScene> scene(
        read(pageFile(QString(root).replace("p:", prefix + ":"), QString(content).replace("p:", prefix + ":"))));
    QVERIFY(scene);
    QCOMPARE(scene->uuid(), QUuid("0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f"));
    QVERIFY(scene->isDarkBackground());
    // 1 stands for a crossed page; the rows of rootAttributes() show 2 for a ruled one and 0 for
    // neither.
    QCOMPARE(scene->backgroundStyle(), 1);
    QCOMPARE(scene->sceneRect(), QRectF(-562, -434, 1124, 868));

    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    // The groups are compared by position below, so this test also relies on strokesGroupsOf()
    // giving them in the order of the file.
    QCOMPARE(groups.size(), 3);
    // The polyline: two segments of width 2 placed by the "g".
    const QList<OvGraphicsPolygonItem *> polyline = polygonsOf(groups.at(0));
    // Three points make two segments, 0,0 to 10,0 and 10,0 to 20,5. The second one is checked next
    // because it shows that a segment begins where the one before it ends.
    QCOMPARE(polyline.size(), 2);
    QCOMPARE(polyline.at(1)->sourceLine(), QLineF(10, 0, 20, 5));
    QCOMPARE(polyline.at(1)->nominalWidth(), 2.0);
    // The polyline has no transform of its own; the move by 5,6 comes from the matrix of the "g"
    // around it.
    QCOMPARE(polyline.at(0)->sceneTransform(), QTransform::fromTranslate(5, 6));
    // rgb() leaves the alpha out, so this compares the colour the "g" gives for light pages and
    // says nothing on its opacity.
    QCOMPARE(polyline.at(0)->colorOnLightBackground().rgb(), QColor(Qt::black).rgb());
    // The lines of one "g" share its group and keep their widths.
    const QList<OvGraphicsPolygonItem *> lines = polygonsOf(groups.at(1));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0)->nominalWidth(), 3.0);
    QCOMPARE(lines.at(1)->nominalWidth(), 5.0);
    // This compares pointers: the two lines belong to the same stroke object although their
    // widths, 3 and 5, differ.
    QCOMPARE(lines.at(1)->stroke(), lines.at(0)->stroke());
    QCOMPARE(lines.at(1)->colorOnLightBackground().rgb(), QColor(0, 0, 255).rgb());
    // The translucent polygon names its group.
    QCOMPARE(groups.at(2)->uuid(), QUuid("b1b1b1b1-2222-3333-4444-555555555555"));
    const OvGraphicsPolygonItem *polygon = polygonsOf(groups.at(2)).value(0);
    // A fill-opacity of 0.50 is 127.5 of 255 and is rounded up to 128. The stroke-opacity of 0.10
    // in the same element has no effect on the brush, and the opacity of the fill also goes into
    // the colours kept for dark and light pages.
    QCOMPARE(polygon->brush().color().rgba(), qRgba(255, 0, 0, 128));
    QCOMPARE(polygon->colorOnLightBackground().rgba(), qRgba(0, 255, 0, 128));
    QCOMPARE(polygon->zValue(), 4.0);
}

void tst_OvSvgSubsetReader::rootAttributes_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QRectF>("sceneRect"); // null: the rectangle of a new scene
    QTest::addColumn<QSize>("nominalSize");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("background");
    QTest::addColumn<QString>("warning");
    // The columns sceneRect and nominalSize use null and invalid values for "not given":
    // rootAttributes() then expects the rectangle of a new scene and leaves the nominal size
    // unchecked.
    QTest::newRow("current page")
        << "ov:version=\"4.7.0\" viewBox=\"-733 -434 1466 868\" ov:nominal-size=\"1024x768\" "
           "ov:dark-background=\"true\" ov:crossed-background=\"false\" ov:ruled-background=\"true\""
        << QRectF(-733, -434, 1466, 868) << QSize(1024, 768) << true << 2 << QString();
    // A run of spaces counts as one separator; otherwise the empty parts would shift the numbers
    // or make them six instead of four.
    QTest::newRow("two spaces") << "ov:version=\"4.7.0\" viewBox=\"-733  -434 1466  868\""
                                << QRectF(-733, -434, 1466, 868) << QSize() << false << 0 << QString();
    // A viewBox without its four numbers is dropped with a warning, and the page is still read
    // with the rectangle of a new scene. The nominal size in the next row is treated likewise.
    QTest::newRow("three numbers") << "ov:version=\"4.7.0\" viewBox=\"1 2 3\"" << QRectF() << QSize() << false << 0
                                   << "cannot make sense of 'viewBox' value 1 2 3";
    QTest::newRow("one size number") << "ov:version=\"4.7.0\" ov:nominal-size=\"1024\"" << QRectF() << QSize()
                                     << false << 0 << "cannot make sense of 'nominal-size' value 1024";
    // The flag is compared with the lower-case "true"; another spelling leaves the page light,
    // without a warning.
    QTest::newRow("capital True") << "ov:version=\"4.7.0\" ov:dark-background=\"True\"" << QRectF() << QSize()
                                  << false << 0 << QString();
    // The page has one background style, and crossed wins when a file asks for both.
    QTest::newRow("crossed and ruled")
        << "ov:version=\"4.7.0\" ov:crossed-background=\"true\" ov:ruled-background=\"true\"" << QRectF() << QSize()
        << false << 1 << QString();
    // Here the count of parts is right but the parts are no finite numbers, so they become 0
    // without a warning: "a inf nan 5" gives a rectangle at 0,0 with width 0 and height 5, and
    // "axb" a size of 0 by 0.
    QTest::newRow("numbers that are none")
        << "ov:version=\"4.7.0\" viewBox=\"a inf nan 5\" ov:nominal-size=\"axb\"" << QRectF(0, 0, 0, 5)
        << QSize(0, 0) << false << 0 << QString();
}

void tst_OvSvgSubsetReader::rootAttributes()
{
    QFETCH(QString, attributes);
    QFETCH(QRectF, sceneRect);
    QFETCH(QSize, nominalSize);
    QFETCH(bool, dark);
    QFETCH(int, background);
    QFETCH(QString, warning);
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile(attributes, QString())));
    QVERIFY(scene);
    // QRectF counts as null only if width and height are both 0. The row expecting 0,0,0,5
    // therefore goes to the direct comparison, and rows with QRectF() are compared with a new
    // scene, which saves repeating its default size here.
    if (sceneRect.isNull()) {
        OvGraphicsScene fresh(nullptr, false);
        QCOMPARE(scene->sceneRect(), fresh.sceneRect());
    } else {
        QCOMPARE(scene->sceneRect(), sceneRect);
    }
    // QSize() is -1 by -1 and thus invalid, which skips the check; the 0 by 0 expected for "axb"
    // is valid and is compared.
    if (nominalSize.isValid())
        QCOMPARE(scene->nominalSize(), nominalSize);
    QCOMPARE(scene->isDarkBackground(), dark);
    QCOMPARE(scene->backgroundStyle(), background);
    // Setting the background, size and uuid while reading must not leave the scene marked as
    // modified, or a page that was merely opened would count as one to be saved.
    QVERIFY(!scene->isModified());
    QVERIFY(scene->items().isEmpty() || strokesGroupsOf(scene.get()).isEmpty());
}

void tst_OvSvgSubsetReader::pageDpi_data()
{
    QTest::addColumn<QString>("value"); // "-" for none
    QTest::addColumn<bool>("kept");
    // Values that are kept pass into the board's setting as they are. A missing value, text, 0 and
    // 1000000 all fall back to the resolution of the screen.
    QTest::newRow("96") << "96" << true;
    QTest::newRow("300") << "300" << true;
    QTest::newRow("none") << "-" << false;
    QTest::newRow("not a number") << "abc" << false;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("huge") << "1000000" << false;
}

void tst_OvSvgSubsetReader::pageDpi()
{
    QFETCH(QString, value);
    QFETCH(bool, kept);
    // The setting outlives a single row, so it is first set to 1, a value no row expects from its
    // page. If the reader did not write it at all, the 96 of an earlier row could otherwise pass
    // for the result of this one.
    OvSettings::settings()->boardPageDpi->set(1);
    const QString attribute = value == "-" ? QString() : QString("pageDpi=\"%1\"").arg(value);
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile("ov:version=\"4.7.0\" " + attribute, QString())));
    QVERIFY(scene);
    // The screen's resolution can be fractional, and int() cuts the fraction off; the reader has
    // to store the same whole number.
    const int desktop = int(QGuiApplication::primaryScreen()->physicalDotsPerInchX());
    QCOMPARE(OvSettings::settings()->boardPageDpi->get().toInt(), kept ? value.toInt() : desktop);
}

void tst_OvSvgSubsetReader::transformText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTransform>("matrix");
    QTest::newRow("no spaces") << "matrix(2,0,0,2,10,20)" << QTransform(2, 0, 0, 2, 10, 20);
    QTest::newRow("extra spaces") << "matrix( 2 , 0 , 0 , 2 , 10 , 20 )" << QTransform(2, 0, 0, 2, 10, 20);
    // With fewer than six numbers the text is given up and the result is the identity, not a
    // matrix filled up with zeros. With more, as in the next row, the first six count and the rest
    // is ignored.
    QTest::newRow("four numbers") << "matrix(1, 0, 0, 1)" << QTransform();
    QTest::newRow("seven numbers") << "matrix(1, 2, 3, 4, 5, 6, 7)" << QTransform(1, 2, 3, 4, 5, 6);
    // What is no finite number becomes 0 in its own place: a, b and inf turn into 0, and the 3
    // survives as the vertical move. The result is not replaced by the identity, so it can be a
    // matrix that squeezes an item to a point.
    QTest::newRow("not numbers") << "matrix(a, 0, 0, b, inf, 3)" << QTransform(0, 0, 0, 0, 0, 3);
    QTest::newRow("empty") << "" << QTransform();
    // The last rows show that blanks, a repeated "matrix(" and surplus closing brackets around the
    // numbers do not matter.
    QTest::newRow("leading space") << " matrix(2,0,0,2,1,2)" << QTransform(2, 0, 0, 2, 1, 2);
    QTest::newRow("two closing") << "matrix(2,0,0,2,1,2))" << QTransform(2, 0, 0, 2, 1, 2);
    QTest::newRow("nested") << "matrix(matrix(2,0,0,2,1,2))" << QTransform(2, 0, 0, 2, 1, 2);
}

void tst_OvSvgSubsetReader::transformText()
{
    QFETCH(QString, text);
    QFETCH(QTransform, matrix);
    QCOMPARE(OvSvgSubsetAdaptor::transformTextToMatrix(text), matrix);
    // Read in place from the reader's buffer, the same.
    QCOMPARE(OvSvgSubsetAdaptor::transformTextToMatrix(QStringRef(&text)), matrix);
}

void tst_OvSvgSubsetReader::transformTextIsWrittenInTheGeneralForm()
{
    // Numbers are written with six significant digits, so writing is not exact: 1234567 becomes
    // 1.23457e+06, which reads back as 1234570, and 333.3333 becomes 333.333. A change of the
    // format would change the text of saved pages.
    QCOMPARE(OvSvgSubsetAdaptor::matrixToTransformText(QTransform()), QString("matrix(1, 0, 0, 1, 0, 0)"));
    QCOMPARE(OvSvgSubsetAdaptor::matrixToTransformText(QTransform::fromTranslate(1234567, 0.5)),
             QString("matrix(1, 0, 0, 1, 1.23457e+06, 0.5)"));
    QCOMPARE(OvSvgSubsetAdaptor::matrixToTransformText(QTransform(333.3333, 0, 0, 1, 1024, 0)),
             QString("matrix(333.333, 0, 0, 1, 1024, 0)"));
}

void tst_OvSvgSubsetReader::polygonsWithOneParentShareAGroupAndAStroke()
{
    const QString parent = "0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f";
    const QString polygon = "<polygon points=\"0,0 10,0 10,10 \" fill=\"#000000\" fill-opacity=\"1.00\" "
                            "ov:fill-on-dark-background=\"#ffffff\" ov:fill-on-light-background=\"#000000\" "
                            "ov:parent=\"%1\"/>";
    // The rectangle lacks ov:shapeRect, so it is taken as the page's background. Both polygons
    // come from the same text with the same parent and should differ in nothing but their position
    // in the group.
    std::unique_ptr<OvGraphicsScene> scene(
        read(pageFile("ov:version=\"4.7.0\"", "<rect fill=\"white\" x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"
                                                  + polygon.arg(parent) + polygon.arg(parent))));
    QVERIFY(scene);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 1);
    QCOMPARE(groups.first()->uuid(), QUuid(parent));
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(groups.first());
    QCOMPARE(polygons.size(), 2);
    QVERIFY(polygons.at(0)->stroke());
    // The polygons must share one stroke object, and the stroke must know both of them, as the
    // next line checks from the other side.
    QCOMPARE(polygons.at(0)->stroke(), polygons.at(1)->stroke());
    QCOMPARE(polygons.at(0)->stroke()->polygons().size(), 2);
    QCOMPARE(polygons.at(0)->strokesGroup(), groups.first());
    // toInt() gives 0 for an item without this entry as well, so the check rules out another layer
    // value but does not prove that the entry was set.
    QCOMPARE(polygons.at(0)->data(OvGraphicsItemData::LayerTypeKey).toInt(), 0);
    // The background rectangle is no item; the group and its polygons are all there is.
    QCOMPARE(pageItemCount(scene.get()), 3);
}

void tst_OvSvgSubsetReader::polygonWithoutParentHasAGroupOfItsOwn()
{
    const QString polygon = "<polygon points=\"0,0 10,0 10,10 \" fill=\"#000000\" ov:fill-on-dark-background=\"#ffffff\" "
                            "ov:fill-on-light-background=\"#000000\"/>";
    // Neither polygon names a parent and there is no "g" around them, so nothing ties them
    // together and they become two groups.
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile("ov:version=\"4.7.0\"", polygon + polygon)));
    QVERIFY(scene);
    QCOMPARE(strokesGroupsOf(scene.get()).size(), 2);

    // Inside a "g" the polygons without parent join the group of the "g".
    std::unique_ptr<OvGraphicsScene> grouped(
        read(pageFile("ov:version=\"4.7.0\"", "<g ov:z-value=\"3\">" + polygon + polygon + "</g>" + polygon)));
    QVERIFY(grouped);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(grouped.get());
    // The third polygon stands after the closing tag of the "g" and has no parent either, yet it
    // is expected in the same group: one group with three polygons, not two groups.
    QCOMPARE(groups.size(), 1);
    QCOMPARE(polygonsOf(groups.first()).size(), 3);
    // The polygons carry no z-value themselves; the 3 is that of the "g".
    QCOMPARE(polygonsOf(groups.first()).first()->zValue(), 3.0);
}

void tst_OvSvgSubsetReader::polygonsOfInterleavedStrokesFindTheirGroups()
{
    // Polygons of a group mostly come one after another, but a file may mix
    // them: each still joins the group its parent names, in the file's order.
    const QString first = "0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f";
    const QString second = "7e1f0a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b";
    // arg() fills the lowest placeholder left, so the first call sets the parent at %1 and the
    // second the x of the first point at %2. That x serves as a serial number by which the
    // polygons are recognised later.
    const QString polygon = "<polygon points=\"%2,0 10,0 10,10 \" fill=\"#000000\" "
                            "ov:fill-on-dark-background=\"#ffffff\" ov:fill-on-light-background=\"#000000\" "
                            "ov:parent=\"%1\"/>";
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile(
        "ov:version=\"4.7.0\"", polygon.arg(first).arg(1) + polygon.arg(second).arg(2) + polygon.arg(first).arg(3)
                                    + polygon.arg(first).arg(4) + polygon.arg(second).arg(5))));
    QVERIFY(scene);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 2);
    // Collects the serial numbers per group. The file's order is first, second, first, first,
    // second, so the expected lists are 1, 3, 4 and 2, 5. A reader that remembered just the latest
    // group would open new ones and fail the count of two above.
    QMap<QUuid, QList<qreal>> starts;
    for (OvGraphicsStrokesGroup *group : groups) {
        for (OvGraphicsPolygonItem *member : polygonsOf(group)) {
            QCOMPARE(member->strokesGroup(), group);
            starts[group->uuid()].append(member->polygon().first().x());
        }
    }
    QCOMPARE(starts.value(QUuid(first)), (QList<qreal>{1, 3, 4}));
    QCOMPARE(starts.value(QUuid(second)), (QList<qreal>{2, 5}));
    // Two groups and five polygons: no item was created twice while switching between the groups.
    QCOMPARE(pageItemCount(scene.get()), 7);
}

void tst_OvSvgSubsetReader::strokesKeepTheirPolygonsAsDataUntilOneIsUnlikeADrawnOne_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("heldAsData");
    QTest::addColumn<QTransform>("lastTransform");
    QTest::addColumn<qreal>("lastZValue");
    // %1 takes the attributes in which a row's polygon differs. The parent is the same as that of
    // the two polygons placed before it in the test, so the last element joins their stroke.
    const QString polygon = "<polygon points=\"3,0 10,0 10,10 \" fill=\"#000000\" %1 "
                            "ov:parent=\"0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f\"/>";
    // A polygon stays data if it has the height of its group and no transform, or one that is the
    // identity, as the next row shows. A real transform, another z-value or a line element ends
    // this for the whole group.
    QTest::newRow("drawn") << polygon.arg("ov:z-value=\"2\"") << true << QTransform() << 2.0;
    QTest::newRow("identity transform") << polygon.arg("ov:z-value=\"2\" transform=\"matrix(1, 0, 0, 1, 0, 0)\"")
                                        << true << QTransform() << 2.0;
    QTest::newRow("transform of its own")
        << polygon.arg("ov:z-value=\"2\" transform=\"matrix(0, 1, -1, 0, 5, 0)\"") << false
        << QTransform(0, 1, -1, 0, 5, 0) << 2.0;
    QTest::newRow("another height") << polygon.arg("ov:z-value=\"4\"") << false << QTransform() << 4.0;
    QTest::newRow("a line") << QString("<line x1=\"3\" y1=\"0\" x2=\"10\" y2=\"10\" stroke-width=\"2\" "
                                       "stroke=\"#000000\" ov:z-value=\"2\" "
                                       "ov:parent=\"0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f\"/>")
                            << false << QTransform() << 2.0;
}

void tst_OvSvgSubsetReader::strokesKeepTheirPolygonsAsDataUntilOneIsUnlikeADrawnOne()
{
    // A drawn stroke's polygons are kept as data; one that a drawn stroke
    // does not leave turns those read before it into items, and it joins
    // them, in the file's order.
    QFETCH(QString, last);
    QFETCH(bool, heldAsData);
    QFETCH(QTransform, lastTransform);
    QFETCH(qreal, lastZValue);
    const QString polygon = "<polygon points=\"%1,0 10,0 10,10 \" fill=\"#000000\" ov:z-value=\"2\" "
                            "ov:fill-on-dark-background=\"#ffffff\" ov:fill-on-light-background=\"#000000\" "
                            "ov:parent=\"0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f\"/>";
    // Two ordinary polygons with x 1 and 2 come first, so there is already something held as data
    // when the row's element arrives.
    std::unique_ptr<OvGraphicsScene> scene(
        read(pageFile("ov:version=\"4.7.0\"", polygon.arg(1) + polygon.arg(2) + last)));
    QVERIFY(scene);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 1);
    OvGraphicsStrokesGroup *group = groups.first();
    // This is asked before polygonsOf(), which hands out polygon items and so needs the data
    // turned into items.
    QCOMPARE(group->holdsPolygonData(), heldAsData);
    // The group keeps the height of its first polygons even in the row whose last polygon asks for
    // 4; that height goes to the polygon alone.
    QCOMPARE(group->zValue(), 2.0);
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(group);
    QCOMPARE(polygons.size(), 3);
    // Whether a polygon was made at once or later from data must not show: group and stroke are
    // the same for all three.
    for (int i = 0; i < polygons.size(); ++i) {
        QCOMPARE(polygons.at(i)->strokesGroup(), group);
        QCOMPARE(polygons.at(i)->stroke(), polygons.first()->stroke());
    }
    QCOMPARE(polygons.at(0)->polygon().first().x(), 1.0);
    QCOMPARE(polygons.at(1)->polygon().first().x(), 2.0);
    // The scene transform also contains that of the group, so equality here means the group adds
    // no transform of its own to what the element says.
    QCOMPARE(polygons.at(2)->sceneTransform(), lastTransform);
    QCOMPARE(polygons.at(2)->zValue(), lastZValue);
    QCOMPARE(polygons.at(0)->colorOnDarkBackground(), QColor(Qt::white));
    QVERIFY(polygons.first()->stroke()->polygons().size() >= 3);
}

void tst_OvSvgSubsetReader::polygonInsideAnUnknownElementIsRead()
{
    // The circle is unknown to the reader but its child is still read. The ov:futureItem, the
    // rectangle without ov:shapeRect and the ellipse leave no item, so the page ends up with one
    // group and one polygon, the 2 counted at the end.
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile(
        "ov:version=\"4.7.0\"", "<circle r=\"4\"><polygon points=\"0,0 10,0 10,10 \" fill=\"#123456\"/></circle>"
                                "<ov:futureItem><ov:part/></ov:futureItem><rect x=\"1\"/><ellipse rx=\"1\"/>")));
    QVERIFY(scene);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 1);
    QCOMPARE(polygonsOf(groups.first()).first()->brush().color(), QColor("#123456"));
    QCOMPARE(pageItemCount(scene.get()), 2);
}

void tst_OvSvgSubsetReader::polygonColors_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QColor>("brush");
    QTest::addColumn<QColor>("dark");
    QTest::addColumn<QColor>("light");
    // The fill sets the brush, and the two ov: colours are kept for switching the page between
    // dark and light. The single fill-opacity applies to all three, as the "translucent" row shows
    // with an alpha of 128 in each.
    QTest::newRow("opaque") << "fill=\"#ff0000\" fill-opacity=\"1.00\" ov:fill-on-dark-background=\"#00ff00\" "
                               "ov:fill-on-light-background=\"#0000ff\""
                            << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(0, 0, 255);
    QTest::newRow("translucent") << "fill=\"#ff0000\" fill-opacity=\"0.50\" ov:fill-on-dark-background=\"#00ff00\" "
                                    "ov:fill-on-light-background=\"#0000ff\""
                                 << QColor(255, 0, 0, 128) << QColor(0, 255, 0, 128) << QColor(0, 0, 255, 128);
    // Text that names no colour is replaced by white for dark pages and black for light ones, so
    // the ink stays visible on either; the opacity still applies to the replacements.
    QTest::newRow("colours that are none")
        << "fill=\"#ff0000\" fill-opacity=\"0.50\" ov:fill-on-dark-background=\"nothing\" "
           "ov:fill-on-light-background=\"#zz\""
        << QColor(255, 0, 0, 128) << QColor(255, 255, 255, 128) << QColor(0, 0, 0, 128);
    // Without a fill the brush is black, and without a fill-opacity the colours are opaque.
    QTest::newRow("no fill") << "ov:fill-on-dark-background=\"#ffffff\" ov:fill-on-light-background=\"#000000\""
                             << QColor(Qt::black) << QColor(Qt::white) << QColor(Qt::black);
    // An opacity of 7 is limited to 1. QColor would refuse a value beyond its range instead of
    // limiting it.
    QTest::newRow("opacity beyond one") << "fill=\"#ff0000\" fill-opacity=\"7\" ov:fill-on-dark-background=\"#00ff00\" "
                                           "ov:fill-on-light-background=\"#0000ff\""
                                        << QColor(255, 0, 0) << QColor(0, 255, 0) << QColor(0, 0, 255);
}

void tst_OvSvgSubsetReader::polygonColors()
{
    QFETCH(QString, attributes);
    QFETCH(QColor, brush);
    QFETCH(QColor, dark);
    QFETCH(QColor, light);
    std::unique_ptr<OvGraphicsScene> scene(
        read(pageFile("ov:version=\"4.7.0\"", "<polygon points=\"0,0 10,0 10,10 \" " + attributes + "/>")));
    QVERIFY(scene);
    OvGraphicsPolygonItem *polygon = polygonsOf(strokesGroupsOf(scene.get()).value(0)).value(0);
    QVERIFY(polygon);
    // rgba() compares the channels as 8-bit values. QColor's own comparison works on 16 bits,
    // where an alpha set as 0.5 is not equal to one set as 128.
    QCOMPARE(polygon->brush().color().rgba(), brush.rgba());
    QCOMPARE(polygon->colorOnDarkBackground().rgba(), dark.rgba());
    QCOMPARE(polygon->colorOnLightBackground().rgba(), light.rgba());
}

void tst_OvSvgSubsetReader::polygonsOfAStrokeKeepTheirOwnColors()
{
    // Each polygon differs from the one before it in one colour text, or
    // lacks one, or goes back to the first's: the reader reads the colours
    // of a run of polygons once, and each must still get its own.
    struct Polygon
    {
        QString attributes;
        QColor brush;
        QColor dark;
        QColor light;
    };
    const QString first = "fill=\"#ff0000\" fill-opacity=\"1.00\" ov:fill-on-dark-background=\"#00ff00\" "
                          "ov:fill-on-light-background=\"#0000ff\"";
    // Each entry changes one thing against its predecessor: the fill, the opacity, the dark
    // colour, the light colour. The sixth lacks the opacity and the seventh the fill too, and
    // these must give 1 and black, not the values of the polygon before. The last returns to the
    // first text, which catches a remembered colour that is not replaced in time.
    const QVector<Polygon> polygons = {
        {first, QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)},
        {"fill=\"#ff00ff\" fill-opacity=\"1.00\" ov:fill-on-dark-background=\"#00ff00\" "
         "ov:fill-on-light-background=\"#0000ff\"",
         QColor(255, 0, 255), QColor(0, 255, 0), QColor(0, 0, 255)},
        {"fill=\"#ff00ff\" fill-opacity=\"0.50\" ov:fill-on-dark-background=\"#00ff00\" "
         "ov:fill-on-light-background=\"#0000ff\"",
         QColor(255, 0, 255, 128), QColor(0, 255, 0, 128), QColor(0, 0, 255, 128)},
        {"fill=\"#ff00ff\" fill-opacity=\"0.50\" ov:fill-on-dark-background=\"#111111\" "
         "ov:fill-on-light-background=\"#0000ff\"",
         QColor(255, 0, 255, 128), QColor(17, 17, 17, 128), QColor(0, 0, 255, 128)},
        {"fill=\"#ff00ff\" fill-opacity=\"0.50\" ov:fill-on-dark-background=\"#111111\" "
         "ov:fill-on-light-background=\"#222222\"",
         QColor(255, 0, 255, 128), QColor(17, 17, 17, 128), QColor(34, 34, 34, 128)},
        {"fill=\"#ff00ff\" ov:fill-on-dark-background=\"#111111\" ov:fill-on-light-background=\"#222222\"",
         QColor(255, 0, 255), QColor(17, 17, 17), QColor(34, 34, 34)},
        {"ov:fill-on-dark-background=\"#111111\" ov:fill-on-light-background=\"#222222\"", QColor(Qt::black),
         QColor(17, 17, 17), QColor(34, 34, 34)},
        {first, QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)},
    };
    // %1 is the index, used as the x of the first point, %2 the colour attributes and %3 the
    // parent. Passing the last two in one arg() call replaces them together, so the inserted
    // attributes are not searched for placeholders again.
    const QString polygon = "<polygon points=\"%1,0 10,0 10,10 \" %2 ov:parent=\"%3\"/>";
    QString content;
    for (int i = 0; i < polygons.size(); ++i)
        content += polygon.arg(i).arg(polygons.at(i).attributes, "0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f");
    // A stroke without colours for dark and light pages: its group derives
    // them from its first polygon, and the next polygon has the same.
    for (int i = 0; i < 2; ++i)
        content += polygon.arg(i).arg("fill=\"#ff8000\" fill-opacity=\"1.00\"", "7e1f0a2b-3c4d-4e5f-8a9b-0c1d2e3f4a5b");
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile("ov:version=\"4.7.0\"", content)));
    QVERIFY(scene);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 2);
    const QList<OvGraphicsPolygonItem *> derived = polygonsOf(groups.at(1));
    QCOMPARE(derived.size(), 2);
    // The exact derived colours are left to missingBackgroundColorsComeFromTheColorLists(); here
    // it matters that both were derived and that the second polygon, whose colours may come from
    // the remembered ones, gets the same pair.
    QVERIFY(derived.at(0)->colorOnDarkBackground() != derived.at(0)->colorOnLightBackground());
    QCOMPARE(derived.at(1)->colorOnDarkBackground().rgba(), derived.at(0)->colorOnDarkBackground().rgba());
    QCOMPARE(derived.at(1)->colorOnLightBackground().rgba(), derived.at(0)->colorOnLightBackground().rgba());
    // From here on "read" is this list and hides the member function, so no page can be read with
    // read() further down in this function.
    const QList<OvGraphicsPolygonItem *> read = polygonsOf(groups.first());
    QCOMPARE(read.size(), polygons.size());
    for (int i = 0; i < polygons.size(); ++i) {
        // Confirms that the polygons are in the file's order; without this the colour checks below
        // would compare the wrong pairs.
        QCOMPARE(read.at(i)->polygon().first().x(), qreal(i));
        QCOMPARE(read.at(i)->brush().color().rgba(), polygons.at(i).brush.rgba());
        QCOMPARE(read.at(i)->colorOnDarkBackground().rgba(), polygons.at(i).dark.rgba());
        QCOMPARE(read.at(i)->colorOnLightBackground().rgba(), polygons.at(i).light.rgba());
    }
}

void tst_OvSvgSubsetReader::missingBackgroundColorsComeFromTheColorLists_data()
{
    QTest::addColumn<QString>("opacity");
    QTest::addColumn<bool>("darkPage");
    // The opacity decides which lists are searched: 1 means the pen, less than 1 the marker.
    QTest::newRow("pen, light page") << "1" << false;
    QTest::newRow("pen, dark page") << "1" << true;
    QTest::newRow("marker, light page") << "0.5" << false;
}

void tst_OvSvgSubsetReader::missingBackgroundColorsComeFromTheColorLists()
{
    QFETCH(QString, opacity);
    QFETCH(bool, darkPage);
    const bool marker = opacity != "1";
    // The colour lists are asked with true for light pages, hence the negation: a light page, with
    // darkPage false, gets its own colour through true, and the opposite list through false. The
    // second entry stands for the whole list.
    const QColor listed = marker ? OvSettings::settings()->markerColors(!darkPage).value(1)
                                 : OvSettings::settings()->penColors(!darkPage).value(1);
    const QColor opposite = marker ? OvSettings::settings()->markerColors(darkPage).value(1)
                                   : OvSettings::settings()->penColors(darkPage).value(1);
    QVERIFY(listed.isValid() && opposite.isValid());
    // The two lists are paired by position: the second colour of one list has to lead to the
    // second of the other. 'm' and 'p' choose the marker or the pen lists.
    QCOMPARE(OvDrawingController::inferOpposite(listed, marker ? 'm' : 'p').rgb(), opposite.rgb());

    // The polygon gives a fill but neither of the ov: background colours, so the reader has to
    // take the fill as the colour for the page's own background and work out the other.
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile(
        QString("ov:version=\"4.7.0\" ov:dark-background=\"%1\"").arg(darkPage ? "true" : "false"),
        QString("<polygon points=\"0,0 10,0 10,10 \" fill=\"%1\" fill-opacity=\"%2\"/>").arg(listed.name(), opacity))));
    QVERIFY(scene);
    OvGraphicsPolygonItem *polygon = polygonsOf(strokesGroupsOf(scene.get()).value(0)).value(0);
    QVERIFY(polygon);
    // Which of the two is the colour from the file depends on the page: on a dark page the fill is
    // what was drawn on dark, and the colour for light pages is the derived one.
    const QColor onPage = darkPage ? polygon->colorOnDarkBackground() : polygon->colorOnLightBackground();
    const QColor onOther = darkPage ? polygon->colorOnLightBackground() : polygon->colorOnDarkBackground();
    QCOMPARE(onPage.rgb(), listed.rgb());
    QCOMPARE(onOther.rgb(), opposite.rgb());

    // A colour in neither list turns into its inverse.
    QCOMPARE(OvDrawingController::inferOpposite(QColor(1, 2, 3, 40), 'p'), QColor(254, 253, 252, 40));
}

void tst_OvSvgSubsetReader::points_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<int>("warnings");
    QTest::newRow("plain") << "10,20 30.5,40 " << QPolygonF(QVector<QPointF>{{10, 20}, {30.5, 40}}) << 0;
    // Four comma-separated parts are two numbers written with decimal commas: "1,5,2,25" is the
    // point 1.5, 2.25.
    QTest::newRow("decimal commas") << "1,5,2,25 3,4" << QPolygonF(QVector<QPointF>{{1.5, 2.25}, {3, 4}}) << 0;
    // Three parts could be split either way, so the point is dropped with a warning; the points
    // after it are still read.
    QTest::newRow("three parts") << "1,2,3 4,5" << QPolygonF(QVector<QPointF>{{4, 5}}) << 1;
    QTest::newRow("runs of blanks") << "  1,2    3,4  " << QPolygonF(QVector<QPointF>{{1, 2}, {3, 4}}) << 0;
    // Parts that are no numbers or not finite count as 0 and keep their place, so the polygon has
    // as many points as the text, and no infinite coordinate gets into the scene.
    QTest::newRow("not numbers") << "a,b 1e400,2 nan,3" << QPolygonF(QVector<QPointF>{{0, 0}, {0, 2}, {0, 3}}) << 0;
    // Every form a number may take reads as the toolkit reads it, rounded to float.
    const auto f = [](const char *text) {
        // Works out the expected value the way the reader must: parsed as a float, widened to
        // qreal, and 0 where the text is no number or overflows. Writing 0.1 as a double in the
        // row would give another value than the float nearest to it.
        bool ok = false;
        const float value = QString::fromLatin1(text).toFloat(&ok);
        return ok && qIsFinite(value) ? qreal(value) : 0.0;
    };
    QTest::newRow("number forms") << "+1.5,-0.25 007.50,1e2 .5,5. -0,2.5E-3"
                                  << QPolygonF(QVector<QPointF>{
                                         {1.5, -0.25}, {7.5, 100}, {f(".5"), f("5.")}, {0, f("2.5E-3")}})
                                  << 0;
    // Values that a float cannot hold exactly or that lie at the ends of its range. 16777217.5
    // lies beyond 2 to the power of 24, where floats are 2 apart, and becomes 16777218; the last
    // pair is close to the largest float and the smallest normal one.
    QTest::newRow("rounding") << "-370.253,123456.789 0.1,16777217.5 3.4028234e38,-1.17549435e-38"
                              << QPolygonF(QVector<QPointF>{{f("-370.253"), f("123456.789")},
                                                            {f("0.1"), f("16777217.5")},
                                                            {f("3.4028234e38"), f("-1.17549435e-38")}})
                              << 0;
    // The first number lies exactly halfway between the largest float and the next power of two,
    // so it rounds to infinity and is replaced by 0. The tiny one is below the smallest float and
    // rounds to 0 by itself.
    QTest::newRow("beyond float") << "340282356779733661637539395458142568448,1 1,0.00000000000000000000000000000000000000000000001"
                                  << QPolygonF(QVector<QPointF>{{0, 1}, {1, 0}}) << 0;
}

void tst_OvSvgSubsetReader::points()
{
    QFETCH(QString, points);
    QFETCH(QPolygonF, polygon);
    QFETCH(int, warnings);
    // One ignoreMessage() covers one message, so it is called once for each point that is expected
    // to be dropped.
    for (int i = 0; i < warnings; ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^cannot make sense of a 'point' value"));
    std::unique_ptr<OvGraphicsScene> scene(
        read(pageFile("ov:version=\"4.7.0\"", QString("<polygon points=\"%1\"/>").arg(points))));
    QVERIFY(scene);
    OvGraphicsPolygonItem *item = polygonsOf(strokesGroupsOf(scene.get()).value(0)).value(0);
    QVERIFY(item);
    QCOMPARE(item->polygon(), polygon);
    // A polygon element describes an outline and gives no pen width; lines and polylines do, as
    // their tests show.
    QVERIFY(!item->hasNominalWidth());
}

void tst_OvSvgSubsetReader::plainDecimalsReadExactlyAsTheToolkitReadsThem()
{
    // Decimals of every length the writer and others write, halfway cases
    // and long ones among them; each coordinate must be the toolkit's to the
    // last bit (the comparison of points alone is fuzzy).
    std::mt19937 random(93);
    QStringList texts;
    for (int i = 0; i < 4000; ++i) {
        // One to nine digits before the point and, from the next line, none to eleven after it.
        // Together that is up to twenty digits, far more than the seven or so that a float can
        // tell apart.
        const int integerDigits = 1 + int(random() % 9);
        const int fractionDigits = int(random() % 12);
        QString text = random() % 2 ? QStringLiteral("-") : QString();
        for (int d = 0; d < integerDigits; ++d)
            text += QChar('0' + int(random() % 10));
        // Texts without fraction digits are split by chance into plain integers and ones with a
        // point. The latter get one digit through qMax(), so no text ends in a bare point;
        // points_data() covers that form.
        if (fractionDigits > 0 || random() % 2) {
            text += QLatin1Char('.');
            for (int d = 0; d < qMax(1, fractionDigits); ++d)
                text += QChar('0' + int(random() % 10));
        }
        texts.append(text);
    }
    // Chosen cases on top of the random ones: 16777217 and 8388609.5 lie halfway between two
    // floats, and the digits far behind the point in the last text lift its value just above such
    // a halfway case, which a reader that cuts digits off would miss. "-0.0" needs its sign kept.
    texts << "0.1" << "16777217" << "16777217.0" << "0.30000001192092896" << "-0.0" << "123456789012345.6"
          << "1234567.5" << "8388609.5" << "33554435.00000000001";
    // Points need pairs. There are 4000 random texts and 9 chosen ones, so a "1" is added and 4010
    // texts give 2005 points.
    if (texts.size() % 2)
        texts.append(QStringLiteral("1"));
    QString points;
    for (int i = 0; i < texts.size(); i += 2)
        points += texts.at(i) + QLatin1Char(',') + texts.at(i + 1) + QLatin1Char(' ');
    std::unique_ptr<OvGraphicsScene> scene(
        read(pageFile("ov:version=\"4.7.0\"", QString("<polygon points=\"%1\"/>").arg(points))));
    QVERIFY(scene);
    OvGraphicsPolygonItem *item = polygonsOf(strokesGroupsOf(scene.get()).value(0)).value(0);
    QVERIFY(item);
    const QPolygonF polygon = item->polygon();
    // Has to hold before the loop, since a dropped or split point would shift the texts against
    // the coordinates.
    QCOMPARE(polygon.size(), texts.size() / 2);
    for (int i = 0; i < polygon.size(); ++i) {
        // Point i was built from the texts 2i and 2i + 1, so j picks the x or the y of the same
        // point.
        const qreal read[] = {polygon.at(i).x(), polygon.at(i).y()};
        for (int j = 0; j < 2; ++j) {
            const QString &text = texts.at(2 * i + j);
            const qreal expected = text.toFloat();
            // memcmp() looks at the bits. The == operator would take -0.0 and 0.0 as equal, and
            // qFuzzyCompare() would pass values that differ in the last digits.
            QVERIFY2(std::memcmp(&read[j], &expected, sizeof expected) == 0,
                     qPrintable(QString("%1 read as %2").arg(text).arg(read[j], 0, 'g', 17)));
        }
    }
}

void tst_OvSvgSubsetReader::polylineGivesOneGroupOfSegments_data()
{
    QTest::addColumn<QString>("points");
    QTest::addColumn<int>("segments");
    // A single point makes no segment, and then no empty group may be left in the scene either.
    QTest::newRow("one point") << "1,1 " << 0;
    QTest::newRow("two points") << "1,1 5,5 " << 1;
    QTest::newRow("five points") << "0,0 10,0 20,0 30,0 40,0 " << 4;
}

void tst_OvSvgSubsetReader::polylineGivesOneGroupOfSegments()
{
    QFETCH(QString, points);
    QFETCH(int, segments);
    // Width, opacity and colour stand on the polyline, the height and the colours for dark and
    // light pages on the "g" around it; each segment must receive both sets.
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile(
        "ov:version=\"4.7.0\"", QString("<g ov:z-value=\"5\" ov:fill-on-dark-background=\"#ffffff\" "
                                        "ov:fill-on-light-background=\"#ff0000\"><polyline points=\"%1\" fill=\"none\" "
                                        "stroke-width=\"3.00\" stroke=\"#ff0000\" stroke-opacity=\"0.5\"/></g>")
                                    .arg(points))));
    QVERIFY(scene);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), segments ? 1 : 0);
    // Without a group there is nothing more to look at, and groups.first() below would fail on the
    // empty list.
    if (!segments)
        return;
    const QList<OvGraphicsPolygonItem *> polygons = polygonsOf(groups.first());
    QCOMPARE(polygons.size(), segments);
    for (OvGraphicsPolygonItem *polygon : polygons) {
        QCOMPARE(polygon->stroke(), polygons.first()->stroke());
        QVERIFY(polygon->hasNominalWidth());
        QCOMPARE(polygon->nominalWidth(), 3.0);
        // The stroke-opacity of 0.5 sets the alpha here, 128, as fill-opacity does for a polygon;
        // "fill" is "none" and plays no part.
        QCOMPARE(polygon->brush().color().rgba(), qRgba(255, 0, 0, 128));
        QCOMPARE(polygon->colorOnDarkBackground().rgba(), qRgba(255, 255, 255, 128));
        QCOMPARE(polygon->colorOnLightBackground().rgba(), qRgba(255, 0, 0, 128));
        QCOMPARE(polygon->zValue(), 5.0);
    }
    // The row with two points has one segment and starts at 1,1; the row with five starts at 0,0.
    // The number of segments tells the two apart.
    QCOMPARE(polygons.first()->sourceLine().p1(), QPointF(polygons.size() == 1 ? 1 : 0, polygons.size() == 1 ? 1 : 0));
}

void tst_OvSvgSubsetReader::lineWithoutCoordinateGivesNothing()
{
    QTest::ignoreMessage(QtWarningMsg, "cannot make sense of 'line' value");
    // The first line has no y2, so it is dropped with the warning and leaves no group; the second,
    // complete one must still be read. A coordinate that is present but no number is another
    // matter: damagedFiles_data() expects a stroke from such a line.
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile(
        "ov:version=\"4.7.0\"", "<line x1=\"0\" y1=\"0\" x2=\"4\" stroke=\"#ff0000\"/>"
                                "<line x1=\"0\" y1=\"0\" x2=\"4\" y2=\"0\" stroke-width=\"2.000000\" stroke=\"#00ff00\"/>")));
    QVERIFY(scene);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 1);
    OvGraphicsPolygonItem *line = polygonsOf(groups.first()).value(0);
    QCOMPARE(line->brush().color(), QColor(0, 255, 0));
    QCOMPARE(line->sourceLine(), QLineF(0, 0, 4, 0));
    QCOMPARE(line->nominalWidth(), 2.0);
}

void tst_OvSvgSubsetReader::itemActions_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QStringList>("saved"); // empty: no action
    // The saved list holds the type followed by the parameters. Type 0 plays a sound, 1 moves to a
    // page and 2 opens a web page.
    QTest::newRow("page 7") << "ov:actionType=\"1\" ov:actionFirstParameter=\"4\" ov:actionSecondParameter=\"7\""
                            << QStringList({"1", "4", "7"});
    // A missing page index is read as 0, while the first parameter is kept as it is.
    QTest::newRow("no page index") << "ov:actionType=\"1\" ov:actionFirstParameter=\"4\"" << QStringList({"1", "4", "0"});
    QTest::newRow("web page") << "ov:actionType=\"2\" ov:actionFirstParameter=\"www.example.org\""
                              << QStringList({"2", "http://www.example.org"});
    QTest::newRow("sound") << "ov:actionType=\"0\" ov:actionFirstParameter=\"audios/{x}.mp3\""
                           << QStringList({"0", "audios/{x}.mp3"});
    // A sound has to be named by a path inside the document's audios folder. This and the next
    // three rows leave it in different ways: upwards, by an absolute path, into another folder,
    // and through a path that starts with "audios/" but climbs out again, which a mere look at the
    // beginning would let pass.
    QTest::newRow("sound outside the document")
        << "ov:actionType=\"0\" ov:actionFirstParameter=\"../../etc/passwd\"" << QStringList();
    QTest::newRow("absolute sound path") << "ov:actionType=\"0\" ov:actionFirstParameter=\"/etc/passwd\""
                                         << QStringList();
    QTest::newRow("sound in another folder of the document")
        << "ov:actionType=\"0\" ov:actionFirstParameter=\"images/{x}.mp3\"" << QStringList();
    QTest::newRow("sound out through the audios folder")
        << "ov:actionType=\"0\" ov:actionFirstParameter=\"audios/../metadata.rdf\"" << QStringList();
    QTest::newRow("type 3") << "ov:actionType=\"3\" ov:actionFirstParameter=\"x\"" << QStringList();
    // An empty text converts to the number 0, the type of a sound, so it has to be told apart from
    // a real "0". No action and no warning are expected.
    QTest::newRow("empty type") << "ov:actionType=\"\"" << QStringList();
    // A page of version 4.7.0 is read by the ov: namespace, so an action in the old: one is passed
    // over.
    QTest::newRow("older namespace") << "old:actionType=\"2\" old:actionFirstParameter=\"x\"" << QStringList();
}

void tst_OvSvgSubsetReader::itemActions()
{
    QFETCH(QString, attributes);
    QFETCH(QStringList, saved);
    // Refused sounds are the one kind of row with a warning; an unknown type, an empty one or the
    // wrong namespace passes in silence.
    if (saved.isEmpty() && attributes.startsWith("ov:actionType=\"0\""))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^sound file outside the document"));
    // The action stands on the first polygon but belongs to the group the two share. The second
    // polygon has none, and reading it must not remove the action from the group's delegate.
    std::unique_ptr<OvGraphicsScene> scene(read(pageFile(
        "ov:version=\"4.7.0\"", QString("<polygon points=\"0,0 1,1 \" ov:parent=\"0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f\" "
                                        "%1/><polygon points=\"0,0 1,1 \" "
                                        "ov:parent=\"0b0d5c6e-1f4e-4a39-9a4b-6c1f2f1f2f1f\"/>")
                                    .arg(attributes))));
    QVERIFY(scene);
    OvGraphicsStrokesGroup *group = strokesGroupsOf(scene.get()).value(0);
    QVERIFY(group);
    OvGraphicsItemAction *action = group->delegate()->action();
    QCOMPARE(action ? action->save() : QStringList(), saved);
    // The action has to keep the path as the file gives it, relative to the document, which is
    // also the form it saves.
    if (action && action->linkType() == OvGraphicsItemAction::PlayAudio)
        QCOMPARE(action->path(), saved.at(1));
}

void tst_OvSvgSubsetReader::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("scene");
    QTest::addColumn<int>("strokes");
    QTest::addColumn<bool>("parseError");
    const QByteArray good = pageFile("ov:version=\"4.7.0\"", "<polygon points=\"0,0 10,0 10,10 \"/>"
                                                             "<polygon points=\"0,0 10,0 10,10 \"/>");
    // Cuts the file 20 bytes into the second polygon's tag. The first polygon is complete and must
    // survive, and the scene is returned together with a parse error.
    QTest::newRow("truncated") << good.left(good.lastIndexOf("<polygon") + 20) << true << 1 << true;
    QTest::newRow("empty") << QByteArray() << false << 0 << true;
    QTest::newRow("not XML") << QByteArray("this is no page\x01\x02") << false << 0 << true;
    // The length is given because the bytes contain zeros, at the first of which a plain string
    // literal would end.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false << 0 << true;
    // This is well-formed XML, so there is no parse error, but without an svg root there is no
    // scene to put the polygon in.
    QTest::newRow("stroke before the root") << QByteArray("<html><polygon points=\"0,0 1,1\"/></html>") << false << 0 << false;
    // The first svg element is complete by the time the error appears, so its scene and stroke are
    // kept, and the page is still marked as incompletely read.
    QTest::newRow("second root closes badly")
        << QByteArray("<svg><polygon points=\"0,0 1,1\"/></svg><svg>") << true << 1 << true;
    // Bad values are no parse errors: each is replaced or ignored by itself, and the polygon, the
    // line and the polyline all still give a stroke. The painting at the end of the test runs over
    // what these values left behind.
    QTest::newRow("bad numbers")
        << pageFile("ov:version=\"4.7.0\" viewBox=\"x y z w\" ov:nominal-size=\"-5x-7\"",
                    "<polygon points=\"q,w e,r\" transform=\"matrix(nan, inf, a, b, c, d)\" fill-opacity=\"zz\" "
                    "ov:z-value=\"1e999\"/><line x1=\"a\" y1=\"b\" x2=\"c\" y2=\"d\" stroke-width=\"-inf\"/>"
                    "<polyline points=\"1,1 nan,nan\" stroke-width=\"x\" stroke-opacity=\"-4\"/>")
        << true << 3 << false;
}

void tst_OvSvgSubsetReader::damagedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, scene);
    QFETCH(int, strokes);
    QFETCH(bool, parseError);
    if (parseError)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error parsing Pelorin file "));
    // The variable hides the member function of the same name, even in its own initialiser, which
    // is why the function is called through this.
    std::unique_ptr<OvGraphicsScene> read(this->read(bytes));
    QCOMPARE(bool(read), scene);
    if (!read)
        return;
    QCOMPARE(strokesGroupsOf(read.get()).size(), strokes);
    // A damaged page must not count as changed, or it would be saved in its shortened form;
    // damagedPageIsNotRewrittenUntilChanged() follows this to the file.
    QVERIFY(!read->isModified());
    // The board tells the user of a page that shows only part of its file.
    QCOMPARE(read->isReadIncomplete(), parseError);
    // What came from the file can be painted.
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter painter(&image);
    read->render(&painter);
}

void tst_OvSvgSubsetReader::loadSceneWithoutFile()
{
    // Static because the message handler is a plain function pointer: a lambda turns into one only
    // without captures, and a static variable can be used without capturing it.
    static int warnings = 0;
    // QtTest would merely print an unexpected warning, so this handler counts them. A page that
    // has no file is an ordinary case and must give null without any message, unlike a file that
    // is there and cannot be opened.
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &) {
        if (type != QtDebugMsg)
            ++warnings;
    });
    OvGraphicsScene *scene = OvSvgSubsetAdaptor::loadScene(mDocument.get(), 3);
    // The previous handler goes back before the checks, so that a failure is reported through
    // QtTest's own.
    qInstallMessageHandler(previous);
    QVERIFY(!scene);
    QCOMPARE(warnings, 0);
}

void tst_OvSvgSubsetReader::loadSceneOfUnreadableFile()
{
    // A folder under the page's name cannot be read as a file, even by root.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    const QString path = mDocument->persistencePath() + "/page002.svg";
    QVERIFY(QDir().mkpath(path));
    // A message given as a string has to match completely, path and quotation marks included.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QString("Cannot open file \"%1\" for reading ...").arg(path)));
    QVERIFY(!OvSvgSubsetAdaptor::loadScene(mDocument.get(), 2));
}

void tst_OvSvgSubsetReader::nulCharactersAreIgnored()
{
    QByteArray bytes = pageFile("ov:version=\"4.7.0\" ov:dark-background=\"true\"", "<polygon points=\"0,0 1,1 \"/>");
    // One zero byte goes into the name of the root tag and two into an attribute value. XML allows
    // no such character anywhere, so they have to be removed before the parser sees the text.
    bytes.insert(bytes.indexOf("<svg") + 1, '\0');
    // The length 2 is needed since a QByteArray made from the bare literal would be empty.
    bytes.insert(bytes.indexOf("true"), QByteArray("\0\0", 2));
    std::unique_ptr<OvGraphicsScene> scene(read(bytes));
    QVERIFY(scene);
    QVERIFY(scene->isDarkBackground());
    QCOMPARE(strokesGroupsOf(scene.get()).size(), 1);
}

void tst_OvSvgSubsetReader::pageFileReadsAsItsBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray page = pageFile("ov:version=\"4.7.0\" ov:uuid=\"4dffa952-4b2a-444d-9fd1-abc8965d2109\" "
                                     "ov:dark-background=\"true\"",
                                     "<polygon points=\"0,0 1,1 \"/><polygon points=\"0,0 2,2 \" fill=\"#ff0000\"/>");
    QTest::newRow("clean") << page;
    // The three bytes of the UTF-8 mark stand before the XML declaration; they must neither end up
    // in the text nor stop the reading.
    QTest::newRow("byte order mark") << "\xEF\xBB\xBF" + page;
    QByteArray nul = page;
    nul.insert(nul.indexOf("true"), QByteArray("\0\0", 2));
    QTest::newRow("nul characters") << nul;
    QByteArray latin1 = page;
    // 0xE9 followed by a space is an e with an accent in Latin-1 but no valid UTF-8, so the parser
    // would stop at this comment if the bytes were passed on unchanged.
    latin1.insert(latin1.indexOf("<polygon"), "<!-- caf\xE9 -->");
    QTest::newRow("latin-1 comment") << latin1;
    QTest::newRow("truncated") << page.left(page.lastIndexOf("<polygon") + 20);
}

void tst_OvSvgSubsetReader::pageFileReadsAsItsBytes()
{
    // Read from its file, a clean page goes to the reader straight from the
    // file, any other through the mending of its bytes: both as from bytes.
    QFETCH(QByteArray, bytes);
    QFile file(mDocument->persistencePath() + "/page004.svg");
    // The && makes sure the file is open before the write, and the comparison of the sizes catches
    // a partial write.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    // Closing writes out what is still buffered, so that loadScene() finds the whole file.
    file.close();
    // The truncated row is recognised by its missing end tag. The page is read twice in this test,
    // and each reading gives its own message, so the message is announced twice, just before each.
    const bool truncated = !bytes.contains("</svg>");
    if (truncated)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error parsing Pelorin file "));
    std::unique_ptr<OvGraphicsScene> fromBytes(read(bytes));
    if (truncated)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error parsing Pelorin file "));
    std::unique_ptr<OvGraphicsScene> fromFile(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 4));
    QVERIFY(fromBytes && fromFile);
    QCOMPARE(fromFile->isDarkBackground(), fromBytes->isDarkBackground());
    QCOMPARE(fromFile->uuid(), fromBytes->uuid());
    QCOMPARE(strokesGroupsOf(fromFile.get()).size(), strokesGroupsOf(fromBytes.get()).size());
    // Guards against two empty results: scenes without any stroke would pass the comparison above
    // as well.
    QVERIFY(strokesGroupsOf(fromFile.get()).size() >= 1);
}

void tst_OvSvgSubsetReader::damagedPageIsNotRewrittenUntilChanged()
{
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    const QByteArray page = pageFile("ov:version=\"4.7.0\"", "<polygon points=\"0,0 10,0 10,10 \"/><polygon points=\"0,0 1,1 \"/>");
    // Keeps the first polygon and 12 bytes of the second one's tag, so the scene that is read
    // holds less than the file.
    const QByteArray damaged = page.left(page.lastIndexOf("<polygon") + 12);
    const QString path = mDocument->persistencePath() + "/page001.svg";
    QVERIFY(writeAll(path, damaged));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^error parsing Pelorin file "));
    // The scene belongs to the document, as the check of its parent shows, so it is not put into a
    // unique_ptr here.
    OvGraphicsScene *scene = OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1);
    QVERIFY(scene);
    QCOMPARE(scene->parent(), mDocument.get());
    // Saving reports success but must leave the bytes alone: the scene holds just the readable
    // part, and writing it would lose the rest of the file although the user changed nothing.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 1));
    QCOMPARE(readAll(path), damaged);
    // Once the user has changed the page, the change has to be kept, so the same call now replaces
    // the file.
    scene->setModified(true);
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 1));
    QVERIFY(readAll(path) != damaged);
}

// An IDataStorage with nothing to save. addElementToPersist() needs objects to register, and two
// of them show that a name stays with the first.
class TestPageData : public IDataStorage
{
public:
    QVector<tDataStorageElement *> save(int) override { return {}; }
    int entryCount() const override { return 0; }
};

void tst_OvSvgSubsetReader::teacherGuideOfHostilePage_data()
{
    QTest::addColumn<QString>("kind");
    // 30,000 levels ran the DOM reader out of stack; a pipe blocked it.
    QTest::newRow("nested 30,000 deep") << "nested";
    QTest::newRow("named pipe") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
}

void tst_OvSvgSubsetReader::teacherGuideOfHostilePage()
{
    QFETCH(QString, kind);
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    const QString path = mDocument->persistencePath() + "/page002.svg";
    // The nested page is a regular file with a teacherGuide element before the deep part; the
    // other kinds are no regular files and could block a reader or feed it without end.
    if (kind == "nested") {
        QVERIFY(writeAll(path, "<svg><teacherGuide/>" + QByteArray("<g>").repeated(30000)
                                   + QByteArray("</g>").repeated(30000) + "</svg>"));
    } else {
        QVERIFY(kind == "fifo" ? makeFifo(path) : linkToEndlessDevice(path));
    }
    const QDomDocument node = OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 2);
    QCOMPARE(node.doctype().name(), QString("teacherGuide"));
    // Even the nested page gives no elements, although its teacherGuide comes before the nesting:
    // a page that goes too deep gives no teacher's guide at all, not the part found so far.
    QVERIFY(node.firstChildElement().isNull());
    // Changing the uuid also needs the page's content, so it has to refuse these pages as well and
    // return false.
    QVERIFY(!OvSvgSubsetAdaptor::rewritePageUuid(mDocument.get(), 2, QUuid::createUuid()));
    // For the pipe and the link, loadScene() has to notice before reading that this is no file to
    // open. The nested page can be opened, so no such warning is expected for it.
    if (kind != "nested") {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot open file .* for reading"));
        QVERIFY(!OvSvgSubsetAdaptor::loadScene(mDocument.get(), 2));
    }
}

void tst_OvSvgSubsetReader::pageStopsAtItsItemBudget_data()
{
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("itemType");
    // %1 appears in the file name and in the uuid. The groups row first replaces it by "a%1" and
    // "b%1", which leaves a %1 for the test to fill; the letter and seven digits then make up the
    // eight digits a uuid starts with.
    const QString picture = QStringLiteral("<image xlink:href=\"images/%1.png\" width=\"10\" height=\"10\" "
                                           "ov:uuid=\"{%1-0000-0000-0000-000000000000}\"/>");
    // Each element kind, and groups: a page of many more than its budget
    // holds once cost 36 s and 4.3 GB (1,000,000 lines), 16 s (100,000
    // pictures) or 43 s (16,000 groups, each in its own "groups").
    QTest::newRow("lines") << "<line x1=\"1\" y1=\"1\" x2=\"5\" y2=\"%1\"/>" << 400 << int(OvGraphicsItemType::StrokeItemType);
    QTest::newRow("polygons of one stroke")
        << "<polygon ov:parent=\"{11111111-0000-0000-0000-000000000000}\" points=\"1,1 5,%1 9,1\"/>" << 1000
        << int(OvGraphicsItemType::PolygonItemType);
    QTest::newRow("segments of polylines") << "<polyline points=\"0,0 1,1 2,%1 3,3 4,4 5,5 6,6 7,7 8,8 9,9\"/>" << 200
                                           << int(OvGraphicsItemType::PolygonItemType);
    QTest::newRow("pictures") << picture << 200 << int(OvGraphicsItemType::PixmapItemType);
    QTest::newRow("shapes") << "<rect ov:shapeRect=\"true\" width=\"%1\" height=\"10\"/>" << 200
                            << int(OvGraphicsItemType::ShapeItemType);
    QTest::newRow("tools") << "<ov:ruler x=\"1\" y=\"1\" width=\"300\" height=\"80\" ov:z-value=\"%1\"/>" << 200
                           << int(OvGraphicsItemType::RulerItemType);
    // Each unit holds two pictures and a group that refers to them by uuid, so the group container
    // is made only if both pictures were found.
    QTest::newRow("groups, each in its own groups element")
        << picture.arg(QStringLiteral("a%1")) + picture.arg(QStringLiteral("b%1"))
               + "<groups><group><element id=\"{a%1-0000-0000-0000-000000000000}\"/>"
                 "<element id=\"{b%1-0000-0000-0000-000000000000}\"/></group></groups>"
        << 200 << int(OvGraphicsItemType::GroupContainerItemType);
    // These elements leave no item, so there is no type to count; -1 makes the test skip the share
    // that was kept. Passing over elements must still use up the budget.
    QTest::newRow("elements the reader passes over") << "<unknown value=\"%1\"/>" << 20000 << -1;
}

void tst_OvSvgSubsetReader::pageStopsAtItsItemBudget()
{
    QFETCH(QString, unit);
    QFETCH(int, units);
    QFETCH(int, itemType);
    QString content;
    // Adding 0x1000000 makes each number seven hexadecimal digits long, from 1000000 for the first
    // to 1004e1f for the last of 20000. The units are thus of equal length and differ from one
    // another.
    for (int i = 0; i < units; ++i)
        content += unit.arg(i + 0x1000000, 7, 16);
    // Nothing after the budget is read.
    content += "<image xlink:href=\"images/last.png\" ov:uuid=\"{99999999-0000-0000-0000-000000000000}\"/>";
    QByteArray page = OvPageTest::pageFile("ov:version=\"4.7.0\"", content);
    // Reads the page with the given budget. The buffer and the reader end with the lambda, so the
    // scene it returns must not depend on either.
    const auto readWithin = [&](qint64 budget) {
        QBuffer device(&page);
        device.open(QIODevice::ReadOnly);
        OvSvgSubsetAdaptor::OvSvgSubsetReader reader(mDocument.get(), &device, budget);
        return std::unique_ptr<OvGraphicsScene>(reader.readScene());
    };
    // Counts the items of the row's type and notes whether the picture placed after all units is
    // there. It can only set *last to true, so the caller resets the flag before each use.
    const auto count = [itemType](OvGraphicsScene *scene, bool *last) {
        // Polygons read as data of their strokes count as the items they become.
        scene->makeStrokePolygonItems();
        int found = 0;
        for (QGraphicsItem *item : scene->items()) {
            found += item->type() == itemType;
            *last = *last || OvGraphicsItem::ownUuid(item) == QUuid("{99999999-0000-0000-0000-000000000000}");
        }
        return found;
    };

    // Within the page budget every item is read...
    bool lastRead = false;
    // The undivided budget must be enough for these pages; otherwise the number in "all" would be
    // no measure for the second reading.
    std::unique_ptr<OvGraphicsScene> whole = readWithin(OvPageReadBudget::total);
    QVERIFY(whole);
    const int all = count(whole.get(), &lastRead);
    QVERIFY(lastRead);
    QVERIFY(!whole->isReadIncomplete());
    // Deletes the first scene before the page is read again, so that the two are not in memory
    // together.
    whole.reset();

    // ... beyond a budget of a tenth of what the page costs, reading stops
    // with the error of a page that could not be read completely, and the
    // page keeps what came before.
    const qint64 tenth = [&] {
        // The cost is measured by reading the page once more with the reader's default budget, so
        // the test holds no costs of its own and stays valid if the price of an element changes.
        QBuffer device(&page);
        device.open(QIODevice::ReadOnly);
        OvSvgSubsetAdaptor::OvSvgSubsetReader reader(mDocument.get(), &device);
        std::unique_ptr<OvGraphicsScene> scene(reader.readScene());
        return reader.budgetSpent() / 10;
    }();
    // Has to stand after the two complete readings, which give no message, and before the one that
    // is cut short.
    QTest::ignoreMessage(QtWarningMsg, "error parsing Pelorin file the page holds more items than a page may");
    lastRead = false;
    std::unique_ptr<OvGraphicsScene> part = readWithin(tenth);
    QVERIFY(part);
    // The board tells the user so.
    QVERIFY(part->isReadIncomplete());
    // A tenth of the budget should keep about a tenth of the items, with one more allowed for
    // rounding: at most 41 of 400 lines, or 181 of the 1800 segments of 200 polylines. At least
    // one must be left, so the reader has to stop at the limit and not throw the page away.
    const int kept = count(part.get(), &lastRead);
    QVERIFY(!lastRead);
    if (itemType >= 0)
        QVERIFY2(kept > 0 && kept <= all / 10 + 1, qPrintable(QString("%1 of %2 kept").arg(kept).arg(all)));
}

void tst_OvSvgSubsetReader::pageOfAClassroomsInkIsReadWhole()
{
    // The board sets no bound on the strokes of a page; a page of fifteen
    // thousand strokes drawn with the pen, half again as many as a teacher
    // fills a page with at most, is read back whole, within the file's size
    // and the page's budget, as every page of fewer.
    constexpr int drawn = 20;
    // Drawing and reading so many strokes would take long, so 20 are drawn and their size and cost
    // are scaled up to this number.
    constexpr int classroom = 15000;
    OvGraphicsScene scene(mDocument.get(), false);
    // A fixed seed, so that the strokes, and with them the bytes and costs checked below, are the
    // same in each run.
    std::mt19937 random(57);
    OvBenchInk::drawWithPen(&scene, random, QRectF(-397, -561, 794, 1123), drawn, 50);
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), &scene, 0));
    QFile file(OvDocumentContainer::pageFilePath(mDocument->persistencePath(), OvDocumentFolderNames::pageFile, 0));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The reader is used directly here, and not through loadScene(), because budgetSpent() is
    // asked of it afterwards.
    OvSvgSubsetAdaptor::OvSvgSubsetReader reader(mDocument.get(), &file);
    std::unique_ptr<OvGraphicsScene> read(reader.readScene());
    QVERIFY(read && !read->isReadIncomplete());
    // Compares what was written with what came back, so that the scaled figures stand for complete
    // strokes.
    QCOMPARE(allPolygonsOf(read.get()).size(), allPolygonsOf(&scene).size());
    // The file is divided by the strokes first and then multiplied: 40,010 bytes would be 2,000 a
    // stroke and 30,000,000 for the page. The fixed parts of the file are counted in each stroke,
    // which puts the estimate higher. The budget is scaled in the same way.
    const qint64 bytes = file.size();
    QVERIFY2(bytes / drawn * classroom <= OvSvgSubsetAdaptor::maximumPageFileBytes,
             qPrintable(QString("%1 bytes a stroke").arg(bytes / drawn)));
    QVERIFY2(reader.budgetSpent() / drawn * classroom <= OvPageReadBudget::total,
             qPrintable(QString("%1 a stroke").arg(reader.budgetSpent() / drawn)));
}

void tst_OvSvgSubsetReader::teacherGuideNode()
{
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    // The elements wanted stand among others: a comment before the root, a teacherGuide with the
    // ov: prefix and a polygon. Only the unprefixed teacherGuide and teacherBar may be taken over.
    QVERIFY(writeAll(mDocument->persistencePath() + "/page004.svg",
                     "<?xml version=\"1.0\"?>\n<!-- a comment first -->\n"
                     "<svg xmlns:ov=\"x\"><teacherGuide version=\"2.3.0\"><title value=\"a\"/></teacherGuide>"
                     "<ov:teacherGuide/><polygon/><teacherBar><x/></teacherBar></svg>"));
    const QDomDocument node = OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 4);
    QCOMPARE(node.doctype().name(), QString("teacherGuide"));
    const QDomNodeList children = node.childNodes();
    QStringList names;
    // Collects the names of the elements alone, in document order; other kinds of nodes in the
    // result are passed over.
    for (int i = 0; i < children.size(); ++i) {
        if (children.at(i).isElement())
            names.append(children.at(i).nodeName());
    }
    QCOMPARE(names, QStringList({"teacherGuide", "teacherBar"}));
    // The content of a copied element has to come along, child elements and attributes included.
    QCOMPARE(node.firstChildElement("teacherGuide").firstChildElement("title").attribute("value"), QString("a"));

    // Page 9 has no file: the result is an empty document without a warning being expected.
    QVERIFY(!OvSvgSubsetAdaptor::readTeacherGuideNode(mDocument.get(), 9).hasChildNodes());
    // Without a board document there is no page to read.
    QVERIFY(!OvSvgSubsetAdaptor::readTeacherGuideNode(4).hasChildNodes());
}

void tst_OvSvgSubsetReader::addElementToPersist()
{
    TestPageData first;
    TestPageData second;
    // The first object under a name is accepted. Another object under the same name is refused
    // with a warning, so that it cannot take the place of the first, and so is one without a name.
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist("readerTestGuide", &first));
    QTest::ignoreMessage(QtWarningMsg, "Error adding the element that should persist");
    QVERIFY(!OvSvgSubsetAdaptor::addElementToPersist("readerTestGuide", &second));
    QTest::ignoreMessage(QtWarningMsg, "Error adding the element that should persist");
    QVERIFY(!OvSvgSubsetAdaptor::addElementToPersist(QString(), &second));
}

// Supplies main() with an application object, which the scenes and the query of the primary screen
// need. The class with Q_OBJECT is defined in a .cpp file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(tst_OvSvgSubsetReader)
#include "tst_OvSvgSubsetReader.moc"
