/*
 * Checks the board page: its stacking, backgrounds, fitting, copying, item ownership and its ties
 * to views, documents and the group button. Items go in through addItem(), whose second argument
 * says whether the page owns them; ownership then decides what deletion, copying and rendering
 * quality reach. Board services and drawing controllers are shared by the whole program. A test
 * that installs local services therefore removes them before they go out of scope, and one that
 * picks a tool sets it back to -1.
 */
#include "OvTestBoardServices.h"
#include "OvTestItems.h"

#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "documents/OvDocumentProxy.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"

#include <QGraphicsEllipseItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace OvGraphicsItemType;

// Lets a QVariant carry the enum, as the data columns of the background tests need.
Q_DECLARE_METATYPE(OvPageBackground)

// The scene's markers and tools, told apart by their z-layer scope.
static QList<QGraphicsEllipseItem *> itemsOfScope(QGraphicsScene &scene, int scope)
{
    QList<QGraphicsEllipseItem *> found;
    const QList<QGraphicsItem *> all = scene.items();
    for (QGraphicsItem *item : all) {
        // An item without this key reads as 0. The cast gives null for an item that is not an
        // ellipse, so ask only for scopes that hold ellipses, as the callers do with the eraser
        // and pointer scopes.
        if (item->data(OvGraphicsItemData::ZLayerScopeKey).toInt() == scope)
            found.append(qgraphicsitem_cast<QGraphicsEllipseItem *>(item));
    }
    return found;
}

// Qt Test runs the slots in the order they are declared, in one process, so settings, installed
// services and the chosen tool carry over from one test to the next unless they are put back.
class tst_OvGraphicsScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Test mode must come before init(), so that any standard path the settings ask for is
        // already a test location and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }
    void cleanupTestCase()
    {
        // Selecting items asks the first user's drawing controller, made on first use.
        OvDrawingController::destroyDrawingControllers();
    }

    void newScene()
    {
        OvGraphicsScene scene(nullptr, false);
        QCOMPARE(scene.objectName(), QString("BoardScene"));
        QVERIFY(!scene.uuid().isNull());
        QVERIFY(scene.isModified());
        QVERIFY(scene.isLightBackground());
        QVERIFY(!scene.isCrossedBackground());
        QCOMPARE(scene.backgroundStyle(), 0);
        QCOMPARE(scene.backgroundGridSize(), OvSettings::gridSpacing);
        QCOMPARE(scene.backgroundGridSize(), 32);
        QCOMPARE(scene.viewState().zoomFactor, 1.0);
        QCOMPARE(scene.backgroundObject(), nullptr);
        QCOMPARE(scene.scene(), nullptr);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        // The page is 59 pixels lower than the primary screen, while primaryScreenRect() keeps the
        // screen's full height.
        QCOMPARE(scene.nominalSize(), QSize(screen.width(), screen.height() - 59));
        // The halves are integer divisions, so an odd size rounds towards zero: a width of 1367
        // starts at -683, not -683.5.
        QCOMPARE(scene.primaryScreenRect(),
                 QRectF(-(screen.width() / 2), -(screen.height() / 2), screen.width(), screen.height()));

        const QList<QGraphicsEllipseItem *> circles = itemsOfScope(scene, OvZLayerScope::EraserScope);
        // The page makes its ten eraser circles and ten pointer dots itself, hidden, before any
        // item is added. Code that walks items() meets them too.
        QCOMPARE(circles.size(), 10);
        for (QGraphicsEllipseItem *circle : circles) {
            QVERIFY(!circle->isVisible());
            QCOMPARE(circle->rect(), QRectF(0, 0, 0, 0));
            QCOMPARE(circle->data(OvGraphicsItemData::LayerTypeKey).toInt(), 2000);
            QCOMPARE(circle->brush().color(), QColor(255, 255, 255, 30));
            QCOMPARE(circle->pen().color(), QColor(0, 0, 0, 63));
        }
        const QList<QGraphicsEllipseItem *> dots = itemsOfScope(scene, OvZLayerScope::PointerScope);
        QCOMPARE(dots.size(), 10);
        for (QGraphicsEllipseItem *dot : dots) {
            QVERIFY(!dot->isVisible());
            QCOMPARE(dot->rect(), QRectF(0, 0, 20, 20));
            QCOMPARE(dot->data(OvGraphicsItemData::LayerTypeKey).toInt(), 1000);
            QCOMPARE(dot->brush().color(), QColor(255, 0, 0, 186));
            QCOMPARE(dot->pen().style(), Qt::NoPen);
        }
        // Each marker has a z of its own scope.
        for (QGraphicsEllipseItem *circle : circles)
            QVERIFY(circle->zValue() >= 10001001 && circle->zValue() <= 10001010);
        // The dots start 100 above the circles, and with ten of each the ranges cannot overlap. A
        // pointer dot therefore lies over an eraser circle.
        for (QGraphicsEllipseItem *dot : dots)
            QVERIFY(dot->zValue() >= 10001101 && dot->zValue() <= 10001110);
    }

    void newSceneOpensAtTheStoredScrollPosition()
    {
        OvTestBoardServices application;
        application.scroll = QPoint(120, -45);
        // The services must be installed before the page is made, because it takes the scroll
        // position while it is built. They are removed straight afterwards, and the view state
        // still holds 120 and -45, so the page has kept the values.
        OvBoardServices::install(&application);
        OvGraphicsScene scene(nullptr, false);
        OvBoardServices::install(nullptr);
        const OvGraphicsScene::SceneViewState state = scene.viewState();
        QCOMPARE(state.zoomFactor, 1.0);
        QCOMPARE(state.horizontalPosition, 120);
        QCOMPARE(state.verticalPosition, -45);
        QCOMPARE(state.lastSceneCentre, QPointF(0, 0));
    }

    // The bounds without the stacking sort are those the toolkit gives,
    // children, transforms and hidden items counted alike.
    void unsortedItemsBoundingRect()
    {
        OvGraphicsScene scene(nullptr, false);
        // QGraphicsScene::addItem() is not virtual, so a call through this reference runs the
        // toolkit's version and goes round the page's own handling of added items.
        QGraphicsScene &plain = scene;
        auto *parent = new QGraphicsRectItem(QRectF(-40, -30, 20, 10));
        parent->setPos(500, 400);
        auto *child = new QGraphicsEllipseItem(QRectF(0, 0, 300, 50), parent);
        // The child is turned and scaled inside a parent that is itself moved, so its scene bounds
        // come out right only if the whole parent chain is applied.
        child->setRotation(35);
        child->setScale(1.5);
        plain.addItem(parent);
        auto *hidden = plain.addRect(QRectF(-900, -20, 10, 10));
        hidden->setVisible(false);
        plain.addRect(QRectF(0, 0, 5, 5))->setTransform(QTransform().shear(0.4, 0.1));
        QCOMPARE(scene.unsortedItemsBoundingRect(), plain.itemsBoundingRect());
        QVERIFY(scene.unsortedItemsBoundingRect().contains(child->sceneBoundingRect()));
        // The hidden rectangle is the leftmost item, so reaching -900 proves that it was counted.
        // The bounds may go a little further left because the outline's pen has a width.
        QVERIFY(scene.unsortedItemsBoundingRect().left() <= -900);
    }

    // A page that its view lets go stays active until a view shows it
    // again, so that the toolkit need not sort all its items twice a turn;
    // shown, it follows its window as before. A page with a focused item is
    // let go as the toolkit does it.
    void aPageLeftByItsViewStaysActive()
    {
        QGraphicsView view;
        view.resize(200, 150);
        view.show();
        // A view activates the scene it is given only while its window is active, so without this
        // wait the checks on isActive() would mean nothing.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        OvGraphicsScene left(nullptr, false);
        OvGraphicsScene shown(nullptr, false);
        view.setScene(&left);
        QVERIFY(left.isActive());
        view.setScene(&shown);
        QVERIFY(left.isActive());
        QVERIFY(shown.isActive());

        view.setScene(&left);
        // What the view passes on when its window goes to the background.
        QEvent deactivate(QEvent::WindowDeactivate);
        // The event goes to the page while the view still shows it, and here it does deactivate
        // the page. Only losing the view to another page, as above, leaves it active.
        QCoreApplication::sendEvent(&left, &deactivate);
        QVERIFY(!left.isActive());
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&left, &activate);
        QVERIFY(left.isActive());

        auto *text = new QGraphicsTextItem(QStringLiteral("focused"));
        text->setFlag(QGraphicsItem::ItemIsFocusable);
        // Adding through the base class keeps the page's own ownership out of the test; only the
        // toolkit's focus handling matters here.
        QGraphicsScene &plainLeft = left;
        plainLeft.addItem(text);
        text->setFocus();
        QCOMPARE(left.focusItem(), text);
        view.setScene(&shown);
        QVERIFY(!left.isActive());
        QVERIFY(!text->hasFocus());
    }

    void sceneBelongsToItsDocument()
    {
        QTemporaryDir folder;
        auto *document = new OvDocumentProxy(folder.path());
        auto *scene = new OvGraphicsScene(document, true);
        QCOMPARE(scene->document(), document);
        QCOMPARE(scene->parent(), document);

        QSignalSpy sizeChanged(scene, &OvGraphicsScene::pageSizeChanged);
        scene->setNominalSize(scene->nominalSize());
        // Setting the size the page already has sends no signal, so the count is still 0 here and
        // becomes 1 with the real change below.
        QCOMPARE(sizeChanged.count(), 0);
        scene->setNominalSize(1024, 700);
        QCOMPARE(sizeChanged.count(), 1);
        QCOMPARE(scene->nominalSize(), QSize(1024, 700));
        // A new page size also becomes the document's default size.
        QCOMPARE(document->defaultDocumentSize(), QSize(1024, 700));

        scene->setModified(false);
        // Setting the same document again changes nothing, so the page stays unmodified. A
        // different document marks it modified and becomes its parent.
        scene->setDocument(document);
        QVERIFY(!scene->isModified());
        QTemporaryDir otherFolder;
        OvDocumentProxy other(otherFolder.path());
        scene->setDocument(&other);
        QVERIFY(scene->isModified());
        QCOMPARE(scene->parent(), &other);
        // The page is now a child of `other`, which would delete it at the end of the test.
        // Deleting it first takes it off that parent's list.
        delete scene;
        delete document;
    }

    void objectsTakeZInTheirScope()
    {
        OvGraphicsScene scene(nullptr, false);
        auto *first = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *second = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *stroke = new TestBoardItem(PolygonItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *unscoped = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        first->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        second->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        stroke->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::DrawingScope);
        // The scope must be set before this call, because addItem() assigns the z from it.
        scene.addItem(first, true);
        scene.addItem(second, true);
        scene.addItem(stroke, true);
        scene.addItem(unscoped, true);
        // Scopes count on their own: the two objects get -9999999 and -9999998, and the stroke
        // added after them still starts its scope at 1. The item without a scope ends up below all
        // three.
        QCOMPARE(first->zValue(), -9999999.0);
        QCOMPARE(OvGraphicsItem::ownZValue(first), -9999999.0);
        QCOMPARE(second->zValue(), -9999998.0);
        QCOMPARE(stroke->zValue(), 1.0);
        QCOMPARE(unscoped->zValue(), -20000002.0);

        // Selection lifts an item above everything and gives it its own z back.
        scene.raiseToSelectionLevel(first);
        // The selection level lies just under the lowest eraser circle, at 10001001. The item's
        // own z is kept apart from the z in use, which is what makes restoring it possible.
        QCOMPARE(first->zValue(), 10000999.0);
        QCOMPARE(OvGraphicsItem::ownZValue(first), -9999999.0);
        scene.restoreOwnZValue(first);
        QCOMPARE(first->zValue(), -9999999.0);

        // Qt ignores setSelected() on an item without this flag, so the check that the moved item
        // is selected depends on it.
        first->setFlag(QGraphicsItem::ItemIsSelectable);
        second->setFlag(QGraphicsItem::ItemIsSelectable);
        // The top of the object scope is its next free number: -9999999 and -9999998 are taken, so
        // the item gets -9999997.
        QCOMPARE(scene.changeZLevelTo(first, OvZLayerMove::MoveToTop), -9999997.0);
        QVERIFY(first->isSelected());
    }

    void backgroundChanges_data()
    {
        QTest::addColumn<bool>("startDark");
        QTest::addColumn<OvPageBackground>("startKind");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<OvPageBackground>("kind");
        QTest::addColumn<bool>("modified");
        // The first two values are the background to start from, the next two the one to change
        // to, and the last says whether that change marks the page modified.
        QTest::newRow("unchanged") << false << OvPageBackground::Plain << false << OvPageBackground::Plain << false;
        QTest::newRow("darkness") << false << OvPageBackground::Plain << true << OvPageBackground::Plain << true;
        QTest::newRow("kind") << false << OvPageBackground::Plain << false << OvPageBackground::Ruled << true;
        QTest::newRow("both") << false << OvPageBackground::Plain << true << OvPageBackground::Crossed << true;
        QTest::newRow("dark unchanged") << true << OvPageBackground::Crossed << true << OvPageBackground::Crossed
                                        << false;
        QTest::newRow("back to light") << true << OvPageBackground::Crossed << false << OvPageBackground::Crossed
                                       << true;
    }
    void backgroundChanges()
    {
        QFETCH(bool, startDark);
        QFETCH(OvPageBackground, startKind);
        QFETCH(bool, dark);
        QFETCH(OvPageBackground, kind);
        QFETCH(bool, modified);

        OvGraphicsScene scene(nullptr, false);
        scene.setBackground(startDark, startKind);
        // Setting the starting background may mark the page modified by itself, so the flag is
        // cleared to watch the second change alone.
        scene.setModified(false);
        scene.setBackground(dark, kind);
        QCOMPARE(scene.isModified(), modified);
        QCOMPARE(scene.isDarkBackground(), dark);
        QCOMPARE(scene.backgroundStyle(), int(kind));
        // Only the darkness picks the circle colours, not the kind of background: a dark page gets
        // a grey fill with a light outline, a light page a white fill with a dark outline.
        const QColor brush = dark ? QColor(127, 127, 127, 30) : QColor(255, 255, 255, 30);
        const QColor pen = dark ? QColor(255, 255, 255, 63) : QColor(0, 0, 0, 63);
        const QList<QGraphicsEllipseItem *> circles = itemsOfScope(scene, OvZLayerScope::EraserScope);
        for (QGraphicsEllipseItem *circle : circles) {
            QCOMPARE(circle->brush().color(), brush);
            QCOMPARE(circle->brush().style(), Qt::SolidPattern);
            QCOMPARE(circle->pen().color(), pen);
        }
    }

    void gridSize()
    {
        OvGraphicsScene scene(nullptr, false);
        scene.setModified(false);
        // Zero and negative sizes are refused: the grid keeps its 32 and the page stays
        // unmodified.
        scene.setBackgroundGridSize(0);
        scene.setBackgroundGridSize(-5);
        QCOMPARE(scene.backgroundGridSize(), 32);
        QVERIFY(!scene.isModified());
        scene.setBackgroundGridSize(40);
        QCOMPARE(scene.backgroundGridSize(), 40);
        QVERIFY(scene.isModified());
    }

    void backgroundObject()
    {
        OvGraphicsScene scene(nullptr, false);
        bool firstDestroyed = false;
        auto *first = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red, &firstDestroyed);
        first->setFlags(QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable);
        QCOMPARE(scene.setAsBackgroundObject(first, false, false, 2), first);
        QCOMPARE(scene.backgroundObject(), first);
        QVERIFY(scene.isBackgroundObject(first));
        QCOMPARE(scene.backgroundImageDisposition(), 2);
        QCOMPARE(first->scene(), &scene);
        // Being the background takes away the flags and mouse buttons the item had, so a click can
        // neither select nor move it.
        QCOMPARE(first->flags() & (QGraphicsItem::ItemIsSelectable | QGraphicsItem::ItemIsMovable),
                 QGraphicsItem::GraphicsItemFlags());
        QCOMPARE(first->acceptedMouseButtons(), Qt::NoButton);
        QCOMPARE(first->data(OvGraphicsItemData::LayerTypeKey).toInt(), -2000);
        QCOMPARE(first->data(OvGraphicsItemData::ZLayerScopeKey).toInt(), 1);
        // This is below -9999999, the first z of the object scope, so the background lies under
        // the objects.
        QCOMPARE(first->zValue(), -10000001.0);
        QCOMPARE(OvGraphicsItem::ownZValue(first), -10000001.0);

        auto *second = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        scene.setAsBackgroundObject(second, false, false, 0);
        QCOMPARE(scene.backgroundObject(), second);
        // The qualified call asks QGraphicsItem itself instead of a scene() that the item's class
        // declares.
        QCOMPARE(first->QGraphicsItem::scene(), nullptr);
        // A replaced background object leaves the page but is not deleted at that moment, so
        // pointers to it still hold.
        QVERIFY(!firstDestroyed);

        // Null clears the background object, yet the disposition passed with it is still stored.
        QCOMPARE(scene.setAsBackgroundObject(nullptr, false, false, 3), nullptr);
        QCOMPARE(scene.backgroundObject(), nullptr);
        QCOMPARE(scene.backgroundImageDisposition(), 3);
        QCOMPARE(second->QGraphicsItem::scene(), nullptr);

        scene.setBackgroundObjectUrl(QUrl("file:///tmp/back.png"));
        QCOMPARE(scene.backgroundObjectUrl(), QUrl("file:///tmp/back.png"));
    }

    void fitToPage_data()
    {
        QTest::addColumn<QSizeF>("itemSize");
        QTest::addColumn<int>("disposition");
        QTest::addColumn<bool>("enlarge");
        QTest::addColumn<int>("margin");
        QTest::addColumn<QSizeF>("fitted");
        const QSizeF wide(400, 200);
        // On the 800 x 541 page a 400 x 200 item could grow by 2 across and by 2.705 down.
        // Adjusting takes the smaller factor and gives 800 x 400, so the whole item fits.
        QTest::newRow("adjust") << wide << 1 << false << 0 << QSizeF(800, 400);
        QTest::newRow("mosaic") << wide << 2 << true << 0 << QSizeF(400, 200);
        // Filling takes the larger factor, 541 / 200 = 2.705, so the item covers the page's height
        // and sticks out at the sides with a width of 1082.
        QTest::newRow("fill") << wide << 3 << false << 0 << QSizeF(400 * 2.705, 541);
        // Extending scales each direction by its own factor, so the item matches the page exactly
        // and loses its proportions.
        QTest::newRow("extend") << wide << 4 << false << 0 << QSizeF(800, 541);
        // Centring alone never enlarges: a small item keeps its size unless the enlarge flag is
        // set. One that is too wide is still shrunk, from 1600 x 200 to 800 x 100.
        QTest::newRow("center small") << wide << 0 << false << 0 << QSizeF(400, 200);
        QTest::newRow("center enlarged") << wide << 0 << true << 0 << QSizeF(800, 400);
        QTest::newRow("center too wide") << QSizeF(1600, 200) << 0 << false << 0 << QSizeF(800, 100);
        // The margin counts on both sides: 800 - 2 * 100 leaves 600 and 541 - 2 * 100 leaves 341.
        // The smaller factor, 600 / 400 = 1.5, gives 600 x 300.
        QTest::newRow("adjust with margin") << wide << 1 << false << 100 << QSizeF(600, 300);
        QTest::newRow("unknown disposition") << wide << 9 << false << 0 << QSizeF(400, 200);
    }
    void fitToPage()
    {
        QFETCH(QSizeF, itemSize);
        QFETCH(int, disposition);
        QFETCH(bool, enlarge);
        QFETCH(int, margin);
        QFETCH(QSizeF, fitted);

        OvGraphicsScene scene(nullptr, false);
        scene.setNominalSize(800, 541);
        auto *item = new TestBoardItem(PixmapItemType, QRectF(QPointF(0, 0), itemSize), Qt::red);
        scene.addItem(item, true);
        // An old scale must be replaced and not added to: left in place, it would make the small
        // centred item 1200 wide instead of 400.
        item->setTransform(QTransform::fromScale(3, 3));
        QCOMPARE(scene.fitToPage(item, true, margin, enlarge, disposition), item);
        const QRectF placed = item->sceneBoundingRect();
        QCOMPARE(placed.size(), fitted);
        QCOMPARE(placed.center(), QPointF(0, 0));
    }

    void fitToPageOfAnEmptyItem()
    {
        OvGraphicsScene scene(nullptr, false);
        auto *item = new TestBoardItem(PixmapItemType, QRectF(), Qt::red);
        scene.addItem(item, true);
        // An empty item gives no size to divide the page by, so no factor can be worked out. It
        // has to keep its identity transform and its position.
        scene.fitToPage(item, true, 0, true, 1);
        QVERIFY(item->transform().isIdentity());
        QCOMPARE(item->pos(), QPointF(0, 0));
    }

    void deleteItemClearsSourceOnce()
    {
        OvGraphicsScene scene(nullptr, false);
        auto *media = new TestBoardItem(MediaItemType, QRectF(0, 0, 10, 10), Qt::red);
        scene.addItem(media, true);
        // deleteItem() gives up ownership and clears the source, but it does not free the item,
        // which stays on the page. That is why the item may still be read below, and why a second
        // call answers false.
        QVERIFY(scene.deleteItem(media));
        QCOMPARE(media->clearSourceCalls, 1);
        QVERIFY(!scene.deleteItem(media));
        QCOMPARE(media->clearSourceCalls, 1);
        QCOMPARE(media->scene(), &scene);
        // An item that was never added is not the page's, so it is refused in the same way.
        QGraphicsRectItem stranger;
        QVERIFY(!scene.deleteItem(&stranger));
        // Both calls accept null and do nothing that shows.
        scene.removeItemFromDeletion(nullptr);
        scene.addItemToDeletion(nullptr);
    }

    void destructionDeletesOwnedItems()
    {
        bool removedDestroyed = false;
        bool elsewhereDestroyed = false;
        bool parentDestroyed = false;
        bool childDestroyed = false;
        bool strokeDestroyed = false;
        bool groupedDestroyed = false;
        bool releasedDestroyed = false;
        // The flags are declared before this scene on purpose: it deletes `elsewhere` at the end
        // of the test, and the item's flag must still exist then.
        QGraphicsScene otherScene;
        auto *released = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red, &releasedDestroyed);
        auto *strokesGroup = new TestBoardItem(StrokeItemType, QRectF(0, 0, 5, 5), Qt::red);
        {
            // The inner block ends the page's life, so the checks below see what its destructor
            // did.
            OvGraphicsScene scene(nullptr, false);
            auto *removed = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red, &removedDestroyed);
            auto *elsewhere =
                new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red, &elsewhereDestroyed);
            auto *parent = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red, &parentDestroyed);
            auto *child = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red, &childDestroyed);
            auto *stroke = new TestBoardItem(PolygonItemType, QRectF(0, 0, 5, 5), Qt::red, &strokeDestroyed);
            auto *grouped = new TestBoardItem(PolygonItemType, QRectF(0, 0, 5, 5), Qt::red, &groupedDestroyed);
            child->setParentItem(parent);
            scene.addItem(removed, true);
            // removeItem() only takes the item off the page; the page still owns it and deletes it
            // at the end.
            scene.removeItem(removed);
            scene.addItem(elsewhere, true);
            // Adding the item to another scene takes it off the page, and the page's destructor
            // must then leave it alone.
            otherScene.addItem(elsewhere);
            scene.addItem(parent, true);
            // The child is now up for deletion twice, through its parent and through the page's
            // own list. It must be deleted only once.
            scene.addItemToDeletion(child);
            scene.addItem(stroke, true);
            scene.removeItem(stroke);
            // The polygon is on the page's list but its parent is a group outside the page, so the
            // group's claim wins and it outlives the page.
            scene.addItemToDeletion(grouped);
            grouped->setParentItem(strokesGroup);
            scene.addItem(released, true);
            scene.removeItem(released);
            // This is how a caller takes an item back from the page: off the scene first, then off
            // the deletion list. The caller must delete it afterwards, as the end of the test
            // does.
            scene.removeItemFromDeletion(released);
        }
        QVERIFY(removedDestroyed);
        QVERIFY(!elsewhereDestroyed);
        QVERIFY(parentDestroyed);
        QVERIFY(childDestroyed);
        // A stroke polygon in a strokes group is the group's to delete; one
        // off the page and out of any group (erased, waiting for an undo)
        // belongs to nobody else.
        QVERIFY(!groupedDestroyed);
        QVERIFY(strokeDestroyed);
        QVERIFY(!releasedDestroyed);
        delete strokesGroup;
        QVERIFY(groupedDestroyed);
        delete released;
    }

    void ownedObjectsDeletedElsewhere()
    {
        // A tool or a text the page owns may be deleted by whoever holds it,
        // on the page or off it (kept there for an undo): the page's
        // teardown used to read the freed item.
        auto scene = std::make_unique<OvGraphicsScene>(nullptr, false);
        auto *offPage = new QGraphicsTextItem(QStringLiteral("off"));
        auto *onPage = new QGraphicsTextItem(QStringLiteral("on"));
        scene->addItem(offPage, true);
        // The text is now off the scene but still owned by the page, which is the state of an item
        // kept for an undo.
        scene->removeItem(offPage);
        scene->addItem(onPage, true);
        delete offPage;
        delete onPage;
        // Neither is the page's any more.
        QVERIFY(!scene->deleteItem(offPage));
        QVERIFY(!scene->deleteItem(onPage));
        scene.reset();
    }

    void groupMembersLeaveOwnership()
    {
        bool memberDestroyed = false;
        auto *member = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red, &memberDestroyed);
        {
            OvGraphicsScene scene(nullptr, false);
            scene.addItem(member, true);
            auto *group = new TestBoardItem(GroupContainerItemType, QRectF(0, 0, 5, 5), Qt::red);
            // The parent is set before the group is added, because adding the group is what takes
            // its members out of the page's ownership.
            member->setParentItem(group);
            scene.addItem(group, true);
            // The member is the group's now; the scene deletes it only through the group.
            QVERIFY(!scene.deleteItem(member));
        }
        // The page deletes the group, and Qt deletes a parent's children with it, so the member is
        // destroyed exactly once.
        QVERIFY(memberDestroyed);
    }

    void itemsMovableFollowsInteraction()
    {
        OvGraphicsScene scene(nullptr, false);
        auto *withAction = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red);
        auto *withoutAction = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red);
        withAction->setDelegate(new OvGraphicsItemDelegate(withAction, nullptr, true, true, false, false));
        withoutAction->setDelegate(new OvGraphicsItemDelegate(withoutAction, nullptr, true, true, false, false));
        int removedCalls = 0;
        bool actionDestroyed = false;
        // Only one of the two items gets an action, as both the flags and the decoration are
        // checked against that difference.
        withAction->delegate()->setAction(new TestItemAction(&removedCalls, &actionDestroyed));
        scene.addItem(withAction, true);
        scene.addItem(withoutAction, true);

        // Switching interaction off takes away both the selectable and the movable flag and hides
        // the delegate's decoration.
        scene.enableObjectsInteraction(false);
        QVERIFY(!(withAction->flags() & QGraphicsItem::ItemIsSelectable));
        QVERIFY(!(withAction->flags() & QGraphicsItem::ItemIsMovable));
        QVERIFY(!withAction->delegate()->isDecorationVisible());

        scene.enableObjectsInteraction(true);
        QVERIFY(withAction->flags() & QGraphicsItem::ItemIsSelectable);
        QVERIFY(withoutAction->flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(withAction->delegate()->isDecorationVisible());
        // Switching interaction back on shows the decoration only where there is an action to
        // show.
        QVERIFY(!withoutAction->delegate()->isDecorationVisible());
    }

    void duplicateScene()
    {
        QTemporaryDir folder;
        OvDocumentProxy document(folder.path());
        // The document is the page's parent, and a QObject deletes its children. Declared after
        // the document, the page and its copy are destroyed first and leave the parent's list in
        // time.
        OvGraphicsScene scene(&document, true);
        scene.setBackground(true, OvPageBackground::Ruled);
        scene.setNominalSize(900, 500);
        auto *picture = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        picture->setPos(30, 40);
        picture->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
        auto *background = new TestBoardItem(SvgItemType, QRectF(0, 0, 20, 20), Qt::blue);
        auto *tool = new TestBoardItem(RulerItemType, QRectF(0, 0, 30, 30), Qt::green);
        auto *plain = new QGraphicsRectItem(0, 0, 5, 5);
        scene.addItem(picture, true);
        scene.setAsBackgroundObject(background, false, false, 0);
        scene.addItem(tool, true);
        scene.addItem(plain, true);
        // This item is added without ownership, so it is shown on the page but has no place in the
        // copy.
        scene.addItem(new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red), false);

        std::unique_ptr<OvGraphicsScene> copy(dynamic_cast<OvGraphicsScene *>(scene.deepCopy()));
        QVERIFY(copy);
        QVERIFY(copy->uuid() != scene.uuid());
        QCOMPARE(copy->document(), &document);
        QVERIFY(copy->isDarkBackground());
        QCOMPARE(copy->backgroundStyle(), 2);
        QCOMPARE(copy->nominalSize(), QSize(900, 500));
        QCOMPARE(copy->sceneRect(), scene.sceneRect());

        QList<TestBoardItem *> copied;
        const QList<QGraphicsItem *> copyItems = copy->items();
        for (QGraphicsItem *item : copyItems) {
            // items() also returns the page's markers, which the cast filters out.
            if (auto *boardItem = dynamic_cast<TestBoardItem *>(item))
                copied.append(boardItem);
        }
        // The picture, the background object and the tool; not the plain item,
        // not the item added without ownership, and none of the originals.
        QCOMPARE(copied.size(), 3);
        for (TestBoardItem *item : copied)
            QVERIFY(item != picture && item != background && item != tool);
        // The copy makes its own markers like any new page. If the originals were copied as well,
        // there would be 20 of each.
        QCOMPARE(itemsOfScope(*copy, OvZLayerScope::EraserScope).size(), 10);
        QCOMPARE(itemsOfScope(*copy, OvZLayerScope::PointerScope).size(), 10);

        QGraphicsItem *copiedBackground = copy->backgroundObject();
        QVERIFY(copiedBackground && copiedBackground != background);
        QCOMPARE(copiedBackground->type(), int(SvgItemType));
        QCOMPARE(copiedBackground->zValue(), -10000001.0);
        for (TestBoardItem *item : copied) {
            if (item->type() == PixmapItemType) {
                QCOMPARE(item->pos(), QPointF(30, 40));
                // The picture gets the first z of the object scope in the copy too.
                QCOMPARE(item->zValue(), -9999999.0);
            }
        }

        // The copied tool is still no page content: an image render leaves it out.
        copy->setRenderTarget(OvGraphicsScene::Image);
        // The copy took over the dark ruled background, so it is set to plain and light before the
        // pixel is compared with white.
        copy->setBackground(false, OvPageBackground::Plain);
        QImage image(40, 40, QImage::Format_ARGB32);
        QPainter painter(&image);
        copy->render(&painter, QRectF(0, 0, 40, 40), QRectF(-100, -100, 40, 40));
        painter.end();
        QCOMPARE(image.pixelColor(20, 20), QColor(Qt::white));
    }

    void renderingQualityReachesItems()
    {
        OvGraphicsScene scene(nullptr, false);
        auto *owned = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        auto *notOwned = new TestBoardItem(PixmapItemType, QRectF(0, 0, 10, 10), Qt::red);
        scene.addItem(owned, true);
        scene.addItem(notOwned, false);
        scene.setRenderingQuality(OvItem::RenderingQualityHigh);
        QCOMPARE(owned->renderingQuality(), 1);
        // The quality is passed on to owned items only; the other one keeps its 0 although it is
        // on the same scene.
        QCOMPARE(notOwned->renderingQuality(), 0);
        QCOMPARE(scene.renderingQuality(), 1);
    }

    void delegateOfByType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("hasDelegate");
        QTest::newRow("polygon") << int(PolygonItemType) << false;
        QTest::newRow("pixmap") << int(PixmapItemType) << true;
        QTest::newRow("svg") << int(SvgItemType) << true;
        QTest::newRow("button") << int(DelegateButtonType) << false;
        QTest::newRow("media") << int(MediaItemType) << true;
        QTest::newRow("pdf") << int(PDFItemType) << false;
        QTest::newRow("text") << int(TextItemType) << true;
        QTest::newRow("curtain") << int(CurtainItemType) << true;
        QTest::newRow("ruler") << int(RulerItemType) << false;
        QTest::newRow("strokes group") << int(StrokeItemType) << true;
        QTest::newRow("cache") << int(CacheItemType) << false;
        QTest::newRow("group") << int(GroupContainerItemType) << true;
        QTest::newRow("widget") << int(W3CWidgetItemType) << true;
        QTest::newRow("shape") << int(ShapeItemType) << true;
        QTest::newRow("freehand") << int(FreehandItemType) << true;
        QTest::newRow("handle") << int(HandleItemType) << false;
    }
    void delegateOfByType()
    {
        QFETCH(int, type);
        QFETCH(bool, hasDelegate);
        TestBoardItem item(type, QRectF(0, 0, 5, 5), Qt::red);
        // The item gets a delegate whatever its type, so a null answer shows that delegateOf()
        // goes by the type and not by whether a delegate is set.
        auto *delegate = new OvGraphicsItemDelegate(&item, nullptr, false, false, false, false);
        item.setDelegate(delegate);
        QCOMPARE(OvGraphicsItem::delegateOf(&item), hasDelegate ? delegate : nullptr);
        QCOMPARE(OvGraphicsItem::delegateOf(nullptr), nullptr);
    }

    void groupButtonFollowsSelection_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<QList<int>>("selectedTypes");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        // The button starts checked, enabled and named "Start" each time.
        const int selector = OvStylusTool::Selector;
        // With nothing selected the button is unchecked, disabled and named "Group".
        QTest::newRow("nothing") << selector << QList<int>{} << false << false << "Group";
        // A single item that is no group only disables the button. The text is left as it was, so
        // "Start" stays.
        QTest::newRow("one picture") << selector << QList<int>{PixmapItemType} << true << false << "Start";
        QTest::newRow("one group") << selector << QList<int>{GroupContainerItemType} << true << true << "Ungroup";
        // With several items the offer is to group them, even when one of them is a group already.
        QTest::newRow("three items") << selector
                                     << QList<int>{PixmapItemType, GroupContainerItemType, SvgItemType} << true
                                     << true << "Group";
        QTest::newRow("play tool") << int(OvStylusTool::Play) << QList<int>{GroupContainerItemType} << true << true
                                   << "Ungroup";
        // With a tool other than the selector or the play tool, the button keeps all three of its
        // starting values.
        QTest::newRow("pen leaves it") << int(OvStylusTool::Pen) << QList<int>{PixmapItemType, SvgItemType}
                                       << true << true << "Start";
    }
    void groupButtonFollowsSelection()
    {
        QFETCH(int, tool);
        QFETCH(QList<int>, selectedTypes);
        QFETCH(bool, checked);
        QFETCH(bool, enabled);
        QFETCH(QString, text);

        QToolButton button;
        OvTestBoardServices board;
        board.button = &button;
        OvBoardServices::install(&board);
        OvDrawingController::drawingController(0)->setStylusTool(tool);

        OvGraphicsScene scene(nullptr, false);
        {
            // Selecting items makes the page update the button by itself. With its signals
            // blocked, the direct call below is the only thing that can have changed the button.
            const QSignalBlocker quiet(&scene);
            for (int type : selectedTypes) {
                auto *item = new TestBoardItem(type, QRectF(0, 0, 5, 5), Qt::red);
                item->setFlag(QGraphicsItem::ItemIsSelectable);
                scene.addItem(item, true);
                item->setSelected(true);
            }
        }
        // The button must be checkable first, because Qt ignores setChecked() on one that is not.
        button.setCheckable(true);
        button.setChecked(true);
        button.setEnabled(true);
        button.setText("Start");
        scene.checkupdateGroupButtonState();
        QCOMPARE(button.isChecked(), checked);
        QCOMPARE(button.isEnabled(), enabled);
        QCOMPARE(button.text(), text);

        // The scene follows its own selection changes.
        if (tool == OvStylusTool::Selector) {
            // Signals are no longer blocked here, so clearing the selection reaches the page's
            // slot and gives the state for nothing selected.
            scene.clearSelection();
            QCOMPARE(button.text(), QString("Group"));
            QVERIFY(!button.isEnabled());
        }

        // The page lives until the end of the test, so its teardown runs with no services
        // installed and the default tool set.
        OvBoardServices::install(nullptr);
        OvDrawingController::drawingController(0)->setStylusTool(-1);
    }

    void selectionSlotStopsWithThePage()
    {
        // The toolkit still deselects the items while the page's own part is
        // gone; the page's slot ran then on what was left of it (UBSan).
        QToolButton button;
        OvTestBoardServices board;
        board.button = &button;
        OvBoardServices::install(&board);
        OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
        // The page is on the heap so that it can be deleted in the middle of the test, while the
        // button is still there to be read.
        auto *scene = new OvGraphicsScene(nullptr, false);
        auto *item = new TestBoardItem(PixmapItemType, QRectF(0, 0, 5, 5), Qt::red);
        item->setFlag(QGraphicsItem::ItemIsSelectable);
        scene->addItem(item, true);
        item->setSelected(true);
        // The text is set after the selection, which updates the button itself. From here on, a
        // changed text can only come from the teardown.
        button.setText("Before");
        delete scene;
        QCOMPARE(button.text(), QString("Before"));
        OvBoardServices::install(nullptr);
        OvDrawingController::drawingController(0)->setStylusTool(-1);
    }

    void itemDataHelpers()
    {
        QGraphicsRectItem item;
        // One call sets both the z Qt stacks by and the item's own z, so the two agree until a
        // selection lifts the item.
        OvGraphicsItem::assignZValue(&item, 12.5);
        QCOMPARE(item.zValue(), 12.5);
        QCOMPARE(OvGraphicsItem::ownZValue(&item), 12.5);
        const QUuid uuid = QUuid::createUuid();
        // The uuid is kept in the item's data as text and parsed again on reading. The text of a
        // null uuid therefore reads back as null.
        item.setData(OvGraphicsItemData::UuidKey, uuid.toString());
        QCOMPARE(OvGraphicsItem::ownUuid(&item), uuid);
        item.setData(OvGraphicsItemData::UuidKey, QUuid().toString());
        QVERIFY(OvGraphicsItem::ownUuid(&item).isNull());
        item.setData(OvGraphicsItemData::LockedKey, true);
        item.setData(OvGraphicsItemData::FlippableKey, true);
        QVERIFY(OvGraphicsItem::isLocked(&item));
        QVERIFY(OvGraphicsItem::isFlippable(&item));
        // The rotatable key was never set, and a flag without a value counts as false.
        QVERIFY(!OvGraphicsItem::isRotatable(&item));
    }
};

QTEST_MAIN(tst_OvGraphicsScene)
#include "tst_OvGraphicsScene.moc"
