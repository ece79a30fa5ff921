/*
 * Qt Test cases for the stroke, fill, bounds, item data and copying of the editable graphics
 * items, run mostly on Ov3HEditableGraphicsRectItem. One environment object is built before the
 * first case and kept for the whole run, while the cases make their own items and so do not depend
 * on each other's order. The pattern cases paint a brush into a transparent image and compare the
 * set of painted pixels with one computed by the helpers above the class. A _data slot fills the
 * table whose rows drive the slot of the same name.
 */
#include "OvTestEnvironment.h"

#include "delegates/Ov1HEditableGraphicsCircleItem.h"
#include "delegates/Ov1HEditableGraphicsSquareItem.h"
#include "delegates/Ov3HEditableGraphicsEllipseItem.h"
#include "delegates/Ov3HEditableGraphicsRectItem.h"
#include "delegates/OvDiagonalHandle.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "delegates/OvGraphicsDelegateFrame.h"
#include "delegates/OvGraphicsItemDelegate.h"
#include "palettes/OvGraphicsItemLinkToWebPageAction.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <memory>

namespace {
// The pixels of one tile that a texture brush paints, as a set of (x, y).
QSet<QPair<int, int>> paintedPixels(const QBrush &brush, int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(image.rect(), brush);
    painter.end();
    QSet<QPair<int, int>> pixels;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() != 0) {
                // One pixel in a wrong colour replaces the whole result by {(-1, -1)}. No expected
                // set holds a negative coordinate, so the caller's comparison fails.
                if (c.rgb() != brush.color().rgb())
                    return {{-1, -1}};
                pixels.insert({x, y});
            }
        }
    return pixels;
}

// Two adjacent diagonals running from top right to bottom left: x + y = 19 gives 20 pixels and x +
// y = 18 gives 19.
QSet<QPair<int, int>> diagonalPixels()
{
    QSet<QPair<int, int>> pixels;
    for (int k = 0; k < 20; ++k) {
        pixels.insert({19 - k, k});
        if (k <= 18)
            pixels.insert({18 - k, k});
    }
    // At k = 19 the second diagonal would be at x = -1, which wraps to 19 in a repeating tile.
    // This pixel carries the line across the tile border and brings the total to 40.
    pixels.insert({19, 19});
    return pixels;
}

// A 5 by 5 block from (3, 3) to (7, 7) without its four corners: rows 3 and 7 give 3 pixels each,
// rows 4 to 6 give 5 each, 21 in all.
QSet<QPair<int, int>> densePixels()
{
    QSet<QPair<int, int>> pixels;
    for (int x = 4; x <= 6; ++x) {
        pixels.insert({x, 3});
        pixels.insert({x, 7});
    }
    for (int y = 4; y <= 6; ++y)
        for (int x = 3; x <= 7; ++x)
            pixels.insert({x, y});
    return pixels;
}
}

class tst_OvAbstractGraphicsItem : public QObject
{
    Q_OBJECT

    std::unique_ptr<OvTestEnvironment> mEnvironment;

private slots:
    void initTestCase() { mEnvironment.reset(new OvTestEnvironment); }

    void typeNumbers()
    {
        // Custom items number their types from QGraphicsItem::UserType (65536), so this is
        // UserType + 20. The four closed shapes and the line share it, so type() cannot tell them
        // apart; a dynamic_cast can.
        QCOMPARE(Ov1HEditableGraphicsCircleItem().type(), 65556);
        QCOMPARE(Ov1HEditableGraphicsSquareItem().type(), 65556);
        QCOMPARE(Ov3HEditableGraphicsEllipseItem().type(), 65556);
        QCOMPARE(Ov3HEditableGraphicsRectItem().type(), 65556);
        QCOMPARE(OvEditableGraphicsLineItem().type(), 65556);
        QCOMPARE(OvEditableGraphicsPolygonItem().type(), 65557);
        QCOMPARE(OvDiagonalHandle().type(), 65560);
        // Both interfaces answer the same number.
        Ov3HEditableGraphicsRectItem rect;
        const OvGraphicsItem &asBoardItem = rect;
        QCOMPARE(asBoardItem.type(), 65556);
    }

    void constructionGivesAMoveOnlyFrameAndObjectLayer()
    {
        Ov3HEditableGraphicsRectItem rect;
        QVERIFY(rect.delegate());
        QCOMPARE(int(rect.delegate()->frame()->operationMode()), 3);
        QCOMPARE(rect.data(OvGraphicsItemData::LayerTypeKey).toInt(), int(OvItemLayerType::ObjectLayer));
        QCOMPARE(rect.data(OvGraphicsItemData::ZLayerScopeKey).toInt(), int(OvZLayerScope::ObjectScope));
        QVERIFY(!rect.uuid().isNull());
        QCOMPARE(rect.data(OvGraphicsItemData::UuidKey).toString(), rect.uuid().toString());
        const auto flags = rect.flags();
        QVERIFY(flags & QGraphicsItem::ItemIsSelectable);
        QVERIFY(flags & QGraphicsItem::ItemIsMovable);
        QVERIFY(flags & QGraphicsItem::ItemIsFocusable);
        QVERIFY(flags & QGraphicsItem::ItemSendsGeometryChanges);
        // The default stroke and fill of a closed shape.
        QVERIFY(rect.hasStrokeColor());
        QVERIFY(rect.hasFillColor());
        QCOMPARE(rect.pen().width(), 1);
        QCOMPARE(rect.pen().color(), QColor(Qt::black));
        QCOMPARE(rect.brush().style(), Qt::SolidPattern);
    }

    void patternsArePixelExact_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<int>("side");
        // side is the period of the pattern, 20 pixels for pattern 1 and 10 for pattern 2. Another
        // side would cut the tile or catch part of the next one.
        QTest::newRow("diagonal") << 1 << 20;
        QTest::newRow("dense") << 2 << 10;
    }
    void patternsArePixelExact()
    {
        QFETCH(int, pattern);
        QFETCH(int, side);
        Ov3HEditableGraphicsRectItem rect;
        rect.setFillColor(QColor(200, 30, 40));
        rect.setFillPattern(pattern);
        QCOMPARE(rect.fillPattern(), pattern);
        QCOMPARE(rect.brush().style(), Qt::TexturePattern);
        QCOMPARE(rect.brush().color(), QColor(200, 30, 40));
        const auto expected = pattern == 1 ? diagonalPixels() : densePixels();
        // Checks the helper itself: an overlap between its loops would make the set smaller than
        // 20 + 19 + 1 = 40 or 6 + 15 = 21.
        QCOMPARE(expected.size(), pattern == 1 ? 40 : 21);
        QCOMPARE(paintedPixels(rect.brush(), side), expected);
        // The texture repeats: the next tile paints the same pixels.
        QImage two(2 * side, side, QImage::Format_ARGB32);
        two.fill(Qt::transparent);
        QPainter painter(&two);
        painter.fillRect(two.rect(), rect.brush());
        painter.end();
        for (const auto &p : expected)
            QVERIFY(two.pixelColor(p.first + side, p.second).alpha() == 255);
    }

    void patternZeroKeepsTheTexture()
    {
        Ov3HEditableGraphicsRectItem rect;
        rect.setFillPattern(1);
        // Pattern 0 is recorded as the number but does not rebuild the brush, so the diagonal
        // texture set just before is still painted.
        rect.setFillPattern(0);
        QCOMPARE(rect.fillPattern(), 0);
        QCOMPARE(rect.brush().style(), Qt::TexturePattern);
        QCOMPARE(paintedPixels(rect.brush(), 20), diagonalPixels());
    }

    void settersActOnlyOnWhatTheShapeHas()
    {
        // A line has both; a base without stroke or fill ignores the setters.
        Ov3HEditableGraphicsRectItem rect;
        // setPen() and setBrush() replace pen and brush outright, which is how the item loses its
        // stroke and fill before the narrower setters are tried.
        rect.setPen(OvAbstractGraphicsItem::noStrokePen());
        rect.setBrush(QBrush());
        QVERIFY(!rect.hasStrokeColor());
        QVERIFY(!rect.hasFillColor());
        rect.setFillColor(Qt::red);
        rect.setFillStyle(Qt::SolidPattern);
        rect.setFillPattern(2);
        rect.setStrokeColor(Qt::red);
        rect.setStrokeSize(5);
        // The pattern number is stored even without a fill; only the brush is left alone.
        QCOMPARE(rect.fillPattern(), 2);
        QCOMPARE(rect.brush(), QBrush());
        QCOMPARE(rect.pen(), OvAbstractGraphicsItem::noStrokePen());

        Ov3HEditableGraphicsRectItem stroked;
        stroked.setStrokeColor(Qt::blue);
        stroked.setStrokeStyle(Qt::DotLine);
        stroked.setFillStyle(Qt::Dense4Pattern);
        QCOMPARE(stroked.pen().color(), QColor(Qt::blue));
        QCOMPARE(stroked.pen().style(), Qt::DotLine);
        QCOMPARE(stroked.brush().style(), Qt::Dense4Pattern);
        // Width 0 on a black solid pen is no stroke at all.
        Ov3HEditableGraphicsRectItem thin;
        // The default pen is black, solid and 1 wide, so size 0 is enough to lose the stroke. The
        // later setStrokeSize(4) is then ignored: a stroke lost this way does not come back
        // through the size.
        thin.setStrokeSize(0);
        QVERIFY(!thin.hasStrokeColor());
        thin.setStrokeSize(4);
        QCOMPARE(thin.pen().width(), 0);
    }

    void boundingMarginIsHalfThePenInWholeUnits_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        QTest::newRow("1") << 1 << 0;
        QTest::newRow("2") << 2 << 1;
        QTest::newRow("3") << 3 << 1;
        QTest::newRow("4") << 4 << 2;
    }
    void boundingMarginIsHalfThePenInWholeUnits()
    {
        QFETCH(int, width);
        QFETCH(int, margin);
        Ov3HEditableGraphicsRectItem rect;
        rect.setStrokeSize(width);
        const QRectF r(10, 10, 50, 40);
        // The margin is an integer half, so widths 2 and 3 both give 1. With width 4 it is 2 on
        // each side, and (10, 10, 50, 40) grows to (8, 8, 54, 44).
        QCOMPARE(rect.adjustBoundingRect(r), r.adjusted(-margin, -margin, margin, margin));
        rect.setPen(OvAbstractGraphicsItem::noStrokePen());
        QCOMPARE(rect.adjustBoundingRect(r), r);
    }

    void copyKeepsStyleLayerLockAndActionButNotUuid()
    {
        Ov3HEditableGraphicsEllipseItem ellipse;
        ellipse.setRect(QRectF(30, 40, 200, 100));
        ellipse.setStrokeColor(Qt::green);
        ellipse.setStrokeSize(3);
        ellipse.setFillColor(Qt::yellow);
        ellipse.setTransform(QTransform().rotate(30));
        ellipse.setData(OvGraphicsItemData::LockedKey, true);
        ellipse.delegate()->setAction(new OvGraphicsItemLinkToWebPageAction("http://127.0.0.1/a"));
        // deepCopy() returns a plain pointer that the caller has to delete, hence the unique_ptr.
        std::unique_ptr<OvItem> copy(ellipse.deepCopy());
        auto *other = dynamic_cast<Ov3HEditableGraphicsEllipseItem *>(copy.get());
        QVERIFY(other);
        QVERIFY(other->uuid() != ellipse.uuid());
        QCOMPARE(other->pen(), ellipse.pen());
        QCOMPARE(other->brush(), ellipse.brush());
        QCOMPARE(other->rect(), ellipse.rect());
        QCOMPARE(other->transform(), ellipse.transform());
        QCOMPARE(other->data(OvGraphicsItemData::LockedKey).toBool(), true);
        QVERIFY(other->delegate()->action());
        // Each has its own action: dropping one leaves the other intact.
        QVERIFY(other->delegate()->action() != ellipse.delegate()->action());
        ellipse.delegate()->setAction(nullptr);
        QCOMPARE(static_cast<OvGraphicsItemLinkToWebPageAction *>(other->delegate()->action())->url(),
                 QString("http://127.0.0.1/a"));
    }

    void gradientFollowsTheGeometry()
    {
        Ov3HEditableGraphicsRectItem rect;
        QLinearGradient gradient(0, 0, 10, 0);
        gradient.setColorAt(0, Qt::red);
        gradient.setColorAt(1, Qt::blue);
        rect.setBrush(gradient);
        QVERIFY(rect.hasGradient());
        rect.setRect(QRectF(5, 5, 300, 80));
        // gradient() points into data owned by the brush, so g is valid only while the item keeps
        // this brush. It is fetched after setRect(), which changes the gradient's end points.
        const auto *g = static_cast<const QLinearGradient *>(rect.brush().gradient());
        QCOMPARE(g->start(), QPointF(0, 0));
        // The end follows the width of 300, and the start stays at 0 rather than at the rect's
        // left edge of 5.
        QCOMPARE(g->finalStop(), QPointF(300, 0));
        QCOMPARE(g->stops().first().second, QColor(Qt::red));
        QCOMPARE(g->stops().last().second, QColor(Qt::blue));
    }
};

QTEST_MAIN(tst_OvAbstractGraphicsItem)
#include "tst_OvAbstractGraphicsItem.moc"
