/*
 * Builds the tool column from one ordered list of actions and keeps the chosen tool, the buttons
 * and the two property palettes in step. A click on the marker or eraser button goes through
 * toggleSubPalette, which places and toggles that button's palette and hides the other. A click on
 * a button from the selector to the page turns goes to onToolClicked, which hides both. The
 * board's tool comes in through showTool, which changes only the checked action. Buttons are
 * addressed by position throughout, so the action list and ButtonIndex have to agree.
 */
#include "palettes/OvPresentationPalette.h"

#include "app/OvApplication.h"
#include "board/OvStylusTool.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvActionPaletteButton.h"

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>

namespace {
// Each value is the position of an action in the constructor's list and of its button in mButtons.
// A button added or moved in one place has to be added or moved in the other.
enum ButtonIndex { Board, Marker, Eraser, Selector, Pointer, Keyboard, NextPage, PreviousPage };

// Under each property palette's button; the gap between buttons and the
// room above the first one.
constexpr int buttonGap = 3;
constexpr int firstButtonTop = 20;

// The copy belongs to the palette and goes with it.
QAction *copyOf(QObject *palette, QAction *Ui_MainWindow::*member)
{
    // The pointer to member names which of the main window's actions to copy. Without a main
    // window the copy stays blank but still exists, so the constructor can list and connect it as
    // usual.
    auto *action = new QAction(palette);
    if (OvApplication::mainWindow)
        OvActionPalette::copyActionProperties(action, OvApplication::mainWindow->*member);
    return action;
}
} // namespace

OvPresentationPalette::OvPresentationPalette(QWidget *parent, QWidget *rightPalette)
    : OvActionPalette(Qt::TopRightCorner, parent, Qt::Vertical)
    , mRightPalette(rightPalette)
    , mBoardAction(new QAction(QIcon(QStringLiteral(":/images/toolbar/board.png")), tr("Show Tremando"), this))
    , mMarkerAction(copyOf(this, &Ui_MainWindow::actionMarker))
    , mEraserAction(copyOf(this, &Ui_MainWindow::actionEraser))
    , mSelectorAction(copyOf(this, &Ui_MainWindow::actionSelector))
    , mPointerAction(copyOf(this, &Ui_MainWindow::actionPointer))
    , mNextPageAction(copyOf(this, &Ui_MainWindow::actionForward))
    , mPreviousPageAction(copyOf(this, &Ui_MainWindow::actionBack))
    , mToolGroup(new QActionGroup(this))
{
    // The tool buttons follow their actions: the one chosen is checked and
    // a click on another always chooses it.
    mToolGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    // With optional exclusion the group may have no checked action at all, which is the state
    // showTool leaves for a tool without a button.
    for (QAction *tool : {mMarkerAction, mEraserAction, mSelectorAction, mPointerAction}) {
        tool->setCheckable(true);
        mToolGroup->addAction(tool);
    }
    connect(mBoardAction, &QAction::triggered, this, &OvPresentationPalette::olvaneClick);

    QList<QAction *> actions{mBoardAction, mMarkerAction, mEraserAction, mSelectorAction, mPointerAction};
    // The main window's own keyboard action, not a copy.
    QAction *keyboard = OvApplication::mainWindow ? OvApplication::mainWindow->actionVirtualKeyboard : nullptr;
    // A blank action takes the keyboard's place when there is no main window; otherwise the page
    // buttons would move up one position and no longer match NextPage and PreviousPage.
    actions << (keyboard ? keyboard : new QAction(this)) << mNextPageAction << mPreviousPageAction;
    setActions(actions);
    setButtonIconSize(QSize(50, 50));

    // The keyboard opens beside any tool, so it stays out of the group.
    mButtonGroup = new QButtonGroup(this);
    // The group id of a button is its index, so the slot connected to idClicked receives a
    // ButtonIndex value.
    for (int i = 0; i < mButtons.size(); ++i) {
        if (i != Keyboard)
            mButtonGroup->addButton(mButtons.at(i), i);
    }
    connect(mButtonGroup, &QButtonGroup::idClicked, this, &OvActionPalette::buttonGroupClicked);

    // This comes before the centring below, which reads the palette's height: in a board 800 high,
    // a column 400 high is placed at y = 400 - 200 = 200.
    adjustSizeAndPosition(true, true);
    if (QWidget *board = parentWidget()) {
        setCustomPosition(true);
        moveInsideParent(QPoint(5, board->height() / 2 - height() / 2));
    }

    // The property palettes are siblings of the column, not its children, so they can lie outside
    // its rectangle and share the coordinate system of its pos().
    mMarkerPalette = new OvDesktopMarkerPalette(parentWidget(), mRightPalette);
    mEraserPalette = new OvDesktopEraserPalette(parentWidget(), mRightPalette);
    // Shown once so that they are laid out before they first open.
    for (OvFloatingPalette *palette : {static_cast<OvFloatingPalette *>(mMarkerPalette),
                                       static_cast<OvFloatingPalette *>(mEraserPalette)}) {
        palette->show();
        palette->hide();
    }

    setArrowIcons();
    connect(mButtons.at(Marker), &QAbstractButton::clicked, this, &OvPresentationPalette::desktopMarkerActionToggled);
    connect(mButtons.at(Eraser), &QAbstractButton::clicked, this, &OvPresentationPalette::desktopEraserActionToggled);
    // The range relies on the order of the enum: it takes in the selector, pointer, keyboard and
    // both page buttons, and leaves out the board, marker and eraser.
    for (int i = Selector; i <= PreviousPage; ++i)
        connect(mButtons.at(i), &QAbstractButton::clicked, this, &OvPresentationPalette::onToolClicked);

    setGripMargins(orientation());
    mSelectorAction->setChecked(true);
    mButtons.at(NextPage)->setIcon(QIcon(QStringLiteral(":images/stylusPalette/pageNext.png")));
    mButtons.at(PreviousPage)->setIcon(QIcon(QStringLiteral(":images/stylusPalette/pageBack.png")));
}

OvPresentationPalette::~OvPresentationPalette()
{
    // The common parent may already have deleted these palettes. The QPointers are null in that
    // case, and deleting null does nothing.
    delete mMarkerPalette;
    delete mEraserPalette;
}

// The pictures are set on the buttons alone, so the actions keep their own icons.
void OvPresentationPalette::setArrowIcons()
{
    mButtons.at(Marker)->setIcon(QIcon(QStringLiteral(":images/stylusPalette/markerArrow.png")));
    mButtons.at(Eraser)->setIcon(QIcon(QStringLiteral(":images/stylusPalette/eraserArrow.png")));
}

void OvPresentationPalette::toggleSubPalette(OvFloatingPalette *palette, OvFloatingPalette *other,
                                             const QString &actionName, bool checked)
{
    if (!palette)
        return;
    // The position of the named action gives the height of its button in the column. With buttons
    // 60 high, the marker at index 1 gets 1 * 63 + 20 = 83 and the eraser at index 2 gets 146,
    // both measured from the column's top. If no action bears the name, the palette is not moved
    // but is still toggled below.
    for (int i = 0; i < mActions.size(); ++i) {
        if (mActions.at(i)->objectName() != actionName)
            continue;
        palette->setCustomPosition(true);
        palette->moveInsideParent(pos() + QPoint(width(), i * (buttonSize().height() + buttonGap) + firstButtonTop));
        break;
    }
    // A visible palette closes whatever the button's state, while a hidden one opens only if the
    // click left the button checked.
    if (palette->isVisible())
        palette->hide();
    else if (checked)
        palette->show();
    if (other)
        other->hide();
    setArrowIcons();
}

void OvPresentationPalette::desktopMarkerActionToggled(bool checked)
{
    toggleSubPalette(mMarkerPalette, mEraserPalette, QStringLiteral("actionMarker"), checked);
}

void OvPresentationPalette::desktopEraserActionToggled(bool checked)
{
    toggleSubPalette(mEraserPalette, mMarkerPalette, QStringLiteral("actionEraser"), checked);
}

void OvPresentationPalette::onToolClicked()
{
    setArrowIcons();
    if (mMarkerPalette)
        mMarkerPalette->hide();
    if (mEraserPalette)
        mEraserPalette->hide();
}

void OvPresentationPalette::showTool(int tool)
{
    QAction *shown = nullptr;
    switch (tool) {
    case OvStylusTool::Marker: shown = mMarkerAction; break;
    case OvStylusTool::Eraser: shown = mEraserAction; break;
    case OvStylusTool::Selector: shown = mSelectorAction; break;
    case OvStylusTool::Pointer: shown = mPointerAction; break;
    default: break;
    }
    // setChecked emits toggled but not triggered, so showing the board's tool does not pass for a
    // click by the user. A tool without a case above leaves shown null, and the checked action, if
    // there is one, is unchecked.
    if (shown)
        shown->setChecked(true);
    else if (QAction *checked = mToolGroup->checkedAction())
        checked->setChecked(false);
}

void OvPresentationPalette::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    paintWithGrip(orientation());
}
