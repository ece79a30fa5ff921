/*
 * Writes scenes to page files and checks the text, the page read back from it, what outside tools
 * make of it and what is on disk after a failed write. Tests build strokes or copy a drawn page,
 * write it through save, which returns the bytes of the file, and parse those or load the page
 * again. Each test and data row has its own document, but the ink environment, the settings and
 * the registry of page data providers are shared, so the order of the tests matters. An unmodified
 * scene is not written, so a loaded page is marked modified before it is saved.
 */
#include <QtTest>

#include <QDomDocument>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include "OvPageTestHelpers.h"
#include "OvStorageTestHelpers.h"
#include "app/OvGeometryUtils.h"
#include "app/OvSettings.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "documents/sTeacherGuideFile.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"
#include "palettes/OvGraphicsItemMoveToPageAction.h"
#include "scene/OvGraphicsGroupContainerItem.h"
#include "scene/OvGraphicsTextItem.h"
#include "scene/OvPackedPolygons.h"
#include "storage/OvPersistenceManager.h"
#include "storage/OvPolygonElementRun.h"
#include "storage/OvSvgSubsetWriter.h"
#include "storage/tDataStorageElement.h"
#include "teacherguide/IDataStorage.h"

#include <algorithm>
#include <limits>
#include <memory>

using namespace OvPageTest;
using namespace OvStorageTest;

namespace {

// A page-data provider that hands out fixed records.
class TestPageData : public IDataStorage
{
public:
    explicit TestPageData(const QString &name)
        : mName(name)
    {
    }
    // New records each time: the writer deletes what it is handed.
    QVector<tDataStorageElement *> save(int pageIndex) override
    {
        // Keeps each index asked for, in order, so a test can tell both that the writer asked and
        // that it did not.
        askedFor.append(pageIndex);
        auto *start = new tDataStorageElement(mName, tDataStorageElement::StartElement);
        // Inserted with zeta first, while the test expects alpha first in the page: the attributes
        // come out by name, not in the order they were added.
        start->attributes.insert("zeta", "1");
        start->attributes.insert("alpha", "2");
        // The type 7 is none of the kinds used here. The writer is expected to warn "unknown type"
        // for it, leave it out and go on with the records after it.
        return {start, new tDataStorageElement("item", tDataStorageElement::EmptyElement),
                new tDataStorageElement("odd", 7), new tDataStorageElement(mName, tDataStorageElement::EndElement)};
    }
    int entryCount() const override { return 1; }
    QList<int> askedFor;

private:
    QString mName;
};

// A provider that ends more elements than it starts and leaves one open.
class UnbalancedPageData : public IDataStorage
{
public:
    QVector<tDataStorageElement *> save(int) override
    {
        // Written as they stand, the end would close the element that the writer itself has open,
        // and the start would leave one open behind it.
        return {new tDataStorageElement("a", tDataStorageElement::EndElement),
                new tDataStorageElement("b", tDataStorageElement::StartElement)};
    }
    int entryCount() const override { return 1; }
};

// Counts element children only, so text and comments between them do not shift the index. An index
// past the last child gives a null element, which the tests use to check that nothing follows.
QDomElement child(const QDomElement &parent, int index)
{
    QDomElement element = parent.firstChildElement();
    for (int i = 0; i < index && !element.isNull(); ++i)
        element = element.nextSiblingElement();
    return element;
}

QStringList attributeNames(const QByteArray &bytes, const QByteArray &element)
{
    // Attribute order as written: read from the text itself.
    const int start = bytes.indexOf("<" + element + " ");
    // The tag is taken to end at the first ">", so this suits elements whose attribute values hold
    // none. Only the first element of the given name is looked at.
    const int end = bytes.indexOf('>', start);
    QStringList names;
    const QRegularExpression attribute("\\s([\\w:-]+)=\"");
    auto it = attribute.globalMatch(QString::fromUtf8(bytes.mid(start, end - start)));
    while (it.hasNext())
        names.append(it.next().captured(1));
    return names;
}

// The page file with the uuids of the polygons of strokes groups left out:
// each polygon gets a new one whenever its page is read.
QByteArray withoutPolygonUuids(const QByteArray &bytes)
{
    // Empties the uuid of a polygon only where ov:parent follows in the same tag. The parent's
    // uuid stays, so a comparison still sees which stroke each polygon belongs to.
    static const QRegularExpression polygonUuid("(<polygon [^>]*ov:uuid=\")[^\"]*(\"[^>]*ov:parent=)");
    return QString::fromUtf8(bytes).replace(polygonUuid, "\\1\\2").toUtf8();
}

// How many of the strokes groups hold their polygons as data.
int heldAsDataCount(const QList<OvGraphicsStrokesGroup *> &groups)
{
    return int(std::count_if(groups.begin(), groups.end(),
                             [](OvGraphicsStrokesGroup *group) { return group->holdsPolygonData(); }));
}

// The page file with every uuid left out: a polygon, a copy and a group of
// items get new ones when they are made or read.
QByteArray withoutUuids(const QByteArray &bytes)
{
    // All uuids become the same word, so a comparison of such texts no longer shows whether a
    // polygon has the right parent.
    static const QRegularExpression uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    return QString::fromUtf8(bytes).replace(uuid, "uuid").toUtf8();
}

} // namespace

// Writing page files: structure, strokes, page data, round trips, outside
// tools and write failures.
class tst_OvSvgSubsetWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init and cleanup around each data row, not just around each test function,
    // while initTestCase runs once.
    void init();
    void cleanup();

    void emptyPage();
    void unmodifiedPageIsNotWritten();
    void translucentPolygon_data();
    void translucentPolygon();
    void polygonPointsAndAttributes();
    // Before the page data providers of the tests below join the process's registry.
    void drawnPageIsWrittenAgainByteForByte();
    void manyStrokesAreWrittenTheSameByThreads();
    void oneLongStrokeGoesToThePageInPieces();
    void readStrokesWriteTheSameOnceTheirPolygonsAreItems();
    void workOnReadStrokesWritesWhatWorkOnTheirItemsWrites_data();
    void workOnReadStrokesWritesWhatWorkOnTheirItemsWrites();
    void looseStrokes_data();
    void looseStrokes();
    void strokesGroupsComeOutWithTheirAction();
    void hiddenItemsAreNotWritten();
    void pageDataOfTitlePageAndOtherPages();
    void unbalancedPageDataStaysInsideTheTeacherGuide();

    void strokesRoundTrip_data();
    void strokesRoundTrip();
    void looseStrokesRoundTripWithTheirWidths();
    void drawnInkRoundTrips_data();
    void drawnInkRoundTrips();
    void lineAndPolylineComeBackAsPolygons();
    void outsideToolsAcceptThePage();

    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void persistDocumentSceneKeepsAFailedPageModified();

private:
    QByteArray save(OvGraphicsScene *scene, int pageIndex = 1);
    OvGraphicsScene *newScene() { return new OvGraphicsScene(mDocument.get(), false); }

    // One environment for the whole class: the tool chosen and the document on its board carry
    // over from one test to the next unless a test resets them.
    std::unique_ptr<OvTestEnvironment> mInk;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
};

void tst_OvSvgSubsetWriter::initTestCase()
{
    // Settings, a board controller and the undo stack, as the ink needs them.
    mInk.reset(new OvTestEnvironment);
    QVERIFY(mDir.isValid());
    // With the title page on, scene 0 goes to page000.svg and scene 1 to page001.svg. The file
    // name that save builds depends on this.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
}

void tst_OvSvgSubsetWriter::init()
{
    // The row "0.5" of translucentPolygon gets the folder translucentPolygon_0.5. A test without
    // rows has no tag, so its folder ends in the underscore, as in emptyPage_. Rows therefore
    // never find each other's pages.
    mDocument.reset(new OvDocumentProxy(mDir.filePath(QString(QTest::currentTestFunction()) + "_"
                                                      + QString(QTest::currentDataTag()).replace(' ', '_'))));
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
}

void tst_OvSvgSubsetWriter::cleanup()
{
    // Runs after a failed test as well, so the next one does not start with the old document.
    mDocument.reset();
}

QByteArray tst_OvSvgSubsetWriter::save(OvGraphicsScene *scene, int pageIndex)
{
    // An empty result means that the write failed. An unmodified scene counts as written, so for
    // one of those the bytes returned would be the ones of the file already there.
    if (!OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, pageIndex))
        return QByteArray();
    return readAll(mDocument->persistencePath()
                   + QString("/page%1.svg").arg(pageIndex, 3, 10, QLatin1Char('0')));
}

void tst_OvSvgSubsetWriter::emptyPage()
{
    OvGraphicsScene *scene = newScene();
    scene->setNominalSize(1024, 768);
    scene->setBackground(true, OvPageBackground::Ruled);
    const QByteArray bytes = save(scene);
    QVERIFY(!bytes.isEmpty());
    // Checked in the text itself, as is the attribute order below: a parsed document keeps neither
    // the line break after the declaration nor the order of attributes.
    QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg"));
    QCOMPARE(attributeNames(bytes, "svg"),
             QStringList({"xmlns", "xmlns:xlink", "xmlns:ov", "xmlns:xhtml", "version", "ov:version", "ov:uuid",
                          "viewBox", "ov:nominal-size", "ov:dark-background", "ov:crossed-background",
                          "ov:ruled-background", "pageDpi"}));

    QDomDocument dom;
    // The second argument turns namespace processing on. Without it attributeNS would find
    // nothing, and attributes would go by names such as "ov:version".
    QVERIFY(dom.setContent(bytes, true));
    const QDomElement root = dom.documentElement();
    QCOMPARE(root.namespaceURI(), QString("http://www.w3.org/2000/svg"));
    const QString ov = OvDocumentProxy::documentNamespaceUri;
    QCOMPARE(root.attributeNS(ov, "version"), QString("4.7.0"));
    QCOMPARE(root.attributeNS(ov, "uuid"), scene->uuid().toString(QUuid::WithoutBraces));
    // The expected view box is the primary screen with 50 added on each side and the origin in the
    // middle. A screen of 1024 by 768 gives "-562 -434 1124 868".
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QString viewBox = QString("%1 %2 %3 %4")
                                .arg(-(screen.width() / 2) - 50)
                                .arg(-(screen.height() / 2) - 50)
                                .arg(screen.width() + 100)
                                .arg(screen.height() + 100);
    QCOMPARE(root.attribute("viewBox"), viewBox);
    QCOMPARE(root.attributeNS(ov, "nominal-size"), QString("1024x768"));
    QCOMPARE(root.attributeNS(ov, "dark-background"), QString("true"));
    QCOMPARE(root.attributeNS(ov, "crossed-background"), QString("false"));
    QCOMPARE(root.attributeNS(ov, "ruled-background"), QString("true"));
    const QScreen *primary = QGuiApplication::primaryScreen();
    // Both densities are cut to whole numbers before the mean is taken, and the division cuts
    // again: 96.9 and 97.2 give (96 + 97) / 2 = 96.
    QCOMPARE(root.attribute("pageDpi"),
             QString::number((int(primary->physicalDotsPerInchX()) + int(primary->physicalDotsPerInchY())) / 2));

    // The children are asked for by position, so the order is tested too: the background first,
    // the guide second and nothing after them.
    const QDomElement rect = child(root, 0);
    QCOMPARE(rect.tagName(), QString("rect"));
    QCOMPARE(rect.attribute("fill"), QString("black"));
    QCOMPARE(QString("%1 %2 %3 %4").arg(rect.attribute("x"), rect.attribute("y"), rect.attribute("width"),
                                        rect.attribute("height")),
             viewBox);
    const QDomElement guide = child(root, 1);
    QCOMPARE(guide.tagName(), QString("teacherGuide"));
    QCOMPARE(guide.attribute("version"), QString("2.3.0"));
    QVERIFY(!guide.hasChildNodes());
    QVERIFY(child(root, 2).isNull());
    // Saving does not change the page.
    QVERIFY(scene->isModified());
}

void tst_OvSvgSubsetWriter::unmodifiedPageIsNotWritten()
{
    OvGraphicsScene *scene = newScene();
    scene->setModified(false);
    // Also a check of its own: the test fails if this message does not come.
    QTest::ignoreMessage(QtDebugMsg, "ignoring unmodified page 5");
    // True here means that nothing went wrong, not that there is a file. A caller that needs the
    // page on disk has to mark the scene modified first.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 5));
    QVERIFY(!QFileInfo::exists(mDocument->persistencePath() + "/page005.svg"));
}

void tst_OvSvgSubsetWriter::translucentPolygon_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QString>("fillOpacity");
    QTest::addColumn<QString>("strokeOpacity"); // empty: no outline attributes
    // The alpha is out of 255: 128 / 255 = 0.502 is written as "0.50". The outline's opacity is
    // not in proportion to the fill's, since 0.50 goes with 0.10 but 0.90 with 0.90, so each row
    // gives its own.
    QTest::newRow("0.5") << 128 << "0.50" << "0.10";
    QTest::newRow("0.7") << 179 << "0.70" << "0.23";
    QTest::newRow("0.1") << 26 << "0.10" << "0.03";
    QTest::newRow("0.9") << 230 << "0.90" << "0.90";
    QTest::newRow("opaque") << 255 << "1.00" << "";
}

void tst_OvSvgSubsetWriter::translucentPolygon()
{
    QFETCH(int, alpha);
    QFETCH(QString, fillOpacity);
    QFETCH(QString, strokeOpacity);
    OvGraphicsScene *scene = newScene();
    const QColor color(10, 20, 30, alpha);
    addStroke(scene, {QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}})}, color, color, color);
    QDomDocument dom;
    // Parsed without namespaces, which is enough here because the attributes looked at have no
    // prefix.
    QVERIFY(dom.setContent(save(scene)));
    const QDomElement polygon = dom.documentElement().firstChildElement("polygon");
    QCOMPARE(polygon.attribute("fill"), QString("#0a141e"));
    QCOMPARE(polygon.attribute("fill-opacity"), fillOpacity);
    QCOMPARE(polygon.attribute("stroke-opacity"), strokeOpacity);
    // attribute() gives an empty string both for a missing and for an empty attribute, so this is
    // the check that an opaque polygon has no outline attribute at all.
    QCOMPARE(polygon.hasAttribute("stroke"), !strokeOpacity.isEmpty());
    QCOMPARE(polygon.attribute("stroke-width"), strokeOpacity.isEmpty() ? QString() : QString("1"));
    // Takes the opacity as a fraction, not as an alpha out of 255.
    QCOMPARE(OvPolygonElementText::strokeOpacityOfAlpha(0.5), 0.1);
}

void tst_OvSvgSubsetWriter::polygonPointsAndAttributes()
{
    OvGraphicsScene *scene = newScene();
    // The first polygon begins with the same point twice, and the second has no points at all.
    OvGraphicsStrokesGroup *group = addStroke(scene, {QPolygonF(QVector<QPointF>{{0, 0}, {0, 0}, {10, 5}}), QPolygonF()},
                                              QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255));
    group->setPos(30, 40);
    polygonsOf(group).first()->setFillRule(Qt::OddEvenFill);
    const QByteArray bytes = save(scene);
    QCOMPARE(attributeNames(bytes, "polygon"),
             QStringList({"points", "transform", "fill", "ov:fill-on-dark-background", "ov:fill-on-light-background",
                          "fill-opacity", "fill-rule", "ov:z-value", "ov:uuid", "ov:parent"}));
    QDomDocument dom;
    QVERIFY(dom.setContent(bytes, true));
    const QString ov = OvDocumentProxy::documentNamespaceUri;
    const QDomNodeList polygons = dom.documentElement().elementsByTagName("polygon");
    // The polygon without points is not written.
    QCOMPARE(polygons.size(), 1);
    const QDomElement polygon = polygons.at(0).toElement();
    // Three points went in and two come out: a point equal to the one before it is left out.
    QCOMPARE(polygon.attribute("points"), QString("0,0 10,5 "));
    // The position was set on the group, which has no element of its own, so it has to appear in
    // the transform of the polygon.
    QCOMPARE(polygon.attribute("transform"), QString("matrix(1, 0, 0, 1, 30, 40)"));
    QCOMPARE(polygon.attribute("fill-rule"), QString("evenodd"));
    QCOMPARE(polygon.attributeNS(ov, "fill-on-dark-background"), QString("#00ff00"));
    QCOMPARE(polygon.attributeNS(ov, "fill-on-light-background"), QString("#0000ff"));
    QCOMPARE(polygon.attributeNS(ov, "uuid"), polygonsOf(group).first()->uuid().toString(QUuid::WithoutBraces));
    QCOMPARE(polygon.attributeNS(ov, "parent"), group->uuid().toString(QUuid::WithoutBraces));
    // The group has no element of its own: its polygons carry its z, in
    // the fixed form of every item's.
    QCOMPARE(polygon.attributeNS(ov, "z-value"), QString::number(OvGraphicsItem::ownZValue(group), 'f', 6));
}

void tst_OvSvgSubsetWriter::looseStrokes_data()
{
    // One width for each segment; each segment becomes a polygon item of the same stroke.
    QTest::addColumn<QList<qreal>>("widths");
    QTest::addColumn<QPointF>("end"); // end of the last segment; the others run along x
    QTest::addColumn<QString>("elements");
    QTest::addColumn<QString>("points"); // of the polyline
    QTest::newRow("one width") << QList<qreal>({3, 3, 3}) << QPointF(30, 0) << "polyline"
                               << "0,0 10,0 20,0 30,0 ";
    // Two segments of unlike widths still become one polyline, drawn with the first width, 3. The
    // three unlike widths of the next row become separate lines, each with its own.
    QTest::newRow("two widths, two polygons") << QList<qreal>({3, 5}) << QPointF(20, 0) << "polyline"
                                              << "0,0 10,0 20,0 ";
    QTest::newRow("pressure") << QList<qreal>({3, 5, 7}) << QPointF(30, 0) << "line line line" << "";
    // Start and end are the same point, and the polyline's end is written 0.01 further along x, so
    // the segment keeps some length.
    QTest::newRow("one point") << QList<qreal>({3}) << QPointF(0, 0) << "polyline" << "0,0 0.01,0 ";
}

void tst_OvSvgSubsetWriter::looseStrokes()
{
    QFETCH(QList<qreal>, widths);
    QFETCH(QPointF, end);
    QFETCH(QString, elements);
    QFETCH(QString, points);
    OvGraphicsScene *scene = newScene();
    auto *stroke = new OvGraphicsStroke();
    for (int i = 0; i < widths.size(); ++i) {
        // Each segment starts where the one before it ended. With three widths and an end of (30,
        // 0) they run from 0 to 10, 10 to 20 and 20 to 30; the last one always goes to the end
        // given by the row.
        const QPointF to = i + 1 == widths.size() ? end : QPointF(10 * (i + 1), 0);
        auto *polygon = new OvGraphicsPolygonItem(QLineF(QPointF(10 * i, 0), to), widths.at(i));
        polygon->setColor(QColor(0, 0, 255));
        polygon->setColorOnDarkBackground(QColor(255, 255, 0));
        polygon->setColorOnLightBackground(QColor(0, 0, 255));
        // These polygons share a stroke but no strokes group, which is why they come out inside a
        // g element and not as polygons that name a parent.
        polygon->setStroke(stroke);
        scene->addItem(polygon, true);
        OvGraphicsItem::assignZValue(polygon, 10000005 + i);
    }
    QDomDocument dom;
    QVERIFY(dom.setContent(save(scene), true));
    const QString ov = OvDocumentProxy::documentNamespaceUri;
    const QDomElement g = dom.documentElement().firstChildElement("g");
    QVERIFY(!g.isNull());
    QVERIFY(!g.hasAttribute("transform"));
    // 10000005 keeps only six significant digits in this form, so the small steps between the
    // polygons' z values are lost in the file. The polygons of strokes groups have theirs written
    // with six decimals.
    QCOMPARE(g.attributeNS(ov, "z-value"), QString("1e+07"));
    QCOMPARE(g.attributeNS(ov, "fill-on-dark-background"), QString("#ffff00"));
    QStringList names;
    for (QDomElement e = g.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.tagName());
    QCOMPARE(names.join(' '), elements);
    // A row with expected points is one written as a polyline; the empty string marks the row of
    // separate lines.
    if (!points.isEmpty()) {
        const QDomElement polyline = g.firstChildElement();
        QCOMPARE(polyline.attribute("points"), points);
        QCOMPARE(polyline.attribute("stroke-width"), QString("3.00"));
        QCOMPARE(polyline.attribute("stroke-opacity"), QString("1"));
        QCOMPARE(polyline.attribute("fill"), QString("none"));
        QVERIFY(!polyline.hasAttributeNS(ov, "z-value"));
    } else {
        const QDomElement line = g.firstChildElement();
        // The number formats differ by element: a line has its ends with two decimals and its
        // width with six, while the width of a polyline has two.
        QCOMPARE(line.attribute("x2"), QString("10.00"));
        QCOMPARE(line.attribute("stroke-width"), QString("3.000000"));
        QVERIFY(!line.hasAttribute("stroke-opacity"));
    }
}

void tst_OvSvgSubsetWriter::strokesGroupsComeOutWithTheirAction()
{
    OvGraphicsScene *scene = newScene();
    const QPolygonF triangle({{0, 0}, {10, 0}, {10, 10}});
    OvGraphicsStrokesGroup *first = addStroke(scene, {triangle, triangle}, Qt::black, Qt::white, Qt::black);
    OvGraphicsStrokesGroup *second = addStroke(scene, {triangle, triangle, triangle}, Qt::red, Qt::red, Qt::red);
    // Given to the second group alone, so that the test also sees that the first one stays without
    // an action, in the file and after reading.
    second->delegate()->setAction(new OvGraphicsItemMoveToPageAction(4, 7));
    QDomDocument dom;
    QVERIFY(dom.setContent(save(scene), true));
    const QString ov = OvDocumentProxy::documentNamespaceUri;
    QStringList parents;
    QStringList actions;
    for (QDomElement e = dom.documentElement().firstChildElement("polygon"); !e.isNull();
         e = e.nextSiblingElement("polygon")) {
        parents.append(e.attributeNS(ov, "parent"));
        actions.append(e.attributeNS(ov, "actionType") + e.attributeNS(ov, "actionFirstParameter")
                       + e.attributeNS(ov, "actionSecondParameter"));
    }
    const QString a = first->uuid().toString(QUuid::WithoutBraces);
    const QString b = second->uuid().toString(QUuid::WithoutBraces);
    // Lower groups first, each group's polygons one after the other.
    QCOMPARE(parents, QStringList({a, a, b, b, b}));
    // "147" is type 1 followed by the parameters 4 and 7. Only the first polygon of the group
    // carries the action, and reading has to bring it back to the whole group from there.
    QCOMPARE(actions, QStringList({"", "", "147", "", ""}));
    // Strokes groups leave no g element: the parent uuid on the polygons is what holds a group
    // together in the file.
    QVERIFY(dom.documentElement().elementsByTagName("g").isEmpty());

    // The action comes back on the group.
    scene->setModified(true);
    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(read);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(read.get());
    QCOMPARE(groups.size(), 2);
    QVERIFY(!groups.at(0)->delegate()->action());
    QVERIFY(groups.at(1)->delegate()->action());
    QCOMPARE(groups.at(1)->delegate()->action()->save(), QStringList({"1", "4", "7"}));
}

void tst_OvSvgSubsetWriter::hiddenItemsAreNotWritten()
{
    OvGraphicsScene *scene = newScene();
    const QPolygonF triangle({{0, 0}, {10, 0}, {10, 10}});
    addStroke(scene, {triangle}, Qt::black, Qt::white, Qt::black)->hide();
    addStroke(scene, {triangle}, Qt::black, Qt::white, Qt::black);
    // The eraser circles and pointer dots of the scene are items too.
    QVERIFY(scene->items().size() > 4);
    QDomDocument dom;
    QVERIFY(dom.setContent(save(scene)));
    QCOMPARE(dom.documentElement().elementsByTagName("polygon").size(), 1);
    // The background, the one visible polygon and the teacher guide. Any other item that got into
    // the page would raise the count.
    QCOMPARE(dom.documentElement().childNodes().size(), 3);
}

void tst_OvSvgSubsetWriter::pageDataOfTitlePageAndOtherPages()
{
    // Static because the registry belongs to the process and goes on using these providers after
    // this test has returned.
    static TestPageData resources("resourcesGuide");
    static TestPageData guide("teacherGuide");
    // Registered in the other order: the writer asks the guide first.
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist("resourcesGuide", &resources));
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist("teacherGuide", &guide));
    // The providers hold the notes of the board's document.
    mInk->board.document = mDocument.get();
    mDocument->addTeacherGuideFile(new sTeacherGuideFile{"Lesson plan", "teacherGuideObjects/plan.pdf"});
    mDocument->addTeacherGuideFile(new sTeacherGuideFile{"Sheet", "teacherGuideObjects/sheet.pdf"});

    // One warning for the odd record of each of the two providers.
    QTest::ignoreMessage(QtWarningMsg, "unknown type");
    QTest::ignoreMessage(QtWarningMsg, "unknown type");
    const QByteArray page = save(newScene(), 3);
    QCOMPARE(guide.askedFor, QList<int>({3}));
    QCOMPARE(resources.askedFor, QList<int>({3}));
    const int start = page.indexOf("<teacherGuide version=\"2.3.0\">");
    QVERIFY(start > 0);
    // The writer's own element and the one from the provider are both called teacherGuide. The
    // version attribute tells them apart, and the search goes on from the writer's one.
    const QByteArray inside = page.mid(start);
    QVERIFY(inside.indexOf("<teacherGuide alpha=\"2\" zeta=\"1\">") > 0);
    // The guide comes before the resources although it was registered second: the order is the
    // writer's, not the registry's.
    QVERIFY(inside.indexOf("<resourcesGuide alpha=\"2\" zeta=\"1\">") > inside.indexOf("<teacherGuide alpha"));
    QVERIFY(!inside.contains("odd"));
    QVERIFY(!inside.contains("<file"));

    const QByteArray title = save(newScene(), 0);
    // Still one call, the one for page 3: on the title page the list of files takes the place of
    // the notes.
    QCOMPARE(guide.askedFor.size(), 1);
    QDomDocument dom;
    QVERIFY(dom.setContent(title));
    const QDomNodeList files = dom.documentElement().firstChildElement("teacherGuide").elementsByTagName("file");
    QCOMPARE(files.size(), 2);
    QCOMPARE(files.at(1).toElement().attribute("path"), QString("teacherGuideObjects/sheet.pdf"));
    QCOMPARE(files.at(1).toElement().attribute("title"), QString("Sheet"));
    QCOMPARE(attributeNames(title, "file"), QStringList({"path", "title"}));

    // Without the title page, scene 0 is the first lesson page (page001.svg):
    // its notes are asked for and no title-page files are written there.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", false);
    QTest::ignoreMessage(QtWarningMsg, "unknown type");
    QTest::ignoreMessage(QtWarningMsg, "unknown type");
    const bool saved = OvSvgSubsetAdaptor::persistScene(mDocument.get(), newScene(), 0);
    // Put back before anything is checked, because a failing check leaves the function at once and
    // the tests after it would run without a title page.
    OvSettings::settings()->setValue("DockPalette/TeacherGuideActivatePageZero", true);
    QVERIFY(saved);
    // The provider is given the index of the scene, 0, although the file is called page001.svg.
    QCOMPARE(guide.askedFor, QList<int>({3, 0}));
    const QByteArray lesson = readAll(mDocument->persistencePath() + "/page001.svg");
    QVERIFY(lesson.contains("<teacherGuide alpha=\"2\" zeta=\"1\">"));
    QVERIFY(!lesson.contains("<file"));

    // A page of a document the board does not show gets none of the notes.
    OvDocumentProxy other(mDir.filePath("other_document"));
    QVERIFY(QDir().mkpath(other.persistencePath()));
    // Owned here and declared after the document it belongs to, so it is destroyed first.
    std::unique_ptr<OvGraphicsScene> otherScene(new OvGraphicsScene(&other, false));
    QVERIFY(OvSvgSubsetAdaptor::persistScene(&other, otherScene.get(), 3));
    // The environment outlives this test but the document does not, so the board must not keep
    // pointing at it.
    mInk->board.document = nullptr;
    // Neither list has grown since the last write, so the providers were not asked for a document
    // that is not on the board.
    QCOMPARE(guide.askedFor, QList<int>({3, 0}));
    QCOMPARE(resources.askedFor, QList<int>({3, 0}));
    QVERIFY(readAll(other.persistencePath() + "/page003.svg").contains("<teacherGuide version=\"2.3.0\"/>"));
}

void tst_OvSvgSubsetWriter::unbalancedPageDataStaysInsideTheTeacherGuide()
{
    // The registry is the process's: this provider is asked from here on.
    static UnbalancedPageData unbalanced;
    QVERIFY(OvSvgSubsetAdaptor::addElementToPersist("unbalancedGuide", &unbalanced));
    // Only the two names the page format knows are asked.
    QDomDocument dom;
    QVERIFY(dom.setContent(save(newScene(), 2)));
    QCOMPARE(dom.documentElement().lastChildElement().tagName(), QString("teacherGuide"));
}

void tst_OvSvgSubsetWriter::strokesRoundTrip_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QTransform>("transform");
    QTest::newRow("light page") << false << QTransform();
    // Moved and turned at once, so the test would notice if the two were put together in the wrong
    // order.
    QTest::newRow("dark page, moved and turned") << true << QTransform().translate(30.5, -12).rotate(90);
}

void tst_OvSvgSubsetWriter::strokesRoundTrip()
{
    QFETCH(bool, dark);
    QFETCH(QTransform, transform);
    OvGraphicsScene *scene = newScene();
    scene->setBackground(dark, OvPageBackground::Crossed);
    const QList<QColor> colors = {QColor(255, 0, 0), QColor(0, 0, 255, 128), QColor(18, 52, 86)};
    for (int i = 0; i < 6; ++i) {
        QList<QPolygonF> polygons;
        // The groups get one, two and three polygons in turn. The coordinates need at most five
        // significant digits, for example 105.75 and 49.125, so they pass through the text
        // unchanged and can be compared exactly.
        for (int p = 0; p <= i % 3; ++p)
            polygons.append(QPolygonF(QVector<QPointF>{{0.25 * i, 1.5 * p}, {100.75 + i, -20.5}, {-3, 47.125 + p}}));
        QColor color = colors.at(i % 3);
        // The colour for dark pages differs from the one for light pages, so mixing up the two
        // shows in the comparisons below.
        QColor onDark = QColor(255 - color.red(), 255, 255 - color.blue(), color.alpha());
        OvGraphicsStrokesGroup *group = addStroke(scene, polygons, color, onDark, color);
        group->setTransform(transform);
    }
    // Taken before saving, from the scene that stays in memory, as the standard for what is read
    // back.
    const QList<OvGraphicsStrokesGroup *> saved = strokesGroupsOf(scene);
    QVERIFY(!save(scene).isEmpty());

    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(read);
    QCOMPARE(read->uuid(), scene->uuid());
    QCOMPARE(read->isDarkBackground(), dark);
    QCOMPARE(read->backgroundStyle(), 1);
    const QList<OvGraphicsStrokesGroup *> loaded = strokesGroupsOf(read.get());
    QCOMPARE(loaded.size(), saved.size());
    for (int i = 0; i < saved.size(); ++i) {
        QCOMPARE(loaded.at(i)->uuid(), saved.at(i)->uuid());
        const QList<OvGraphicsPolygonItem *> before = polygonsOf(saved.at(i));
        const QList<OvGraphicsPolygonItem *> after = polygonsOf(loaded.at(i));
        QCOMPARE(after.size(), before.size());
        for (int p = 0; p < before.size(); ++p) {
            QCOMPARE(after.at(p)->polygon(), before.at(p)->polygon());
            // Compared in scene coordinates, because the transform sits on the group before saving
            // but is written on the polygons.
            QCOMPARE(after.at(p)->sceneTransform(), before.at(p)->sceneTransform());
            // Colours are stored with eight bits a channel.
            QCOMPARE(after.at(p)->brush().color().rgba(), before.at(p)->brush().color().rgba());
            QCOMPARE(after.at(p)->colorOnDarkBackground().rgba(), before.at(p)->colorOnDarkBackground().rgba());
            QCOMPARE(after.at(p)->colorOnLightBackground().rgba(), before.at(p)->colorOnLightBackground().rgba());
            // All polygons of a group share one stroke object after reading, not merely equal
            // ones.
            QCOMPARE(after.at(p)->stroke(), after.first()->stroke());
        }
    }
    // Saved again, the page is the same file apart from the polygons' own uuids.
    const QByteArray first = readAll(mDocument->persistencePath() + "/page001.svg");
    read->setModified(true);
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), read.get(), 1));
    // Matches only a uuid directly in front of ov:parent, so the uuids of page and groups are
    // still compared and have to survive the reading.
    const QRegularExpression polygonUuid(" ov:uuid=\"[^\"]*\" ov:parent");
    QCOMPARE(QString::fromUtf8(readAll(mDocument->persistencePath() + "/page001.svg")).replace(polygonUuid, ""),
             QString::fromUtf8(first).replace(polygonUuid, ""));
}

void tst_OvSvgSubsetWriter::looseStrokesRoundTripWithTheirWidths()
{
    OvGraphicsScene *scene = newScene();
    // Equal widths are written as one polyline and unlike widths as separate lines, so the two
    // strokes cover both elements.
    const QList<QList<qreal>> strokes = {{2.5, 2.5, 2.5, 2.5}, {1, 4, 9}};
    for (const QList<qreal> &widths : strokes) {
        auto *stroke = new OvGraphicsStroke();
        for (int i = 0; i < widths.size(); ++i) {
            auto *polygon = new OvGraphicsPolygonItem(QLineF(10 * i, 5 * widths.at(0), 10 * i + 10, 7), widths.at(i));
            polygon->setColor(QColor(0, 128, 0, 128));
            polygon->setColorOnDarkBackground(QColor(0, 255, 0, 128));
            polygon->setColorOnLightBackground(QColor(0, 128, 0, 128));
            polygon->setStroke(stroke);
            // The first stroke was moved on the page.
            if (widths.size() == 4)
                polygon->setPos(-40, 25.5);
            scene->addItem(polygon, true);
        }
    }
    QVERIFY(!save(scene).isEmpty());
    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(read);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(read.get());
    QCOMPARE(groups.size(), 2);
    QList<QList<qreal>> widths;
    for (OvGraphicsStrokesGroup *group : groups) {
        QList<qreal> groupWidths;
        for (OvGraphicsPolygonItem *polygon : polygonsOf(group)) {
            QVERIFY(polygon->hasNominalWidth());
            QCOMPARE(polygon->stroke(), polygonsOf(group).first()->stroke());
            QCOMPARE(polygon->brush().color().rgba(), qRgba(0, 128, 0, 128));
            QCOMPARE(polygon->colorOnDarkBackground().rgba(), qRgba(0, 255, 0, 128));
            // The number of polygons tells which stroke this is: the moved one has four, the other
            // three.
            QCOMPARE(polygon->sceneTransform(), polygonsOf(group).size() == 4 ? QTransform::fromTranslate(-40, 25.5)
                                                                             : QTransform());
            groupWidths.append(polygon->nominalWidth());
        }
        widths.append(groupWidths);
    }
    // Puts the longer stroke first, as in the list above, so the comparison does not depend on the
    // order in which the groups come.
    std::sort(widths.begin(), widths.end(), [](const QList<qreal> &a, const QList<qreal> &b) { return a.size() > b.size(); });
    QCOMPARE(widths, strokes);
}

void tst_OvSvgSubsetWriter::drawnInkRoundTrips_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<bool>("dark");
    QTest::newRow("pen, light page") << int(OvStylusTool::Pen) << false;
    QTest::newRow("marker, dark page") << int(OvStylusTool::Marker) << true;
    QTest::newRow("line") << int(OvStylusTool::Line) << false;
}

void tst_OvSvgSubsetWriter::drawnInkRoundTrips()
{
    QFETCH(int, tool);
    QFETCH(bool, dark);
    // The environment is shared by the rows, so what the row before left in it is cleared before
    // the tool of this one is chosen.
    mInk->reset();
    OvTestEnvironment::setTool(0, tool);
    OvGraphicsScene *scene = newScene();
    scene->setBackground(dark, OvPageBackground::Plain);
    for (int stroke = 0; stroke < 3; ++stroke) {
        // Each stroke is a press, seven moves along a curve and a release, while the pressure
        // falls from 1.0 to 0.65. Step 2 of the first stroke is at (-84.6, 12.4). The changing
        // pressure gives the ink varying widths.
        QVERIFY(scene->inputDevicePress(QPointF(-100 + 40 * stroke, 10.3 * stroke), true, 0, 1.0));
        for (int step = 1; step < 8; ++step)
            scene->inputDeviceMove(QPointF(-100 + 40 * stroke + 7.7 * step, 10.3 * stroke + 3.1 * step * step),
                                   1.0 - 0.05 * step, 0, 0);
        QVERIFY(scene->inputDeviceRelease(0, 0));
    }
    const QList<OvGraphicsStrokesGroup *> drawn = strokesGroupsOf(scene);
    // One group for each press and release; without this check, strokes that were never drawn
    // would make the loops below pass without comparing anything.
    QCOMPARE(drawn.size(), 3);
    QVERIFY(!save(scene).isEmpty());
    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(read);
    const QList<OvGraphicsStrokesGroup *> loaded = strokesGroupsOf(read.get());
    QCOMPARE(loaded.size(), drawn.size());
    for (int i = 0; i < drawn.size(); ++i) {
        QCOMPARE(loaded.at(i)->uuid(), drawn.at(i)->uuid());
        const QList<OvGraphicsPolygonItem *> before = polygonsOf(drawn.at(i));
        const QList<OvGraphicsPolygonItem *> after = polygonsOf(loaded.at(i));
        QCOMPARE(after.size(), before.size());
        for (int p = 0; p < before.size(); ++p) {
            QVector<QPointF> points = before.at(p)->mapToScene(before.at(p)->polygon());
            // The writer leaves out a point equal to the one before it, so the drawn outline has
            // to lose these too before sizes and points can be compared.
            OvGeometryUtils::removeConsecutiveDuplicates(points);
            // Taken in scene coordinates on both sides, so it does not matter which item carries
            // the transform. With six significant digits a coordinate near 100 keeps three
            // decimals, which is an error of at most 0.0005 and well within the bound of 0.01.
            const QPolygonF back = after.at(p)->mapToScene(after.at(p)->polygon());
            QCOMPARE(back.size(), points.size());
            // Points are stored with six significant digits.
            for (int k = 0; k < points.size(); ++k)
                QVERIFY(QLineF(back.at(k), points.at(k)).length() < 0.01);
            QCOMPARE(after.at(p)->brush().color().rgba(), before.at(p)->brush().color().rgba());
            QCOMPARE(after.at(p)->colorOnDarkBackground().rgba(), before.at(p)->colorOnDarkBackground().rgba());
            QCOMPARE(after.at(p)->colorOnLightBackground().rgba(), before.at(p)->colorOnLightBackground().rgba());
        }
    }
}

void tst_OvSvgSubsetWriter::drawnPageIsWrittenAgainByteForByte()
{
    // Pen and marker ink of varying pressure and a turned, scaled stroke as
    // drawn, and the same page as an earlier reader and writer read and wrote
    // it again (the repeated points of the drawn polygons left out): today's
    // give the same bytes, numbers, attribute order and spacing alike.
    const QByteArray expected = readAll(OV_TEST_DATA "/drawn-ink-page-written-again.svg");
    QVERIFY(expected.contains("<polygon"));
    // The page goes in under the name that scene 1 has, so loadScene finds it and save later
    // replaces it.
    QVERIFY(QFile::copy(OV_TEST_DATA "/drawn-ink-page.svg", mDocument->persistencePath() + "/page001.svg"));
    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(scene);
    QCOMPARE(strokesGroupsOf(scene.get()).size(), 5);
    scene->setModified(true);
    const QByteArray written = save(scene.get(), 1);
    QVERIFY(!written.isEmpty());
    // Reading gives polygons new uuids, so these are left out on both sides. All the rest has to
    // agree to the byte.
    QCOMPARE(withoutPolygonUuids(written), withoutPolygonUuids(expected));
}

void tst_OvSvgSubsetWriter::manyStrokesAreWrittenTheSameByThreads()
{
    // Enough strokes held as data for runs of several pieces, among a text,
    // a stroke with an action, a hidden one, a translucent one and a moved
    // one: the threads that format long runs write what the calling thread
    // alone writes, and the page reads back as it was.
    OvGraphicsScene *scene = newScene();
    // Counts the polygons that should be in the file, so those of the hidden stroke are not added.
    int polygonCount = 0;
    for (int s = 0; s < 300; ++s) {
        QList<QPolygonF> polygons;
        // Between 45 and 51 polygons a stroke, 14397 in all. Stroke 250 is hidden and has 50 of
        // them, which leaves 14347 to be written.
        for (int p = 0; p < 45 + s % 7; ++p) {
            const QPointF at(s * 1.37 + p * 2.9, s * 0.61 - p * 1.3);
            polygons.append(QPolygonF({at, at + QPointF(3.1, 0.2), at + QPointF(2.4, 2.7), at + QPointF(0.1, 1.9)}));
        }
        // Each eleventh stroke is translucent and so gets outline attributes, which make its
        // elements longer than the others.
        const QColor color = s % 11 == 0 ? QColor(255, 0, 0, 120) : QColor::fromHsv(s % 360, 200, 180);
        OvGraphicsStrokesGroup *group = addStroke(scene, polygons, color, Qt::white, color);
        if (s == 200)
            group->setPos(s, -s / 2.0);
        if (s == 150)
            group->delegate()->setAction(new OvGraphicsItemMoveToPageAction(2, 3));
        if (s == 250)
            group->setVisible(false);
        else
            polygonCount += polygons.size();
        // The text lies between strokes 100 and 101 and so breaks up the run. Its angle brackets
        // would spoil the page if they were not escaped.
        if (s == 100) {
            auto *text = new OvGraphicsTextItem;
            scene->addItem(text, true);
            text->setPlainText(QStringLiteral("between <the> strokes"));
        }
    }
    QVERIFY(!save(scene).isEmpty());
    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(read);
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(read.get());
    // The 300 strokes without the hidden one.
    QCOMPARE(groups.size(), 299);
    // The moved stroke carries a transform on its polygons: it is read into
    // items, which end a run of strokes held as data as well.
    const int heldAsData = heldAsDataCount(groups);
    // One less than the groups, for the stroke that was moved.
    QCOMPARE(heldAsData, 298);

    read->setModified(true);
    // With the largest number no run is long enough for threads, so the calling thread writes
    // alone; with 0 a run of any length goes to them. The setting is static and outlasts the test,
    // which is why it is put back to the largest number afterwards.
    OvPolygonElementRun::setThreadedPolygons(std::numeric_limits<int>::max());
    const QByteArray alone = save(read.get());
    read->setModified(true);
    OvPolygonElementRun::setThreadedPolygons(0);
    const QByteArray byThreads = save(read.get());
    OvPolygonElementRun::setThreadedPolygons(std::numeric_limits<int>::max());
    QVERIFY(!alone.isEmpty());
    QCOMPARE(byThreads.size(), alone.size());
    QVERIFY(byThreads == alone);

    // Equal texts could both be broken in the same way, so the result is parsed and its polygons
    // are counted as well.
    QDomDocument dom;
    QVERIFY(dom.setContent(byThreads, true));
    QCOMPARE(dom.documentElement().elementsByTagName("polygon").size(), polygonCount);
    // The file now on disk is the one written by the threads.
    std::unique_ptr<OvGraphicsScene> again(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(again);
    QCOMPARE(strokesGroupsOf(again.get()).size(), groups.size());
    again->setModified(true);
    QCOMPARE(withoutPolygonUuids(save(again.get())), withoutPolygonUuids(alone));
}

void tst_OvSvgSubsetWriter::oneLongStrokeGoesToThePageInPieces()
{
    // A page may hold all its polygons in one strokes group (a file that
    // names one parent for them all): their text goes to the page a piece at
    // a time, never whole in memory, by threads the same as alone.
    constexpr int count = 40000;
    OvPackedPolygons polygons;
    for (int i = 0; i < count; ++i) {
        const QPointF at(i * 0.37, i * 0.11);
        const QPointF points[] = {at, at + QPointF(3.1, 0.2), at + QPointF(2.4, 2.7)};
        // The uuids are random, but the same packed polygons are written both times, so the two
        // texts can still be compared byte for byte.
        polygons.append(points, 3, {QColor(20, 30, 40), Qt::white, Qt::black}, QUuid::createUuid());
    }
    qint64 largestAlone = 0;
    qint64 largestByThreads = 0;
    OvPolygonElementRun::setThreadedPolygons(std::numeric_limits<int>::max());
    // Returns the whole text and reports through its second argument the largest piece that went
    // out at once.
    const QByteArray alone = OvPageTest::writtenAsOneGroup(polygons, largestAlone);
    OvPolygonElementRun::setThreadedPolygons(0);
    const QByteArray byThreads = OvPageTest::writtenAsOneGroup(polygons, largestByThreads);
    OvPolygonElementRun::setThreadedPolygons(std::numeric_limits<int>::max());
    QVERIFY(byThreads == alone);

    QXmlStreamReader reader(alone);
    int elements = 0;
    while (!reader.atEnd()) {
        // The name is compared without a prefix or namespace, which is enough to count the
        // elements.
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("polygon"))
            ++elements;
    }
    // The loop ends on an error just as at the end of the text, so the error has to be asked for
    // before the count means anything.
    QVERIFY2(!reader.hasError(), qPrintable(reader.errorString()));
    QCOMPARE(elements, count);
    const qint64 piece = 4 * 1024 * 1024;
    // The text is over 12 MiB, more than 314 bytes for each of the 40000 polygons. Only because it
    // is that long does the 4 MiB bound on a piece show that it was divided.
    QVERIFY(alone.size() > 3 * piece);
    QVERIFY2(largestAlone < piece, QByteArray::number(largestAlone));
    QVERIFY2(largestByThreads < piece, QByteArray::number(largestByThreads));
}

void tst_OvSvgSubsetWriter::readStrokesWriteTheSameOnceTheirPolygonsAreItems()
{
    // The strokes of a read page hold their polygons as data until something
    // takes them one by one; the page comes out the same either way, the
    // uuids its polygons got when they were read among it.
    QVERIFY(QFile::copy(OV_TEST_DATA "/drawn-ink-page.svg", mDocument->persistencePath() + "/page001.svg"));
    std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(scene);
    // The pointers are used again after makeStrokePolygonItems, so this relies on the groups
    // staying the same objects when their polygons become items.
    const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
    QCOMPARE(groups.size(), 5);
    const int heldAsData = heldAsDataCount(groups);
    // The turned, scaled stroke carries a transform on its polygons: it is read into items.
    QCOMPARE(heldAsData, 4);
    scene->setModified(true);
    // Written while the polygons are still data. Counting and listing the groups before this must
    // not have turned them into items, as the check on heldAsData shows.
    const QByteArray asData = save(scene.get(), 1);
    QVERIFY(asData.contains("<polygon"));
    scene->makeStrokePolygonItems();
    for (OvGraphicsStrokesGroup *group : groups)
        QVERIFY(!group->holdsPolygonData());
    scene->setModified(true);
    // No uuids are left out here: it is the same scene written twice, so each polygon item must
    // have taken over the uuid it had as data.
    QCOMPARE(save(scene.get(), 1), asData);
}

void tst_OvSvgSubsetWriter::workOnReadStrokesWritesWhatWorkOnTheirItemsWrites_data()
{
    // The word picks a branch in the test. One that no branch knows would leave the page as it was
    // read, and the row would pass without doing any work.
    QTest::addColumn<QString>("work");
    QTest::newRow("moved, turned and resized") << "transform";
    QTest::newRow("dark page") << "dark";
    QTest::newRow("dark page and back") << "dark and light";
    QTest::newRow("grouped") << "group";
    QTest::newRow("grouped and ungrouped") << "ungroup";
    QTest::newRow("brought to the top") << "raise";
    QTest::newRow("sent to the bottom") << "lower";
    QTest::newRow("copied onto the page") << "copy";
    QTest::newRow("page duplicated") << "duplicate";
}

void tst_OvSvgSubsetWriter::workOnReadStrokesWritesWhatWorkOnTheirItemsWrites()
{
    // The same page twice, its strokes held as data and made items at once:
    // the same work on either draws and writes the same page, which is
    // written the same again once opened.
    QFETCH(QString, work);
    const QString pagePath = mDocument->persistencePath() + "/page001.svg";
    // Index 0 is for the page whose strokes stay data until the work touches them, index 1 for the
    // one whose polygons are made items first.
    QByteArray written[2];
    QImage pictures[2];
    for (int asItems = 0; asItems < 2; ++asItems) {
        // QFile::copy does not replace an existing file, and the first pass leaves its own result
        // under this name.
        QFile::remove(pagePath);
        QVERIFY(QFile::copy(OV_TEST_DATA "/drawn-ink-page.svg", pagePath));
        std::unique_ptr<OvGraphicsScene> scene(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
        QVERIFY(scene);
        if (asItems)
            scene->makeStrokePolygonItems();
        const QList<OvGraphicsStrokesGroup *> groups = strokesGroupsOf(scene.get());
        QCOMPARE(groups.size(), 5);
        std::unique_ptr<OvGraphicsScene> duplicate;
        // The scene that is drawn and saved at the end. It is the read one except when the page is
        // duplicated.
        OvGraphicsScene *page = scene.get();
        if (work == "transform") {
            for (OvGraphicsStrokesGroup *group : groups)
                group->setTransform(QTransform().translate(30, -20).rotate(25).scale(1.5, 0.8), true);
        } else if (work.startsWith("dark")) {
            // Passes the style the page already has, so that only the darkness changes. Both rows
            // whose word begins with "dark" come through here.
            scene->setBackground(true, OvPageBackground(scene->backgroundStyle()));
            if (work == "dark and light")
                scene->setBackground(false, OvPageBackground(scene->backgroundStyle()));
        } else if (work == "group" || work == "ungroup") {
            // Three of the five strokes go into the group, so the page holds grouped and loose
            // strokes side by side.
            OvGraphicsGroupContainerItem *container = scene->createGroup({groups.at(0), groups.at(1), groups.at(2)});
            QVERIFY(container);
            // Turned before it is dissolved, so ungrouping has to hand the transform on to the
            // strokes for the page to look the same.
            container->setTransform(QTransform().translate(12, 7).rotate(-10));
            if (work == "ungroup")
                container->dissolve(false);
        } else if (work == "raise") {
            scene->changeZLevelTo(groups.first(), OvZLayerMove::MoveToTop);
        } else if (work == "lower") {
            scene->changeZLevelTo(groups.last(), OvZLayerMove::MoveToBottom);
        } else if (work == "copy") {
            // The cast gives null when the copy is not a graphics item, which the next check
            // catches before the copy is used.
            auto *copy = dynamic_cast<QGraphicsItem *>(groups.first()->deepCopy());
            QVERIFY(copy);
            scene->addItem(copy, true);
            copy->setPos(40, 40);
        } else if (work == "duplicate") {
            // The duplicate is owned outside this branch because the drawing and saving below
            // still use it.
            duplicate.reset(scene->duplicateScene());
            page = duplicate.get();
        }
        pictures[asItems] = QImage(400, 300, QImage::Format_ARGB32);
        // The pixels of a new QImage are not initialised, and what the page does not cover would
        // otherwise differ from one picture to the other by chance.
        pictures[asItems].fill(Qt::transparent);
        {
            // The inner block ends the painter, and with it all drawing, before the picture is
            // used again.
            QPainter painter(&pictures[asItems]);
            // A null target rectangle stands for the whole image, so the bounding box of the items
            // is scaled into 400 by 300. A difference in that box alone would therefore show in
            // the picture too.
            page->render(&painter, QRectF(), page->itemsBoundingRect());
        }
        page->setModified(true);
        // Reading, copying and grouping make new uuids on each pass, so the two results can only
        // be compared without them.
        written[asItems] = withoutUuids(save(page, 1));
        QVERIFY(written[asItems].contains("<polygon"));
        std::unique_ptr<OvGraphicsScene> reopened(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
        QVERIFY(reopened);
        reopened->setModified(true);
        // Saving what was just written and reopened must change nothing. This overwrites the page,
        // which the next pass removes.
        QCOMPARE(withoutUuids(save(reopened.get(), 1)), written[asItems]);
    }
    QCOMPARE(written[0], written[1]);
    QCOMPARE(pictures[0], pictures[1]);
}

void tst_OvSvgSubsetWriter::lineAndPolylineComeBackAsPolygons()
{
    const QString path = mDocument->persistencePath() + "/page001.svg";
    // Three points make two segments, and the element has no parent and no uuid, so the reader has
    // to make up what joins them.
    QVERIFY(writeAll(path, pageFile("ov:version=\"4.7.0\"",
                                    "<g><polyline points=\"0,0 10,0 20,0 \" stroke-width=\"2.00\" stroke=\"#ff0000\"/></g>")));
    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(read);
    read->setModified(true);
    QDomDocument dom;
    QVERIFY(dom.setContent(save(read.get()), true));
    const QDomNodeList polygons = dom.documentElement().elementsByTagName("polygon");
    QCOMPARE(polygons.size(), 2);
    const QString parent = polygons.at(0).toElement().attributeNS(OvDocumentProxy::documentNamespaceUri, "parent");
    QVERIFY(!parent.isEmpty());
    // Both segments got the same parent on reading, so they stay one stroke in the new form.
    QCOMPARE(polygons.at(1).toElement().attributeNS(OvDocumentProxy::documentNamespaceUri, "parent"), parent);
    QVERIFY(dom.documentElement().elementsByTagName("polyline").isEmpty());
}

void tst_OvSvgSubsetWriter::outsideToolsAcceptThePage()
{
    const QString xmllint = tool("xmllint");
    const QString rsvg = tool("rsvg-convert");
    // A tool that is not installed fails the test with its name; it does not skip it.
    QVERIFY2(!xmllint.isEmpty(), "xmllint (libxml2-utils) is needed");
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert (librsvg2-bin) is needed");
    OvGraphicsScene *scene = newScene();
    // A red square around the page centre, a translucent blue band below it.
    addStroke(scene, {QPolygonF(QVector<QPointF>{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}})}, QColor(255, 0, 0), Qt::red, Qt::red);
    addStroke(scene, {QPolygonF(QVector<QPointF>{{-100, 100}, {100, 100}, {100, 140}, {-100, 140}})}, QColor(0, 0, 255, 128), Qt::blue,
              Qt::blue);
    // The title holds an ampersand and angle brackets and the path holds quotes, all of which need
    // escaping in an attribute.
    mDocument->addTeacherGuideFile(new sTeacherGuideFile{"A & B <c>", "teacherGuideObjects/\"x\".pdf"});
    // Index 0 is the title page, the one that lists the files of the guide.
    QVERIFY(!save(scene, 0).isEmpty());
    const QString path = mDocument->persistencePath() + "/page000.svg";
    QVERIFY(!runTool(xmllint, {"--noout", path}).isNull());

    const QString png = mDir.filePath("page.png");
    QVERIFY(!runTool(rsvg, {path, "-o", png}).isNull());
    QImage image(png);
    QVERIFY(!image.isNull());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel for each unit of the view box, which is the screen with 50 added on each side. The
    // offsets below can therefore be given in page units.
    QCOMPARE(image.size(), QSize(screen.width() + 100, screen.height() + 100));
    // Page point (0, 0) lies at the view box's centre.
    const QPoint centre(image.width() / 2, image.height() / 2);
    QCOMPARE(QColor(image.pixel(centre)), QColor(255, 0, 0));
    // Page point (0, 120) lies in the band between 100 and 140. Half-covering blue over white
    // leaves about 127 of 255 in red and green. The next point, (60, 0), lies outside both shapes
    // and shows the white background.
    QCOMPARE(QColor(image.pixel(centre + QPoint(0, 120))).rgb(), QColor(127, 127, 255).rgb());
    QCOMPARE(QColor(image.pixel(centre + QPoint(60, 0))), QColor(Qt::white));
}

void tst_OvSvgSubsetWriter::failedWriteKeepsTheOldFile_data()
{
    // Names the obstacle to set up: a folder in the place of the page, a limit on file size from
    // the start or after 9 MiB, or a plain file in the place of the document's folder.
    QTest::addColumn<QString>("how");
    QTest::newRow("page name is a folder") << "folder";
    QTest::newRow("disk full") << "limit";
    QTest::newRow("disk full partway through a large page") << "partway";
    QTest::newRow("document folder is a file") << "file";
}

void tst_OvSvgSubsetWriter::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, how);
    OvGraphicsScene *scene = newScene();
    addStroke(scene, {QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}})}, Qt::black, Qt::white, Qt::black);
    // A page of many megabytes fills the disk after a good part of it went
    // into the file aside.
    constexpr rlim_t partwayBytes = 9 << 20;
    if (how == "partway") {
        QPolygonF outline;
        // With 80 strokes of this outline the page has 800000 points.
        for (int i = 0; i < 10000; ++i)
            outline << QPointF(i * 0.123457, 100 + (i % 97) * 1.23457);
        for (int stroke = 0; stroke < 80; ++stroke)
            addStroke(scene, {outline.translated(stroke, stroke)}, Qt::black, Qt::white, Qt::black);
    }
    const QString path = mDocument->persistencePath() + "/page001.svg";
    // The content that has to be there unchanged after the write has failed.
    const QByteArray old = pageFile("ov:version=\"4.7.0\"", "<polygon points=\"1,1 2,2 \"/>");
    if (how == "folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (how == "file") {
        // The folder has to go first, since the file below takes its name. The path of the page
        // then leads through a plain file, and nothing can be created there.
        QVERIFY(QDir(mDocument->persistencePath()).removeRecursively());
        QVERIFY(writeAll(mDocument->persistencePath(), old));
    } else {
        QVERIFY(writeAll(path, old));
    }
    const QString target = how == "file" ? mDocument->persistencePath() + "/page001.svg" : path;
    // The message has to name the page itself, in the partway case too, where the data goes into a
    // file beside it.
    QTest::ignoreMessage(QtCriticalMsg, qPrintable(QString("cannot open \"%1\" for writing ...").arg(target)));
    // Starts as true, so the check below passes only if persistScene itself reports the failure.
    bool written = true;
    {
        // The limit holds for this block only. It has to be lifted before the old file is checked
        // and the page is written again.
        std::unique_ptr<FileSizeLimit> limit(how == "limit"     ? new FileSizeLimit
                                             : how == "partway" ? new FileSizeLimit(partwayBytes)
                                                                : nullptr);
        written = OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 1);
    }
    QVERIFY(!written);
    // If the mark were cleared here, the next save would skip the page as unmodified and the
    // strokes would be lost.
    QVERIFY(scene->isModified());
    if (how == "folder")
        QVERIFY(QFileInfo(path).isDir());
    else if (how == "file")
        QCOMPARE(readAll(mDocument->persistencePath()), old);
    else
        QCOMPARE(readAll(path), old);
    // Nothing is left beside the page.
    if (how != "file")
        QCOMPARE(QDir(mDocument->persistencePath()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
                 how == "folder" ? 0 : 1);
    // The same scene, still marked modified, is written once the limit is gone. The file must be
    // over 11796480 bytes, a quarter more than the limit, which proves that the earlier write was
    // cut off partway and not at the very end.
    if (how == "partway") {
        // The page is well beyond the room the disk had.
        QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 1));
        QVERIFY(QFileInfo(path).size() > qint64(partwayBytes) * 5 / 4);
    }
}

void tst_OvSvgSubsetWriter::persistDocumentSceneKeepsAFailedPageModified()
{
    // Set before the manager is asked for, so that its repository lies in the temporary folder.
    OvSettings::settings()->setValue("App/DataDirectory", mDir.filePath("repository"));
    OvPersistenceManager *manager = OvPersistenceManager::instance();
    QVERIFY(manager);
    // Moves the document into the manager's repository, away from the folder that init made for
    // it.
    mDocument->setPersistencePath(manager->documentRepositoryPath() + "/persisted");
    QVERIFY(QDir().mkpath(mDocument->persistencePath()));
    OvGraphicsScene *scene = newScene();
    addStroke(scene, {QPolygonF(QVector<QPointF>{{0, 0}, {10, 0}, {10, 10}})}, Qt::black, Qt::white, Qt::black);
    // Something has to be selected for the later check on the empty selection to mean anything.
    scene->items().first()->setSelected(true);

    const QString path = mDocument->persistencePath() + "/page001.svg";
    // A folder under the name of the page makes the first write fail; once it is removed, the same
    // call has to succeed.
    QVERIFY(QDir().mkpath(path));
    QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^cannot open "));
    QVERIFY(!manager->persistDocumentScene(mDocument.get(), scene, 1));
    QVERIFY(scene->isModified());

    QVERIFY(QDir(path).removeRecursively());
    QVERIFY(manager->persistDocumentScene(mDocument.get(), scene, 1));
    // The manager clears the mark after a successful write, which persistScene by itself does not
    // do. After the failed attempt above the mark had to stay.
    QVERIFY(!scene->isModified());
    QVERIFY(scene->selectedItems().isEmpty());
    QVERIFY(QFileInfo::exists(mDocument->persistencePath() + "/metadata.rdf") || !mDocument->isModified());
    std::unique_ptr<OvGraphicsScene> read(manager->loadDocumentScene(mDocument.get(), 1));
    QVERIFY(read);
    QCOMPARE(strokesGroupsOf(read.get()).size(), 1);
    // The manager is one for the whole process, so it is destroyed here and does not outlive the
    // temporary folder it was set up with.
    OvPersistenceManager::destroyInstance();
}

QTEST_MAIN(tst_OvSvgSubsetWriter)
#include "tst_OvSvgSubsetWriter.moc"
