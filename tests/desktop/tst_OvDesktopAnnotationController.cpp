#include <QtTest>

#include <QAction>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include "../board/BoardFixture.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "desktop/OvDesktopAnnotationController.h"
#include "desktop/OvDesktopPalette.h"
#include "palettes/OvActionPaletteButton.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsPolygonItem.h"

namespace {

bool showsPicture(const QAction *action, const QString &file)
{
    return action->icon().pixmap(48, 48).toImage().convertToFormat(QImage::Format_ARGB32)
           == QPixmap(file).toImage().convertToFormat(QImage::Format_ARGB32);
}

int itemsOfType(QGraphicsScene *scene, int type)
{
    int count = 0;
    for (const QGraphicsItem *item : scene->items())
        count += item->type() == type;
    return count;
}

} // namespace

// Desktop mode as the application controller enters and leaves it, on a real
// X server: the desktop palette and its property palettes, the tools over
// the desktop, the strokes kept between entries, and the screen capture
// handed to the board.
class tst_OvDesktopAnnotationController : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void paletteButtonsAndSignals();
    void enteringShowsThePaletteWithThePen();
    void propertyPalettesOpenBesideTheirButtons();
    void strokesStayUntilErased();
    void screenCaptureGoesToTheBoard();
    void windowCaptureGoesToTheBoard();

private:
    void press(QAction *action);
    OvDesktopAnnotationController *desktop() const { return mBoard->controller->desktopAnnotationController(); }
    OvDesktopPalette *palette() const { return desktop()->desktopPalette(); }

    std::unique_ptr<BoardFixture> mBoard;
};

void tst_OvDesktopAnnotationController::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
}

void tst_OvDesktopAnnotationController::init()
{
    mBoard.reset(new BoardFixture);
    mBoard->showNewDocument(1);
    mBoard->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
}

void tst_OvDesktopAnnotationController::cleanup()
{
    mBoard->controller->hideDesktop();
    mBoard.reset();
}

void tst_OvDesktopAnnotationController::press(QAction *action)
{
    OvActionPaletteButton *button = palette()->buttonForAction(action);
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

void tst_OvDesktopAnnotationController::paletteButtonsAndSignals()
{
    // Board, pen, eraser, erase annotations, marker, selector, pointer,
    // [the on-screen keyboard], capture area, capture screen.
    QCOMPARE(palette()->objectName(), QStringLiteral("DesktopPalette"));
    const bool keyboard = OvPlatformUtils::hasVirtualKeyboard();
    QCOMPARE(palette()->buttons().size(), keyboard ? 10 : 9);
    QCOMPARE(palette()->actions().last(), palette()->captureScreenAction());
    if (keyboard)
        QCOMPARE(palette()->actions().at(OvDesktopPalette::Keyboard), mBoard->window.actionVirtualKeyboard);
    QCOMPARE(palette()->actions().at(OvDesktopPalette::Pen), mBoard->window.actionPen);
    QCOMPARE(palette()->actions().at(OvDesktopPalette::EraseAnnotations), mBoard->window.actionEraseDesktopAnnotations);
    QSignalSpy board(palette(), &OvDesktopPalette::olvaneClick);
    QSignalSpy area(palette(), &OvDesktopPalette::customClick);
    QSignalSpy screen(palette(), &OvDesktopPalette::screenClick);
    // The captures are not to run here: only the signals are looked at.
    QObject::disconnect(palette(), &OvDesktopPalette::customClick, desktop(), nullptr);
    QObject::disconnect(palette(), &OvDesktopPalette::screenClick, desktop(), nullptr);
    QObject::disconnect(palette(), &OvDesktopPalette::olvaneClick, desktop(), nullptr);
    palette()->boardAction()->trigger();
    palette()->captureAreaAction()->trigger();
    palette()->captureScreenAction()->trigger();
    QCOMPARE(board.count(), 1);
    QCOMPARE(area.count(), 1);
    QCOMPARE(screen.count(), 1);
}

void tst_OvDesktopAnnotationController::enteringShowsThePaletteWithThePen()
{
    QVERIFY(showsPicture(mBoard->window.actionPen, ":images/stylusPalette/pen.png"));
    mBoard->controller->showDesktop(false);
    OvBoardView *view = desktop()->drawingView();
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QCOMPARE(view->geometry(), QGuiApplication::primaryScreen()->geometry());
    QVERIFY(palette()->isVisible());
    QCOMPARE(palette()->pos(), QPoint(5, 150));
    // The pen acts, and it is the tool the palette shows.
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Pen));
    QVERIFY(palette()->buttonForAction(mBoard->window.actionPen)->isChecked());
    // The tools with a property palette say so while the palette shows.
    QVERIFY(showsPicture(mBoard->window.actionPen, ":images/stylusPalette/penArrow.png"));
    QVERIFY(showsPicture(mBoard->window.actionMarker, ":images/stylusPalette/markerArrow.png"));
    QVERIFY(showsPicture(mBoard->window.actionEraser, ":images/stylusPalette/eraserArrow.png"));
    // With the pen the layer catches the pointer, with the selector it is clear.
    QVERIFY(desktop()->desktopScene()->backgroundBrush().color().alpha() > 0);
    press(mBoard->window.actionSelector);
    QCOMPARE(desktop()->desktopScene()->backgroundBrush().color().alpha(), 0);

    // The board button: back on the board, the ordinary icons again.
    palette()->boardAction()->trigger();
    QVERIFY(!view->isVisible());
    QVERIFY(mBoard->window.isVisible());
    QVERIFY(showsPicture(mBoard->window.actionPen, ":images/stylusPalette/pen.png"));

    // Entering again keeps the palette where it was, and gives the pen,
    // shown, whatever was chosen before; the board gets its own tool back.
    mBoard->controller->showDesktop(false);
    palette()->move(40, 300);
    press(mBoard->window.actionMarker);
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Marker));
    palette()->boardAction()->trigger();
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Pen));
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
    mBoard->controller->showDesktop(false);
    QCOMPARE(palette()->pos(), QPoint(40, 300));
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Pen));
    QVERIFY(palette()->buttonForAction(mBoard->window.actionPen)->isChecked());
    // Any change of the tool over the desktop shows on the palette.
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Eraser);
    QVERIFY(palette()->buttonForAction(mBoard->window.actionEraser)->isChecked());
    QVERIFY(!palette()->buttonForAction(mBoard->window.actionPen)->isChecked());
    palette()->boardAction()->trigger();
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Pen));
}

void tst_OvDesktopAnnotationController::propertyPalettesOpenBesideTheirButtons()
{
    mBoard->controller->showDesktop(false);
    QVERIFY(QTest::qWaitForWindowExposed(desktop()->drawingView()));
    // The pen button opens the pen's palette level with it, on the right.
    press(mBoard->window.actionPen);
    OvDesktopPenPalette *pen = desktop()->penPalette();
    QVERIFY(pen && pen->isVisible());
    QCOMPARE(pen->x(), palette()->geometry().right() + 1);
    QCOMPARE(pen->y(), palette()->y() + OvDesktopPalette::Pen * (palette()->buttonSize().height() + 3) + 20);
    // Pressed again it closes; the marker's opens in place of the pen's.
    press(mBoard->window.actionPen);
    QVERIFY(!pen->isVisible());
    press(mBoard->window.actionPen);
    press(mBoard->window.actionMarker);
    QVERIFY(!pen->isVisible());
    QVERIFY(desktop()->markerPalette()->isVisible());
    QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Marker));
    // A click on the layer closes it.
    QTest::mousePress(desktop()->drawingView()->viewport(), Qt::LeftButton, {}, QPoint(600, 600));
    QTest::mouseRelease(desktop()->drawingView()->viewport(), Qt::LeftButton, {}, QPoint(600, 600));
    QVERIFY(!desktop()->markerPalette()->isVisible());

    // A colour chosen on the pen's palette closes it.
    press(mBoard->window.actionPen);
    QVERIFY(pen->isVisible());
    mBoard->window.actionColor2->trigger();
    QVERIFY(!pen->isVisible());

    // Near the right edge the palettes open on the left.
    palette()->move(desktop()->drawingView()->width() - palette()->width() - 60, 150);
    press(mBoard->window.actionEraser);
    OvDesktopEraserPalette *eraser = desktop()->eraserPalette();
    QVERIFY(eraser->isVisible());
    QCOMPARE(eraser->geometry().right() + 1, palette()->x());

    // Leaving desktop mode lets them go; the next entry makes them anew.
    palette()->boardAction()->trigger();
    QTRY_VERIFY(!desktop()->penPalette());
    mBoard->controller->showDesktop(false);
    QVERIFY(desktop()->penPalette());
}

void tst_OvDesktopAnnotationController::strokesStayUntilErased()
{
    mBoard->controller->showDesktop(false);
    QVERIFY(QTest::qWaitForWindowExposed(desktop()->drawingView()));
    press(mBoard->window.actionPen);
    QVERIFY(desktop()->desktopScene()->backgroundBrush().color().alpha() > 0
            || !desktop()->desktopScene()->backgroundBrush().texture().isNull());
    OvGraphicsScene *scene = desktop()->desktopScene();
    QVERIFY(scene->inputDevicePress(QPointF(0, 0), true, 0, 1.0));
    for (int step = 1; step <= 6; ++step)
        scene->inputDeviceMove(QPointF(20 * step, 10 * step), 1.0, 0, 0);
    QVERIFY(scene->inputDeviceRelease(0, 0));
    QVERIFY(itemsOfType(scene, OvGraphicsPolygonItem::Type) > 0);
    // A picture on the same scene is no annotation.
    scene->addPixmap(QPixmap(40, 30), nullptr, QPointF(-200, -200));

    palette()->boardAction()->trigger();
    mBoard->controller->showDesktop(false);
    QCOMPARE(desktop()->desktopScene(), scene);
    QVERIFY(itemsOfType(scene, OvGraphicsPolygonItem::Type) > 0);

    mBoard->window.actionEraseDesktopAnnotations->trigger();
    QCOMPARE(itemsOfType(scene, OvGraphicsPolygonItem::Type), 0);
    QCOMPARE(itemsOfType(scene, OvGraphicsPixmapItem::Type), 1);
}

void tst_OvDesktopAnnotationController::screenCaptureGoesToTheBoard()
{
    mBoard->controller->showDesktop(false);
    QVERIFY(QTest::qWaitForWindowExposed(desktop()->drawingView()));
    QSignalSpy captured(desktop(), &OvDesktopAnnotationController::imageCaptured);
    palette()->captureScreenAction()->trigger();
    QCOMPARE(captured.count(), 1);
    QCOMPARE(captured.first().at(0).value<QPixmap>().size(), QGuiApplication::primaryScreen()->size());
    QCOMPARE(captured.first().at(1).toBool(), false);
    // The palette is back, and the board holds the picture until the user
    // says where it goes.
    QVERIFY(palette()->isVisible());
    QTRY_COMPARE(mBoard->board.paletteManager()->pendingPixmap().size(), QGuiApplication::primaryScreen()->size());
    // The layer follows the pen again, and catches the pointer.
    QVERIFY(desktop()->desktopScene()->backgroundBrush().color().alpha() > 0);
}

void tst_OvDesktopAnnotationController::windowCaptureGoesToTheBoard()
{
    // Another program's window, 320 x 180 at (600, 400).
    QProcess other;
    other.start(QStringLiteral("xev"), {"-geometry", "320x180+600+400", "-event", "button"});
    QVERIFY(other.waitForStarted());
    QTest::qWait(1000);
    mBoard->controller->showDesktop(false);
    QVERIFY(QTest::qWaitForWindowExposed(desktop()->drawingView()));

    // The user points at it and clicks while the capture waits.
    QSignalSpy captured(desktop(), &OvDesktopAnnotationController::imageCaptured);
    QProcess hand;
    QTimer::singleShot(200, this, [&] {
        hand.start(QStringLiteral("sh"), {"-c", "xdotool mousemove 700 480; sleep 0.5; xdotool click 1"});
    });
    desktop()->windowCapture();
    hand.waitForFinished();
    other.kill();
    other.waitForFinished();
    QCOMPARE(captured.count(), 1);
    const QSize frame = captured.first().at(0).value<QPixmap>().size();
    // The window with its border, if it has one.
    QVERIFY2(frame.width() >= 320 && frame.width() <= 324 && frame.height() - frame.width() == 180 - 320,
             qPrintable(QStringLiteral("%1 x %2").arg(frame.width()).arg(frame.height())));
    QVERIFY(palette()->isVisible());
    QTRY_COMPARE(mBoard->board.paletteManager()->pendingPixmap().size(), frame);
}

QTEST_MAIN(tst_OvDesktopAnnotationController)
#include "tst_OvDesktopAnnotationController.moc"
