/*
 * Checks the stylus palette: the order of its buttons, the exclusive group they form, the tools
 * they choose, and where the palette and its grip are placed. The palette copies the tool actions
 * of the main window and enters itself in the application's list of stylus palettes, where the
 * index stands for the user. init therefore sets up the window, an empty list and a board before
 * each test, and makePalette builds the palette on that board. A test's own palette goes at the
 * end of the test, before cleanup takes the board and the window.
 */
#include "OvTestEnvironment.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvStylusPalette.h"

#include <QAction>
#include <QButtonGroup>
#include <QFrame>
#include <QImage>
#include <QLayout>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// The palette's layout in order: the object name of each button's action,
// "|" for the separator.
QStringList layoutNames(const OvStylusPalette &palette)
{
    QStringList names;
    for (int i = 0; i < palette.layout()->count(); ++i) {
        // An item that is a spacer has no widget. Both casts give null for it, so it leaves no
        // name.
        QWidget *widget = palette.layout()->itemAt(i)->widget();
        if (auto *button = qobject_cast<OvActionPaletteButton *>(widget))
            names << button->defaultAction()->objectName();
        else if (qobject_cast<QFrame *>(widget))
            names << QStringLiteral("|");
    }
    return names;
}

// Shared by the tests that run once lying and once standing, so that both have the same rows.
void addOrientations()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("horizontal") << Qt::Horizontal;
    QTest::newRow("vertical") << Qt::Vertical;
}

} // namespace

// The board's tool palette of one user: its buttons, their group and
// tools, its place and its grip.
class tst_OvStylusPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void buttonsInOrderWithOneSeparator_data();
    void buttonsInOrderWithOneSeparator();
    void actionsAreCopiesOwnedByTheWindow();
    void buttonsChooseTheirTools_data();
    void buttonsChooseTheirTools();
    void keyboardButtonAndTheGroup_data();
    void keyboardButtonAndTheGroup();
    void doubleClickReportsTheTool_data();
    void doubleClickReportsTheTool();
    void placement_data();
    void placement();
    void palettesAreTheUsersEntries();
    void gripDotsAtTheLeadingEnd_data();
    void gripDotsAtTheLeadingEnd();

private:
    std::unique_ptr<OvStylusPalette> makePalette(Qt::Orientation orientation = Qt::Horizontal);

    // Made once for the whole run and reset before each test, while the window and the board are
    // made anew each time.
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvMainWindow> mWindow;
    std::unique_ptr<QWidget> mBoard;
};

void tst_OvStylusPalette::initTestCase()
{
    mEnvironment = std::make_unique<OvTestEnvironment>();
}

void tst_OvStylusPalette::init()
{
    mEnvironment->reset();
    // The row "a keyboard" sets layouts up for the process; without this they would change the
    // button group in later tests.
    OvPlatformUtils::destroyKeyboardLayouts();
    OvSettings::settings()->appToolBarOrientationVertical->set(false);
    // A palette left in the list would shift the index, and so the user, of those built next.
    OvApplication::stylusPalettes.clear();
    mWindow = std::make_unique<OvMainWindow>();
    // The palette takes its actions from this global window, so it has to be set before the first
    // makePalette.
    OvApplication::mainWindow = mWindow.get();
    mBoard = std::make_unique<QWidget>();
    // The numbers in placement are reckoned from this size.
    mBoard->resize(1000, 700);
}

void tst_OvStylusPalette::cleanup()
{
    mBoard.reset();
    // Cleared before the window is destroyed, so that nobody finds a dying window through it.
    OvApplication::mainWindow = nullptr;
    mWindow.reset();
    OvApplication::stylusPalettes.clear();
}

// The palette has two owners, the pointer returned here and its parent, the board. The pointer
// must let go first: a widget deleted early leaves its parent's list, but one deleted by the
// parent would be deleted again.
std::unique_ptr<OvStylusPalette> tst_OvStylusPalette::makePalette(Qt::Orientation orientation)
{
    return std::make_unique<OvStylusPalette>(mBoard.get(), orientation);
}

void tst_OvStylusPalette::buttonsInOrderWithOneSeparator_data()
{
    addOrientations();
}

void tst_OvStylusPalette::buttonsInOrderWithOneSeparator()
{
    QFETCH(Qt::Orientation, orientation);
    const auto palette = makePalette(orientation);
    QCOMPARE(palette->objectName(), QStringLiteral("StylusPalette"));
    // Compares the order on the screen, which differs from the order of toolActions(): the line
    // comes fourth here, but ninth there.
    QCOMPARE(layoutNames(*palette),
             QStringList({"actionPen", "actionEraser", "actionMarker", "actionLine", "|", "actionPointer",
                          "actionSelector", "actionHand", "actionZoomIn", "actionZoomOut", "actionText",
                          "actionCapture", "actionVirtualKeyboard"}));
    // The keyboard is the window's own action, the tools are copies.
    QCOMPARE(palette->buttons().last()->defaultAction(), mWindow->actionVirtualKeyboard);
    QCOMPARE(palette->buttonSize(), QSize(50, 50));
    QCOMPARE(palette->buttons().first()->iconSize(), QSize(50, 50));
}

void tst_OvStylusPalette::actionsAreCopiesOwnedByTheWindow()
{
    auto palette = makePalette();
    // The order of toolActions(), which connectStylusPalette is handed in another test. The checks
    // on markerAction and captureAction rest on it, as index 2 and the last.
    const QList<QAction *> sources{mWindow->actionPen,    mWindow->actionEraser,  mWindow->actionMarker,
                                   mWindow->actionSelector, mWindow->actionHand, mWindow->actionZoomIn,
                                   mWindow->actionZoomOut, mWindow->actionPointer, mWindow->actionLine,
                                   mWindow->actionText,   mWindow->actionCapture};
    const QList<QAction *> copies = palette->toolActions();
    QCOMPARE(copies.size(), sources.size());
    for (int i = 0; i < copies.size(); ++i) {
        QVERIFY(copies.at(i) != sources.at(i));
        QCOMPARE(copies.at(i)->objectName(), sources.at(i)->objectName());
        QCOMPARE(copies.at(i)->text(), sources.at(i)->text());
        QVERIFY(copies.at(i)->isCheckable());
        // With the window as parent the copies do not go with the palette, as the end of the test
        // shows.
        QCOMPARE(copies.at(i)->parent(), mWindow.get());
    }
    QCOMPARE(palette->markerAction(), copies.at(2));
    QCOMPARE(palette->captureAction(), copies.last());

    // The actions outlive the palette: the window deletes them.
    QPointer<QAction> pen = palette->penAction();
    palette.reset();
    QVERIFY(pen);
    mWindow.reset();
    // The window is already gone, so the global pointer must not keep its address until cleanup.
    OvApplication::mainWindow = nullptr;
    QVERIFY(!pen);
}

// The button column is the index in buttons(), which leaves out the separator: the pointer is
// button 4, though it stands at place 5 in the layout.
void tst_OvStylusPalette::buttonsChooseTheirTools_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("tool");
    QTest::newRow("pen") << 0 << int(OvStylusTool::Pen);
    QTest::newRow("eraser") << 1 << int(OvStylusTool::Eraser);
    QTest::newRow("marker") << 2 << int(OvStylusTool::Marker);
    QTest::newRow("line") << 3 << int(OvStylusTool::Line);
    QTest::newRow("pointer") << 4 << int(OvStylusTool::Pointer);
    QTest::newRow("selector") << 5 << int(OvStylusTool::Selector);
    QTest::newRow("hand") << 6 << int(OvStylusTool::Hand);
    QTest::newRow("zoom in") << 7 << int(OvStylusTool::ZoomIn);
    QTest::newRow("zoom out") << 8 << int(OvStylusTool::ZoomOut);
    QTest::newRow("text") << 9 << int(OvStylusTool::Text);
    QTest::newRow("capture") << 10 << int(OvStylusTool::Capture);
}

void tst_OvStylusPalette::buttonsChooseTheirTools()
{
    QFETCH(int, button);
    QFETCH(int, tool);
    const auto palette = makePalette();
    OvDrawingController *user = OvDrawingController::drawingController(0);
    // The copies must be connected to the user's controller before the click, or the click would
    // check the button and change no tool.
    user->connectStylusPalette(palette->toolActions());
    // From another tool, so that every button changes it.
    user->setStylusTool(tool == OvStylusTool::Pen ? OvStylusTool::Marker : OvStylusTool::Pen);

    palette->show();
    QTest::mouseClick(palette->buttons().at(button), Qt::LeftButton);
    QCOMPARE(user->stylusTool(), tool);
    // The ids of the group equal the button indexes.
    QCOMPARE(palette->buttonGroup()->checkedId(), button);
}

// The layouts column only matters as zero or not. Without a keyboard all 12 buttons are in the
// group; with one the last button stays out and 11 remain.
void tst_OvStylusPalette::keyboardButtonAndTheGroup_data()
{
    QTest::addColumn<int>("layouts");
    QTest::addColumn<int>("groupSize");
    QTest::addColumn<bool>("keyboardUnchecksTheTool");
    QTest::newRow("no keyboard") << 0 << 12 << true;
    QTest::newRow("a keyboard") << 6 << 11 << false;
}

void tst_OvStylusPalette::keyboardButtonAndTheGroup()
{
    QFETCH(int, layouts);
    QFETCH(int, groupSize);
    QFETCH(bool, keyboardUnchecksTheTool);
    // Has to come before the palette is built, since its group is put together then.
    if (layouts)
        OvPlatformUtils::initializeKeyboardLayouts();
    const auto palette = makePalette();
    QButtonGroup *group = palette->buttonGroup();
    QVERIFY(group);
    QVERIFY(group->exclusive());
    QCOMPARE(group->buttons().size(), groupSize);
    for (int i = 0; i < groupSize; ++i)
        QCOMPARE(group->id(palette->buttons().at(i)), i);
    QSignalSpy clicks(palette.get(), &OvActionPalette::buttonGroupClicked);

    palette->show();
    // The marker is checked first, so that the keyboard button has something to uncheck.
    QTest::mouseClick(palette->buttons().at(2), Qt::LeftButton);
    QTest::mouseClick(palette->buttons().last(), Qt::LeftButton);
    QCOMPARE(palette->buttons().at(2)->isChecked(), !keyboardUnchecksTheTool);
    // The second click is reported only if the keyboard button belongs to the group.
    QCOMPARE(clicks.size(), keyboardUnchecksTheTool ? 2 : 1);
    QCOMPARE(clicks.first().first().toInt(), 2);
}

// The reported number is not the tool for each button: the pen gives -1 and the eraser 0, while
// the hand and the zooms give their tool's value.
void tst_OvStylusPalette::doubleClickReportsTheTool_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("reported");
    QTest::newRow("pen") << 0 << -1;
    QTest::newRow("eraser") << 1 << 0;
    QTest::newRow("hand") << 6 << int(OvStylusTool::Hand);
    QTest::newRow("zoom in") << 7 << int(OvStylusTool::ZoomIn);
    QTest::newRow("zoom out") << 8 << int(OvStylusTool::ZoomOut);
}

void tst_OvStylusPalette::doubleClickReportsTheTool()
{
    QFETCH(int, button);
    QFETCH(int, reported);
    const auto palette = makePalette();
    palette->show();
    // The signal has overloads, so the one with an int must be picked by its type.
    QSignalSpy doubleClicks(palette.get(), QOverload<int>::of(&OvStylusPalette::stylusToolDoubleClicked));
    // The first click of a double click chooses the button.
    QTest::mouseClick(palette->buttons().at(button), Qt::LeftButton);
    QTest::mouseDClick(palette->buttons().at(button), Qt::LeftButton);
    QCOMPARE(doubleClicks.size(), 1);
    QCOMPARE(doubleClicks.first().first().toInt(), reported);
}

void tst_OvStylusPalette::placement_data()
{
    QTest::addColumn<bool>("verticalToolBar");
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::newRow("at the bottom centre") << false << Qt::Horizontal;
    QTest::newRow("a column at the bottom centre") << false << Qt::Vertical;
    QTest::newRow("left to the palette manager") << true << Qt::Horizontal;
}

void tst_OvStylusPalette::placement()
{
    QFETCH(bool, verticalToolBar);
    QFETCH(Qt::Orientation, orientation);
    // Set before the palette is built, because the palette finds its place while it is being made.
    OvSettings::settings()->appToolBarOrientationVertical->set(verticalToolBar);
    const auto palette = makePalette(orientation);
    const QSize size = palette->size();
    QVERIFY(size.width() > 0 && size.height() > 0);
    // Its size is its layout's.
    QCOMPARE(size, palette->sizeHint());

    QCOMPARE(palette->customPosition(), !verticalToolBar);
    // Unplaced, it is where fitting its size left it: centred a fifth down.
    const QPoint expected = verticalToolBar
                                ? QPoint((1000 - size.width()) / 2, (700 - size.height()) / 5)
                                : QPoint(1000 / 2 - size.width() / 2, 700 - palette->border() - size.height());
    // A horizontal tool bar puts the palette at the bottom centre, its border above the edge. With
    // a vertical one a palette 60 high would stand at (700 - 60) / 5 = 128.
    QCOMPARE(palette->pos(), expected);

    // Showing it again does not move it.
    palette->move(40, 30);
    palette->show();
    palette->hide();
    palette->show();
    QCOMPARE(palette->pos(), QPoint(40, 30));
}

void tst_OvStylusPalette::palettesAreTheUsersEntries()
{
    auto first = makePalette();
    auto second = makePalette();
    QCOMPARE(OvApplication::stylusPalettes, QList<OvStylusPalette *>({first.get(), second.get()}));
    // One that goes with its parent leaves its entry empty, the others
    // keep their users.
    first.reset();
    // The entry turns null and is not taken out. Were it removed, the second palette would slip to
    // index 0 and become the first user's.
    QCOMPARE(OvApplication::stylusPalettes, QList<OvStylusPalette *>({nullptr, second.get()}));
}

void tst_OvStylusPalette::gripDotsAtTheLeadingEnd_data()
{
    addOrientations();
}

void tst_OvStylusPalette::gripDotsAtTheLeadingEnd()
{
    QFETCH(Qt::Orientation, orientation);
    const auto palette = makePalette(orientation);
    mBoard->show();
    // The palette's geometry is read below, so the board must really be on the screen and laid
    // out.
    QVERIFY(QTest::qWaitForWindowExposed(mBoard.get()));
    // The grip's strip comes before the first button.
    const QMargins margins = palette->layout()->contentsMargins();
    const int b = palette->border();
    // The leading margin is 20 wider than the 3 on the other side; this is the room for the grip.
    QCOMPARE(orientation == Qt::Horizontal ? margins.left() : margins.top(), b + 23);
    QCOMPARE(orientation == Qt::Horizontal ? margins.top() : margins.left(), b + 3);
    const QRect first = palette->buttons().first()->geometry();
    QVERIFY(orientation == Qt::Horizontal ? first.left() >= b + 23 : first.top() >= b + 23);

    QImage image(palette->size(), QImage::Format_ARGB32);
    // Starts from transparent, so that only pixels the palette paints itself can pass the test for
    // opaque ones.
    image.fill(Qt::transparent);
    // Without the flag for children the buttons are left out, and the picture shows the panel and
    // its grip alone.
    palette->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // Light dots along the middle of the strip, 18 pixels from the leading edge.
    int light = 0;
    // The scan runs across the palette at a fixed 18 from the leading edge: down the height when
    // it lies, along the width when it stands.
    const int length = orientation == Qt::Horizontal ? image.height() : image.width();
    for (int i = 0; i < length; ++i) {
        const QPoint at = orientation == Qt::Horizontal ? QPoint(18, i) : QPoint(i, 18);
        // Counts pixels that are both light and nearly opaque, so that smoothed edges and empty
        // corners do not count.
        light += qGray(image.pixel(at)) > 200 && qAlpha(image.pixel(at)) > 200 ? 1 : 0;
    }
    // A lower bound and not an exact count, since smoothing may change single pixels; the message
    // gives the number found.
    QVERIFY2(light >= 8, qPrintable(QString::number(light)));
    // The panel's grey beside the dots.
    const QPoint beside = orientation == Qt::Horizontal ? QPoint(10, image.height() / 2) : QPoint(image.width() / 2, 10);
    QCOMPARE(image.pixelColor(beside), paletteColor);
}

QTEST_MAIN(tst_OvStylusPalette)
#include "tst_OvStylusPalette.moc"
