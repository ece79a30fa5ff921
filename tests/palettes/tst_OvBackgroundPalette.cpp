/*
 * Drives the background palette with clicks, keys and slider moves, and checks where the grid
 * spacing ends up: on the shown page, in the setting for new pages, or in neither. The main window
 * and the environment live for the whole run, because the palette's actions belong to the window.
 * The page, the board widget and the palette are made afresh for each test. The palette finds its
 * page through the environment's board, so a test changes pages by changing that pointer.
 */
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvBackgroundPalette.h"

#include "OvTestEnvironment.h"
#include "app/OvApplication.h"
#include "app/OvSettings.h"
#include "scene/OvGraphicsScene.h"

#include <QAction>
#include <QLabel>
#include <QLayout>
#include <QSlider>
#include <QtTest>

#include <memory>

// The page backgrounds and the grid spacing of the shown page.
class tst_OvBackgroundPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void layoutOfThePalette();
    void showingReadsThePageAndWritesNothing();
    void movingTheSliderSetsPageAndNewPages();
    void spacingOutsideTheRangeIsWrittenOnLaterShowsOnly();
    void resetGivesTheStandardSpacingAndCloses();
    void backgroundButtonCloses();

private:
    QList<QAction *> backgroundActions() const;

    std::unique_ptr<OvMainWindow> mWindow;
    std::unique_ptr<OvTestEnvironment> mEnvironment;
    std::unique_ptr<OvGraphicsScene> mPage;
    std::unique_ptr<QWidget> mBoard;
    // Made with mBoard as its parent and never deleted here, so the pointer is stale once
    // cleanup() has destroyed the board.
    OvBackgroundPalette *mPalette = nullptr;
};

QList<QAction *> tst_OvBackgroundPalette::backgroundActions() const
{
    // The order counts: the layout test expects the palette to list these actions in this same
    // sequence after the reset action.
    return {mWindow->actionPlainLightBackground, mWindow->actionCrossedLightBackground,
            mWindow->actionRuledLightBackground, mWindow->actionPlainDarkBackground,
            mWindow->actionCrossedDarkBackground, mWindow->actionRuledDarkBackground};
}

void tst_OvBackgroundPalette::initTestCase()
{
    // The environment is made before the window and destroyed after it.
    mEnvironment = std::make_unique<OvTestEnvironment>();
    mWindow = std::make_unique<OvMainWindow>();
    OvApplication::mainWindow = mWindow.get();
}

void tst_OvBackgroundPalette::cleanupTestCase()
{
    // Cleared first, so that the application never points at a destroyed window.
    OvApplication::mainWindow = nullptr;
    mWindow.reset();
    mEnvironment.reset();
}

void tst_OvBackgroundPalette::init()
{
    // The setting is static and keeps what the last test wrote, so it is set again each time. It
    // differs from the page's 40 so that a check can tell which of the two the slider was read
    // from.
    OvSettings::gridSpacing = 32;
    mPage = std::make_unique<OvGraphicsScene>(nullptr);
    mPage->setBackgroundGridSize(40);
    // Setting the grid size may mark the page as changed; clearing the mark lets a test see
    // whether the palette itself changed the page.
    mPage->setModified(false);
    mEnvironment->board.scene = mPage.get();
    // Made as the board's palette manager makes it.
    mBoard = std::make_unique<QWidget>();
    mBoard->resize(1024, 768);
    mPalette = new OvBackgroundPalette(backgroundActions(), mBoard.get());
    mPalette->setButtonIconSize(QSize(128, 128));
    mPalette->groupActions();
    mPalette->setClosable(true);
    mPalette->setAutoClose(true);
    mPalette->adjustSizeAndPosition(true, true);
    mPalette->hide();
    mBoard->show();
    QVERIFY(QTest::qWaitForWindowExposed(mBoard.get()));
}

void tst_OvBackgroundPalette::cleanup()
{
    // The board goes first and takes the palette with it while the page still exists; the scene
    // pointer is then cleared before the page is destroyed.
    mBoard.reset();
    mEnvironment->board.scene = nullptr;
    mPage.reset();
}

void tst_OvBackgroundPalette::layoutOfThePalette()
{
    // The reset action comes first, before the six backgrounds.
    QCOMPARE(mPalette->actions().size(), 7);
    QCOMPARE(mPalette->actions().at(0), mWindow->actionDefaultGridSize);
    QCOMPARE(mPalette->actions().mid(1), backgroundActions());
    QCOMPARE(mPalette->buttons().size(), 7);
    OvActionPaletteButton *reset = mPalette->buttons().at(0);
    QCOMPARE(reset->defaultAction(), mWindow->actionDefaultGridSize);
    // The reset button stays small although init() gave the palette an icon size of 128.
    QCOMPARE(reset->size(), QSize(24, 24));
    QCOMPARE(mPalette->buttonSize(), QSize(128, 128));
    for (QAction *action : backgroundActions())
        QCOMPARE(mPalette->buttonForAction(action)->iconSize(), QSize(128, 128));

    auto *label = mPalette->findChild<QLabel *>();
    QVERIFY(label);
    QCOMPARE(label->text(), QStringLiteral("Grid size"));
    QSlider *slider = mPalette->slider();
    QCOMPARE(slider->orientation(), Qt::Horizontal);
    QCOMPARE(slider->minimum(), 12);
    QCOMPARE(slider->maximum(), 96);
    QCOMPARE(slider->singleStep(), 2);
    QVERIFY(slider->hasTracking());
    QVERIFY(slider->styleSheet().contains(QStringLiteral("QSlider::handle:horizontal")));
    // Closable: every margin is the border and three.
    QCOMPARE(mPalette->layout()->contentsMargins(), QMargins(13, 13, 13, 13));

    // The background buttons stand in one row above the slider.
    const int rowY = mPalette->buttonForAction(backgroundActions().at(0))->y();
    for (QAction *action : backgroundActions())
        QCOMPARE(mPalette->buttonForAction(action)->y(), rowY);
    mPalette->show();
    // The icons are 128 high, so a slider more than 100 below the top of the row cannot stand
    // beside the buttons.
    QVERIFY(slider->y() > rowY + 100);
}

void tst_OvBackgroundPalette::showingReadsThePageAndWritesNothing()
{
    mPalette->show();
    // The value comes from the page (40), not from the setting (32), and moving the slider there
    // must not count as an edit by the user.
    QCOMPARE(mPalette->slider()->value(), 40);
    QCOMPARE(mPage->backgroundGridSize(), 40);
    QVERIFY(!mPage->isModified());
    QCOMPARE(OvSettings::gridSpacing, 32);
}

void tst_OvBackgroundPalette::movingTheSliderSetsPageAndNewPages()
{
    mPalette->show();
    QSlider *slider = mPalette->slider();
    // The keys step by two; dragging reaches every value.
    slider->setFocus();
    // One key press is one single step of two, from 40 to 42.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 42);
    QCOMPARE(mPage->backgroundGridSize(), 42);
    // An odd value, which key steps from 40 would pass over. It reaches the page and the setting
    // at once because the slider has tracking on.
    slider->setSliderPosition(41);
    QCOMPARE(mPage->backgroundGridSize(), 41);
    QCOMPARE(OvSettings::gridSpacing, 41);
    QVERIFY(mPage->isModified());
    // A page made now takes the new spacing; the palette stays open.
    OvGraphicsScene newPage(nullptr);
    QCOMPARE(newPage.backgroundGridSize(), 41);
    QVERIFY(mPalette->isVisible());
}

void tst_OvBackgroundPalette::spacingOutsideTheRangeIsWrittenOnLaterShowsOnly()
{
    mPage->setBackgroundGridSize(120);
    mPage->setModified(false);
    mPalette->show();
    // The slider stops at its maximum of 96, yet on this first show the page keeps 120 and the
    // setting keeps 32.
    QCOMPARE(mPalette->slider()->value(), 96);
    QCOMPARE(mPage->backgroundGridSize(), 120);
    QCOMPARE(OvSettings::gridSpacing, 32);
    mPalette->hide();

    // Shown again on a page below the range, the slider's move is written back.
    OvGraphicsScene small(nullptr);
    small.setBackgroundGridSize(8);
    mEnvironment->board.scene = &small;
    // The slider still stands at 96 and the page asks for 8, so it moves to its minimum of 12.
    // This time the move is written to both the page and the setting.
    mPalette->show();
    QCOMPARE(mPalette->slider()->value(), 12);
    QCOMPARE(small.backgroundGridSize(), 12);
    QCOMPARE(OvSettings::gridSpacing, 12);
    // The small page is a local, so the board must point back at the longer-lived page before the
    // test returns.
    mEnvironment->board.scene = mPage.get();
}

void tst_OvBackgroundPalette::resetGivesTheStandardSpacingAndCloses()
{
    mPalette->show();
    QTest::mouseClick(mPalette->buttons().at(0), Qt::LeftButton);
    // The standard spacing of 24 differs from both the page's 40 and the setting's 32, so neither
    // can be mistaken for it.
    QCOMPARE(mPalette->slider()->value(), 24);
    QCOMPARE(mPage->backgroundGridSize(), 24);
    QCOMPARE(OvSettings::gridSpacing, 24);
    QVERIFY(!mPalette->isVisible());
}

void tst_OvBackgroundPalette::backgroundButtonCloses()
{
    mPalette->show();
    QSignalSpy triggered(mWindow->actionCrossedDarkBackground, &QAction::triggered);
    QTest::mouseClick(mPalette->buttonForAction(mWindow->actionCrossedDarkBackground), Qt::LeftButton);
    QCOMPARE(triggered.count(), 1);
    QVERIFY(!mPalette->isVisible());
    // Choosing a background closes the palette but leaves the spacing as it was.
    QCOMPARE(mPage->backgroundGridSize(), 40);
}

QTEST_MAIN(tst_OvBackgroundPalette)
#include "tst_OvBackgroundPalette.moc"
