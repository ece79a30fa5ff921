/*
 * Adds drawing tools, the curtain, the cache mask and the pair of magnifiers to scenes and checks
 * what each call leaves in the scene, on the undo stack and in the modified flag. The tests share
 * one OvTestEnvironment, which is reset before each of them. Magnifiers need widgets to live in:
 * makeViews builds a control container and a display view and enters them in the board services
 * before a magnifier is added, and dropViews takes them down at the end.
 */
#include "OvBoardTestSupport.h"

#include "documents/OvDocumentProxy.h"
#include "palettes/OvMagnifier.h"
#include "tools/OvGraphicsCache.h"
#include "tools/OvGraphicsCurtainItem.h"

#include <QGraphicsView>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_OvGraphicsSceneTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void toolsAreCentredWithoutUndo_data();
    void toolsAreCentredWithoutUndo();
    void maskCoversQuarterOfScreen();
    void cacheIsAddedOnce();
    void cacheGoesWhenRemoved();
    void magnifierPair();
    void magnifierZoom_data();
    void magnifierZoom();
    void magnifierResize_data();
    void magnifierResize();
    void magnifierFollowsDisplayScale();

private:
    // A control container with its view, and a display view twice as large.
    void makeViews();
    void dropViews();

    OvTestEnvironment *mEnvironment = nullptr;
    QTemporaryDir mDir;
    // Parent of the control view and of the control magnifier, so deleting it in dropViews takes
    // both along.
    QWidget *mContainer = nullptr;
};

void tst_OvGraphicsSceneTools::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvGraphicsSceneTools::init()
{
    // QtTest calls init before each test function and, for one with a data table, before each row,
    // so the rows of a table are kept apart as well.
    mEnvironment->reset();
}

void tst_OvGraphicsSceneTools::makeViews()
{
    OvTestBoardServices &board = mEnvironment->board;
    mContainer = new QWidget;
    mContainer->setGeometry(0, 0, 400, 300);
    board.container = mContainer;
    // Frameless, as the board's views are.
    board.control = new QGraphicsView(mContainer);
    // A frame would take its width from the viewport, while the magnifier tests reckon with the
    // full 400 and 800.
    board.control->setFrameStyle(QFrame::NoFrame);
    board.control->setGeometry(0, 0, 400, 300);
    board.display = new QGraphicsView;
    board.display->setFrameStyle(QFrame::NoFrame);
    board.display->setGeometry(0, 0, 800, 600);
    // Both windows have to be shown, as a child widget does not count as visible while its parent
    // is hidden, and magnifierPair checks that both magnifiers are visible.
    mContainer->show();
    board.display->show();
}

void tst_OvGraphicsSceneTools::dropViews()
{
    OvTestBoardServices &board = mEnvironment->board;
    // The display view was made without a parent and has to be deleted by itself; the control view
    // goes with the container.
    delete board.display;
    delete mContainer;
    board.container = nullptr;
    board.control = nullptr;
    board.display = nullptr;
}

void tst_OvGraphicsSceneTools::toolsAreCentredWithoutUndo_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("ruler") << int(OvGraphicsItemType::RulerItemType);
    QTest::newRow("protractor") << int(OvGraphicsItemType::ProtractorItemType);
    QTest::newRow("set-square") << int(OvGraphicsItemType::TriangleItemType);
    QTest::newRow("compass") << int(OvGraphicsItemType::CompassItemType);
    QTest::newRow("aristo") << int(OvGraphicsItemType::AristoItemType);
}

void tst_OvGraphicsSceneTools::toolsAreCentredWithoutUndo()
{
    QFETCH(int, type);
    OvDocumentProxy document(mDir.path() + QStringLiteral("/tools"));
    OvGraphicsScene scene(&document);
    // Building the scene is not to count: the flag checked further down has to come from adding
    // the tool.
    scene.setModified(false);
    const QPointF pos(100, 100);
    switch (type) {
    case OvGraphicsItemType::RulerItemType:
        scene.addRuler(pos);
        break;
    case OvGraphicsItemType::ProtractorItemType:
        scene.addProtractor(pos);
        break;
    case OvGraphicsItemType::TriangleItemType:
        scene.addTriangle(pos);
        break;
    case OvGraphicsItemType::CompassItemType:
        scene.addCompass(pos);
        break;
    default:
        scene.addAristo(pos);
        break;
    }
    QGraphicsItem *tool = nullptr;
    for (QGraphicsItem *item : scene.items()) {
        if (item->type() == type)
            tool = item;
    }
    QVERIFY(tool);
    QVERIFY(tool->isVisible());
    QVERIFY(scene.isTool(tool));
    QCOMPARE(tool->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ToolLayer));
    QCOMPARE(tool->data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::DrawingToolScope));
    const QPointF centre = tool->sceneBoundingRect().center();
    QVERIFY2(qAbs(centre.x() - 100) <= 0.5 && qAbs(centre.y() - 100) <= 0.5,
             qPrintable(QStringLiteral("%1, %2").arg(centre.x()).arg(centre.y())));
    // Where the tool is a rectangle item, the rectangle is centred on the point in the item's own
    // coordinates, so the placing lies in the rectangle and not in the item's position.
    if (auto *rectangle = dynamic_cast<QGraphicsRectItem *>(tool))
        QCOMPARE(rectangle->rect().center(), pos);
    // A z value of the tool's own scope, and nothing recorded or stamped.
    QVERIFY(tool->zValue() >= 10000100 && tool->zValue() < 10000200);
    // Recording, stamping and the modified flag are separate: there is no undo command and no
    // update time in the document's metadata, yet the page counts as changed.
    QCOMPARE(mEnvironment->stack.count(), 0);
    QVERIFY(document.metaData(OvDocumentProxy::updatedAtKey).toString().isEmpty());
    QCOMPARE(scene.isModified(), true);
    // A tool the user placed is page content: the page is not empty.
    QVERIFY(!scene.isEmpty());
    // Declared after the document, the scene is destroyed before it. Detaching the document first
    // lets that destruction run without one.
    scene.setDocument(nullptr);
}

void tst_OvGraphicsSceneTools::maskCoversQuarterOfScreen()
{
    OvGraphicsScene scene(nullptr);
    scene.addMask(QPointF(0, 0));
    OvGraphicsCurtainItem *curtain = nullptr;
    for (QGraphicsItem *item : scene.items()) {
        if (item->type() == OvGraphicsCurtainItem::Type)
            curtain = static_cast<OvGraphicsCurtainItem *>(item);
    }
    QVERIFY(curtain);
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    // Half the screen's width by half its height makes a quarter of its area, centred on the point
    // given. A screen of 1920 by 1080 gives a corner at -480, -270 and a size of 960 by 540;
    // dividing by 4.0 keeps the fractions of odd sizes.
    QCOMPARE(curtain->rect(), QRectF(-screen.width() / 4.0, -screen.height() / 4.0, screen.width() / 2.0,
                                     screen.height() / 2.0));
    QVERIFY(curtain->isSelected());
    QVERIFY(scene.isTool(curtain));
    // It is known by its uuid in the page file from the start.
    QVERIFY(!curtain->uuid().isNull());
    QCOMPARE(OvGraphicsItem::ownUuid(curtain), curtain->uuid());
    QCOMPARE(mEnvironment->stack.count(), 0);
}

void tst_OvGraphicsSceneTools::cacheIsAddedOnce()
{
    OvGraphicsScene scene(nullptr);
    // Both spies have to be in place before the first addCache, whose signals they count.
    QSignalSpy enabled(&mEnvironment->board, &OvTestBoardServices::cacheEnabled);
    QSignalSpy pageChanged(&mEnvironment->board, &OvTestBoardServices::pageChanged);
    scene.addCache();
    OvGraphicsCache *cache = OvGraphicsCache::instance(&scene);
    QCOMPARE(cache->scene(), &scene);
    // The mask is no page item the user picks or moves.
    QVERIFY(!(cache->flags() & QGraphicsItem::ItemIsSelectable));
    QVERIFY(!(cache->flags() & QGraphicsItem::ItemIsMovable));
    QCOMPARE(cache->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ToolLayer));
    QVERIFY(cache->zValue() >= 10001300 && cache->zValue() < 10001400);
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(pageChanged.count(), 1);
    QVERIFY(mEnvironment->board.isCacheEnabled());

    // With the cache already in the scene the call announces nothing more, so both counts stay at
    // 1.
    scene.addCache();
    QCOMPARE(enabled.count(), 1);
    QCOMPARE(pageChanged.count(), 1);
    QCOMPARE(mEnvironment->stack.count(), 0);

    // Another page has a mask of its own.
    OvGraphicsScene other(nullptr);
    QVERIFY(OvGraphicsCache::instance(&other) != cache);
}

void tst_OvGraphicsSceneTools::cacheGoesWhenRemoved()
{
    OvGraphicsScene scene(nullptr);
    scene.addCache();
    OvGraphicsCache *cache = OvGraphicsCache::instance(&scene);
    // Clearing leaves the mask, which has no delegate.
    scene.removeContent(OvClearMode::ClearPage);
    QCOMPARE(cache->scene(), &scene);

    // Taken off, it is deleted after those who hold it heard of it; the
    // page then makes a new one.
    QSignalSpy announced(&scene, &OvGraphicsScene::cacheAboutToBeDeleted);
    scene.removeItem(cache);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.first().first().value<QGraphicsItem *>(), static_cast<QGraphicsItem *>(cache));
    // From here on cache serves as an address and is not dereferenced by the test, since taking it
    // off leads to its deletion.
    QVERIFY(!scene.isTool(cache));
    scene.addCache();
    OvGraphicsCache *renewed = OvGraphicsCache::instance(&scene);
    QCOMPARE(renewed->scene(), &scene);
    // Each match adds 1, so an old mask left beside the new one would give 2.
    int masks = 0;
    for (QGraphicsItem *item : scene.items())
        masks += item->type() == OvGraphicsCache::Type;
    QCOMPARE(masks, 1);
}

void tst_OvGraphicsSceneTools::magnifierPair()
{
    makeViews();
    OvGraphicsScene scene(nullptr);
    scene.setModified(false);
    OvMagnifierParams params;
    // Both values are in the container's coordinates. Zoom and size keep their defaults, which the
    // checks below expect to be 2 and 20 %.
    params.x = 200;
    params.y = 150;
    scene.addMagnifier(params);
    OvMagnifier *control = scene.controlMagnifier();
    OvMagnifier *display = scene.displayMagnifier();
    QVERIFY(control);
    QVERIFY(display);
    QVERIFY(control->isInteractive());
    QVERIFY(!display->isInteractive());
    QCOMPARE(control->parentWidget(), mContainer);
    QCOMPARE(display->parentWidget(), static_cast<QWidget *>(mEnvironment->board.display));
    QCOMPARE(control->zoom(), 2.0);
    QCOMPARE(display->zoom(), 2.0);
    // 20 % of the widths they refer to.
    QCOMPARE(control->width(), 80);
    QCOMPARE(display->width(), 160);
    QVERIFY(control->isVisible());
    QVERIFY(display->isVisible());
    // The grabbed point is in global coordinates, and both magnifiers hold the same one, over the
    // container and not over the display view.
    QCOMPARE(control->grabbedPoint(), mContainer->mapToGlobal(QPoint(200, 150)));
    QCOMPARE(display->grabbedPoint(), control->grabbedPoint());
    QVERIFY(scene.isModified());
    QCOMPARE(mEnvironment->stack.count(), 0);

    // A second pair is not made while one exists.
    scene.addMagnifier(params);
    QCOMPARE(scene.controlMagnifier(), control);

    // The control magnifier's signals reach the scene.
    emit control->magnifierZoomIn_Signal();
    // One step is 0.5, from 2.0 to 2.5. The signal comes from the control magnifier, so the scene
    // has to pass the change on to the display one.
    QCOMPARE(display->zoom(), 2.5);
    emit control->magnifierDrawingModeChange_Signal(1);
    QCOMPARE(display->drawingMode(), 1);

    // A QPointer turns null when its object is destroyed. As the event loop does not run between
    // the signal and the checks, the pair has to be deleted during the call and not later.
    QPointer<OvMagnifier> controlGuard(control);
    QPointer<OvMagnifier> displayGuard(display);
    emit control->magnifierClose_Signal();
    QVERIFY(!controlGuard);
    QVERIFY(!displayGuard);
    QCOMPARE(scene.controlMagnifier(), nullptr);
    QCOMPARE(scene.displayMagnifier(), nullptr);
    dropViews();
}

void tst_OvGraphicsSceneTools::magnifierZoom_data()
{
    QTest::addColumn<qreal>("zoom");
    QTest::addColumn<bool>("in");
    QTest::addColumn<qreal>("expected");
    QTest::addColumn<bool>("modifies");

    // The ends of the range are reached and then held: 8 stays 8 and 1 stays 1. Of the four rows,
    // just the step out that changes the zoom is expected to mark the page as modified.
    QTest::newRow("in from 7.5") << 7.5 << true << 8.0 << false;
    QTest::newRow("in at 8") << 8.0 << true << 8.0 << false;
    QTest::newRow("out from 1.5") << 1.5 << false << 1.0 << true;
    QTest::newRow("out at 1") << 1.0 << false << 1.0 << false;
}

void tst_OvGraphicsSceneTools::magnifierZoom()
{
    QFETCH(qreal, zoom);
    QFETCH(bool, in);
    QFETCH(qreal, expected);
    QFETCH(bool, modifies);
    makeViews();
    OvGraphicsScene scene(nullptr);
    OvMagnifierParams params;
    params.zoom = zoom;
    scene.addMagnifier(params);
    // Adding the magnifier marks the scene modified, so the flag is cleared after that and before
    // the step under test.
    scene.setModified(false);
    if (in)
        scene.zoomInMagnifier();
    else
        scene.zoomOutMagnifier();
    QCOMPARE(scene.controlMagnifier()->zoom(), expected);
    QCOMPARE(scene.displayMagnifier()->zoom(), expected);
    QCOMPARE(scene.isModified(), modifies);
    scene.closeMagnifier();
    // Without a magnifier the slots do nothing.
    scene.zoomInMagnifier();
    scene.zoomOutMagnifier();
    scene.moveMagnifier();
    dropViews();
}

void tst_OvGraphicsSceneTools::magnifierResize_data()
{
    QTest::addColumn<qreal>("size");
    QTest::addColumn<bool>("resizes");
    // A refused size is not cut to a limit: 18 and 50 are expected to leave the default of 20 in
    // place.
    QTest::newRow("18") << 18.0 << false;
    QTest::newRow("30") << 30.0 << true;
    QTest::newRow("50") << 50.0 << false;
}

void tst_OvGraphicsSceneTools::magnifierResize()
{
    QFETCH(qreal, size);
    QFETCH(bool, resizes);
    makeViews();
    OvGraphicsScene scene(nullptr);
    scene.addMagnifier(OvMagnifierParams());
    scene.setModified(false);
    scene.resizedMagnifier(size);
    const qreal expected = resizes ? size : 20.0;
    QCOMPARE(scene.controlMagnifier()->sizePercent(), expected);
    QCOMPARE(scene.displayMagnifier()->sizePercent(), expected);
    // At 30 % the widths are 400 * 30 / 100 = 120 and 800 * 30 / 100 = 240; a refused size leaves
    // 80 and 160.
    QCOMPARE(scene.controlMagnifier()->width(), int(400 * expected / 100));
    QCOMPARE(scene.displayMagnifier()->width(), int(800 * expected / 100));
    QCOMPARE(scene.isModified(), resizes);
    dropViews();
}

void tst_OvGraphicsSceneTools::magnifierFollowsDisplayScale()
{
    makeViews();
    OvGraphicsScene scene(nullptr);
    scene.addMagnifier(OvMagnifierParams());
    OvMagnifier *display = scene.displayMagnifier();
    // The point is in container coordinates: 100, 50 in the container, 400 wide, becomes 200, 100
    // in the display view, 800 wide. With a magnifier width of 160 the left edge of the display
    // copy then lies at 120.
    scene.moveMagnifier(QPoint(100, 50));
    // The display view is twice as large: its copy is centred twice as far from its corner.
    QCOMPARE(display->pos() + QPoint(display->width() / 2, display->height() / 2), QPoint(200, 100));
    // The grabbed point is not doubled: it stays the place over the container.
    QCOMPARE(display->grabbedPoint(), mContainer->mapToGlobal(QPoint(100, 50)));
    // The control magnifier's window stays where the user put it.
    const QPoint controlPlace = scene.controlMagnifier()->pos();
    scene.moveMagnifier(QPoint(10, 10));
    QCOMPARE(scene.controlMagnifier()->pos(), controlPlace);
    dropViews();
}

QTEST_MAIN(tst_OvGraphicsSceneTools)
#include "tst_OvGraphicsSceneTools.moc"
