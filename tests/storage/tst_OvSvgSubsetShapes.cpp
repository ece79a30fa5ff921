/*
 * Checks that the editable shapes of a board page survive being saved as SVG and read back, and
 * that the saved markup suits other SVG tools. Before each test a document directory and an empty
 * scene are made; the tests fill the scene or hand-write markup, pass it through
 * OvSvgSubsetAdaptor, then look at the XML, the reloaded items or a rendered image. The scene
 * holds a pointer to the document, so the document is made first and dropped last. Saved pages go
 * to page001.svg, which the outside tools read from disk, so a save has to come before they run.
 */
#include <QtTest>

#include <QDomDocument>
#include <QPainter>
#include <QTemporaryDir>

#include "OvPageTestHelpers.h"
#include "OvStorageTestHelpers.h"
#include "delegates/Ov1HEditableGraphicsCircleItem.h"
#include "delegates/Ov1HEditableGraphicsSquareItem.h"
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "delegates/OvEditableGraphicsRegularShapeItem.h"
#include "delegates/OvGraphicsFreehandItem.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"

#include <memory>

using namespace OvPageTest;
using namespace OvStorageTest;

namespace {
// Matches by dynamic_cast, so items of a derived class are found too, and asking for
// OvAbstractGraphicsItem gathers shapes of different kinds. The pointers still belong to the scene
// and die with it. Ascending order puts the bottom item first.
template <typename T>
QList<T *> itemsOf(QGraphicsScene *scene)
{
    QList<T *> found;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (auto *typed = dynamic_cast<T *>(item))
            found.append(typed);
    }
    return found;
}

// The elements of the name in the document, which must outlive them.
QList<QDomElement> elements(const QDomDocument &document, const QString &name)
{
    QList<QDomElement> found;
    const QDomNodeList nodes = document.elementsByTagName(name);
    for (int i = 0; i < nodes.size(); ++i)
        found.append(nodes.at(i).toElement());
    return found;
}

QString ov(const QDomElement &element, const QString &name)
{
    return element.attributeNS(OvDocumentProxy::documentNamespaceUri, name, QStringLiteral("<none>"));
}

// The axis runs from x 0 to 10 whatever the shape's size. everyKindRoundTrips expects the reloaded
// gradient to span the whole bounding box instead.
QLinearGradient twoColours(const QColor &from, const QColor &to)
{
    QLinearGradient gradient(0, 0, 10, 0);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// Cap and join keep Qt's defaults; a test that needs round caps sets them on the returned pen.
QPen pen(const QColor &color, int width, Qt::PenStyle style = Qt::SolidLine)
{
    return QPen(QBrush(color), width, style);
}

// The shape's element, with the document namespace, in a page.
QByteArray shapePage(const QString &content)
{
    // The view box puts the scene's origin at the centre of a 1024 by 768 page, the nominal size
    // that init() gives the scene.
    return pageFile(QStringLiteral("viewBox=\"-512 -384 1024 768\""), content);
}
}

// QtTest runs the private slots as tests, with init() and cleanup() around each one and around
// each data row. The helpers sit in the plain private section so that they are not run as tests.
class tst_OvSvgSubsetShapes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The environment is made once, before any document or scene, and stays until the test
        // object is destroyed.
        mInk.reset(new OvTestEnvironment);
        QVERIFY(mDir.isValid());
    }
    void init()
    {
        // The function name and row tag give each run a directory of its own, such as
        // badInputLoadsWhatItCan_negative_size/doc, so no test reads a page left by another.
        // Without a row the tag is null and the name just ends in an underscore.
        mDocument.reset(new OvDocumentProxy(mDir.filePath(QString(QTest::currentTestFunction()) + "_"
                                                          + QString(QTest::currentDataTag()).replace(' ', '_') + "/doc")));
        QVERIFY(QDir().mkpath(mDocument->persistencePath()));
        mScene.reset(new OvGraphicsScene(mDocument.get(), false));
        mScene->setNominalSize(1024, 768);
    }
    void cleanup()
    {
        // The scene was built with a bare pointer to the document, so it must be destroyed while
        // the document still exists.
        mScene.reset();
        mDocument.reset();
    }

    void everyKindRoundTrips();
    void outsideToolsSeeTheShapes();
    void elementsAsWritten();
    void readingDefaultsAndMarkers();
    void freehandAndRegularPolygonRoundTrip();
    void locksRoundTrip();
    // QtTest pairs this slot with the test of the same name by its _data suffix, so the two must
    // be renamed together.
    void badInputLoadsWhatItCan_data();
    void badInputLoadsWhatItCan();

private:
    QByteArray save(OvGraphicsScene *scene)
    {
        // An unmodified scene is not written at all, as badInputLoadsWhatItCan shows, so the flag
        // is raised first. A failed save gives an empty array, which callers notice when they
        // check or parse it.
        scene->setModified(true);
        if (!OvSvgSubsetAdaptor::persistScene(mDocument.get(), scene, 1))
            return QByteArray();
        return readAll(pagePath());
    }
    // The caller owns the returned scene and wraps it in a unique_ptr. It uses the same document
    // as mScene, so it must also be gone before cleanup() drops that document.
    OvGraphicsScene *load(const QByteArray &page) { return OvSvgSubsetAdaptor::loadSceneFromBytes(mDocument.get(), page); }
    // The name carries page number 1, the index that the tests give to persistScene and loadScene.
    QString pagePath() const { return mDocument->persistencePath() + "/page001.svg"; }

    // A page with one shape of every kind, placed apart, in colours of their own.
    void addShapes()
    {
        auto *rect = new Ov3HEditableGraphicsRectItem;
        rect->setRect(QRectF(-400, -300, 200, 100));
        rect->setPen(pen(QColor(0, 0, 0), 3, Qt::DotLine));
        rect->setBrush(QColor(255, 0, 0));
        rect->delegate()->setAction(new OvGraphicsItemLinkToWebPageAction("http://127.0.0.1/shape"));
        mScene->addItem(rect, true);

        auto *square = new Ov1HEditableGraphicsSquareItem;
        // Width and height differ here: after a save and reload the square is expected to measure
        // 120 by 120.
        square->setRect(QRectF(-100, -300, 120, 150));
        square->setPen(pen(QColor(0, 0, 255, 128), 2));
        square->setBrush(QColor(0, 128, 0));
        // The pattern is set after the brush because it builds on its colour: the reloaded brush
        // has a texture and still reports the green.
        square->setFillPattern(1);
        mScene->addItem(square, true);

        auto *ellipse = new Ov3HEditableGraphicsEllipseItem;
        ellipse->setRect(QRectF(100, -300, 200, 100));
        // Both ends are the same blue, so a rendered sample has one exact colour wherever it falls
        // in the ellipse, while the page still has to carry a real gradient.
        ellipse->setBrush(twoColours(QColor(0, 0, 255), QColor(0, 0, 255)));
        ellipse->setRect(ellipse->rect());
        mScene->addItem(ellipse, true);

        auto *circle = new Ov1HEditableGraphicsCircleItem;
        circle->setRect(QRectF(-400, 0, 100, 100));
        QPen dotted = pen(QColor(90, 90, 90), 5);
        dotted.setCapStyle(Qt::RoundCap);
        // Qt counts dash lengths in pen widths. At width 5 the gap of 3 is 15 units and the dash
        // of 0.1 is half a unit, which the round caps turn into a dot.
        dotted.setDashPattern({0.1, 3});
        circle->setPen(dotted);
        circle->setBrush(QColor(255, 255, 0));
        // Turned about its centre: only the transform says so.
        circle->setTransform(QTransform().translate(50, 50).rotate(45).translate(-50, -50));
        mScene->addItem(circle, true);

        auto *line = new OvEditableGraphicsLineItem;
        line->setLine(QPointF(-100, 50), QPointF(100, 50));
        line->setPen(pen(QColor(255, 0, 255), 10));
        line->setEndArrowType(OvAbstractGraphicsPathItem::Arrow);
        mScene->addItem(line, true);

        auto *polygon = new OvEditableGraphicsPolygonItem;
        // The last point is one unit from the first, and the shape is expected to close on it: the
        // saved points end in 200,0 and not in 200,1. This leaves a triangle of four path points,
        // the first repeated at the end.
        for (const QPointF &p : {QPointF(200, 0), QPointF(400, 0), QPointF(400, 200), QPointF(200, 1)})
            polygon->addPoint(p);
        polygon->setPen(pen(QColor(0, 0, 0), 1));
        polygon->setBrush(QColor(0, 255, 255));
        polygon->setStartArrowType(OvAbstractGraphicsPathItem::RoundArrow);
        mScene->addItem(polygon, true);
    }

    // Members are destroyed in reverse order, so the scene goes first and the environment last,
    // even if cleanup() did not run. Keep this order when adding members.
    std::unique_ptr<OvTestEnvironment> mInk;
    QTemporaryDir mDir;
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
};

// A locked shape comes back locked, as every other item does, and an
// unlocked one unlocked.
void tst_OvSvgSubsetShapes::locksRoundTrip()
{
    addShapes();
    QSet<QUuid> locked;
    bool lock = true;
    // The scene may hold items that are no shapes or have no delegate; these are skipped before
    // the flag flips. The six shapes therefore alternate from locked to unlocked, which locks
    // three of them whatever order items() returns.
    for (QGraphicsItem *item : mScene->items()) {
        auto *shape = dynamic_cast<OvAbstractGraphicsItem *>(item);
        if (!shape || !shape->delegate())
            continue;
        shape->delegate()->setLocked(lock);
        if (lock)
            locked.insert(shape->uuid());
        lock = !lock;
    }
    // Without enough locked shapes the comparison below could pass while proving little.
    QVERIFY(locked.size() >= 3);
    std::unique_ptr<OvGraphicsScene> read(load(save(mScene.get())));
    QVERIFY(read);
    int shapes = 0;
    for (QGraphicsItem *item : read->items()) {
        auto *shape = dynamic_cast<OvAbstractGraphicsItem *>(item);
        if (!shape || !shape->delegate())
            continue;
        ++shapes;
        // The uuid pairs a reloaded shape with its original, so this also relies on uuids being
        // saved. A shape with a new uuid would count as unlocked and fail if it came back locked.
        QCOMPARE(shape->delegate()->isLocked(), locked.contains(shape->uuid()));
    }
    // Catches shapes lost on the way, which the loop alone would not notice.
    QCOMPARE(shapes, 6);
}

void tst_OvSvgSubsetShapes::everyKindRoundTrips()
{
    addShapes();
    const QByteArray page = save(mScene.get());
    QVERIFY(!page.isEmpty());
    // A missing tool fails the test instead of skipping it. runTool gives a null array on failure,
    // and the page text is then printed as the message.
    const QString xmllint = tool("xmllint");
    QVERIFY2(!xmllint.isEmpty(), "xmllint is needed (package libxml2-utils)");
    QVERIFY2(!runTool(xmllint, {"--noout", pagePath()}).isNull(), page.constData());

    std::unique_ptr<OvGraphicsScene> read(load(page));
    QVERIFY(read);
    // Reading must not mark the scene as changed, or just opening a page would lead to its being
    // written again.
    QVERIFY(!read->isModified());

    const auto rects = itemsOf<Ov3HEditableGraphicsRectItem>(read.get());
    QCOMPARE(rects.size(), 1);
    const auto *rect = rects.first();
    // The shape's own rectangle starts at 0,0 and its place comes from the transform, so its size
    // is mapped to the scene before it is compared with the rectangle given in addShapes().
    QCOMPARE(rect->mapRectToScene(QRectF(0, 0, rect->rect().width(), rect->rect().height())), QRectF(-400, -300, 200, 100));
    QCOMPARE(rect->pen().style(), Qt::DotLine);
    QCOMPARE(rect->pen().width(), 3);
    QCOMPARE(rect->brush().color(), QColor(255, 0, 0));
    QCOMPARE(rect->brush().style(), Qt::SolidPattern);
    QVERIFY(rect->delegate()->action());
    QCOMPARE(rect->uuid(), itemsOf<Ov3HEditableGraphicsRectItem>(mScene.get()).first()->uuid());

    const auto squares = itemsOf<Ov1HEditableGraphicsSquareItem>(read.get());
    QCOMPARE(squares.size(), 1);
    QCOMPARE(squares.first()->rect().size(), QSizeF(120, 120));
    QCOMPARE(squares.first()->scenePos(), QPointF(-100, -300));
    QCOMPARE(squares.first()->pen().color(), QColor(0, 0, 255, 128));
    QCOMPARE(squares.first()->brush().style(), Qt::TexturePattern);
    QCOMPARE(squares.first()->brush().color(), QColor(0, 128, 0));
    QCOMPARE(squares.first()->brush().texture().toImage(),
             QPixmap(OvAbstractGraphicsItem::createDiagonalPattern()).toImage());

    const auto ellipses = itemsOf<Ov3HEditableGraphicsEllipseItem>(read.get());
    QCOMPARE(ellipses.size(), 1);
    QCOMPARE(ellipses.first()->radiusX(), 100.0);
    QCOMPARE(ellipses.first()->radiusY(), 50.0);
    QVERIFY(ellipses.first()->hasGradient());
    // The cast holds only for a linear gradient, the kind addShapes() sets; the check above comes
    // first so that a solid brush stops the test here. The span is compared with the bounding box,
    // which is not the same as the 200 wide rectangle once a pen is drawn around it.
    const auto *gradient = static_cast<const QLinearGradient *>(ellipses.first()->brush().gradient());
    QCOMPARE(gradient->finalStop().x() - gradient->start().x(), ellipses.first()->boundingRect().width());
    QCOMPARE(gradient->stops().first().second, QColor(0, 0, 255));

    const auto circles = itemsOf<Ov1HEditableGraphicsCircleItem>(read.get());
    QCOMPARE(circles.size(), 1);
    QCOMPARE(circles.first()->radius(), 50.0);
    QCOMPARE(circles.first()->pen().style(), Qt::CustomDashLine);
    QCOMPARE(circles.first()->pen().capStyle(), Qt::RoundCap);
    QCOMPARE(circles.first()->pen().dashPattern(), QVector<qreal>({0.1, 3}));
    // The circle was turned about its own centre, local 50,50, so that point stays at -350,50. The
    // cosines of 45 degrees lose digits when written as text, hence a tolerance and not an exact
    // comparison.
    const QPointF centre = circles.first()->mapToScene(QPointF(50, 50));
    QVERIFY(qAbs(centre.x() + 350) < 1e-3 && qAbs(centre.y() - 50) < 1e-3);

    const auto lines = itemsOf<OvEditableGraphicsLineItem>(read.get());
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first()->mapToScene(lines.first()->startPoint()), QPointF(-100, 50));
    QCOMPARE(lines.first()->mapToScene(lines.first()->endPoint()), QPointF(100, 50));
    // The numbers are the stored arrow values: 2 for Arrow, 1 for RoundArrow and 0 for an end
    // without an arrow.
    QCOMPARE(lines.first()->endArrowType(), 2);
    QCOMPARE(lines.first()->startArrowType(), 0);
    QCOMPARE(lines.first()->pen().width(), 10);

    QList<OvEditableGraphicsPolygonItem *> polygons;
    // itemsOf also returns derived types, so line items are left out here and only polygons proper
    // are counted.
    for (OvEditableGraphicsPolygonItem *polygon : itemsOf<OvEditableGraphicsPolygonItem>(read.get())) {
        if (!dynamic_cast<OvEditableGraphicsLineItem *>(polygon))
            polygons.append(polygon);
    }
    QCOMPARE(polygons.size(), 1);
    QVERIFY(polygons.first()->isClosed());
    QCOMPARE(polygons.first()->path().elementCount(), 4);
    QCOMPARE(polygons.first()->startArrowType(), 1);
    QCOMPARE(polygons.first()->brush().color(), QColor(0, 255, 255));

    // Written again, the page is the same.
    read->setModified(true);
    // This overwrites page001.svg, but page still holds the bytes of the first save. The two are
    // compared by element counts: line and polygon make two polylines, ellipse and circle two
    // ellipses. Rectangles are compared with the first save because the page may hold some that
    // are not shapes.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), read.get(), 1));
    QDomDocument written, again;
    QVERIFY(written.setContent(page, true));
    QVERIFY(again.setContent(readAll(pagePath()), true));
    QCOMPARE(elements(again, "polyline").size(), 2);
    QCOMPARE(elements(again, "rect").size(), elements(written, "rect").size());
    QCOMPARE(elements(again, "ellipse").size(), 2);
}

void tst_OvSvgSubsetShapes::outsideToolsSeeTheShapes()
{
    const QString rsvg = tool("rsvg-convert");
    QVERIFY2(!rsvg.isEmpty(), "rsvg-convert is needed (package librsvg2-bin)");
    addShapes();
    QDomDocument page;
    QVERIFY(page.setContent(save(mScene.get()), true));
    const QStringList view = elements(page, "svg").first().attribute("viewBox").split(' ');
    QCOMPARE(view.size(), 4);
    const QString output = mDocument->persistencePath() + "/rendered.png";
    QVERIFY(!runTool(rsvg, {"-o", output, pagePath()}).isNull());
    const QImage rendered(output);
    QVERIFY(!rendered.isNull());
    // Shifts scene coordinates to image pixels, assuming one pixel per unit. With a view box
    // starting at -512 -384, scene point -300,-250 is pixel 212,134.
    const QPointF origin(-view.at(0).toDouble(), -view.at(1).toDouble());
    // Colours are compared exactly, so the points must keep clear of smoothed edges and outlines.
    // The last one, 105,-295, is 95 and 45 units from the ellipse's centre; with radii 100 and 50
    // that gives 0.9025 + 0.81, more than 1, so it lies outside.
    const auto sample = [&](const QPointF &scenePoint) { return rendered.pixelColor((origin + scenePoint).toPoint()); };
    QCOMPARE(sample(QPointF(-300, -250)), QColor(255, 0, 0));    // rectangle
    QCOMPARE(sample(QPointF(200, -250)), QColor(0, 0, 255));     // ellipse
    QCOMPARE(sample(QPointF(-350, 50)), QColor(255, 255, 0));    // circle
    QCOMPARE(sample(QPointF(0, 50)), QColor(255, 0, 255));       // line
    QCOMPARE(sample(QPointF(390, 100)), QColor(0, 255, 255));    // polygon
    QCOMPARE(sample(QPointF(0, 300)), QColor(255, 255, 255));    // nothing
    // Outside the ellipse but inside its box: nothing.
    QCOMPARE(sample(QPointF(105, -295)), QColor(255, 255, 255));
}

void tst_OvSvgSubsetShapes::elementsAsWritten()
{
    addShapes();
    QDomDocument page;
    QVERIFY(page.setContent(save(mScene.get()), true));
    const QList<QDomElement> rects = elements(page, "rect");
    QDomElement rect, square;
    // Only rectangles marked shapeRect are shapes; others on the page are passed over. The square
    // carries the same marker, so isSquare decides which variable receives the element.
    for (const QDomElement &element : rects) {
        if (ov(element, "shapeRect") == "true")
            (ov(element, "isSquare") == "true" ? square : rect) = element;
    }
    QVERIFY(!rect.isNull());
    // In the shape's own coordinates; the transform places it.
    QCOMPARE(rect.attribute("x"), QString("0"));
    QCOMPARE(rect.attribute("transform"), QString("matrix(1, 0, 0, 1, -400, -300)"));
    QCOMPARE(rect.attribute("width"), QString("200"));
    QCOMPARE(rect.attribute("stroke"), QString("#000000"));
    QCOMPARE(rect.attribute("stroke-width"), QString("3"));
    QCOMPARE(rect.attribute("stroke-dasharray"), QString("20 10"));
    QVERIFY(!rect.hasAttribute("stroke-linecap"));
    QCOMPARE(rect.attribute("fill"), QString("#ff0000"));
    QCOMPARE(rect.attribute("fill-opacity"), QString("1"));
    // The values are those of Qt::BrushStyle: 1 is SolidPattern, and the square's 24 below is
    // TexturePattern. Only the textured square names a fill pattern.
    QCOMPARE(ov(rect, "fill-style"), QString("1"));
    QCOMPARE(ov(rect, "fill-pattern"), QString("<none>"));
    QVERIFY(ov(rect, "actionType") != "<none>");
    // A uuid without braces: 32 hex digits and 4 hyphens.
    QCOMPARE(ov(rect, "uuid").size(), 36);
    QVERIFY(rect.attribute("transform").startsWith("matrix("));
    // The alpha of 128 divided by 255, to six digits.
    QCOMPARE(square.attribute("stroke-opacity"), QString("0.501961"));
    QCOMPARE(ov(square, "fill-style"), QString("24"));
    QCOMPARE(ov(square, "fill-pattern"), QString("1"));

    const QList<QDomElement> ellipses = elements(page, "ellipse");
    QCOMPARE(ellipses.size(), 2);
    // Circle and ellipse share one element name, so isCircle tells them apart; the stacking order
    // is not relied on.
    QDomElement ellipse = ov(ellipses.at(0), "isCircle") == "true" ? ellipses.at(1) : ellipses.at(0);
    QDomElement circle = ov(ellipses.at(0), "isCircle") == "true" ? ellipses.at(0) : ellipses.at(1);
    QCOMPARE(ellipse.attribute("cx"), QString("100"));
    QCOMPARE(ellipse.attribute("rx"), QString("100"));
    QVERIFY(ellipse.attribute("fill").startsWith("url(#{"));
    // A gradient fill writes neither an opacity nor a fill style, since the opacity is held in
    // each stop.
    QVERIFY(!ellipse.hasAttribute("fill-opacity"));
    QCOMPARE(ov(ellipse, "fill-style"), QString("<none>"));
    // The gradient is the sibling right before its shape.
    const QDomElement gradient = ellipse.previousSiblingElement();
    // The position matters to the reader too: in readingDefaultsAndMarkers a gradient without an
    // id still fills the shape that follows it.
    QCOMPARE(gradient.tagName(), QString("linearGradient"));
    QCOMPARE(gradient.attribute("x2"), QString("100%"));
    QCOMPARE(gradient.firstChildElement("stop").attribute("style"), QString("stop-color:rgb(0,0,255);stop-opacity:1"));
    QCOMPARE(circle.attribute("rx"), circle.attribute("ry"));
    // Lengths here are in user units, not pen widths: the gap is 3 times 5. The dash of half a
    // unit is written as 1, yet everyKindRoundTrips expects 0.1 back.
    QCOMPARE(circle.attribute("stroke-dasharray"), QString("1, 15"));
    QCOMPARE(circle.attribute("stroke-linecap"), QString("round"));

    const QList<QDomElement> polylines = elements(page, "polyline");
    QCOMPARE(polylines.size(), 2);
    const QDomElement line = ov(polylines.at(0), "isLine") == "true" ? polylines.at(0) : polylines.at(1);
    const QDomElement polygon = ov(polylines.at(0), "isLine") == "true" ? polylines.at(1) : polylines.at(0);
    // shapePath tells the polyline kinds apart: 65556 is a line and 65557 a polygon, and the tests
    // below use 65558 for a regular polygon and 65559 for a freehand line. Saved pages depend on
    // these numbers, so they must not change.
    QCOMPARE(ov(line, "shapePath"), QString("65556"));
    QCOMPARE(line.attribute("points"), QString("-100,50 100,50 "));
    QCOMPARE(ov(line, "endArrowType"), QString("2"));
    QCOMPARE(ov(line, "startArrowType"), QString("<none>"));
    QCOMPARE(ov(polygon, "shapePath"), QString("65557"));
    QCOMPARE(ov(polygon, "startArrowType"), QString("1"));
    QCOMPARE(polygon.attribute("points"), QString("200,0 400,0 400,200 200,0 "));
}

void tst_OvSvgSubsetShapes::readingDefaultsAndMarkers()
{
    // The marker is accepted in any case, but "yes" or no marker leaves a rectangle out, so one of
    // the first three becomes a shape. In the points, 1,5,2,5 is a pair with decimal commas, read
    // as 1.5 and 2.5, while the three numbers of 1,2,3 make no pair and are skipped.
    const QByteArray page = shapePage(
        "<rect ov:shapeRect=\"TRUE\" x=\"500\" y=\"500\" transform=\"matrix(1, 0, 0, 1, 10, 20)\"/>\n"
        "<rect ov:shapeRect=\"yes\" width=\"30\" height=\"30\"/>\n"
        "<rect width=\"30\" height=\"30\" fill=\"red\"/>\n"
        "<ellipse ov:shapeEllipse=\"true\"/>\n"
        "<ellipse ov:shapeEllipse=\"true\" ov:isCircle=\"true\" ry=\"3\"/>\n"
        "<rect ov:shapeRect=\"true\" ov:isSquare=\"true\" height=\"40\"/>\n"
        "<linearGradient><stop offset=\"0%\" style=\"stop-color:rgb(255,0,0);stop-opacity:1\"/>"
        "<stop offset=\"100%\" style=\"stop-color:rgb(0,255,0);stop-opacity:0.5\"/></linearGradient>\n"
        "<polyline ov:shapePath=\"65556\" points=\"10,20 30,40 1,5,2,5 1,2,3 \" stroke=\"#00ff00\"/>\n");
    std::unique_ptr<OvGraphicsScene> read(load(page));
    QVERIFY(read);
    const auto rects = itemsOf<Ov3HEditableGraphicsRectItem>(read.get());
    QCOMPARE(rects.size(), 1);
    QCOMPARE(rects.first()->rect(), QRectF(0, 0, 100, 100));
    // The transform alone places the shape; x and y are not read.
    QCOMPARE(rects.first()->sceneBoundingRect().topLeft(), QPointF(10, 20) - QPointF(1, 1));
    // The default stroke is black and 2 wide, so half of it, 1 unit, sticks out on each side; that
    // is the 1,1 subtracted above.
    QCOMPARE(rects.first()->pen().width(), 2);
    QCOMPARE(rects.first()->pen().color(), QColor(Qt::black));
    // Missing radii count as 100 each, so the box is 200 by 200. The circle takes its radius from
    // rx, here missing, and ignores the ry of 3.
    QCOMPARE(itemsOf<Ov3HEditableGraphicsEllipseItem>(read.get()).first()->rect().size(), QSizeF(200, 200));
    QCOMPARE(itemsOf<Ov1HEditableGraphicsCircleItem>(read.get()).first()->radius(), 100.0);
    // Unlike the plain rectangle, a square without a width gets size 0, and its height of 40 does
    // not stand in.
    QCOMPARE(itemsOf<Ov1HEditableGraphicsSquareItem>(read.get()).first()->rect().size(), QSizeF(0, 0));
    // The gradient fills the next shape, the line; the line keeps the first
    // and last readable points.
    const auto lines = itemsOf<OvEditableGraphicsLineItem>(read.get());
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines.first()->startPoint(), QPointF(10, 20));
    QCOMPARE(lines.first()->endPoint(), QPointF(1.5, 2.5));
    QVERIFY(lines.first()->hasGradient());
    const QColor to = lines.first()->brush().gradient()->stops().last().second;
    QCOMPARE(to.rgb(), QColor(0, 255, 0).rgb());
    // A stop opacity of 0.5 is 127.5 out of 255 and rounds to 128. It is compared apart from the
    // colour because rgb() of the opaque green has full alpha; the two rgb values must match in
    // full.
    QCOMPARE(to.alpha(), 128);
    QCOMPARE(lines.first()->pen().color(), QColor(0, 255, 0));
    QVERIFY(!read->isModified());
}

void tst_OvSvgSubsetShapes::freehandAndRegularPolygonRoundTrip()
{
    auto *freehand = new OvGraphicsFreehandItem;
    // Eleven points zigzag from x -300 to -100, with y going between 200 and 205, so a lost or
    // merged point shows in the path count below.
    for (int i = 0; i <= 10; ++i)
        freehand->addPoint(QPointF(-300 + 20 * i, 200 + (i % 2) * 5));
    freehand->setPen(pen(QColor(0, 128, 0), 6));
    freehand->setStartArrowType(OvAbstractGraphicsPathItem::Arrow);
    freehand->setCreationMode(false);
    mScene->addItem(freehand, true);
    auto *pentagon = new OvEditableGraphicsRegularShapeItem(5, QPointF(100, 100));
    // Dragging from 100,100 to 300,300 spans a square of side 200, which gives the centre 200,200
    // and the radius 100 checked below.
    pentagon->dragTo(QPointF(300, 300));
    pentagon->setBrush(QColor(0, 0, 255));
    mScene->addItem(pentagon, true);

    const QByteArray page = save(mScene.get());
    QVERIFY2(!runTool(tool("xmllint"), {"--noout", pagePath()}).isNull(), "xmllint --noout");
    QDomDocument document;
    QVERIFY(document.setContent(page, true));
    const QList<QDomElement> polylines = elements(document, "polyline");
    QCOMPARE(polylines.size(), 2);
    for (const QDomElement &element : polylines) {
        // One of each kind is expected in either order, so whatever is not the freehand line must
        // pass as the regular polygon. The freehand line is written with no fill.
        if (ov(element, "shapePath") == "65559") {
            QCOMPARE(element.attribute("fill"), QString("none"));
            QCOMPARE(ov(element, "startArrowType"), QString("2"));
        } else {
            QCOMPARE(ov(element, "shapePath"), QString("65558"));
            QCOMPARE(ov(element, "nVertices"), QString("5"));
            QCOMPARE(ov(element, "cCenterX"), QString("200"));
            QCOMPARE(ov(element, "cRadius"), QString("100"));
        }
    }

    std::unique_ptr<OvGraphicsScene> read(load(page));
    const auto freehands = itemsOf<OvGraphicsFreehandItem>(read.get());
    QCOMPARE(freehands.size(), 1);
    QVERIFY(!freehands.first()->hasFillColor());
    QVERIFY(!freehands.first()->isInCreationMode());
    QCOMPARE(freehands.first()->path().elementCount(), 11);
    QCOMPARE(freehands.first()->startArrowType(), 2);
    QCOMPARE(freehands.first()->pen().width(), 6);
    const auto regulars = itemsOf<OvEditableGraphicsRegularShapeItem>(read.get());
    QCOMPARE(regulars.size(), 1);
    QCOMPARE(regulars.first()->nVertices(), 5);
    QCOMPARE(regulars.first()->center(), QPointF(200, 200));
    QCOMPARE(regulars.first()->radius(), 100.0);
    // Five vertices and the closing return to the first one.
    QCOMPARE(regulars.first()->path().elementCount(), 6);
    QCOMPARE(regulars.first()->brush().color(), QColor(0, 0, 255));

    // Other SVG readers draw both where the board does.
    const QString output = mDocument->persistencePath() + "/rendered.png";
    QVERIFY(!runTool(tool("rsvg-convert"), {"-o", output, pagePath()}).isNull());
    const QImage rendered(output);
    const QStringList view = elements(document, "svg").first().attribute("viewBox").split(' ');
    const QPointF origin(-view.at(0).toDouble(), -view.at(1).toDouble());
    QCOMPARE(rendered.pixelColor((origin + QPointF(200, 200)).toPoint()), QColor(0, 0, 255));
    // The zigzag turns at -280,205, and the pen is 6 wide, so a point 3 units above the turn is
    // still inside the stroke.
    QCOMPARE(rendered.pixelColor((origin + QPointF(-280, 202)).toPoint()), QColor(0, 128, 0));
}

void tst_OvSvgSubsetShapes::badInputLoadsWhatItCan_data()
{
    // content is the markup placed inside an otherwise good page, and shapes is how many items
    // must load from it. Damaged values still give a shape; an unknown shape type gives none.
    QTest::addColumn<QString>("content");
    QTest::addColumn<int>("shapes");
    QTest::newRow("negative size") << "<rect ov:shapeRect=\"true\" width=\"-50\" height=\"-20\"/>" << 1;
    // Each number is a different trap: 1e308 is a valid double but overflows once doubled into a
    // width, while inf and nan are not finite to begin with.
    QTest::newRow("huge size") << "<rect ov:shapeRect=\"true\" ov:isSquare=\"true\" width=\"1e300\"/>"
                                  "<ellipse ov:shapeEllipse=\"true\" rx=\"1e308\" ry=\"inf\"/>"
                                  "<ellipse ov:shapeEllipse=\"true\" ov:isCircle=\"true\" rx=\"nan\"/>"
                               << 3;
    QTest::newRow("polygon of no point") << "<polyline ov:shapePath=\"65557\" points=\"\" ov:endArrowType=\"2\"/>" << 1;
    QTest::newRow("polygon of one point") << "<polyline ov:shapePath=\"65557\" points=\"5,5 \" ov:startArrowType=\"1\"/>"
                                          << 1;
    QTest::newRow("polyline without points") << "<polyline ov:shapePath=\"65556\"/>" << 1;
    QTest::newRow("unknown names") << "<rect ov:shapeRect=\"true\" ov:fill-style=\"24\" ov:fill-pattern=\"7\" fill=\"#123456\"/>"
                                      "<polyline ov:shapePath=\"65556\" points=\"0,0 9,9\" ov:startArrowType=\"spear\" "
                                      "ov:endArrowType=\"17\" stroke-width=\"wide\"/>"
                                   << 2;
    QTest::newRow("regular polygon of no vertices") << "<polyline ov:shapePath=\"65558\" ov:cRadius=\"-5\"/>" << 1;
    // The count fits a 32-bit int, so converting the text does not reject it; building that many
    // vertices would exhaust time and memory.
    QTest::newRow("regular polygon of countless vertices")
        << "<polyline ov:shapePath=\"65558\" ov:nVertices=\"2000000000\" points=\"0,0 10,0 5,5\"/>" << 1;
    QTest::newRow("freehand of one point") << "<polyline ov:shapePath=\"65559\" points=\"3,3\" ov:endArrowType=\"1\"/>" << 1;
    QTest::newRow("unknown shape type") << "<polyline ov:shapePath=\"12\" points=\"0,0 9,9\"/>" << 0;
    QTest::newRow("gradient without stops") << "<linearGradient/><rect ov:shapeRect=\"true\"/>" << 1;
    QTest::newRow("gradient of bad stops") << "<linearGradient><stop style=\"red\"/><stop style=\"a:b:c\"/></linearGradient>"
                                              "<ellipse ov:shapeEllipse=\"true\"/>"
                                           << 1;
    QTest::newRow("fill style out of range") << "<rect ov:shapeRect=\"true\" ov:fill-style=\"99\" fill=\"red\"/>" << 1;
}

void tst_OvSvgSubsetShapes::badInputLoadsWhatItCan()
{
    QFETCH(QString, content);
    QFETCH(int, shapes);
    const QByteArray page = shapePage(content);
    // The page goes through the file and loadScene, not load(), because the end of the test
    // compares what is on disk.
    QVERIFY(writeAll(pagePath(), page));
    std::unique_ptr<OvGraphicsScene> read(OvSvgSubsetAdaptor::loadScene(mDocument.get(), 1));
    QVERIFY(read);
    const QList<OvAbstractGraphicsItem *> found = itemsOf<OvAbstractGraphicsItem>(read.get());
    QCOMPARE(found.size(), shapes);
    for (OvAbstractGraphicsItem *item : found) {
        // Everything a view asks of the shape answers.
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Rendering makes the shapes paint themselves, so bad pens, brushes or paths would show up
        // here as a crash or a hang, and not later in a view.
        read->render(&painter, QRectF(0, 0, 200, 200), QRectF(-100, -100, 200, 200));
        painter.end();
        const QRectF box = item->boundingRect();
        // Catches infinite and NaN sizes, then the next check bounds what is finite but huge.
        QVERIFY(std::isfinite(box.width()) && std::isfinite(box.height()));
        QVERIFY(qAbs(box.width()) <= 3e6);
        // The outline itself is not compared; the call only has to return.
        item->shape();
    }
    // Nothing changed, so the page is not written again.
    QVERIFY(!read->isModified());
    // Saving an unmodified scene must succeed and leave the file byte for byte as it was, so the
    // odd input is not replaced by its repaired form.
    QVERIFY(OvSvgSubsetAdaptor::persistScene(mDocument.get(), read.get(), 1));
    QCOMPARE(readAll(pagePath()), page);
}

// Supplies main() with the application object that pixmaps and scenes need. The moc file is
// included because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(tst_OvSvgSubsetShapes)
#include "tst_OvSvgSubsetShapes.moc"
