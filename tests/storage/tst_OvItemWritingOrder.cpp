#include <QtTest>

#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QRandomGenerator>

#include "scene/OvGraphicsItem.h"
#include "scene/OvItemEnums.h"
#include "storage/OvItemWritingOrder.h"

#include <algorithm>
#include <memory>

namespace {

// A page of items in a tree: z values drawn from a few levels so that many
// items share them, added in a random order, some children stacked behind
// their parent or moved before a sibling.
struct PageShape
{
    quint32 seed = 1;
    int items = 200;
    int ownZLevels = 3;
    int zLevels = 3;
    bool distinctTopLevelZ = true;
};

} // namespace

Q_DECLARE_METATYPE(PageShape)

namespace {

std::unique_ptr<QGraphicsScene> buildPage(const PageShape &shape)
{
    auto scene = std::make_unique<QGraphicsScene>();
    QRandomGenerator random(shape.seed);
    QList<QGraphicsItem *> made;
    int topLevelCount = 0;
    for (int i = 0; i < shape.items; ++i) {
        auto *item = new QGraphicsRectItem(0, 0, 10, 10);
        item->setData(OvGraphicsItemData::OwnZValueKey, qreal(random.bounded(shape.ownZLevels)));
        QGraphicsItem *parent = (made.isEmpty() || random.bounded(3) == 0) ? nullptr
                                                                           : made.at(random.bounded(made.size()));
        if (parent) {
            item->setZValue(random.bounded(shape.zLevels));
            if (random.bounded(5) == 0)
                item->setFlag(QGraphicsItem::ItemStacksBehindParent);
            item->setParentItem(parent);
            const QList<QGraphicsItem *> siblings = parent->childItems();
            if (siblings.size() > 1 && random.bounded(4) == 0)
                item->stackBefore(siblings.at(random.bounded(siblings.size())));
        } else {
            item->setZValue(shape.distinctTopLevelZ ? qreal(topLevelCount) : qreal(random.bounded(shape.zLevels)));
            ++topLevelCount;
            scene->addItem(item);
        }
        made.append(item);
    }
    return scene;
}

} // namespace

class tst_OvItemWritingOrder : public QObject
{
    Q_OBJECT

private slots:
    void sameOrderAsTheToolkitsStackingSort_data();
    void sameOrderAsTheToolkitsStackingSort();
    void equalZGoesByInsertionOrderWithinAGroup();
};

void tst_OvItemWritingOrder::sameOrderAsTheToolkitsStackingSort_data()
{
    QTest::addColumn<PageShape>("shape");
    QTest::newRow("one own z for all") << PageShape{7, 300, 1, 3, true};
    QTest::newRow("few own z, few z") << PageShape{11, 300, 3, 2, true};
    QTest::newRow("own z mostly apart") << PageShape{13, 300, 200, 4, true};
    QTest::newRow("deep trees, one z") << PageShape{17, 120, 2, 1, true};
    // Top-level items alike in z are ranked by their insertion order only.
    QTest::newRow("top-level items share z") << PageShape{19, 300, 2, 2, false};
    QTest::newRow("empty page") << PageShape{23, 0, 1, 1, true};
}

void tst_OvItemWritingOrder::sameOrderAsTheToolkitsStackingSort()
{
    QFETCH(PageShape, shape);
    for (quint32 round = 0; round < 5; ++round) {
        shape.seed += round;
        const std::unique_ptr<QGraphicsScene> scene = buildPage(shape);
        const QList<QGraphicsItem *> all = OvItemWritingOrder::bySortingAll(scene.get());
        QCOMPARE(OvItemWritingOrder::of(scene.get()), all);
        // Leaving out children changes the order of none of the rest.
        const OvItemWritingOrder::LeftOut leftOut = [](const QGraphicsItem *item) {
            return item->parentItem() && item->zValue() == 0;
        };
        QList<QGraphicsItem *> kept = all;
        kept.erase(std::remove_if(kept.begin(), kept.end(), leftOut), kept.end());
        QCOMPARE(OvItemWritingOrder::of(scene.get(), leftOut), kept);
        QCOMPARE(OvItemWritingOrder::bySortingAll(scene.get(), leftOut), kept);
    }
}

void tst_OvItemWritingOrder::equalZGoesByInsertionOrderWithinAGroup()
{
    QGraphicsScene scene;
    auto *group = new QGraphicsRectItem(0, 0, 10, 10);
    OvGraphicsItem::assignZValue(group, 1);
    scene.addItem(group);
    QList<QGraphicsItem *> children;
    for (int i = 0; i < 3; ++i) {
        auto *child = new QGraphicsRectItem(0, 0, 5, 5, group);
        OvGraphicsItem::assignZValue(child, 1);
        children.append(child);
    }
    children.at(0)->setFlag(QGraphicsItem::ItemStacksBehindParent);
    auto *later = new QGraphicsRectItem(0, 0, 10, 10);
    OvGraphicsItem::assignZValue(later, 0);
    scene.addItem(later);

    // The lowest own z first; then from the last child added down to the
    // group, and the child stacked behind the group below it.
    const QList<QGraphicsItem *> expected{later, children.at(2), children.at(1), group, children.at(0)};
    QCOMPARE(OvItemWritingOrder::of(&scene), expected);
    QCOMPARE(OvItemWritingOrder::bySortingAll(&scene), expected);
}

QTEST_MAIN(tst_OvItemWritingOrder)
#include "tst_OvItemWritingOrder.moc"
