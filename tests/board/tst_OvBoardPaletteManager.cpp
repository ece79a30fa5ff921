/*
 * Runs a real board and checks its palettes, docks and keyboard by pressing buttons, triggering
 * actions and calling the manager's slots, then reading back visibility, parents, places and
 * settings. QTest calls init() before each case and cleanup() after it, so a case starts with a
 * newly built board showing page 0. The settings, the split mode and the keyboard layouts outlive
 * that board, which is why those two methods put them back. Expected places are worked out here
 * from the screen size and compared with where the manager put the palettes. Visibility checks
 * depend on the window being shown first, since a child of a hidden window is never visible.
 */
#include "BoardFixture.h"
#include "BoardViewInput.h"

#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvStylusTool.h"
#include "desktop/OvDesktopAnnotationController.h"
#include "keyboard/OvKeyboardPalette.h"
#include "palettes/OvCachePropertiesWidget.h"
#include "palettes/OvDockDownloadWidget.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvBackgroundPalette.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvAbstractSubPalette.h"
#include "palettes/OvDrawingPalette.h"
#include "palettes/OvDrawingPolygonPalette.h"
#include "palettes/OvPresentationPalette.h"
#include "library/OvFeaturesWidget.h"
#include "palettes/OvStylusPalette.h"
#include "palettes/OvZoomPalette.h"
#include "teacherguide/OvDockResourcesWidget.h"
#include "teacherguide/OvDockTeacherGuideWidget.h"
#include "palettes/OvPageNavigationWidget.h"

#include <QAction>
#include <QPushButton>
#include <QGuiApplication>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The palettes of the board the application makes: which exist and show
// after start-up, the long presses of the toolbar buttons, the places of
// the split users' palettes and what the modes show and hide.
class tst_OvBoardPaletteManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<BoardFixture> mBoard;

    OvBoardPaletteManager *manager() const { return mBoard->board.paletteManager(); }
    // The full geometry of the primary screen, not the part left free by task bars. The places
    // expected below are computed in these coordinates, while the limits they are tested against
    // come from the board widget.
    static QSize screen() { return QGuiApplication::primaryScreen()->geometry().size(); }
    // Switches the running board to the given number of users, which must be 1 to 4 because it
    // indexes the table by users - 1: 3 picks switches[2], changeToSplit3. The controller must
    // still exist, so this cannot be called after mBoard is reset.
    void switchTo(int users)
    {
        // Registered before the switch, because QTest matches messages as they are printed. It is
        // also a check: an ignored message that never arrives fails the case, so the controller
        // has to log this exact text with the right number.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("zmiana na tryb %1-osobowy").arg(users)));
        void (OvApplicationController::*const switches[])() = {
            &OvApplicationController::changeToSplit1, &OvApplicationController::changeToSplit2,
            &OvApplicationController::changeToSplit3, &OvApplicationController::changeToSplit4};
        (mBoard->controller->*switches[users - 1])();
    }

private slots:
    void initTestCase()
    {
        // Test mode must be on before the settings are initialised, so that any location they take
        // from QStandardPaths is a test directory and not the user's own.
        QStandardPaths::setTestModeEnabled(true);
        OvSettings::settings()->init();
    }

    void init()
    {
        // Both orientations are set before the board is built, so its palettes are made with the
        // stylus palette across and the drawing palette upright, whatever the last case left in
        // the shared settings.
        OvSettings::settings()->appToolBarOrientationVertical->set(false);
        OvSettings::settings()->appDrawingPaletteOrientationHorizontal->set(false);
        mBoard = std::make_unique<BoardFixture>();
        // Two pages are enough for the cases: they use page 0, the title page, and page 1 as an
        // ordinary one.
        mBoard->showNewDocument(2);
        mBoard->window.show();
        // Waits for the window system to show the window. Without it the isVisible() checks could
        // run too early and mouse clicks could miss their buttons.
        QVERIFY(QTest::qWaitForWindowExposed(&mBoard->window));
    }

    void cleanup()
    {
        // The split mode is static and would carry over to the next board. Going back to one user
        // needs the controller, so it comes before the reset; it also runs when a case stopped at
        // a failed check in the middle of a split.
        if (OvApplicationController::splitMode > 0)
            switchTo(1);
        mBoard.reset();
        // Comes after the board is gone, so no keyboard palette is left using the layouts. It also
        // lets the next board start without a keyboard, which withoutLayoutsThereIsNoKeyboard()
        // relies on.
        OvPlatformUtils::destroyKeyboardLayouts();
    }

    // The palettes tested here already exist after start-up even though they are hidden. The
    // checks therefore ask for a non-null pointer as well as for isHidden(), so a palette that was
    // never made does not pass as a hidden one.
    void afterStartUpOnlyUserZerosStylusPaletteShows()
    {
        QCOMPARE(OvBoardPaletteManager::userCount(), 1);
        OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(0);
        QVERIFY(stylus && stylus->isVisible());
        QCOMPARE(stylus->objectName(), QStringLiteral("StylusPalette"));
        QCOMPARE(manager()->drawingPalettes().size(), 1);
        QVERIFY(manager()->drawingPalette()->isHidden());
        // The casts give the list one element type; the getters return different palette classes,
        // from which the initializer list could not be deduced.
        for (QWidget *palette : {static_cast<QWidget *>(manager()->backgroundPalette()),
                                 static_cast<QWidget *>(manager()->addItemPalette()),
                                 static_cast<QWidget *>(manager()->erasePalette()),
                                 static_cast<QWidget *>(manager()->pagePalette()),
                                 static_cast<QWidget *>(manager()->imageBackgroundPalette())})
            QVERIFY(palette && palette->isHidden());
        QCOMPARE(manager()->erasePalette()->actions().size(), 4);
        QCOMPARE(manager()->imageBackgroundPalette()->actions().size(), 5);
        // The downloads page is made with the board but is no tab of the right dock until
        // showDownloadsTab() is called.
        QVERIFY(!manager()->rightPalette()->tabWidgets().contains(manager()->downloadsPage()));
    }

    // Follows the left dock's tabs while the active page changes. The lists are compared whole, so
    // the order of the tabs counts too: 0 is the page strip, 1 the guide and 2 the resources, the
    // last one being present on page 1 but not on page 0.
    void theLeftDockOffersTheGuideAfterThePageStrip()
    {
        OvDockPalette *left = manager()->leftPalette();
        OvDockPaletteWidget *strip = manager()->pageNavigationWidget();
        OvDockPaletteWidget *guide = manager()->teacherGuidePage();
        OvDockPaletteWidget *resources = manager()->resourcesPage();
        // The title page: the page strip, shown, and the guide; no resources.
        QCOMPARE(left->tabWidgets(), (QList<OvDockPaletteWidget *>{strip, guide}));
        QCOMPARE(left->currentTabIndex(), 0);
        // A lesson page offers the resources too; the page strip stays shown.
        OvDocumentProxy *document = mBoard->board.selectedDocument();
        mBoard->board.activateDocumentScene(document, 1, false, false);
        QCOMPARE(left->tabWidgets(), (QList<OvDockPaletteWidget *>{strip, guide, resources}));
        QCOMPARE(left->currentTabIndex(), 0);
        // The resources shown, then the title page: back on the page strip.
        left->showTabWidget(2);
        // Tab 2 is the current one when page 0 takes the resources away. With two tabs left index
        // 2 no longer exists, so the dock has to choose another, and it must be 0, not the
        // neighbouring 1.
        mBoard->board.activateDocumentScene(document, 0, false, false);
        QCOMPARE(left->tabWidgets(), (QList<OvDockPaletteWidget *>{strip, guide}));
        QCOMPARE(left->currentTabIndex(), 0);
        // The guide stays shown from page to page.
        left->showTabWidget(1);
        mBoard->board.activateDocumentScene(document, 1, false, false);
        // Index 1 is the guide in both lists, with or without the resources, so a page change has
        // no reason to move away from it.
        QCOMPARE(left->currentTabIndex(), 1);
    }

    void theToolbarButtonsOpenTheirPalettes()
    {
        OvMainWindow &w = mBoard->window;
        w.boardDrawingButton->setChecked(true);
        QVERIFY(manager()->drawingPalette()->isVisible());
        // The erase button is checked just to see it released again: checking the backgrounds
        // button next must uncheck it, as the two are not down together.
        w.boardEraseButton->setChecked(true);
        w.boardBackgroundsButton->setChecked(true);
        QVERIFY(manager()->backgroundPalette()->isVisible());
        QVERIFY(!w.boardEraseButton->isChecked());
        // Checked first so that the following setChecked(false) is a real change. A button that is
        // already unchecked emits no toggled signal, and the palette would not be told to hide.
        w.boardStylusButton->setChecked(true);
        w.boardStylusButton->setChecked(false);
        QVERIFY(OvBoardPaletteManager::stylusPalette(0)->isHidden());
    }

    void aShortPressOnPagesAddsAPageALongOneOpensThePalette()
    {
        // The spy counts how often the new-page action fires, which is how a short press shows
        // itself. It must stay at 1 through the long press that follows.
        QSignalSpy newPage(mBoard->window.actionNewPage, &QAction::triggered);
        manager()->pagePaletteButtonPressed();
        // Released straight after the press, with no return to the event loop between them, so the
        // long-press timer has no chance to run out and the press counts as short.
        manager()->pagePaletteButtonReleased();
        QCOMPARE(newPage.count(), 1);

        manager()->pagePaletteButtonPressed();
        // QTRY_VERIFY keeps the event loop running while it waits, which is what lets the timer
        // fire. The button is still down at this point: the palette opens when the time is up, not
        // on release.
        QTRY_VERIFY_WITH_TIMEOUT(manager()->pagePalette()->isVisible(), 2000);
        // Letting go after the palette opened must neither add a page nor close the palette.
        manager()->pagePaletteButtonReleased();
        QCOMPARE(newPage.count(), 1);
        QVERIFY(manager()->pagePalette()->isVisible());
    }

    void theTitlePageCannotBeDuplicated()
    {
        OvSettings::settings()->dockPaletteTeacherGuideActivatePageZero->set(true);
        // Held until the timer ends the press.
        const auto longPress = [this]() {
            manager()->pagePaletteButtonPressed();
            // qWait processes events for 200 ms more than the long-press limit, so the timer has
            // certainly had its turn before the release and the actions returned are those of the
            // opened palette.
            QTest::qWait(OvBoardPaletteManager::longPressMs + 200);
            manager()->pagePaletteButtonReleased();
            return manager()->pagePalette()->actions();
        };
        QCOMPARE(mBoard->board.activeSceneIndex(), 0);
        QCOMPARE(longPress(), (QList<QAction *>{mBoard->window.actionNewPage, mBoard->window.actionImportPage}));
        QVERIFY(manager()->pagePalette()->isVisible());
        mBoard->board.nextScene();
        // On page 1 the duplicate action appears between the other two. The list is built anew for
        // the active page at the press, so the one left from page 0 must not be reused.
        QCOMPARE(longPress(), (QList<QAction *>{mBoard->window.actionNewPage, mBoard->window.actionDuplicatePage,
                                                mBoard->window.actionImportPage}));
    }

    // Two presses in a row, each needing its own timer. The 600 ms waits do their work while
    // longPressMs lies between 600 and 1200: the first press is then short, and a timer left over
    // from it would run out during the second wait.
    void anEarlierPressesTimerEndsNoLaterPress()
    {
        QSignalSpy clear(mBoard->window.actionClearPage, &QAction::triggered);
        manager()->erasePaletteButtonPressed();
        QTest::qWait(600);
        manager()->erasePaletteButtonReleased();
        QCOMPARE(clear.count(), 1);
        // Pressed again 600 ms into the first timer: still down when that
        // timer would have run out, and long when it is let go.
        manager()->erasePaletteButtonPressed();
        QTest::qWait(600);
        // The second press is 600 ms old here, while 1200 ms have passed since the first one. A
        // palette that is open now would have been opened by the first press's timer.
        QVERIFY(manager()->erasePalette()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(manager()->erasePalette()->isVisible(), 2000);
        manager()->erasePaletteButtonReleased();
        // The second press ended as a long one, so the clear action has still fired just once, for
        // the first press.
        QCOMPARE(clear.count(), 1);
    }

    // Gives eight rows, one to four users with the drawing palette upright and then across. QTest
    // pairs this method with the case of the same name by the _data ending and calls init() and
    // cleanup() around each row.
    void splitUsersGetTheirColumns_data()
    {
        QTest::addColumn<int>("users");
        QTest::addColumn<bool>("horizontalDrawing");
        for (bool horizontal : {false, true}) {
            const char *drawing = horizontal ? "horizontal drawing" : "vertical drawing";
            QTest::addRow("one, %s", drawing) << 1 << horizontal;
            QTest::addRow("two, %s", drawing) << 2 << horizontal;
            QTest::addRow("three, %s", drawing) << 3 << horizontal;
            QTest::addRow("four, %s", drawing) << 4 << horizontal;
        }
    }
    void splitUsersGetTheirColumns()
    {
        QFETCH(int, users);
        QFETCH(bool, horizontalDrawing);
        // The board is already running, so this rebuilds the drawing palettes at once. The switch
        // that follows then places palettes of the wanted orientation.
        OvSettings::settings()->appDrawingPaletteOrientationHorizontal->set(horizontalDrawing);
        if (users > 1)
            switchTo(users);
        else
            // The fixture shows the docks after the board's first layout.
            manager()->placeUserPalettes(0);
        QCOMPARE(OvBoardPaletteManager::userCount(), users);
        QCOMPARE(manager()->drawingPalettes().size(), users);
        const int W = screen().width();
        const int H = screen().height();
        // The palettes are children of the board widget, so their geometry is in its coordinates.
        // This rectangle is the limit they must stay in, which may be smaller than the screen that
        // W and H come from.
        const QRect board = manager()->drawingPalette()->parentWidget()->rect();
        // Each palette stands at its place in its user's column, unless that
        // place would cover a dock or a palette placed before it, or leave
        // the column or the board; it stays in the column all the same.
        QList<QRect> taken = manager()->dockAreas();
        // A hidden zoom palette takes no room, so it counts as an obstacle just while it shows.
        if (manager()->zoomPalette()->isVisible())
            taken << manager()->zoomPalette()->geometry();
        // One rectangle for each user, in the order of the user numbers, so columns.at(user)
        // belongs to stylusPalette(user) and drawingPalettes().at(user).
        const QList<QRect> columns = OvUserPaletteLayout::columns(board, W, users);
        int user = 0;
        // Checks one palette and then adds it to the taken areas, so the order of the calls
        // matters: a later palette gives way to an earlier one. The user is captured by reference
        // and must be set before each call. A failed check returns from this lambda, not from the
        // case, so the remaining palettes are still looked at.
        const auto placed = [&](OvActionPalette *palette, const QPoint &column, Qt::Orientation orientation) {
            const QRect wanted(column, palette->size());
            const QRect area = columns.at(user) & board;
            bool free = area.contains(wanted);
            for (const QRect &other : qAsConst(taken))
                free = free && !other.intersects(wanted);
            // One user's palettes keep their own places on the board; a
            // palette turned across for room has a place of its own, and a
            // stylus palette may go to the column's foot or head to leave
            // its drawing palette room.
            if (free && users > 1 && palette->orientation() == orientation)
                QCOMPARE(palette->x(), column.x());
            // These two checks hold whether or not the wanted place was free: the palette lies
            // wholly in its user's part of the board and covers nothing placed before it. For one
            // user they are the whole test, since the x comparison above is skipped.
            QVERIFY2(area.contains(palette->geometry()), qPrintable(palette->objectName()));
            for (const QRect &other : qAsConst(taken))
                QVERIFY2(!other.intersects(palette->geometry()), qPrintable(palette->objectName()));
            taken << palette->geometry();
        };
        for (int k = 0; k < users; ++k) {
            OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(k);
            QVERIFY(stylus);
            const int w = stylus->width();
            QPoint expected;
            // Centres each stylus palette in its user's share of the width. With W = 1920, four
            // users get centres at 240, 720, 1200 and 1680, three at 320, 960 and 1600, and two at
            // 480 and 1440; half the palette's width is then taken off to get its left edge. Three
            // and four users have theirs at the top, fewer at 200 above the bottom.
            if (users == 4)
                expected = QPoint((W / 8) * (2 * k + 1) - w / 2, 0);
            else if (users == 3)
                expected = QPoint(QList<int>{W / 6, W / 2, (W / 6) * 5}.at(k) - w / 2, 0);
            else
                expected = QPoint(int(W * (k == 0 ? 0.25 : 0.75) - w / 2), H - 200);
            // Read by the lambda through its reference, so it must name this palette's owner
            // before the call.
            user = k;
            placed(stylus, expected, Qt::Horizontal);
            // Each user starts with the pen.
            QCOMPARE(OvDrawingController::drawingController(k)->stylusTool(), 0);
        }
        // A second loop, run after the stylus palettes of all users are in the taken list, so a
        // drawing palette is measured against every stylus palette and not just its own user's.
        for (int k = 0; k < users; ++k) {
            OvDrawingPalette *drawing = manager()->drawingPalettes().at(k);
            QCOMPARE(drawing->user(), k);
            QPoint expected;
            if (horizontalDrawing) {
                // Beside the horizontal stylus palettes, in the same columns.
                const int sy = OvBoardPaletteManager::stylusPalette(0)->height();
                // The centres are the same as for the stylus palettes, but the width is the
                // drawing palette's own. Vertically it keeps clear by one stylus palette's height:
                // just below it when that stands at the top, just above it when its top is at H -
                // 200.
                const int w = drawing->width();
                const int x = users == 4   ? (W / 8) * (2 * k + 1) - w / 2
                              : users == 3 ? QList<int>{W / 6, W / 2, (W / 6) * 5}.at(k) - w / 2
                                           : int(W * (k == 0 ? 0.25 : 0.75) - w / 2);
                expected = QPoint(x, users >= 3 ? sy : H - sy - 200);
            } else {
                // Upright at the left edge of each user's column (the right
                // edge of the second of two), halfway down.
                const int dw = drawing->width();
                // With W = 1920 the left edges for four users are 0, 480, 960 and 1440.
                const int xs4[] = {0, int(W * 0.25), int(W * 0.5), int(W * 0.75)};
                const int xs3[] = {0, int(W * 0.33), int(W * 0.66)};
                const int x = users == 4 ? xs4[k] : users == 3 ? xs3[k] : (k == 0 ? 0 : W - dw);
                // The height of user 0's palette centres the others too. The y is not compared
                // itself; it decides whether the wanted rectangle is free, and so whether x has to
                // match.
                expected = QPoint(x, H / 2 - manager()->drawingPalette()->height() / 2);
            }
            user = k;
            placed(drawing, expected, horizontalDrawing ? Qt::Horizontal : Qt::Vertical);
        }
    }

    // Tells a dock folded by the manager for lack of room from one folded by the user. The first
    // must show in the width alone and leave both settings untouched, or the dock would stay
    // folded after the split is over.
    void aDockFoldedForTheUsersKeepsWhatTheUserChose()
    {
        // Four users leave the last column no room beside the library the
        // user made wide.
        OvDockPalette *library = manager()->rightPalette();
        OvSetting *folded = OvSettings::settings()->boardRightLibPaletteBoardModeIsCollapsed;
        OvSetting *chosenWidth = OvSettings::settings()->boardRightLibPaletteBoardModeWidth;
        // Kept to be put back at the end, because the resize below changes a setting that outlives
        // this board.
        const QVariant firstWidth = chosenWidth->get();
        QVERIFY(library->isVisible());
        const int width = 400;
        library->resize(width, library->height());
        QCOMPARE(folded->get().toBool(), false);
        switchTo(4);
        // The library is folded to width 0, yet the settings still say not collapsed and 400 wide.
        // That stored width is what toggleCollapseExpand() goes back to.
        QCOMPARE(library->width(), 0);
        QCOMPARE(folded->get().toBool(), false);
        QCOMPARE(chosenWidth->get().toInt(), width);
        // Its tab opens it again as wide as it was.
        library->toggleCollapseExpand();
        QCOMPARE(library->width(), width);
        chosenWidth->set(firstWidth);
    }

    // Changes the orientation while two users are at work. The palettes are fetched from the
    // manager again after each change, since a pointer taken before it may belong to a palette
    // that has been replaced.
    void theDrawingPaletteOrientationSettingRebuildsThem()
    {
        switchTo(2);
        mBoard->window.boardDrawingButton->setChecked(true);
        OvSettings::settings()->appDrawingPaletteOrientationHorizontal->set(true);
        QCOMPARE(manager()->drawingPalettes().size(), 2);
        OvDrawingPalette *second = manager()->drawingPalettes().at(1);
        // Across, unless the user's column is too narrow for it so.
        QVERIFY(second->orientation() == Qt::Horizontal || second->height() > screen().width() / 2);
        QCOMPARE(second->user(), 1);
        // Shown as the users' buttons say: user 0's is checked, user 1's not.
        QVERIFY(manager()->drawingPalette()->isVisible());
        QVERIFY(second->isHidden());
        OvSettings::settings()->appDrawingPaletteOrientationHorizontal->set(false);
        QCOMPARE(manager()->drawingPalettes().at(1)->orientation(), Qt::Vertical);
    }

    void backFromFourUsersToOne()
    {
        switchTo(4);
        switchTo(1);
        QCOMPARE(OvBoardPaletteManager::userCount(), 1);
        QCOMPARE(manager()->drawingPalettes().size(), 1);
        OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(0);
        QVERIFY(stylus->actions().first()->isChecked());
        // A single user's stylus palette is centred on the screen with its top 150 above the
        // bottom. With W = 1920 and a palette 300 wide, x is 960 - 150 = 810. Coming back from the
        // split must restore this place, not leave the palette in a column.
        QCOMPARE(stylus->pos(), QPoint(int(screen().width() * 0.5 - stylus->width() / 2), screen().height() - 150));
    }

    void anOrientationSettingRebuildsTheStylusPalettes()
    {
        switchTo(3);
        OvSettings::settings()->appToolBarOrientationVertical->set(true);
        QCOMPARE(OvBoardPaletteManager::userCount(), 3);
        const int W = screen().width();
        // A third and two thirds across, within the users' columns.
        const int xs[] = {0, qMax(int(W * 0.33), W / 3), qMax(int(W * 0.66), 2 * (W / 3))};
        for (int k = 0; k < 3; ++k) {
            OvStylusPalette *stylus = OvBoardPaletteManager::stylusPalette(k);
            QCOMPARE(stylus->orientation(), Qt::Vertical);
            QCOMPARE(stylus->x(), xs[k]);
        }
        // Changes the orientation back while the three users are still there. init() sets it as
        // well, so a failure further up does not reach the next case.
        OvSettings::settings()->appToolBarOrientationVertical->set(false);
    }

    void presentationHidesTheDocksAndPalettes()
    {
        // Opens the drawing palette first, so that hiding it in presentation and showing it again
        // afterwards are both real changes that the checks can see.
        mBoard->window.boardDrawingButton->setChecked(true);
        const bool leftShown = manager()->leftPalette()->isVisible();
        manager()->changeMode(eOvDockPaletteWidget_WebMode);
        // Web mode must leave the left dock as it was, shown or hidden, so the state is compared
        // with the one noted before and not with a fixed value.
        QCOMPARE(manager()->leftPalette()->isVisible(), leftShown);

        QSignalSpy presentation(manager(), &OvBoardPaletteManager::setpresentationTool);
        manager()->changeMode(eOvDockPaletteWidget_PresentationMode);
        QCOMPARE(presentation.count(), 1);
        QVERIFY(manager()->leftPalette()->isHidden());
        QVERIFY(manager()->rightPalette()->isHidden());
        QVERIFY(manager()->drawingPalette()->isHidden());
        QVERIFY(OvBoardPaletteManager::stylusPalette(0)->isHidden());
        QCOMPARE(mBoard->window.actionSelector->text(), QStringLiteral("Play"));

        manager()->changeMode(eOvDockPaletteWidget_BoardMode);
        manager()->goToOlvane(false);
        QCOMPARE(mBoard->window.actionSelector->text(), QStringLiteral("Select"));
        // The drawing button stayed checked throughout, and the palette comes back on account of
        // it.
        QVERIFY(manager()->drawingPalette()->isVisible());
    }

    void presentationHasOnePaletteThatDrivesTheBoard()
    {
        // As the application wires the modes.
        connect(mBoard->controller, &OvApplicationController::mainModeChanged, manager(),
                &OvBoardPaletteManager::slot_changeMainMode);
        connect(mBoard->window.boardBoardAction, &QAction::triggered, mBoard->controller,
                &OvApplicationController::showBoard);
        // From here on the controller's mode change reaches slot_changeMainMode() through the
        // connection above, and that makes the presentation palette. The connections must be in
        // place before this call, or the manager would hear nothing of it.
        mBoard->controller->showPresentation();
        OvPresentationPalette *palette = manager()->presentationPalette();
        QVERIFY(palette && palette->isVisible());
        QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
        // Entered again without leaving: the same one.
        manager()->changeMode(eOvDockPaletteWidget_PresentationMode);
        QCOMPARE(manager()->presentationPalette(), palette);
        // Searches the widget tree as well, because comparing the manager's pointer alone would
        // miss a second palette left behind under the board.
        QCOMPARE(mBoard->board.controlContainer()->findChildren<OvPresentationPalette *>().size(), 1);

        palette->markerAction()->trigger();
        QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Marker));
        palette->pointerAction()->trigger();
        QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Pointer));
        QCOMPARE(mBoard->board.activeSceneIndex(), 0);
        palette->nextPageAction()->trigger();
        QCOMPARE(mBoard->board.activeSceneIndex(), 1);
        palette->previousPageAction()->trigger();
        QCOMPARE(mBoard->board.activeSceneIndex(), 0);

        // Its way back to the board lets it go.
        QPointer<OvPresentationPalette> gone(palette);
        // The button triggers boardBoardAction, the controller shows the board, and its mode
        // signal brings the manager back to board mode. The palette is thus let go from inside its
        // own button's signal.
        palette->boardAction()->trigger();
        QCOMPARE(mBoard->controller->mainMode(), OvApplicationController::Board);
        QVERIFY(!manager()->presentationPalette());
        // The manager's pointer is cleared at once, but the object itself may go later, when the
        // event loop handles a deferred delete. QPointer turns null when that happens, so the
        // check waits for it.
        QTRY_VERIFY(!gone);
        QCOMPARE(mBoard->window.actionSelector->text(), QStringLiteral("Select"));
        QVERIFY(OvBoardPaletteManager::stylusPalette(0)->isVisible());
    }

    void theLibraryHasItsTabWhereTheModeShowsIt()
    {
        OvDockPalette *right = manager()->rightPalette();
        QVERIFY(right->tabWidgets().contains(manager()->featuresWidget()));
        QVERIFY(right->isVisible());
        QCOMPARE(manager()->featuresWidget()->name(), QStringLiteral("FeaturesWidget"));
        QCOMPARE(manager()->featuresWidget()->objectName(), QStringLiteral("OvFeaturesWidget"));
        QVERIFY(!manager()->featuresWidget()->iconToRight().isNull());
        QVERIFY(!manager()->featuresWidget()->iconToLeft().isNull());

        // Web mode without a browser window: the dock stays on the board,
        // hidden, never a window of its own.
        manager()->changeMode(eOvDockPaletteWidget_WebMode);
        QVERIFY(right->isHidden());
        // A widget without a parent becomes a window of its own, so the dock has to keep its
        // parent even while it is hidden.
        QVERIFY(!right->isWindow());
        QCOMPARE(right->parentWidget(), mBoard->board.controlContainer());

        manager()->changeMode(eOvDockPaletteWidget_PresentationMode);
        QVERIFY(!right->tabWidgets().contains(manager()->featuresWidget()));
        // Here goToOlvane(false) comes before the change to board mode, while
        // presentationHidesTheDocksAndPalettes() calls them the other way round. Both orders have
        // to bring the board back.
        manager()->goToOlvane(false);
        manager()->changeMode(eOvDockPaletteWidget_BoardMode);
        QVERIFY(right->tabWidgets().contains(manager()->featuresWidget()));
        QVERIFY(right->isVisible());
    }

    void theModesShowAndHideTheDocks()
    {
        OvDockPalette *left = manager()->leftPalette();
        OvDockPalette *right = manager()->rightPalette();
        QWidget *board = mBoard->board.controlContainer();
        manager()->changeMode(eOvDockPaletteWidget_BoardMode);
        QVERIFY(left->isVisible() && right->isVisible());

        // Tutorial and editor leave every palette as it is.
        for (auto mode : {OvApplicationController::Tutorial, OvApplicationController::PelorinEditor}) {
            // Neither mode changes currentMode(), which stays at board mode, so the manager has
            // nothing to restore afterwards. The keyboard is the exception: it is hidden for the
            // tutorial.
            manager()->slot_changeMainMode(mode);
            QCOMPARE(manager()->currentMode(), eOvDockPaletteWidget_BoardMode);
            QVERIFY(left->isVisible() && right->isVisible());
            QVERIFY(OvBoardPaletteManager::stylusPalette(0)->isVisible());
        }

        // Documents mode takes both docks off the board and leaves them hidden.
        manager()->slot_changeMainMode(OvApplicationController::Document);
        QVERIFY(left->isHidden() && right->isHidden());
        // Being hidden is not enough here: the docks must also have left the board widget, so the
        // return to board mode has to give them their parent back before it shows them.
        QVERIFY(left->parentWidget() != board && right->parentWidget() != board);

        // Back on the board both docks are there again, the library's tab with them.
        manager()->slot_changeMainMode(OvApplicationController::Board);
        QCOMPARE(left->parentWidget(), board);
        QCOMPARE(right->parentWidget(), board);
        QVERIFY(left->isVisible() && right->isVisible());
        QVERIFY(right->tabWidgets().contains(manager()->featuresWidget()));
        QVERIFY(!right->tabWidgets().contains(manager()->cachePropertiesWidget()));
    }

    // What the user chose stays when a page is added or a background chosen:
    // the pen's colour and the tool.
    void aNewPageOrABackgroundKeepsTheColourAndTool()
    {
        OvDrawingController *tools = OvDrawingController::drawingController(0);
        // By way of the marker, so that choosing the pen next is a real change of tool although
        // the board starts with the pen.
        tools->setStylusTool(OvStylusTool::Marker);
        tools->setStylusTool(OvStylusTool::Pen);
        mBoard->window.actionColor2->trigger();
        QCOMPARE(OvSettings::settings()->penColorIndex(), 2);
        // A tool other than the pen, so that a new page or a background that resets the tool would
        // be noticed below.
        tools->setStylusTool(OvStylusTool::Selector);
        const int pages = mBoard->board.selectedDocument()->pageCount();
        mBoard->window.actionNewPage->trigger();
        QCOMPARE(mBoard->board.selectedDocument()->pageCount(), pages + 1);
        QCOMPARE(OvSettings::settings()->penColorIndex(), 2);
        QCOMPARE(tools->stylusTool(), int(OvStylusTool::Selector));

        mBoard->window.boardBackgroundsButton->click();
        QAbstractButton *crossed =
            manager()->backgroundPalette()->buttonForAction(mBoard->window.actionCrossedDarkBackground);
        QVERIFY(crossed && crossed->isVisible());
        // A real mouse click on the button and not a triggered action, so the palette's own
        // handling of the choice, which closes it, is part of the check.
        QTest::mouseClick(crossed, Qt::LeftButton);
        QVERIFY(mBoard->board.activeScene()->isDarkBackground());
        QCOMPARE(tools->stylusTool(), int(OvStylusTool::Selector));
        QCOMPARE(OvSettings::settings()->penColorIndex(), 2);
        // The palette closed with the choice, and one click opens it again;
        // so it does after the grid size's reset.
        QVERIFY(!manager()->backgroundPalette()->isVisible());
        // The button must have been released when the palette closed. Had it stayed checked, this
        // click would just uncheck it and a second one would be needed to open the palette.
        mBoard->window.boardBackgroundsButton->click();
        QVERIFY(manager()->backgroundPalette()->isVisible());
        QAbstractButton *reset = nullptr;
        // The reset button is found through its default action among the palette's child buttons.
        // The action pointer identifies it whatever its place or text.
        for (QToolButton *button : manager()->backgroundPalette()->findChildren<QToolButton *>()) {
            if (button->defaultAction() == mBoard->window.actionDefaultGridSize)
                reset = button;
        }
        QVERIFY(reset);
        QTest::mouseClick(reset, Qt::LeftButton);
        QVERIFY(!manager()->backgroundPalette()->isVisible());
        mBoard->window.boardBackgroundsButton->click();
        QVERIFY(manager()->backgroundPalette()->isVisible());
        // The next cases start on a plain light page again.
        QTest::mouseClick(manager()->backgroundPalette()->buttonForAction(mBoard->window.actionPlainLightBackground),
                          Qt::LeftButton);
        QVERIFY(!mBoard->board.activeScene()->isDarkBackground());
    }

    // A press on the page closes the open sub-palette, but the polygons' one
    // stays until a choice; a tool change closes any user's.
    void subPalettesCloseOnAPressOnThePageAndATool()
    {
        switchTo(2);
        for (int user : {0, 1}) {
            OvDrawingPalette *drawing = manager()->drawingPalettes().at(user);
            // Shown directly instead of through the users' drawing buttons, as the sub-palette
            // buttons have to be visible to be used.
            drawing->show();
            QAbstractButton *shapesButton = nullptr;
            QAbstractButton *polygonButton = nullptr;
            // Sorts the buttons by the sub-palette behind them: the polygons' one is known by its
            // type, and the first other one stands for the rest. A button may have no sub-palette,
            // hence the null check.
            for (QAbstractButton *button : drawing->subPaletteButtons()) {
                OvAbstractSubPalette *sub = drawing->subPalette(button);
                if (dynamic_cast<OvDrawingPolygonPalette *>(sub))
                    polygonButton = button;
                else if (sub && !shapesButton)
                    shapesButton = button;
            }
            QVERIFY(shapesButton && polygonButton);
            OvBoardView *view = mBoard->board.controlView();
            // A press in the user's own column.
            const QPoint inColumn(view->width() / 4 + user * view->width() / 2, view->height() / 3);

            shapesButton->click();
            OvAbstractSubPalette *shapes = drawing->subPalette(shapesButton);
            QVERIFY(shapes->isVisible());
            BoardViewInput::click(view, inColumn);
            QVERIFY2(!shapes->isVisible(), "a press on the page left the shapes open");

            polygonButton->click();
            OvAbstractSubPalette *polygons = drawing->subPalette(polygonButton);
            QVERIFY(polygons->isVisible());
            BoardViewInput::click(view, inColumn);
            QVERIFY2(polygons->isVisible(), "the polygons closed before a choice");

            // Goes to this user's own controller. The polygons stayed open through the press
            // before it, so it is the change of tool that closes them.
            OvDrawingController::drawingController(user)->setStylusTool(OvStylusTool::Pen);
            QVERIFY2(!polygons->isVisible(), "another tool left the polygons open");
        }
    }

    // changeBackground() reads which background action is checked. With the five others unchecked
    // it has to fall back to plain and light, whatever the state of the plain light action.
    void noBackgroundChoiceMeansPlainLight()
    {
        OvMainWindow &w = mBoard->window;
        for (QAction *action : {w.actionCrossedLightBackground, w.actionRuledLightBackground,
                                w.actionPlainDarkBackground, w.actionCrossedDarkBackground,
                                w.actionRuledDarkBackground})
            action->setChecked(false);
        // Called by hand, because setChecked() emits toggled but not triggered.
        manager()->changeBackground();
        QCOMPARE(mBoard->board.activeScene()->backgroundStyle(), int(OvPageBackground::Plain));
        QVERIFY(!mBoard->board.activeScene()->isDarkBackground());
        w.actionRuledDarkBackground->setChecked(true);
        manager()->changeBackground();
        QCOMPARE(mBoard->board.activeScene()->backgroundStyle(), int(OvPageBackground::Ruled));
        QVERIFY(mBoard->board.activeScene()->isDarkBackground());

        // A click on the palette, and the next page keeps its own.
        manager()->backgroundPalette()->buttonForAction(w.actionCrossedLightBackground)->click();
        QCOMPARE(mBoard->board.activeScene()->backgroundStyle(), int(OvPageBackground::Crossed));
        QVERIFY(!mBoard->board.activeScene()->isDarkBackground());
        // The background belongs to the page: page 1 is still plain after page 0 became crossed,
        // and going back finds page 0 as it was left.
        mBoard->board.nextScene();
        QCOMPARE(mBoard->board.activeScene()->backgroundStyle(), int(OvPageBackground::Plain));
        mBoard->board.previousScene();
        QCOMPARE(mBoard->board.activeScene()->backgroundStyle(), int(OvPageBackground::Crossed));
    }

    void aCapturedPictureGoesToTheLibraryAtItsOwnSize()
    {
        QPixmap picture(400, 300);
        picture.fill(Qt::green);
        // The scale of 0.5 would make a 200 by 150 picture. The file must still have the full 400
        // by 300, so the scale is kept beside the pixmap and not applied to what is saved.
        manager()->addItem(picture, QPointF(0, 0), 0.5, QUrl());
        QVERIFY(manager()->addItemPalette()->isVisible());
        const QDir pictures(OvSettings::userImageDirectory());
        // The directory may already hold pictures from earlier runs, so the names are noted first
        // and the new file is the one name that was not there before.
        const QStringList before = pictures.entryList({QStringLiteral("CapturedImage-*.png")});
        manager()->addItemToLibrary();
        QVERIFY(manager()->addItemPalette()->isHidden());
        const QStringList after = pictures.entryList({QStringLiteral("CapturedImage-*.png")});
        QCOMPARE(after.size(), before.size() + 1);
        QString added;
        for (const QString &name : after)
            if (!before.contains(name))
                added = name;
        // The name carries the day and time as two, two and four digits, a space and three pairs.
        // It uses dashes instead of colons, which some file systems do not allow in names. The
        // anchors make the whole name match, not just a part of it.
        QVERIFY(QRegularExpression(QStringLiteral("^CapturedImage-\\d\\d-\\d\\d-\\d{4} \\d\\d-\\d\\d-\\d\\d\\.png$"))
                    .match(added).hasMatch());
        // The scale that fits it to a page is no part of the picture.
        QCOMPARE(QImage(pictures.filePath(added)).size(), QSize(400, 300));
    }

    void aPictureThatCannotBeReadIsNotImported()
    {
        const QDir pictures(OvSettings::userImageDirectory());
        const QStringList before = pictures.entryList({QStringLiteral("CapturedImage-*.png")});
        // The file does not exist, but the palette opens all the same. The failure comes when the
        // picture is to be stored: then a message is shown, the palette closes and no file is
        // written.
        manager()->addItem(QUrl::fromLocalFile(QDir::temp().filePath(QStringLiteral("no-such-picture.png"))));
        QVERIFY(manager()->addItemPalette()->isVisible());
        manager()->addItemToLibrary();
        QCOMPARE(mBoard->message(), QStringLiteral("Error Adding Image to Library"));
        QVERIFY(manager()->addItemPalette()->isHidden());
        QCOMPARE(pictures.entryList({QStringLiteral("CapturedImage-*.png")}), before);
    }

    // Unchecks and checks each user's button in turn and looks at the others' palettes in between,
    // so a button wired to the wrong user is caught whichever one it is.
    void aSplitUsersStylusButtonShowsAndHidesItsPalette()
    {
        switchTo(3);
        for (int user = 0; user < 3; ++user) {
            QToolButton *button = mBoard->board.userStylusButton(user);
            QVERIFY(button && button->isChecked());
            button->setChecked(false);
            QVERIFY(OvBoardPaletteManager::stylusPalette(user)->isHidden());
            for (int other = 0; other < 3; ++other) {
                if (other != user)
                    QVERIFY(OvBoardPaletteManager::stylusPalette(other)->isVisible());
            }
            button->setChecked(true);
            QVERIFY(OvBoardPaletteManager::stylusPalette(user)->isVisible());
        }
        // Users count from 0, so three users have buttons 0 to 2, and asking for the fourth gives
        // null.
        QVERIFY(!mBoard->board.userStylusButton(3));
    }

    void desktopModeTakesTheDocksOverTheDesktop()
    {
        OvDesktopAnnotationController *desktop = mBoard->controller->desktopAnnotationController();
        QVERIFY(desktop);
        QWidget *layer = desktop->drawingView();
        // The layer must be on the screen before the docks move to it, or they could not be
        // visible there.
        desktop->showWindow();
        // A layer lower than the board: the docks follow it down.
        layer->resize(layer->width(), mBoard->board.controlContainer()->height() - 100);
        QVERIFY(QTest::qWaitForWindowExposed(layer));
        OvDockPalette *right = manager()->rightPalette();
        manager()->slot_changeDesktopMode(true);
        QCOMPARE(right->parentWidget(), layer);
        QVERIFY(right->isVisible());
        // The layer was made 100 lower than the board, so a dock that kept its old height would
        // differ here. After the return it must have the board's height again.
        QCOMPARE(right->height(), layer->height());
        desktop->hideWindow();
        manager()->slot_changeDesktopMode(false);
        QCOMPARE(right->parentWidget(), mBoard->board.controlContainer());
        QCOMPARE(right->height(), mBoard->board.controlContainer()->height());
    }

    void aCapturedPictureOnThePageIsSelected()
    {
        QPixmap picture(40, 30);
        picture.fill(Qt::red);
        // addItem() takes the picture and opens the choice of where it goes;
        // addItemToCurrentPage() then puts it on the active page. The item ends up as the one
        // selected item, with the selector as the tool, so it can be moved straight away.
        manager()->addItem(picture, QPointF(10, 10), 1.0, QUrl(QStringLiteral("http://example.org/a.png")));
        manager()->addItemToCurrentPage();
        const QList<QGraphicsItem *> selected = mBoard->board.activeScene()->selectedItems();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(OvDrawingController::drawingController(0)->stylusTool(), int(OvStylusTool::Selector));
    }

    // No layouts were made before this board was built, so the manager has no keyboard palette.
    // Its action can still be triggered, and both the action and isKeyboardActive() have to cope
    // with the null palette.
    void withoutLayoutsThereIsNoKeyboard()
    {
        QVERIFY(!manager()->keyboardPalette());
        mBoard->window.actionVirtualKeyboard->trigger();
        QVERIFY(!manager()->isKeyboardActive());
    }

    // With its layouts the board makes the one keyboard: its action and
    // the tools switch it on and off, the modes carry it along.
    void theKeyboardFollowsItsActionTheToolsAndTheModes()
    {
        // init() has already built a board without layouts, and the keyboard is made along with
        // the board. So that board goes, the layouts are made, and init() is called again by hand;
        // cleanup() later takes down both.
        mBoard.reset();
        OvPlatformUtils::initializeKeyboardLayouts();
        init();
        OvKeyboardPalette *keyboard = manager()->keyboardPalette();
        QVERIFY(keyboard);
        QWidget *board = mBoard->board.controlContainer();
        QCOMPARE(keyboard->parentWidget(), board);
        QVERIFY(keyboard->isHidden());
        QVERIFY(!manager()->isKeyboardActive());
        // Laid out the first time, the board put it in its middle.
        QVERIFY((keyboard->geometry().center() - board->rect().center()).manhattanLength() <= 2);
        keyboard->move(40, 50);
        board->resize(board->width() - 10, board->height());
        // The board centres the keyboard at its first layout and not again: after the user has
        // moved it, a resize must leave it at 40, 50.
        manager()->containerResized();
        QCOMPARE(keyboard->pos(), QPoint(40, 50));

        QAction *action = mBoard->window.actionVirtualKeyboard;
        OvDrawingController *tools = OvDrawingController::drawingController(0);
        // Starts from the pen, so that the jump to the selector when the keyboard opens can be
        // seen. The pen and an open keyboard do not go together, as the next switch back to it
        // shows.
        tools->setStylusTool(OvStylusTool::Pen);
        action->trigger();
        QVERIFY(keyboard->isVisible());
        QVERIFY(manager()->isKeyboardActive());
        QVERIFY(mBoard->services.isKeyboardActive());
        QCOMPARE(tools->stylusTool(), int(OvStylusTool::Selector));
        // The tools that type keep it; any other switches it off.
        tools->setStylusTool(OvStylusTool::Text);
        QVERIFY(keyboard->isVisible());
        tools->setStylusTool(OvStylusTool::Pen);
        // The action has to be unchecked along with the hiding. Otherwise the next trigger would
        // switch off a keyboard that is already gone instead of opening it.
        QVERIFY(!action->isChecked());
        QVERIFY(keyboard->isHidden());

        // Switched on, it goes along into web mode and desktop mode.
        action->trigger();
        manager()->slot_changeMainMode(OvApplicationController::Internet);
        // In web mode the main window holds the keyboard, and in desktop mode the drawing layer
        // does. The casts give both sides of the comparison the type QWidget *.
        QCOMPARE(keyboard->parentWidget(), static_cast<QWidget *>(&mBoard->window));
        QVERIFY(keyboard->isVisible());
        manager()->slot_changeMainMode(OvApplicationController::Board);
        OvDesktopAnnotationController *desktop = mBoard->controller->desktopAnnotationController();
        desktop->showWindow();
        manager()->slot_changeDesktopMode(true);
        OvBoardView *layer = desktop->drawingView();
        QCOMPARE(keyboard->parentWidget(), static_cast<QWidget *>(layer));
        QVERIFY(keyboard->isVisible());
        // While the mouse uses the keyboard the layer lets go of the input
        // and the focus.
        QEvent enter(QEvent::Enter);
        // sendEvent() delivers at once and needs no real pointer over the keyboard, so its effect
        // on the layer can be checked on the next line.
        QCoreApplication::sendEvent(keyboard, &enter);
        QVERIFY(!layer->isInteractive());
        QVERIFY(layer->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(keyboard, &leave);
        QVERIFY(layer->isInteractive());
        desktop->hideWindow();
        manager()->slot_changeDesktopMode(false);

        // Back on the board it is in the middle of the screen.
        QCOMPARE(keyboard->parentWidget(), board);
        QVERIFY(keyboard->isVisible());
        // Coming back from the desktop centres it on the screen, not on the board as its first
        // layout did, and the place it was moved to is given up.
        QCOMPARE(keyboard->pos(), QPoint(screen().width() / 2 - keyboard->width() / 2,
                                         screen().height() / 2 - keyboard->height() / 2));
        // The tutorial has no keyboard.
        manager()->slot_changeMainMode(OvApplicationController::Tutorial);
        QVERIFY(keyboard->isHidden());
        manager()->slot_changeMainMode(OvApplicationController::Board);
        // The action stayed checked during the tutorial, so the board shows the keyboard again
        // without being asked.
        QVERIFY(keyboard->isVisible());

        // Its close button switches the action off and the board hides it.
        keyboard->findChild<QPushButton *>()->click();
        // The close button goes by way of the action, so the action, the palette and
        // isKeyboardActive() agree afterwards.
        QVERIFY(!action->isChecked());
        QVERIFY(keyboard->isHidden());
        QVERIFY(!manager()->isKeyboardActive());
    }

    // Showing and hiding are each called twice, because several downloads may ask for the tab: the
    // second show must not add another, and the second hide must manage without finding one.
    void theDownloadsTabComesOnce()
    {
        manager()->showDownloadsTab();
        manager()->showDownloadsTab();
        QCOMPARE(manager()->rightPalette()->tabWidgets().count(manager()->downloadsPage()), 1);
        manager()->hideDownloadsTab();
        manager()->hideDownloadsTab();
        QVERIFY(!manager()->rightPalette()->tabWidgets().contains(manager()->downloadsPage()));
    }
};

// Makes the main function that creates the application and runs the cases in the order they are
// declared. The moc file is included below it because the Q_OBJECT class is defined in a source
// file and not in a header.
QTEST_MAIN(tst_OvBoardPaletteManager)
#include "tst_OvBoardPaletteManager.moc"
