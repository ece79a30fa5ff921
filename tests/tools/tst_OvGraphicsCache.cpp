/*
 * Qt Test checks of the mask item that OvGraphicsCache puts on a scene. For each test a new
 * document, scene and two views are built, and the views are entered on the test board as control
 * and display. The tests fetch the mask through maskOnPage(), drive it with synthetic mouse and
 * hover events, and then read its state or one painted pixel through paintedAt(). The colour and
 * last hole size live in the shared settings, so they have to be reset before a mask is made.
 */
#include "OvTestEnvironment.h"
#include "OvToolTestSupport.h"

#include "app/OvColorListSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "tools/OvGraphicsCache.h"

#include <QBitmap>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>

#include <memory>

// The spotlight mask of a page: one per page, its colour from the settings
// and on each view, its hole in both modes, and its sizes.
class tst_OvGraphicsCache : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test and each data
    // row, so a row never sees the mask of the row before.
    void initTestCase();
    void init();
    void cleanup();
    void onePerPage();
    void copyLeavesThePageItsMask();
    void colourFromSettings_data();
    void colourFromSettings();
    void pressedHole();
    void followingHole();
    void holeShape();
    void holeSizeFromTheView();
    void reachesFarRoundThePage();

private:
    OvGraphicsCache *maskOnPage();
    // The colour the mask paints at a point far from its hole, on the view.
    QColor paintedAt(OvGraphicsCache *cache, QWidget *widget, const QPointF &point);

    OvTestEnvironment *mEnvironment = nullptr;
    // Declared before the scene built on it, so it is destroyed after it.
    std::unique_ptr<OvDocumentProxy> mDocument;
    std::unique_ptr<OvGraphicsScene> mScene;
    std::unique_ptr<QGraphicsView> mControl;
    std::unique_ptr<QGraphicsView> mDisplay;
};

void tst_OvGraphicsCache::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsCache::init()
{
    mEnvironment->reset();
    // Tests below change both settings and a new mask takes them up; left as they were, the
    // outcome would depend on the order of the tests.
    OvSettings::settings()->cacheColor->reset();
    OvSettings::settings()->cacheLastHoleSize->reset();
    mDocument = std::make_unique<OvDocumentProxy>();
    mScene = std::make_unique<OvGraphicsScene>(mDocument.get());
    mControl = std::make_unique<QGraphicsView>(mScene.get());
    mDisplay = std::make_unique<QGraphicsView>(mScene.get());
    mDisplay->resize(1024, 768);
    // The board is only given pointers; the fixture keeps ownership of both views.
    mEnvironment->board.control = mControl.get();
    mEnvironment->board.display = mDisplay.get();
}

void tst_OvGraphicsCache::cleanup()
{
    // Runs while the scene and the views given to the board still exist. The document stays until
    // the next init() replaces it, when its scene is already gone.
    mEnvironment->reset();
    mScene.reset();
    mControl.reset();
    mDisplay.reset();
}

OvGraphicsCache *tst_OvGraphicsCache::maskOnPage()
{
    mScene->addCache();
    return OvGraphicsCache::instance(mScene.get());
}

// Paints the mask into a small transparent image, shifted so that the point, in the mask's own
// coordinates, lands on the centre pixel. For (-300, -300) the shift is (320, 320), which brings
// it to (20, 20). Where the mask paints nothing, as in its hole, the alpha stays 0. The widget is
// the viewport of the view being painted for.
QColor tst_OvGraphicsCache::paintedAt(OvGraphicsCache *cache, QWidget *widget, const QPointF &point)
{
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-point + QPointF(20, 20));
    QStyleOptionGraphicsItem option;
    cache->paint(&painter, &option, widget);
    painter.end();
    return QColor::fromRgba(image.pixel(20, 20));
}

void tst_OvGraphicsCache::onePerPage()
{
    OvGraphicsCache *cache = maskOnPage();
    QCOMPARE(OvGraphicsCache::instance(mScene.get()), cache);
    OvGraphicsScene other(mDocument.get());
    // Same document, different scene: the mask belongs to the scene.
    QVERIFY(OvGraphicsCache::instance(&other) != cache);
    // A literal instead of OvGraphicsCache::Type, so renumbering the type fails here.
    QCOMPARE(cache->type(), 65551);
    QCOMPARE(cache->data(Qt::UserRole).toString(), QStringLiteral("Cache"));
    QCOMPARE(cache->data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::CacheScope));
    QVERIFY(!(cache->flags() & (QGraphicsItem::ItemIsMovable | QGraphicsItem::ItemIsSelectable)));
}

void tst_OvGraphicsCache::copyLeavesThePageItsMask()
{
    OvGraphicsCache *cache = maskOnPage();
    // A position other than the origin, so the comparison below shows that the copy takes it over.
    cache->setPos(5, 6);
    auto *copy = static_cast<OvGraphicsCache *>(cache->deepCopy());
    QVERIFY(copy != cache);
    QCOMPARE(copy->rect(), cache->rect());
    QCOMPARE(copy->pos(), cache->pos());
    QCOMPARE(OvGraphicsCache::instance(mScene.get()), cache);
    // The copy was never added to the scene, so the test has to delete it.
    delete copy;
    // The page's mask is still its mask: asking again adds no second one.
    QCOMPARE(OvGraphicsCache::instance(mScene.get()), cache);
    mScene->addCache();
    int masks = 0;
    for (QGraphicsItem *item : mScene->items())
        masks += item->type() == OvGraphicsCache::Type;
    QCOMPARE(masks, 1);
}

void tst_OvGraphicsCache::colourFromSettings_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QColor>("colour");
    // A fourth number is the alpha, 255 if left out, and extra spaces are skipped. With too few
    // numbers or one out of range the whole setting is dropped for black with alpha 190: 300 is
    // not cut down to 255.
    QTest::newRow("three numbers") << "0 0 0" << QColor(0, 0, 0, 255);
    QTest::newRow("four numbers") << "0 0 0 128" << QColor(0, 0, 0, 128);
    QTest::newRow("double spaces") << "10  20 30" << QColor(10, 20, 30, 255);
    QTest::newRow("two numbers") << "0 0" << QColor(0, 0, 0, 190);
    QTest::newRow("out of range") << "300 0 0" << QColor(0, 0, 0, 190);
}

void tst_OvGraphicsCache::colourFromSettings()
{
    QFETCH(QString, setting);
    QFETCH(QColor, colour);
    OvSettings::settings()->cacheColor->set(setting);
    OvGraphicsCache *cache = maskOnPage();
    QCOMPARE(cache->maskColor(), colour);
    // The teacher sees the mask's own alpha, the audience an opaque mask.
    const QPointF far(-300, -300);
    // The two calls differ only in the viewport, so that alone decides the alpha: the "0 0 0 128"
    // row gives 128 here and 255 on the display.
    QCOMPARE(paintedAt(cache, mControl->viewport(), far).alpha(), colour.alpha());
    QCOMPARE(paintedAt(cache, mDisplay->viewport(), far).alpha(), 255);
}

// In mode 0 the hole lasts as long as the button is held: a press opens it at the pointer, a move
// carries it along, and the release closes it and brings back the earlier cursor.
void tst_OvGraphicsCache::pressedHole()
{
    OvGraphicsCache *cache = maskOnPage();
    QCOMPARE(cache->mode(), 0);
    QVERIFY(!cache->acceptHoverEvents());
    const QCursor before = cache->cursor();
    sendMouse(cache, QEvent::GraphicsSceneMousePress, QPointF(100, 50), QPointF(100, 50));
    QVERIFY(cache->isHoleShown());
    QCOMPARE(cache->holePosition(), QPointF(100, 50));
    QCOMPARE(cache->cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(cache->cursor().bitmap(Qt::ReturnByValue).size(), QSize(1, 1));
    // The page shows through the hole.
    QCOMPARE(paintedAt(cache, mControl->viewport(), QPointF(100, 50)).alpha(), 0);
    sendMouse(cache, QEvent::GraphicsSceneMouseMove, QPointF(140, 60), QPointF(100, 50));
    QCOMPARE(cache->holePosition(), QPointF(140, 60));
    sendMouse(cache, QEvent::GraphicsSceneMouseRelease, QPointF(140, 60), QPointF(140, 60));
    QVERIFY(!cache->isHoleShown());
    QCOMPARE(cache->cursor().shape(), before.shape());
    // The control view shows the mask's own alpha, so 255 relies on init() having reset the
    // colour.
    QCOMPARE(paintedAt(cache, mControl->viewport(), QPointF(140, 60)).alpha(), 255);
}

// In mode 1 a click switches the hole on or off and hovering moves it with no button held. Hover
// events are accepted in this mode only.
void tst_OvGraphicsCache::followingHole()
{
    OvGraphicsCache *cache = maskOnPage();
    cache->setMode(1);
    QVERIFY(cache->acceptHoverEvents());
    // Hovering alone does not open the hole before the first click.
    sendHover(cache, QEvent::GraphicsSceneHoverMove, QPointF(10, 10));
    QVERIFY(!cache->isHoleShown());
    sendMouse(cache, QEvent::GraphicsSceneMousePress, QPointF(10, 10), QPointF(10, 10));
    sendMouse(cache, QEvent::GraphicsSceneMouseRelease, QPointF(10, 10), QPointF(10, 10));
    QVERIFY(cache->isHoleShown());
    sendHover(cache, QEvent::GraphicsSceneHoverMove, QPointF(80, 40));
    QCOMPARE(cache->holePosition(), QPointF(80, 40));
    // Leaving hides it, coming back shows it again.
    sendHover(cache, QEvent::GraphicsSceneHoverLeave, QPointF(80, 40));
    // Hidden by leaving is not the same as closed: the entry below shows the hole again without a
    // click.
    QVERIFY(!cache->isHoleShown());
    sendHover(cache, QEvent::GraphicsSceneHoverEnter, QPointF(80, 40));
    QVERIFY(cache->isHoleShown());
    // A second press closes it.
    sendMouse(cache, QEvent::GraphicsSceneMousePress, QPointF(80, 40), QPointF(80, 40));
    sendMouse(cache, QEvent::GraphicsSceneMouseRelease, QPointF(80, 40), QPointF(80, 40));
    QVERIFY(!cache->isHoleShown());
    cache->setMode(0);
    QVERIFY(!cache->acceptHoverEvents());
}

void tst_OvGraphicsCache::holeShape()
{
    OvGraphicsCache *cache = maskOnPage();
    // An odd size shows the rounding: half of 21 is taken as 10.
    cache->setShapeWidth(21);
    cache->setShapeHeight(21);
    // No release follows, so the hole stays open at the origin for both shapes.
    sendMouse(cache, QEvent::GraphicsSceneMousePress, QPointF(0, 0), QPointF(0, 0));
    // A radius of 10, not 10.5.
    const QPainterPath circle = cache->maskPath();
    // maskPath() is the covered area, so a point in the hole is not contained. The edge lies
    // between 9.8 and 10.2, and (8, 8), about 11.3 from the centre, is covered by the mask here
    // but falls inside the square below.
    QVERIFY(!circle.contains(QPointF(9.8, 0)));
    QVERIFY(circle.contains(QPointF(10.2, 0)));
    QVERIFY(circle.contains(QPointF(8, 8)));
    cache->setMaskShape(OvGraphicsCache::Square);
    const QPainterPath square = cache->maskPath();
    // The square reaches one unit further right and down.
    QVERIFY(!square.contains(QPointF(8, 8)));
    // Along x the square hole runs from -10 to 11: 10.8 is still inside, 11.2 and -10.2 are not.
    QVERIFY(!square.contains(QPointF(10.8, 0)));
    QVERIFY(square.contains(QPointF(11.2, 0)));
    QVERIFY(square.contains(QPointF(-10.2, 0)));
}

void tst_OvGraphicsCache::holeSizeFromTheView()
{
    OvGraphicsCache *cache = maskOnPage();
    mControl->scale(2, 2);
    cache->setShapeSize(QSize(100, 100));
    // The size is divided by the control view's scale, 100 / 2 = 50, and the divided size is what
    // the settings remember.
    QCOMPARE(QSize(cache->shapeWidth(), cache->shapeHeight()), QSize(50, 50));
    QCOMPARE(OvSettings::settings()->cacheLastHoleSize->get().toSize(), QSize(50, 50));
    // Without a control view the size is taken as it is.
    mEnvironment->board.control = nullptr;
    cache->setShapeSize(QSize(30, 40));
    QCOMPARE(QSize(cache->shapeWidth(), cache->shapeHeight()), QSize(30, 40));
    // A new mask starts with the last size.
    OvGraphicsScene other(mDocument.get());
    // instance() makes the mask by itself here, without addCache(); 30 is the width stored by the
    // last setShapeSize().
    QCOMPARE(OvGraphicsCache::instance(&other)->shapeWidth(), 30);
}

void tst_OvGraphicsCache::reachesFarRoundThePage()
{
    // Centred on the scene's origin, reaching 15360 to the left and right and 11520 up and down.
    QCOMPARE(maskOnPage()->rect(), QRectF(-15360, -11520, 30720, 23040));
}

QTEST_MAIN(tst_OvGraphicsCache)
#include "tst_OvGraphicsCache.moc"
