/*
 * Checks a thumbnail grid as a user meets it: a shown widget receives mouse and key events, and
 * the tests read back positions, selected items, signals and drags. Each test gets a new grid wide
 * enough for three columns, which the helpers fill with coloured pictures, addresses and labels. A
 * plain click on an item sets the anchor from which keys and Shift ranges start; without an anchor
 * they select nothing. Expected positions are computed from the cell and spacing constants, so
 * these have to agree with the grid's own layout.
 */
#include "documents/OvSceneThumbnailPixmap.h"
#include "documents/OvThumbnailTextItem.h"
#include "documents/OvThumbnailView.h"
#include "documents/OvThumbnailWidget.h"
#include "scene/OvGraphicsScene.h"

#include <QDrag>
#include <QGraphicsRectItem>
#include <QMimeData>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

constexpr qreal cellWidth = 150;
constexpr qreal spacing = 20;
// About 112.78. The default pictures are 113 high, just too tall for a cell, so they are scaled
// down a little, while 100 x 75 fits as it is.
constexpr qreal cellHeight = cellWidth / 1.33;

// The pictures belong to no document; the grid needs only their size and order. They are created
// without an owner and are meant to be handed to setGraphicsItems().
QList<QGraphicsItem *> pages(int count, int width = 150, int height = 113)
{
    QList<QGraphicsItem *> items;
    for (int i = 0; i < count; ++i) {
        QPixmap pixmap(width, height);
        // The hues step by 30 degrees and start over after twelve pictures.
        pixmap.fill(QColor::fromHsv(i * 30 % 360, 200, 200));
        items << new OvSceneThumbnailPixmap(pixmap, nullptr, i);
    }
    return items;
}

QStringList labels(int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("Page %1").arg(i);
    return texts;
}

// The files need not exist: the addresses are only carried along and compared.
QList<QUrl> urls(int count)
{
    QList<QUrl> addresses;
    for (int i = 0; i < count; ++i)
        addresses << QUrl::fromLocalFile(QStringLiteral("/lessons/page%1.svg").arg(i));
    return addresses;
}

// Turns the selection into positions in the grid. An item the grid does not know would appear as
// -1 and make the comparison fail. A set has no order, so the order is tested separately.
QSet<int> selectedIndexes(const OvThumbnailWidget &grid)
{
    QSet<int> indexes;
    const QList<QGraphicsItem *> items = grid.graphicsItems();
    for (QGraphicsItem *item : grid.selectedThumbnails())
        indexes.insert(items.indexOf(item));
    return indexes;
}

// Both ends are included: range(3, 5) is 3, 4 and 5, and range(8, 8) is just 8.
QSet<int> range(int from, int to)
{
    QSet<int> indexes;
    for (int i = from; i <= to; ++i)
        indexes.insert(i);
    return indexes;
}

} // namespace

// The grid of the documents screen: its layout, the selection by mouse and
// keyboard, its signals and the drag of the selected items' addresses.
class tst_OvThumbnailWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void itemsSitInTheirCells_data();
    void itemsSitInTheirCells();
    void smallItemIsCentredAndNotEnlarged();
    void emptyGridHeight_data();
    void emptyGridHeight();
    void labelsSitUnderTheirItems();
    void newItemsReplaceTheOldOnes();
    void keyboard_data();
    void keyboard();
    void keysNeedAChosenItem();
    void mouseSelection();
    void pressOnASelectionKeepsIt();
    void selectedThumbnailsAreInGridOrder();
    void emptyGridCounts();
    void clicksAreSignalled();
    void tabSelectsTheFirstItem();
    void dragCarriesTheSelectedAddresses();
    void selectionWithoutAddressesStartsNoDrag();
    void thumbnailViewOnThePagesColour();

private:
    void fill(int count, const QStringList &texts = QStringList());
    QPoint centreOf(int index) const;
    void clickItem(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

    std::unique_ptr<OvThumbnailWidget> mGrid;
};

void tst_OvThumbnailWidget::initTestCase()
{
    // QSignalSpy stores signal arguments as QVariant, so the pointer type carried by the click
    // signals must be known to the meta-object system before a spy is made.
    qRegisterMetaType<QGraphicsItem *>();
}

void tst_OvThumbnailWidget::init()
{
    mGrid = std::make_unique<OvThumbnailWidget>();
    // Room for three columns: (560 - 20) / (150 + 20).
    mGrid->resize(560, 500);
    mGrid->show();
    // The clicks are aimed at viewport coordinates, so a test begins only when the window is
    // really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(mGrid.get()));
}

void tst_OvThumbnailWidget::cleanup()
{
    mGrid.reset();
}

void tst_OvThumbnailWidget::fill(int count, const QStringList &texts)
{
    mGrid->setGraphicsItems(pages(count), urls(count), texts);
}

QPoint tst_OvThumbnailWidget::centreOf(int index) const
{
    // The scene rectangle already includes the item's scale and place; mapFromScene() then allows
    // for the scroll position. Computed at each call, so it stays right after the grid has been
    // laid out anew.
    return mGrid->mapFromScene(mGrid->graphicsItems().at(index)->sceneBoundingRect().center());
}

void tst_OvThumbnailWidget::clickItem(int index, Qt::KeyboardModifiers modifiers)
{
    // Sent to the viewport, because that is the widget in a scroll area that receives the mouse;
    // the keys in the tests below go to the grid itself.
    QTest::mouseClick(mGrid->viewport(), Qt::LeftButton, modifiers, centreOf(index));
}

void tst_OvThumbnailWidget::itemsSitInTheirCells_data()
{
    // With three columns an index is row * 3 + column: item 7 is 2 * 3 + 1, so row 2, column 1.
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("first") << 0 << 0 << 0;
    QTest::newRow("end of the first row") << 2 << 0 << 2;
    QTest::newRow("start of the second row") << 3 << 1 << 0;
    QTest::newRow("middle") << 7 << 2 << 1;
    QTest::newRow("last, alone in its row") << 9 << 3 << 0;
}

void tst_OvThumbnailWidget::itemsSitInTheirCells()
{
    QFETCH(int, index);
    QFETCH(int, row);
    QFETCH(int, column);
    fill(10, labels(10));
    auto *item = static_cast<OvSceneThumbnailPixmap *>(mGrid->graphicsItems().at(index));
    QCOMPARE(item->row(), row);
    QCOMPARE(item->column(), column);
    QVERIFY(item->flags() & QGraphicsItem::ItemIsSelectable);

    // A selectable picture of 150 x 113 reaches half a pixel further each
    // way: 151 x 114, scaled down into the 150 x 112.8 cell.
    const QRectF bounds = item->boundingRect();
    QCOMPARE(bounds.size(), QSizeF(151, 114));
    // The smaller factor wins so that the whole picture fits: 150 / 151 is about 0.993 and 112.78
    // / 114 about 0.989, so here the height decides.
    const qreal scale = qMin(cellWidth / 151, cellHeight / 114);
    QCOMPARE(item->transform(), QTransform::fromScale(scale, scale));
    const qreal label = QFontMetrics(mGrid->graphicsItems().isEmpty() ? QFont() : item->label()->font())
                            .lineSpacing()
        + 20;
    // The picture is centred in its cell. At a scale of 0.989 it is about 149.4 wide, which leaves
    // 0.3 on the left: column 0 starts at about 20.3, and each further column is 170 to the right.
    QCOMPARE(item->pos().x(), (cellWidth - 151 * scale) / 2 + spacing + column * (cellWidth + spacing));
    // A row takes the cell, one spacing and the label's height. The last term is zero for these
    // pictures, which fill the full height of the cell.
    QCOMPARE(item->pos().y(), spacing + row * (spacing + cellHeight + label) + (cellHeight - 114 * scale) / 2);
    QCOMPARE(mGrid->rowCount(), 4);
    QCOMPARE(mGrid->columnCount(), 3);
    // Four rows of cells with their labels.
    QCOMPARE(mGrid->scene()->sceneRect().height(), spacing + 4 * (cellHeight + spacing + label));
}

void tst_OvThumbnailWidget::smallItemIsCentredAndNotEnlarged()
{
    mGrid->setGraphicsItems(pages(1, 100, 75), urls(1));
    QGraphicsItem *item = mGrid->graphicsItems().first();
    QCOMPARE(item->transform(), QTransform());
    // The bounds are 101 x 76 with the half pixel on each side, so x is 49 / 2 + 20 = 44.5 and y
    // is 20 + 36.78 / 2, about 38.4.
    QCOMPARE(item->pos(), QPointF((cellWidth - 101) / 2 + spacing, spacing + (cellHeight - 76) / 2));

    // Items that are no thumbnails fill their cell.
    auto *plain = new QGraphicsRectItem(0, 0, 50, 50);
    // The address list may be empty although there is an item. Unlike a thumbnail, the small
    // rectangle is enlarged, here by about 2.2.
    mGrid->setGraphicsItems({plain}, {});
    // 51 high with its pen.
    QCOMPARE(plain->transform().m11(), cellHeight / 51);
}

void tst_OvThumbnailWidget::emptyGridHeight_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("height");
    // The height of an empty grid depends on the columns that would fit: (300 - 20) / 170 gives
    // one and leaves a bare spacing, while 560 gives three and keeps room for one row, about
    // 152.8.
    QTest::newRow("one column") << 300 << spacing;
    QTest::newRow("three columns") << 560 << spacing + cellHeight + spacing;
}

void tst_OvThumbnailWidget::emptyGridHeight()
{
    QFETCH(int, width);
    QFETCH(qreal, height);
    mGrid->resize(width, 400);
    mGrid->setGraphicsItems({}, {});
    QCOMPARE(mGrid->scene()->sceneRect(), QRectF(0, 0, width, height));
}

void tst_OvThumbnailWidget::labelsSitUnderTheirItems()
{
    QStringList texts = labels(4);
    texts[3] = QStringLiteral("A label much wider than the cell it stands under, cut short");
    fill(4, texts);
    const QList<QGraphicsItem *> items = mGrid->graphicsItems();
    for (int i = 0; i < 4; ++i) {
        auto *item = static_cast<OvSceneThumbnailPixmap *>(items.at(i));
        OvThumbnailTextItem *label = item->label();
        QVERIFY(label);
        // The scale is the same in both directions, so the horizontal factor serves for the height
        // too.
        const qreal itemHeight = item->boundingRect().height() * item->transform().m11();
        // The item is centred, so its top plus half its height is the middle of the cell. Half a
        // cell further is the cell's lower edge, and the label starts 5 below that, however tall
        // the item is.
        QCOMPARE(label->y(), item->y() + (itemHeight + cellHeight) / 2 + 5);
        const QFontMetrics metrics(label->font(), mGrid.get());
        // The text is cut to the cell's width first and measured afterwards; the label is then
        // made wider by the margin on both sides so that the cut text still fits inside it.
        const QString elided = metrics.elidedText(texts.at(i), Qt::ElideRight, int(cellWidth));
        const int textWidth = metrics.horizontalAdvance(elided);
        const qreal margin = label->document()->documentMargin();
        QCOMPARE(label->width(), textWidth + 2 * margin);
        // What it shows fits between its margins, give or take the rounding.
        QVERIFY(QFontMetricsF(label->font()).horizontalAdvance(label->toPlainText()) <= textWidth + 1);
        QCOMPARE(label->x(), (cellWidth - textWidth) / 2 + spacing + (i % 3) * (cellWidth + spacing));
        QVERIFY(label->width() <= cellWidth + 2 * margin);
    }
    const QString cut = static_cast<OvSceneThumbnailPixmap *>(items.at(3))->label()->toPlainText();
    QVERIFY(cut.endsWith(QChar(0x2026)));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(static_cast<OvSceneThumbnailPixmap *>(items.at(i))->label()->toPlainText(), texts.at(i));

    // Selecting an item turns its label blue.
    mGrid->selectThumbnailAt(1);
    QVERIFY(static_cast<OvSceneThumbnailPixmap *>(items.at(1))->label()->isHighlighted());
    // A label by itself starts out highlighted, so this also shows that the grid switches it off
    // for items that are not selected.
    QVERIFY(!static_cast<OvSceneThumbnailPixmap *>(items.at(0))->label()->isHighlighted());
}

void tst_OvThumbnailWidget::newItemsReplaceTheOldOnes()
{
    // Looks the label up anew at each call, because the items change when the grid is filled
    // again.
    const auto labelOf = [this](int index) {
        return static_cast<OvThumbnailPixmap *>(mGrid->graphicsItems().at(index))->label();
    };
    fill(5, labels(5));
    // QPointer becomes null when its label is deleted, so the test can ask about a label that may
    // be gone without touching freed memory.
    const QPointer<OvThumbnailTextItem> firstLabel = labelOf(0);
    const QPointer<OvThumbnailTextItem> lastLabel = labelOf(4);
    mGrid->selectThumbnailAt(2);
    QVERIFY(labelOf(2)->isHighlighted());
    // The labels shown serve the new items, with the new texts, and show
    // nothing of the old selection; those left over go.
    fill(3, {QStringLiteral("Title page"), QStringLiteral("Page 1"), QStringLiteral("Page 2")});
    QCOMPARE(labelOf(0), firstLabel.data());
    QCOMPARE(labelOf(0)->unelidedText(), QStringLiteral("Title page"));
    QCOMPARE(labelOf(0)->toPlainText(), QStringLiteral("Title page"));
    QCOMPARE(labelOf(1)->toPlainText(), QStringLiteral("Page 1"));
    // This is the label that was blue for the old item 2. It is used again, so its highlight has
    // to be cleared for the new, unselected item.
    QVERIFY(!labelOf(2)->isHighlighted());
    QVERIFY(!lastLabel);
    // Three pictures, their frames and their labels.
    QCOMPARE(mGrid->scene()->items().size(), 9);
    // The anchor went with the old items: keys do nothing until a choice.
    QTest::keyClick(mGrid.get(), Qt::Key_Right);
    QVERIFY(selectedIndexes(*mGrid).isEmpty());

    // Items handed in again stay, with their frames.
    const QList<QGraphicsItem *> kept = mGrid->graphicsItems();
    // The new list holds the very items already shown, so the grid must not delete them as old
    // ones. The count of 9 shows that no second set of frames or labels appeared either.
    mGrid->setGraphicsItems(kept, urls(3), labels(3));
    QCOMPARE(mGrid->scene()->items().size(), 9);
    kept.first()->setSelected(true);
    // The wide pen proves that the frame still follows its item after the second hand-over.
    QCOMPARE(static_cast<OvThumbnail *>(static_cast<OvThumbnailPixmap *>(kept.first()))->selectionFrame()->pen().widthF(),
             7.0);
}

void tst_OvThumbnailWidget::keyboard_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QSet<int>>("selected");
    const int none = Qt::NoModifier;
    const int shift = Qt::ShiftModifier;
    // Ten items in three columns:  0 1 2 / 3 4 5 / 6 7 8 / 9
    QTest::newRow("down from 8: nothing below") << 8 << QList<int>{Qt::Key_Down} << none << range(8, 8);
    QTest::newRow("right from 9: the last") << 9 << QList<int>{Qt::Key_Right} << none << range(9, 9);
    // Right and left stay within the row: from 2 the key does not run on to 3, and from 3 left
    // does not go back to 2.
    QTest::newRow("right at a row's end") << 2 << QList<int>{Qt::Key_Right} << none << range(2, 2);
    QTest::newRow("left at a row's start") << 3 << QList<int>{Qt::Key_Left} << none << range(3, 3);
    QTest::newRow("right") << 0 << QList<int>{Qt::Key_Right} << none << range(1, 1);
    QTest::newRow("down") << 1 << QList<int>{Qt::Key_Down} << none << range(4, 4);
    QTest::newRow("down to the last row") << 6 << QList<int>{Qt::Key_Down} << none << range(9, 9);
    QTest::newRow("up") << 4 << QList<int>{Qt::Key_Up} << none << range(1, 1);
    QTest::newRow("up from the first row") << 1 << QList<int>{Qt::Key_Up} << none << range(1, 1);
    QTest::newRow("home") << 5 << QList<int>{Qt::Key_Home} << none << range(0, 0);
    QTest::newRow("end") << 2 << QList<int>{Qt::Key_End} << none << range(9, 9);
    QTest::newRow("shift right twice") << 3 << QList<int>{Qt::Key_Right, Qt::Key_Right} << shift << range(3, 5);
    // The range's moving end is at a row's end: right goes no further.
    QTest::newRow("shift right to a row's end") << 4 << QList<int>{Qt::Key_Right, Qt::Key_Right} << shift
                                                << range(4, 5);
    // The anchor stays at 3 while the moving end goes to 4, 5 and back to 4, so the range shrinks
    // again to 3 and 4.
    QTest::newRow("shift right, right, left") << 3 << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}
                                               << shift << range(3, 4);
    // The moving end goes from 4 to 5, back to 4 and on to 3, so the range turns over to the other
    // side of the anchor.
    QTest::newRow("shift left across the anchor") << 4 << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Left}
                                                   << shift << range(3, 4);
    QTest::newRow("shift down") << 1 << QList<int>{Qt::Key_Down} << shift << range(1, 4);
    QTest::newRow("shift up") << 7 << QList<int>{Qt::Key_Up} << shift << range(4, 7);
    QTest::newRow("shift home") << 2 << QList<int>{Qt::Key_Home} << shift << range(0, 2);
    QTest::newRow("shift end") << 7 << QList<int>{Qt::Key_End} << shift << range(7, 9);
    QTest::newRow("ctrl a") << 3 << QList<int>{Qt::Key_A} << int(Qt::ControlModifier) << range(0, 9);
}

void tst_OvThumbnailWidget::keyboard()
{
    QFETCH(int, start);
    QFETCH(QList<int>, keys);
    QFETCH(int, modifiers);
    QFETCH(QSet<int>, selected);
    fill(10, labels(10));
    // The click both selects the starting item and sets the anchor the keys need; the check after
    // it makes sure that a wrong result comes from the keys.
    clickItem(start);
    QCOMPARE(selectedIndexes(*mGrid), range(start, start));
    for (int key : keys)
        QTest::keyClick(mGrid.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(selectedIndexes(*mGrid), selected);
}

void tst_OvThumbnailWidget::keysNeedAChosenItem()
{
    fill(10, labels(10));
    // Even "select all" waits for an anchor; the row "ctrl a" of the keyboard table selects all
    // ten only because an item was clicked before.
    QTest::keyClick(mGrid.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(mGrid.get(), Qt::Key_End);
    QVERIFY(selectedIndexes(*mGrid).isEmpty());
}

void tst_OvThumbnailWidget::mouseSelection()
{
    fill(10, labels(10));
    // Shift before any plain click: no anchor, no range.
    clickItem(4, Qt::ShiftModifier);
    QVERIFY(selectedIndexes(*mGrid).isEmpty());

    clickItem(1);
    QCOMPARE(selectedIndexes(*mGrid), range(1, 1));
    // The range follows the index order and not a rectangle on the screen, so it takes in item 2
    // as well as items 3 to 6.
    clickItem(7, Qt::ShiftModifier);
    QCOMPARE(selectedIndexes(*mGrid), range(1, 7));
    // The anchor stays: a shorter range from the same place.
    clickItem(3, Qt::ShiftModifier);
    QCOMPARE(selectedIndexes(*mGrid), range(1, 3));
    // Control adds the item to the range and removes nothing.
    clickItem(9, Qt::ControlModifier);
    QCOMPARE(selectedIndexes(*mGrid), range(1, 3) | range(9, 9));

    // Labels and the space between cells choose nothing.
    auto *item = static_cast<OvSceneThumbnailPixmap *>(mGrid->graphicsItems().at(5));
    QTest::mouseClick(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      mGrid->mapFromScene(item->label()->sceneBoundingRect().center()));
    QCOMPARE(selectedIndexes(*mGrid), range(1, 3) | range(9, 9));
    // The point (8, 8) lies in the spacing of 20 around the first cell.
    QTest::mouseClick(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, mGrid->mapFromScene(QPointF(8, 8)));
    QCOMPARE(selectedIndexes(*mGrid), range(1, 3) | range(9, 9));

    clickItem(6);
    QCOMPARE(selectedIndexes(*mGrid), range(6, 6));
}

void tst_OvThumbnailWidget::pressOnASelectionKeepsIt()
{
    fill(10, labels(10));
    clickItem(2);
    clickItem(5, Qt::ShiftModifier);
    // Only a press, without its release: were the selection reduced to item 3 at once, several
    // items could not be dragged together.
    QTest::mousePress(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
    // Still all of it, ready to be dragged.
    QCOMPARE(selectedIndexes(*mGrid), range(2, 5));
    QTest::mouseRelease(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
}

void tst_OvThumbnailWidget::selectedThumbnailsAreInGridOrder()
{
    fill(10, labels(10));
    // Chosen out of order on purpose, each added to the ones before; the result still has to come
    // back sorted by index.
    for (int index : {8, 1, 5, 0, 9})
        mGrid->selectThumbnailAt(index, true);
    const QList<QGraphicsItem *> items = mGrid->graphicsItems();
    QList<int> order;
    for (QGraphicsItem *item : mGrid->selectedThumbnails())
        order << items.indexOf(item);
    QCOMPARE(order, (QList<int>{0, 1, 5, 8, 9}));
    // The arguments are a start and a count, so this selects 3 and 4, and it replaces the five
    // items chosen above.
    mGrid->selectRange(3, 2);
    QCOMPARE(selectedIndexes(*mGrid), range(3, 4));
    mGrid->unselectThumbnailAt(3);
    // An index beyond the last item is ignored.
    mGrid->unselectThumbnailAt(42);
    QCOMPARE(selectedIndexes(*mGrid), range(4, 4));
}

void tst_OvThumbnailWidget::emptyGridCounts()
{
    mGrid->setGraphicsItems({}, {});
    QCOMPARE(mGrid->rowCount(), 0);
    // No column is reported for an empty grid, although three would fit in its width.
    QCOMPARE(mGrid->columnCount(), 0);
    mGrid->selectAllThumbnails();
    mGrid->selectThumbnailAt(0);
    QVERIFY(mGrid->selectedThumbnails().isEmpty());
}

void tst_OvThumbnailWidget::clicksAreSignalled()
{
    fill(4, labels(4));
    QSignalSpy clicks(mGrid.get(), &OvThumbnailWidget::mouseClick);
    QSignalSpy doubleClicks(mGrid.get(), &OvThumbnailWidget::mouseDoubleClick);
    QSignalSpy selections(mGrid.get(), &OvThumbnailWidget::selectionChanged);
    clickItem(2);
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.first().at(0).value<QGraphicsItem *>(), mGrid->graphicsItems().at(2));
    // For a single click the second argument is 0 even though item 2 was hit; for a double click,
    // further down, it is the item's index.
    QCOMPARE(clicks.first().at(1).toInt(), 0);
    // At least one, since a single click may report more than one change of selection.
    QVERIFY(selections.count() >= 1);

    QTest::mouseDClick(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
    QCOMPARE(doubleClicks.count(), 1);
    QCOMPARE(doubleClicks.first().at(1).toInt(), 3);
    auto *item = static_cast<OvSceneThumbnailPixmap *>(mGrid->graphicsItems().at(1));
    QTest::mouseDClick(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier,
                       mGrid->mapFromScene(item->label()->sceneBoundingRect().center()));
    QCOMPARE(doubleClicks.count(), 2);
    QCOMPARE(doubleClicks.last().at(0).value<QGraphicsItem *>(), item->label());
    // A double click on a label is reported too, with the label itself as the item and -1 as its
    // index, since it is not among the grid's items.
    QCOMPARE(doubleClicks.last().at(1).toInt(), -1);

    QSignalSpy resizes(mGrid.get(), &OvThumbnailWidget::resized);
    mGrid->resize(300, 500);
    QCOMPARE(resizes.count(), 1);
    // (300 - 20) / 170 leaves room for one column, so the resize has laid the grid out again.
    QCOMPARE(mGrid->columnCount(), 1);
}

void tst_OvThumbnailWidget::tabSelectsTheFirstItem()
{
    QWidget window;
    // Created before the grid, so it comes first in the tab order and one Tab leads from it into
    // the grid.
    auto *before = new QWidget(&window);
    // A plain QWidget takes no focus by default, and then the Tab key would have nowhere to start
    // from.
    before->setFocusPolicy(Qt::StrongFocus);
    auto *grid = new OvThumbnailWidget(&window);
    grid->setGeometry(0, 40, 400, 300);
    grid->setGraphicsItems(pages(3), urls(3), labels(3));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QTRY_VERIFY(grid->hasFocus());
    QCOMPARE(grid->selectedThumbnails(), QList<QGraphicsItem *>{grid->graphicsItems().first()});
    // A key now moves on from there.
    QTest::keyClick(grid, Qt::Key_Right);
    // At a width of 400 there are two columns, so item 1 stands to the right of item 0. The move
    // works because Tab has set the anchor as a click would.
    QCOMPARE(grid->selectedThumbnails(), QList<QGraphicsItem *>{grid->graphicsItems().at(1)});
}

void tst_OvThumbnailWidget::dragCarriesTheSelectedAddresses()
{
    mGrid->setGraphicsItems(pages(6), urls(6), labels(6), QStringLiteral("application/x-lesson-page"));
    clickItem(1);
    clickItem(4, Qt::ControlModifier);

    QList<QUrl> dragged;
    QStringList formats;
    Qt::DropActions actions;
    QVERIFY(!mGrid->findChild<QDrag *>());
    // Item 4 is already part of the selection, so the press keeps item 1 selected and both go into
    // the drag.
    QTest::mousePress(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(4));
    // The event is built by hand to say that the left button is held during the move. The 30
    // pixels are meant to exceed the distance at which a drag starts.
    QMouseEvent move(QEvent::MouseMove, centreOf(4) + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &move);
    // The drag of the screen without a display ends at once; the drag
    // object is still there to be looked at.
    const QDrag *drag = mGrid->findChild<QDrag *>();
    QVERIFY(drag);
    dragged = drag->mimeData()->urls();
    formats = drag->mimeData()->formats();
    actions = drag->supportedActions();
    // The addresses come in grid order and belong to the selected items only.
    QCOMPARE(dragged, (QList<QUrl>{urls(6).at(1), urls(6).at(4)}));
    QVERIFY(formats.contains(QStringLiteral("application/x-lesson-page")));
    QCOMPARE(actions, Qt::CopyAction);
}

void tst_OvThumbnailWidget::selectionWithoutAddressesStartsNoDrag()
{
    fill(3, labels(3));
    // The second filling replaces the addresses of the first with none, so a drag here would mean
    // that old ones had been kept.
    mGrid->setGraphicsItems(pages(3), {}, labels(3));
    clickItem(0);
    QTest::mousePress(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0));
    QMouseEvent move(QEvent::MouseMove, centreOf(0) + QPoint(30, 0), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &move);
    QVERIFY(!mGrid->findChild<QDrag *>());
    QTest::mouseRelease(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0));
}

void tst_OvThumbnailWidget::thumbnailViewOnThePagesColour()
{
    // Declared before the two views, so that it outlives them: they are destroyed first.
    OvGraphicsScene page(nullptr);
    page.setBackground(true, OvPageBackground::Plain);
    OvThumbnailView dark(&page);
    QCOMPARE(dark.backgroundBrush().color(), QColor(Qt::black));
    QCOMPARE(dark.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(dark.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QSignalSpy doubleClicks(&dark, &OvThumbnailView::doubleClicked);
    dark.resize(200, 150);
    QTest::mouseDClick(dark.viewport(), Qt::LeftButton);
    QCOMPARE(doubleClicks.count(), 1);
    page.setBackground(false, OvPageBackground::Plain);
    // A second view is made after the change, so each of the two is checked against the background
    // the page had when the view was created.
    OvThumbnailView light(&page);
    QCOMPARE(light.backgroundBrush().color(), QColor(Qt::white));
}

QTEST_MAIN(tst_OvThumbnailWidget)
#include "tst_OvThumbnailWidget.moc"
