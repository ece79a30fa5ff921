/*
 * Sends mouse events directly to a resizable rubber band and to a widget watched by a long-press
 * filter, and checks the outcome. One table fixes which zone a point belongs to, a second one
 * which geometry a press, move and release in that order produce. The filter tests work in real
 * time: they press, let the event loop run and count the double clicks that arrive. They depend on
 * the drag distance set once in initTestCase().
 */
#include "palettes/OvMousePressFilter.h"
#include "palettes/OvRubberBand.h"

#include "WidgetMouse.h"

#include <QtTest>

namespace {
// Counts the double clicks it gets.
class ClickCounter : public QWidget
{
public:
    int doubleClicks = 0;

protected:
    // Does not pass the event on to QWidget, whose own handler would treat it as another press.
    void mouseDoubleClickEvent(QMouseEvent *) override { ++doubleClicks; }
};
}

// The band that is resized by its edges and moved by its inside, and the
// filter that turns a long press into a double click.
class tst_OvRubberBand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void zoneTable_data();
    void zoneTable();
    void edgeDragMovesThatEdge_data();
    void edgeDragMovesThatEdge();
    void bandTakesTheMouse();
    void heldPressGivesOneDoubleClick();
    void releaseOrMoveCancels_data();
    void releaseOrMoveCancels();
};

void tst_OvRubberBand::initTestCase()
{
    // The tremble and cancel tests are built around this number: a move of 3 + 4 = 7 stays within
    // 8, one of 5 + 4 = 9 goes beyond it. With Qt's default of 10 the second would no longer
    // cancel.
    QApplication::setStartDragDistance(8);
}

// The rows fix a border of 20 pixels, 0 to 19: (19, 19) still belongs to the corner, (20, 20) is
// already inside. A corner wins where two borders meet.
void tst_OvRubberBand::zoneTable_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("region");
    const QSize wide(200, 100);
    QTest::newRow("top") << wide << QPoint(100, 5) << int(OvRubberBand::Top);
    QTest::newRow("top-left") << wide << QPoint(5, 5) << int(OvRubberBand::TopLeft);
    QTest::newRow("top-left inner corner") << wide << QPoint(19, 19) << int(OvRubberBand::TopLeft);
    QTest::newRow("top-right") << wide << QPoint(195, 5) << int(OvRubberBand::TopRight);
    QTest::newRow("bottom") << wide << QPoint(100, 95) << int(OvRubberBand::Bottom);
    QTest::newRow("bottom-left") << wide << QPoint(5, 95) << int(OvRubberBand::BottomLeft);
    QTest::newRow("bottom-right") << wide << QPoint(195, 95) << int(OvRubberBand::BottomRight);
    QTest::newRow("left") << wide << QPoint(5, 50) << int(OvRubberBand::Left);
    QTest::newRow("right") << wide << QPoint(195, 50) << int(OvRubberBand::Right);
    QTest::newRow("inside") << wide << QPoint(100, 50) << int(OvRubberBand::None);
    QTest::newRow("just inside the borders") << wide << QPoint(20, 20) << int(OvRubberBand::None);
    QTest::newRow("outside") << wide << QPoint(250, 50) << int(OvRubberBand::None);
    // Narrower than two borders: no top or bottom edge, only corners.
    const QSize narrow(30, 100);
    // At width 30 the two side borders overlap. x = 15 is within 20 pixels of both sides and
    // counts as left; x = 25 is past the left border and only 5 from the right side, so it counts
    // as right.
    QTest::newRow("narrow top is the left corner") << narrow << QPoint(15, 5) << int(OvRubberBand::TopLeft);
    QTest::newRow("narrow top-right") << narrow << QPoint(25, 5) << int(OvRubberBand::TopRight);
    QTest::newRow("narrow bottom-left") << narrow << QPoint(15, 95) << int(OvRubberBand::BottomLeft);
    QTest::newRow("narrow left wins over right") << narrow << QPoint(15, 50) << int(OvRubberBand::Left);
    QTest::newRow("narrow right") << narrow << QPoint(25, 50) << int(OvRubberBand::Right);
}

void tst_OvRubberBand::zoneTable()
{
    QFETCH(QSize, size);
    QFETCH(QPoint, point);
    QFETCH(int, region);
    QCOMPARE(int(OvRubberBand::regionAt(point, size)), region);
}

// The distance from press to target is what moves the edge, and the opposite edge stays put. For
// the left edge, 5 to -5 is -10, so x goes from 100 to 90 and the width from 200 to 210, with the
// right side still at 300.
void tst_OvRubberBand::edgeDragMovesThatEdge_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("geometry");
    // The band lies at (100, 100), 200 x 100.
    QTest::newRow("left edge out") << QPoint(5, 50) << QPoint(-5, 50) << QRect(90, 100, 210, 100);
    QTest::newRow("left edge in") << QPoint(5, 50) << QPoint(15, 50) << QRect(110, 100, 190, 100);
    QTest::newRow("right edge") << QPoint(195, 50) << QPoint(205, 50) << QRect(100, 100, 210, 100);
    QTest::newRow("top edge") << QPoint(100, 5) << QPoint(100, -5) << QRect(100, 90, 200, 110);
    // A corner moves both of its edges at once: 10 to the right and 5 down give 210 x 105.
    QTest::newRow("bottom-right corner") << QPoint(195, 95) << QPoint(205, 100) << QRect(100, 100, 210, 105);
    // A drag from the inside keeps the size and shifts the position by (10, -5).
    QTest::newRow("inside moves it") << QPoint(100, 50) << QPoint(110, 45) << QRect(110, 95, 200, 100);
}

void tst_OvRubberBand::edgeDragMovesThatEdge()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, to);
    QFETCH(QRect, geometry);
    QWidget parent;
    parent.resize(600, 400);
    // Owned by the parent, which deletes it at the end of the test.
    auto *band = new OvRubberBand(QRubberBand::Rectangle, &parent);
    band->setGeometry(100, 100, 200, 100);
    band->show();
    sendMouse(band, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(band, QEvent::MouseMove, to, Qt::LeftButton);
    sendMouse(band, QEvent::MouseButtonRelease, to, Qt::NoButton);
    // Compared after the release, so the release must not change what the move has set.
    QCOMPARE(band->geometry(), geometry);
}

void tst_OvRubberBand::bandTakesTheMouse()
{
    QWidget parent;
    // Declared after its parent, so it is destroyed first; the other way round the parent would
    // delete a child that lives on the stack.
    OvRubberBand band(QRubberBand::Rectangle, &parent);
    // QRubberBand makes itself transparent for the mouse when it is constructed, so the band has
    // to undo that to be dragged at all.
    QVERIFY(!band.testAttribute(Qt::WA_TransparentForMouseEvents));
    // Without tracking, moves arrive only while a button is down, and the cursor could not follow
    // a hovering pointer.
    QVERIFY(band.hasMouseTracking());
    band.resize(200, 100);
    // The cursor follows the zone under the pointer and goes at the release.
    sendMouse(&band, QEvent::MouseMove, QPoint(5, 50), Qt::NoButton);
    // Qt sets this attribute in setCursor() and clears it in unsetCursor(), so it tells whether
    // the band has a cursor of its own.
    QVERIFY(band.testAttribute(Qt::WA_SetCursor));
    sendMouse(&band, QEvent::MouseMove, QPoint(100, 50), Qt::NoButton);
    QVERIFY(!band.testAttribute(Qt::WA_SetCursor));
    sendMouse(&band, QEvent::MouseButtonPress, QPoint(100, 50), Qt::LeftButton);
    // Hovering over the inside shows no cursor of its own; only the press there brings the move
    // cursor.
    QCOMPARE(band.cursor().shape(), Qt::SizeAllCursor);
    sendMouse(&band, QEvent::MouseButtonRelease, QPoint(100, 50), Qt::NoButton);
    QVERIFY(!band.testAttribute(Qt::WA_SetCursor));
}

void tst_OvRubberBand::heldPressGivesOneDoubleClick()
{
    ClickCounter widget;
    widget.resize(100, 100);
    OvMousePressFilter filter;
    widget.installEventFilter(&filter);
    sendMouse(&widget, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    // A small tremble within the drag distance keeps it waiting.
    sendMouse(&widget, QEvent::MouseMove, QPoint(53, 54), Qt::LeftButton);
    // Polls while the event loop runs, so the test goes on as soon as the double click arrives and
    // fails after 3 seconds without one.
    QTRY_COMPARE_WITH_TIMEOUT(widget.doubleClicks, 1, 3000);
    // Keeps the button down for another 1.2 seconds, so that a timer that went on repeating would
    // show up as a second double click.
    QTest::qWait(1200);
    QCOMPARE(widget.doubleClicks, 1);
}

void tst_OvRubberBand::releaseOrMoveCancels_data()
{
    QTest::addColumn<bool>("release");
    QTest::newRow("release") << true;
    // The move goes from (50, 50) to (55, 54), and 5 + 4 = 9 is more than the drag distance of 8.
    // In a straight line it is only about 6.4, so the filter has to add the two parts.
    QTest::newRow("9-px move") << false;
}

void tst_OvRubberBand::releaseOrMoveCancels()
{
    QFETCH(bool, release);
    ClickCounter widget;
    widget.resize(100, 100);
    OvMousePressFilter filter;
    widget.installEventFilter(&filter);
    sendMouse(&widget, QEvent::MouseButtonPress, QPoint(50, 50), Qt::LeftButton);
    if (release)
        sendMouse(&widget, QEvent::MouseButtonRelease, QPoint(50, 50), Qt::NoButton);
    else
        sendMouse(&widget, QEvent::MouseMove, QPoint(55, 54), Qt::LeftButton);
    // Something that must not happen cannot be polled for, so the wait is fixed. It has to stay
    // longer than the filter's hold time, or the count of 0 would prove nothing.
    QTest::qWait(1500);
    QCOMPARE(widget.doubleClicks, 0);
}

QTEST_MAIN(tst_OvRubberBand)
#include "tst_OvRubberBand.moc"
