// The board controller's side of the board toolbar: its colour and width
// groups and its wiring, the texts of its buttons, and the row of controls
// each split user gets on the split toolbar.

#include "board/OvBoardController.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardPaletteManager.h"
#include "board/OvDrawingController.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvToolbarButtonGroup.h"

#include <QAction>
#include <QFontMetricsF>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace {

// Pixels the short caption of a toolbar button may take.
constexpr int shortTextWidth = 48;
// The widest control screen that still gets the short captions.
constexpr int narrowScreenWidth = 1399;

} // namespace

// Wires one user's drawing controller to the board and to the shared tool actions. Unique
// connections let it be called again for the same user without a slot running twice; Qt supports
// that only for member functions, so no lambdas are used here.
void OvBoardController::connectDrawingController(int user)
{
    OvDrawingController *controller = OvDrawingController::drawingController(user);
    connect(controller, &OvDrawingController::stylusToolChanged, this, &OvBoardController::setToolCursor,
            Qt::UniqueConnection);
    connect(controller, &OvDrawingController::stylusToolChanged, this, &OvBoardController::stylusToolChanged,
            Qt::UniqueConnection);
    // Every user listens to the main window's tools.
    const struct
    {
        // Each entry pairs a main window action with the controller slot it triggers; an entry
        // without an action is skipped below.
        QAction *action;
        void (OvDrawingController::*slot)(bool);
    } tools[] = {
        {mMainWindow->actionPen, &OvDrawingController::penToolSelected},
        {mMainWindow->actionEraser, &OvDrawingController::eraserToolSelected},
        {mMainWindow->actionMarker, &OvDrawingController::markerToolSelected},
        {mMainWindow->actionSelector, &OvDrawingController::selectorToolSelected},
        {mMainWindow->actionPointer, &OvDrawingController::pointerToolSelected},
    };
    for (const auto &tool : tools) {
        if (tool.action)
            connect(tool.action, &QAction::triggered, controller, tool.slot, Qt::UniqueConnection);
    }
}

// Meant to run once: a second call would add further groups and separators and connect the actions
// again. The first user's controls are built last, when the shared groups they can replace already
// exist.
void OvBoardController::setupToolbar()
{
    OvMainWindow *w = mMainWindow;
    QToolBar *toolBar = w->boardToolBar;
    OvSetting *displayText = OvSettings::settings()->appToolBarDisplayText;
    OvDrawingController *user0 = OvDrawingController::drawingController(0);
    QAction *backgrounds = w->actionBackgrounds;

    auto *colors = new OvToolbarButtonGroup(toolBar, {w->actionColor0, w->actionColor1, w->actionColor2, w->actionColor3}, 0);
    // The action returned for an inserted widget is kept because a toolbar shows and hides its
    // widgets through that action. setSingleUserControlsVisible relies on this.
    mColorGroupAction = toolBar->insertWidget(backgrounds, colors);
    connect(displayText, &OvSetting::changed, colors, &OvToolbarButtonGroup::displayText);
    // The wiring runs both ways: a click in the group sets the colour index, and a change from the
    // controller moves the group's mark.
    connect(colors, &OvToolbarButtonGroup::activated, this, &OvBoardController::setColorIndex);
    connect(user0, &OvDrawingController::colorIndexChanged, colors,
            QOverload<int, int>::of(&OvToolbarButtonGroup::setCurrentIndex));
    // The signal passes only the user, so the lambda leaves the second argument to its default;
    // the first fill below passes false for it explicitly.
    connect(user0, &OvDrawingController::colorPaletteChanged, colors,
            [colors](int user) { colors->colorPaletteChanged(user); });
    connect(user0, &OvDrawingController::colorPaletteChanged, this, &OvBoardController::colorPaletteChanged);
    connect(this, &OvBoardController::setDefaultIndex, colors,
            QOverload<int, int>::of(&OvToolbarButtonGroup::setCurrentIndex));
    // The signals connected above report only later changes, so the present state has to be set by
    // hand once.
    colors->displayText(displayText->get().toBool());
    colors->colorPaletteChanged(0, false);

    auto *lineWidths = new OvToolbarButtonGroup(toolBar, {w->actionLineSmall, w->actionLineMedium, w->actionLineLarge}, 0);
    connect(displayText, &OvSetting::changed, lineWidths, &OvToolbarButtonGroup::displayText);
    connect(lineWidths, &OvToolbarButtonGroup::activated, user0, &OvDrawingController::setLineWidthIndex);
    connect(user0, &OvDrawingController::lineWidthIndexChanged, lineWidths,
            QOverload<int, int>::of(&OvToolbarButtonGroup::setCurrentIndex));
    lineWidths->displayText(displayText->get().toBool());
    // Inserted before the backgrounds action like the colours, and after them in time, so it
    // stands to their right; the eraser widths follow in the same way.
    mLineWidthGroupAction = toolBar->insertWidget(backgrounds, lineWidths);

    auto *eraserWidths =
        new OvToolbarButtonGroup(toolBar, {w->actionEraserSmall, w->actionEraserMedium, w->actionEraserLarge}, 0);
    mEraserWidthGroupAction = toolBar->insertWidget(backgrounds, eraserWidths);
    connect(displayText, &OvSetting::changed, eraserWidths, &OvToolbarButtonGroup::displayText);
    connect(eraserWidths, &OvToolbarButtonGroup::activated, user0, &OvDrawingController::setEraserWidthIndex);
    connect(user0, &OvDrawingController::eraserWidthIndexChanged, eraserWidths,
            QOverload<int, int>::of(&OvToolbarButtonGroup::setCurrentIndex));
    eraserWidths->displayText(displayText->get().toBool());
    // Marks the stored eraser width at the start, as no change signal has been sent yet.
    eraserWidths->setCurrentIndex(OvSettings::settings()->eraserWidthIndex(), 0);

    // One separator goes in front of each of the four entries, giving separator, colours,
    // separator, lines, separator, erasers, separator, backgrounds. They are kept in a list so
    // that they can be hidden together with the groups.
    for (QAction *before : {backgrounds, mColorGroupAction, mLineWidthGroupAction, mEraserWidthGroupAction})
        mToolbarSeparators << toolBar->insertWidget(
            before, OvApplicationController::createToolBarSeparator(toolBar, Qt::Horizontal));

    OvApplication::insertSpaceToToolbarBeforeAction(toolBar, w->boardPresentationAction, -1);
    for (QToolButton *menu : {w->boardMenuButton, w->webMenuButton, w->documentMenuButton})
        OvApplication::decorateActionMenu(menu);
    OvApplication::decorateSplitMenu(w->boardSplitButton);

    w->boardBoardAction->setVisible(false);
    w->webToolBar->hide();
    w->documentToolBar->hide();

    connectBoardActions();
    // Has to run while the buttons still carry their full texts, before setToolbarTexts may
    // shorten them.
    collectToolbarTexts();
    // Makes the row of user 0 on the split toolbar. With a single row the ordinary controls stay
    // visible.
    addUserToolbarControls(1);
}

// These connections are not unique, so a second call would make each action run its slot twice.
// QOverload<> picks the versions of addScene and duplicateScene without arguments, which act on
// the page shown.
void OvBoardController::connectBoardActions()
{
    OvMainWindow *w = mMainWindow;
    connect(w->actionAdd, &QAction::triggered, this, &OvBoardController::addItem);
    connect(w->actionNewPage, &QAction::triggered, this, QOverload<>::of(&OvBoardController::addScene));
    connect(w->actionDuplicatePage, &QAction::triggered, this, QOverload<>::of(&OvBoardController::duplicateScene));
    connect(w->actionClearPage, &QAction::triggered, this, &OvBoardController::clearScene);
    connect(w->actionEraseItems, &QAction::triggered, this, &OvBoardController::clearSceneItems);
    connect(w->actionEraseAnnotations, &QAction::triggered, this, &OvBoardController::clearSceneAnnotation);
    connect(w->actionEraseBackground, &QAction::triggered, this, &OvBoardController::clearSceneBackground);
    connect(w->actionCenterImageBackground, &QAction::triggered, this, &OvBoardController::centerImageBackground);
    connect(w->actionAdjustImageBackground, &QAction::triggered, this, &OvBoardController::adjustImageBackground);
    connect(w->actionMosaicImageBackground, &QAction::triggered, this, &OvBoardController::mosaicImageBackground);
    connect(w->actionFillImageBackground, &QAction::triggered, this, &OvBoardController::fillImageBackground);
    connect(w->actionExtendImageBackground, &QAction::triggered, this, &OvBoardController::extendImageBackground);
    // Without an undo stack the two buttons are simply left without these connections.
    if (QUndoStack *stack = OvApplication::undoStack) {
        connect(w->boardUndoButton, &QToolButton::clicked, stack, &QUndoStack::undo);
        connect(w->boardRedoButton, &QToolButton::clicked, stack, &QUndoStack::redo);
    }
    // A click on this button redoes; triggered comes from an action attached to the button and
    // starts the script instead.
    connect(w->boardRedoButton, &QToolButton::triggered, this, &OvBoardController::startScript);
    connect(w->previousPageButton, &QToolButton::clicked, this, &OvBoardController::previousScene);
    connect(w->nextPageButton, &QToolButton::clicked, this, &OvBoardController::nextScene);
    connect(w->actionBack, &QAction::triggered, this, &OvBoardController::previousScene);
    connect(w->actionForward, &QAction::triggered, this, &OvBoardController::nextScene);
    // Qt calls slots in the order they were connected, so the script is stopped before the screen
    // goes black.
    connect(w->actionSleep, &QAction::triggered, this, &OvBoardController::stopScript);
    connect(w->actionSleep, &QAction::triggered, this, &OvBoardController::blackout);
    connect(w->actionVirtualKeyboard, &QAction::triggered, this, &OvBoardController::showKeyboard);
    // The menu's entry makes the podcast controller (through the palette
    // manager); from then on the palette follows the entry's check however
    // it changes.
    connect(w->actionPodcast, &QAction::toggled, this, &OvBoardController::togglePodcast);
}

// Keeps each button's full caption together with one cut to 48 pixels. setToolbarTexts only
// chooses between the two, so switching back and forth loses nothing.
void OvBoardController::collectToolbarTexts()
{
    for (QToolButton *button : qAsConst(mMainWindow->toolBarButtons)) {
        const QString text = button->text();
        mToolbarTexts.insert(button, {text, elideToolbarText(text, shortTextWidth)});
    }
}

// The width is in pixels of the main window's font; a text that fits comes back unchanged, a
// longer one ends in an ellipsis.
QString OvBoardController::elideToolbarText(const QString &text, int width) const
{
    return QFontMetricsF(mMainWindow->font()).elidedText(text, Qt::ElideRight, width);
}

// Finds the control screen and passes on its width. With screens swapped and two connected, index
// 1 is taken; with one connected, index 0 in spite of the setting. Without any screen the width is
// 0, which selects the short captions.
void OvBoardController::setToolbarTexts()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    // A second screen only counts while there is one.
    const bool swapped = OvSettings::settings()->appSwapControlAndDisplayScreens->get().toBool();
    const QScreen *control = screens.value(swapped && screens.size() > 1 ? 1 : 0, QGuiApplication::primaryScreen());
    setToolbarTexts(control ? control->geometry().width() : 0);
}

// The limit itself counts as narrow: 1399 gives short captions and 44 by 32 icons, 1400 gives full
// captions and 48 by 32.
void OvBoardController::setToolbarTexts(int controlScreenWidth)
{
    const bool wide = controlScreenWidth > narrowScreenWidth;
    const QSize iconSize = wide ? QSize(48, 32) : QSize(44, 32);
    for (QToolBar *toolBar : {mMainWindow->boardToolBar, mMainWindow->webToolBar, mMainWindow->documentToolBar})
        toolBar->setIconSize(iconSize);
    for (auto it = mToolbarTexts.constBegin(); it != mToolbarTexts.constEnd(); ++it) {
        QToolButton *button = it.key();
        button->setText(wide ? it.value().first : it.value().second);
        // The tooltip gets the full caption in both cases, so a shortened button can still be
        // read.
        button->setToolTip(it.value().first);
        button->setIconSize(iconSize);
    }
}

// Copies the appearance but neither the connections nor the checked state; the caller checks the
// copy itself. Since the object name is copied too, a search by that name can find either object.
void OvBoardController::copyActionLook(QAction *target, QAction *source)
{
    target->setObjectName(source->objectName());
    target->setIcon(source->icon());
    target->setText(source->text());
    target->setCheckable(source->isCheckable());
    target->setChecked(false);
    target->setFont(source->font());
}

// Colour and button style are fixed here instead of being taken from the source. The copy starts
// unchecked, whatever the state of its source.
void OvBoardController::copyButtonLook(QToolButton *target, QAbstractButton *source)
{
    target->setObjectName(source->objectName());
    target->setStyleSheet(QStringLiteral("color: #ebebeb;"));
    target->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    target->setIcon(source->icon());
    target->setText(source->text());
    target->setCheckable(source->isCheckable());
    target->setChecked(false);
    target->setFont(source->font());
}

// Connects a user's drawing button to the palette of the same number, user 0 to the first entry.
// The table must have at least splitUserCount entries, and the user's row must already be in
// mUserControls, because at() does not accept a missing index.
void OvBoardController::connectDrawingButton(int user)
{
    void (OvBoardPaletteManager::*const toggles[])(bool) = {
        &OvBoardPaletteManager::toggleDrawingPalette, &OvBoardPaletteManager::toggleDrawingPalette2nd,
        &OvBoardPaletteManager::toggleDrawingPalette3rd, &OvBoardPaletteManager::toggleDrawingPalette4th};
    if (user < 0 || user >= OvSettings::splitUserCount || !mPaletteManager)
        return;
    connect(mUserControls.at(user).drawingButton, &QToolButton::toggled, mPaletteManager, toggles[user]);
}

// value() gives an empty entry for a user without a row, so such a user counts as unchecked.
bool OvBoardController::isUserDrawingButtonChecked(int user) const
{
    const QToolButton *button = mUserControls.value(user).drawingButton;
    return button && button->isChecked();
}

// Null for a user who has no row on the split toolbar, so callers have to check.
QToolButton *OvBoardController::userStylusButton(int user) const
{
    return mUserControls.value(user).stylusButton;
}

// Adds rows for the next users, numbered on from those already present: with one row, a count of 2
// makes users 1 and 2. The total is capped at splitUserCount, and once that is reached the loop
// does not run. Each row has stylus, drawing, line width and eraser width controls and a spacer.
void OvBoardController::addUserToolbarControls(int count)
{
    OvMainWindow *w = mMainWindow;
    QToolBar *splitBar = w->splitToolBar;
    OvSettings *settings = OvSettings::settings();
    OvSetting *displayText = settings->appToolBarDisplayText;
    const int first = mUserControls.size();
    const int last = qMin(first + count, OvSettings::splitUserCount) - 1;
    for (int user = first; user <= last; ++user) {
        OvDrawingController *controller = OvDrawingController::drawingController(user);
        UserToolbarControls controls;

        controls.stylusButton = new QToolButton(w);
        copyButtonLook(controls.stylusButton, w->boardStylusButton);
        // copyButtonLook leaves the copy unchecked, so the stylus button is switched on
        // afterwards.
        controls.stylusButton->setChecked(true);
        controls.stylusAction = splitBar->addWidget(controls.stylusButton);

        controls.drawingButton = new QToolButton(w);
        copyButtonLook(controls.drawingButton, w->boardDrawingButton);
        controls.drawingAction = splitBar->addWidget(controls.drawingButton);

        // Builds one group of width buttons for this user. Each user needs separate actions,
        // because the checked width differs from user to user. The actions are handed back through
        // the list, so that removeUserToolbarControls can delete them.
        const auto widthGroup = [&](const QList<QAction *> &looks, int checked, QList<QAction *> &actions,
                                    void (OvDrawingController::*setIndex)(int, int),
                                    void (OvDrawingController::*indexChanged)(int, int)) {
            for (int i = 0; i < looks.size(); ++i) {
                auto *action = new QAction(w);
                copyActionLook(action, looks.at(i));
                // Marks the width current for this user when the row is made; later changes reach
                // the group through the controller's signal.
                action->setChecked(i == checked);
                actions << action;
            }
            auto *group = new OvToolbarButtonGroup(splitBar, actions, user);
            connect(displayText, &OvSetting::changed, group, &OvToolbarButtonGroup::displayText);
            // The controller and the signal are chosen by the caller, so the same code serves both
            // line and eraser widths.
            connect(group, &OvToolbarButtonGroup::activated, controller, setIndex);
            connect(controller, indexChanged, group, QOverload<int, int>::of(&OvToolbarButtonGroup::setCurrentIndex));
            group->displayText(displayText->get().toBool());
            return group;
        };

        OvToolbarButtonGroup *lineWidths = widthGroup(
            {w->actionLineSmall, w->actionLineMedium, w->actionLineLarge}, settings->currentPenWidthIndex(user),
            controls.lineWidths, &OvDrawingController::setLineWidthIndex, &OvDrawingController::lineWidthIndexChanged);
        // Gives this user the index read without a user number, for pen and marker alike. The
        // checked button above was chosen before these lines ran.
        settings->setPenWidthIndex(settings->penWidthIndex(), user);
        settings->setMarkerWidthIndex(settings->markerWidthIndex(), user);
        controls.lineWidthGroup = splitBar->addWidget(lineWidths);

        OvToolbarButtonGroup *eraserWidths =
            widthGroup({w->actionEraserSmall, w->actionEraserMedium, w->actionEraserLarge},
                       settings->currentEraserWidthIndex(user), controls.eraserWidths,
                       &OvDrawingController::setEraserWidthIndex, &OvDrawingController::eraserWidthIndexChanged);
        settings->setEraserWidthIndex(settings->eraserWidthIndex(), user);
        controls.eraserWidthGroup = splitBar->addWidget(eraserWidths);

        connectDrawingController(user);

        // The expanding spacer takes up free width behind each row and so keeps the users'
        // controls apart.
        auto *spacer = new QWidget();
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        controls.spacer = splitBar->addWidget(spacer);

        // The row must be in the list before the connections below, since connectDrawingButton
        // looks the button up there by user number.
        mUserControls << controls;
        if (mPaletteManager)
            mPaletteManager->connectUserStylusButton(user);
        connectDrawingButton(user);
        // Added users start with tool 0, while user 0 keeps the tool already in use.
        if (user > 0)
            controller->setStylusTool(0);
    }
    // From two rows on, the split toolbar's own controls take over from the ordinary ones, which
    // are hidden.
    if (mUserControls.size() >= 2)
        setSingleUserControlsVisible(false);
}

// Removes rows from the end, so the remaining users keep their numbers and the list index stays
// equal to the user. A count larger than the number of rows just empties the list.
void OvBoardController::removeUserToolbarControls(int count)
{
    for (int i = 0; i < count && !mUserControls.isEmpty(); ++i) {
        const UserToolbarControls controls = mUserControls.takeLast();
        // A toolbar entry of a widget takes its widget along.
        delete controls.stylusAction;
        delete controls.drawingAction;
        delete controls.eraserWidthGroup;
        delete controls.lineWidthGroup;
        // These actions are children of the main window, so deleting the toolbar entries does not
        // remove them. The groups showing them are deleted first.
        qDeleteAll(controls.lineWidths);
        qDeleteAll(controls.eraserWidths);
        delete controls.spacer;
    }
    // Undoes the hiding done when the second row was added. Removing the last row as well changes
    // nothing here, as only a count of exactly one is acted on.
    if (mUserControls.size() == 1)
        setSingleUserControlsVisible(true);
}

// Switches the controls of unsplit work as a whole: the colour and width groups, the stylus,
// drawing and group actions, and the separators between them. Null entries are skipped.
void OvBoardController::setSingleUserControlsVisible(bool visible)
{
    OvMainWindow *w = mMainWindow;
    QList<QAction *> singleUser{mColorGroupAction,    mLineWidthGroupAction, mEraserWidthGroupAction,
                                w->boardStylusAction, w->boardDrawingAction, w->boardGroupAction};
    // Left out, the separators would stay visible on the toolbar with nothing between them.
    singleUser += mToolbarSeparators;
    for (QAction *action : qAsConst(singleUser)) {
        if (action)
            action->setVisible(visible);
    }
}
