/*
 * Tests the magnifier widget against a small board: a 500 x 400 container holding a view of an
 * all-red scene. init() builds that board for each test, makeMagnifier() aims a 150 px magnifier
 * at its middle, and cleanup() takes the board down. Mouse events are sent straight to the widget,
 * signal spies record what it asks for, and grabbed pictures show what it paints. The drawing mode
 * lives in a stored setting that outlasts a magnifier, so init() sets it back to 0.
 */
#include "palettes/OvMagnifier.h"

#include "OvTestEnvironment.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"

#include <QGraphicsRectItem>
#include <QGraphicsView>
#include "WidgetMouse.h"

#include <QtTest>

// The board's magnifying glass, alone: its size, shapes, buttons and mask.
class tst_OvMagnifier : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sizeNeedsBothViews();
    void shapeAlternatesAndIsStored();
    void resizeZone_data();
    void resizeZone();
    void buttonsEmitOnRelease();
    void passiveIgnoresInput();
    void pictureIsTransparentOutsideTheMask();

private:
    OvMagnifier *makeMagnifier(bool interactive);

    OvTestEnvironment *mEnvironment = nullptr;
    QWidget *mContainer = nullptr;
    QGraphicsScene *mPage = nullptr;
};

void tst_OvMagnifier::initTestCase()
{
    mEnvironment = new OvTestEnvironment;
}

void tst_OvMagnifier::init()
{
    mEnvironment->reset();
    OvSettings::settings()->boardMagnifierDrawingMode->set(QStringLiteral("0"));
    OvTestBoardServices &board = mEnvironment->board;
    mContainer = new QWidget;
    mContainer->setGeometry(0, 0, 500, 400);
    board.container = mContainer;
    board.control = new QGraphicsView(mContainer);
    board.control->setFrameStyle(QFrame::NoFrame);
    board.control->setGeometry(0, 0, 500, 400);
    board.scene = new OvGraphicsScene(nullptr, false);
    board.scene->setSceneRect(-250, -200, 500, 400);
    // A red page: what the magnifier shows inside its shape.
    board.scene->QGraphicsScene::addRect(-1000, -1000, 2000, 2000, Qt::NoPen, Qt::red);
    board.control->setScene(board.scene);
    mContainer->show();
}

void tst_OvMagnifier::cleanup()
{
    OvTestBoardServices &board = mEnvironment->board;
    // The view is a child of the container and is deleted with it, before the scene it shows; the
    // scene needs its own delete. The pointers to both widgets are cleared because they would
    // dangle.
    delete mContainer;
    board.control = nullptr;
    board.container = nullptr;
    delete board.scene;
}

// setSize() takes a percentage of the container's width, here 30 of 500 = 150 px, and has no
// effect until both views are set, so the order of these calls matters.
OvMagnifier *tst_OvMagnifier::makeMagnifier(bool interactive)
{
    auto *magnifier = new OvMagnifier(mContainer, interactive);
    magnifier->setGrabView(mEnvironment->board.control);
    magnifier->setView(mContainer);
    magnifier->setSize(30);
    const QPoint centre = mContainer->mapToGlobal(QPoint(250, 200));
    magnifier->grabPoint(centre, centre, true, true);
    magnifier->show();
    return magnifier;
}

void tst_OvMagnifier::sizeNeedsBothViews()
{
    OvMagnifier magnifier(mContainer, true);
    const QSize before = magnifier.size();
    // The call has no effect while either view is missing: the share stays at the initial 20. With
    // both set, 40 percent of 500 gives 200 px.
    magnifier.setSize(40);
    QCOMPARE(magnifier.sizePercent(), 20.0);
    QCOMPARE(magnifier.size(), before);
    magnifier.setGrabView(mEnvironment->board.control);
    magnifier.setSize(40);
    QCOMPARE(magnifier.sizePercent(), 20.0);
    magnifier.setView(mContainer);
    magnifier.setSize(40);
    QCOMPARE(magnifier.sizePercent(), 40.0);
    QCOMPARE(magnifier.size(), QSize(200, 200));
}

void tst_OvMagnifier::shapeAlternatesAndIsStored()
{
    OvMagnifier *magnifier = makeMagnifier(true);
    QCOMPARE(magnifier->size(), QSize(150, 150));
    OvSetting *mode = OvSettings::settings()->boardMagnifierDrawingMode;
    QSignalSpy resized(magnifier, &OvMagnifier::magnifierResized_Signal);
    QSignalSpy modeAsked(magnifier, &OvMagnifier::magnifierDrawingModeChange_Signal);

    // The shape button asks; the owner sets the mode.
    sendMouse(magnifier, QEvent::MouseButtonPress, magnifier->shapeRect().center(), Qt::LeftButton);
    sendMouse(magnifier, QEvent::MouseButtonRelease, magnifier->shapeRect().center(), Qt::NoButton);
    // The button only announces the other mode, 1 while in 0 and 0 while in 1. Shape and setting
    // stay until setDrawingMode() is called.
    QCOMPARE(modeAsked.count(), 1);
    QCOMPARE(modeAsked.first().first().toInt(), 1);
    magnifier->setDrawingMode(1);
    QCOMPARE(mode->get().toString(), QStringLiteral("1"));
    // Mode 1 keeps the width of 150 and takes a third of it as height.
    QCOMPARE(magnifier->size(), QSize(150, 50));
    // The rounded rectangle keeps the width the scene knows.
    QCOMPARE(resized.count(), 1);
    // The signal carries the new height as a share of the container's width: 50 * 100 / 500 = 10.
    QCOMPARE(resized.first().first().toReal(), qreal(50 * 100 / 500));

    sendMouse(magnifier, QEvent::MouseButtonPress, magnifier->shapeRect().center(), Qt::LeftButton);
    sendMouse(magnifier, QEvent::MouseButtonRelease, magnifier->shapeRect().center(), Qt::NoButton);
    QCOMPARE(modeAsked.last().first().toInt(), 0);
    magnifier->setDrawingMode(0);
    QCOMPARE(mode->get().toString(), QStringLiteral("0"));
    QCOMPARE(magnifier->size(), QSize(150, 150));

    // A new magnifier starts in the last shape used.
    magnifier->setDrawingMode(1);
    OvMagnifier next(mContainer, false);
    QCOMPARE(next.drawingMode(), 1);
}

void tst_OvMagnifier::resizeZone_data()
{
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("resizes");
    // From the magnifier's bottom-right corner (150 x 150; the handle at 115..134).
    QTest::newRow("on the handle") << QPoint(-25, -25) << true;
    // Presses at (125, 147), 13 px under the handle's last row 134, and still resizes: the zone
    // reaches lower than the handle.
    QTest::newRow("just below the handle") << QPoint(-25, -3) << true;
    // Presses at (140, 125), past the handle's last column 134, so the drag moves the magnifier
    // instead.
    QTest::newRow("14 px right of the handle") << QPoint(-10, -25) << false;
}

void tst_OvMagnifier::resizeZone()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, resizes);
    OvMagnifier *magnifier = makeMagnifier(true);
    QCOMPARE(magnifier->resizeRect(), QRect(115, 115, 20, 20));
    QSignalSpy resized(magnifier, &OvMagnifier::magnifierResized_Signal);
    QSignalSpy moved(magnifier, &OvMagnifier::magnifierMoved_Signal);
    const QPoint press = QPoint(150, 150) + offset;
    sendMouse(magnifier, QEvent::MouseButtonPress, press, Qt::LeftButton);
    sendMouse(magnifier, QEvent::MouseMove, press + QPoint(10, 0), Qt::LeftButton);
    sendMouse(magnifier, QEvent::MouseButtonRelease, press + QPoint(10, 0), Qt::NoButton);
    QCOMPARE(resized.count(), resizes ? 1 : 0);
    QCOMPARE(moved.count(), resizes ? 0 : 1);
    // Half the width, 75, grows by the 10 px dragged: 2 * 85 = 170, and 170 * 100 / 500 = 34. What
    // counts is the distance dragged, not where in the zone the press fell.
    if (resizes)
        QCOMPARE(resized.first().first().toReal(), qreal(2 * (75 + 10)) * 100 / 500);
}

void tst_OvMagnifier::buttonsEmitOnRelease()
{
    OvMagnifier *magnifier = makeMagnifier(true);
    QSignalSpy close(magnifier, &OvMagnifier::magnifierClose_Signal);
    QSignalSpy zoomIn(magnifier, &OvMagnifier::magnifierZoomIn_Signal);
    QSignalSpy zoomOut(magnifier, &OvMagnifier::magnifierZoomOut_Signal);
    // Right to left: resize handle, close, shape, zoom out, zoom in.
    QCOMPARE(magnifier->closeRect(), QRect(74, 124, 26, 26));
    // Each button starts 31 px left of the one before: 26 for the close button's width plus a gap
    // of 5.
    QCOMPARE(magnifier->shapeRect().left(), 74 - 31);
    QCOMPARE(magnifier->zoomOutRect().left(), 74 - 62);
    QCOMPARE(magnifier->zoomInRect().left(), 74 - 93);
    const QList<std::pair<QRect, QSignalSpy *>> buttons{
        {magnifier->closeRect(), &close}, {magnifier->zoomInRect(), &zoomIn}, {magnifier->zoomOutRect(), &zoomOut}};
    for (const auto &button : buttons) {
        sendMouse(magnifier, QEvent::MouseButtonPress, button.first.center(), Qt::LeftButton);
        // Pressing alone must emit nothing; the signal comes once, on the release over the same
        // button.
        QCOMPARE(button.second->count(), 0);
        sendMouse(magnifier, QEvent::MouseButtonRelease, button.first.center(), Qt::NoButton);
        QCOMPARE(button.second->count(), 1);
    }
}

void tst_OvMagnifier::passiveIgnoresInput()
{
    OvMagnifier *magnifier = makeMagnifier(false);
    QSignalSpy close(magnifier, &OvMagnifier::magnifierClose_Signal);
    QSignalSpy moved(magnifier, &OvMagnifier::magnifierMoved_Signal);
    const QPoint place = magnifier->pos();
    // For an interactive magnifier this would be a drag from the glass, ending on the close
    // button. A passive one must neither move nor emit.
    sendMouse(magnifier, QEvent::MouseButtonPress, QPoint(75, 75), Qt::LeftButton);
    sendMouse(magnifier, QEvent::MouseMove, QPoint(95, 85), Qt::LeftButton);
    sendMouse(magnifier, QEvent::MouseButtonRelease, magnifier->closeRect().center(), Qt::NoButton);
    QCOMPARE(close.count(), 0);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(magnifier->pos(), place);
    // Neither buttons nor their backing: the corner stays as the page shows it.
    const QImage shown = magnifier->grab().toImage();
    QCOMPARE(shown.pixelColor(magnifier->closeRect().center()), mContainer->palette().color(QPalette::Window));
}

void tst_OvMagnifier::pictureIsTransparentOutsideTheMask()
{
    OvMagnifier *magnifier = makeMagnifier(true);
    const QImage picture = magnifier->picture().toImage();
    QCOMPARE(picture.size(), QSize(150, 150));
    // Inside the circle the red page, outside it nothing.
    QCOMPARE(picture.pixelColor(75, 75), QColor(Qt::red));
    QCOMPARE(picture.pixelColor(2, 2).alpha(), 0);
    QCOMPARE(picture.pixelColor(75, 10).alpha(), 0); // within the 26-px rim
    // On the line x = 75 the glass begins 26 px down: y = 10 lies in the rim, y = 30 is past it.
    QCOMPARE(picture.pixelColor(75, 30), QColor(Qt::red));
}

QTEST_MAIN(tst_OvMagnifier)
#include "tst_OvMagnifier.moc"
