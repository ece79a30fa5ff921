/*
 * Checks a tool bar item that hangs under another graphics item: its state when made, how it
 * places and hides the items handed to it, and what it paints. No scene or view is involved. The
 * parent item lives on the stack and deletes its children, the tool bar included, when a test
 * ends.
 */
#include "delegates/OvGraphicsToolBarItem.h"

#include <QGraphicsRectItem>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QStyleOptionGraphicsItem>
#include <QtTest>

// The tool bar's row: items from the left, the first that does not fit and
// every one after it hidden.
class tst_OvGraphicsToolBarItem : public QObject
{
    Q_OBJECT

private slots:
    void madeUnderItsItem()
    {
        QGraphicsRectItem item(0, 0, 180, 90);
        // The default pen would widen the bounding rectangle by half a unit on each side. Without
        // a pen it equals rect(), so 180 is the width by either measure.
        item.setPen(Qt::NoPen);
        auto *toolBar = new OvGraphicsToolBarItem(&item);
        QCOMPARE(toolBar->parentItem(), &item);
        QCOMPARE(toolBar->rect(), QRectF(0, 0, 180, 26));
        QVERIFY(!toolBar->isVisible());
        QVERIFY(!toolBar->isVisibleOnBoard());
        QVERIFY(toolBar->isShifting());
        QCOMPARE(toolBar->spacing(), 0);
        QCOMPARE(toolBar->data(0).toInt(), 2000);
    }

    void arrangeItems_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<int>>("widths"); // 0: a separator
        QTest::addColumn<QList<int>>("lefts");
        QTest::addColumn<QList<bool>>("shown");
        // The third item ends at 120 + 60 = 180, inside 200; the fourth starts there and would end
        // at 260.
        QTest::newRow("three fit, the fourth not") << 200.0 << QList<int>{60, 60, 60, 80}
                                                   << QList<int>{0, 60, 120, 180}
                                                   << QList<bool>{true, true, true, false};
        // An item ending on the tool bar's edge does not fit.
        QTest::newRow("ending on the edge") << 200.0 << QList<int>{100, 100} << QList<int>{0, 100}
                                            << QList<bool>{true, false};
        // The separator takes 10 units: the item before it ends at 60, the next starts at 70. Its
        // -1 and false are fillers, since arrangeItems() skips null items.
        QTest::newRow("a separator") << 200.0 << QList<int>{60, 0, 60, 60} << QList<int>{0, -1, 70, 130}
                                     << QList<bool>{true, false, true, true};
        // Hidden items are positioned too: the second sits at 120, after the full width of the
        // first.
        QTest::newRow("cut off early") << 100.0 << QList<int>{120, 20} << QList<int>{0, 120}
                                       << QList<bool>{false, false};
    }
    void arrangeItems()
    {
        QFETCH(qreal, width);
        QFETCH(QList<int>, widths);
        QFETCH(QList<int>, lefts);
        QFETCH(QList<bool>, shown);
        QGraphicsRectItem item(0, 0, width, 50);
        item.setPen(Qt::NoPen);
        auto *toolBar = new OvGraphicsToolBarItem(&item);
        // Children of a hidden item report themselves hidden, and the tool bar starts hidden, so
        // without this no item would count as shown.
        toolBar->show();
        QList<QGraphicsItem *> items;
        for (int w : widths) {
            QGraphicsRectItem *made = w ? new QGraphicsRectItem(0, 0, w, 20) : nullptr;
            if (made)
                made->setPen(Qt::NoPen);
            items << made;
        }
        toolBar->setItemsOnToolBar(items);
        for (int i = 0; i < items.size(); ++i) {
            if (!items.at(i))
                continue;
            QCOMPARE(items.at(i)->parentItem(), toolBar);
            QCOMPARE(items.at(i)->pos(), QPointF(lefts.at(i), 0));
            QVERIFY2(items.at(i)->isVisible() == shown.at(i), qPrintable(QString("item %1").arg(i)));
        }
    }

    void paintsAGreyRoundedStrip()
    {
        QGraphicsRectItem item(0, 0, 40, 50);
        auto *toolBar = new OvGraphicsToolBarItem(&item);
        QImage image(40, 26, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QStyleOptionGraphicsItem option;
        toolBar->paint(&painter, &option);
        painter.end();
        QCOMPARE(image.pixelColor(20, 13), QColor(204, 202, 202));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
};

QTEST_MAIN(tst_OvGraphicsToolBarItem)
#include "tst_OvGraphicsToolBarItem.moc"
