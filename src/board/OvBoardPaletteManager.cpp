/*
 * Builds the palettes and docks around the board, ties them to the main window's buttons and
 * actions, and moves them between surfaces as the application changes mode. The constructor builds
 * first and connects second, since the connections need the palettes. Stylus palettes live in the
 * application-wide list OvApplication::stylusPalettes and drawing palettes in mDrawingPalettes; in
 * both the index is the user, so code that adds, removes or rebuilds palettes has to keep the
 * lists in step. A resize or a new orientation leads to placeUserPalettes, which seeks free places
 * and folds docks or turns palettes when room is short.
 */
#include "board/OvBoardPaletteManager.h"

#include "app/OvApplication.h"
#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "desktop/podcast/OvPodcastController.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvBoardServices.h"
#include "board/OvStylusTool.h"
#include "board/OvUserPaletteLayout.h"
#include "desktop/OvDesktopAnnotationController.h"
#include "documents/OvDocumentContainer.h"
#include "documents/OvDocumentController.h"
#include "documents/OvDocumentProxy.h"
#include "keyboard/OvKeyboardPalette.h"
#include "library/OvFeaturesWidget.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPalette.h"
#include "palettes/OvActionPaletteButton.h"
#include "palettes/OvBackgroundPalette.h"
#include "palettes/OvCachePropertiesWidget.h"
#include "palettes/OvCreateLinkPalette.h"
#include "palettes/OvDockDownloadWidget.h"
#include "palettes/OvDockPalette.h"
#include "palettes/OvDrawingPalette.h"
#include "palettes/OvLeftPalette.h"
#include "palettes/OvPageNavigationWidget.h"
#include "palettes/OvPresentationPalette.h"
#include "palettes/OvRightPalette.h"
#include "palettes/OvTabDockPalette.h"
#include "palettes/OvSplitModePalette.h"
#include "palettes/OvStylusPalette.h"
#include "palettes/OvZoomPalette.h"
#include "scene/OvGraphicsPixmapItem.h"
#include "scene/OvGraphicsScene.h"
#include "teacherguide/OvDockResourcesWidget.h"
#include "teacherguide/OvDockTeacherGuideWidget.h"
#include "web/OvWebController.h"

#include <QAbstractButton>
#include <QToolBar>
#include <QAction>
#include <QDateTime>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// The size of the control screen: the second screen while the screens are
// swapped and there is one, else the primary one.
QSize controlScreenSize()
{
    // The count guards screens.at(1): with one screen attached, a swap that is switched on falls
    // back to the primary screen. With no screen at all the result is QSize(), whose width and
    // height are -1 and not 0.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool swapped = OvSettings::settings()->appSwapControlAndDisplayScreens->get().toBool();
    const QScreen *screen = swapped && screens.size() > 1 ? screens.at(1) : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize();
}

bool stylusPalettesVertical()
{
    return OvSettings::settings()->appToolBarOrientationVertical->get().toBool();
}

Qt::Orientation drawingPaletteOrientation()
{
    return OvSettings::settings()->appDrawingPaletteOrientationHorizontal->get().toBool() ? Qt::Horizontal
                                                                                         : Qt::Vertical;
}

// newChoicePalette and rebuildPagePalette both use this size, so that the page palette looks the
// same before and after it is rebuilt.
const QSize choiceButtonSize(148, 128);
const QSize backgroundButtonSize(128, 128);

// Every button a toolbar made for the action.
QList<QAbstractButton *> buttonsOf(QAction *action)
{
    QList<QAbstractButton *> buttons;
    if (!action)
        return buttons;
    // An action is associated with whatever widget it was added to, toolbars and menus included;
    // the cast keeps the buttons alone.
    for (QWidget *widget : action->associatedWidgets()) {
        if (auto *button = qobject_cast<QAbstractButton *>(widget))
            buttons << button;
    }
    return buttons;
}

// Plain, crossed, ruled; light, then dark.
QList<QAction *> backgroundActions(const OvMainWindow *window)
{
    // The order is relied on elsewhere: connectPalettes works out the shade and the pattern from
    // an action's index in this list, so a change here has to be matched there.
    return {window->actionPlainLightBackground, window->actionCrossedLightBackground,
            window->actionRuledLightBackground,  window->actionPlainDarkBackground,
            window->actionCrossedDarkBackground, window->actionRuledDarkBackground};
}

// A null button is let through because callers pass the main window's buttons untested. Unchecking
// a button that is unchecked already emits no toggled signal, so it starts no further handler.
void uncheck(QAbstractButton *button)
{
    if (button)
        button->setChecked(false);
}

// Gives a palette to the surface of another mode; a re-parented widget is
// hidden until shown again.
void reparent(QWidget *palette, QWidget *parent)
{
    // Without this early return, a mode change would hide a palette that stays on the surface it
    // is on.
    if (palette->parentWidget() == parent)
        return;
    palette->hide();
    palette->setParent(parent);
}

} // namespace

OvBoardPaletteManager::OvBoardPaletteManager(QWidget *container, OvBoardController *controller)
    : QObject(controller)
    , mContainer(container)
    , mBoardController(controller)
{
    // User 0 has an entry from the start, null until setupPalettes fills it, so that an index into
    // the list means the user from the beginning. mDrawingPalettePlaced runs beside it with one
    // flag for each entry.
    mDrawingPalettes << nullptr;
    mDrawingPalettePlaced << false;
    setupPalettes();
    connectPalettes();
}

OvBoardPaletteManager::~OvBoardPaletteManager() = default;

void OvBoardPaletteManager::setupPalettes()
{
    // The keyboard has to exist before the docks are set up: that step runs changeMode, which
    // gives the parentless keyboard its first surface.
    if (OvPlatformUtils::hasVirtualKeyboard())
        mKeyboardPalette = new OvKeyboardPalette(nullptr);
    setupDockPaletteWidgets();
    createStylusPalettes();

    OvMainWindow *window = OvApplication::mainWindow;
    if (window) {
        mDrawingPalettes[0] = newDrawingPalette(0, drawingPaletteOrientation());
        mDrawingPalettes[0]->hide();
    }

    // The first stylus and drawing palettes were made before there was a zoom palette, so they are
    // put under it here. Palettes made later are stacked as they are created or taken over.
    mZoomPalette = new OvZoomPalette(mContainer, mBoardController);
    if (OvStylusPalette *stylus = stylusPalette(0)) {
        stylus->stackUnder(mZoomPalette);
        stylus->setObjectName(QStringLiteral("StylusPalette"));
    }
    if (OvDrawingPalette *drawing = drawingPalette())
        drawing->stackUnder(mZoomPalette);

    mSplitModePalette = new OvSplitModePalette(mContainer);

    // What follows needs the main window's actions. Without a window the function stops here, with
    // no background or choice palettes and no reaction to the two orientation settings.
    if (!window)
        return;
    mBackgroundPalette = new OvBackgroundPalette(backgroundActions(window), mContainer);
    mBackgroundPalette->setButtonIconSize(backgroundButtonSize);
    mBackgroundPalette->groupActions();
    mBackgroundPalette->setClosable(true);
    mBackgroundPalette->setAutoClose(true);
    mBackgroundPalette->adjustSizeAndPosition(true, true);
    mBackgroundPalette->hide();

    mAddItemPalette = newChoicePalette(
        {window->actionAddItemToCurrentPage, window->actionAddItemToNewPage, window->actionAddItemToLibrary});
    mErasePalette = newChoicePalette({window->actionEraseAnnotations, window->actionEraseItems,
                                      window->actionClearPage, window->actionEraseBackground});
    mPagePalette =
        newChoicePalette({window->actionNewPage, window->actionDuplicatePage, window->actionImportPage});

    const QList<QAction *> imageBackgrounds = {
        window->actionCenterImageBackground, window->actionAdjustImageBackground, window->actionMosaicImageBackground,
        window->actionFillImageBackground, window->actionExtendImageBackground};
    const QStringList icons = {QStringLiteral("center"), QStringLiteral("adjust"), QStringLiteral("mosaic"),
                               QStringLiteral("fill"), QStringLiteral("extend")};
    // The two lists run in parallel: action 2, the mosaic, gets mosaicBackground.png. The loop
    // counts the actions, so an action added without an icon name would read past the end of the
    // names.
    for (int i = 0; i < imageBackgrounds.size(); ++i)
        imageBackgrounds.at(i)->setIcon(
            QIcon(QStringLiteral(":/images/imageBackgroundPalette/%1Background.png").arg(icons.at(i))));
    mImageBackgroundPalette = newChoicePalette(imageBackgrounds);

    OvSettings *settings = OvSettings::settings();
    // A change of either setting takes effect at once, by rebuilding that kind of palette for the
    // users there are.
    connect(settings->appToolBarOrientationVertical, &OvSetting::changed, this,
            &OvBoardPaletteManager::changeStylusPaletteOrientation);
    connect(settings->appDrawingPaletteOrientationHorizontal, &OvSetting::changed, this,
            &OvBoardPaletteManager::changeDrawingPaletteOrientation);

    // Raised last, so that it stands above the sibling palettes created since.
    if (mKeyboardPalette)
        mKeyboardPalette->raise();
}

// Common set-up for the palettes that offer a row of choices. The palette comes back hidden;
// showPalette and addItem size and place it again when they show it, so the position given here is
// only a first one.
OvActionPalette *OvBoardPaletteManager::newChoicePalette(const QList<QAction *> &actions)
{
    auto *palette = new OvActionPalette(actions, Qt::Horizontal, mContainer, choiceButtonSize);
    palette->setButtonIconSize(choiceButtonSize);
    palette->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    palette->groupActions();
    palette->setClosable(true);
    palette->adjustSizeAndPosition(true, true);
    palette->hide();
    return palette;
}

void OvBoardPaletteManager::setupDockPaletteWidgets()
{
    mCachePropertiesWidget = new OvCachePropertiesWidget(nullptr, "OvCachePropertiesWidget");

    mLeftPalette = new OvLeftPalette(mContainer, "OvLeftPalette");
    mPageNavigationWidget = new OvPageNavigationWidget(mLeftPalette, "OvPageNavigationWidget");
    mLeftPalette->registerWidget(mPageNavigationWidget);
    mLeftPalette->addTab(mPageNavigationWidget);
    // The teacher guide's pages follow the page strip, which the board opens
    // the dock on.
    mTeacherGuidePage = new OvDockTeacherGuideWidget(mLeftPalette, "OvDockTeacherGuideWidget");
    mLeftPalette->registerWidget(mTeacherGuidePage);
    mLeftPalette->addTab(mTeacherGuidePage);
    mResourcesPage = new OvDockResourcesWidget(mLeftPalette, "OvDockResourcesWidget");
    mLeftPalette->registerWidget(mResourcesPage);
    mLeftPalette->addTab(mResourcesPage);
    mLeftPalette->showTabWidget(0);
    mLeftPalette->connectSignals();
    // Pages added or removed beside the one shown change the count.
    connect(mBoardController, &OvDocumentContainer::documentThumbnailsUpdated, this,
            &OvBoardPaletteManager::updatePageNumber);

    mRightPalette = new OvRightPalette(mContainer, "OvRightPalette");
    mRightPalette->setOrientation(OvDockPalette::Right);
    mFeaturesWidget = new OvFeaturesWidget(nullptr, "OvFeaturesWidget");
    mRightPalette->registerWidget(mFeaturesWidget);
    mRightPalette->addTab(mFeaturesWidget);
    mDownloadsPage = new OvDockDownloadWidget(nullptr, "OvDockDownloadWidget");
    // These two pages are registered without a tab, but changeMode may give them one together with
    // the mode's other pages. That is why both tabs are taken away again after it.
    mRightPalette->registerWidget(mCachePropertiesWidget);
    mRightPalette->registerWidget(mDownloadsPage);
    mRightPalette->connectSignals();

    // This runs while the zoom, background and choice palettes are still to be built, so
    // changeMode has to test them for null. The second argument keeps it from laying out the
    // container and from announcing a page change during construction.
    changeMode(eOvDockPaletteWidget_BoardMode, true);

    mRightPalette->removeTab(mDownloadsPage);
    mRightPalette->removeTab(mCachePropertiesWidget);
    // A dock without a tab is kept out of sight.
    mRightPalette->setVisible(mRightPalette->tabCount() > 0);
    mLeftPalette->setVisible(mLeftPalette->tabCount() > 0);
}

// Meant to run once, after setupPalettes. Many of the connections here are plain ones or go to
// lambdas, which Qt cannot make unique, so a second run would make a click act twice.
void OvBoardPaletteManager::connectPalettes()
{
    // Presentation mode starts every user on the selector.
    for (int user = 0; user < OvSettings::splitUserCount; ++user)
        connect(this, &OvBoardPaletteManager::setpresentationTool, OvDrawingController::drawingController(user),
                &OvDrawingController::selectorToolSelected, Qt::UniqueConnection);
    OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return;
    if (window->boardDrawingButton)
        connect(window->boardDrawingButton, &QAbstractButton::toggled, this,
                &OvBoardPaletteManager::toggleDrawingPalette);
    if (window->boardStylusButton)
        connect(window->boardStylusButton, &QAbstractButton::toggled, this,
                &OvBoardPaletteManager::toggleStylusPalette);

    // The zoom buttons, in and out alike, share one press record, since holding either of them
    // long has the same result. A short press is left to the button's own action.
    mZoomPress.timer = new QTimer(this);
    for (QAction *zoom : {window->actionZoomIn, window->actionZoomOut}) {
        for (QAbstractButton *button : buttonsOf(zoom))
            setupLongPress(mZoomPress, button, &OvBoardPaletteManager::zoomButtonReleased);
    }
    mPanPress.timer = new QTimer(this);
    for (QAbstractButton *button : buttonsOf(window->actionHand))
        setupLongPress(mPanPress, button, &OvBoardPaletteManager::panButtonReleased);

    if (window->boardBackgroundsButton)
        connect(window->boardBackgroundsButton, &QAbstractButton::toggled, this,
                &OvBoardPaletteManager::toggleBackgroundPalette);
    connect(mBackgroundPalette, &OvActionPalette::closed, this, &OvBoardPaletteManager::backgroundPaletteClosed);
    // A click on one of the palette's buttons: plain, crossed, ruled; light,
    // then dark. The grouped actions themselves are no guide: checking one
    // from the code (as a page shown does) makes the group report triggers
    // of the others.
    const QList<QAction *> backgrounds = backgroundActions(window);
    for (int i = 0; i < backgrounds.size(); ++i) {
        QAbstractButton *button = mBackgroundPalette->buttonForAction(backgrounds.at(i));
        // Index 4 gives dark and the value 1, which in backgroundActions is the crossed dark
        // entry. The cast relies on OvPageBackground counting plain, crossed and ruled from 0.
        const bool isDark = i >= 3;
        const auto background = static_cast<OvPageBackground>(i % 3);
        if (button)
            connect(button, &QAbstractButton::clicked, this, [this, isDark, background]() {
                mBoardController->changeBackground(isDark, background);
                uncheck(OvApplication::mainWindow->boardBackgroundsButton);
            });
    }
    // The reset button closes the palette as well: the toolbar is told, so
    // that the next click on Backgrounds opens it again.
    connect(window->actionDefaultGridSize, &QAction::triggered, this,
            []() { uncheck(OvApplication::mainWindow->boardBackgroundsButton); });

    connect(window->actionPodcast, &QAction::triggered, this, &OvBoardPaletteManager::tooglePodcastPalette);
    connect(window->actionAddItemToCurrentPage, &QAction::triggered, this,
            &OvBoardPaletteManager::addItemToCurrentPage);
    connect(window->actionAddItemToNewPage, &QAction::triggered, this, &OvBoardPaletteManager::addItemToNewPage);
    connect(window->actionAddItemToLibrary, &QAction::triggered, this, &OvBoardPaletteManager::addItemToLibrary);
    connect(window->actionLibrary, &QAction::triggered, this, &OvBoardPaletteManager::toggleLibrary);

    // A choice closes the palette, and the closed signal is what unchecks the toolbar button, so
    // that the button does not stay pressed for a palette that has gone.
    for (QAction *erase : mErasePalette->actions())
        connect(erase, &QAction::triggered, mErasePalette, &OvActionPalette::closeThisWindow);
    connect(mErasePalette, &OvActionPalette::closed, this, &OvBoardPaletteManager::erasePaletteClosed);
    for (QAction *disposition : mImageBackgroundPalette->actions())
        connect(disposition, &QAction::triggered, mImageBackgroundPalette, &OvActionPalette::closeThisWindow);
    mErasePress.timer = new QTimer(this);
    if (window->boardEraseButton)
        setupLongPress(mErasePress, window->boardEraseButton, &OvBoardPaletteManager::erasePaletteButtonReleased);

    // These connections go when rebuildPagePalette deletes the palette; that function makes them
    // again for the new one, so a change here is needed there too.
    for (QAction *page : mPagePalette->actions())
        connect(page, &QAction::triggered, mPagePalette, &OvActionPalette::closeThisWindow);
    connect(mPagePalette, &OvActionPalette::closed, this, &OvBoardPaletteManager::pagePaletteClosed);
    mPagePress.timer = new QTimer(this);
    if (window->pagesButton)
        setupLongPress(mPagePress, window->pagesButton, &OvBoardPaletteManager::pagePaletteButtonReleased);

    // Any tool but shape drawing closes the user's open sub-palette, and so
    // does a press on the page in the user's column.
    for (int user = 0; user < OvSettings::splitUserCount; ++user) {
        // The user inside the handler comes from the signal and hides the loop's variable. The
        // controllers are connected for the greatest number of users up front, while palettes come
        // and go, so value() is used: it gives null for a user without a drawing palette.
        connect(OvDrawingController::drawingController(user), &OvDrawingController::stylusToolChanged, this,
                [this](int tool, int user) {
                    if (tool != OvStylusTool::ShapeDrawing && mDrawingPalettes.value(user))
                        mDrawingPalettes.value(user)->hideSubPalettes();
                });
    }
    connect(OvBoardServices::instance(), &OvBoardServices::pagePressed, this, [this](int user) {
        if (OvDrawingPalette *drawing = mDrawingPalettes.value(user))
            drawing->hideSubPalettesOnPagePress();
    });
}

// Gives a button a second meaning when it is held. The timeout and the real release both call the
// same handler, and whichever comes first ends the press in pressEnded, so a long hold acts while
// the button is still down and the release after it is ignored. The record is captured by
// reference and has to live as long as the connections; the callers pass members of this object.
void OvBoardPaletteManager::setupLongPress(LongPress &press, QAbstractButton *button,
                                           void (OvBoardPaletteManager::*released)())
{
    if (!press.timer)
        press.timer = new QTimer(this);
    press.timer->setSingleShot(true);
    press.timer->setInterval(longPressMs);
    // Several buttons may share a record and pass here in turn. A unique connection keeps the
    // timer from calling the handler once for each of those buttons.
    connect(press.timer, &QTimer::timeout, this, released, Qt::UniqueConnection);
    connect(button, &QAbstractButton::pressed, this, [this, &press]() { pressStarted(press); });
    connect(button, &QAbstractButton::released, this, released);
}

void OvBoardPaletteManager::pressStarted(LongPress &press)
{
    press.since.start();
    press.pressed = true;
    // A timer of an earlier press ends no later one.
    press.timer->start();
}

// Ends a press once. If it has ended already, the result is false and wasLong is left alone, which
// is how the release after a timeout is dropped. For a press ended by the timer to count as long,
// longPressMs has to lie above shortPressMaxMs: with 500 and 300, say, a timeout at 500 is long,
// and a release at 250 is short.
bool OvBoardPaletteManager::pressEnded(LongPress &press, bool &wasLong)
{
    if (!press.pressed)
        return false;
    press.timer->stop();
    press.pressed = false;
    wasLong = press.since.elapsed() > shortPressMaxMs;
    return true;
}

void OvBoardPaletteManager::pagePaletteButtonPressed()
{
    pressStarted(mPagePress);
}

// A short press adds a page at once through the action; a long one opens the choice. The palette
// is rebuilt just before it is shown, because the page shown at that moment decides whether
// duplicating is offered.
void OvBoardPaletteManager::pagePaletteButtonReleased()
{
    bool wasLong = false;
    if (!pressEnded(mPagePress, wasLong))
        return;
    if (!wasLong) {
        OvApplication::mainWindow->actionNewPage->trigger();
        return;
    }
    rebuildPagePalette();
    togglePagePalette(true);
}

// The new palette is not sized, placed or hidden here: its caller goes on to
// togglePagePalette(true), and showPalette does the rest. Pointers to the earlier palette are dead
// afterwards, so mPagePalette has to be read anew.
void OvBoardPaletteManager::rebuildPagePalette()
{
    OvMainWindow *window = OvApplication::mainWindow;
    // Deleting the palette also drops its connections, so the actions no longer close the one that
    // has gone.
    delete mPagePalette;
    // The title page cannot be duplicated.
    QList<QAction *> actions{window->actionNewPage};
    if (OvDocumentContainer::pageFromSceneIndex(mBoardController->activeSceneIndex()) != 0)
        actions << window->actionDuplicatePage;
    actions << window->actionImportPage;
    mPagePalette = new OvActionPalette(actions, Qt::Horizontal, mContainer, choiceButtonSize);
    mPagePalette->setButtonIconSize(choiceButtonSize);
    mPagePalette->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mPagePalette->groupActions();
    mPagePalette->setClosable(true);
    for (QAction *page : actions)
        connect(page, &QAction::triggered, mPagePalette, &OvActionPalette::closeThisWindow, Qt::UniqueConnection);
    connect(mPagePalette, &OvActionPalette::closed, this, &OvBoardPaletteManager::pagePaletteClosed);
}

void OvBoardPaletteManager::erasePaletteButtonPressed()
{
    pressStarted(mErasePress);
}

void OvBoardPaletteManager::erasePaletteButtonReleased()
{
    bool wasLong = false;
    if (!pressEnded(mErasePress, wasLong))
        return;
    // A short press goes through the action, so it runs whatever is connected to Clear Page, just
    // as that choice in the palette does.
    if (wasLong)
        toggleErasePalette(true);
    else
        OvApplication::mainWindow->actionClearPage->trigger();
}

void OvBoardPaletteManager::zoomButtonPressed()
{
    pressStarted(mZoomPress);
}

void OvBoardPaletteManager::zoomButtonReleased()
{
    bool wasLong = false;
    if (pressEnded(mZoomPress, wasLong) && wasLong)
        mBoardController->zoomRestore();
}

void OvBoardPaletteManager::panButtonPressed()
{
    pressStarted(mPanPress);
}

// A long press on the hand brings the page back to the middle at the present zoom: centerRestore
// does not touch the scale, unlike zoomRestore, which resets both.
void OvBoardPaletteManager::panButtonReleased()
{
    bool wasLong = false;
    if (pressEnded(mPanPress, wasLong) && wasLong)
        mBoardController->centerRestore();
}

// Shows or hides a palette and unchecks the buttons of its rivals. Hiding returns early, which
// matters because unchecking can lead back here: unchecking the Backgrounds button emits
// toggled(false), toggleBackgroundPalette(false) hides that palette, and the chain ends there. A
// palette that was not built is skipped.
void OvBoardPaletteManager::showPalette(OvActionPalette *palette, bool checked,
                                        const QList<QAbstractButton *> &unchecked)
{
    if (!palette)
        return;
    palette->setVisible(checked);
    if (!checked)
        return;
    for (QAbstractButton *button : unchecked)
        uncheck(button);
    palette->adjustSizeAndPosition(true, true);
    palette->raise();
}

void OvBoardPaletteManager::toggleBackgroundPalette(bool checked)
{
    showPalette(mBackgroundPalette, checked, {OvApplication::mainWindow->boardEraseButton});
}

// When the palette closes by itself its button is still checked, and a click would only uncheck
// it. Unchecking it here makes the next click emit toggled(true) and open the palette again; the
// toggled(false) sent on the way merely hides what is hidden.
void OvBoardPaletteManager::backgroundPaletteClosed()
{
    uncheck(OvApplication::mainWindow->boardBackgroundsButton);
}

void OvBoardPaletteManager::toggleErasePalette(bool checked)
{
    showPalette(mErasePalette, checked, {OvApplication::mainWindow->boardBackgroundsButton});
}

void OvBoardPaletteManager::erasePaletteClosed()
{
    uncheck(OvApplication::mainWindow->boardEraseButton);
}

void OvBoardPaletteManager::togglePagePalette(bool checked)
{
    OvMainWindow *window = OvApplication::mainWindow;
    showPalette(mPagePalette, checked, {window->boardBackgroundsButton, window->boardEraseButton});
}

void OvBoardPaletteManager::pagePaletteClosed()
{
    uncheck(OvApplication::mainWindow->pagesButton);
}

// The document's flag is written at each call, also when the palette is being hidden, and before
// the palette appears.
void OvBoardPaletteManager::toggleImageBackgroundPalette(bool checked, bool isDefault)
{
    if (OvDocumentProxy *document = mBoardController->selectedDocument())
        document->setHasDefaultImageBackground(isDefault);
    OvMainWindow *window = OvApplication::mainWindow;
    showPalette(mImageBackgroundPalette, checked, {window->boardBackgroundsButton, window->boardEraseButton});
}

void OvBoardPaletteManager::tooglePodcastPalette(bool checked)
{
    OvPodcastController::instance()->toggleRecordingPalette(checked);
}

// Reads the choice back from the checked actions. Plain light has no test of its own: it is what
// remains when none of the other five is checked, and so also the result when nothing is.
void OvBoardPaletteManager::changeBackground()
{
    OvMainWindow *window = OvApplication::mainWindow;
    bool isDark = false;
    OvPageBackground background = OvPageBackground::Plain;
    if (window->actionCrossedLightBackground->isChecked()) {
        background = OvPageBackground::Crossed;
    } else if (window->actionRuledLightBackground->isChecked()) {
        background = OvPageBackground::Ruled;
    } else if (window->actionPlainDarkBackground->isChecked()) {
        isDark = true;
    } else if (window->actionCrossedDarkBackground->isChecked()) {
        isDark = true;
        background = OvPageBackground::Crossed;
    } else if (window->actionRuledDarkBackground->isChecked()) {
        isDark = true;
        background = OvPageBackground::Ruled;
    }
    mBoardController->changeBackground(isDark, background);
    uncheck(window->boardBackgroundsButton);
}

// Ties the palettes to the page now active and refreshes the page number and the dock's tabs. A
// page may become active many times, so the connections are unique; without that, each return to
// it would add one more. The palette list is read afresh, so palettes rebuilt since the last
// change are connected as well.
void OvBoardPaletteManager::activeSceneChanged()
{
    OvGraphicsScene *scene = mBoardController->activeScene();
    if (!scene)
        return;
    // The eraser circle goes when the pointer reaches a palette.
    for (OvStylusPalette *stylus : qAsConst(OvApplication::stylusPalettes)) {
        if (stylus)
            connect(stylus, &OvFloatingPalette::mouseEntered, scene, &OvGraphicsScene::hideEraser,
                    Qt::UniqueConnection);
    }
    for (OvFloatingPalette *palette : {static_cast<OvFloatingPalette *>(mZoomPalette),
                                       static_cast<OvFloatingPalette *>(mBackgroundPalette)}) {
        if (palette)
            connect(palette, &OvFloatingPalette::mouseEntered, scene, &OvGraphicsScene::hideEraser,
                    Qt::UniqueConnection);
    }
    updatePageNumber();
    // The resources are offered on lesson pages only.
    mLeftPalette->updateTabsForPage();
}

void OvBoardPaletteManager::updatePageNumber()
{
    const OvDocumentProxy *document = mBoardController->selectedDocument();
    mPageNavigationWidget->setPageNumber(mBoardController->activeSceneIndex(), document ? document->pageCount() : 0);
}

OvDockPalette *OvBoardPaletteManager::rightPalette() const
{
    return mRightPalette;
}

QList<OvDockPalette *> OvBoardPaletteManager::docks() const
{
    return {mLeftPalette, mRightPalette};
}

// The flag keeps the tab from being added twice. changeMode reads it too, so a change of mode
// while downloads are shown does not take the tab away. The dock is shown at the end because it
// may have been hidden for want of tabs.
void OvBoardPaletteManager::showDownloadsTab()
{
    if (mDownloadsTabShown)
        return;
    mDownloadsTabShown = true;
    mDownloadsPage->setVisibleState(true);
    mRightPalette->addTab(mDownloadsPage);
    mRightPalette->moveTabs();
    mRightPalette->show();
}

void OvBoardPaletteManager::hideDownloadsTab()
{
    if (!mDownloadsTabShown)
        return;
    mDownloadsTabShown = false;
    mDownloadsPage->setVisibleState(false);
    mRightPalette->removeTab(mDownloadsPage);
    mRightPalette->moveTabs();
    if (mRightPalette->tabCount() == 0)
        mRightPalette->hide();
}

// value() gives null for a user out of range, so callers test the result and not the number.
OvStylusPalette *OvBoardPaletteManager::stylusPalette(int user)
{
    return OvApplication::stylusPalettes.value(user, nullptr);
}

// The list's length is the one record of how many users there are, so the count has to be read
// before anything clears the list.
int OvBoardPaletteManager::userCount()
{
    return OvApplication::stylusPalettes.size();
}

// A new palette enters itself at the end of OvApplication::stylusPalettes, so userCount() has
// grown by one when this returns. Callers build on that: addUserPalettes takes the last index as
// the new user, and turnStylusPalette removes the extra entry.
OvStylusPalette *OvBoardPaletteManager::newStylusPalette(Qt::Orientation orientation)
{
    auto *stylus = new OvStylusPalette(mContainer, orientation);
    connect(stylus, QOverload<int>::of(&OvStylusPalette::stylusToolDoubleClicked), mBoardController,
            &OvBoardController::stylusToolDoubleClicked);
    return stylus;
}

// Unlike a stylus palette, the new one is entered in no list by this code: the caller stores it at
// the user's index in mDrawingPalettes and keeps the flags beside it in step.
OvDrawingPalette *OvBoardPaletteManager::newDrawingPalette(int user, Qt::Orientation orientation)
{
    auto *palette = new OvDrawingPalette(mContainer, orientation, user);
    if (mZoomPalette)
        palette->stackUnder(mZoomPalette);
    return palette;
}

void OvBoardPaletteManager::createStylusPalettes()
{
    // Whatever the start-up put into the list goes, so that index and user
    // coincide.
    const QList<OvStylusPalette *> old = OvApplication::stylusPalettes;
    // Cleared first, so that the palette made below gets index 0 and nobody walking the list meets
    // one that waits for its deletion.
    OvApplication::stylusPalettes.clear();
    for (OvStylusPalette *palette : old) {
        if (palette) {
            palette->disconnect();
            palette->deleteLater();
        }
    }
    // The palette copies the main window's tool actions.
    if (!OvApplication::mainWindow)
        return;

    OvStylusPalette *stylus = newStylusPalette(stylusPalettesVertical() ? Qt::Vertical : Qt::Horizontal);
    OvDrawingController::drawingController(0)->connectStylusPalette(stylus->toolActions());
    stylus->show();
    const QSize screen = controlScreenSize();
    // Bottom middle: on a screen of 1920 by 1080, a palette 600 wide is asked to stand at (660,
    // 1030), and moveInsideParent keeps it within its parent.
    stylus->moveInsideParent(QPoint(int(screen.width() * 0.5 - stylus->width() / 2), screen.height() - 50));
}

// The order counts. Palettes take their new sizes first, then the zoom palette moves and the docks
// fit the new board, and applySplitMode comes last because it seeks places around the docks and
// the zoom palette as they stand by then.
void OvBoardPaletteManager::containerResized()
{
    for (OvStylusPalette *stylus : qAsConst(OvApplication::stylusPalettes)) {
        if (stylus)
            stylus->adjustSizeAndPosition(true, false);
    }
    for (OvDrawingPalette *drawing : qAsConst(mDrawingPalettes)) {
        if (drawing) {
            drawing->adjustSizeAndPosition(true, false);
            drawing->initPosition();
        }
    }
    const int m = OvSettings::boardMargin;
    const int w = mContainer->width() - 2 * m;
    const int h = mContainer->height() - 2 * m;
    if (mZoomPalette) {
        // The right edge keeps one margin and the bottom two. In a container of 1920 by 1080 with
        // a margin of 10, a palette of 200 by 50 goes to x = 1710 and y = 1010.
        mZoomPalette->move(m + w - mZoomPalette->width(), m + h - m - mZoomPalette->height());
        mZoomPalette->adjustSizeAndPosition(true, false);
    }
    // Both docks keep to the board's full height, and take the width of
    // their mode again within the board's new width.
    if (mKeyboardPalette && !mKeyboardCentred && mKeyboardPalette->parentWidget() == mBoardController->controlContainer()) {
        // Centred once, at the first resize that finds the keyboard on the board; later resizes
        // leave it where the user has put it.
        mKeyboardCentred = true;
        mKeyboardPalette->move(m + (w - mKeyboardPalette->width()) / 2, m + (h - mKeyboardPalette->height()) / 2);
        mKeyboardPalette->adjustSizeAndCenter(true);
    }
    for (OvDockPalette *dock : docks())
        dock->fitParent();
    // The argument is the last user's index. A single user gives 0, which only places the palettes
    // and keeps the tool in use.
    applySplitMode(userCount() - 1);
}

void OvBoardPaletteManager::notifyDocumentControllerReady()
{
    emit connectToDocController();
}

// Each call destroys the earlier palette, so a pointer got from here or from linkPalette() is good
// only until the next call.
OvCreateLinkPalette *OvBoardPaletteManager::createLinkPalette()
{
    delete mLinkPalette;
    mLinkPalette = new OvCreateLinkPalette(mContainer);
    return mLinkPalette;
}

OvCreateLinkPalette *OvBoardPaletteManager::linkPalette() const
{
    return mLinkPalette;
}

// Only stores the content and opens the choice; it goes nowhere until the user picks the current
// page, a new page or the library. There is a single pending item, so a second call before that
// replaces the first.
void OvBoardPaletteManager::addItem(const QPixmap &pixmap, const QPointF &position, qreal scaleFactor,
                                    const QUrl &sourceUrl)
{
    mPendingPixmap = pixmap;
    mPendingPosition = position;
    mPendingScaleFactor = scaleFactor;
    mPendingUrl = sourceUrl;
    if (mAddItemPalette) {
        mAddItemPalette->show();
        mAddItemPalette->adjustSizeAndPosition(true, true);
        mAddItemPalette->raise();
    }
}

// The null pixmap marks the pending item as a file or address: addItemToCurrentPage then fetches
// the URL, and addItemToLibrary reads the picture from disk.
void OvBoardPaletteManager::addItem(const QUrl &url)
{
    addItem(QPixmap(), QPointF(0, 0), 1.0, url);
}

void OvBoardPaletteManager::addItemToCurrentPage()
{
    OvApplicationController *application = OvApplication::applicationController;
    // Board and Presentation both show a page and are kept. Any other mode, or the desktop shown
    // over either of them, is left for the board first, so that the page receiving the item is in
    // view.
    if (application
        && ((application->mainMode() != OvApplicationController::Board
             && application->mainMode() != OvApplicationController::Presentation)
            || application->isShowingDesktop()))
        application->showBoard();
    if (mAddItemPalette)
        mAddItemPalette->hide();
    // Without a picture the item is known by its URL alone, and the controller fetches it and puts
    // it on the page. The selector and selection steps below are for pictures held in memory.
    if (mPendingPixmap.isNull()) {
        mBoardController->downloadURL(mPendingUrl, QString(), QPointF(0, 0), QSize(), false, false, 0);
        return;
    }
    if (OvStylusPalette *stylus = stylusPalette(0))
        stylus->selectorAction()->trigger();
    // Also set on the controller itself, which works when user 0 has no stylus palette whose
    // action could be triggered.
    OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
    OvGraphicsScene *scene = mBoardController->activeScene();
    if (!scene)
        return;
    if (OvGraphicsPixmapItem *item = scene->addPixmap(mPendingPixmap, nullptr, mPendingPosition, mPendingScaleFactor)) {
        item->setSourceUrl(mPendingUrl);
        item->setSelected(true);
    }
}

// The page is added first, because addItemToCurrentPage puts the item on whichever page is active.
// The pending item is not touched by adding a page here.
void OvBoardPaletteManager::addItemToNewPage()
{
    mBoardController->addScene();
    addItemToCurrentPage();
}

// Three cases. Open on the library, the dock folds; open on another tab, it only changes to the
// library; folded, it changes the tab and then unfolds. If the library has no tab in the present
// mode, nothing happens.
void OvBoardPaletteManager::toggleLibrary()
{
    // The action serves as a push button: its check is taken back whatever happens next.
    OvApplication::mainWindow->actionLibrary->setChecked(false);
    const int index = mRightPalette->tabWidgets().indexOf(mFeaturesWidget);
    if (index < 0)
        return;
    // A folded dock is told by its width alone, which is below collapseWidth().
    const bool open = mRightPalette->width() >= mRightPalette->collapseWidth();
    if (open && mRightPalette->currentTabIndex() == index) {
        mRightPalette->toggleCollapseExpand();
        return;
    }
    mRightPalette->showTabWidget(index);
    if (!open)
        mRightPalette->toggleCollapseExpand();
    mRightPalette->raise();
}

void OvBoardPaletteManager::addItemToLibrary()
{
    QPixmap pixmap = mPendingPixmap;
    if (pixmap.isNull())
        pixmap = QPixmap(mPendingUrl.toLocalFile());
    // Reached with a null picture when neither the pending pixmap nor the file gives one; a URL
    // that is not a local file yields no path to load from. The user is told, and the choice is
    // closed as after a success.
    if (pixmap.isNull()) {
        OvApplication::showMessage(tr("Error Adding Image to Library"));
    } else {
        // The scale fits the picture to the page it would go on; the library
        // keeps the picture itself, as a page does.
        const QString name = tr("CapturedImage") + QLatin1Char('-')
            + QDateTime::currentDateTime().toString(QStringLiteral("dd-MM-yyyy hh-mm-ss")) + QStringLiteral(".png");
        mFeaturesWidget->importImage(pixmap.toImage(), name);
    }
    if (mAddItemPalette)
        mAddItemPalette->hide();
}

bool OvBoardPaletteManager::isKeyboardActive() const
{
    return mKeyboardPalette && mKeyboardPalette->isKeyboardShown();
}

void OvBoardPaletteManager::showVirtualKeyboard(bool show)
{
    if (show)
        OvDrawingController::drawingController(0)->setStylusTool(OvStylusTool::Selector);
    if (mKeyboardPalette)
        mKeyboardPalette->setVisible(show);
}

// The array's index is the user, so user 2 gets toggleStylusPalette3rd. It has four entries, which
// splitUserCount must not exceed. The connection is not a unique one: call this once for each
// button made.
void OvBoardPaletteManager::connectUserStylusButton(int user)
{
    void (OvBoardPaletteManager::*const toggles[])(bool) = {
        &OvBoardPaletteManager::toggleStylusPalette, &OvBoardPaletteManager::toggleStylusPalette2nd,
        &OvBoardPaletteManager::toggleStylusPalette3rd, &OvBoardPaletteManager::toggleStylusPalette4th};
    if (user < 0 || user >= OvSettings::splitUserCount)
        return;
    if (QAbstractButton *button = mBoardController->userStylusButton(user))
        connect(button, &QAbstractButton::toggled, this, toggles[user]);
}

void OvBoardPaletteManager::toggleUserStylusPalette(int user, bool checked)
{
    if (OvStylusPalette *stylus = stylusPalette(user))
        stylus->setVisible(checked);
}

// The first showing sizes the palette and then seeks its place, in that order because the place
// depends on the size. The flag set afterwards lets later showings leave the palette where it is.
void OvBoardPaletteManager::toggleUserDrawingPalette(int user, bool checked)
{
    OvDrawingPalette *palette = mDrawingPalettes.value(user);
    if (!palette)
        return;
    palette->setVisible(checked);
    if (checked && !mDrawingPalettePlaced.value(user)) {
        palette->adjustSizeAndPosition(true, true);
        placeDrawingPalette(user);
        mDrawingPalettePlaced[user] = true;
    }
    if (checked)
        palette->raise();
}

void OvBoardPaletteManager::toggleStylusPalette(bool checked)
{
    toggleUserStylusPalette(0, checked);
}

void OvBoardPaletteManager::toggleStylusPalette2nd(bool checked)
{
    toggleUserStylusPalette(1, checked);
}

void OvBoardPaletteManager::toggleStylusPalette3rd(bool checked)
{
    toggleUserStylusPalette(2, checked);
}

void OvBoardPaletteManager::toggleStylusPalette4th(bool checked)
{
    toggleUserStylusPalette(3, checked);
}

void OvBoardPaletteManager::toggleDrawingPalette(bool checked)
{
    toggleUserDrawingPalette(0, checked);
}

void OvBoardPaletteManager::toggleDrawingPalette2nd(bool checked)
{
    toggleUserDrawingPalette(1, checked);
}

void OvBoardPaletteManager::toggleDrawingPalette3rd(bool checked)
{
    toggleUserDrawingPalette(2, checked);
}

void OvBoardPaletteManager::toggleDrawingPalette4th(bool checked)
{
    toggleUserDrawingPalette(3, checked);
}

// Translates the application's main mode into the docks' mode. Board is passed over while the
// desktop is shown, since the palettes belong to the desktop then; slot_changeDesktopMode brings
// them back.
void OvBoardPaletteManager::slot_changeMainMode(OvApplicationController::MainMode mode)
{
    const OvApplicationController *application = OvApplication::applicationController;
    switch (mode) {
    case OvApplicationController::Board:
        if (!application || !application->isShowingDesktop())
            changeMode(eOvDockPaletteWidget_BoardMode);
        break;
    case OvApplicationController::Internet:
        changeMode(eOvDockPaletteWidget_WebMode);
        break;
    case OvApplicationController::Document:
        changeMode(eOvDockPaletteWidget_DocumentMode);
        break;
    case OvApplicationController::Presentation:
        changeMode(eOvDockPaletteWidget_PresentationMode);
        break;
    default:
        // Tutorial and editor keep the palettes; only the keyboard goes.
        if (mKeyboardPalette)
            mKeyboardPalette->hide();
        break;
    }
}

// Leaving the desktop gives the palettes back to the board only if the board is the main mode;
// under any other mode they are left as they are.
void OvBoardPaletteManager::slot_changeDesktopMode(bool isDesktop)
{
    const OvApplicationController *application = OvApplication::applicationController;
    if (isDesktop)
        changeMode(eOvDockPaletteWidget_DesktopMode);
    else if (!application || application->mainMode() == OvApplicationController::Board)
        changeMode(eOvDockPaletteWidget_BoardMode);
}

// A change of surface hides the palette, so whether it was shown is read before and put back
// after. This lets a pending item's choice stay open across a mode change.
void OvBoardPaletteManager::reparentAddItemPalette(QWidget *parent)
{
    if (!mAddItemPalette)
        return;
    const bool shown = mAddItemPalette->isVisible();
    reparent(mAddItemPalette, parent);
    mAddItemPalette->setVisible(shown);
}

// The keyboard's own isKeyboardShown() decides here, as isVisible() is false once reparent has
// hidden it.
void OvBoardPaletteManager::reparentKeyboardPalette(QWidget *parent)
{
    if (!mKeyboardPalette)
        return;
    reparent(mKeyboardPalette, parent);
    mKeyboardPalette->setVisible(mKeyboardPalette->isKeyboardShown());
}

// Moves the palettes to the surface of a mode. The docks pick their pages first, then the
// positions of the floating palettes are saved on going to another mode or restored on the board,
// and last the branch for the mode gives docks, keyboard and choice palette their parents.
// isInitializing is for the call made during construction, when the board is not ready to be laid
// out or told of a page.
void OvBoardPaletteManager::changeMode(eOvDockPaletteWidgetMode mode, bool isInitializing)
{
    mCurrentMode = mode;
    // switchMode tells whether the dock has something to show in this mode. The answer is
    // corrected below, once the tabs that do not belong now are gone: a dock left with none stays
    // hidden.
    bool rightVisible = mRightPalette->switchMode(mode);
    const bool leftVisible = mLeftPalette->switchMode(mode);
    // The dock gives every page of the mode a tab; the downloads page has one
    // only while downloads run, the cache page while the page shown has a mask.
    if (!mDownloadsTabShown)
        mRightPalette->removeTab(mDownloadsPage);
    if (!mCachePropertiesWidget->currentCache())
        mRightPalette->removeTab(mCachePropertiesWidget);
    rightVisible = rightVisible && mRightPalette->tabCount() > 0;

    const QList<OvFloatingPalette *> floating = {mZoomPalette, mPagePalette, mErasePalette, mAddItemPalette};
    if (mode != eOvDockPaletteWidget_BoardMode) {
        if (mBackgroundPalette)
            mBackgroundPalette->savePosition();
        if (mKeyboardPalette)
            mKeyboardPalette->savePosition();
        for (OvFloatingPalette *palette : floating) {
            if (palette)
                palette->savePosition();
        }
    } else {
        if (mBackgroundPalette)
            mBackgroundPalette->restorePosition();
        if (mKeyboardPalette) {
            // Back on the board the keyboard comes to the middle of the screen.
            const QSize screen = controlScreenSize();
            mKeyboardPalette->move(screen.width() / 2 - mKeyboardPalette->width() / 2,
                                   screen.height() / 2 - mKeyboardPalette->height() / 2);
        }
        for (OvFloatingPalette *palette : floating) {
            if (palette)
                palette->restorePosition();
        }
    }

    OvMainWindow *window = OvApplication::mainWindow;
    if (window) {
        // Takes back the icon and text that presentation mode puts on the selector; entering that
        // mode sets them again further down.
        window->actionSelector->setIcon(QIcon(QStringLiteral(":images/stylusPalette/arrow.png")));
        window->actionSelector->setText(tr("Select"));
    }
    OvStylusPalette *stylus = stylusPalette(0);
    OvDrawingPalette *drawing = drawingPalette();

    switch (mode) {
    case eOvDockPaletteWidget_BoardMode:
        reparentAddItemPalette(mBoardController->controlContainer());
        reparentKeyboardPalette(mBoardController->controlContainer());
        // Parents come before stacking, since stackUnder works only between siblings. The stacking
        // leaves both docks under the drawing palette, and that under the stylus palette.
        mLeftPalette->assignParent(mContainer);
        mRightPalette->assignParent(mContainer);
        if (drawing && stylus)
            drawing->stackUnder(stylus);
        if (drawing) {
            mLeftPalette->stackUnder(drawing);
            mRightPalette->stackUnder(drawing);
        }
        mLeftPalette->setVisible(leftVisible);
        mRightPalette->setVisible(rightVisible);
        if (rightVisible)
            mRightPalette->setTabsVerticalOffset(0);
        if (!isInitializing)
            containerResized();
        break;
    case eOvDockPaletteWidget_WebMode: {
        reparentAddItemPalette(window);
        reparentKeyboardPalette(window);
        // Without a browser window (the system's browser shows the web) the
        // right dock stays hidden rather than becoming a window of its own.
        QWidget *browser = OvApplication::webController ? OvApplication::webController->currentWebBrowser() : nullptr;
        if (browser)
            mRightPalette->assignParent(browser);
        mRightPalette->setVisible(browser && rightVisible);
        break;
    }
    case eOvDockPaletteWidget_DocumentMode: {
        mLeftPalette->setVisible(leftVisible);
        mRightPalette->setVisible(rightVisible);
        QWidget *documents = OvApplication::documentController ? OvApplication::documentController->controlView()
                                                                 : nullptr;
        mLeftPalette->assignParent(documents);
        mRightPalette->assignParent(documents);
        if (documents)
            reparentKeyboardPalette(documents);
        // A re-parented dock is hidden until shown.
        mLeftPalette->hide();
        mRightPalette->hide();
        break;
    }
    case eOvDockPaletteWidget_DesktopMode: {
        const OvApplicationController *application = OvApplication::applicationController;
        OvDesktopAnnotationController *desktop = application ? application->desktopAnnotationController() : nullptr;
        QWidget *view = desktop ? desktop->drawingView() : nullptr;
        // Without a drawing view the docks and palettes keep the parent they have.
        if (view) {
            reparentAddItemPalette(view);
            mLeftPalette->assignParent(view);
            mRightPalette->assignParent(view);
            reparentKeyboardPalette(view);
        }
        if (stylus)
            stylus->raise();
        if (drawing)
            drawing->raise();
        mLeftPalette->setVisible(leftVisible);
        mRightPalette->setVisible(rightVisible);
        if (rightVisible) {
            const bool atTop = OvSettings::settings()->appToolBarPositionedAtTop->get().toBool();
            const QScreen *screen = mRightPalette->screen();
            // With the toolbar at the top the tabs start 30 further down. Otherwise the offset is
            // negative, by the height the system keeps for its own bars: a screen 1080 high with
            // 1040 available gives -40.
            const int offset = atTop || !screen ? 30 : -(screen->geometry().height() - screen->availableGeometry().height());
            mRightPalette->setTabsVerticalOffset(offset);
        }
        if (desktop && !isInitializing)
            desktop->transparentWidgetResized();
        break;
    }
    case eOvDockPaletteWidget_PresentationMode:
        reparentKeyboardPalette(mBoardController->controlContainer());
        mLeftPalette->hide();
        mRightPalette->hide();
        if (drawing)
            drawing->hide();
        if (stylus) {
            stylus->selectorAction()->setChecked(true);
            stylus->hide();
        }
        if (window) {
            window->actionSelector->setIcon(QIcon(QStringLiteral(":images/stylusPalette/handPlay.png")));
            window->actionSelector->setText(tr("Play"));
        }
        mBoardController->setAllPagesInteraction(false);
        // The palette has to exist before the signal goes out: the signal makes each user's
        // controller take the selector, and the palette can show that only once it is connected.
        createPresentationPalette();
        emit setpresentationTool(true);
        break;
    }

    if (!isInitializing)
        mBoardController->notifyPageChanged();
}

void OvBoardPaletteManager::goToOlvane()
{
    goToOlvane(true);
}

OvPresentationPalette *OvBoardPaletteManager::presentationPalette() const
{
    return mPresentationPalette;
}

// The palette's connections are undone by hand in goToOlvane, because the palette outlives that
// call until the event loop deletes it. A connection added here needs its counterpart there.
void OvBoardPaletteManager::createPresentationPalette()
{
    // Entered again without having left, the mode keeps its palette.
    if (mPresentationPalette) {
        mPresentationPalette->show();
        mPresentationPalette->raise();
        return;
    }
    mPresentationPalette = new OvPresentationPalette(mContainer, mRightPalette);
    OvPresentationPalette *palette = mPresentationPalette;
    if (mZoomPalette)
        palette->stackUnder(mZoomPalette);
    palette->show();
    connect(palette, &OvPresentationPalette::olvaneClick, this, QOverload<>::of(&OvBoardPaletteManager::goToOlvane));
    if (OvBoardView *view = mBoardController->controlView()) {
        connect(view, &OvBoardView::mousePress, palette, &OvPresentationPalette::onToolClicked);
        connect(view, &OvBoardView::TouchPressed, palette, &OvPresentationPalette::onToolClicked);
    }
    OvDrawingController *tools = OvDrawingController::drawingController(0);
    connect(palette->markerAction(), &QAction::triggered, tools, &OvDrawingController::markerToolSelected);
    connect(palette->eraserAction(), &QAction::triggered, tools, &OvDrawingController::eraserToolSelected);
    connect(palette->selectorAction(), &QAction::triggered, tools, &OvDrawingController::selectorToolSelected);
    connect(palette->pointerAction(), &QAction::triggered, tools, &OvDrawingController::pointerToolSelected);
    connect(palette->nextPageAction(), &QAction::triggered, mBoardController, &OvBoardController::nextScene);
    connect(palette->previousPageAction(), &QAction::triggered, mBoardController,
            &OvBoardController::previousScene);
    // The palette shows the tool the user has, whichever way it was chosen;
    // the mode starts with the one it shows chosen, Play.
    connect(tools, &OvDrawingController::stylusToolChanged, palette, &OvPresentationPalette::showTool);
    // The palette is also told directly, in case the selector was the tool already and no change
    // is reported.
    tools->setStylusTool(OvStylusTool::Selector);
    palette->showTool(tools->stylusTool());
}

// Takes the presentation palette down and gives the board its palettes and page interaction back.
// It may be called without such a palette, and then only the restoring part runs.
void OvBoardPaletteManager::goToOlvane(bool backToBoard)
{
    if (OvPresentationPalette *palette = mPresentationPalette) {
        // The member is cleared before the teardown starts, so that whatever asks for
        // presentationPalette() meanwhile, or comes back into this function, finds none.
        mPresentationPalette = nullptr;
        // This cuts only the signals the palette itself sends. Those of the view, the drawing
        // controller and the palette's actions have other senders and are cut one by one below;
        // left alone, they would go on acting until the palette is deleted.
        palette->disconnect();
        if (OvBoardView *view = mBoardController->controlView())
            view->disconnect(palette);
        OvDrawingController *tools = OvDrawingController::drawingController(0);
        for (QAction *action : {palette->markerAction(), palette->eraserAction(), palette->selectorAction(),
                                palette->pointerAction(), palette->nextPageAction(), palette->previousPageAction()}) {
            action->disconnect(tools);
            action->disconnect(mBoardController);
        }
        tools->disconnect(palette);
        // Back on the board, the stylus palette shows the tool chosen meanwhile.
        if (OvStylusPalette *stylus = stylusPalette(0)) {
            const QList<QAction *> shown{stylus->markerAction(), stylus->eraserAction(), stylus->selectorAction(),
                                         stylus->pointerAction()};
            const QList<int> offered{OvStylusTool::Marker, OvStylusTool::Eraser, OvStylusTool::Selector,
                                     OvStylusTool::Pointer};
            // The two lists match by position. For a tool outside these four indexOf gives -1 and
            // value(-1) gives null, so the palette's mark is left as it is.
            if (QAction *action = shown.value(offered.indexOf(tools->stylusTool())))
                action->setChecked(true);
        }
        palette->hide();
        // It may be telling us from one of its own buttons.
        palette->deleteLater();
    }
    OvMainWindow *window = OvApplication::mainWindow;
    if (window && window->boardStylusButton && window->boardStylusButton->isChecked())
        toggleStylusPalette(true);
    if (window && window->boardDrawingButton && window->boardDrawingButton->isChecked())
        toggleDrawingPalette(true);
    mBoardController->setAllPagesInteraction(true);
    // This has to come before applySplitMode, which does nothing while the application still
    // reports presentation mode. A caller that passes false changes the mode itself.
    if (backToBoard && window && window->boardBoardAction)
        window->boardBoardAction->trigger();
    applySplitMode(-1);
}

// count is the number of users to add, not the total, and is cut off at splitUserCount: from one
// user with a limit of four, 3 or more gives users 1, 2 and 3. The new palettes are not tied to
// their drawing controllers here; applySplitMode does that.
void OvBoardPaletteManager::addUserPalettes(int count)
{
    if (!OvApplication::mainWindow)
        return;
    const Qt::Orientation orientation = stylusPalettesVertical() ? Qt::Vertical : Qt::Horizontal;
    for (int i = 0; i < count && userCount() < OvSettings::splitUserCount; ++i) {
        OvStylusPalette *stylus = newStylusPalette(orientation);
        const int user = userCount() - 1;
        stylus->show();
        stylus->stackUnder(mZoomPalette);
        OvDrawingPalette *drawing = newDrawingPalette(user, drawingPaletteOrientation());
        drawing->hide();
        mDrawingPalettes << drawing;
        mDrawingPalettePlaced << false;
    }
    mSplitModePalette->layoutUsers(userCount() - 1);
}

// Users go from the end, so the indexes of those who stay do not shift. The loop stops at one
// user, so user 0 remains however large the count is. All three lists lose their last entry
// together.
void OvBoardPaletteManager::removeUserPalettes(int count)
{
    for (int i = 0; i < count && userCount() > 1; ++i) {
        delete OvApplication::stylusPalettes.takeLast();
        delete mDrawingPalettes.takeLast();
        mDrawingPalettePlaced.removeLast();
    }
    mSplitModePalette->layoutUsers(userCount() - 1);
}

// Sets the users' palettes up for users 0 to lastUser. A value of 0 only seeks places for the
// single user and keeps the tool; -1 first rebuilds the stylus palettes in the setting's
// orientation and then sets up user 0 from scratch; a higher value sets up each split user, who
// ends with the pen. Presentation mode is left untouched, as it has a palette of its own.
void OvBoardPaletteManager::applySplitMode(int lastUser)
{
    const OvApplicationController *application = OvApplication::applicationController;
    if (application && application->mainMode() == OvApplicationController::Presentation)
        return;
    const bool vertical = stylusPalettesVertical();
    OvStylusPalette *first = stylusPalette(0);
    if (!first)
        return;
    if (lastUser == 0) {
        // The single user's palettes take the setting's orientation where it
        // has room and keep their tools.
        placeUserPalettes(0);
        return;
    }
    if (lastUser == -1) {
        // This replaces the stylus palettes, so a pointer taken before it, such as the one above,
        // is not to be used afterwards; the palette is looked up again.
        changeStylusPaletteOrientation(vertical);
        if (OvStylusPalette *stylus = stylusPalette(0))
            stylus->actions().first()->setChecked(true);
    }
    const int last = qMax(0, lastUser);
    for (int user = 0; user <= last; ++user) {
        if (OvStylusPalette *stylus = stylusPalette(user)) {
            OvDrawingController *controller = OvDrawingController::drawingController(user);
            controller->connectStylusPalette(stylus->toolActions());
            // The extra tools are there for a single user only. Set before sizing, because they
            // change how much room the palette needs.
            controller->setExtraToolsVisible(lastUser <= 0);
            // Without its extra tools a split user's palette fits its column.
            stylus->adjustSizeAndPosition(true, false);
        }
    }
    layoutUserPalettes(lastUser);
    // Every user starts with the pen.
    for (int user = 0; user <= last; ++user) {
        // Looked up again, because layoutUserPalettes may have replaced a palette by one turned
        // the other way.
        if (OvStylusPalette *stylus = stylusPalette(user)) {
            // Triggered from unchecked, the pen ends checked.
            stylus->penAction()->setChecked(false);
            stylus->penAction()->trigger();
        }
    }
    if (OvGraphicsScene *scene = mBoardController->activeScene())
        scene->updateGroupButtonState();
}

// Palettes are not turned in place but built anew for each user. The number of users is read
// before the list is cleared, since the list is its only record, and is at least one.
void OvBoardPaletteManager::changeStylusPaletteOrientation(const QVariant &value)
{
    const bool vertical = value.toBool();
    const int users = qMax(1, userCount());
    const QList<OvStylusPalette *> old = OvApplication::stylusPalettes;
    // Each new palette appends itself to the empty list, so building them in the order of the
    // users gives every palette its user's index.
    OvApplication::stylusPalettes.clear();
    for (OvStylusPalette *palette : old) {
        if (palette) {
            palette->disconnect();
            palette->deleteLater();
        }
    }
    if (!OvApplication::mainWindow)
        return;
    const QSize screen = controlScreenSize();
    for (int user = 0; user < users; ++user) {
        OvStylusPalette *stylus = newStylusPalette(vertical ? Qt::Vertical : Qt::Horizontal);
        if (user == 0)
            stylus->setObjectName(QStringLiteral("StylusPalette"));
        // A starting place at the middle of the right edge: on a screen of 1920 by 1080, a palette
        // of 80 by 600 is asked to stand at (1840, 240). The layout at the end seeks the final
        // one.
        if (vertical && users == 1)
            stylus->moveInsideParent(
                QPoint(screen.width() - stylus->width(), screen.height() / 2 - stylus->height() / 2));
        stylus->show();
        takeUserStylusPalette(user, stylus, users);
    }
    layoutUserPalettes(users - 1);
}

// Rebuilds the drawing palettes for as many users as there are stylus palettes. Entries still null
// do no harm to qDeleteAll, and the flags are cleared with the list so that both grow again
// together.
void OvBoardPaletteManager::changeDrawingPaletteOrientation(const QVariant &value)
{
    const Qt::Orientation orientation = value.toBool() ? Qt::Horizontal : Qt::Vertical;
    const int users = qMax(1, userCount());
    qDeleteAll(mDrawingPalettes);
    mDrawingPalettes.clear();
    mDrawingPalettePlaced.clear();
    if (!OvApplication::mainWindow)
        return;
    for (int user = 0; user < users; ++user) {
        OvDrawingPalette *drawing = newDrawingPalette(user, orientation);
        mDrawingPalettes << drawing;
        // Marked as placed, because the layout at the end places shown and hidden palettes alike;
        // otherwise the first showing would place the palette once more.
        mDrawingPalettePlaced << true;
        QAbstractButton *button = OvApplication::mainWindow->boardDrawingButton;
        // User 0 has the main window's button, which may be missing and then counts as unchecked.
        // The other users' buttons are known to the board controller.
        const bool shown = user == 0 ? button && button->isChecked()
                                     : mBoardController->isUserDrawingButtonChecked(user);
        drawing->setVisible(shown);
        drawing->initPosition();
        OvDrawingController::drawingController(user)->setExtraToolsVisible(users == 1);
    }
    layoutUserPalettes(users - 1);
}

void OvBoardPaletteManager::layoutUserPalettes(int lastUser)
{
    placeUserPalettes(lastUser);
    // Looked up after placing, since placing may have put a newly built palette in its stead; the
    // single user's controller has to be tied to the one that stands now.
    OvStylusPalette *first = stylusPalette(0);
    if (first && lastUser <= 0) {
        OvDrawingController::drawingController(0)->connectStylusPalette(first->toolActions());
        first->actions().first()->setChecked(true);
    }
}

// The last user's index becomes a count: -1 and 0 both give 1, and 3 gives 4 where the limit
// allows it. A round that folds a dock or turns a palette moves nothing and asks for another; the
// limit of four rounds keeps two answers from alternating without end.
void OvBoardPaletteManager::placeUserPalettes(int lastUser)
{
    const int users = qBound(1, lastUser + 1, OvSettings::splitUserCount);
    // A palette turned across is built anew and a folded dock frees its
    // column: then the places are sought again, with the sizes they have now.
    for (int round = 0; round < 4; ++round) {
        if (fitUserPalettes(users))
            return;
    }
}

// Describes the board as the search sees it: one column for each user, and the rectangles that
// must stay free. Those are the docks, the zoom palette while it is visible, and whatever the
// caller holds. fitUserPalettes holds nothing, since it places all users' palettes anew;
// placeDrawingPalette holds the ones that stay.
OvUserPaletteLayout OvBoardPaletteManager::userPaletteLayout(int users, const QList<QRect> &held) const
{
    const QRect board = mContainer->rect();
    QList<QRect> taken = dockAreas() + held;
    if (mZoomPalette && mZoomPalette->isVisible())
        taken << mZoomPalette->geometry();
    return OvUserPaletteLayout(board, OvUserPaletteLayout::columns(board, controlScreenSize().width(), users),
                               taken);
}

// The place a stylus palette would take if nothing were in its way. On a screen 1080 high, a
// horizontal one stands at y = 930 for one user, at 880 for two and at the top for three or more.
// A vertical one is centred in height: 400 high, it starts at 340.
QRect OvBoardPaletteManager::wantedStylusPlace(int user, int users, Qt::Orientation orientation,
                                                const QSize &size) const
{
    const QSize screen = controlScreenSize();
    const bool vertical = orientation == Qt::Vertical;
    int y;
    if (vertical)
        y = screen.height() / 2 - size.height() / 2;
    else
        y = users >= 3 ? 0 : screen.height() - (users == 2 ? 200 : 150);
    return QRect(QPoint(userColumnX(user, users, size.width(), vertical, 0), y), size);
}

// The drawing palette's wish follows from where the stylus palette stands, so it can be worked out
// only with a placement at hand. A vertical stylus palette pushes it sideways by its width, a
// horizontal one up or down by its height: with two users, a screen 1080 high and a stylus palette
// 80 high, a horizontal drawing palette is wanted at y = 800, above the stylus palette at 880.
QRect OvBoardPaletteManager::wantedDrawingPlace(int user, int users, Qt::Orientation orientation, const QSize &size,
                                                 const OvUserPaletteLayout::Placement &stylus) const
{
    const bool stylusVertical = stylus.orientation == Qt::Vertical;
    if (users == 1)
        return QRect(OvDrawingPalette::besideStylusPalette(stylus.rect, stylus.orientation, size), size);
    const QSize screen = controlScreenSize();
    const int sx = stylusVertical ? stylus.rect.width() : 0;
    const int sy = stylusVertical ? 0 : stylus.rect.height();
    const bool vertical = orientation == Qt::Vertical;
    int y;
    if (vertical)
        y = stylusVertical ? stylus.rect.y() : screen.height() / 2 - size.height() / 2;
    else
        y = users >= 3 ? sy : screen.height() - sy - 200;
    return QRect(QPoint(userColumnX(user, users, size.width(), vertical, sx), y), size);
}

// The left edge for a user's palette. On a screen 1920 wide, horizontal palettes are centred on
// 960 for one user, on 480 and 1440 for two, on 320, 960 and 1600 for three, and on 240, 720, 1200
// and 1680 for four. Vertical ones start at their column's left edge, but a single user's, and the
// second of two, keep to the right edge. The offset applies to vertical palettes only and moves
// them inward, away from that edge.
int OvBoardPaletteManager::userColumnX(int user, int users, int width, bool vertical, int offset)
{
    const int W = controlScreenSize().width();
    switch (users) {
    case 4:
        return vertical ? int(W * user / 4.0 + offset) : (W / 8) * (2 * user + 1) - width / 2;
    case 3: {
        if (vertical) {
            const qreal share[] = {0, 0.33, 0.66};
            return int(W * share[qBound(0, user, 2)] + offset);
        }
        const int centre[] = {W / 6, W / 2, (W / 6) * 5};
        return centre[qBound(0, user, 2)] - width / 2;
    }
    case 2:
        if (vertical)
            return user == 0 ? offset : W - offset - width;
        return int(W * (user == 0 ? 0.25 : 0.75) - width / 2);
    default:
        return vertical ? W - offset - width : int(W * 0.5 - width / 2);
    }
}

namespace {
Qt::Orientation across(Qt::Orientation orientation)
{
    return orientation == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal;
}

// A palette's size in the orientation asked for: across, its own turned.
QSize sizeIn(const OvActionPalette *palette, Qt::Orientation orientation)
{
    // A horizontal palette of 600 by 80 counts as 80 by 600 when asked for vertically. That is an
    // estimate; the real size is known once the turned palette is built, which is why places are
    // sought again after a turn.
    return palette->orientation() == orientation ? palette->size() : palette->size().transposed();
}


// Where no place is free, the palette stands where it was wanted, kept on
// the board.
void moveToPlace(OvFloatingPalette *palette, const OvUserPaletteLayout::Placement &place)
{
    if (place.placed)
        palette->move(place.rect.topLeft());
    else
        palette->moveInsideParent(place.rect.topLeft());
}
} // namespace

// One round of the search. Places are found for all users first, and palettes are moved only if no
// dock has to fold and no palette has to turn. The result is true when the round is final, which
// includes having nothing to place, and false when something changed and the sizes have to be
// measured again.
bool OvBoardPaletteManager::fitUserPalettes(int users)
{
    if (!mContainer || !stylusPalette(0))
        return true;
    OvUserPaletteLayout layout = userPaletteLayout(users, {});
    const Qt::Orientation stylusWay = stylusPalettesVertical() ? Qt::Vertical : Qt::Horizontal;
    const Qt::Orientation drawingWay = drawingPaletteOrientation();
    QList<OvUserPaletteLayout::Placement> stylusPlaces;
    QList<OvUserPaletteLayout::Placement> drawingPlaces;
    for (int k = 0; k < users; ++k) {
        OvUserPaletteLayout::Placement stylusPlace;
        OvUserPaletteLayout::Placement drawingPlace;
        const OvStylusPalette *stylus = stylusPalette(k);
        const OvDrawingPalette *drawing = mDrawingPalettes.value(k);
        if (stylus) {
            const QSize size = sizeIn(stylus, stylusWay);
            // The wish in the setting's orientation, that orientation, and the place for the
            // palette turned across, for when the first finds no room.
            const OvUserPaletteLayout::Wanted wanted{wantedStylusPlace(k, users, stylusWay, size), stylusWay,
                                                     wantedStylusPlace(k, users, across(stylusWay), size.transposed())};
            if (drawing) {
                const QSize drawingSize = sizeIn(drawing, drawingWay);
                // The two palettes are placed together: placePair is handed a function that works
                // out the drawing palette's wish for a given place of the stylus palette, in both
                // orientations.
                std::tie(stylusPlace, drawingPlace) =
                    layout.placePair(k, wanted, [&](const OvUserPaletteLayout::Placement &beside) {
                        return OvUserPaletteLayout::Wanted{
                            wantedDrawingPlace(k, users, drawingWay, drawingSize, beside), drawingWay,
                            wantedDrawingPlace(k, users, across(drawingWay), drawingSize.transposed(), beside)};
                    });
            } else {
                stylusPlace = layout.place(k, wanted);
            }
        }
        // Each user gets an entry in both lists, also one without palettes, so that at(k) is valid
        // for every user below.
        stylusPlaces << stylusPlace;
        drawingPlaces << drawingPlace;
    }

    // A column without room for its user's palettes has its docks folded to
    // their tabs; should that not free it, the palettes stand as wanted.
    QList<int> crowded;
    // A user is crowded when a palette that exists found no place. A missing drawing palette does
    // not count, and neither does a user without a stylus palette.
    for (int k = 0; k < users; ++k) {
        if (stylusPalette(k) && (!stylusPlaces.at(k).placed || (mDrawingPalettes.value(k) && !drawingPlaces.at(k).placed)))
            crowded << k;
    }
    // Another round makes sense only if a dock really folded. If none did, the search goes on with
    // what it has, and palettes without a place end where they were wanted.
    if (!crowded.isEmpty() && foldDocksOver(crowded, users))
        return false;

    bool turned = false;
    for (int k = 0; k < users; ++k) {
        const OvStylusPalette *stylus = stylusPalette(k);
        // Only a palette that found a place is turned; one without a place keeps the orientation
        // it has.
        if (stylus && stylusPlaces.at(k).placed && stylusPlaces.at(k).orientation != stylus->orientation()) {
            turnStylusPalette(k, stylusPlaces.at(k).orientation, users);
            turned = true;
        }
        const OvDrawingPalette *drawing = mDrawingPalettes.value(k);
        if (drawing && drawingPlaces.at(k).placed && drawingPlaces.at(k).orientation != drawing->orientation()) {
            turnDrawingPalette(k, drawingPlaces.at(k).orientation);
            turned = true;
        }
    }
    // The turned palettes are new objects with sizes of their own, and the places above were
    // sought with estimates, so nothing is moved in this round.
    if (turned)
        return false;

    for (int k = 0; k < users; ++k) {
        OvStylusPalette *stylus = stylusPalette(k);
        if (!stylus)
            continue;
        moveToPlace(stylus, stylusPlaces.at(k));
        if (OvDrawingPalette *drawing = mDrawingPalettes.value(k)) {
            moveToPlace(drawing, drawingPlaces.at(k));
            drawing->updateSubPalettesPosition();
        }
    }
    return true;
}

// Places a single drawing palette when it is first shown, around palettes that stay where they
// are. Nothing is folded or turned for it, so one attempt is enough.
void OvBoardPaletteManager::placeDrawingPalette(int user)
{
    OvDrawingPalette *drawing = mDrawingPalettes.value(user);
    const OvStylusPalette *stylus = stylusPalette(user);
    if (!drawing || !stylus || !mContainer)
        return;
    const int users = qMax(1, userCount());
    // The other palettes keep their places, shown or not.
    QList<QRect> held;
    // The palette's own rectangle is left out; held, it would keep the palette from the spot it is
    // on.
    for (int k = 0; k < users; ++k) {
        if (const OvStylusPalette *other = stylusPalette(k))
            held << other->geometry();
        if (const OvDrawingPalette *other = mDrawingPalettes.value(k); other && other != drawing)
            held << other->geometry();
    }
    OvUserPaletteLayout layout = userPaletteLayout(users, held);
    // The stylus palette goes in as placed just where it stands, so the wish is taken from its
    // real position.
    const OvUserPaletteLayout::Placement beside{stylus->geometry(), stylus->orientation(), true};
    const Qt::Orientation way = drawing->orientation();
    // The empty rectangle stands where the turned place would go: no turn is asked for, and the
    // palette keeps its orientation.
    const OvUserPaletteLayout::Placement place =
        layout.place(user, {wantedDrawingPlace(user, users, way, drawing->size(), beside), way, QRect()});
    moveToPlace(drawing, place);
    drawing->updateSubPalettesPosition();
}

// Folds the visible docks of this board that reach into a crowded user's column. Docks on another
// surface are passed over, as their geometry is measured against a different parent. The result is
// true only if a dock did fold, so the caller does not repeat its search for nothing.
bool OvBoardPaletteManager::foldDocksOver(const QList<int> &crowded, int users)
{
    const QList<QRect> columns =
        OvUserPaletteLayout::columns(mContainer->rect(), controlScreenSize().width(), users);
    bool folded = false;
    for (OvDockPalette *dock : docks()) {
        if (!dock->isVisible() || dock->parentWidget() != mContainer)
            continue;
        const bool over = std::any_of(crowded.begin(), crowded.end(),
                                      [&](int k) { return dock->geometry().intersects(columns.value(k)); });
        if (over && dock->foldForRoom())
            folded = true;
    }
    return folded;
}

// Swaps one user's palette for a new one without shifting the others. With palettes A and B and
// user 0 to be turned, the list grows to A, B, N, loses its last entry and then has A replaced,
// which leaves N, B.
void OvBoardPaletteManager::turnStylusPalette(int user, Qt::Orientation orientation, int users)
{
    OvStylusPalette *old = stylusPalette(user);
    // The new palette puts itself last; it takes its user's entry.
    OvStylusPalette *stylus = newStylusPalette(orientation);
    OvApplication::stylusPalettes.removeLast();
    OvApplication::stylusPalettes[user] = stylus;
    // isHidden() asks about the palette itself and not about its parents, so a palette on a board
    // that is not on screen yet still counts as shown. A user without an old palette gets a shown
    // one.
    const bool shown = !old || !old->isHidden();
    if (old) {
        old->disconnect();
        old->hide();
        old->deleteLater();
    }
    stylus->setVisible(shown);
    takeUserStylusPalette(user, stylus, users);
}

// Common last steps for a palette that has been rebuilt: stacking, the link to its user's drawing
// controller, and the size. The size comes after the extra tools, which are offered to a single
// user only.
void OvBoardPaletteManager::takeUserStylusPalette(int user, OvStylusPalette *stylus, int users)
{
    if (mZoomPalette)
        stylus->stackUnder(mZoomPalette);
    OvDrawingController *controller = OvDrawingController::drawingController(user);
    controller->connectStylusPalette(stylus->toolActions());
    controller->setExtraToolsVisible(users == 1);
    stylus->adjustSizeAndPosition(true, false);
}

// The new palette takes the user's entry by plain assignment, as drawing palettes do not enter
// themselves in the list. The placed flag is not touched, and a user without an old palette gets a
// hidden one, since these palettes are shown by their button.
void OvBoardPaletteManager::turnDrawingPalette(int user, Qt::Orientation orientation)
{
    OvDrawingPalette *old = mDrawingPalettes.value(user);
    OvDrawingPalette *drawing = newDrawingPalette(user, orientation);
    mDrawingPalettes[user] = drawing;
    drawing->setVisible(old && !old->isHidden());
    if (old) {
        // The board may be showing its children, this one among them.
        old->hide();
        old->deleteLater();
    }
}

// The parts of the board the docks cover, in the container's coordinates. A dock counts only while
// it is visible and a child of the container; on another surface its geometry would mean nothing
// here.
QList<QRect> OvBoardPaletteManager::dockAreas() const
{
    QList<QRect> areas;
    for (const OvDockPalette *dock : {static_cast<const OvDockPalette *>(mLeftPalette),
                                      static_cast<const OvDockPalette *>(mRightPalette)}) {
        if (!dock || !dock->isVisible() || dock->parentWidget() != mContainer)
            continue;
        if (dock->width() > 0)
            areas << dock->geometry();
        // The tabs are a separate area, mapped from their own parent to the container. They go on
        // taking room when the dock itself has no width left.
        if (const QWidget *tabs = dock->tabPalette(); tabs && tabs->isVisible())
            areas << QRect(tabs->mapTo(mContainer, QPoint(0, 0)), tabs->size());
    }
    return areas;
}
