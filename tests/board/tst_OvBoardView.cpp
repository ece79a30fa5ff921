/*
 * Tests the board view in a running Qt application, partly on views built here over the fixture's
 * board controller and partly on the controller's own control view. Each test gets a fresh
 * BoardFixture whose window is on screen before the test body starts, while OvSettings is shared
 * by the process and keeps what a test writes to it. Painting is judged by grabbing the viewport
 * into an image and comparing pixels at places mapped from scene coordinates. Keys, wheel and
 * tablet presses are sent synchronously as events, so the page index, zoom, selection mode or
 * accepted flag can be read right after the call.
 */
#include "BoardFixture.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardView.h"
#include "board/OvStylusTool.h"
#include "scene/OvGraphicsTextItem.h"

#include <QAction>
#include <QGraphicsRectItem>
#include <QGraphicsSceneWheelEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTextCursor>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

namespace {

// A plain item that counts the wheel events it gets.
class WheelItem : public QGraphicsRectItem
{
public:
    explicit WheelItem(const QRectF &rect)
        : QGraphicsRectItem(rect)
    {
        // setSelected() has no effect on an item without this flag, so the wheel test could not
        // select it.
        setFlag(ItemIsSelectable);
        setBrush(Qt::red);
    }
    int wheels = 0;

protected:
    void wheelEvent(QGraphicsSceneWheelEvent *event) override
    {
        ++wheels;
        // The inherited handler ignores the event, which would let it travel on to whatever lies
        // below this item.
        event->accept();
    }
};

// The scene takes ownership of the box; the returned pointer is for further setup and must not be
// deleted while the scene holds it.
QGraphicsRectItem *addBox(OvGraphicsScene *scene, const QRectF &rect, const QColor &color, const QVariant &layer)
{
    auto *box = new QGraphicsRectItem(rect);
    box->setBrush(color);
    // An outline would spread past rect and put a second colour at the edges.
    box->setPen(Qt::NoPen);
    // An invalid variant leaves the key unset, which is a different case from a value that is
    // present but names no layer. The layer test uses both.
    if (layer.isValid())
        box->setData(OvGraphicsItemData::LayerTypeKey, layer);
    scene->addItem(box, false);
    return box;
}

QImage grabView(OvBoardView &view)
{
    view.viewport()->repaint();
    // RGB32 makes each pixel opaque, so it can be compared directly with qRgb() values. Image
    // positions equal viewport positions at a device pixel ratio of 1.
    return view.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The places along a row or a column of the picture whose pixel is not the
// ground colour.
QList<QPoint> marked(const QImage &image, const QPoint &from, const QPoint &step, QRgb ground)
{
    QList<QPoint> found;
    // The walk ends at the first point outside the image: from (0, y) by (1, 0), a picture 400
    // wide is read from x = 0 to 399. A start outside gives an empty list, and a step of (0, 0)
    // would not end.
    for (QPoint at = from; image.rect().contains(at); at += step) {
        if (image.pixel(at) != ground)
            found << at;
    }
    return found;
}

// The key straight to the view, as the board gets it when no shortcut of the
// window takes it first.
void pressKey(QWidget *view, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // A text editor inserts the text of the event, not its key code, so Space has to carry a
    // blank. The other keys go without text and would type nothing.
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(view, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(view, &release);
}

// One step of difference in a channel is allowed because a painter may round a blended colour
// differently from the integer arithmetic that works out the expected one.
bool closeColours(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) <= 1 && qAbs(a.green() - b.green()) <= 1 && qAbs(a.blue() - b.blue()) <= 1;
}

} // namespace

// The board view's construction, size, painting (background, grid, the
// display views' layers), keys and wheel.
class tst_OvBoardView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test calls init() before and cleanup() after every test function, and again for every row
    // of a data table.
    void init();
    void cleanup();

    void resizeCentresTenViewsOfRoom();
    void displayViewLeavesOutControlLayers();
    void gridFollowsZoomAndBackground_data();
    void gridFollowsZoomAndBackground();
    void viewWithoutPageIsWhite();
    void pageKeys_data();
    void pageKeys();
    void controlKeysScrollAndZoom();
    void controlZeroRestoresZoomAndEndsMultipleSelection();
    void shiftAndControlHoldMultipleSelection();
    void spaceTypesIntoTheEditedText();
    void wheelGoesOnlyToASelectedItemUnderIt();
    void settingsAreFollowed();

private:
    // Lives for one test or one data row. Views that tests make on the stack are given a pointer
    // to its board, and they go out of scope before cleanup() deletes it.
    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvBoardView::initTestCase()
{
    // Has to come before the first use of OvSettings, so that standard paths asked for from then
    // on lie in the test location and not in the user's own.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvBoardView::init()
{
    mBoard = std::make_unique<BoardFixture>();
    mBoard->window.show();
    // If the window does not appear, Qt Test leaves out the test function this call was preparing.
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
}

void tst_OvBoardView::cleanup()
{
    // Without this the next init() would build its new fixture while the old one still existed,
    // because the assignment deletes the old one last.
    mBoard.reset();
}

void tst_OvBoardView::resizeCentresTenViewsOfRoom()
{
    OvBoardView view(&mBoard->board, nullptr, true, false);
    // Connected before the resize, so that the first signal is counted too.
    QSignalSpy resized(&view, &OvBoardView::resized);
    view.resize(1024, 768);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Ten times the size each way, with the origin in the middle: 10 * 1024 = 10240, from -5120 to
    // 5120, and 10 * 768 = 7680, from -3840 to 3840.
    QCOMPARE(view.sceneRect(), QRectF(-5120, -3840, 10240, 7680));
    // The window system may resize a window more than once while showing it, so the exact number
    // is left open.
    QVERIFY(resized.count() >= 1);
    const QPointF centre = view.mapToScene(view.viewport()->rect().center());
    // QRect::center() rounds down for an even size, giving 511 for a width of 1024, so the origin
    // can be met only to within a unit.
    QVERIFY(qAbs(centre.x()) <= 1 && qAbs(centre.y()) <= 1);
}

void tst_OvBoardView::displayViewLeavesOutControlLayers()
{
    mBoard->showNewDocument(1);
    OvGraphicsScene *page = mBoard->board.activeScene();
    // Four cases side by side: a layer the display view shows, a control layer, no layer data at
    // all, and layer data that cannot be read as a layer. The gaps between the boxes keep each
    // sample point well inside its own box.
    addBox(page, QRectF(-150, -50, 100, 100), Qt::green, OvItemLayerType::ObjectLayer);
    addBox(page, QRectF(-25, -50, 50, 100), Qt::red, OvItemLayerType::ControlLayer);
    addBox(page, QRectF(50, -50, 100, 100), Qt::blue, QVariant());
    addBox(page, QRectF(-150, 100, 100, 50), Qt::magenta, QStringLiteral("not a layer"));

    OvBoardView control(&mBoard->board, nullptr, true, false);
    OvBoardView display(&mBoard->board, OvItemLayerType::FixedBackgroundLayer, OvItemLayerType::ToolLayer);
    // Both views show the same page at the same size, so a difference in colour can come only from
    // how they were constructed.
    for (OvBoardView *view : {&control, &display}) {
        view->setScene(page);
        view->resize(400, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
    }

    const auto colourAt = [](OvBoardView &view, const QPointF &scenePoint) {
        // Mapping through the view keeps the sample right wherever the view is scrolled. The point
        // must lie inside the viewport, or pixel() has nothing to read.
        return QColor(grabView(view).pixel(view.mapFromScene(scenePoint)));
    };
    QCOMPARE(colourAt(control, QPointF(-100, 0)), QColor(Qt::green));
    QCOMPARE(colourAt(control, QPointF(0, 0)), QColor(Qt::red));
    QCOMPARE(colourAt(control, QPointF(100, 0)), QColor(Qt::blue));
    QCOMPARE(colourAt(control, QPointF(-100, 125)), QColor(Qt::magenta));
    QCOMPARE(colourAt(display, QPointF(-100, 0)), QColor(Qt::green));
    // White is the bare page: the control layer, the missing layer and the unreadable one are all
    // left out of the display view, though the control view paints all three.
    QCOMPARE(colourAt(display, QPointF(0, 0)), QColor(Qt::white));
    QCOMPARE(colourAt(display, QPointF(100, 0)), QColor(Qt::white));
    QCOMPARE(colourAt(display, QPointF(-100, 125)), QColor(Qt::white));
}

void tst_OvBoardView::gridFollowsZoomAndBackground_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("background");
    // Left invalid in rows that expect no lines, where there is no marked pixel to compare it
    // with.
    QTest::addColumn<QColor>("line");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<bool>("horizontal");

    const QColor light(QStringLiteral("#A5E1FF"));
    const QColor darkLine(QStringLiteral("#C0C0C0"));
    // Alpha int(0.75 * 255 / 2) = 95 over white.
    const auto overWhite = [](const QColor &c, int alpha) {
        // Integer division rounds down: for the light line's red, (165 * 95 + 255 * 160) / 255 =
        // 221, and for its green 243. Blue stays 255.
        const auto blend = [alpha](int v) { return (v * alpha + 255 * (255 - alpha)) / 255; };
        return QColor(blend(c.red()), blend(c.green()), blend(c.blue()));
    };
    QTest::newRow("crossed at 1") << 1.0 << false << int(OvPageBackground::Crossed) << light << true << true;
    QTest::newRow("crossed at 2") << 2.0 << false << int(OvPageBackground::Crossed) << light << true << true;
    QTest::newRow("crossed at 0.75") << 0.75 << false << int(OvPageBackground::Crossed) << overWhite(light, 95)
                                     << true << true;
    // At 0.75 the grid is fainter but there; at half size it is expected to be gone altogether.
    QTest::newRow("crossed at 0.5") << 0.5 << false << int(OvPageBackground::Crossed) << QColor() << false << false;
    QTest::newRow("ruled") << 1.0 << false << int(OvPageBackground::Ruled) << light << false << true;
    QTest::newRow("plain") << 1.0 << false << int(OvPageBackground::Plain) << QColor() << false << false;
    QTest::newRow("crossed dark") << 1.0 << true << int(OvPageBackground::Crossed) << darkLine << true << true;
}

void tst_OvBoardView::gridFollowsZoomAndBackground()
{
    QFETCH(qreal, scale);
    QFETCH(bool, dark);
    QFETCH(int, background);
    QFETCH(QColor, line);
    QFETCH(bool, vertical);
    QFETCH(bool, horizontal);

    // A static value shared by the process. Setting it here keeps the expected distances
    // independent of the stored settings.
    OvSettings::gridSpacing = 32;
    mBoard->showNewDocument(1);
    OvGraphicsScene *page = mBoard->board.activeScene();
    page->setBackground(dark, static_cast<OvPageBackground>(background));

    OvBoardView view(&mBoard->board, nullptr, true, false);
    // Whole pixels: the test looks at the rule, not at the smoothing.
    view.setRenderHint(QPainter::Antialiasing, false);
    view.setScene(page);
    view.resize(400, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setTransform(QTransform::fromScale(scale, scale));
    // centerOn() works with the current transform, so the scale has to be set before it.
    view.centerOn(16, 16);

    const QImage image = grabView(view);
    const QRgb ground = dark ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    // A row and a column half way between two lines.
    const QPoint between = view.mapFromScene(QPointF(16, 16));
    // A walk along a row meets the vertical lines, a walk down a column the horizontal ones.
    const QList<QPoint> across = marked(image, QPoint(0, between.y()), QPoint(1, 0), ground);
    const QList<QPoint> down = marked(image, QPoint(between.x(), 0), QPoint(0, 1), ground);

    // Checked before the loops below, which would pass without looking at anything if a list were
    // empty.
    QCOMPARE(!across.isEmpty(), vertical);
    QCOMPARE(!down.isEmpty(), horizontal);
    // One line every 32 page units, in the line colour.
    for (const QList<QPoint> &lines : {across, down}) {
        for (const QPoint &at : lines)
            QVERIFY2(closeColours(QColor(image.pixel(at)), line), qPrintable(QColor(image.pixel(at)).name()));
        // Measures the first two marks: 32 pixels at scale 1, 64 at 2 and 24 at 0.75. A line two
        // pixels thick would give 1 here and fail.
        if (lines.size() > 1)
            QCOMPARE((lines.at(1) - lines.at(0)).manhattanLength(), qRound(32 * scale));
    }
}

void tst_OvBoardView::viewWithoutPageIsWhite()
{
    OvBoardView view(&mBoard->board, nullptr, true, false);
    QGraphicsScene plain;
    // Black, so that a view painting this scene's own background could not pass for white.
    plain.setBackgroundBrush(Qt::black);
    view.setScene(&plain);
    // The view's scene() answers null for a scene that is not a board page, even though one has
    // just been set.
    QVERIFY(!view.scene());
    view.resize(200, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    const QImage image = grabView(view);
    QCOMPARE(image.pixel(10, 10), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(100, 100), qRgb(255, 255, 255));
}

void tst_OvBoardView::pageKeys_data()
{
    QTest::addColumn<int>("key");
    // The index expected afterwards, counted from 0. Rows start on index 2 of five pages, so one
    // step back, one step on, the first and the last page all give different numbers.
    QTest::addColumn<int>("page");

    QTest::newRow("page up") << int(Qt::Key_PageUp) << 1;
    QTest::newRow("left") << int(Qt::Key_Left) << 1;
    QTest::newRow("up") << int(Qt::Key_Up) << 1;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 3;
    QTest::newRow("right") << int(Qt::Key_Right) << 3;
    QTest::newRow("down") << int(Qt::Key_Down) << 3;
    QTest::newRow("space") << int(Qt::Key_Space) << 3;
    QTest::newRow("home") << int(Qt::Key_Home) << 0;
    QTest::newRow("end") << int(Qt::Key_End) << 4;
    QTest::newRow("insert makes a page after this one") << int(Qt::Key_Insert) << 3;
    QTest::newRow("other key") << int(Qt::Key_A) << 2;
}

void tst_OvBoardView::pageKeys()
{
    QFETCH(int, key);
    QFETCH(int, page);
    mBoard->showNewDocument(5);
    OvBoardController &board = mBoard->board;
    board.activateScene(2);
    pressKey(board.controlView(), Qt::Key(key));
    QCOMPARE(board.activeSceneIndex(), page);
    // Insert and Page Down both end on index 3; the page count, 6 against 5, tells them apart.
    QCOMPARE(board.selectedDocument()->pageCount(), key == Qt::Key_Insert ? 6 : 5);
}

void tst_OvBoardView::controlKeysScrollAndZoom()
{
    mBoard->showNewDocument(5);
    OvBoardController &board = mBoard->board;
    OvBoardView *control = board.controlView();
    OvBoardView *view = control;
    // The window's own shortcut of Control+I chooses the pen before the board sees the key.
    mBoard->window.actionPen->setShortcut(QKeySequence());
    const QPoint middle = control->viewport()->rect().center();

    // On the first page Control with Left or Up only scrolls, as the hand does.
    QPointF before = control->mapToScene(middle);
    pressKey(view, Qt::Key_Left, Qt::ControlModifier);
    QCOMPARE(board.activeSceneIndex(), 0);
    // A hand scroll of the same length on top of the key's: the total is 200 only if the key moved
    // the view by 100 in the same direction. Opposite moves would cancel out to 0.
    board.handScroll(-100, 0);
    const QPointF twice = control->mapToScene(middle) - before;
    QCOMPARE(qAbs(twice.x()), 200.0);
    QCOMPARE(twice.y(), 0.0);
    before = control->mapToScene(middle);
    pressKey(view, Qt::Key_Up, Qt::ControlModifier);
    QCOMPARE(qAbs((control->mapToScene(middle) - before).y()), 100.0);
    QCOMPARE((control->mapToScene(middle) - before).x(), 0.0);

    // With Right and Down the page turns as well.
    pressKey(view, Qt::Key_Right, Qt::ControlModifier);
    QCOMPARE(board.activeSceneIndex(), 1);
    pressKey(view, Qt::Key_Down, Qt::ControlModifier);
    QCOMPARE(board.activeSceneIndex(), 2);

    const qreal zoom = board.currentZoom();
    pressKey(view, Qt::Key_Plus, Qt::ControlModifier);
    QVERIFY(board.currentZoom() > zoom);
    pressKey(view, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(board.currentZoom(), zoom);
    pressKey(view, Qt::Key_I, Qt::ControlModifier);
    QVERIFY(board.currentZoom() > zoom);
    pressKey(view, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(board.currentZoom(), zoom);
}

void tst_OvBoardView::controlZeroRestoresZoomAndEndsMultipleSelection()
{
    mBoard->showNewDocument(1);
    OvBoardController &board = mBoard->board;
    OvBoardView *view = board.controlView();
    board.zoom(2, QPointF(0, 0));
    // Pressed without a release, unlike pressKey(), so that Control is still down when the 0
    // arrives.
    QTest::keyPress(view, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(view->isMultipleSelectionEnabled());
    pressKey(view, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(board.currentZoom(), 1.0);
    // The mode has ended although Control has not been released yet.
    QVERIFY(!view->isMultipleSelectionEnabled());
    QTest::keyRelease(view, Qt::Key_Control);
}

void tst_OvBoardView::shiftAndControlHoldMultipleSelection()
{
    mBoard->showNewDocument(1);
    OvBoardView *view = mBoard->board.controlView();
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control}) {
        // No modifiers are passed, so the key itself has to switch the mode on.
        QTest::keyPress(view, key);
        QVERIFY(view->isMultipleSelectionEnabled());
        QTest::keyRelease(view, key);
        QVERIFY(!view->isMultipleSelectionEnabled());
    }
    // Leaving the program's windows ends it too.
    QTest::keyPress(view, Qt::Key_Shift);
    // The setter ends the mode while Shift is still held, with no release event.
    view->setMultipleSelectionEnabled(false);
    QVERIFY(!view->isMultipleSelectionEnabled());
}

void tst_OvBoardView::spaceTypesIntoTheEditedText()
{
    mBoard->showNewDocument(3);
    OvBoardController &board = mBoard->board;
    OvBoardView *view = board.controlView();

    OvGraphicsTextItem *text = board.activeScene()->addHtmlText(QStringLiteral("ab"), QPointF(0, 0));
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    text->setFocus();
    // Without the focus the Space below would turn the page, and the test would fail for the wrong
    // reason.
    QCOMPARE(board.activeScene()->focusItem(), text);
    QTextCursor cursor = text->textCursor();
    cursor.movePosition(QTextCursor::End);
    // textCursor() returns a copy, so the moved cursor has to be set back. At the end of the text
    // the blank gives "ab " and not " ab".
    text->setTextCursor(cursor);

    pressKey(view, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(board.activeSceneIndex(), 0);
    QCOMPARE(text->toPlainText(), QStringLiteral("ab "));

    // Without an edited item Space turns the page.
    board.activeScene()->removeItem(text);
    pressKey(view, Qt::Key_Space, Qt::NoModifier);
    QCOMPARE(board.activeSceneIndex(), 1);
}

void tst_OvBoardView::wheelGoesOnlyToASelectedItemUnderIt()
{
    mBoard->showNewDocument(1);
    OvBoardController &board = mBoard->board;
    OvBoardView *view = board.controlView();
    auto *item = new WheelItem(QRectF(-50, -50, 100, 100));
    board.activeScene()->addItem(item, true);

    const auto wheelAt = [view](const QPointF &scenePoint) {
        const QPoint at = view->mapFromScene(scenePoint);
        // The event goes to the viewport in viewport coordinates, as a scroll area receives it. An
        // angle of 120 is one notch of an ordinary wheel.
        QWheelEvent wheel(at, view->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &wheel);
    };
    const QPoint middle = view->viewport()->rect().center();
    // Taken before the first wheel event, so the final comparison covers all four, delivered to
    // the item or not.
    const QPointF centre = view->mapToScene(middle);
    const qreal zoom = board.currentZoom();

    // Of the four combinations of selected or not and over the item or beside it, only the last
    // one below may raise the count. (300, 200) lies outside the item, which ends at 50 each way.
    wheelAt(QPointF(0, 0));
    wheelAt(QPointF(300, 200));
    QCOMPARE(item->wheels, 0);
    item->setSelected(true);
    wheelAt(QPointF(300, 200));
    QCOMPARE(item->wheels, 0);
    wheelAt(QPointF(0, 0));
    QCOMPARE(item->wheels, 1);
    // The board itself never scrolls or zooms with the wheel.
    QCOMPARE(view->mapToScene(middle), centre);
    QCOMPARE(board.currentZoom(), zoom);
}

void tst_OvBoardView::settingsAreFollowed()
{
    OvSettings *settings = OvSettings::settings();
    // Built before the setting is changed and used for both presses, so it has to follow the
    // setting while it exists.
    OvBoardView view(&mBoard->board, nullptr, true, false);
    // Unset, the stylus goes to the system as a mouse: a tablet press stays unaccepted.
    settings->boardUseHighResTabletEvent->set(false);
    QTabletEvent press(QEvent::TabletPress, QPointF(10, 10), QPointF(10, 10), QTabletEvent::Stylus,
                       QTabletEvent::Pen, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(&view, &press);
    // A new event starts out accepted, so a false value shows that the press was turned down on
    // its way.
    QVERIFY(!press.isAccepted());
    settings->boardUseHighResTabletEvent->set(true);
    QTabletEvent again(QEvent::TabletPress, QPointF(10, 10), QPointF(10, 10), QTabletEvent::Stylus,
                       QTabletEvent::Pen, 0.5, 0, 0, 0, 0, 0, Qt::NoModifier, 2, Qt::LeftButton, Qt::LeftButton);
    // Chosen here so that the result does not depend on the tool an earlier test left behind.
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Pen);
    QApplication::sendEvent(&view, &again);
    QVERIFY(again.isAccepted());
}

QTEST_MAIN(tst_OvBoardView)
#include "tst_OvBoardView.moc"
