/*
 * Drives floating palettes of a known size inside a parent of a known size and compares where they
 * end up. Placement follows one rule: a palette keeps 10 pixels less its border away from the
 * parent's edges, and on the right parentRightOffset() as well. Until a position is custom, x goes
 * to the side of the default corner; a drag or setCustomPosition(true) ends that. Minimising,
 * showing and resizing are checked on top of this placement, painting and the two related widgets
 * on their own.
 */
#include "palettes/OvFloatingPalette.h"
#include "palettes/OvIconButton.h"
#include "palettes/OvPropertyPalette.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

namespace {

// A palette of a fixed preferred size and a chosen border, as the action
// palettes (border 5 or 10) and their owners give it.
class SizedPalette : public OvFloatingPalette
{
public:
    SizedPalette(Qt::Corner corner, QWidget *parent, int border = 0, QSize preferred = QSize(200, 100))
        : OvFloatingPalette(corner, parent)
        , mBorder(border)
        , mPreferred(preferred)
    {
        // A widget that was never shown or resized has a default size from Qt, so the preferred
        // size is set here: the expected positions count with it.
        resize(preferred);
    }

    // Tests change mPreferred after construction; the new hint takes effect at the next
    // adjustSizeAndPosition().
    QSize sizeHint() const override { return mPreferred; }
    int border() const override { return mBorder; }
    int parentRightOffset() const override { return mRightOffset; }

    int mBorder;
    QSize mPreferred;
    // Set before the move that is to respect it; 0 leaves only the margin on the right.
    int mRightOffset = 0;
};

// A move with the button held, sent to the widget as the window system would
// deliver it during a drag.
void dragTo(QWidget *widget, const QPoint &position, Qt::MouseButton button = Qt::LeftButton)
{
    // A move event names no button of its own; the one held goes into the buttons argument. The
    // position is relative to the widget where it stands now, so mapToGlobal() has to run before
    // the event moves it. Points outside the widget, negative ones included, are valid during a
    // drag.
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, button,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

QPixmap squareIcon(const QColor &color)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(color);
    return pixmap;
}

} // namespace

// Dragging, keeping inside the parent, snapping to the default side, the
// minimise signals, the size fitting and the panel of every floating palette.
class tst_OvFloatingPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void moveInsideParent_data();
    void moveInsideParent();
    void parentlessPaletteIsNotClamped();
    void dragWithTheLeftButtonKeepsTheDroppedPlace();
    void otherButtonsDoNotDrag();
    void pushingAgainstAnEdgeMinimisesOnce_data();
    void pushingAgainstAnEdgeMinimisesOnce();
    void adjustSizeKeepsTheRightEdge_data();
    void adjustSizeKeepsTheRightEdge();
    void adjustSizeCentres();
    void associatedPalettesShareWidthAndX();
    void showPutsThePaletteBackUnlessItIsTheStylusPalette();
    void paintsTheRoundedPanelOnly();
    void savedPositionIsRestored();
    void iconButtonStaysChecked();
    void propertyPaletteHasNoGrip();
};

void tst_OvFloatingPalette::initTestCase()
{
    // The spies on minimizeStart store the enum in a QVariant, which needs it known to the meta
    // type system.
    qRegisterMetaType<eMinimizedLocation>();
}

void tst_OvFloatingPalette::moveInsideParent_data()
{
    QTest::addColumn<int>("corner");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<int>("border");
    QTest::addColumn<int>("rightOffset");
    QTest::addColumn<QSize>("parentSize");
    QTest::addColumn<QPoint>("target");
    QTest::addColumn<QPoint>("expected");

    // For the 200 x 100 palette with border 0 the far limits are 1000 - 200 - 10 = 790 and 800 -
    // 100 - 10 = 690.
    const QSize parent(1000, 800);
    // Never dragged: x goes to the default side whatever it is given.
    QTest::newRow("top right snaps right") << int(Qt::TopRightCorner) << false << 0 << 0 << parent << QPoint(300, 900)
                                           << QPoint(790, 690);
    QTest::newRow("bottom right snaps right") << int(Qt::BottomRightCorner) << false << 0 << 0 << parent
                                              << QPoint(300, 300) << QPoint(790, 300);
    QTest::newRow("top left snaps left") << int(Qt::TopLeftCorner) << false << 0 << 0 << parent << QPoint(500, 300)
                                         << QPoint(10, 300);
    // Border 5 leaves 10 - 5 = 5 on both axes: x snaps to 5 and y is raised from -40 to 5.
    QTest::newRow("bottom left snaps left, border 5") << int(Qt::BottomLeftCorner) << false << 5 << 0 << parent
                                                      << QPoint(500, -40) << QPoint(5, 5);
    // The snap lands at 1000 - 200 - 10 - 120 = 670.
    QTest::newRow("right snap leaves the reserved offset") << int(Qt::TopRightCorner) << false << 0 << 120 << parent
                                                           << QPoint(0, 50) << QPoint(670, 50);
    // Placed by hand: kept at the given x, clamped to margin - border.
    QTest::newRow("custom inside") << int(Qt::TopRightCorner) << true << 0 << 0 << parent << QPoint(300, 200)
                                   << QPoint(300, 200);
    QTest::newRow("custom past the top left") << int(Qt::TopRightCorner) << true << 0 << 0 << parent
                                              << QPoint(-50, -50) << QPoint(10, 10);
    // Border 10 uses up the margin, so the palette may touch the edges: 1000 - 200 = 800 and 800 -
    // 100 = 700.
    QTest::newRow("custom past the bottom right, border 10") << int(Qt::TopLeftCorner) << true << 10 << 0 << parent
                                                             << QPoint(5000, 5000) << QPoint(800, 700);
    // The right limit is 1000 - 200 - 5 - 100 = 695, so 900 is pulled back; y 100 lies inside and
    // stays.
    QTest::newRow("custom past the right offset") << int(Qt::TopLeftCorner) << true << 5 << 100 << parent
                                                  << QPoint(900, 100) << QPoint(695, 100);
    // The far limits would be 150 - 200 - 10 = -60 and 80 - 100 - 10 = -30, both below the near
    // limit of 10. The near limit has the last word, which keeps the palette's top left corner in
    // view.
    QTest::newRow("parent too small: margin wins") << int(Qt::TopRightCorner) << true << 0 << 0 << QSize(150, 80)
                                                   << QPoint(100, 100) << QPoint(10, 10);
    // The snap to the right aims at the same -60 and is raised to 10 as well.
    QTest::newRow("parent too small, right snap") << int(Qt::TopRightCorner) << false << 0 << 0 << QSize(150, 80)
                                                  << QPoint(100, 100) << QPoint(10, 10);
}

void tst_OvFloatingPalette::moveInsideParent()
{
    QFETCH(int, corner);
    QFETCH(bool, custom);
    QFETCH(int, border);
    QFETCH(int, rightOffset);
    QFETCH(QSize, parentSize);
    QFETCH(QPoint, target);
    QFETCH(QPoint, expected);

    // Declared before the palette, so the palette is destroyed first and takes itself out of its
    // parent. The other way round the parent would delete an object on the stack.
    QWidget parent;
    parent.resize(parentSize);
    SizedPalette palette(Qt::Corner(corner), &parent, border);
    palette.mRightOffset = rightOffset;
    palette.setCustomPosition(custom);
    palette.moveInsideParent(target);
    QCOMPARE(palette.pos(), expected);
}

void tst_OvFloatingPalette::parentlessPaletteIsNotClamped()
{
    SizedPalette palette(Qt::TopRightCorner, nullptr);
    QVERIFY(palette.windowFlags() & Qt::Tool);
    QVERIFY(palette.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(palette.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(palette.windowFlags() & Qt::X11BypassWindowManagerHint);
    palette.moveInsideParent(QPoint(-300, 5000));
    // The window is never shown, so no window manager can shift it and the position is exactly the
    // one given.
    QCOMPARE(palette.pos(), QPoint(-300, 5000));

    QWidget parent;
    SizedPalette child(Qt::TopRightCorner, &parent);
    QVERIFY(!child.isWindow());
    // Without this attribute a mouse event the palette ignores would go on to the parent below it.
    QVERIFY(child.testAttribute(Qt::WA_NoMousePropagation));
}

void tst_OvFloatingPalette::dragWithTheLeftButtonKeepsTheDroppedPlace()
{
    QWidget parent;
    parent.resize(1000, 800);
    SizedPalette palette(Qt::TopRightCorner, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    palette.moveInsideParent(QPoint(0, 200));
    QCOMPARE(palette.pos(), QPoint(790, 200));

    QSignalSpy moving(&palette, &OvFloatingPalette::moving);
    // Local (20, 20) is the grab point. The move to (-380, 70) lies 400 to the left and 50 below
    // it, so the palette goes from (790, 200) to (390, 250), with no snap to the right on the way.
    QTest::mousePress(&palette, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // While the drag runs, the palette follows the pointer across the board.
    dragTo(&palette, QPoint(20 - 400, 20 + 50));
    QCOMPARE(palette.pos(), QPoint(390, 250));
    QCOMPARE(moving.count(), 1);
    // The palette has moved along with the pointer, so the grab point is at local (20, 20) again
    // and the release adds no further shift.
    QTest::mouseRelease(&palette, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(palette.customPosition());

    // Dropped by hand, it no longer snaps back to the right.
    palette.moveInsideParent(palette.pos());
    QCOMPARE(palette.pos(), QPoint(390, 250));
    // Dragged past the edges it stays the margin away from them.
    QTest::mousePress(&palette, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    dragTo(&palette, QPoint(-2000, -2000));
    QCOMPARE(palette.pos(), QPoint(10, 10));
    QTest::mouseRelease(&palette, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
}

void tst_OvFloatingPalette::otherButtonsDoNotDrag()
{
    QWidget parent;
    parent.resize(1000, 800);
    SizedPalette palette(Qt::TopLeftCorner, &parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    // Set before the move, or x would snap to 10 instead of staying at 300.
    palette.setCustomPosition(true);
    palette.moveInsideParent(QPoint(300, 300));

    QSignalSpy moving(&palette, &OvFloatingPalette::moving);
    QTest::mousePress(&palette, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    // Taken as a drag, the 180 pixels between press and move would put the palette at (480, 480).
    dragTo(&palette, QPoint(200, 200), Qt::RightButton);
    QTest::mouseRelease(&palette, Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
    QCOMPARE(palette.pos(), QPoint(300, 300));
    QCOMPARE(moving.count(), 0);
}

void tst_OvFloatingPalette::pushingAgainstAnEdgeMinimisesOnce_data()
{
    QTest::addColumn<int>("edgeX");
    QTest::addColumn<int>("location");
    // The value only has to lie beyond the limit: with border 5 the palette stops at x 5 on the
    // left and at 1000 - 200 - 5 = 795 on the right.
    QTest::newRow("left edge") << -100 << int(eMinimizedLocation_Left);
    QTest::newRow("right edge") << 5000 << int(eMinimizedLocation_Right);
}

void tst_OvFloatingPalette::pushingAgainstAnEdgeMinimisesOnce()
{
    QFETCH(int, edgeX);
    QFETCH(int, location);
    QWidget parent;
    parent.resize(1000, 800);
    // Border 5, as an action palette that cannot be closed.
    SizedPalette palette(Qt::TopLeftCorner, &parent, 5);
    // With the default snap to the left each move would end at x 5, and (400, 300) could not count
    // as away from the edges.
    palette.setCustomPosition(true);
    palette.setMinimizePermission(true);
    QSignalSpy minimize(&palette, &OvFloatingPalette::minimizeStart);
    QSignalSpy maximize(&palette, &OvFloatingPalette::maximizeStart);

    palette.moveInsideParent(QPoint(400, 300));
    QCOMPARE(minimize.count(), 0);
    palette.moveInsideParent(QPoint(edgeX, 300));
    QCOMPARE(minimize.count(), 1);
    QCOMPARE(int(minimize.at(0).at(0).value<eMinimizedLocation>()), location);
    QCOMPARE(int(palette.minimizedLocation()), location);
    // Further moves along the edge report nothing new.
    palette.moveInsideParent(QPoint(edgeX, 100));
    palette.moveInsideParent(QPoint(edgeX, 500));
    QCOMPARE(minimize.count(), 1);
    QCOMPARE(maximize.count(), 0);
    // Well inside every edge again: maximised, once.
    palette.moveInsideParent(QPoint(400, 300));
    palette.moveInsideParent(QPoint(410, 310));
    QCOMPARE(maximize.count(), 1);
    QCOMPARE(palette.minimizedLocation(), eMinimizedLocation_None);

    // Without the permission nothing is reported.
    SizedPalette other(Qt::TopLeftCorner, &parent, 5);
    // The permission is off until setMinimizePermission(true) is called, which is left out here.
    other.setCustomPosition(true);
    QSignalSpy otherMinimize(&other, &OvFloatingPalette::minimizeStart);
    other.moveInsideParent(QPoint(edgeX, 300));
    QCOMPARE(otherMinimize.count(), 0);
}

void tst_OvFloatingPalette::adjustSizeKeepsTheRightEdge_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("growth");
    QTest::addColumn<int>("expectedY");
    // The bottom starts at 300 + 100 = 400. Growing by 20 upwards puts the top at 280, and the
    // bottom is still at 400.
    QTest::newRow("growing upwards keeps the bottom") << true << 20 << 280;
    QTest::newRow("growing downwards keeps the top") << false << 20 << 300;
    // Shrinking turns the rule round: with up false the top drops to 320 and the bottom stays at
    // 400; with up true the top stays at 300 and the bottom rises to 380.
    QTest::newRow("shrinking downwards keeps the bottom") << false << -20 << 320;
    QTest::newRow("shrinking upwards keeps the top") << true << -20 << 300;
}

void tst_OvFloatingPalette::adjustSizeKeepsTheRightEdge()
{
    QFETCH(bool, up);
    QFETCH(int, growth);
    QFETCH(int, expectedY);
    QWidget parent;
    parent.resize(1000, 800);
    SizedPalette palette(Qt::TopLeftCorner, &parent);
    // The default snap would take x to 10 and hide what the resize does to the position.
    palette.setCustomPosition(true);
    palette.move(100, 300);
    // The width is 200 in each row, so the right edge stays put exactly when x stays at 100.
    palette.mPreferred = QSize(200, 100 + growth);
    palette.adjustSizeAndPosition(up, false);
    QCOMPARE(palette.size(), QSize(200, 100 + growth));
    QCOMPARE(palette.pos(), QPoint(100, expectedY));
}

void tst_OvFloatingPalette::adjustSizeCentres()
{
    QWidget parent;
    parent.resize(1000, 800);
    SizedPalette palette(Qt::TopRightCorner, &parent);
    // Starts away from the preferred size to show that the size is fitted before the centre is
    // worked out: (1000 - 200) / 2 = 400, where the old width of 50 would give 475.
    palette.resize(50, 50);
    palette.adjustSizeAndPosition(true, true);
    QCOMPARE(palette.size(), QSize(200, 100));
    // y is not the middle, 350, but a fifth of the 700 pixels left over. x stays centred although
    // the corner is top right and no custom position is set.
    QCOMPARE(palette.pos(), QPoint(400, 140));
}

void tst_OvFloatingPalette::associatedPalettesShareWidthAndX()
{
    QWidget parent;
    parent.resize(1000, 800);
    SizedPalette palette(Qt::TopLeftCorner, &parent, 0, QSize(120, 100));
    SizedPalette wide(Qt::TopLeftCorner, &parent, 0, QSize(260, 40));
    // Done before the two are associated, because setCustomPosition(true) ends an association, as
    // the last part of this test shows.
    palette.setCustomPosition(true);
    wide.setCustomPosition(true);
    palette.move(100, 100);
    wide.move(500, 400);
    // The association is entered once for each direction.
    palette.addAssociatedPalette(&wide);
    wide.addAssociatedPalette(&palette);

    palette.resize(10, 10);
    wide.resize(50, 40);
    // The wider preferred width counts for both, the larger of 120 and 260, while the palette
    // takes its height of 100 from its own hint.
    palette.adjustSizeAndPosition(false, false);
    QCOMPARE(palette.size(), QSize(260, 100));
    // The associate takes the palette's x and width and keeps its y and height.
    QCOMPARE(wide.pos(), QPoint(100, 400));
    QCOMPARE(wide.size(), QSize(260, 40));

    // Placing one by hand ends the association on both sides.
    palette.setCustomPosition(true);
    // Resized away from the hint so that a call without effect cannot pass. On its own again, the
    // palette returns to 120 wide instead of 260.
    palette.resize(10, 10);
    palette.adjustSizeAndPosition(false, false);
    QCOMPARE(palette.size(), QSize(120, 100));
    wide.resize(10, 10);
    wide.adjustSizeAndPosition(false, false);
    QCOMPARE(wide.size(), QSize(260, 40));
    // Fitting the wide one to 260 no longer reaches the palette, so the opposite direction is cut
    // too.
    QCOMPARE(palette.size(), QSize(120, 100));
}

void tst_OvFloatingPalette::showPutsThePaletteBackUnlessItIsTheStylusPalette()
{
    QWidget parent;
    parent.resize(1000, 800);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    SizedPalette palette(Qt::TopRightCorner, &parent);
    palette.hide();
    // A plain move() does not clamp, so the palette really is outside and only show() can bring it
    // back: x snaps to 790 and y is held at 690.
    palette.move(-100, 2000);
    palette.show();
    QCOMPARE(palette.pos(), QPoint(790, 690));

    // After the board shrank, a palette placed by hand comes back inside it.
    SizedPalette placed(Qt::TopLeftCorner, &parent);
    placed.setCustomPosition(true);
    placed.moveInsideParent(QPoint(700, 600));
    placed.hide();
    // The parent shrinks while the palette is hidden, so show() has to apply the new limits: 600 -
    // 200 - 10 = 390 and 400 - 100 - 10 = 290.
    parent.resize(600, 400);
    placed.show();
    QCOMPARE(placed.pos(), QPoint(390, 290));
    parent.resize(1000, 800);

    SizedPalette stylus(Qt::TopRightCorner, &parent);
    // The object name alone makes the exception; under another name this palette would be put back
    // like the others.
    stylus.setObjectName(QStringLiteral("StylusPalette"));
    stylus.hide();
    stylus.move(-100, 2000);
    stylus.show();
    QCOMPARE(stylus.pos(), QPoint(-100, 2000));
}

void tst_OvFloatingPalette::paintsTheRoundedPanelOnly()
{
    SizedPalette palette(Qt::TopLeftCorner, nullptr, 5, QSize(60, 100));
    palette.resize(60, 100);
    QImage image(60, 100, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // The empty flags leave out DrawWindowBackground, which is among the defaults of render() and
    // would fill the area outside the panel too.
    palette.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    // The panel is (8, 8, 44, 84) in the palette grey; outside it nothing.
    QCOMPARE(image.pixelColor(30, 50), paletteColor);
    // The panel spans x 8 to 51 and y 8 to 91, as 60 - 2 * 8 = 44 and 100 - 2 * 8 = 84. The
    // samples sit close to these limits: 9, 50 and 90 just inside, 6, 53 and 93 just outside.
    QCOMPARE(image.pixelColor(9, 50), paletteColor);
    QCOMPARE(image.pixelColor(50, 90), paletteColor);
    QCOMPARE(image.pixelColor(6, 50).alpha(), 0);
    QCOMPARE(image.pixelColor(53, 50).alpha(), 0);
    QCOMPARE(image.pixelColor(30, 93).alpha(), 0);

    palette.setBackgroundBrush(QBrush(Qt::red));
    image.fill(Qt::transparent);
    palette.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QCOMPARE(image.pixelColor(30, 50), QColor(Qt::red));
}

void tst_OvFloatingPalette::savedPositionIsRestored()
{
    QWidget parent;
    parent.resize(1000, 800);
    SizedPalette palette(Qt::TopLeftCorner, &parent);
    palette.move(120, 130);
    palette.savePosition();
    palette.move(500, 500);
    // x comes back as 120 although the position is not custom, so restoring does not snap to the
    // left side.
    palette.restorePosition();
    QCOMPARE(palette.pos(), QPoint(120, 130));
}

void tst_OvFloatingPalette::iconButtonStaysChecked()
{
    OvIconButton button(nullptr, QIcon(squareIcon(Qt::blue)));
    QVERIFY(button.isCheckable());
    QCOMPARE(button.minimumSizeHint(), QSize(32, 32));
    button.resize(40, 32);
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
    // An ordinary checkable button would be unchecked by the second click; here a click can only
    // check.
    QTest::mouseClick(&button, Qt::LeftButton);
    QVERIFY(button.isChecked());
}

void tst_OvFloatingPalette::propertyPaletteHasNoGrip()
{
    // One constructor takes an object name, the other an orientation; with either the grip has to
    // be off.
    OvPropertyPalette named(nullptr, "penProperties");
    QCOMPARE(named.objectName(), QStringLiteral("penProperties"));
    QVERIFY(!named.grip());
    OvPropertyPalette horizontal(Qt::Horizontal, nullptr);
    QVERIFY(!horizontal.grip());
    QCOMPARE(horizontal.orientation(), Qt::Horizontal);
}

QTEST_MAIN(tst_OvFloatingPalette)
#include "tst_OvFloatingPalette.moc"
