/*
 * Tests the undo commands for items added to or removed from a page, for moved and reshaped items
 * and for the page size. Typically a test makes its change first and then pushes the command;
 * QUndoStack::push runs redo at once, so that first redo has to cope with a change already done.
 * Undo and redo are then stepped through and the state compared. Stack and board belong to one
 * shared environment, reset before each test.
 */
#include "OvInkTestSupport.h"

#include "scene/OvGraphicsItemTransformUndoCommand.h"
#include "scene/OvGraphicsItemUndoCommand.h"
#include "scene/OvPageSizeUndoCommand.h"
#include "scene/OvResizableGraphicsItem.h"

#include <QGraphicsRectItem>
#include <QtTest>

namespace {

// A picture-like page item of the object scope.
QGraphicsRectItem *newObject(const QRectF &rect)
{
    auto *item = new QGraphicsRectItem(rect);
    item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ObjectLayer);
    item->setData(OvGraphicsItemData::ZLayerScopeKey, OvZLayerScope::ObjectScope);
    return item;
}

// Gives the transform command an item whose size it can read and set. Resizing keeps the top left
// corner, so only the size changes.
class ResizableRect : public QGraphicsRectItem, public OvResizableGraphicsItem
{
public:
    using QGraphicsRectItem::QGraphicsRectItem;
    void resize(qreal width, qreal height) override { setRect(QRectF(rect().topLeft(), QSizeF(width, height))); }
    QSizeF size() const override { return rect().size(); }
};

} // namespace

class tst_OvGraphicsItemUndoCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { mEnvironment->reset(); }
    void types();
    void itemInBothSets();
    void removalUndoneKeepsOwnZ();
    void additionRedoneGetsNextZ();
    void backgroundObjectComesBack();
    void transform();
    void transformAfterSceneIsGone();
    void pageSize();

private:
    OvTestEnvironment *mEnvironment = nullptr;
};

void tst_OvGraphicsItemUndoCommand::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

// The commands are built but not pushed, so no redo runs and null can stand for the missing items.
void tst_OvGraphicsItemUndoCommand::types()
{
    QCOMPARE(OvAbstractUndoCommand().getType(), 0);
    OvGraphicsScene scene(nullptr);
    QCOMPARE(OvGraphicsItemUndoCommand(&scene, nullptr, nullptr).getType(), 3);
    QGraphicsRectItem item;
    QCOMPARE(OvGraphicsItemTransformUndoCommand(&item, QPointF(), QTransform(), 0).getType(), 2);
    QCOMPARE(OvPageSizeUndoCommand(&scene, QSize(), QSize()).getType(), 5);
}

// An item both removed and added has not changed, so the command drops it from both sets and undo
// and redo leave it on the page.
void tst_OvGraphicsItemUndoCommand::itemInBothSets()
{
    OvGraphicsScene scene(nullptr);
    QGraphicsRectItem *item = newObject(QRectF(0, 0, 10, 10));
    scene.addItem(item, true);
    const QSet<QGraphicsItem *> both{item};
    auto *command = new OvGraphicsItemUndoCommand(&scene, both, both);
    QVERIFY(command->removedItems().isEmpty());
    QVERIFY(command->addedItems().isEmpty());
    mEnvironment->stack.push(command);
    mEnvironment->stack.undo();
    QCOMPARE(item->scene(), &scene);
    mEnvironment->stack.redo();
    QCOMPARE(item->scene(), &scene);
}

void tst_OvGraphicsItemUndoCommand::removalUndoneKeepsOwnZ()
{
    OvGraphicsScene scene(nullptr);
    QGraphicsRectItem *picture = newObject(QRectF(0, 0, 10, 10));
    scene.addItem(picture, true);
    // A second item above the picture makes the check count: given the next free z on undo, the
    // picture would land above this one and differ from ownZ.
    scene.addItem(newObject(QRectF(5, 5, 10, 10)), true);
    const qreal ownZ = picture->zValue();

    scene.removeItem(picture);
    mEnvironment->stack.push(new OvGraphicsItemUndoCommand(&scene, picture, nullptr));
    // The first redo finds the removal done.
    QVERIFY(!picture->scene());
    mEnvironment->stack.undo();
    QCOMPARE(picture->scene(), &scene);
    QCOMPARE(picture->zValue(), ownZ);
    QCOMPARE(OvGraphicsItem::ownZValue(picture), ownZ);
    mEnvironment->stack.redo();
    QVERIFY(!picture->scene());
    // Ends with the picture on the page, and drops the commands while the scene they point to
    // still exists.
    mEnvironment->stack.undo();
    mEnvironment->stack.clear();
}

// Pushing leaves the z alone, since the picture is already on the page. Redo adds it anew with a
// higher z, unlike the undo of a removal, which brings the old value back.
void tst_OvGraphicsItemUndoCommand::additionRedoneGetsNextZ()
{
    OvGraphicsScene scene(nullptr);
    QGraphicsRectItem *picture = newObject(QRectF(0, 0, 10, 10));
    scene.addItem(picture, true);
    const qreal firstZ = picture->zValue();
    mEnvironment->stack.push(new OvGraphicsItemUndoCommand(&scene, nullptr, picture));
    QCOMPARE(picture->scene(), &scene);
    QCOMPARE(picture->zValue(), firstZ);

    mEnvironment->stack.undo();
    QVERIFY(!picture->scene());
    mEnvironment->stack.redo();
    QCOMPARE(picture->scene(), &scene);
    QVERIFY(picture->zValue() > firstZ);
}

void tst_OvGraphicsItemUndoCommand::backgroundObjectComesBack()
{
    OvGraphicsScene scene(nullptr);
    QGraphicsRectItem *background = newObject(QRectF(0, 0, 100, 100));
    scene.setAsBackgroundObject(background, false, false, 0);
    QCOMPARE(background->data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::FixedBackgroundLayer));

    // Null takes the background off the page. Undo must give it back its role as background object
    // and not just add it as an ordinary item.
    scene.setAsBackgroundObject(nullptr, false, false, 0);
    QVERIFY(!scene.backgroundObject());
    mEnvironment->stack.push(new OvGraphicsItemUndoCommand(&scene, background, nullptr));
    mEnvironment->stack.undo();
    QCOMPARE(scene.backgroundObject(), background);
    QCOMPARE(background->scene(), &scene);
    mEnvironment->stack.clear();
}

void tst_OvGraphicsItemUndoCommand::transform()
{
    QGraphicsScene scene;
    ResizableRect item(QRectF(0, 0, 10, 10));
    scene.addItem(&item);
    item.setPos(1, 2);
    item.setZValue(5);
    const QTransform previousTransform;
    item.setTransform(QTransform().rotate(45));
    item.setPos(30, 40);
    item.setZValue(9);
    item.resize(20, 30);
    item.setData(OvGraphicsItemData::OwnZValueKey, 5.0);

    // The old values are passed in, while the new ones are read from the item by the constructor,
    // so the command has to be built after all the changes.
    auto *command = new OvGraphicsItemTransformUndoCommand(&item, QPointF(1, 2), previousTransform, 5,
                                                           QSizeF(10, 10));
    // Even the first redo sets the values the item already has.
    item.setPos(0, 0);
    mEnvironment->stack.push(command);
    QCOMPARE(item.pos(), QPointF(30, 40));

    mEnvironment->stack.undo();
    QCOMPARE(item.pos(), QPointF(1, 2));
    QCOMPARE(item.transform(), previousTransform);
    QCOMPARE(item.zValue(), qreal(5));
    QCOMPARE(item.size(), QSizeF(10, 10));
    mEnvironment->stack.redo();
    QCOMPARE(item.transform(), QTransform().rotate(45));
    QCOMPARE(item.zValue(), qreal(9));
    QCOMPARE(item.size(), QSizeF(20, 30));
    // The item's own z is not the command's business.
    QCOMPARE(OvGraphicsItem::ownZValue(&item), qreal(5));
    mEnvironment->stack.clear();
    scene.removeItem(&item);
}

// Deleting the scene deletes the item the command refers to. Undo and redo must notice that and
// leave the item alone, yet the stack still steps: index 1, then 0, then 1 again.
void tst_OvGraphicsItemUndoCommand::transformAfterSceneIsGone()
{
    auto *scene = new QGraphicsScene;
    auto *item = scene->addRect(0, 0, 10, 10);
    item->setPos(20, 20);
    mEnvironment->stack.push(new OvGraphicsItemTransformUndoCommand(item, QPointF(), QTransform(), 0));
    delete scene;
    mEnvironment->stack.undo();
    mEnvironment->stack.redo();
    QCOMPARE(mEnvironment->stack.index(), 1);
    mEnvironment->stack.clear();
}

QTEST_MAIN(tst_OvGraphicsItemUndoCommand)
void tst_OvGraphicsItemUndoCommand::pageSize()
{
    OvGraphicsScene scene(nullptr);
    // The board shows the page.
    mEnvironment->board.scene = &scene;
    // The board changed the size before it pushed the command.
    scene.setNominalSize(QSize(1280, 800));
    auto *command = new OvPageSizeUndoCommand(&scene, QSize(1024, 768), QSize(1280, 800));
    // Watches only from here, after the size was set. The first redo finds 1280 x 800 in place and
    // sends no signal; undo and redo then send one each, which makes 2.
    QSignalSpy changes(&scene, &OvGraphicsScene::pageSizeChanged);
    mEnvironment->stack.push(command);
    QCOMPARE(changes.count(), 0);
    mEnvironment->stack.undo();
    QCOMPARE(scene.nominalSize(), QSize(1024, 768));
    mEnvironment->stack.redo();
    QCOMPARE(scene.nominalSize(), QSize(1280, 800));
    QCOMPARE(changes.count(), 2);
    // The scene is about to be destroyed, and the shared board must not keep pointing to it.
    mEnvironment->board.scene = nullptr;
}

#include "tst_OvGraphicsItemUndoCommand.moc"
