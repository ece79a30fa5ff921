/*
 * Feeds OvIwbContentReader content files written on the spot and checks the scenes, stored page
 * files, refusal reasons and left-out lists that come of them. Before each test init() makes an
 * empty package folder and an empty document; read() writes the content file into that folder and
 * parses it into that document, and page() takes a built scene from the persistence manager's
 * cache. Files a content file refers to must therefore lie in the package before read() is called,
 * and a test that calls init() again starts a second case on fresh folders. Expected places are
 * worked out for a screen of 1024 x 768, which initTestCase() insists on. The round-trip tests
 * start from a lesson drawn on the board, export it and import the package. Scene cache, settings
 * and message handler are shared by the whole process, so cleanup() and the scope guards put them
 * in order for the next test.
 */
#include <QtTest>

#include <QGraphicsItem>
#include <QScopeGuard>
#include <QThread>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QSvgRenderer>

#include <atomic>

#include <zlib.h>
#include <unistd.h>

#include "IwbFixture.h"
#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/OvDocumentProxy.h"
#include "importexport/OvImportCFF.h"
#include "iwb/OvCFFAdaptor.h"
#include "iwb/OvIwbContentReader.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsMediaItem.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsPolygonItem.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvGraphicsStrokesGroup.h"
#include "scene/OvGraphicsSvgItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvGraphicsTextItemDelegate.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvPageReadBudget.h"
#include "storage/OvSvgSubsetAdaptor.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/IDataStorage.h"
#include "web/OvGraphicsW3CWidgetItem.h"

using namespace OvIwbTest;

Q_DECLARE_METATYPE(QList<QPointF>)

namespace {

// The braces matter: a stroke polygon's id in a content file is the stroke's uuid directly
// followed by the polygon's own, as in "{1111...}{2222...}". Tests build such an id by putting two
// of these constants side by side.
const QString strokeUuid = QStringLiteral("{11111111-0000-4000-8000-000000000001}");
const QString polygonUuid = QStringLiteral("{22222222-0000-4000-8000-000000000002}");
const QString otherPolygonUuid = QStringLiteral("{33333333-0000-4000-8000-000000000003}");

// A content file of svg sections and the extended section, as a package holds it.
QByteArray iwbContent(const QString &body)
{
    // The default namespace and the prefix iwb name the same namespace, and svg and xlink are
    // bound here too, so a body can use the three prefixes without declaring them. The body goes
    // in by the one arg() call, so a %1 left inside it would stay in the text as it is.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<iwb xmlns=\"http://www.imsglobal.org/xsd/iwb_v1p0\" "
                          "xmlns:iwb=\"http://www.imsglobal.org/xsd/iwb_v1p0\" xmlns:svg=\"http://www.w3.org/2000/svg\" "
                          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.0\">%1</iwb>\n")
        .arg(body)
        .toUtf8();
}

// A picture that does not compress.
QImage noisePicture()
{
    // The colours come from the coordinates alone, so two calls give equal pictures and a test can
    // compare a stored picture with the one it saved. The pixel at (1, 0), for example, is 7919 %
    // 251 = 138 red, 31 green and 1 blue. Alpha stays 255, so nothing is lost between a picture
    // with transparency and one without.
    QImage noise(400, 400, QImage::Format_ARGB32);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgba((x * 7919 + y * 104729) % 251, (x * 31 + y * 17) % 253, (x ^ y) % 255, 255));
    }
    return noise;
}

// One svg section of one page set of these pages.
QString pageSet(const QStringList &pages, const QString &viewbox = QStringLiteral("0 0 800 600"))
{
    // The attribute is spelled "viewbox" in small letters, the spelling the reader takes;
    // viewBox_data() has a row where "viewBox" counts as no view box. An empty string in the list
    // still gives a page element, and so an empty page of the document.
    QString text = QStringLiteral("<svg:svg viewbox=\"%1\"><svg:pageset>").arg(viewbox);
    for (const QString &page : pages)
        text += QStringLiteral("<svg:page>%1</svg:page>").arg(page);
    return text + QStringLiteral("</svg:pageset></svg:svg>");
}

// The page's items that are page content, in the order the page stacks them.
QList<QGraphicsItem *> contentItems(OvGraphicsScene *scene)
{
    // Items with a parent are passed over, so a group counts once and its members not at all.
    // Items without a uuid are passed over as well. Ascending order puts the bottom item first,
    // which the stacking test relies on.
    QList<QGraphicsItem *> found;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (!item->parentItem() && item->data(OvGraphicsItemData::UuidKey).isValid())
            found << item;
    }
    return found;
}

// The teacher guide of the page the board shows, as its edition widget
// hands out the page's title.
class BoardNotes : public IDataStorage
{
public:
    // The page number is ignored: the same title is handed out whatever page is asked for. If the
    // import asked the board's guide for its notes, this text would therefore turn up in the
    // imported page.
    QVector<tDataStorageElement *> save(int) override
    {
        auto *title = new tDataStorageElement(QStringLiteral("title"), tDataStorageElement::EmptyElement);
        title->attributes.insert(QStringLiteral("value"), QStringLiteral("Notes of the lesson on the board"));
        return {title};
    }
    // Matches the one element that save() returns.
    int entryCount() const override { return 1; }
};

} // namespace

// The content reader of IWB packages: the value parsers, the page geometry,
// every element reader, the extended section and what hostile content files
// and references come to.
class tst_OvIwbContentReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Qt Test runs a slot named like a test with _data added first, to fill the table, and then
    // runs the test once for each row, with init() and cleanup() around each run.
    void colours_data();
    void colours();
    void points_data();
    void points();
    void transforms_data();
    void transforms();

    void pagesAndTheirScale();
    void pagesBeyondTheCacheAreNotKept();
    void nextPageIsReadWhileOneIsBuilt();
    void laterPagesRefusedInTheirTurn_data();
    void laterPagesRefusedInTheirTurn();
    void windowTurnsWhileTheReaderStops();
    void viewBox_data();
    void viewBox();
    void failingElementsAreLeftOutAlone();
    void moreScenesThanTheCacheHolds();
    void pageCountBound_data();
    void pageCountBound();
    void notesOfTheBoardStayThere();

    void shapes();
    void strokePolygonsAndTheirGroups();
    void strokesKeptAsDataWriteThePageTheirItemsWrote();
    void strokePolygonsPlacedApart_data();
    void strokePolygonsPlacedApart();
    void strokesNamedAlikeStayApart_data();
    void strokesNamedAlikeStayApart();
    void groupsOfTheExtendedSection();
    void recordsSetFlags();
    void svgGroupsAndSwitches();

    void textArea();
    void drawnText();
    void picturesAndSounds();
    void flashBecomesAWidget();
    void referencesOutOfThePackage_data();
    void referencesOutOfThePackage();
    void hostileContent_data();
    void hostileContent();
    void hugeDeclaredPicture();
    void hugeSizesAreCut();
    void importBounds();
    void pictureShownOftenIsStoredOnce();
    void roundTrip();
    void roundTripKeepsStackingStrokesAndStyles();

private:
    // Reads the content into a fresh document; the reader's result.
    bool read(const QByteArray &content, QString *reason = nullptr, QStringList *leftOut = nullptr);
    // Counts from 0, while the stored files count from 1: page(0) belongs to page001.svg.
    OvGraphicsScene *page(int index) const;
    // Holds for view boxes of 800 x 600 alone; tests with another view box work out their own
    // factor.
    qreal scale() const;
    // A stroke of the tool as the pen leaves it, from that point across.
    static void drawStroke(OvGraphicsScene *page, int tool, const QPointF &from);
    // The lesson exported as a package of that name, named apart from the
    // lesson, whose name the import would clash with, and imported back.
    OvDocumentProxy *exportedAndImported(OvDocumentProxy *lesson, const QString &packageName);
    // Follows mPackage, so the same name means another file once init() has run again.
    QString file(const QString &name) const { return mPackage + QLatin1Char('/') + name; }

    // Made in initTestCase(), not with the test object, and brought back to its starting state by
    // init().
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    // Holds the package folders of the whole run side by side and removes them when the test
    // object goes.
    QTemporaryDir mTemp;
    // The folder of the current package, "package-1", "package-2" and so on below mTemp.
    QString mPackage;
    // The document the current package is read into. Its scenes lie in the shared cache under its
    // address, so they have to leave the cache before it is destroyed.
    std::unique_ptr<OvDocumentProxy> mDocument;
};

// A failure here keeps Qt Test from running the other tests. That is wanted for the screen size: a
// view box of 800 x 600 gives min(1024 / 800, 768 / 600) = 1.28 on this screen alone, and the
// expected places would be wrong on another.
void tst_OvIwbContentReader::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1024, 768));
    mEnvironment.reset(new OvTestEnvironment);
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    QVERIFY(mTemp.isValid());
}

// Besides Qt Test, tests call this themselves to begin a second case in mid-body. The counter is
// static and goes on counting, so the second case gets a folder of its own and cannot find files
// left by the first.
void tst_OvIwbContentReader::init()
{
    mEnvironment->reset();
    static int count = 0;
    mPackage = mTemp.path() + QStringLiteral("/package-%1").arg(++count);
    QVERIFY(QDir().mkpath(mPackage));
    const QString folder = OvPersistenceManager::instance()->generateUniqueDocumentPath();
    QVERIFY(QDir().mkpath(folder));
    // The folder is empty, so the document starts without pages. Tests of refused packages count
    // on that when they expect pageCount() to be 0.
    mDocument.reset(new OvDocumentProxy(folder));
}

// The order matters: the cache finds the scenes by the document's pointer, so they are removed
// while the document lives. Objects given to deleteLater() would wait for an event loop, so their
// deletion is sent for here, before the document goes.
void tst_OvIwbContentReader::cleanup()
{
    OvPersistenceManager::instance()->sceneCache().removeAllScenes(mDocument.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    mDocument.reset();
}

void tst_OvIwbContentReader::cleanupTestCase()
{
    // Media and widget items go while the application is there.
    OvPersistenceManager::destroyInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Returns the parser's own result. The optional reason is filled when the package is refused;
// leftOut receives one sentence for each element that was dropped from a package that was
// otherwise read. References are resolved from the folder of the content file, which is why it is
// written into mPackage.
bool tst_OvIwbContentReader::read(const QByteArray &content, QString *reason, QStringList *leftOut)
{
    writeBytes(file(OvIwbNames::contentFile), content);
    return OvIwbContentReader::parseIwbDocument(file(OvIwbNames::contentFile), mDocument.get(), reason, leftOut);
}

// Looks in the cache and does not load. For pages the cache did not keep, tests go through
// loadDocumentScene() of the persistence manager instead. The scene stays the cache's, so callers
// must not delete it.
OvGraphicsScene *tst_OvIwbContentReader::page(int index) const
{
    return OvPersistenceManager::instance()->sceneCache().value(mDocument.get(), index);
}

// 1024 / 800 = 1.28, and the height gives the same: 768 / 600 = 1.28.
qreal tst_OvIwbContentReader::scale() const
{
    return 1024.0 / 800;
}

// Press, eight moves and release make one whole stroke: from (100, 100) it runs to (100 + 8 * 15,
// 100 + 8 * 4) = (220, 132). A QVERIFY that fails in here records the failure but returns from
// this helper alone, so the calling test goes on.
void tst_OvIwbContentReader::drawStroke(OvGraphicsScene *page, int tool, const QPointF &from)
{
    OvTestEnvironment::setTool(0, tool);
    QVERIFY(page->inputDevicePress(from, true, 0, 1.0));
    for (int step = 1; step <= 8; ++step)
        page->inputDeviceMove(from + QPointF(15 * step, 4 * step), 1.0, 0, 0);
    QVERIFY(page->inputDeviceRelease(0, 0));
}

// The exporter is given the document's folder, not its scenes, so a lesson has to be persisted
// before this is called or its last changes are missing. A failed export gives a null pointer,
// which callers must check. The imported document is named after the package: "Round trip
// back.iwb" comes back as "Round trip back".
OvDocumentProxy *tst_OvIwbContentReader::exportedAndImported(OvDocumentProxy *lesson, const QString &packageName)
{
    const QString package = file(packageName);
    OvCFFAdaptor converter;
    if (!converter.convertOVZToIWB(lesson->persistencePath(), package))
        return nullptr;
    OvImportCFF importer;
    return importer.importAsDocument(QFile(package), QString());
}

// An invalid QColor in the second column stands for a text that must not be read as a colour.
void tst_OvIwbContentReader::colours_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("numbers") << "rgb(255,0,0)" << QColor(255, 0, 0);
    // Percentages are cut, not rounded: 50 % of 255 is 127.5 and comes out as 127.
    QTest::newRow("percentages") << "rgb(100%,50%,0%)" << QColor(255, 127, 0);
    QTest::newRow("spaces") << "rgb(255, 0, 0)" << QColor();
    // A component out of range makes the whole colour invalid; it is not cut to 255. The next row
    // asks the same of a number too long for an integer.
    QTest::newRow("above 255") << "rgb(300,0,0)" << QColor();
    QTest::newRow("endless digits") << "rgb(99999999999999999999,0,0)" << QColor();
    QTest::newRow("hexadecimal") << "#00ff00" << QColor(0, 255, 0);
    // The svg colour name, whose green is 128, not the 255 of Qt::green.
    QTest::newRow("name") << "green" << QColor(0, 128, 0);
    QTest::newRow("empty") << "" << QColor();
    QTest::newRow("unknown") << "blurple" << QColor();
}

// Validity is compared first and the value of valid colours alone, since an invalid result has no
// components worth comparing.
void tst_OvIwbContentReader::colours()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    const QColor read = OvIwbContentReader::colorFromString(text);
    QCOMPARE(read.isValid(), colour.isValid());
    if (colour.isValid())
        QCOMPARE(read, colour);
}

// Points are separated by spaces. Two numbers between commas make a point, and four are two
// numbers with decimal commas; pieces of another count are dropped with a warning while the rest
// of the text is still read.
void tst_OvIwbContentReader::points_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::addColumn<bool>("warned");
    QTest::newRow("pairs") << "1,2 3.5,4  -5,6" << QList<QPointF>{{1, 2}, {3.5, 4}, {-5, 6}} << false;
    // "1,5,2,5" has four pieces and is joined in pairs: 1.5 and 2.5. "3,0,4,0" gives 3 and 4 in
    // the same way.
    QTest::newRow("decimal commas") << "1,5,2,5 3,0,4,0" << QList<QPointF>{{1.5, 2.5}, {3, 4}} << false;
    QTest::newRow("three pieces") << "1,2 1,2,3" << QList<QPointF>{{1, 2}} << true;
    // Only the faulty group is lost: the five pieces go, and "6,7" after them is still read as a
    // point.
    QTest::newRow("five pieces") << "1,2,3,4,5 6,7" << QList<QPointF>{{6, 7}} << true;
    // Empty pieces are not counted, so ",1,,2," has two pieces and is the point (1, 2).
    QTest::newRow("empty pieces") << " ,1,,2, 3,4 " << QList<QPointF>{{1, 2}, {3, 4}} << false;
    // What is no number counts as 0 and the point stays, so "a,2" is (0, 2). A number too large
    // for a double, such as 1e400, also becomes 0, so no infinity gets into a shape.
    QTest::newRow("no number") << "a,2 1e400,-1e400" << QList<QPointF>{{0, 2}, {0, 0}} << false;
    QTest::newRow("none") << "" << QList<QPointF>{} << false;
    // Puts the forms next to each other in one text, so that reading one group must not upset the
    // next: an exponent, "5,6,7,8" as (5.6, 7.8), a leading and a trailing point, a comma left at
    // the end of a group, and a lone minus sign that counts as 0.
    QTest::newRow("plain decimals and others between")
        << "-1.5,2 3,-4.25 1e1,2 5,6,7,8 .5,1 9,10, 11,12 -,1 1.,2 13,14"
        << QList<QPointF>{{-1.5, 2}, {3, -4.25}, {10, 2}, {5.6, 7.8}, {0.5, 1}, {9, 10}, {11, 12}, {0, 1}, {1, 2},
                          {13, 14}}
        << false;
}

// An announced message that does not come fails the test, so ignoreMessage() both silences the
// warning and demands it. The result is turned into a list because QCOMPARE needs both sides to be
// of one type, that of the column.
void tst_OvIwbContentReader::points()
{
    QFETCH(QString, text);
    QFETCH(QList<QPointF>, expected);
    QFETCH(bool, warned);
    if (warned)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot make sense of a 'point' value")));
    QCOMPARE(OvIwbContentReader::pointsFromString(text).toList(), expected);
}

// Covers the two parts of a transform text that are read, rotate and translate, and what becomes
// of everything else.
void tst_OvIwbContentReader::transforms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPointF>("translation");
    QTest::addColumn<qreal>("angle");
    QTest::addColumn<QPointF>("origin");
    QTest::newRow("turn and move") << "rotate(30) translate(10,20)" << QPointF(10, 20) << 30.0 << QPointF();
    QTest::newRow("move across") << "translate(5)" << QPointF(5, 0) << 0.0 << QPointF();
    // Translations are summed: (1 + 3, 2 + 4) = (4, 6).
    QTest::newRow("moves add up") << "translate(1,2) translate(3,4)" << QPointF(4, 6) << 0.0 << QPointF();
    // The text is split at spaces, so "rotate(30, 10, 10)" falls into pieces of which none is a
    // whole part, and nothing is turned. The same text without spaces would be read, as the next
    // row shows.
    QTest::newRow("spaces break a part") << "rotate(30, 10, 10)" << QPointF() << 0.0 << QPointF();
    QTest::newRow("turn about a point") << "rotate(-45,10,10)" << QPointF() << -45.0 << QPointF(10, 10);
    // Parts of other kinds are passed over without an effect, the move inside the matrix included.
    QTest::newRow("matrix and scale") << "matrix(1,0,0,1,5,5) scale(2)" << QPointF() << 0.0 << QPointF();
}

// The result is split in two: the translation is returned for the caller to place the item, while
// the turn is set on the item itself. With a null item the turn is dropped and the same
// translation comes back, which the last comparison checks.
void tst_OvIwbContentReader::transforms()
{
    QFETCH(QString, text);
    QFETCH(QPointF, translation);
    QFETCH(qreal, angle);
    QFETCH(QPointF, origin);
    QGraphicsRectItem item(0, 0, 10, 10);
    const QTransform read = OvIwbContentReader::transformFromString(text, &item);
    QCOMPARE(QPointF(read.dx(), read.dy()), translation);
    QVERIFY(read.isTranslating() || read.isIdentity());
    // The turn is about the item's own origin; the origin point only marks it.
    QCOMPARE(item.transform(), QTransform().rotate(angle));
    QCOMPARE(item.transformOriginPoint(), origin);
    QCOMPARE(OvIwbContentReader::transformFromString(text, nullptr), read);
}

// A page with nothing in it and a page with an element the reader does not know still count, so
// three page elements give three pages, each with its svg file and thumbnail. None is left marked
// as modified, since each was stored after it was built.
void tst_OvIwbContentReader::pagesAndTheirScale()
{
    const QString rect = QStringLiteral("<svg:rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" stroke-width=\"4\" "
                                        "fill=\"rgb(255,0,0)\" stroke=\"blue\"/>");
    QVERIFY(read(iwbContent(pageSet({rect, QString(), QStringLiteral("<svg:unknown/>")}))));
    QCOMPARE(mDocument->pageCount(), 3);
    for (int index = 0; index < 3; ++index) {
        // File numbers start at 1 and are padded to three digits: index 0 is page001.svg.
        QVERIFY(QFileInfo::exists(mDocument->persistencePath() + QStringLiteral("/page%1.svg").arg(index + 1, 3, 10, QLatin1Char('0'))));
        QVERIFY(QFileInfo::exists(mDocument->persistencePath()
                                  + QStringLiteral("/page%1.thumbnail.jpg").arg(index + 1, 3, 10, QLatin1Char('0'))));
        QVERIFY(!page(index)->isModified());
    }
    QVERIFY(QFileInfo::exists(mDocument->persistencePath() + QStringLiteral("/metadata.rdf")));

    // The view box 800 x 600 on a screen of 1024 x 768: scale 1.28, the
    // page's middle at the scene's origin. The rect widens by its stroke.
    OvGraphicsScene *first = page(0);
    QCOMPARE(first->sceneRect(), QRectF(0, 0, 800, 600));
    const QList<OvGraphicsSvgItem *> drawn = itemsOf<OvGraphicsSvgItem>(first);
    QCOMPARE(drawn.size(), 1);
    // The rect starts at 10 - 4 / 2 = 8 and 20 - 4 / 2 = 18. Moved to the middle and scaled, that
    // is (8 - 400) * 1.28 = -501.76 and (18 - 300) * 1.28 = -360.96, and the reader cuts both
    // towards zero: (-501, -360). The int() here has to be the same cut, as rounding would give
    // -502.
    QCOMPARE(drawn.first()->pos(), QPointF(int((8 - 400) * scale()), int((18 - 300) * scale())));
    const QRectF shown = drawn.first()->sceneBoundingRect();
    // The outline adds half its width on both sides: 100 + 4 = 104 and 50 + 4 = 54 units, about
    // 133.1 x 69.1 once scaled. Half a pixel is allowed for.
    QVERIFY2(qAbs(shown.width() - 104 * scale()) < 0.5 && qAbs(shown.height() - 54 * scale()) < 0.5,
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    // Drawn with its colours: red inside, its outline blue.
    QImage picture(120, 60, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        // The target is as large as the drawing in its own units, so one unit falls on one pixel.
        // That puts (52, 27) in the middle of the fill and (52, 1) inside the outline, which
        // covers the top four rows.
        drawn.first()->renderer()->render(&painter, QRectF(0, 0, 104, 54));
    }
    QCOMPARE(picture.pixelColor(52, 27), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(52, 1), QColor(Qt::blue));
    // The file a page reads again is the stored page.
    std::unique_ptr<OvGraphicsScene> stored(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 0));
    QVERIFY(stored);
    QCOMPARE(itemsOf<OvGraphicsSvgItem>(stored.get()).size(), 1);
}

void tst_OvIwbContentReader::pagesBeyondTheCacheAreNotKept()
{
    // More pages than the cache holds: none of them stays resident, yet
    // each is stored and opens from its file.
    OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 2);
    // The guard sets the size to 20, not to the value found before. moreScenesThanTheCacheHolds()
    // reads 25 pages and so stays above it.
    const auto restore =
        qScopeGuard([] { OvSettings::settings()->setValue(QStringLiteral("App/PageCacheSize"), 20); });
    const QString rect = QStringLiteral("<svg:rect x=\"10\" y=\"20\" width=\"100\" height=\"50\"/>");
    QVERIFY(read(iwbContent(pageSet({rect, rect, rect}))));
    QCOMPARE(mDocument->pageCount(), 3);
    // Asked for the three pages before loadDocumentScene() is called for one of them, so the
    // answer tells what the import left in the cache and not what loading brought there.
    for (int index = 0; index < 3; ++index)
        QVERIFY2(!OvPersistenceManager::instance()->sceneCache().contains(mDocument.get(), index),
                 qPrintable(QString::number(index)));
    for (int index = 0; index < 3; ++index)
        QCOMPARE(itemsOf<OvGraphicsSvgItem>(OvPersistenceManager::instance()->loadDocumentScene(mDocument.get(), index))
                     .size(),
                 1);
}

namespace {

// The warnings of sections outside the svg namespace, each with the thread
// that gave it, from any thread.
struct SectionWarnings
{
    // A message handler is a plain function without a place for an object, so it finds its data
    // through this pointer. It has to be set before the handler is installed, as handle() uses it
    // without a check.
    static SectionWarnings *current;
    // Guards threads: the thread that reads the file adds to the list while the thread that builds
    // the pages counts it.
    QMutex mutex;
    QList<QThread *> threads;
    QtMessageHandler next = nullptr;

    // Swallows the awaited warnings and notes their thread; everything else goes on to the handler
    // that was there before, so other messages are still printed and still meet ignoreMessage().
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("incorrect svg namespace"))) {
            QMutexLocker lock(&current->mutex);
            current->threads << QThread::currentThread();
            return;
        }
        current->next(type, context, message);
    }
    // Takes the lock, so it can be polled while the other thread is still adding.
    int count()
    {
        QMutexLocker lock(&mutex);
        return threads.size();
    }
};
SectionWarnings *SectionWarnings::current = nullptr;

} // namespace

// The proof is in the progress callback, which runs on this thread and holds it up: if the second
// section is warned of while the callback waits, another thread must have read it.
void tst_OvIwbContentReader::nextPageIsReadWhileOneIsBuilt()
{
    // Each section outside the svg namespace is warned of as it is read:
    // once the first page is stored, and before the reader returns to the
    // file, the second must have been read already, beside the window.
    SectionWarnings warnings;
    SectionWarnings::current = &warnings;
    warnings.next = qInstallMessageHandler(&SectionWarnings::handle);
    // Declared after warnings and therefore run before warnings goes, so the handler is not left
    // pointing at a dead object when a check fails and the function returns early.
    const auto restore = qScopeGuard([&] { qInstallMessageHandler(warnings.next); });
    // The prefix is bound to a foreign namespace, which draws the warning, yet the section still
    // counts as a page. Two sections give two pages and two warnings.
    const QString section = QStringLiteral("<other:svg xmlns:other=\"urn:other\" viewbox=\"0 0 800 600\"/>");
    writeBytes(file(OvIwbNames::contentFile), iwbContent(section + section));
    // Stays -1 if the callback is never called with one stored page, and then the comparison with
    // 2 fails below.
    int readWhileFirstStored = -1;
    const auto progress = [&](int storedPages, int) {
        // Waits once, at the first call that reports one stored page. Later calls return at once
        // and leave the recorded count alone.
        if (storedPages != 1 || readWhileFirstStored >= 0)
            return;
        // The wait is bounded: if pages were read one after the other, the second warning could
        // not come while this thread stands here, and after ten seconds the test fails with a
        // count of 1 instead of hanging.
        QDeadlineTimer deadline(10000);
        while (warnings.count() < 2 && !deadline.hasExpired())
            QThread::msleep(5);
        readWhileFirstStored = warnings.count();
    };
    QVERIFY(OvIwbContentReader::parseIwbDocument(file(OvIwbNames::contentFile), mDocument.get(), nullptr, nullptr,
                                                 progress));
    QCOMPARE(mDocument->pageCount(), 2);
    QCOMPARE(readWhileFirstStored, 2);
    QCOMPARE(warnings.threads.size(), 2);
    // The pointers are compared and not followed, since the reading thread may have ended by now.
    for (QThread *thread : qAsConst(warnings.threads))
        QVERIFY(thread != QThread::currentThread());
}

// Each row moves the oversized page to another turn. The second column is the number of pages
// before it, so rect, beyond, rect leaves one page made.
void tst_OvIwbContentReader::laterPagesRefusedInTheirTurn_data()
{
    // The pages of the package, and the pages made before it is refused.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("made");
    const QString rect = QStringLiteral("<svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>");
    // One shape more than a page may hold. Drawn shapes are charged like pictures, so the count
    // that still fits is the budget's total divided by the cost of one picture, and the added 1 is
    // what breaks the bound.
    const QString beyond = rect.repeated(int(OvPageReadBudget::total / OvPageReadBudget::pictureCost) + 1);
    // A section without a page set is one page by itself, so the last row gets its three pages
    // from three sections.
    const QString section = QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">%1</svg:svg>");
    QTest::newRow("first of a set, the next read") << iwbContent(pageSet({beyond, rect, rect})) << 0;
    QTest::newRow("second of a set") << iwbContent(pageSet({rect, beyond, rect})) << 1;
    QTest::newRow("last of a set") << iwbContent(pageSet({rect, rect, beyond})) << 2;
    QTest::newRow("second section") << iwbContent(section.arg(rect) + section.arg(beyond) + section.arg(rect))
                                    << 1;
}

// Pages are read ahead of their turn, so the refusal must not depend on how far reading has come.
// The number of pages left in the document shows at which page it struck.
void tst_OvIwbContentReader::laterPagesRefusedInTheirTurn()
{
    // A page beyond what a page holds refuses the package when its turn
    // comes, whatever has been read after it; the pages before it were made.
    QFETCH(QByteArray, content);
    QFETCH(int, made);
    QString reason;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^import refused: A page of the package")));
    QVERIFY(!read(content, &reason));
    QVERIFY2(reason.startsWith(QLatin1String("A page of the package holds more than a page can")), qPrintable(reason));
    QCOMPARE(mDocument->pageCount(), made);
}

namespace {

// Whether a package was refused yet, as its warning says, from any thread.
struct RefusalWarning
{
    // Atomic because the handler may run on the reading thread while the progress callback asks on
    // this one.
    static std::atomic<bool> given;
    // The handler that was installed before. It is static, as is the flag, so handle() needs no
    // object and the scope guard captures nothing.
    static QtMessageHandler next;

    // Notes the refusal and swallows its warning; other messages go to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("import refused:"))) {
            given = true;
            return;
        }
        next(type, context, message);
    }
};
std::atomic<bool> RefusalWarning::given{false};
QtMessageHandler RefusalWarning::next = nullptr;

} // namespace

// Progress calls are what is counted: the parser keeps calling the callback while it waits for the
// reading thread to stop, and a call after the refusal shows that this thread was not blocked
// until then.
void tst_OvIwbContentReader::windowTurnsWhileTheReaderStops()
{
    // Refused at its first page, the package is read no further than the
    // element the reader stands in: here most of the next page, which takes
    // the reader a while. The window keeps turning meanwhile.
    const QString rect = QStringLiteral("<svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>");
    const QString beyond = rect.repeated(int(OvPageReadBudget::total / OvPageReadBudget::pictureCost) + 1);
    // 400,000 shapes inside one g make a single element that takes long to read. Being one
    // element, it cannot be broken off in the middle, so the wait for the reader is long enough to
    // be seen.
    const QString large = QStringLiteral("<svg:g>") + QStringLiteral("<svg:rect/>").repeated(400000)
                          + QStringLiteral("</svg:g>");
    const QString section = QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">%1</svg:svg>");
    writeBytes(file(OvIwbNames::contentFile), iwbContent(section.arg(beyond) + section.arg(large)));
    // Cleared before the handler goes in, as the static flag outlives the test function.
    RefusalWarning::given = false;
    RefusalWarning::next = qInstallMessageHandler(&RefusalWarning::handle);
    const auto restore = qScopeGuard([] { qInstallMessageHandler(RefusalWarning::next); });
    int turnsAfterRefusal = 0;
    // Calls before the refusal are not counted; they would come whether or not the window turns
    // during the wait.
    const auto progress = [&](int, int) {
        if (RefusalWarning::given)
            ++turnsAfterRefusal;
    };
    QString reason;
    QVERIFY(!OvIwbContentReader::parseIwbDocument(file(OvIwbNames::contentFile), mDocument.get(), &reason, nullptr,
                                                  progress));
    QVERIFY(RefusalWarning::given);
    QVERIFY2(reason.startsWith(QLatin1String("A page of the package holds more than a page can")), qPrintable(reason));
    QCOMPARE(mDocument->pageCount(), 0);
    QVERIFY(turnsAfterRefusal > 0);
}

// Each row holds one rect at (100, 100) and the place it must get. A rect without a stroke is not
// widened, so its corner is the value that is moved and scaled.
void tst_OvIwbContentReader::viewBox_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QPointF>("position");
    const QString image = QStringLiteral("<svg:rect x=\"100\" y=\"100\" width=\"10\" height=\"10\"/>");
    // Without a usable view box, 1000 x 1000 at the origin: scale 0.768, and
    // the page's middle at 500, 500.
    const qreal defaultScale = 0.768;
    // The scale is min(1024 / 1000, 768 / 1000) = 0.768, and (100 - 500) * 0.768 = -307.2 is cut
    // to -307. The next three rows expect the same place, since their view boxes count as missing:
    // a capital B in the name, three numbers instead of four, and a width of 0.
    QTest::newRow("none") << QStringLiteral("<svg:svg>%1</svg:svg>").arg(image)
                          << QPointF(int((100 - 500) * defaultScale), int((100 - 500) * defaultScale));
    QTest::newRow("mixed case") << QStringLiteral("<svg:svg viewBox=\"0 0 800 600\">%1</svg:svg>").arg(image)
                                << QPointF(int((100 - 500) * defaultScale), int((100 - 500) * defaultScale));
    QTest::newRow("three parts") << QStringLiteral("<svg:svg viewbox=\"0 0 800\">%1</svg:svg>").arg(image)
                                 << QPointF(int((100 - 500) * defaultScale), int((100 - 500) * defaultScale));
    QTest::newRow("no size") << QStringLiteral("<svg:svg viewbox=\"0 0 0 600\">%1</svg:svg>").arg(image)
                             << QPointF(int((100 - 500) * defaultScale), int((100 - 500) * defaultScale));
    // Left and top both below 0: the page keeps the offset it had, none.
    QTest::newRow("centred") << QStringLiteral("<svg:svg viewbox=\"-1000 -500 2000 1000\">%1</svg:svg>").arg(image)
                             << QPointF(int(100 * 0.512), int(100 * 0.512));
    // A page set that is not the first child: the section is one page.
    QTest::newRow("page set later") << QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">%1<svg:pageset><svg:page/>"
                                                      "</svg:pageset></svg:svg>")
                                           .arg(image)
                                    << QPointF(int((100 - 400) * 1.28), int((100 - 300) * 1.28));
}

// One page and one drawing are asked for in each row, so an unusable view box costs the section
// neither its page nor its content.
void tst_OvIwbContentReader::viewBox()
{
    QFETCH(QString, section);
    QFETCH(QPointF, position);
    QVERIFY(read(iwbContent(section)));
    QCOMPARE(mDocument->pageCount(), 1);
    const QList<OvGraphicsSvgItem *> drawn = itemsOf<OvGraphicsSvgItem>(page(0));
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn.first()->pos(), position);
}

// Besides the elements that stay, this fixes the wording of the left-out list and its order, which
// follows the content file.
void tst_OvIwbContentReader::failingElementsAreLeftOutAlone()
{
    // The second page's picture, sound and Flash file are missing: each is
    // left out by itself and named with its page; every other element and
    // page comes in.
    DocumentFolder(mPackage).picture(QStringLiteral("images/there.png"));
    const QString there = QStringLiteral("<svg:image xlink:href=\"images/there.png\" width=\"40\" height=\"30\"/>");
    // The third missing file stands inside a g together with a picture that is there. That one
    // must survive, so a failing member does not take its group with it.
    const QString missing = QStringLiteral("<svg:image xlink:href=\"images/gone.png\" width=\"40\" height=\"30\"/>"
                                           "<svg:a xlink:href=\"audio/gone.mp3\"><svg:image/></svg:a>"
                                           "<svg:g><svg:flash xlink:href=\"flash/gone.swf\" width=\"40\" height=\"30\"/>")
                            + there + QStringLiteral("</svg:g>");
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^can't load file .*images/gone.png\" maybe file corrupted$")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^can't load file .*audio/gone.mp3\" maybe file corrupted$")));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^can't load file .*flash/gone.swf\" maybe file corrupted$")));
    QStringList leftOut;
    QVERIFY(read(iwbContent(pageSet({there, there + missing + there, there})), nullptr, &leftOut));
    QCOMPARE(mDocument->pageCount(), 3);
    QCOMPARE(itemsOf<OvGraphicsPixmapItem>(page(0)).size(), 1);
    // One picture before the missing elements, one in the g beside the missing Flash file, and one
    // after them.
    QCOMPARE(itemsOf<OvGraphicsPixmapItem>(page(1)).size(), 3);
    QCOMPARE(itemsOf<OvGraphicsPixmapItem>(page(2)).size(), 1);
    const QString why = QStringLiteral("was left out: its file is missing from the package or lies outside it.");
    QCOMPARE(leftOut, QStringList({QStringLiteral("Page 2: the picture \"images/gone.png\" ") + why,
                                   QStringLiteral("Page 2: the sound \"audio/gone.mp3\" ") + why,
                                   QStringLiteral("Page 2: the Flash object \"flash/gone.swf\" ") + why}));

    // Only metadata: no page, no import.
    init();
    QString reason;
    // Metadata alone holds no svg section, so there is nothing to make a page of, and the read
    // fails with a reason although the XML is sound.
    QTest::ignoreMessage(QtDebugMsg, "No pages created");
    QVERIFY(!read(iwbContent(QStringLiteral("<iwb:meta name=\"title\" content=\"x\"/>")), &reason));
    QVERIFY(!reason.isEmpty());
}

// Reads 25 pages against a cache of 20, so early pages have left the cache by the end. The stored
// files are checked instead of the scenes; a drawn shape is stored as an image element, which is
// what the search for "<image" finds.
void tst_OvIwbContentReader::moreScenesThanTheCacheHolds()
{
    // More pages than the cache keeps: every page is stored all the same.
    QStringList pages;
    for (int i = 0; i < 25; ++i)
        pages << QStringLiteral("<svg:rect x=\"%1\" y=\"10\" width=\"10\" height=\"10\"/>").arg(10 * i);
    QVERIFY(read(iwbContent(pageSet(pages))));
    QCOMPARE(mDocument->pageCount(), 25);
    for (int index = 0; index < 25; ++index) {
        const QString name = QStringLiteral("/page%1.svg").arg(index + 1, 3, 10, QLatin1Char('0'));
        QVERIFY2(readBytes(mDocument->persistencePath() + name).contains("<image"), qPrintable(name));
    }
}

// The bound itself is allowed and one page more is refused, so the comparison in the reader cannot
// slip by one without a row failing.
void tst_OvIwbContentReader::pageCountBound_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("read");
    QTest::newRow("as many as a document holds") << int(OvIwbContentReader::maximumPages) << true;
    QTest::newRow("one more") << int(OvIwbContentReader::maximumPages) + 1 << false;
}

// The local flag named read hides the member function, hence this->read(). A refused package
// leaves no page at all, so the count is judged before pages are built and not while they are. The
// reason has to name the bound.
void tst_OvIwbContentReader::pageCountBound()
{
    QFETCH(int, pages);
    QFETCH(bool, read);
    const QString page = QStringLiteral("<svg:page><svg:polyline points=\"0,0 1,1\"/></svg:page>");
    const QByteArray content = iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\"><svg:pageset>%1"
                                                         "</svg:pageset></svg:svg>")
                                              .arg(page.repeated(pages)));
    if (!read)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^the content file holds")));
    QString reason;
    QCOMPARE(this->read(content, &reason), read);
    QCOMPARE(mDocument->pageCount(), read ? pages : 0);
    if (!read)
        QVERIFY2(reason.contains(QString::number(OvIwbContentReader::maximumPages)), qPrintable(reason));
}

// The clash is set up on purpose: the board shows index 0 of another lesson and the import makes
// index 0 of its own, so a save that asked the board's guide by page number would get the wrong
// notes.
void tst_OvIwbContentReader::notesOfTheBoardStayThere()
{
    // The board shows page 1 of another lesson, with its teacher guide: the
    // imported page 1 gets none of it.
    static BoardNotes notes;
    // Registers a pointer with the adaptor for the whole process. It has to be taken out again
    // before the function can return, and so does the pointer to the local document that the board
    // is given.
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist(QStringLiteral("teacherGuide"), &notes));
    OvDocumentProxy shown(OvPersistenceManager::instance()->generateUniqueDocumentPath());
    mEnvironment->board.document = &shown;
    mEnvironment->board.sceneIndex = 0;
    // The result is kept in a variable and checked after the clean-up below. A QVERIFY failing
    // here would return at once and leave the board and the adaptor with the test's objects.
    const bool read = this->read(iwbContent(pageSet({QStringLiteral("<svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>")})));
    mEnvironment->board.document = nullptr;
    mEnvironment->board.sceneIndex = -1;
    OvSvgSubsetAdaptor::removeElementToPersist(QStringLiteral("teacherGuide"), &notes);
    QVERIFY(read);
    const QByteArray stored = readBytes(mDocument->persistencePath() + "/page001.svg");
    // The element is still written for the imported page; what must be missing is the other
    // lesson's text.
    QVERIFY(stored.contains("<teacherGuide"));
    QVERIFY2(!stored.contains("Notes of the lesson on the board"), stored.constData());
}

// The view box is as large as the screen, so the scale is 1 and the numbers of the content can be
// compared directly. The index into drawn follows the order of the elements in the section.
void tst_OvIwbContentReader::shapes()
{
    const QString section = QStringLiteral(
        "<svg:svg viewbox=\"0 0 1024 768\">"
        // An ellipse by its bounding box.
        "<svg:ellipse cx=\"100\" cy=\"100\" rx=\"50\" ry=\"25\" fill=\"yellow\" stroke=\"black\" stroke-width=\"2\"/>"
        // A rect whose stroke width is no integer: a one-pixel outline.
        "<svg:rect x=\"10\" y=\"20\" width=\"100\" height=\"50\" stroke-width=\"2.5\"/>"
        // A drawn polygon and a polyline filled with its stroke's colour.
        "<svg:polygon points=\"0,0 100,0 100,50\" fill=\"#0000ff\" stroke-width=\"4\" id=\"{44444444-0000-4000-8000-000000000004}\"/>"
        "<svg:polyline points=\"200,200 300,250\" stroke=\"green\" stroke-width=\"10\"/>"
        "</svg:svg>");
    QVERIFY(read(iwbContent(section)));
    const QList<OvGraphicsSvgItem *> drawn = itemsOf<OvGraphicsSvgItem>(page(0));
    QCOMPARE(drawn.size(), 4);
    // Scale 1 with the page's middle at the origin.
    const QPointF middle(512, 384);
    const auto at = [&](int i) { return drawn.at(i)->sceneBoundingRect(); };
    // The box of the ellipse starts at (100 - 50, 100 - 25) = (50, 75) and is 100 x 50. Its
    // outline of 2 adds nothing.
    QCOMPARE(drawn.at(0)->pos(), QPointF(50, 75) - middle);
    QVERIFY(qAbs(at(0).width() - 100) < 0.5 && qAbs(at(0).height() - 50) < 0.5);
    // The stroke width of 2.5 is not an integer and does not widen the rect, so place and size
    // stay those of the attributes.
    QCOMPARE(drawn.at(1)->pos(), QPointF(10, 20) - middle);
    QVERIFY(qAbs(at(1).width() - 100) < 0.5 && qAbs(at(1).height() - 50) < 0.5);
    // The points span 100 x 50. The outline of 4 moves the corner by 4 / 2 to (-2, -2) and makes
    // the size 104 x 54.
    QCOMPARE(drawn.at(2)->pos(), QPointF(-2, -2) - middle);
    QVERIFY(qAbs(at(2).width() - 104) < 0.5 && qAbs(at(2).height() - 54) < 0.5);
    // The polyline's outline of 10 moves the corner by 10 / 2 to (195, 195) and adds twice its
    // width to the size: 100 + 20 = 120 and 50 + 20 = 70.
    QCOMPARE(drawn.at(3)->pos(), QPointF(195, 195) - middle);
    QVERIFY(qAbs(at(3).width() - 120) < 0.5 && qAbs(at(3).height() - 70) < 0.5);
    // Two drawings of the one scratch file keep their own pictures.
    QVERIFY(drawn.at(0)->fileData() != drawn.at(1)->fileData());
    // Later elements lie above earlier ones.
    QVERIFY(drawn.at(0)->zValue() < drawn.at(3)->zValue());
}

// Follows stroke polygons through both forms they take: first packed data held by the strokes
// group, then items of their own once makePolygonItems() is called. Uuids, colour and place must
// be the same in both.
void tst_OvIwbContentReader::strokePolygonsAndTheirGroups()
{
    const QString polygon = QStringLiteral("<svg:polygon points=\"10,10 20,10 20,20\" fill=\"#ff0000\" id=\"%1%2\" "
                                           "transform=\"rotate(0) translate(40,30)\"/>");
    const QString section =
        QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">") + polygon.arg(strokeUuid, polygonUuid)
        + polygon.arg(strokeUuid, otherPolygonUuid)
        + QStringLiteral("<svg:polygon points=\"0,0 5,0 5,5\" fill=\"#000000\" id=\"%1\"/></svg:svg>").arg(polygonUuid)
        + QStringLiteral("<iwb:group><iwb:element ref=\"%1%2\"/><iwb:element ref=\"%1%3\"/></iwb:group>")
              .arg(strokeUuid, polygonUuid, otherPolygonUuid);
    QVERIFY(read(iwbContent(section)));
    OvGraphicsScene *scene = page(0);
    // A polygon named by a stroke and itself is a stroke's polygon, with
    // its own uuid and colour; one named by one uuid is drawn. The polygons
    // of a stroke placed alike are kept as data, as a page read from its
    // file keeps them, until they are needed one by one.
    const QList<OvGraphicsStrokesGroup *> strokes = itemsOf<OvGraphicsStrokesGroup>(scene);
    QCOMPARE(strokes.size(), 1);
    // The stroke keeps its uuid as its polygons keep theirs.
    QCOMPARE(strokes.first()->uuid(), QUuid(strokeUuid));
    QCOMPARE(scene->itemForUuid(QUuid(strokeUuid)), strokes.first());
    // Examined before makePolygonItems() is called, because that call turns the packed polygons
    // into items.
    const OvPackedPolygons *data = strokes.first()->polygonData();
    QVERIFY(data);
    QCOMPARE(data->size(), 2);
    QCOMPARE(data->uuid(0), QUuid(polygonUuid));
    QCOMPARE(data->uuid(1), QUuid(otherPolygonUuid));
    strokes.first()->makePolygonItems();
    const QList<OvGraphicsPolygonItem *> polygons = itemsOf<OvGraphicsPolygonItem>(scene);
    QCOMPARE(polygons.size(), 2);
    QCOMPARE(itemsOf<OvGraphicsSvgItem>(scene).size(), 1);
    for (OvGraphicsPolygonItem *stroke : polygons) {
        QCOMPARE(stroke->brush().color(), QColor(Qt::red));
        // Gathered into one strokes group by the group of the extended section.
        QVERIFY(stroke->parentItem());
        QCOMPARE(stroke->parentItem()->type(), int(OvGraphicsStrokesGroup::Type));
        QCOMPARE(stroke->strokesGroup(), stroke->parentItem());
        // At its place on the page as the other items: moved and scaled.
        QCOMPARE(stroke->mapToScene(QPointF(10, 10)), QPointF(int((40 - 400) * 1.28), int((30 - 300) * 1.28)) + QPointF(12.8, 12.8));
    }
    QCOMPARE(polygons.at(0)->parentItem(), polygons.at(1)->parentItem());
    QVERIFY(polygons.at(0)->stroke());
    QCOMPARE(polygons.at(0)->stroke(), polygons.at(1)->stroke());
    QVERIFY(scene->itemForUuid(QUuid(polygonUuid)));
}

// Both pages describe the same content and differ in the namespace of the polygons, which decides
// the path they take through the reader. The stored files are compared as text, so a difference in
// order, colour, opacity or place between the two paths shows.
void tst_OvIwbContentReader::strokesKeptAsDataWriteThePageTheirItemsWrote()
{
    // The stroke polygons of a page in the package's svg namespace are read
    // straight into their groups as data; the same polygons in a namespace
    // of their own are read as every other element is, into an item each.
    // Both pages are written alike, but for the uuids made afresh.
    const QString polygon = QStringLiteral("<%1polygon %2points=\"%3\" fill=\"%4\" fill-opacity=\"%5\" "
                                           "id=\"{aaaaaaaa-0000-4000-8000-00000000000%6}"
                                           "{bbbbbbbb-0000-4000-8000-0000000000%6%7}\" "
                                           "transform=\"rotate(0) translate(%8,%9)\"/>");
    const QStringList fills{QStringLiteral("#ff0000"), QStringLiteral("#0000ff"), QStringLiteral("rgb(10,200,30)")};
    const QStringList opacities{QStringLiteral("1.00"), QStringLiteral("0.5"), QStringLiteral("0.8")};
    const auto pageText = [&](const QString &prefix, const QString &declaration) {
        const QString rect = QStringLiteral("<svg:rect x=\"5\" y=\"5\" width=\"20\" height=\"20\" fill=\"#00ff00\"/>");
        QString text = rect;
        for (int stroke = 0; stroke < 3; ++stroke) {
            for (int part = 0; part < 3; ++part) {
                // For stroke 1 and part 2 this gives "20,1 29,1.5 29.25,8 20,8". Whole numbers and
                // decimals are mixed, so both ways of reading points have to agree on them too.
                const QString points = QStringLiteral("%1,%2 %3,%2.5 %3.25,%4 %1,%4").arg(10 * part).arg(stroke).arg(10 * part + 9).arg(stroke + 7);
                // The arg() with five texts fills %1 to %5 at once; each later call fills the
                // lowest number left, so the calls have to stay in the order stroke, part, move
                // across, move down.
                text += polygon.arg(prefix, declaration, points, fills.at(stroke), opacities.at(stroke))
                            .arg(stroke)
                            .arg(part)
                            .arg(40 * stroke)
                            .arg(-15 * stroke);
            }
        }
        // A rect stands before and after the polygons, so the pages also show whether the strokes
        // keep their place in the stacking.
        return text + rect;
    };
    QVERIFY(read(iwbContent(pageSet({pageText(QStringLiteral("svg:"), QString()),
                                     pageText(QStringLiteral("x:"), QStringLiteral("xmlns:x=\"urn:example:other\" "))}))));
    const QList<OvGraphicsStrokesGroup *> asData = itemsOf<OvGraphicsStrokesGroup>(page(0));
    const QList<OvGraphicsStrokesGroup *> asItems = itemsOf<OvGraphicsStrokesGroup>(page(1));
    QCOMPARE(asData.size(), 3);
    QCOMPARE(asItems.size(), 3);
    for (int i = 0; i < 3; ++i) {
        // Makes sure the two pages really took different paths; otherwise the comparison of their
        // files would prove nothing.
        QVERIFY(asData.at(i)->holdsPolygonData());
        QVERIFY(!asItems.at(i)->holdsPolygonData());
    }
    // Each uuid is replaced by one word before comparing, since both pages use the same ids and
    // some uuids are made afresh.
    static const QRegularExpression uuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    const auto stored = [](const QString &file) {
        return QString::fromUtf8(readBytes(file)).replace(uuid, QStringLiteral("uuid"));
    };
    const QString first = stored(mDocument->persistencePath() + QStringLiteral("/page001.svg"));
    // Three strokes of three polygons. Without this count, two pages that had both lost their
    // polygons would still compare equal.
    QCOMPARE(first.count(QStringLiteral("<polygon ")), 9);
    QCOMPARE(first, stored(mDocument->persistencePath() + QStringLiteral("/page002.svg")));
}

// Packed data needs its polygons placed alike, so here the group must not hold data and has to
// have an item for each polygon.
void tst_OvIwbContentReader::strokePolygonsPlacedApart()
{
    // Polygons of one stroke that are turned, or placed apart from the
    // stroke's first, are items of the stroke's one group, each at its place.
    const QString polygon = QStringLiteral("<svg:polygon points=\"10,10 20,10 20,20\" fill=\"#ff0000\" id=\"%1%2\" "
                                           "transform=\"%3\"/>");
    QFETCH(QString, firstTransform);
    QFETCH(QString, secondTransform);
    const QString section = QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">")
                            + polygon.arg(strokeUuid, polygonUuid, firstTransform)
                            + polygon.arg(strokeUuid, otherPolygonUuid, secondTransform) + QStringLiteral("</svg:svg>");
    QVERIFY(read(iwbContent(section)));
    OvGraphicsScene *scene = page(0);
    const QList<OvGraphicsStrokesGroup *> strokes = itemsOf<OvGraphicsStrokesGroup>(scene);
    QCOMPARE(strokes.size(), 1);
    QVERIFY(!strokes.first()->holdsPolygonData());
    const QList<OvGraphicsPolygonItem *> polygons = itemsOf<OvGraphicsPolygonItem>(scene);
    QCOMPARE(polygons.size(), 2);
    QFETCH(QPointF, firstAt);
    QFETCH(QPointF, secondAt);
    for (OvGraphicsPolygonItem *item : polygons) {
        QCOMPARE(item->parentItem(), strokes.first());
        // The polygon is told by its uuid, so the order in which the items are listed does not
        // matter.
        const QPointF expected = item->uuid() == QUuid(polygonUuid) ? firstAt : secondAt;
        // The point (10, 0) is mapped instead of the origin because it shows the turn as well as
        // the place: the origin would stay where it is under a turn.
        const QPointF at = item->mapToScene(QPointF(10, 0));
        QVERIFY2(qAbs(at.x() - expected.x()) < 1e-6 && qAbs(at.y() - expected.y()) < 1e-6,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    }
}

void tst_OvIwbContentReader::strokePolygonsPlacedApart_data()
{
    QTest::addColumn<QString>("firstTransform");
    QTest::addColumn<QString>("secondTransform");
    QTest::addColumn<QPointF>("firstAt");
    QTest::addColumn<QPointF>("secondAt");
    // The page of 800 by 600 is centred and scaled by 1.28; a point 10
    // across from the origin lies 12.8 across, or turned 12.8 down.
    const auto at = [](qreal x, qreal y, bool turned) {
        // For a polygon at (40, 30) that is not turned this gives (-460 + 12.8, -345); turned by
        // 90 degrees the 12.8 goes to y. The cut is applied to the place alone, as the reader does
        // it.
        return QPointF(int((x - 400) * 1.28), int((y - 300) * 1.28)) + (turned ? QPointF(0, 12.8) : QPointF(12.8, 0));
    };
    QTest::newRow("moved apart") << "translate(40,30)" << "translate(0,0)" << at(40, 30, false) << at(0, 0, false);
    QTest::newRow("second turned") << "rotate(0)" << "rotate(90)" << at(0, 0, false) << at(0, 0, true);
    // An empty transform places the polygon at the origin without a turn, so here the odd one out
    // is the first of the stroke and not a later one.
    QTest::newRow("first turned") << "rotate(90)" << "" << at(0, 0, true) << at(0, 0, false);
}

// Each row names two strokes whose ids clash in some way, by the same uuid written differently or
// by a uuid that is already a polygon's.
void tst_OvIwbContentReader::strokesNamedAlikeStayApart_data()
{
    QTest::addColumn<QStringList>("ids");
    const QString lower = QStringLiteral("{aaaaaaaa-0000-4000-8000-00000000000a}");
    // The two texts differ, but as uuids they are equal, since hexadecimal digits in capitals mean
    // the same. A comparison by text alone would therefore let two strokes through with one uuid.
    QTest::newRow("one uuid in two cases") << QStringList{lower + polygonUuid, lower.toUpper() + otherPolygonUuid};
    QTest::newRow("one uuid in other brackets")
        << QStringList{strokeUuid + polygonUuid,
                       QString(strokeUuid).replace(QLatin1Char('}'), QLatin1Char(']')) + otherPolygonUuid};
    // The first element's polygon and the second element's stroke bear the same uuid. The next row
    // puts the two elements the other way round, so the clash has to be found whichever comes
    // first.
    QTest::newRow("a stroke named by another's polygon")
        << QStringList{strokeUuid + polygonUuid, polygonUuid + otherPolygonUuid};
    QTest::newRow("a polygon named by another stroke")
        << QStringList{polygonUuid + otherPolygonUuid, strokeUuid + polygonUuid};
}

void tst_OvIwbContentReader::strokesNamedAlikeStayApart()
{
    // Strokes a package names alike are still strokes apart: each is
    // selected, erased and undone alone, and stays so once stored.
    QFETCH(QStringList, ids);
    QString section = QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">");
    for (const QString &id : qAsConst(ids))
        section += QStringLiteral("<svg:polygon points=\"10,10 20,10 20,20\" fill=\"#ff0000\" id=\"%1\"/>").arg(id);
    QVERIFY(read(iwbContent(section + QStringLiteral("</svg:svg>"))));
    // A set drops repeated uuids, so a set as large as the list of ids shows that no two strokes
    // share one.
    const auto strokeUuidsOf = [](OvGraphicsScene *scene) {
        QSet<QUuid> uuids;
        for (OvGraphicsStrokesGroup *stroke : itemsOf<OvGraphicsStrokesGroup>(scene))
            uuids << stroke->uuid();
        return uuids;
    };
    // No two strokes, nor a stroke and a polygon, of one uuid.
    const QSet<QUuid> strokes = strokeUuidsOf(page(0));
    QCOMPARE(strokes.size(), ids.size());
    for (OvGraphicsStrokesGroup *stroke : itemsOf<OvGraphicsStrokesGroup>(page(0))) {
        const OvPackedPolygons *data = stroke->polygonData();
        QVERIFY(data);
        for (int i = 0; i < data->size(); ++i)
            QVERIFY(!strokes.contains(data->uuid(i)));
    }
    // Read from the stored file and not from the cache, so the uuids compared are those that were
    // written.
    std::unique_ptr<OvGraphicsScene> stored(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 0));
    QVERIFY(stored);
    QCOMPARE(strokeUuidsOf(stored.get()), strokes);
}

// Three cases in a row, each on a fresh package: nested groups and references that lead nowhere, a
// group whose members lie on two pages, and groups that name their members by the ids of stroke
// polygons.
void tst_OvIwbContentReader::groupsOfTheExtendedSection()
{
    const auto rect = [](const QString &id, int x) {
        return QStringLiteral("<svg:rect id=\"%1\" x=\"%2\" y=\"10\" width=\"10\" height=\"10\"/>").arg(id).arg(x);
    };
    const QString first = QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">") + rect("early", 0) + "</svg:svg>";
    const QString second = QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">") + rect("a", 10) + rect("b", 30)
                           + rect("c", 50) + rect("alone", 70) + rect("twice", 90) + rect("twice", 110) + "</svg:svg>";
    // The reference "nothing" names no element and is passed over, so the outer group still comes
    // about with its two other members.
    const QString groups = QStringLiteral(
        "<iwb:group><iwb:element ref=\"a\"/><iwb:group><iwb:element ref=\"b\"/><iwb:element ref=\"c\"/></iwb:group>"
        "<iwb:element ref=\"nothing\"/></iwb:group>"
        // One member, none on this page, the later of two of the same id.
        "<iwb:group><iwb:element ref=\"alone\"/></iwb:group>"
        "<iwb:group><iwb:element ref=\"early\"/></iwb:group>"
        "<iwb:group><iwb:element ref=\"twice\"/><iwb:element ref=\"gone\"/></iwb:group>");
    QVERIFY(read(iwbContent(first + second + groups)));
    OvGraphicsScene *scene = page(1);
    const QList<OvGraphicsGroupContainerItem *> containers = itemsOf<OvGraphicsGroupContainerItem>(scene);
    // The outer group holds a and the inner group of b and c.
    QCOMPARE(containers.size(), 2);
    // The list gives no promise of which container comes first, so the outer one is told by having
    // no parent.
    OvGraphicsGroupContainerItem *outer = containers.at(0)->parentItem() ? containers.at(1) : containers.at(0);
    OvGraphicsGroupContainerItem *inner = outer == containers.at(0) ? containers.at(1) : containers.at(0);
    QCOMPARE(inner->parentItem(), outer);
    QCOMPARE(outer->childItems().size(), 2);
    QCOMPARE(inner->childItems().size(), 2);
    // A single member stands alone, so does the later "twice", and the
    // first page keeps its item ungrouped.
    const QList<QGraphicsItem *> standing = contentItems(scene);
    // The outer group, "alone" and the two rects called "twice".
    QCOMPARE(standing.size(), 4);
    QCOMPARE(itemsOf<OvGraphicsGroupContainerItem>(page(0)).size(), 0);
    // Members keep their place on the page.
    const QList<OvGraphicsSvgItem *> drawn = itemsOf<OvGraphicsSvgItem>(scene);
    QCOMPARE(drawn.size(), 6);
    QList<QPointF> places;
    // The place on the page is taken, as the position of a grouped item is relative to its group.
    for (const OvGraphicsSvgItem *item : drawn)
        places << item->scenePos();
    // For x = 10 the expected place is (10 - 400) * 1.28 = -499.2, cut to -499. Being put into a
    // group must not shift a member even by a fraction.
    for (int x : {10, 30, 50, 70, 110})
        QVERIFY2(places.contains(QPointF(int((x - 400) * 1.28), int((10 - 300) * 1.28))), qPrintable(QString::number(x)));
    // The group is stored with the page.
    QVERIFY(readBytes(mDocument->persistencePath() + QStringLiteral("/page002.svg")).contains("<group "));

    // A group of an earlier page is made on that page, whatever page came last.
    init();
    // The group names items of both pages. It is made on the page of its first two members;
    // "three" lies on the other page and stays out of it.
    QVERIFY(read(iwbContent(pageSet({rect("one", 10) + rect("two", 30), rect("three", 50)})
                            + QStringLiteral("<iwb:group><iwb:element ref=\"one\"/><iwb:element ref=\"two\"/>"
                                             "<iwb:element ref=\"three\"/></iwb:group>"))));
    const QList<OvGraphicsGroupContainerItem *> earlier = itemsOf<OvGraphicsGroupContainerItem>(page(0));
    QCOMPARE(earlier.size(), 1);
    QCOMPARE(earlier.first()->childItems().size(), 2);
    QCOMPARE(itemsOf<OvGraphicsGroupContainerItem>(page(1)).size(), 0);

    // Strokes grouped by the ids of their polygons, read as such or, for
    // lines, as elements: each group holds its two strokes.
    init();
    // strokeId(1, 101) gives "{00000001-...}{00000101-...}": eight digits padded with zeros, so a
    // small number makes a well-formed uuid.
    const auto strokeId = [](int stroke, int polygon) {
        return QStringLiteral("{%1-0000-4000-8000-000000000000}{%2-0000-4000-8000-000000000000}")
            .arg(stroke, 8, 10, QLatin1Char('0'))
            .arg(polygon, 8, 10, QLatin1Char('0'));
    };
    const auto polygon = [&](int stroke, const QString &name) {
        return QStringLiteral("<svg:%1 id=\"%2\" points=\"10,10 40,10 40,30\" fill=\"#ff0000\" stroke=\"#ff0000\"/>")
            .arg(name, strokeId(stroke, stroke + 100));
    };
    const auto group = [&](int first, int second) {
        return QStringLiteral("<iwb:group><iwb:element ref=\"%1\"/><iwb:element ref=\"%2\"/></iwb:group>")
            .arg(strokeId(first, first + 100), strokeId(second, second + 100));
    };
    // Strokes 1 and 2 are written as polygons, 3 and 4 as polylines. Both kinds have an id of two
    // uuids and must end as strokes groups, so a group can gather them by the same kind of
    // reference.
    QVERIFY(read(iwbContent(pageSet({polygon(1, "polygon") + polygon(2, "polygon") + polygon(3, "polyline")
                                     + polygon(4, "polyline")})
                            + group(1, 2) + group(3, 4))));
    const QList<OvGraphicsGroupContainerItem *> ofStrokes = itemsOf<OvGraphicsGroupContainerItem>(page(0));
    QCOMPARE(ofStrokes.size(), 2);
    for (const OvGraphicsGroupContainerItem *container : ofStrokes) {
        const QList<QGraphicsItem *> members = container->childItems();
        QCOMPARE(members.size(), 2);
        for (const QGraphicsItem *member : members)
            QCOMPARE(member->type(), int(OvGraphicsStrokesGroup::Type));
    }
}

// A record outside the svg section sets a flag on the element it refers to. Just the text "true"
// in small letters counts; "TRUE" and "1" leave the item unlocked, and a record for an unknown id
// is passed over.
void tst_OvIwbContentReader::recordsSetFlags()
{
    const QString section =
        QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">"
                       "<svg:rect id=\"locked\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
                       "<svg:rect id=\"capitals\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
                       "<svg:rect id=\"one\" x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>"
                       "<svg:textarea id=\"text\" x=\"0\" y=\"0\" width=\"100\" height=\"30\">Note</svg:textarea>"
                       "<svg:rect id=\"second\" x=\"0\" y=\"0\" width=\"800\" height=\"600\"/>"
                       "</svg:svg>"
                       "<iwb:element ref=\"locked\" background=\"true\"/>"
                       "<iwb:element ref=\"capitals\" background=\"TRUE\"/>"
                       "<iwb:element ref=\"one\" background=\"1\"/>"
                       "<iwb:element ref=\"text\" editable=\"true\"/>"
                       "<iwb:element ref=\"second\" background=\"true\"/>"
                       "<iwb:element ref=\"nobody\" background=\"true\"/>");
    QVERIFY(read(iwbContent(section)));
    const QList<OvGraphicsSvgItem *> drawn = itemsOf<OvGraphicsSvgItem>(page(0));
    // The four rects in the order of the section: "locked", "capitals", "one" and "second". The
    // text area is an item of another type and does not shift the indexes.
    QCOMPARE(drawn.size(), 4);
    QVERIFY(drawn.at(0)->data(OvGraphicsItemData::LockedKey).toBool());
    QVERIFY(!drawn.at(1)->data(OvGraphicsItemData::LockedKey).toBool());
    QVERIFY(!drawn.at(2)->data(OvGraphicsItemData::LockedKey).toBool());
    // The first background element is the page's background: under the
    // rest, and no click selects it.
    QVERIFY(page(0)->isBackgroundObject(drawn.at(0)));
    QVERIFY(!(drawn.at(0)->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(drawn.at(0)->zValue() < drawn.at(1)->zValue());
    // A further one stays a locked item; selected, it covers no more than
    // before.
    OvGraphicsSvgItem *second = drawn.at(3);
    QVERIFY(second->data(OvGraphicsItemData::LockedKey).toBool());
    QVERIFY(!page(0)->isBackgroundObject(second));
    const qreal z = second->zValue();
    second->setSelected(true);
    // The item covers the whole view box. If selecting it raised it, it would hide the page's
    // other items.
    QCOMPARE(second->zValue(), z);
    second->setSelected(false);
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(page(0));
    QCOMPARE(texts.size(), 1);
    QVERIFY(texts.first()->textInteractionFlags() & Qt::TextEditable);
    // The lock is stored with the page.
    QVERIFY(readBytes(mDocument->persistencePath() + QStringLiteral("/page001.svg")).contains("locked=\"true\""));
}

// Checks by sums over the containers, so the order in which they are listed does not matter.
void tst_OvIwbContentReader::svgGroupsAndSwitches()
{
    const QString rect = QStringLiteral("<svg:rect x=\"0\" y=\"0\" width=\"10\" height=\"10\"/>");
    const QString section =
        QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">"
                       "<svg:g>%1%1<svg:image xlink:href=\"images/gone.png\"/>%1</svg:g>"
                       // A g in a g joins it; one of nothing readable leaves nothing.
                       "<svg:g>%1<svg:g>%1%1</svg:g>%1</svg:g>"
                       "<svg:g><svg:line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\"/></svg:g>"
                       // The first alternative that reads.
                       "<svg:switch><svg:image xlink:href=\"images/gone.png\"/>%1%1</svg:switch>"
                       "</svg:svg>")
            .arg(rect);
    QVERIFY(read(iwbContent(section)));
    OvGraphicsScene *scene = page(0);
    const QList<OvGraphicsGroupContainerItem *> containers = itemsOf<OvGraphicsGroupContainerItem>(scene);
    // The first g, the second g and the g inside it. The g that holds just a line leaves no
    // container behind.
    QCOMPARE(containers.size(), 3);
    const QList<QGraphicsItem *> standing = contentItems(scene);
    // Two groups and the switch's rect stand on the page.
    QCOMPARE(standing.size(), 3);
    // The first g keeps its three rects without the missing picture. The second holds a rect, the
    // inner group and a rect; the inner one holds two rects.
    QCOMPARE(containers.at(0)->childItems().size() + containers.at(1)->childItems().size()
                 + containers.at(2)->childItems().size(),
             3 + 3 + 2);
    // Three rects in the first g, four in the second with its inner group, and one from the
    // switch, which stops at the first alternative that could be read and drops the second rect.
    QCOMPARE(itemsOf<OvGraphicsSvgItem>(scene).size(), 3 + 4 + 1);
}

// Formatting runs on through the text: a span changes the format from its start, and its end does
// not take the change back. Space at the edges of the runs is dropped, so "Start ", "bold" and "
// still bold" join without gaps.
void tst_OvIwbContentReader::textArea()
{
    const QString section = QStringLiteral(
        "<svg:svg viewbox=\"0 0 800 600\">"
        "<svg:textarea x=\"100\" y=\"50\" width=\"300\" height=\"80\" font-size=\"14pt\" text-align=\"justify\" "
        "fill=\"#ff0000\">Start <svg:tspan font-weight=\"bold\">bold</svg:tspan> still bold<svg:tbreak/>"
        "next</svg:textarea>"
        "<svg:textarea x=\"0\" y=\"0\" width=\"100\" height=\"20\" font-stretch=\"wide\" fill=\"nonsense\">stretched"
        "</svg:textarea></svg:svg>");
    QVERIFY(read(iwbContent(section)));
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(page(0));
    QCOMPARE(texts.size(), 2);
    QTextDocument *first = texts.at(0)->document();
    // The break element starts a new block, so there are two.
    QCOMPARE(first->blockCount(), 2);
    const QTextBlock block = first->firstBlock();
    QCOMPARE(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    QCOMPARE(block.text(), QStringLiteral("Startboldstill bold"));
    QTextCursor cursor(first);
    // A cursor gives the format of the character before it, so position 1 asks about the first
    // letter.
    cursor.setPosition(1);
    QCOMPARE(cursor.charFormat().fontPointSize(), 14.0);
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::red));
    QVERIFY(cursor.charFormat().fontWeight() < QFont::Bold);
    // Bold from the run on, after it too.
    cursor.setPosition(block.position() + block.text().indexOf(QLatin1String("still")) + 1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(first->lastBlock().text(), QStringLiteral("next"));
    // A font stretch alone justifies; an unknown colour keeps the default.
    QCOMPARE(texts.at(1)->document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
             Qt::AlignJustify);
    // Read-only, its place scaled as every item's.
    QVERIFY(!(texts.at(0)->textInteractionFlags() & Qt::TextEditable));
    // (100 - 400) * 1.28 = -384 and (50 - 300) * 1.28 = -320.
    QCOMPARE(texts.at(0)->pos(), QPointF(int((100 - 400) * 1.28), int((50 - 300) * 1.28)));
}

// Text in a text element becomes a drawing, not an editable text item. It is drawn as one line
// even where a break element stands, and its rotation is left out.
void tst_OvIwbContentReader::drawnText()
{
    // The size is in pixels, turned into points at the screen's resolution.
    const qreal dpi = QGuiApplication::primaryScreen()->physicalDotsPerInchY();
    const QString section = QStringLiteral("<svg:svg viewbox=\"0 0 1024 768\">"
                                           "<svg:text x=\"20\" y=\"30\" font-size=\"32\" transform=\"rotate(45) translate(5,5)\">"
                                           "Hello <svg:tspan font-weight=\"bold\">world</svg:tspan><svg:tbreak/>below</svg:text>"
                                           "</svg:svg>");
    QVERIFY(read(iwbContent(section)));
    const QList<OvGraphicsSvgItem *> drawn = itemsOf<OvGraphicsSvgItem>(page(0));
    QCOMPARE(drawn.size(), 1);
    // One line high, placed by its translation and not turned.
    QFont font(QStringLiteral("Arial"), int(32 * 72 / dpi));
    QVERIFY2(qAbs(drawn.first()->sceneBoundingRect().height() - QFontMetricsF(font).height()) < 1,
             qPrintable(QString::number(drawn.first()->sceneBoundingRect().height())));
    // The attributes and the translation add up: (20 + 5, 30 + 5) = (25, 35), at scale 1.
    QCOMPARE(drawn.first()->pos(), QPointF(25, 35) - QPointF(512, 384));
    QVERIFY(drawn.first()->transform().isScaling() || drawn.first()->transform().isIdentity());
    QVERIFY(drawn.first()->fileData().contains("world"));
}

// A picture is taken up by its pixels, while sound and film are copied into the document as files,
// so the two are checked differently: the picture by size and place, the media by the path and
// bytes of their copy.
void tst_OvIwbContentReader::picturesAndSounds()
{
    DocumentFolder(mPackage).picture(QStringLiteral("images/shot.png"), QSize(64, 48));
    // The name in braces is no full uuid. The copy in the document must not take it over but is
    // named by the uuid of its item.
    writeBytes(file(QStringLiteral("audio/{5555}.mp3")), "ID3 sound");
    writeBytes(file(QStringLiteral("video/{6666}.mpg")), "MPEG film");
    const QString section = QStringLiteral(
        "<svg:svg viewbox=\"0 0 800 600\">"
        "<svg:image id=\"shot\" xlink:href=\"images/shot.png\" x=\"100\" y=\"100\" width=\"128\" height=\"96\" "
        "transform=\"rotate(90) translate(10,0)\"/>"
        "<svg:a id=\"bell\" xlink:href=\"audio/{5555}.mp3\"><svg:image x=\"200\" y=\"150\" width=\"30\" height=\"30\" "
        "xlink:href=\"images/shot.png\"/></svg:a>"
        "<svg:video id=\"film\" xlink:href=\"video/{6666}.mpg\" x=\"300\" y=\"200\" width=\"320\" height=\"240\"/>"
        "</svg:svg>");
    QVERIFY(read(iwbContent(section)));
    OvGraphicsScene *scene = page(0);
    const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(scene);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first()->pixmap().size(), QSize(64, 48));
    // The translation is added before scaling: x is 100 + 10 = 110, and (110 - 400) * 1.28 =
    // -371.2 is cut to -371.
    QCOMPARE(pictures.first()->pos(), QPointF(int((110 - 400) * 1.28), int((100 - 300) * 1.28)));
    // Turned about its top-left corner, then scaled from its natural size
    // (the picture's bounds) to twice as large times the page's scale.
    const qreal k = 128 * 1.28 / pictures.first()->boundingRect().width();
    const QPointF across = pictures.first()->mapToScene(QPointF(64, 0)) - pictures.first()->mapToScene(QPointF(0, 0));
    // A quarter turn makes the picture's x axis point down the page, so its right end lies 64 * k
    // below its left end and not beside it.
    QVERIFY2(qAbs(across.x()) < 1e-6 && qAbs(across.y() - 64 * k) < 1e-6,
             qPrintable(QStringLiteral("%1, %2").arg(across.x()).arg(across.y())));
    // The picture's file is not copied; the sound and the film are, under
    // the uuid their items bear.
    const QList<OvGraphicsMediaItem *> media = itemsOf<OvGraphicsMediaItem>(scene);
    QCOMPARE(media.size(), 2);
    for (OvGraphicsMediaItem *item : media) {
        // The two media items are told apart by their type, so their order in the list does not
        // matter.
        const bool audio = item->mediaType() == OvGraphicsMediaItem::Audio;
        const QString stored = item->mediaFileUrl().toLocalFile();
        QCOMPARE(stored, mDocument->persistencePath() + (audio ? "/audios/" : "/videos/") + item->uuid().toString()
                             + (audio ? ".mp3" : ".mpg"));
        QCOMPARE(readBytes(stored), QByteArray(audio ? "ID3 sound" : "MPEG film"));
        // The sound has no place of its own; it takes that of the picture inside the link, (200,
        // 150).
        QCOMPARE(item->pos(), audio ? QPointF(int((200 - 400) * 1.28), int((150 - 300) * 1.28))
                                    : QPointF(int((300 - 400) * 1.28), int((200 - 300) * 1.28)));
    }
    QVERIFY(!QFileInfo::exists(mDocument->persistencePath() + "/images/shot.png"));

    // A link without its sound is left out alone.
    init();
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^can't load file")));
    QStringList leftOut;
    QVERIFY(read(iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\"><svg:a xlink:href=\"audio/none.mp3\">"
                                            "text</svg:a><svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></svg:svg>")),
                 nullptr, &leftOut));
    QCOMPARE(itemsOf<OvGraphicsSvgItem>(page(0)).size(), 1);
    QCOMPARE(itemsOf<OvGraphicsMediaItem>(page(0)).size(), 0);
    QCOMPARE(leftOut.size(), 1);
}

// Both elements are videos by name. The reference decides what becomes of them, and the comparison
// minds capitals, in the folder as in the ending.
void tst_OvIwbContentReader::flashBecomesAWidget()
{
    writeBytes(file(QStringLiteral("flash/movie.swf")), "FWS movie");
    // Another folder than the one above, which needs a file system that tells capitals from small
    // letters.
    writeBytes(file(QStringLiteral("Flash/movie.swf")), "FWS movie");
    const QString section =
        QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">"
                       "<svg:video xlink:href=\"flash/movie.swf\" x=\"10\" y=\"10\" width=\"200\" height=\"150\"/>"
                       "<svg:video xlink:href=\"Flash/movie.swf\" x=\"10\" y=\"10\" width=\"200\" height=\"150\"/>"
                       "</svg:svg>");
    QVERIFY(read(iwbContent(section)));
    OvGraphicsScene *scene = page(0);
    // Only "flash/" and ".swf", in these letters, make a widget; the other is a video.
    QCOMPARE(itemsOf<OvGraphicsMediaItem>(scene).size(), 1);
    const QList<QGraphicsItem *> standing = contentItems(scene);
    QCOMPARE(standing.size(), 2);
    OvGraphicsW3CWidgetItem *widget = nullptr;
    for (QGraphicsItem *item : standing)
        widget = widget ? widget : dynamic_cast<OvGraphicsW3CWidgetItem *>(item);
    QVERIFY(widget);
    // In the scene the widget still refers to the file in the package; the stored page names the
    // document's own copy instead.
    QCOMPARE(widget->sourceUrl(), QUrl::fromLocalFile(file(QStringLiteral("flash/movie.swf"))));
    // The stored page keeps the widget's package in the document.
    QVERIFY(readBytes(mDocument->persistencePath() + "/page001.svg").contains("widgets/"));
}

void tst_OvIwbContentReader::referencesOutOfThePackage_data()
{
    QTest::addColumn<QString>("reference");
    QTest::newRow("up and out") << "../outside/secret.png";
    QTest::newRow("inside and out") << "images/../../outside/secret.png";
    // The word is replaced by the absolute path of the outside folder when the test runs.
    QTest::newRow("absolute") << "OUTSIDE/secret.png";
    QTest::newRow("link out") << "images/link.png";
    QTest::newRow("sound link out") << "audio/link.mp3";
}

void tst_OvIwbContentReader::referencesOutOfThePackage()
{
    QFETCH(QString, reference);
    // A folder beside the package, so "../outside" from the package leads there.
    const QString outside = QFileInfo(mPackage).path() + QStringLiteral("/outside");
    // The target exists and could be read. When the element is left out, it is therefore because
    // of where the file lies and not because it is missing.
    DocumentFolder(outside).picture(QStringLiteral("secret.png"));
    writeBytes(outside + QStringLiteral("/secret.mp3"), "secret sound");
    QVERIFY(QDir().mkpath(file(QStringLiteral("images"))));
    QVERIFY(QDir().mkpath(file(QStringLiteral("audio"))));
    // The link itself lies inside the package and its path looks harmless; only following it shows
    // that the file is elsewhere.
    QFile::link(outside + QStringLiteral("/secret.png"), file(QStringLiteral("images/link.png")));
    QFile::link(outside + QStringLiteral("/secret.mp3"), file(QStringLiteral("audio/link.mp3")));
    reference.replace(QStringLiteral("OUTSIDE"), outside);
    const QString element = reference.endsWith(QLatin1String(".mp3"))
                                ? QStringLiteral("<svg:a xlink:href=\"%1\"><svg:image/></svg:a>").arg(reference)
                                : QStringLiteral("<svg:image xlink:href=\"%1\" width=\"40\" height=\"30\"/>").arg(reference);
    // A missing file: the element is left out and named, nothing outside is
    // read or copied.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^can't load file .* maybe file corrupted$")));
    QStringList leftOut;
    QVERIFY(read(iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">%1"
                                            "<svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/></svg:svg>")
                                 .arg(element)),
                 nullptr, &leftOut));
    // The rect beside the reference must be the one item on the page, which shows that the page
    // itself was still read.
    QCOMPARE(contentItems(page(0)).size(), 1);
    QCOMPARE(contentItems(page(0)).first()->type(), int(OvGraphicsSvgItem::Type));
    QCOMPARE(leftOut.size(), 1);
    QVERIFY2(leftOut.first().startsWith(QStringLiteral("Page 1: ")), qPrintable(leftOut.first()));
    QCOMPARE(OvImportExportTest::filesBelow(mDocument->persistencePath()).filter(QStringLiteral("secret")),
             QStringList());
    QVERIFY(!readBytes(mDocument->persistencePath() + "/page001.svg").contains("secret"));
    // Only the drawing of the rectangle is stored.
    const QStringList stored = OvImportExportTest::filesBelow(mDocument->persistencePath());
    QVERIFY2(stored.filter(QRegularExpression(QStringLiteral("^(audios/|images/.*\\.png$)"))).isEmpty(),
             qPrintable(stored.join(' ')));
}

// The second column says whether the content is read. The row names carry meaning:
// hostileContent() expects the warning about a bound for names with "million" in them and that of
// a parse error for the other refused rows, so a new row has to be named to suit.
void tst_OvIwbContentReader::hostileContent_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("read");
    QTest::newRow("not XML") << QByteArray("this is no XML <at all") << false;
    // The cut falls before the closing tags, so the file breaks off with its elements still open.
    QTest::newRow("cut off") << iwbContent(pageSet({QStringLiteral("<svg:rect x=\"0\"/>")})).left(300) << false;
    QTest::newRow("nested 10,000 deep") << iwbContent(QStringLiteral("<svg:svg>") + QString("<svg:g>").repeated(10000)
                                                       + QString("</svg:g>").repeated(10000) + QStringLiteral("</svg:svg>"))
                                        << false;
    QTest::newRow("a million pages") << iwbContent(QStringLiteral("<svg:svg><svg:pageset>")
                                                    + QString("<svg:page/>").repeated(1000000)
                                                    + QStringLiteral("</svg:pageset></svg:svg>"))
                                     << false;
    // Entities that would grow a points value a hundred million times: no
    // document type is read, however its values look.
    QByteArray bomb = iwbContent(QStringLiteral("<svg:svg><svg:polygon id=\"{%1}{%2}\" points=\"&e;\"/></svg:svg>")
                                     .arg(QUuid::createUuid().toString(QUuid::WithoutBraces),
                                          QUuid::createUuid().toString(QUuid::WithoutBraces)));
    // Entity a holds two points. Entities b to e each repeat the one before a hundred times, so e
    // stands for 100 * 100 * 100 * 100 = 100,000,000 copies of a.
    QByteArray entities = "<!ENTITY a \"1,2 3,4 \">";
    for (char name = 'b'; name <= 'e'; ++name)
        entities += "<!ENTITY " + QByteArray(1, name) + " \"" + ("&" + QByteArray(1, char(name - 1)) + ';').repeated(100)
                    + "\">";
    // "<iwb " with its space occurs at the root element alone, so the document type goes in right
    // before it, where XML wants it.
    QTest::newRow("entities of points") << bomb.replace("<iwb ", "<!DOCTYPE iwb [" + entities + "]><iwb ") << false;
    QTest::newRow("g nested deep") << iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">") + QString("<svg:g>").repeated(200)
                                                  + QStringLiteral("<svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>")
                                                  + QString("</svg:g>").repeated(200) + QStringLiteral("</svg:svg>"))
                                   << true;
    // The extended section's entries are kept as deep as a tree of them may be.
    const auto groupsNested = [](int depth) {
        return iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\"><svg:rect id=\"r\" x=\"0\" y=\"0\" "
                                         "width=\"5\" height=\"5\"/></svg:svg>")
                          + QString("<iwb:group>").repeated(depth) + QStringLiteral("<iwb:element ref=\"r\"/>")
                          + QString("</iwb:group>").repeated(depth));
    };
    QTest::newRow("groups nested deep") << groupsNested(200) << true;
    QTest::newRow("groups nested too deep") << groupsNested(300) << false;
    QTest::newRow("groups nested 10,000 deep") << groupsNested(10000) << false;
    // Refused once the elements pass the bound, before the rest of an entry
    // is kept: what follows them, a fault here, is not read.
    QTest::newRow("a million elements in one group")
        << iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\"/><iwb:group>")
                      + QString("<iwb:element/>").repeated(1000000)
                      + QStringLiteral("<iwb:element ref=\"&undeclared;\"/></iwb:group>"))
        << false;
}

void tst_OvIwbContentReader::hostileContent()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, read);
    QString reason;
    if (!read && !QByteArray(QTest::currentDataTag()).contains("million"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Error:Parseerroratline")));
    if (!read && QByteArray(QTest::currentDataTag()).contains("million"))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^the content file holds")));
    QCOMPARE(this->read(content, &reason), read);
    // A reason is given exactly when the content is refused.
    QCOMPARE(reason.isEmpty(), read);
    // Refused before a page is made.
    if (!read) {
        QCOMPARE(mDocument->pageCount(), 0);
    } else {
        // Each accepted row holds a single rect, however deep the groups around it are.
        QCOMPARE(itemsOf<OvGraphicsSvgItem>(page(0)).size(), 1);
    }
}

void tst_OvIwbContentReader::hugeDeclaredPicture()
{
    // A few bytes of PNG whose header claims 40,000 x 20,000 pixels: some
    // three gigabytes once decoded. Its chunks are whole, so that the size
    // it declares can be read.
    const auto pngChunk = [](const QByteArray &type, const QByteArray &data) {
        QByteArray chunk;
        QDataStream out(&chunk, QIODevice::WriteOnly);
        out << quint32(data.size());
        const QByteArray body = type + data;
        chunk += body;
        QByteArray crc;
        QDataStream crcOut(&crc, QIODevice::WriteOnly);
        crcOut << quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
        return chunk + crc;
    };
    QByteArray fields;
    QDataStream out(&fields, QIODevice::WriteOnly);
    // 40,000 * 20,000 are 800 million pixels, and with 8 bits for each of four channels that makes
    // 3.2 billion bytes.
    out << quint32(40000) << quint32(20000) << quint8(8) << quint8(6) << quint8(0) << quint8(0) << quint8(0);
    writeBytes(file(QStringLiteral("images/huge.png")),
               QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", fields)
                   + pngChunk("IDAT", qCompress(QByteArray(64, '\0')).mid(4)) + pngChunk("IEND", QByteArray()));
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^can't create pixmap for file .*huge.png\" maybe format does not supported$")));
    QStringList leftOut;
    QVERIFY(read(iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\"><svg:image xlink:href=\"images/huge.png\" "
                                            "width=\"400\" height=\"200\"/><svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>"
                                            "</svg:svg>")),
                 nullptr, &leftOut));
    // Refused, and said so with the size it declares and the bound.
    QVERIFY(itemsOf<OvGraphicsPixmapItem>(page(0)).isEmpty());
    QCOMPARE(itemsOf<OvGraphicsSvgItem>(page(0)).size(), 1);
    QCOMPARE(leftOut, QStringList(QStringLiteral("Page 1: the picture \"images/huge.png\" was left out: it declares "
                                                 "40000 x 20000 pixels, more than the %1 pixels a picture may have.")
                                      .arg(OvIwbContentReader::maximumPicturePixels)));
}

// The shapes are kept and cut down, not left out: three elements go in and three drawings come
// out. The values mix finite numbers near the limit of a double, whose sums would overflow, with a
// height that is infinite from the start.
void tst_OvIwbContentReader::hugeSizesAreCut()
{
    // Sizes and places far beyond any page, or no finite number at all, are
    // cut as the page reader cuts them.
    QVERIFY(read(iwbContent(QStringLiteral("<svg:svg viewbox=\"0 0 800 600\">"
                                            "<svg:rect x=\"-1e308\" y=\"0\" width=\"1e308\" height=\"inf\" stroke-width=\"99999999999\"/>"
                                            "<svg:ellipse cx=\"1e308\" cy=\"0\" rx=\"1e308\" ry=\"5\"/>"
                                            "<svg:polygon points=\"1e308,0 0,1e308 -1e308,-1e308\" transform=\"translate(1e308,1e308)\"/>"
                                            "</svg:svg>"))));
    const QList<OvGraphicsSvgItem *> drawings = itemsOf<OvGraphicsSvgItem>(page(0));
    QCOMPARE(drawings.size(), 3);
    // A generous limit and not an exact place: four times the largest extent, scaled. The check is
    // that no edge runs off towards infinity.
    const qreal bound = OvIwbContentReader::maximumExtent * 4 * scale();
    for (const OvGraphicsSvgItem *drawing : drawings) {
        const QRectF placed = drawing->sceneBoundingRect();
        QVERIFY2(std::isfinite(placed.width()) && qAbs(placed.left()) <= bound && qAbs(placed.right()) <= bound,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(placed.left()).arg(placed.width()).arg(placed.height())));
    }
}

// Goes through three bounds in turn, each on a fresh package: shapes on a page, decoding of a
// repeated picture, and bytes of stored pictures.
void tst_OvIwbContentReader::importBounds()
{
    // More drawn shapes on one page than a page can read back: refused at
    // once, with the bound named, and no page made.
    const QString rect = QStringLiteral("<svg:rect x=\"0\" y=\"0\" width=\"5\" height=\"5\"/>");
    const int pageHolds = int(OvPageReadBudget::total / OvPageReadBudget::pictureCost);
    QString reason;
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^import refused: A page of the package")));
    QVERIFY(!read(iwbContent(pageSet({rect.repeated(pageHolds + 1)})), &reason));
    // The number is formatted by the locale, as the reason is meant for a reader and may separate
    // the thousands.
    QVERIFY2(reason.contains(QLocale().toString(pageHolds)), qPrintable(reason));
    QCOMPARE(mDocument->pageCount(), 0);

    // One picture shown by many elements is decoded once: every item shares
    // its pixels.
    init();
    const QImage noise = noisePicture();
    QVERIFY(QDir().mkpath(file(QStringLiteral("images"))));
    QVERIFY(noise.save(file(QStringLiteral("images/noise.png")), "PNG"));
    const QString image = QStringLiteral("<svg:image xlink:href=\"images/noise.png\" width=\"40\" height=\"30\"/>");
    QVERIFY(read(iwbContent(pageSet({image.repeated(20)}))));
    const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(page(0));
    QCOMPARE(pictures.size(), 20);
    for (OvGraphicsPixmapItem *picture : pictures)
        QCOMPARE(picture->pixmap().cacheKey(), pictures.first()->pixmap().cacheKey());

    // Distinct picture files that the document would store beyond the bound
    // of an import: refused, the bound named. Each is charged its file's
    // size; links of one picture padded to 6 MB stand for them.
    QByteArray padded = readBytes(file(QStringLiteral("images/noise.png")));
    QVERIFY(!padded.isEmpty());
    init();
    QVERIFY(QDir().mkpath(file(QStringLiteral("images"))));
    // The zeros follow the picture's last chunk, so the picture can still be decoded while its
    // file is over 6 MB.
    padded.append(QByteArray(6 * 1024 * 1024, '\0'));
    writeBytes(file(QStringLiteral("images/padded.png")), padded);
    // The smallest number of files whose sizes together pass the bound: the whole number of times
    // one file fits, plus one.
    const int beyond = int(OvIwbContentReader::maximumStoredPictureBytes / padded.size()) + 1;
    QString images;
    for (int n = 0; n < beyond; ++n) {
        const QString name = QStringLiteral("images/link%1.png").arg(n);
        // Hard links give each name a file of full size and take the disk space of one. They are
        // also no links out of the package, which would be left out instead of being charged.
        QCOMPARE(::link(QFile::encodeName(file(QStringLiteral("images/padded.png"))).constData(),
                        QFile::encodeName(file(name)).constData()),
                 0);
        images += QStringLiteral("<svg:image xlink:href=\"%1\" width=\"40\" height=\"30\"/>").arg(name);
    }
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^import refused: The pictures of the package")));
    QVERIFY(!read(iwbContent(pageSet({images})), &reason));
    QVERIFY2(reason.contains(QStringLiteral("512 MB")), qPrintable(reason));
}

// Checks the sharing three times: by the number of files, by the disk space used, and again after
// a page has been loaded from its file and stored once more.
void tst_OvIwbContentReader::pictureShownOftenIsStoredOnce()
{
    // Shown 1,000 times over two pages.
    const QImage noise = noisePicture();
    QVERIFY(QDir().mkpath(file(QStringLiteral("images"))));
    QVERIFY(noise.save(file(QStringLiteral("images/noise.png")), "PNG"));
    const QString image = QStringLiteral("<svg:image xlink:href=\"images/noise.png\" width=\"40\" height=\"30\"/>");
    QVERIFY(read(iwbContent(pageSet({image.repeated(500), image.repeated(500)}))));
    QCOMPARE(itemsOf<OvGraphicsPixmapItem>(page(0)).size() + itemsOf<OvGraphicsPixmapItem>(page(1)).size(), 1000);

    // The disk the document takes, as du counts it, stays near the package's:
    // the page files naming 500 pictures each take about as much as the
    // picture, where a copy per item would take 1,000 times the package.
    const auto diskBytes = [](const QString &folder) {
        QProcess du;
        // With a block size of 1 the answer is in bytes; it stands before the first tab of the
        // output. A run that does not end within a minute gives -1.
        du.start(QStringLiteral("du"), {QStringLiteral("-s"), QStringLiteral("--block-size=1"), folder});
        return du.waitForFinished(60000) ? QString::fromLatin1(du.readAllStandardOutput()).section(QLatin1Char('\t'), 0, 0).toLongLong()
                                         : qint64(-1);
    };
    const QString folder = mDocument->persistencePath();
    const QStringList stored = QDir(folder + QStringLiteral("/images")).entryList(QDir::Files);
    QCOMPARE(stored.size(), 1);
    const qint64 package = diskBytes(mPackage);
    QVERIFY(package > 0);
    // Ten times the package leaves room for two page files of 500 elements each, and is still far
    // below the 1,000 copies that must not happen.
    QVERIFY2(diskBytes(folder) < 10 * package, qPrintable(QStringLiteral("%1 against %2").arg(diskBytes(folder)).arg(package)));

    // Read back from its file and stored again, the page keeps naming the one file.
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    // Empties the cache and carries out the deletions, so the next call has to read the page from
    // its file and cannot hand back the scene of the import.
    persistence->sceneCache().removeAllScenes(mDocument.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OvGraphicsScene *reread = persistence->loadDocumentScene(mDocument.get(), 0);
    QVERIFY(reread);
    const QList<OvGraphicsPixmapItem *> shown = itemsOf<OvGraphicsPixmapItem>(reread);
    QCOMPARE(shown.size(), 500);
    // Images compare equal only in the same format, so the pixmap's image is brought to the one
    // noisePicture() uses.
    QCOMPARE(shown.first()->pixmap().toImage().convertToFormat(QImage::Format_ARGB32), noise);
    // Marks the page as changed so that it is written again; an unchanged page might be passed
    // over and the check of the folder would say nothing.
    reread->setModified(true);
    QVERIFY(persistence->persistDocumentScene(mDocument.get(), reread, 0));
    QCOMPARE(QDir(folder + QStringLiteral("/images")).entryList(QDir::Files), stored);
}

// Compares places in the lesson with places in the imported document. Both scenes have the middle
// of the page at their origin, so a place only has to be multiplied by the page scale.
void tst_OvIwbContentReader::roundTrip()
{
    // A lesson as the board stores it: a picture, a pen stroke, a text and a
    // sound on its first page, an empty second page.
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *lesson = OvImportExportTest::makeDocument(QString(), QStringLiteral("Round trip"), 2, false);
    QVERIFY(lesson);
    OvGraphicsScene *original = persistence->loadDocumentScene(lesson, 0);
    QVERIFY(original);
    OvGraphicsPixmapItem *picture = original->addPixmap(OvImportExportTest::picture(Qt::red, QSize(120, 90)), nullptr,
                                                        QPointF(-200, -100));
    drawStroke(original, OvStylusTool::Pen, QPointF(100, 100));
    OvGraphicsTextItem *text = original->addFormattedText(QStringLiteral("Tides and moons"), QPointF(150, -200), 20);
    writeBytes(file(QStringLiteral("bell.wav")), "RIFF sound");
    QString sound;
    QVERIFY(persistence->copyFileIntoDocument(lesson, file(QStringLiteral("bell.wav")), QStringLiteral("audios"),
                                              QUuid::createUuid(), sound));
    QVERIFY(original->addAudio(QUrl::fromLocalFile(sound), false, QPointF(-300, 200)));
    // The objects were added by the test and not through the board, so the page is marked and
    // stored by hand. The exporter works from the document's folder and would miss them otherwise.
    original->setModified(true);
    QVERIFY(persistence->persistDocumentScene(lesson, original, 0));
    const QPointF picturePlace = picture->scenePos();
    const QPointF textPlace = text->scenePos();
    // The points of the stroke's polygons in scene coordinates. Their common bounds are compared
    // later, since the single polygons need not come back point by point.
    QPolygonF ink;
    for (OvGraphicsPolygonItem *polygon : itemsOf<OvGraphicsPolygonItem>(original))
        ink << polygon->mapToScene(polygon->polygon());

    OvDocumentProxy *imported = exportedAndImported(lesson, QStringLiteral("Round trip back.iwb"));
    QVERIFY(imported);
    QCOMPARE(mEnvironment->board.messages.last(), QStringLiteral("Import successful."));
    QCOMPARE(imported->pageCount(), 2);
    QCOMPARE(imported->name(), QStringLiteral("Round trip back"));
    for (int page = 1; page <= 2; ++page)
        QVERIFY(QFileInfo::exists(imported->persistencePath() + QStringLiteral("/page%1.thumbnail.jpg").arg(page, 3, 10, QLatin1Char('0'))));

    // The package's view box is the page's; its page scale fits it to the screen.
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("viewBox=\"(-?\\d+) (-?\\d+) (\\d+) (\\d+)\""))
                                            .match(QString::fromUtf8(readBytes(lesson->persistencePath() + "/page001.svg")));
    QVERIFY(box.hasMatch());
    // The smaller of the two ratios, so that the whole box fits: a box of 2048 x 768, for example,
    // would give min(0.5, 1) = 0.5.
    const qreal pageScale = qMin(1024.0 / box.captured(3).toInt(), 768.0 / box.captured(4).toInt());
    OvGraphicsScene *read = persistence->loadDocumentScene(imported, 0);
    QVERIFY(read);
    const QList<OvGraphicsPixmapItem *> pictures = itemsOf<OvGraphicsPixmapItem>(read);
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(pictures.first()->pixmap().toImage().pixelColor(10, 10), QColor(Qt::red));
    // Three pixels are allowed, as places are cut to whole numbers on the way.
    QVERIFY2((pictures.first()->scenePos() - picturePlace * pageScale).manhattanLength() < 3,
             qPrintable(QStringLiteral("%1, %2").arg(pictures.first()->scenePos().x()).arg(pictures.first()->scenePos().y())));
    // The ink lies where it was, scaled as the picture is.
    QPolygonF readInk;
    for (OvGraphicsPolygonItem *polygon : itemsOf<OvGraphicsPolygonItem>(read))
        readInk << polygon->mapToScene(polygon->polygon());
    QVERIFY(!readInk.isEmpty());
    const QRectF drawn = ink.boundingRect();
    const QRectF came = readInk.boundingRect();
    QVERIFY2((came.center() - drawn.center() * pageScale).manhattanLength() < 3
                 && qAbs(came.width() - drawn.width() * pageScale) < 3,
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(came.x()).arg(came.y()).arg(came.width()).arg(came.height())));
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read);
    QCOMPARE(texts.size(), 1);
    QVERIFY(texts.first()->toPlainText().contains(QLatin1String("Tides and moons")));
    QVERIFY2((texts.first()->scenePos() - textPlace * pageScale).manhattanLength() < 3,
             qPrintable(QStringLiteral("%1, %2").arg(texts.first()->scenePos().x()).arg(texts.first()->scenePos().y())));
    const QList<OvGraphicsMediaItem *> sounds = itemsOf<OvGraphicsMediaItem>(read);
    QCOMPARE(sounds.size(), 1);
    QCOMPARE(readBytes(sounds.first()->mediaFileUrl().toLocalFile()), QByteArray("RIFF sound"));
    // The sound must lie in the new document's own folder and not in the package or the old
    // lesson.
    QVERIFY(sounds.first()->mediaFileUrl().toLocalFile().startsWith(imported->persistencePath() + "/audios/"));
}

// Looks at what a round trip could lose without moving anything: the order of the items, which
// polygons belong to which stroke, transparency, and a shape that has an outline and no fill.
void tst_OvIwbContentReader::roundTripKeepsStackingStrokesAndStyles()
{
    // Ink under and over a picture, a marker stroke, a text and a triangle,
    // in that order from the bottom.
    OvPersistenceManager *persistence = OvPersistenceManager::instance();
    OvDocumentProxy *lesson = OvImportExportTest::makeDocument(QString(), QStringLiteral("Stacking"), 1, false);
    QVERIFY(lesson);
    OvGraphicsScene *original = persistence->loadDocumentScene(lesson, 0);
    QVERIFY(original);
    drawStroke(original, OvStylusTool::Pen, QPointF(-150, -80));
    original->addPixmap(OvImportExportTest::picture(Qt::red, QSize(120, 90)), nullptr, QPointF(-200, -100));
    drawStroke(original, OvStylusTool::Pen, QPointF(-150, -60));
    drawStroke(original, OvStylusTool::Marker, QPointF(-150, -40));
    OvGraphicsTextItem *text = original->addFormattedText(QStringLiteral("Tides"), QPointF(150, -200), 20);
    // The triangle is drawn as with the tool, from its starting point to where it is dragged. It
    // gets a pen and no brush, which the last check of this test depends on.
    auto *triangle = new OvEditableGraphicsRegularShapeItem(3, QPointF(100, 100));
    triangle->dragTo(QPointF(220, 220));
    triangle->setPen(QPen(Qt::blue, 3));
    original->addItem(triangle, true);
    original->setModified(true);
    QVERIFY(persistence->persistDocumentScene(lesson, original, 0));
    const QList<OvGraphicsStrokesGroup *> drawn = itemsOf<OvGraphicsStrokesGroup>(original);
    // Two pen strokes and one marker stroke. Indexes into this list are used below, with the
    // marker at 2.
    QCOMPARE(drawn.size(), 3);
    QVERIFY(text);

    OvDocumentProxy *imported = exportedAndImported(lesson, QStringLiteral("Stacking back.iwb"));
    QVERIFY(imported);
    OvGraphicsScene *read = persistence->loadDocumentScene(imported, 0);
    QVERIFY(read);

    // One group per stroke, with the polygons it was drawn with.
    const QList<OvGraphicsStrokesGroup *> strokes = itemsOf<OvGraphicsStrokesGroup>(read);
    QCOMPARE(strokes.size(), 3);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(strokes.at(i)->childItems().size(), drawn.at(i)->childItems().size());
    QCOMPARE(itemsOf<OvGraphicsPolygonItem>(read).size(), itemsOf<OvGraphicsPolygonItem>(original).size());
    for (OvGraphicsPolygonItem *polygon : itemsOf<OvGraphicsPolygonItem>(read))
        QVERIFY(polygon->parentItem());
    // The stacking of the lesson, from the bottom; the triangle comes back
    // as a drawing.
    const auto stacking = [](OvGraphicsScene *scene) {
        QStringList kinds;
        for (QGraphicsItem *item : contentItems(scene)) {
            if (scene->isBackgroundObject(item))
                continue;
            kinds << (item->type() == OvGraphicsStrokesGroup::Type ? QStringLiteral("stroke")
                      : item->type() == OvGraphicsPixmapItem::Type ? QStringLiteral("picture")
                      : item->type() == OvGraphicsTextItem::Type   ? QStringLiteral("text")
                                                                   : QStringLiteral("shape"));
        }
        return kinds;
    };
    QCOMPARE(stacking(original), QStringList({"stroke", "picture", "stroke", "stroke", "text", "shape"}));
    QCOMPARE(stacking(read), stacking(original));
    // The marker stays see-through, in its colour; the pen does not.
    const QColor marker = static_cast<OvGraphicsPolygonItem *>(strokes.at(2)->childItems().first())->brush().color();
    const QColor markerDrawn = static_cast<OvGraphicsPolygonItem *>(drawn.at(2)->childItems().first())->brush().color();
    // Makes sure the marker was see-through in the lesson; otherwise equal colours below would not
    // show that transparency survives.
    QVERIFY2(markerDrawn.alphaF() < 1, qPrintable(markerDrawn.name(QColor::HexArgb)));
    QCOMPARE(marker.name(QColor::HexArgb), markerDrawn.name(QColor::HexArgb));
    QCOMPARE(static_cast<OvGraphicsPolygonItem *>(strokes.at(0)->childItems().first())->brush().color().alpha(), 255);
    // The text can be edited, as on the board.
    const QList<OvGraphicsTextItem *> texts = itemsOf<OvGraphicsTextItem>(read);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.first()->data(OvGraphicsItemData::EditableKey), QVariant(true));
    // The triangle is outlined, not filled: the middle of its drawing shows
    // the page through.
    const QList<OvGraphicsSvgItem *> drawings = itemsOf<OvGraphicsSvgItem>(read);
    QVERIFY(!drawings.isEmpty());
    // The triangle was the topmost item, so its drawing is the last in the list.
    OvGraphicsSvgItem *shape = drawings.last();
    QImage image(shape->boundingRect().size().toSize(), QImage::Format_ARGB32);
    // Starts from a fully transparent image, so an alpha of 0 afterwards means that the drawing
    // painted nothing there.
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        shape->renderer()->render(&painter, QRectF(QPointF(0, 0), image.size()));
    }
    // Half across and two thirds down is the centre of a triangle standing on its base, well away
    // from the outline.
    QCOMPARE(qAlpha(image.pixel(image.width() / 2, image.height() * 2 / 3)), 0);
}

// The class with Q_OBJECT is declared in a source file and not in a header, so the code moc makes
// for it is included below; without it the slots could not be found and called.
QTEST_MAIN(tst_OvIwbContentReader)
#include "tst_OvIwbContentReader.moc"
