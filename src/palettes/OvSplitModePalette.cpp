/*
 * Divides the board into columns for up to four users and keeps the marks, the colours and the
 * list of active users in step. The shelf's flags enter through applyUsersState(), which rebuilds
 * the users and their slots and then either lays out the columns itself or triggers a split action
 * of the main window. layoutUsers() replaces the old items with new ones and gives each column its
 * user's colours on the way. The items lie on the scene shown but are also listed here, so a mark
 * reports its own destruction to keep that list valid.
 */
#include "palettes/OvSplitModePalette.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "board/OvBoardController.h"
#include "board/OvBoardView.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"
#include "delegates/OvEditableGraphicsLineItem.h"
#include "mainwindow/OvMainWindow.h"
#include "palettes/OvStylusPalette.h"
#include "scene/OvGraphicsScene.h"
#include "scene/OvItemEnums.h"
#include "scene/OvNotStoredKey.h"

#include <QAction>
#include <QGuiApplication>
#include <QPen>
#include <QScreen>

namespace {

constexpr int userCount = 4;
// The column of a user without one.
constexpr int noColumn = 4;
// Index of the items that separate columns; marks are 0 to 3.
constexpr int separatorIndex = 4;
constexpr int markInset = 50;
constexpr int markRise = 100;
constexpr int markWidth = 5;
constexpr int separatorWidth = 2;

// Column boundaries as fractions of the screen width, by the last user's
// index; the separators are made in this order.
const QList<qreal> &boundaries(int lastUserIndex)
{
    // The index must be 0 to 3, which layoutUsers() checks before it asks. The entry for one user
    // is empty, as there is nothing to separate.
    static const QList<QList<qreal>> byUsers{{}, {0.5}, {0.33, 0.66}, {0.75, 0.5, 0.25}};
    return byUsers.at(lastUserIndex);
}

QColor colourOf(const QList<QColor> &colours, int user)
{
    // Black stands in when the settings gave fewer colours than there are users.
    return colours.value(user, Qt::black);
}

OvGraphicsScene *boardScene()
{
    OvBoardController *board = OvApplication::boardController;
    OvBoardView *view = board ? board->controlView() : nullptr;
    return view ? view->scene() : nullptr;
}

// Lays an item the page does not own onto it; the page does not count it
// as a change of its own.
void putOnScene(OvGraphicsScene *scene, QGraphicsItem *item)
{
    const bool modified = scene->isModified();
    scene->addItem(item, false);
    scene->setModified(modified);
}

} // namespace

// A mark or separator: it tells the palette when a page that goes takes it
// along.
class OvSplitModeMark : public OvEditableGraphicsLineItem
{
public:
    explicit OvSplitModeMark(OvSplitModePalette *owner)
        : mOwner(owner)
    {
    }
    ~OvSplitModeMark() override
    {
        if (mOwner)
            mOwner->forgetItem(this);
    }

private:
    // Becomes null once the palette is gone, so a mark that outlives it does not call into it.
    QPointer<OvSplitModePalette> mOwner;
};

OvSplitModePalette::OvSplitModePalette(QObject *parent)
    : QObject(parent)
    , mShelfFlags{true, true, true, true, true}
    , mUsers{0, 1, 2, 3}
    , mActiveShelf(OvSettings::settings()->appActiveShelf->get().toBool())
{
    for (int user = 0; user < userCount; ++user)
        mUserSlots.append({user, true});
    reloadColours();
    if (OvBoardController *board = OvApplication::boardController)
        connect(board, &OvBoardController::activeSceneChanged, this, &OvSplitModePalette::onActiveSceneChanged);
}

OvSplitModePalette::~OvSplitModePalette()
{
    // The marks go while the palette's members still exist, because their destructors call
    // forgetItem().
    deleteItems();
}

QRect OvSplitModePalette::screenRect()
{
    // Without a second screen the control screen is the only one.
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool swapped = OvSettings::settings()->appSwapControlAndDisplayScreens->get().toBool();
    // Index 1 is used only when the screens are swapped and a second one exists; an empty slot in
    // the list falls back to the primary screen.
    const QScreen *screen = screens.value(swapped && screens.size() > 1 ? 1 : 0, QGuiApplication::primaryScreen());
    return screen ? screen->geometry() : QRect();
}

void OvSplitModePalette::layoutUsers(int lastUserIndex)
{
    // Kept for updateColors() and for applyUsersState(), which compares it with the new number of
    // users.
    mLastUserIndex = lastUserIndex;
    const QRect screen = screenRect();
    const int w = screen.width();
    const int h = screen.height();
    deleteItems();

    if (lastUserIndex == 0) {
        // After a split mSingleUser is -1, which matches no user, so returning to one column
        // applies the colours again.
        if (mSingleUser != mUsers.value(0, 0))
            applySingleUserColours(1);
        mSingleUser = mUsers.value(0, 0);
        return;
    }
    mSingleUser = -1;
    if (lastUserIndex < 1 || lastUserIndex > 3)
        return;

    // The boundaries from left to right give the columns; the separators
    // keep the order of the list.
    QList<qreal> ordered = boundaries(lastUserIndex);
    // The list for four users runs from right to left, 0.75, 0.5, 0.25. Sorting a copy gives 0.25,
    // 0.5, 0.75, so that boundary column - 1 is the left edge of a column and boundary column its
    // right edge.
    std::sort(ordered.begin(), ordered.end());
    const qreal markY = h / 2.0 - markRise;
    for (int column = 0; column <= lastUserIndex; ++column) {
        const qreal left = column == 0 ? 0.0 : ordered.at(column - 1) * w;
        const qreal right = column == lastUserIndex ? qreal(w) : ordered.at(column) * w;
        // Scene coordinates have their origin at the middle of the screen, hence the - w / 2. On
        // 1920 by 1080 with two users, the first mark runs from 50 - 960 = -910 to 960 - 50 - 960
        // = -50 and the second from 50 to 910, both at y = 540 - 100 = 440.
        mItems.append(makeItem(column, QPointF(left + markInset - w / 2.0, markY),
                               QPointF(right - markInset - w / 2.0, markY)));
    }
    for (qreal boundary : boundaries(lastUserIndex)) {
        const qreal x = boundary * w - w / 2.0;
        mItems.append(makeItem(separatorIndex, QPointF(x, h / 2.0), QPointF(x, -h / 2.0)));
    }

    // Without a board scene the items stay in mItems only, and onActiveSceneChanged() puts them on
    // the first scene that is shown.
    mScene = boardScene();
    if (mScene) {
        for (OvEditableGraphicsLineItem *item : qAsConst(mItems))
            putOnScene(static_cast<OvGraphicsScene *>(mScene.data()), item);
    }
}

OvEditableGraphicsLineItem *OvSplitModePalette::makeItem(int index, const QPointF &from, const QPointF &to)
{
    auto *item = new OvSplitModeMark(this);
    if (index < separatorIndex) {
        // A column beyond the end of mUsers falls back to the user with the column's own number.
        const int user = mUsers.value(index, index);
        // Making a mark also sets the board's colours for its column, so the mark and the pen
        // agree.
        giveColumnUsersColours(index, user);
        const bool dark = OvSettings::settings()->isDarkBackground();
        item->setStrokeColor(colourOf(dark ? mPenColorsOnDark : mPenColorsOnLight, user));
        item->setStrokeSize(markWidth);
    } else {
        item->setStrokeColor(Qt::lightGray);
        item->setStrokeSize(separatorWidth);
        item->setFillStyle(Qt::NoBrush);
        item->setStrokeStyle(Qt::DashLine);
    }
    item->setCreating(false);
    item->setLine(from, to);
    item->setEnabled(false);
    item->setFlag(QGraphicsItem::ItemIsSelectable, false);
    item->setFlag(QGraphicsItem::ItemIsMovable, false);
    // The marks belong to the board, not to the page: the display screen
    // does not show them and no page file keeps them.
    item->setData(OvGraphicsItemData::LayerTypeKey, OvItemLayerType::ControlLayer);
    item->setData(OvGraphicsItemData::NotStoredKey, true);
    return item;
}

void OvSplitModePalette::deleteItems()
{
    // The list is copied and emptied first, because each mark's destructor calls forgetItem(),
    // which would otherwise change the list while it is being walked.
    const QList<OvEditableGraphicsLineItem *> items = mItems;
    mItems.clear();
    qDeleteAll(items);
}

void OvSplitModePalette::forgetItem(OvEditableGraphicsLineItem *item)
{
    mItems.removeAll(item);
}

void OvSplitModePalette::onActiveSceneChanged()
{
    OvGraphicsScene *scene = boardScene();
    if (mItems.isEmpty() || !scene || scene == mScene)
        return;
    for (OvEditableGraphicsLineItem *item : qAsConst(mItems)) {
        // A mark is taken off the old page before it joins the new one, since a graphics item
        // belongs to one scene at a time.
        if (mScene && item->scene() == mScene)
            mScene->removeItem(item);
        putOnScene(scene, item);
    }
    mScene = scene;
}

void OvSplitModePalette::giveColumnUsersColours(int column, int user)
{
    OvBoardController *board = OvApplication::boardController;
    if (!board)
        return;
    board->setPenColorOnDarkBackground(colourOf(mPenColorsOnDark, user), column);
    board->setPenColorOnLightBackground(colourOf(mPenColorsOnLight, user), column);
    board->setMarkerColorOnDarkBackground(colourOf(mMarkerColorsOnDark, user), column);
    board->setMarkerColorOnLightBackground(colourOf(mMarkerColorsOnLight, user), column);
}

void OvSplitModePalette::applySingleUserColours(int count)
{
    OvMainWindow *window = OvApplication::mainWindow;
    // Count 0 stands for user 0 and count 1 for the first active user; larger counts change
    // nothing.
    if (count == 0) {
        if (window && window->actionColor0)
            window->actionColor0->trigger();
        giveColumnUsersColours(0, 0);
    } else if (count == 1) {
        const int user = mUsers.value(0, 0);
        giveColumnUsersColours(0, user);
        if (!window)
            return;
        QAction *const colours[] = {window->actionColor0, window->actionColor1, window->actionColor2,
                                    window->actionColor3};
        // The colour button has the number of the user, not of the column: user 2 alone works in
        // column 0 but triggers actionColor2.
        if (user >= 0 && user < userCount && colours[user])
            colours[user]->trigger();
    }
}

void OvSplitModePalette::applyUsersState(const QList<QChar> &flags)
{
    OvApplicationController *controller = OvApplication::applicationController;
    if (!mActiveShelf || !controller || controller->mainMode() != OvApplicationController::Board)
        return;
    // The flags come from a device on the serial port.
    if (flags.size() != userCount + 1)
        return;

    mEraser = flags.at(0) != QLatin1Char('0');
    int active = 0;
    // Flag 0 is the eraser, so user n has flag n + 1 and the eraser is left out of the active
    // count. Flags 0, 1, 0, 1, 0 mean no eraser and users 0 and 2 active.
    for (int i = 0; i <= userCount; ++i) {
        mShelfFlags[i] = flags.at(i) != QLatin1Char('0');
        if (i > 0 && mShelfFlags.at(i))
            ++active;
    }

    const bool automatic = OvSettings::settings()->appAutomaticSplitMode->get().toBool();
    const int splitMode = OvApplicationController::splitMode;
    // A started drawing ends when nobody is active, provided that the split is automatic or the
    // board is undivided. On an undivided board a single active user ends it as well.
    if (active == 0 && (automatic || splitMode == 0))
        drawingStarted = false;
    if (drawingStarted && active == 1 && splitMode == 0)
        drawingStarted = false;

    if (drawingStarted) {
        // Columns must not shift under a drawing, so only the active flags of users who have a
        // column are updated.
        for (int user = 0; user < userCount; ++user) {
            if (mUserSlots.at(user).column != noColumn)
                mUserSlots[user].active = mShelfFlags.at(user + 1);
        }
        return;
    }

    // Active users are packed into columns from the left: with users 0 and 2, user 2 gets column
    // 1, while users 1 and 3 get noColumn.
    mUsers.clear();
    for (int user = 0; user < userCount; ++user) {
        if (mShelfFlags.at(user + 1)) {
            mUsers.append(user);
            mUserSlots[user] = {int(mUsers.size()) - 1, true};
        } else {
            mUserSlots[user] = {noColumn, false};
        }
    }

    OvMainWindow *window = OvApplication::mainWindow;
    if (!automatic) {
        // A split chosen by hand keeps its layout; the shelf has only updated the users and slots.
        if (splitMode != 0)
            return;
        // With no user or several on an undivided board, the list goes back to all four, unless
        // only the eraser is on, in which case resetUsers() leaves it empty.
        if (mUsers.size() != 1)
            resetUsers();
        OvStylusPalette *stylus = OvApplication::stylusPalettes.value(0, nullptr);
        if (mEraser) {
            if (stylus)
                stylus->eraserAction()->trigger();
            return;
        }
        if (stylus) {
            // Any tool other than the marker, the eraser included, turns into the pen here.
            const bool marker = OvDrawingController::drawingController(0)->stylusTool() == OvStylusTool::Marker;
            (marker ? stylus->markerAction() : stylus->penAction())->trigger();
        }
        applySingleUserColours(mUsers.size());
        return;
    }

    // An empty list would make size() - 1 below an index of -1, so user 0 fills the one column.
    if (mUsers.isEmpty())
        mUsers.append(0);
    if (mUsers.size() - 1 == mLastUserIndex) {
        // The same number of columns with other users in them.
        layoutUsers(mLastUserIndex);
        return;
    }
    if (!window)
        return;
    QAction *const splits[] = {window->actionSplit1, window->actionSplit2, window->actionSplit3,
                               window->actionSplit4};
    // While this is set, resetUsers() skips one call, so a reset set off by the split action
    // cannot overwrite the users just read from the shelf.
    mBusy = true;
    if (mUsers.size() == 1)
        applySingleUserColours(1);
    if (QAction *split = splits[mUsers.size() - 1])
        split->trigger();
    // Cleared here too, in case the action caused no reset; a later, genuine reset would otherwise
    // be skipped.
    mBusy = false;
}

void OvSplitModePalette::resetUsers()
{
    if (mBusy) {
        mBusy = false;
        return;
    }
    // With only the eraser active the empty list is kept.
    if (mUsers.isEmpty() && mEraser)
        return;
    mUsers = {0, 1, 2, 3};
    reloadColours();
    for (int user = 0; user < userCount; ++user)
        mUserSlots[user] = {user, true};
    mBusy = false;
}

void OvSplitModePalette::updateColors()
{
    // The colours must be read first, because the layout takes them from these lists.
    reloadColours();
    layoutUsers(mLastUserIndex);
}

void OvSplitModePalette::reloadColours()
{
    OvSettings *settings = OvSettings::settings();
    mPenColorsOnLight = settings->penColors(false).mid(0, userCount);
    mPenColorsOnDark = settings->penColors(true).mid(0, userCount);
    mMarkerColorsOnLight = settings->markerColors(false).mid(0, userCount);
    mMarkerColorsOnDark = settings->markerColors(true).mid(0, userCount);
}

bool OvSplitModePalette::isUserActive(int column) const
{
    // A column that no slot names counts as inactive.
    for (const UserSlot &slot : mUserSlots) {
        if (slot.column == column)
            return slot.active;
    }
    return false;
}

int OvSplitModePalette::userColumn(int user) const
{
    // A user number out of range gets the same answer as a user without a column.
    return user >= 0 && user < mUserSlots.size() ? mUserSlots.at(user).column : noColumn;
}
