/*
 * Sends hand-made drag, drop and mouse events to the grid's viewport and checks what the grid
 * answers: recorded sceneDropped signals, the marker item, the scroll state or a QDrag child. Each
 * test gets a new grid of six pages and a new spy, while the document proxy and the settings are
 * shared by the whole run. A drop does not change the order of the pages in these tests; it emits
 * one request per page, and the expected lists hold the requests in the order of emission. The
 * geometry helpers read the laid-out items, so pages must be set before a point is computed.
 */
#include "app/OvMimeData.h"
#include "app/OvMimeFormats.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "documents/OvDocumentProxy.h"
#include "documents/OvDocumentThumbnailWidget.h"
#include "documents/OvSceneThumbnailPixmap.h"

#include <QDrag>
#include <QGraphicsRectItem>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

using Move = QList<int>;

// Builds pages of 200 by 150 pixels whose scene index is their place in the list. The hue advances
// by 40 degrees and wraps at 360, so page 9 has the hue of page 0 again; the tests tell pages
// apart by index, not by colour.
QList<QGraphicsItem *> pagesOf(OvDocumentProxy *document, int count)
{
    QList<QGraphicsItem *> items;
    for (int i = 0; i < count; ++i) {
        QPixmap pixmap(200, 150);
        pixmap.fill(QColor::fromHsv(i * 40 % 360, 180, 220));
        items << new OvSceneThumbnailPixmap(pixmap, document, i);
    }
    return items;
}

} // namespace

// The page grid of the documents screen: dragging pages, where a drop puts
// them, and the moves it asks for.
class tst_OvDocumentThumbnailWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dropAsksForTheMoves_data();
    void dropAsksForTheMoves();
    void dropOfAnotherDocumentsPagesMovesNothing();
    void dropBeforeTheTitlePageIsIgnored();
    void dropBesideTheTitlePageGoesAfterIt();
    void onlyPagesAreAccepted_data();
    void onlyPagesAreAccepted();
    void markerShowsWhereThePagesLand();
    void noMarkerWhenEveryPageIsDragged();
    void autoScrollNearTheEdges_data();
    void autoScrollNearTheEdges();
    void autoScrollTicksAndStops();
    void dragCarriesTheSelectedPages();
    void titlePageStartsNoDrag();
    void disabledDragStartsNothing();

private:
    // The point at the left or right quarter of page index, in the viewport.
    QPoint beside(int index, bool right) const;
    QPoint centreOf(int index) const;
    void dragTo(const QPoint &at, QMimeData *data);
    void drop(const QPoint &at, QMimeData *data);
    QList<Move> moves() const;

    OvDocumentProxy mDocument;
    std::unique_ptr<OvDocumentThumbnailWidget> mGrid;
    std::unique_ptr<QSignalSpy> mDropped;
};

void tst_OvDocumentThumbnailWidget::initTestCase()
{
    // Test mode has to be on before the settings are initialised, since it redirects the standard
    // writable locations away from the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    // With this setting on, page 0 is the title page, which the drops and drags below treat apart.
    // A test that turns it off must turn it on again, since init() does not.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    // QSignalSpy stores arguments as QVariant, so the pointer type has to be known to the
    // meta-type system before the first spy is made.
    qRegisterMetaType<OvDocumentProxy *>();
}

void tst_OvDocumentThumbnailWidget::init()
{
    mGrid = std::make_unique<OvDocumentThumbnailWidget>();
    mGrid->resize(560, 600);
    mGrid->show();
    // A failed QVERIFY returns from init() at once, leaving the pages unset and mDropped null.
    QVERIFY(QTest::qWaitForWindowExposed(mGrid.get()));
    // Pages 0 (the title page) to 5, three to a row.
    mGrid->setGraphicsItems(pagesOf(&mDocument, 6), {});
    mDropped = std::make_unique<QSignalSpy>(mGrid.get(), &OvDocumentThumbnailWidget::sceneDropped);
}

void tst_OvDocumentThumbnailWidget::cleanup()
{
    // The spy listens to the grid, so it goes first; the grid then takes its items with it before
    // the next test builds its own.
    mDropped.reset();
    mGrid.reset();
}

// sceneBoundingRect includes the item's position and scale, and mapFromScene takes the scroll
// offset into account, so the point stays right after a resize or a new layout. For a page that
// spans 40 to 140 in the scene, the right side gives 115 and the left side 65.
QPoint tst_OvDocumentThumbnailWidget::beside(int index, bool right) const
{
    const QRectF bounds = mGrid->graphicsItems().at(index)->sceneBoundingRect();
    return mGrid->mapFromScene(
        QPointF(bounds.left() + bounds.width() * (right ? 0.75 : 0.25), bounds.center().y()));
}

QPoint tst_OvDocumentThumbnailWidget::centreOf(int index) const
{
    return mGrid->mapFromScene(mGrid->graphicsItems().at(index)->sceneBoundingRect().center());
}

// Sends enter before move, the order Qt uses for a real drag. The events go to the viewport
// because a scroll area receives its drag events there, and their positions are viewport
// coordinates.
void tst_OvDocumentThumbnailWidget::dragTo(const QPoint &at, QMimeData *data)
{
    QDragEnterEvent enter(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &enter);
    QDragMoveEvent move(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &move);
}

// The preceding move matters: it is what tells the grid which side of which page the pointer is
// on. Tests that have already moved to the spot, or that need the state left by an earlier move,
// send the QDropEvent themselves or call dragTo() first.
void tst_OvDocumentThumbnailWidget::drop(const QPoint &at, QMimeData *data)
{
    dragTo(at, data);
    QDropEvent dropped(at, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &dropped);
}

// Argument 0 of the signal is the document; arguments 1 and 2 are the index a page leaves and the
// index it ends at.
QList<Move> tst_OvDocumentThumbnailWidget::moves() const
{
    QList<Move> found;
    for (const QList<QVariant> &signal : *mDropped) {
        found << Move{signal.at(1).toInt(), signal.at(2).toInt()};
    }
    return found;
}

void tst_OvDocumentThumbnailWidget::dropAsksForTheMoves_data()
{
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<int>("over");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QList<Move>>("expected");
    // Each request counts in the order left by the one before. From 0 1 2 3 4 5, moving 3 to 4
    // gives 0 1 2 4 3 5, and moving 2 to 3 then gives 0 1 4 2 3 5: both pages sit right of 4 in
    // their old order.
    QTest::newRow("2 and 3 right of 4") << QList<int>{2, 3} << 4 << true << QList<Move>{{3, 4}, {2, 3}};
    // The second request looks like a repeat but moves another page. After 4 goes to 1 the order
    // is 0 4 1 2 3 5, so page 3 now stands at index 4; moving that to 1 gives 0 3 4 1 2 5.
    QTest::newRow("3 and 4 left of 1") << QList<int>{3, 4} << 1 << false << QList<Move>{{4, 1}, {4, 1}};
    // Pages from both sides of the target: 4 goes to 3, giving 0 1 2 4 3 5, then 1 goes to 2,
    // giving 0 2 1 4 3 5. Page 1 ends at 2 and not 3 because taking it out shifts the pages after
    // it down by one.
    QTest::newRow("1 and 4 left of 3") << QList<int>{1, 4} << 3 << false << QList<Move>{{4, 3}, {1, 2}};
    // This row and the next two would leave the page where it is, so no request may be emitted.
    QTest::newRow("one page onto itself") << QList<int>{2} << 2 << true << QList<Move>{};
    QTest::newRow("one page left of the next") << QList<int>{2} << 3 << false << QList<Move>{};
    QTest::newRow("one page right of the one before") << QList<int>{2} << 1 << true << QList<Move>{};
    QTest::newRow("one page to the end") << QList<int>{2} << 5 << true << QList<Move>{{2, 5}};
    QTest::newRow("one page to the front") << QList<int>{4} << 1 << false << QList<Move>{{4, 1}};
}

void tst_OvDocumentThumbnailWidget::dropAsksForTheMoves()
{
    QFETCH(QList<int>, pages);
    QFETCH(int, over);
    QFETCH(bool, right);
    QFETCH(QList<Move>, expected);
    QList<OvMimeDataItem> entries;
    for (int page : pages)
        entries << OvMimeDataItem(&mDocument, page);
    OvMimeData data(entries);
    drop(beside(over, right), &data);
    QCOMPARE(moves(), expected);
    for (const QList<QVariant> &signal : qAsConst(*mDropped))
        QCOMPARE(signal.at(0).value<OvDocumentProxy *>(), &mDocument);
    // A finished drop must take the marker away, also when no move was asked for.
    QVERIFY(!mGrid->dropMarker());
}

void tst_OvDocumentThumbnailWidget::dropOfAnotherDocumentsPagesMovesNothing()
{
    // Its indexes 2 and 3 exist in the grid's document too, so a grid that looked only at the
    // index would move the wrong pages.
    OvDocumentProxy other;
    OvMimeData data({OvMimeDataItem(&other, 2), OvMimeDataItem(&other, 3)});
    drop(beside(4, true), &data);
    QVERIFY(mDropped->isEmpty());

    // Mixed: only this document's page moves.
    OvMimeData mixed({OvMimeDataItem(&other, 1), OvMimeDataItem(&mDocument, 2)});
    drop(beside(4, true), &mixed);
    // The foreign entry comes first but leaves no trace: page 2 lands right of 4, which is index 4
    // once its own place has closed up.
    QCOMPARE(moves(), (QList<Move>{Move{2, 4}}));
}

void tst_OvDocumentThumbnailWidget::dropBeforeTheTitlePageIsIgnored()
{
    OvMimeData data({OvMimeDataItem(&mDocument, 3)});
    drop(beside(0, false), &data);
    QVERIFY(mDropped->isEmpty());

    // Without a title page the first page is a page like the others.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(false);
    drop(beside(0, false), &data);
    // Set back before the comparison, because a failing QCOMPARE returns from the test and would
    // leave the setting off for the tests that follow.
    OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
    QCOMPARE(moves(), (QList<Move>{Move{3, 0}}));
}

void tst_OvDocumentThumbnailWidget::dropBesideTheTitlePageGoesAfterIt()
{
    OvMimeData data({OvMimeDataItem(&mDocument, 3)});
    // Over the title page the drop side stays as the last move left it.
    dragTo(beside(1, false), &data);
    // drop() sends its own move over the title page, yet the left side remembered from page 1
    // remains, so the drop is ignored.
    drop(beside(0, false), &data);
    QVERIFY(mDropped->isEmpty());
    dragTo(beside(1, true), &data);
    // Now the remembered side is the right one, so the same title page takes the drop and page 3
    // goes to index 1, directly after it.
    drop(centreOf(0), &data);
    QCOMPARE(moves(), (QList<Move>{Move{3, 1}}));
}

void tst_OvDocumentThumbnailWidget::onlyPagesAreAccepted_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("pages") << "pages" << true;
    QTest::newRow("files") << "files" << false;
    QTest::newRow("text") << "text" << false;
}

void tst_OvDocumentThumbnailWidget::onlyPagesAreAccepted()
{
    QFETCH(QString, kind);
    QFETCH(bool, accepted);
    std::unique_ptr<QMimeData> data;
    if (kind == "pages") {
        // The page payload is an OvMimeData; the other two kinds are plain QMimeData, so they lack
        // the page format.
        data = std::make_unique<OvMimeData>(QList<OvMimeDataItem>{OvMimeDataItem(&mDocument, 2)});
    } else {
        data = std::make_unique<QMimeData>();
        if (kind == "files")
            data->setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/lesson.pdf"))});
        else
            data->setText(QStringLiteral("page 2"));
    }
    // Both copy and move are offered, so a refusal has to come from the payload and not from a
    // missing action.
    QDragEnterEvent enter(centreOf(3), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (!accepted)
        QCOMPARE(enter.dropAction(), Qt::IgnoreAction);
}

void tst_OvDocumentThumbnailWidget::markerShowsWhereThePagesLand()
{
    // The payload alone does not stand for a drag begun in the grid; page 2 is selected as well,
    // leaving pages that are not part of the drag.
    mGrid->selectThumbnailAt(2);
    OvMimeData data({OvMimeDataItem(&mDocument, 2)});
    dragTo(beside(4, true), &data);
    QGraphicsRectItem *marker = mGrid->dropMarker();
    QVERIFY(marker);
    QGraphicsItem *page = mGrid->graphicsItems().at(4);
    const qreal scale = page->transform().m11();
    const QRectF bounds = page->boundingRect();
    // The marker is 3 wide and starts 9 past the page's right edge: for a page at x 30 that is 100
    // wide after scaling, at 139. boundingRect is unscaled, hence the factor taken from the
    // transform.
    QCOMPARE(marker->rect(), QRectF(page->x() + bounds.width() * scale + 20 / 2 - 1, page->y(), 3,
                                    bounds.height() * scale));
    QCOMPARE(marker->pen().color(), QColor(Qt::darkGray));
    QCOMPARE(marker->brush(), QBrush(Qt::lightGray));

    dragTo(beside(4, false), &data);
    // The same item is moved, not replaced, so the pointer taken above stays usable while the drag
    // goes on.
    QCOMPARE(mGrid->dropMarker(), marker);
    // On the left side it starts 11 before the page. With pages 20 apart this is the spot right of
    // the neighbour: a page ending at 130 gives 139, and the next, starting at 150, gives 139 too.
    QCOMPARE(marker->rect().x(), page->x() - 20 / 2 - 1);

    // In the gap after page 3 that page is the nearest: the marker goes right of it.
    const QGraphicsItem *third = mGrid->graphicsItems().at(3);
    const QRectF thirdBounds = third->sceneBoundingRect();
    dragTo(mGrid->mapFromScene(QPointF(thirdBounds.right() + 6, thirdBounds.center().y())), &data);
    QCOMPARE(marker->rect().x(), third->x() + third->boundingRect().width() * scale + 20 / 2 - 1);

    // Leaving the grid removes the marker, so the old pointer is not used after this; the next
    // drag fetches the marker anew.
    QDragLeaveEvent leave;
    QApplication::sendEvent(mGrid->viewport(), &leave);
    QVERIFY(!mGrid->dropMarker());

    dragTo(beside(4, true), &data);
    QVERIFY(mGrid->dropMarker());
    // Replacing the pages in the middle of a drag must drop the marker too, since the page it
    // stood beside is no longer shown.
    mGrid->setGraphicsItems(pagesOf(&mDocument, 3), {});
    QVERIFY(!mGrid->dropMarker());
}

void tst_OvDocumentThumbnailWidget::noMarkerWhenEveryPageIsDragged()
{
    // The payload names two pages while all six are selected, and the marker is still expected to
    // stay away.
    mGrid->selectAllThumbnails();
    OvMimeData data({OvMimeDataItem(&mDocument, 1), OvMimeDataItem(&mDocument, 2)});
    dragTo(beside(4, true), &data);
    QVERIFY(!mGrid->dropMarker());
    QDropEvent dropped(beside(4, true), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &dropped);
    // The drop works without a marker: 2 goes to 4, giving 0 1 3 4 2 5, then 1 goes to 3, giving 0
    // 3 4 1 2 5.
    QCOMPARE(moves(), (QList<Move>{{2, 4}, {1, 3}}));
}

// The expected speeds follow (16 - distance) * 4, negative at the top: 8 from the bottom gives 32,
// and 10 from the top gives -24. At 16 the result is 0, and beyond that it stays 0 instead of
// changing sign.
void tst_OvDocumentThumbnailWidget::autoScrollNearTheEdges_data()
{
    QTest::addColumn<int>("fromEdge");
    QTest::addColumn<bool>("bottom");
    QTest::addColumn<int>("magnitude");
    QTest::newRow("at the bottom") << 0 << true << 64;
    QTest::newRow("8 above the bottom") << 8 << true << 32;
    QTest::newRow("16 above the bottom") << 16 << true << 0;
    QTest::newRow("17 above the bottom") << 17 << true << 0;
    QTest::newRow("at the top") << 0 << false << -64;
    QTest::newRow("10 below the top") << 10 << false << -24;
    QTest::newRow("17 below the top") << 17 << false << 0;
}

void tst_OvDocumentThumbnailWidget::autoScrollNearTheEdges()
{
    QFETCH(int, fromEdge);
    QFETCH(bool, bottom);
    QFETCH(int, magnitude);
    mGrid->resize(560, 300);
    mGrid->setGraphicsItems(pagesOf(&mDocument, 20), {});
    // The bar may appear only after the events of the resize and the new layout have run, so the
    // test waits for it before it measures the frame.
    QTRY_VERIFY(mGrid->verticalScrollBar()->isVisible());
    const QRect frame = mGrid->frameRect();
    const int y = bottom ? frame.bottom() - fromEdge : frame.top() + fromEdge;
    OvMimeData data({OvMimeDataItem(&mDocument, 2)});
    dragTo(QPoint(frame.center().x(), y), &data);
    QCOMPARE(mGrid->scrollMagnitude(), magnitude);
    // The limit itself belongs to the zone: at 16 scrolling counts as running although its speed
    // is 0, and at 17 it is off.
    QCOMPARE(mGrid->isAutoScrolling(), fromEdge <= 16);
}

void tst_OvDocumentThumbnailWidget::autoScrollTicksAndStops()
{
    mGrid->resize(560, 300);
    mGrid->setGraphicsItems(pagesOf(&mDocument, 20), {});
    QTRY_VERIFY(mGrid->verticalScrollBar()->isVisible());
    QScrollBar *bar = mGrid->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    OvMimeData data({OvMimeDataItem(&mDocument, 2)});
    dragTo(QPoint(100, mGrid->frameRect().bottom()), &data);
    // 64 pixels every 100 ms.
    QTRY_VERIFY(bar->value() >= 128);
    // Only whole steps have been made, so the value is a multiple of 64. That holds while the bar
    // is short of its maximum, where a step would be cut off.
    QCOMPARE(bar->value() % 64, 0);

    // Height 150 is the middle of a grid 300 high, far from both edge zones, so this move must
    // stop the scrolling.
    dragTo(QPoint(100, 150), &data);
    QVERIFY(!mGrid->isAutoScrolling());
    const int stopped = bar->value();
    // Long enough for two more ticks of 100 ms, so a timer still running would show in the value.
    QTest::qWait(250);
    QCOMPARE(bar->value(), stopped);

    dragTo(QPoint(100, 0), &data);
    QVERIFY(mGrid->isAutoScrolling());
    // Sent without another move, so it is the drop itself that has to stop the scrolling.
    QDropEvent dropped(QPoint(100, 0), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &dropped);
    QVERIFY(!mGrid->isAutoScrolling());
}

void tst_OvDocumentThumbnailWidget::dragCarriesTheSelectedPages()
{
    mGrid->selectThumbnailAt(2);
    mGrid->selectThumbnailAt(4, true);
    // Page 4 is already selected; a plain press on it must keep page 2 selected as well, or the
    // drag would carry one page only.
    QTest::mousePress(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(4));
    // A move has no button of its own, so the held left button goes into the set of pressed
    // buttons. The 30 pixels exceed Qt's default start distance of 10.
    QMouseEvent move(QEvent::MouseMove, centreOf(4) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &move);
    // The drag of a screen without a display ends at once; its object stays.
    const QDrag *drag = mGrid->findChild<QDrag *>();
    QVERIFY(drag);
    const auto *pages = qobject_cast<const OvMimeData *>(drag->mimeData());
    QVERIFY(pages);
    QVERIFY(pages->hasFormat(OvMimeFormats::mimeTypeOlvanePage));
    QVERIFY(!pages->hasUrls());
    QList<int> indexes;
    for (const OvMimeDataItem &entry : pages->items()) {
        QCOMPARE(entry.documentProxy(), &mDocument);
        indexes << entry.sceneIndex();
    }
    QCOMPARE(indexes, (QList<int>{2, 4}));
    // The picture is the 200 by 150 page at half size, and the hot spot is its middle in whole
    // numbers: 75 / 2 gives 37.
    QCOMPARE(drag->pixmap().size(), QSize(100, 75));
    QCOMPARE(drag->hotSpot(), QPoint(50, 37));
    QCOMPARE(drag->supportedActions(), Qt::MoveAction);
}

void tst_OvDocumentThumbnailWidget::titlePageStartsNoDrag()
{
    QTest::mousePress(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0));
    QMouseEvent move(QEvent::MouseMove, centreOf(0) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &move);
    QVERIFY(!mGrid->findChild<QDrag *>());
    // Ends the first gesture, so the press on page 3 starts a new one and the failed drag leaves
    // no button held.
    QTest::mouseRelease(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(0));

    // Chosen together with another page, it goes along with that one.
    mGrid->selectThumbnailAt(0);
    mGrid->selectThumbnailAt(3, true);
    QTest::mousePress(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(3));
    QMouseEvent again(QEvent::MouseMove, centreOf(3) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &again);
    const QDrag *drag = mGrid->findChild<QDrag *>();
    QVERIFY(drag);
    // Both entries are carried: the title page cannot begin a drag, but it is not filtered out of
    // a selection.
    QCOMPARE(qobject_cast<const OvMimeData *>(drag->mimeData())->items().size(), 2);
}

void tst_OvDocumentThumbnailWidget::disabledDragStartsNothing()
{
    mGrid->setDragEnabled(false);
    QVERIFY(!mGrid->dragEnabled());
    // The page is selected and dragged with the same gesture that starts a drag elsewhere, so only
    // the switched-off setting can explain the missing QDrag.
    mGrid->selectThumbnailAt(2);
    QTest::mousePress(mGrid->viewport(), Qt::LeftButton, Qt::NoModifier, centreOf(2));
    QMouseEvent move(QEvent::MouseMove, centreOf(2) + QPoint(0, 30), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(mGrid->viewport(), &move);
    QVERIFY(!mGrid->findChild<QDrag *>());
}

QTEST_MAIN(tst_OvDocumentThumbnailWidget)
#include "tst_OvDocumentThumbnailWidget.moc"
