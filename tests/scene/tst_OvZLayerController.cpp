/*
 * Checks how OvZLayerController hands out z values within numbered scopes and how it reorders the
 * items of one scope. nextZValue counts up inside a scope until its values run out, and
 * changeZLevelTo gives new values to a scene's items that share the moved item's scope. Complaints
 * are caught by a message handler that init installs and cleanup removes, and several tests
 * compare the recorded list exactly, so a stray message fails them. Each test makes its own scene
 * and controller, so counting starts afresh.
 */
#include "scene/OvGraphicsItem.h"
#include "scene/OvItemEnums.h"
#include "scene/OvZLayerController.h"

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QtTest>

Q_DECLARE_METATYPE(OvZLayerMove)

static QStringList debugMessages;

// The toolkit takes a plain function here, which is why the list is static. The message type is
// ignored, so warnings are recorded along with debug output.
static void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    debugMessages.append(message);
}

class tst_OvZLayerController : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // The list outlives a single test, and init runs before each data row too, so messages of
        // an earlier row must go first.
        debugMessages.clear();
        qInstallMessageHandler(recordMessage);
    }
    // Null puts the toolkit's default handler back.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void firstValues_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<qreal>("first");
        QTest::addColumn<qreal>("second");
        // This value lies right beside -20000001, the one for an invalid scope; the two are easily
        // confused. Scopes 0, 1 and 10 hold a single value, so their second answer equals the
        // first.
        QTest::newRow("no scope") << 0 << qreal(-20000002) << qreal(-20000002);
        QTest::newRow("background") << 1 << qreal(-10000001) << qreal(-10000001);
        // Values count upwards here too, towards zero, so a later item lies above an earlier one.
        QTest::newRow("object") << 2 << qreal(-9999999) << qreal(-9999998);
        QTest::newRow("drawing") << 3 << qreal(1) << qreal(2);
        QTest::newRow("reserved") << 4 << qreal(10000001) << qreal(10000002);
        QTest::newRow("drawing tool") << 5 << qreal(10000101) << qreal(10000102);
        QTest::newRow("eraser") << 6 << qreal(10001001) << qreal(10001002);
        QTest::newRow("curtain") << 7 << qreal(10000201) << qreal(10000202);
        QTest::newRow("pointer") << 8 << qreal(10001101) << qreal(10001102);
        QTest::newRow("cache") << 9 << qreal(10001301) << qreal(10001302);
        QTest::newRow("selection") << 10 << qreal(10000999) << qreal(10000999);
    }
    void firstValues()
    {
        QFETCH(int, scope);
        QFETCH(qreal, first);
        QFETCH(qreal, second);
        QGraphicsScene scene;
        OvZLayerController controller(&scene);
        QVERIFY(controller.hasScope(scope));
        QCOMPARE(controller.nextZValue(scope), first);
        QCOMPARE(controller.nextZValue(scope), second);
        // Scopes of a single value answer it silently.
        QVERIFY(debugMessages.isEmpty());
    }

    void unknownScope()
    {
        QGraphicsScene scene;
        OvZLayerController controller(&scene);
        // 11 is one past the highest scope in firstValues_data.
        QVERIFY(!controller.hasScope(11));
        QCOMPARE(controller.nextZValue(11), qreal(-20000001));
        QCOMPARE(OvZLayerController::invalidZValue(), qreal(-20000001));
        QCOMPARE(debugMessages, QStringList{"Number is out of layer scope"});

        QGraphicsRectItem item;
        // An item carrying an unknown scope number is reported as scope 0 by scopeOf, yet
        // nextZValue still answers with the invalid value. An item without any scope data really
        // counts as scope 0 and gets -20000002.
        item.setData(OvGraphicsItemData::ZLayerScopeKey, 11);
        QCOMPARE(controller.scopeOf(&item), 0);
        QCOMPARE(controller.nextZValue(&item), qreal(-20000001));
        QGraphicsRectItem unscoped;
        QCOMPARE(controller.nextZValue(&unscoped), qreal(-20000002));
    }

    void fullScopeKeepsLastValue()
    {
        QGraphicsScene scene;
        OvZLayerController controller(&scene);
        qreal z = 0;
        // 99 calls use up the scope: it starts at 10000001, and 98 steps further is 10000099.
        for (int i = 0; i < 99; ++i)
            z = controller.nextZValue(OvZLayerScope::ReservedScope);
        QCOMPARE(z, qreal(10000099));
        QVERIFY(debugMessages.isEmpty());
        // A full scope repeats its last value instead of running into the next scope's numbers,
        // and logs one message for each such call.
        QCOMPARE(controller.nextZValue(OvZLayerScope::ReservedScope), qreal(10000099));
        QCOMPARE(controller.nextZValue(OvZLayerScope::ReservedScope), qreal(10000099));
        QCOMPARE(debugMessages.size(), 2);
        QCOMPARE(debugMessages.first(), QString("new values are over for the scope 4"));
    }

    void changeZLevel_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QList<qreal>>("ownZ");
        QTest::addColumn<int>("moved");
        QTest::addColumn<OvZLayerMove>("move");
        QTest::addColumn<QList<qreal>>("expected");
        QTest::addColumn<qreal>("result");

        // In each row ownZ and expected list the same items in the same order, moved is an index
        // into them, and result is what changeZLevelTo returns, the moved item's final value.
        const int drawing = OvZLayerScope::DrawingScope;
        // 4 still belongs to the scope, so the item goes just below the lowest and the others keep
        // their values.
        QTest::newRow("bottom with room below") << drawing << QList<qreal>{5, 6, 7} << 2
                                                << OvZLayerMove::MoveToBottom << QList<qreal>{5, 6, 4} << qreal(4);
        // 1 is the scope's first value and leaves no room below, so the others move up by one and
        // the moved item takes 1.
        QTest::newRow("bottom shifting all") << drawing << QList<qreal>{1, 2, 3} << 2 << OvZLayerMove::MoveToBottom
                                             << QList<qreal>{2, 3, 1} << qreal(1);
        // The shift stops at the first gap: 1 and 2 become 2 and 3, and 5 stays because nothing
        // runs into it.
        QTest::newRow("bottom into a gap") << drawing << QList<qreal>{1, 2, 5, 6} << 3
                                           << OvZLayerMove::MoveToBottom << QList<qreal>{2, 3, 5, 1} << qreal(1);
        QTest::newRow("bottom of two") << drawing << QList<qreal>{1, 2} << 1 << OvZLayerMove::MoveToBottom
                                       << QList<qreal>{2, 1} << qreal(1);
        QTest::newRow("bottom of the lowest") << drawing << QList<qreal>{1, 2, 3} << 0
                                              << OvZLayerMove::MoveToBottom << QList<qreal>{1, 2, 3} << qreal(1);
        // Moving by one step swaps values with the next item, so no new value is used.
        QTest::newRow("up") << drawing << QList<qreal>{1, 2, 3} << 0 << OvZLayerMove::MoveUp
                            << QList<qreal>{2, 1, 3} << qreal(2);
        QTest::newRow("up of the topmost") << drawing << QList<qreal>{1, 2, 3} << 2 << OvZLayerMove::MoveUp
                                           << QList<qreal>{1, 2, 3} << qreal(3);
        QTest::newRow("down") << drawing << QList<qreal>{1, 2, 3} << 2 << OvZLayerMove::MoveDown
                              << QList<qreal>{1, 3, 2} << qreal(2);
        QTest::newRow("down of the lowest") << drawing << QList<qreal>{1, 2, 3} << 0 << OvZLayerMove::MoveDown
                                            << QList<qreal>{1, 2, 3} << qreal(1);
        // The controller handed out 1, 2 and 3 already, so the top is 4.
        QTest::newRow("top") << drawing << QList<qreal>{1, 2, 3} << 0 << OvZLayerMove::MoveToTop
                             << QList<qreal>{4, 2, 3} << qreal(4);
        // An item already on top keeps 3 and does not use up a new value.
        QTest::newRow("top of the topmost") << drawing << QList<qreal>{1, 2, 3} << 2 << OvZLayerMove::MoveToTop
                                            << QList<qreal>{1, 2, 3} << qreal(3);
        // The lower limit is the scope's own, here -9999999, so the other item has to make room by
        // moving up to -9999998.
        QTest::newRow("object scope bottom") << int(OvZLayerScope::ObjectScope)
                                             << QList<qreal>{-9999999, -9999998} << 1 << OvZLayerMove::MoveToBottom
                                             << QList<qreal>{-9999998, -9999999} << qreal(-9999999);
    }
    void changeZLevel()
    {
        QFETCH(int, scope);
        QFETCH(QList<qreal>, ownZ);
        QFETCH(int, moved);
        QFETCH(OvZLayerMove, move);
        QFETCH(QList<qreal>, expected);
        QFETCH(qreal, result);

        QGraphicsScene scene;
        OvZLayerController controller(&scene);
        QList<QGraphicsRectItem *> items;
        for (qreal z : ownZ) {
            auto *item = new QGraphicsRectItem(0, 0, 10, 10);
            // Without this flag setSelected has no effect, and the selection check at the end
            // could not succeed.
            item->setFlag(QGraphicsItem::ItemIsSelectable);
            OvZLayerController::setScope(item, scope);
            // The returned value is dropped: the call only moves the controller's counter on, so
            // after three items the next value is 4, whatever z the items are given.
            controller.nextZValue(scope);
            OvGraphicsItem::assignZValue(item, z);
            scene.addItem(item);
            items.append(item);
        }
        // An item of another scope is never touched.
        auto *other = new QGraphicsRectItem(0, 0, 10, 10);
        OvZLayerController::setScope(other, OvZLayerScope::DrawingToolScope);
        // 2 is also a value among the moved items in many rows, so a controller that went by z
        // alone would shift this one.
        OvGraphicsItem::assignZValue(other, 2);
        scene.addItem(other);
        // One item is selected beforehand to show that the move leaves only the moved item
        // selected.
        items.first()->setSelected(true);

        QCOMPARE(controller.changeZLevelTo(items.at(moved), move), result);
        for (int i = 0; i < items.size(); ++i) {
            // The item's own stored value and the toolkit's zValue have to change together.
            QCOMPARE(OvGraphicsItem::ownZValue(items.at(i)), expected.at(i));
            QCOMPARE(items.at(i)->zValue(), expected.at(i));
        }
        QCOMPARE(OvGraphicsItem::ownZValue(other), qreal(2));
        QCOMPARE(scene.selectedItems(), QList<QGraphicsItem *>{items.at(moved)});
    }

    void changeZLevelRefusals()
    {
        QGraphicsScene scene;
        OvZLayerController controller(&scene);
        auto *unscoped = new QGraphicsRectItem(0, 0, 10, 10);
        unscoped->setFlag(QGraphicsItem::ItemIsSelectable);
        scene.addItem(unscoped);
        // An item without a scope is refused with the invalid value, not with its present z, and
        // it does not become selected.
        QCOMPARE(controller.changeZLevelTo(unscoped, OvZLayerMove::MoveUp), qreal(-20000001));
        QCOMPARE(debugMessages,
                 QStringList{"item's layer is out of the scope. Can't implement z-layer changing operation"});
        QVERIFY(!unscoped->isSelected());

        // The next check expects exactly one message, so the one from the first refusal has to go.
        debugMessages.clear();
        auto *alone = new QGraphicsRectItem(0, 0, 10, 10);
        alone->setFlag(QGraphicsItem::ItemIsSelectable);
        OvZLayerController::setScope(alone, OvZLayerScope::ObjectScope);
        OvGraphicsItem::assignZValue(alone, -5);
        scene.addItem(alone);
        // The unscoped item is in the scene as well but does not count as a neighbour. With
        // nothing to reorder, the item's present z comes back unchanged.
        QCOMPARE(controller.changeZLevelTo(alone, OvZLayerMove::MoveToTop), qreal(-5));
        QCOMPARE(debugMessages, QStringList{"only one item exists in layer. Have nothing to change"});
        QVERIFY(!alone->isSelected());
    }
};

QTEST_MAIN(tst_OvZLayerController)
#include "tst_OvZLayerController.moc"
