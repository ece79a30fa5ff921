/*
 * Checks how drawing tools survive the SVG page format by building a scene, writing it as page 1
 * of a temporary document and examining the bytes or the scene read back from them. Each test
 * starts from a fresh document and an empty scene made in init(); save() and load() are the common
 * route between scene and bytes. Some tests start from hand-written page text instead, to show
 * what the reader makes of bad values. Expected results come from fixed numbers, from a newly
 * built tool or from an earlier save of the same scene.
 */
#include <QtTest>

#include <QDomDocument>
#include <QGraphicsRectItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTemporaryDir>

#include "OvPageTestHelpers.h"
#include "OvStorageTestHelpers.h"
#include "app/OvSettings.h"
#include "app/OvStringUtils.h"
#include "tools/OvGraphicsAristo.h"
#include "tools/OvGraphicsCache.h"
#include "tools/OvGraphicsCompass.h"
#include "tools/OvGraphicsCurtainItem.h"
#include "tools/OvGraphicsProtractor.h"
#include "tools/OvGraphicsRuler.h"
#include "tools/OvGraphicsTriangle.h"

#include <memory>

using namespace OvPageTest;
using namespace OvStorageTest;

namespace {
// Picks items by their type number and then casts without a further check, so it suits scenes
// whose items report their real class. The list runs from the bottom of the stack to the top, and
// the scene keeps ownership of what is in it.
template <typename T>
QList<T *> itemsOf(QGraphicsScene *scene)
{
    QList<T *> found;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == T::Type)
            found.append(static_cast<T *>(item));
    }
    return found;
}

// Works only on a document parsed with namespace processing on, which is why the tests pass true
// to setContent(). If no such element exists the result is a null element, and its attributes then
// read as their defaults.
QDomElement firstElement(QDomDocument &document, const QString &name)
{
    return document.elementsByTagNameNS(OvDocumentProxy::documentNamespaceUri, name).at(0).toElement();
}

QString ov(const QDomElement &element, const QString &name)
{
    return element.attributeNS(OvDocumentProxy::documentNamespaceUri, name, QStringLiteral("<none>"));
}

// The names of the attributes of the element in their order in the text.
QStringList attributeOrder(const QByteArray &page, const QString &element)
{
    // A stream reader is used because QDom does not keep the order of attributes. The name is
    // compared without its prefix, so "curtain" finds ov:curtain, while the names returned keep
    // theirs, as in "ov:uuid". A page without the element, or one that stops parsing before it,
    // gives an empty list.
    QXmlStreamReader reader(page);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == element) {
            QStringList names;
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                names << attribute.qualifiedName().toString();
            return names;
        }
    }
    return {};
}

// The view box puts the origin in the middle of the page: 1024 wide from -512 to 512 and 768 high
// from -384 to 384, the same size init() gives the scene.
QByteArray toolPage(const QString &content)
{
    return pageFile(QStringLiteral("viewBox=\"-512 -384 1024 768\" ov:version=\"4.7.0\""), content);
}

const QUuid toolUuid = QUuid("{5e1f3a2c-1111-4222-8333-944455556666}");

// An item of no board class that gives the type number of one, as a foreign
// or damaged item may.
class MisnamedItem : public QGraphicsRectItem
{
public:
    // The number is taken as given, so the item can claim to be a ruler or a text while it is only
    // a 120 by 40 rectangle.
    explicit MisnamedItem(int itemType)
        : QGraphicsRectItem(0, 0, 120, 40)
        , mType(itemType)
    {
    }
    int type() const override { return mType; }

private:
    int mType;
};
} // namespace

// The drawing tools in the page file: every tool through a page and back,
// the elements and attributes as written, the outside tools' view of a page
// with tools, and damaged tool elements.
class tst_OvSvgSubsetTools : public QObject
{
    Q_OBJECT

private slots:
    // The environment is built once and shared by all tests; what a test changes in it is dealt
    // with by the reset in init().
    void initTestCase()
    {
        mEnvironment.reset(new OvTestEnvironment);
        QVERIFY(mDir.isValid());
    }
    void init()
    {
        // This calls the environment's own reset() through the pointer. Written with a dot it
        // would delete the environment instead, and later uses would go through a null pointer.
        mEnvironment->reset();
        // Each data row gets its own folder, so no test finds a page left by another. The row
        // "curtain nan" of damagedToolsLoad uses damagedToolsLoad_curtain_nan/doc; a test without
        // rows has an empty tag and its folder name ends in the underscore.
        mDocument.reset(new OvDocumentProxy(mDir.filePath(QString(QTest::currentTestFunction()) + "_"
                                                          + QString(QTest::currentDataTag()).replace(' ', '_') + "/doc")));
        QVERIFY(QDir().mkpath(mDocument->persistencePath()));
        mScene.reset(new OvGraphicsScene(mDocument.get(), false));
        mScene->setNominalSize(1024, 768);
    }
    // Runs after a failed test too. Both scenes were given a raw pointer to the document, so they
    // go first and the document last.
    void cleanup()
    {
        mLoaded.reset();
        mScene.reset();
        mDocument.reset();
    }

    void toolsRoundTrip_data();
    void toolsRoundTrip();
    void curtainAsWritten();
    void protractorAsWritten();
    void triangleOrientationNames();
    void cacheAsWrittenAndReconfigured();
    void aristoAndClosedToolsAreNotWritten();
    void outsideToolsAcceptThePage();
    void pagesWithoutToolsStayAsTheyWere();
    void damagedToolsLoad_data();
    void damagedToolsLoad();
    void itemsOfAnotherClassAreLeftOut_data();
    void itemsOfAnotherClassAreLeftOut();

private:
    // Every save in a test goes to the same file, whichever scene is passed, so a later save
    // replaces the earlier page on disk. The bytes returned are a copy and stay usable for
    // comparison. Failure is reported as an empty array because QVERIFY cannot return from a
    // function that gives a value; callers that need the page test for it.
    QByteArray save(OvGraphicsScene *scene)
    {
        scene->setModified(true);
        if (!OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 1))
            return QByteArray();
        return readAll(pagePath());
    }
    // Reads from the bytes given, not from the file on disk. The scene belongs to mLoaded, so a
    // second call deletes the first loaded scene and every item pointer taken from it.
    OvGraphicsScene *load(const QByteArray &page)
    {
        mLoaded.reset(OvSvgSubsetAdaptor::loadSceneFromBytes(mDocument.get(), page));
        return mLoaded.get();
    }
    // The number in the name has to match the page index 1 that save() passes to persistScene().
    QString pagePath() const { return mDocument->persistencePath() + "/page001.svg"; }
    // Puts every stored tool on the page, moved, turned and resized apart
    // from its defaults.
    void addEveryTool();

    // Members are destroyed in reverse order, so the environment declared first outlives the
    // document and the scenes.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
    std::unique_ptr<OvGraphicsScene> mLoaded;
};

void tst_OvSvgSubsetTools::addEveryTool()
{
    // The fixed id is set after the tool has been added, so nothing done while adding can replace
    // it. The loop at the end leaves this id alone because it is no longer null.
    auto *curtain = new OvGraphicsCurtainItem;
    curtain->setRect(-300, -200, 250, 120);
    curtain->setPos(20, 10);
    mScene->addToolItem(curtain);
    curtain->setUuid(toolUuid);

    auto *ruler = new OvGraphicsRuler;
    ruler->setRect(QRectF(0, 0, 640, 96));
    // Qt keeps an item's position apart from its transform, so the turn does not affect setPos()
    // and the two calls may come in either order.
    ruler->setTransform(QTransform().rotate(30));
    ruler->setPos(-100, 50);
    mScene->addToolItem(ruler);

    auto *compass = new OvGraphicsCompass;
    compass->setRect(QRectF(0, -20, 420, 48));
    compass->setPos(150, -120);
    compass->setTransform(QTransform().rotate(-45));
    mScene->addToolItem(compass);

    auto *protractor = new OvGraphicsProtractor;
    protractor->setRect(QRectF(-100, -100, 200, 200));
    protractor->setAngle(45);
    protractor->setMarkerAngle(30);
    protractor->setPos(200, 200);
    mScene->addToolItem(protractor);

    auto *triangle = new OvGraphicsTriangle;
    // TopRight is chosen because it differs from BottomLeft, the orientation an unknown name
    // gives. A lost attribute would therefore show up in the round trip.
    triangle->setRect(QRectF(-50, -40, 500, 300), OvGraphicsTriangle::TopRight);
    triangle->setTransform(QTransform().rotate(90));
    mScene->addToolItem(triangle);

    // The mask is fetched rather than created with new, since a scene has one instance of it; the
    // values set here belong to this scene's mask.
    OvGraphicsCache *cache = OvGraphicsCache::instance(mScene.get());
    cache->setMaskColor(QColor(10, 20, 30, 180));
    cache->setMaskShape(OvGraphicsCache::Square);
    cache->setShapeWidth(200);
    mScene->addToolItem(cache);

    // The casts bring six unrelated pointer types to one, which the braced list needs. The id is
    // reached through OvItem with a dynamic cast, and tools still without one get a random id, so
    // that the uuid comparison after loading has something real to compare.
    for (QGraphicsItem *tool : {static_cast<QGraphicsItem *>(curtain), static_cast<QGraphicsItem *>(ruler),
                                static_cast<QGraphicsItem *>(compass), static_cast<QGraphicsItem *>(protractor),
                                static_cast<QGraphicsItem *>(triangle), static_cast<QGraphicsItem *>(cache)}) {
        if (auto *item = dynamic_cast<OvItem *>(tool); item && item->uuid().isNull())
            item->setUuid(QUuid::createUuid());
    }
}

void tst_OvSvgSubsetTools::toolsRoundTrip_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("curtain") << int(OvGraphicsCurtainItem::Type);
    QTest::newRow("ruler") << int(OvGraphicsRuler::Type);
    QTest::newRow("compass") << int(OvGraphicsCompass::Type);
    QTest::newRow("protractor") << int(OvGraphicsProtractor::Type);
    QTest::newRow("triangle") << int(OvGraphicsTriangle::Type);
    QTest::newRow("cache") << int(OvGraphicsCache::Type);
}

// The first tool of the type the page got.
static QGraphicsItem *toolOf(QGraphicsScene *scene, int type)
{
    // Ascending order makes this the lowest item in the stack. Among items of equal z-value that
    // is the one added first, which matters when a page holds two curtains.
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == type)
            return item;
    }
    return nullptr;
}

void tst_OvSvgSubsetTools::toolsRoundTrip()
{
    QFETCH(int, type);
    // All six tools are on the page in each row, so a tool is also tested in the company of the
    // others; the row only selects which one is compared.
    addEveryTool();
    QGraphicsItem *before = toolOf(mScene.get(), type);
    QVERIFY(before);
    const QByteArray page = save(mScene.get());
    QVERIFY(!page.isEmpty());
    OvGraphicsScene *loaded = load(page);
    QVERIFY(loaded);
    QGraphicsItem *after = toolOf(loaded, type);
    QVERIFY2(after, "the tool did not come back");

    // Where it was on the page, as large as it was, and the same tool.
    // The page keeps six digits of a turned tool's matrix.
    const auto near = [](const QRectF &a, const QRectF &b) {
        // Both corners may be off by less than 0.01 scene units, which leaves room for the
        // rounding of the matrix but not for a visible shift.
        return QLineF(a.topLeft(), b.topLeft()).length() < 0.01 && QLineF(a.bottomRight(), b.bottomRight()).length() < 0.01;
    };
    QVERIFY2(near(after->sceneBoundingRect(), before->sceneBoundingRect()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(after->sceneBoundingRect().x()).arg(after->sceneBoundingRect().y())
                            .arg(after->sceneBoundingRect().width()).arg(after->sceneBoundingRect().height())));
    // Equal bounds do not prove an equal turn: a ruler turned by a further 180 degrees about its
    // centre covers the same area. Mapping a fixed square at the item's own origin exposes such a
    // difference.
    QVERIFY(near(after->mapRectToScene(QRectF(0, 0, 100, 100)), before->mapRectToScene(QRectF(0, 0, 100, 100))));
    QCOMPARE(dynamic_cast<OvItem *>(after)->uuid(), dynamic_cast<OvItem *>(before)->uuid());
    QCOMPARE(after->zValue(), before->zValue());
    // Hidden tools are not written, so one that comes back from a page has to be showing.
    QVERIFY(after->isVisible());
    QVERIFY(loaded->isTool(after));
    QCOMPARE(after->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ToolLayer));

    switch (type) {
    case OvGraphicsProtractor::Type: {
        auto *protractor = static_cast<OvGraphicsProtractor *>(after);
        // Exact comparison works here because 45 and 30 lose nothing when written with six
        // decimals.
        QCOMPARE(protractor->angle(), 45.0);
        QCOMPARE(protractor->markerAngle(), 30.0);
        // The start angle counts in sixteenths of a degree, as Qt's arc and pie drawing does: 45 *
        // 16 = 720.
        QCOMPARE(protractor->startAngle(), 720);
        break;
    }
    case OvGraphicsTriangle::Type:
        QCOMPARE(static_cast<OvGraphicsTriangle *>(after)->getOrientation(), OvGraphicsTriangle::TopRight);
        break;
    case OvGraphicsCache::Type: {
        auto *cache = static_cast<OvGraphicsCache *>(after);
        // The mask read from the page must be the scene's single instance, or code asking for the
        // instance would work on a different item than the one shown.
        QCOMPARE(cache, OvGraphicsCache::instance(loaded));
        QCOMPARE(cache->maskColor(), QColor(10, 20, 30, 180));
        QCOMPARE(cache->maskShape(), int(OvGraphicsCache::Square));
        QCOMPARE(cache->shapeWidth(), 200);
        QVERIFY(mEnvironment->board.isCacheEnabled());
        break;
    }
    // Curtain, ruler and compass have no further properties to compare here; their geometry, id
    // and layer were checked above.
    default:
        break;
    }

    // A second round changes nothing more.
    QCOMPARE(save(loaded), page);
}

void tst_OvSvgSubsetTools::curtainAsWritten()
{
    auto *curtain = new OvGraphicsCurtainItem;
    // The halves are deliberate: they show that the page keeps fractions while the curtain read
    // back is cut to whole numbers.
    curtain->setRect(10.5, 20.5, 99.5, 50);
    mScene->addToolItem(curtain);
    curtain->setUuid(toolUuid);
    const QByteArray page = save(mScene.get());
    QDomDocument document;
    QVERIFY(document.setContent(page, true));
    const QDomElement element = firstElement(document, "curtain");
    // The written position is the curtain's centre, not its corner: 10.5 + 99.5 / 2 = 60.25 and
    // 20.5 + 50 / 2 = 45.5.
    QCOMPARE(element.attribute("x"), QStringLiteral("60.25"));
    QCOMPARE(element.attribute("y"), QStringLiteral("45.5"));
    QCOMPARE(element.attribute("width"), QStringLiteral("99.5"));
    QCOMPARE(element.attribute("height"), QStringLiteral("50"));
    QCOMPARE(ov(element, "uuid"), toCanonicalUuid(toolUuid));
    QCOMPARE(attributeOrder(page, "curtain"),
             QStringList({"x", "y", "width", "height", "transform", "ov:z-value", "ov:uuid"}));
    QVERIFY(QRegularExpression("^-?\\d+\\.\\d{6}$").match(ov(element, "z-value")).hasMatch());

    OvGraphicsScene *loaded = load(page);
    const QList<OvGraphicsCurtainItem *> curtains = itemsOf<OvGraphicsCurtainItem>(loaded);
    QCOMPARE(curtains.size(), 1);
    // Going back from the centre gives 60.25 - 49.75 = 10.5 and 45.5 - 25 = 20.5. The fractions
    // are then dropped, so 10.5, 20.5 and 99.5 become 10, 20 and 99.
    QCOMPARE(curtains.first()->rect(), QRectF(10, 20, 99, 50));
    QCOMPARE(curtains.first()->uuid(), toolUuid);
}

void tst_OvSvgSubsetTools::protractorAsWritten()
{
    auto *protractor = new OvGraphicsProtractor;
    protractor->setAngle(45);
    mScene->addToolItem(protractor);
    const QByteArray page = save(mScene.get());
    QDomDocument document;
    QVERIFY(document.setContent(page, true));
    const QDomElement element = firstElement(document, "protractor");
    // Angles are written with six decimals, and the marker angle appears even when it is 0.
    QCOMPARE(ov(element, "angle"), QStringLiteral("45.000000"));
    QCOMPARE(ov(element, "marker-angle"), QStringLiteral("0.000000"));
    QCOMPARE(attributeOrder(page, "protractor"),
             QStringList({"x", "y", "width", "height", "transform", "ov:angle", "ov:marker-angle", "ov:z-value",
                          "ov:uuid"}));
    // The ellipse's rectangle, not the larger one the marker's grip needs.
    QCOMPARE(element.attribute("width").toDouble(), protractor->rect().width());
    QCOMPARE(itemsOf<OvGraphicsProtractor>(load(page)).first()->startAngle(), 720);
}

void tst_OvSvgSubsetTools::triangleOrientationNames()
{
    const QStringList names{"BottomLeft", "BottomRight", "TopLeft", "TopRight"};
    // Ties the numeric values of the enumeration to the names stored in pages, in both directions.
    // Reordering the enumerators or renaming one would change how existing pages are read.
    for (int orientation = 0; orientation < 4; ++orientation) {
        QCOMPARE(OvGraphicsTriangle::orientationName(orientation), names.at(orientation));
        QCOMPARE(int(OvGraphicsTriangle::orientationFromName(names.at(orientation))), orientation);
    }
    // A number past the last orientation gives an empty name rather than one of the four.
    QCOMPARE(OvGraphicsTriangle::orientationName(4), QString());

    auto *triangle = new OvGraphicsTriangle;
    triangle->setOrientation(OvGraphicsTriangle::TopLeft);
    mScene->addToolItem(triangle);
    QDomDocument document;
    QVERIFY(document.setContent(save(mScene.get()), true));
    QCOMPARE(firstElement(document, "triangle").attribute("orientation"), QStringLiteral("TopLeft"));

    // Compared exactly: another spelling is the first orientation.
    OvGraphicsScene *loaded =
        load(toolPage("<ov:triangle x=\"0\" y=\"0\" width=\"500\" height=\"300\" orientation=\"topleft\"/>"));
    QCOMPARE(itemsOf<OvGraphicsTriangle>(loaded).first()->getOrientation(), OvGraphicsTriangle::BottomLeft);
}

void tst_OvSvgSubsetTools::cacheAsWrittenAndReconfigured()
{
    OvGraphicsCache *cache = OvGraphicsCache::instance(mScene.get());
    cache->setMaskColor(QColor(0, 0, 0, 180));
    cache->setMaskShape(1);
    cache->setShapeWidth(200);
    mScene->addToolItem(cache);
    const QByteArray page = save(mScene.get());
    QDomDocument document;
    QVERIFY(document.setContent(page, true));
    const QDomElement element = firstElement(document, "cache");
    // Unlike the curtain and the protractor, the mask has no transform attribute. Colour channels,
    // shape and size are plain attributes without the ov: prefix.
    QCOMPARE(attributeOrder(page, "cache"),
             QStringList({"x", "y", "width", "height", "colorR", "colorG", "colorB", "colorA", "shape", "shapeSize",
                          "ov:z-value", "ov:uuid"}));
    QCOMPARE(element.attribute("colorR"), QStringLiteral("0"));
    QCOMPARE(element.attribute("colorA"), QStringLiteral("180"));
    QCOMPARE(element.attribute("shape"), QStringLiteral("1"));
    QCOMPARE(element.attribute("shapeSize"), QStringLiteral("200"));

    // A second mask element sets up the page's one mask again.
    OvGraphicsScene *loaded = load(toolPage(
        "<ov:cache colorR=\"0\" colorG=\"0\" colorB=\"0\" colorA=\"180\" shape=\"1\" shapeSize=\"200\"/>"
        "<ov:cache colorR=\"255\" colorG=\"0\" colorB=\"0\" colorA=\"90\" shape=\"0\" shapeSize=\"40\"/>"));
    const QList<OvGraphicsCache *> masks = itemsOf<OvGraphicsCache>(loaded);
    // Every value differs between the two elements, so the checks below show that the later one
    // wins completely and that no second mask is left in the scene.
    QCOMPARE(masks.size(), 1);
    QCOMPARE(masks.first(), OvGraphicsCache::instance(loaded));
    QCOMPARE(masks.first()->maskColor(), QColor(255, 0, 0, 90));
    QCOMPARE(masks.first()->maskShape(), 0);
    QCOMPARE(masks.first()->shapeWidth(), 40);
}

void tst_OvSvgSubsetTools::aristoAndClosedToolsAreNotWritten()
{
    auto *aristo = new OvGraphicsAristo;
    mScene->addToolItem(aristo);
    auto *closed = new OvGraphicsRuler;
    mScene->addToolItem(closed);
    // Hidden after it was added, so that adding cannot make it visible again.
    closed->hide();
    auto *shown = new OvGraphicsCompass;
    mScene->addToolItem(shown);
    const QByteArray page = save(mScene.get());
    QVERIFY(!page.contains("aristo"));
    QVERIFY(!page.contains("ov:ruler"));
    // The visible compass proves that tools were written at all. Without it, an empty result from
    // a failed save would pass the two checks above.
    QVERIFY(page.contains("ov:compass"));
}

void tst_OvSvgSubsetTools::outsideToolsAcceptThePage()
{
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    const QString rsvg = QStandardPaths::findExecutable("rsvg-convert");
    // A missing program fails the test instead of skipping it, so a machine without these packages
    // cannot report success.
    QVERIFY2(!xmllint.isEmpty(), "xmllint is needed (package libxml2-utils)");
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert is needed (package librsvg2-bin)");
    addEveryTool();
    QVERIFY(!save(mScene.get()).isEmpty());
    QProcess lint;
    // With --noout xmllint prints no document and only reports whether it could parse the page.
    // The wait of up to 30 seconds also returns false if the program could not be started.
    lint.start(xmllint, {"--noout", pagePath()});
    QVERIFY(lint.waitForFinished(30000));
    QVERIFY2(lint.exitCode() == 0, lint.readAllStandardError().constData());
    const QString output = mDocument->persistencePath() + "/rendered.png";
    QProcess render;
    render.start(rsvg, {"-o", output, pagePath()});
    QVERIFY(render.waitForFinished(30000));
    QVERIFY2(render.exitCode() == 0, render.readAllStandardError().constData());
    // An exit code of 0 does not show that there is a picture, so the PNG is read back as well.
    QVERIFY(!QImage(output).isNull());
}

// The tools add their elements and change nothing else in the page.
void tst_OvSvgSubsetTools::pagesWithoutToolsStayAsTheyWere()
{
    // The stroke gives the page some content of its own, so a change to anything but the tool
    // lines would be seen.
    addStroke(mScene.get(), {QPolygonF({QPointF(0, 0), QPointF(10, 0), QPointF(10, 10)})}, Qt::red, Qt::white,
              Qt::black);
    const QByteArray withoutTools = save(mScene.get());
    addEveryTool();
    QList<QByteArray> lines = save(mScene.get()).split('\n');
    int toolLines = 0;
    // Goes from the last line to the first, so removing a line does not shift those still to be
    // visited. The test relies on each tool element taking one line of its own.
    for (int i = lines.size() - 1; i >= 0; --i) {
        for (const char *name : {"curtain", "ruler", "compass", "protractor", "triangle", "cache"}) {
            // The space after the name makes it match as a whole word and not as the start of a
            // longer element name.
            if (lines.at(i).trimmed().startsWith(QByteArray("<ov:") + name + ' ')) {
                lines.removeAt(i);
                ++toolLines;
                // Needed after the removal: index i now refers to the following line, or to none
                // at all if the last one was removed.
                break;
            }
        }
    }
    QCOMPARE(toolLines, 6);
    QCOMPARE(lines.join('\n'), withoutTools);
}

void tst_OvSvgSubsetTools::damagedToolsLoad_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<int>("type");
    // The rectangle the tool has after reading, in item coordinates; empty
    // for the tool's own.
    QTest::addColumn<QRectF>("rect");

    // With nothing to read, position and size are all 0. A curtain has no default size to fall
    // back on, so this empty rectangle is the real expectation.
    QTest::newRow("curtain without geometry") << "<ov:curtain/>" << int(OvGraphicsCurtainItem::Type) << QRectF(0, 0, 0, 0);
    // Each nan counts as 0 and the good values stay in use: the centre y of 10 less half the
    // height of 20 gives a top of 0.
    QTest::newRow("curtain nan") << "<ov:curtain x=\"nan\" y=\"10\" width=\"nan\" height=\"20\"/>"
                                 << int(OvGraphicsCurtainItem::Type) << QRectF(0, 0, 0, 20);
    // The width is capped at 1000000 and the negative height becomes 0. As x is the centre, the
    // left edge is 0 - 1000000 / 2 = -500000.
    QTest::newRow("curtain huge") << "<ov:curtain x=\"0\" y=\"0\" width=\"1e30\" height=\"-5\"/>"
                                  << int(OvGraphicsCurtainItem::Type) << QRectF(-500000, 0, 1000000, 0);
    // One missing number discards the whole rectangle: the x and y of 5 are not kept either, and
    // the ruler has the size of a new one.
    QTest::newRow("ruler missing width") << "<ov:ruler x=\"5\" y=\"5\" height=\"96\"/>" << int(OvGraphicsRuler::Type)
                                         << QRectF();
    QTest::newRow("ruler endless") << "<ov:ruler x=\"0\" y=\"0\" width=\"1e30\" height=\"96\"/>"
                                   << int(OvGraphicsRuler::Type) << QRectF(0, 0, OvGraphicsRuler::maxLength, 96);
    // A negative length is raised to the minimum; its sign is not simply dropped, which would give
    // 800.
    QTest::newRow("ruler negative") << "<ov:ruler x=\"0\" y=\"0\" width=\"-800\" height=\"96\"/>"
                                    << int(OvGraphicsRuler::Type) << QRectF(0, 0, OvGraphicsRuler::minLength, 96);
    // A value that is not finite also discards the rectangle, even though width and height are
    // good. The 1e30 of the endless ruler is finite and is only capped.
    QTest::newRow("ruler inf") << "<ov:ruler x=\"inf\" y=\"0\" width=\"800\" height=\"96\"/>"
                               << int(OvGraphicsRuler::Type) << QRectF();
    QTest::newRow("compass narrow") << "<ov:compass x=\"0\" y=\"-20\" width=\"10\" height=\"48\"/>"
                                    << int(OvGraphicsCompass::Type) << QRectF(0, -20, OvGraphicsCompass::minWidth, 48);
    // Both sides are raised to 80.
    QTest::newRow("protractor tiny") << "<ov:protractor x=\"0\" y=\"0\" width=\"-3\" height=\"1\" ov:angle=\"nan\"/>"
                                     << int(OvGraphicsProtractor::Type) << QRectF(0, 0, 80, 80);
    QTest::newRow("protractor angle 1e30") << "<ov:protractor ov:angle=\"1e30\" ov:marker-angle=\"-1e30\"/>"
                                           << int(OvGraphicsProtractor::Type) << QRectF();
    // The triangle shares the ruler's maximum, applied to both of its sides.
    QTest::newRow("triangle endless") << "<ov:triangle x=\"0\" y=\"0\" width=\"1e30\" height=\"1e30\"/>"
                                      << int(OvGraphicsTriangle::Type)
                                      << QRectF(0, 0, OvGraphicsRuler::maxLength, OvGraphicsRuler::maxLength);
    QTest::newRow("triangle small") << "<ov:triangle x=\"0\" y=\"0\" width=\"3\" height=\"-3\" orientation=\"\"/>"
                                    << int(OvGraphicsTriangle::Type)
                                    << QRectF(0, 0, OvGraphicsTriangle::minWidth, OvGraphicsTriangle::minHeight);
    // Out-of-range integers are clamped, so 300 becomes 255 and -4 becomes 0. Text that is no
    // integer reads as 0, and that includes the alpha of 1e30, which does not become 255. The
    // colour is therefore (255, 0, 0, 0).
    QTest::newRow("cache colour 300") << "<ov:cache colorR=\"300\" colorG=\"-4\" colorB=\"x\" colorA=\"1e30\" "
                                         "shape=\"nan\" shapeSize=\"-20\"/>"
                                      << int(OvGraphicsCache::Type) << QRectF();
    QTest::newRow("cache bare") << "<ov:cache/>" << int(OvGraphicsCache::Type) << QRectF();
}

void tst_OvSvgSubsetTools::damagedToolsLoad()
{
    QFETCH(QString, element);
    QFETCH(int, type);
    QFETCH(QRectF, rect);
    // The damaged element comes first and a good curtain follows it. In the curtain rows both have
    // the same type, and toolOf() has to return the damaged one.
    OvGraphicsScene *loaded = load(toolPage(element + "<ov:curtain x=\"1\" y=\"1\" width=\"2\" height=\"2\"/>"));
    QVERIFY(loaded);
    QGraphicsItem *tool = toolOf(loaded, type);
    QVERIFY2(tool, "the tool is not on the page");
    // The element after it is read all the same.
    QVERIFY(!itemsOf<OvGraphicsCurtainItem>(loaded).isEmpty());

    QRectF read;
    switch (type) {
    case OvGraphicsCurtainItem::Type:
        read = static_cast<OvGraphicsCurtainItem *>(tool)->rect();
        break;
    case OvGraphicsRuler::Type:
        read = static_cast<OvGraphicsRuler *>(tool)->rect();
        // An empty expectation stands for the size of a newly built tool, so these rows keep
        // working when the default size changes.
        if (rect.isNull())
            rect = OvGraphicsRuler().rect();
        break;
    case OvGraphicsCompass::Type:
        read = static_cast<OvGraphicsCompass *>(tool)->rect();
        break;
    case OvGraphicsProtractor::Type: {
        auto *protractor = static_cast<OvGraphicsProtractor *>(tool);
        read = protractor->rect();
        if (rect.isNull())
            rect = OvGraphicsProtractor().rect();
        // Only the range is checked, so a full turn or more is never kept, whether the angle was
        // nan, 1e30 or -1e30.
        QVERIFY(qAbs(protractor->angle()) < 360);
        QVERIFY(qAbs(protractor->markerAngle()) < 360);
        break;
    }
    case OvGraphicsTriangle::Type:
        // The triangle is measured by its bounding rectangle, which must therefore equal the
        // stored one without any margin.
        read = tool->boundingRect();
        QCOMPARE(static_cast<OvGraphicsTriangle *>(tool)->getOrientation(), OvGraphicsTriangle::BottomLeft);
        break;
    case OvGraphicsCache::Type: {
        auto *cache = static_cast<OvGraphicsCache *>(tool);
        const QColor color = cache->maskColor();
        QVERIFY(color.isValid());
        // Tells the two mask rows apart by the text of the element. A new mask row containing
        // "300" anywhere would be held to the red expectation.
        if (element.contains("300"))
            QCOMPARE(color, QColor(255, 0, 0, 0));
        else
            QCOMPARE(color, QColor(0, 0, 0, 0));
        QCOMPARE(cache->maskShape(), 0);
        QCOMPARE(cache->shapeWidth(), 0);
        break;
    }
    }
    // The curtain needs its own condition because QRectF::isNull() is true for a size of 0 by 0,
    // which is a valid expectation for it. The mask rows leave the rectangle empty and are not
    // compared.
    if (!rect.isNull() || type == OvGraphicsCurtainItem::Type)
        QCOMPARE(read, rect);

    // Painting it finishes.
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    QStyleOptionGraphicsItem option;
    // The pixels are not looked at; what counts is that paint() returns with the values taken from
    // the damaged element.
    tool->paint(&painter, &option, nullptr);
}

void tst_OvSvgSubsetTools::itemsOfAnotherClassAreLeftOut_data()
{
    QTest::addColumn<int>("itemType");
    // The numbers come from the general item types and cover board objects such as pictures, media
    // and text besides the tools, since each type may lead to a cast of its own when the page is
    // written.
    QTest::newRow("ruler") << int(OvGraphicsItemType::RulerItemType);
    QTest::newRow("compass") << int(OvGraphicsItemType::CompassItemType);
    QTest::newRow("protractor") << int(OvGraphicsItemType::ProtractorItemType);
    QTest::newRow("triangle") << int(OvGraphicsItemType::TriangleItemType);
    QTest::newRow("cache") << int(OvGraphicsItemType::CacheItemType);
    QTest::newRow("pixmap") << int(OvGraphicsItemType::PixmapItemType);
    QTest::newRow("svg") << int(OvGraphicsItemType::SvgItemType);
    QTest::newRow("pdf") << int(OvGraphicsItemType::PDFItemType);
    QTest::newRow("media") << int(OvGraphicsItemType::MediaItemType);
    QTest::newRow("widget") << int(OvGraphicsItemType::W3CWidgetItemType);
    QTest::newRow("text") << int(OvGraphicsItemType::TextItemType);
    QTest::newRow("polygon") << int(OvGraphicsItemType::PolygonItemType);
}

// A type number is not trusted for the class: the page is written as if the
// item were not there, and the sanitizer run sees that nothing is misread.
void tst_OvSvgSubsetTools::itemsOfAnotherClassAreLeftOut()
{
    QFETCH(int, itemType);
    // Taken before the item is added, as the reference for the byte comparison at the end.
    const QByteArray without = save(mScene.get());
    QVERIFY(!without.isEmpty());
    auto *item = new MisnamedItem(itemType);
    mScene->addItem(item, true);
    item->setPos(30, 40);
    // Has to be set before the save that logs the warning. Qt Test also fails the test if the
    // message never comes, so leaving the item out silently is not accepted.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("not writing an item whose type"));
    QCOMPARE(save(mScene.get()), without);
}

// The test class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be
// included after it.
QTEST_MAIN(tst_OvSvgSubsetTools)
#include "tst_OvSvgSubsetTools.moc"
