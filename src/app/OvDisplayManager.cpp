/*
 * Decides which screen of the desktop carries the control widget, which the display and which the
 * previous pages, and puts the attached widgets there full screen. assignScreens works out the
 * screen indexes, placeWidgets applies them to the widgets, and adjustScreens runs both in that
 * order before it announces the new layout. Changes of the desktop's screens lead to
 * adjustScreens. Attaching a control, desktop or previous page widget only stores it, so a placing
 * has to follow. Blackout covers the same screens with widgets of its own.
 */
#include "app/OvDisplayManager.h"

#include "app/OvPlatformUtils.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "app/Ui_BlackoutWidget.h"
#include "palettes/OvBlackoutWidget.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QToolButton>
#include <QWidget>

OvDisplayManager::OvDisplayManager(QObject *parent)
    : QObject(parent)
{
    // Only the indexes are worked out here; no widget is attached yet, so there is nothing to
    // place.
    assignScreens();

    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens)
        followScreen(screen);
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
            followScreen(screen);
            adjustScreens(-1);
        });
        // Queued: the screen leaves the desktop's list only after the signal.
        connect(application, &QGuiApplication::screenRemoved, this, [this] { adjustScreens(-1); },
                Qt::QueuedConnection);
        connect(application, &QGuiApplication::primaryScreenChanged, this, [this] { adjustScreens(-1); });
    }
}

OvDisplayManager::~OvDisplayManager() = default;

// Called for the screens present at the start and for those added later, so that a change of
// resolution or of the usable area places the widgets again.
void OvDisplayManager::followScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, [this] { adjustScreens(-1); });
    connect(screen, &QScreen::availableGeometryChanged, this, [this] { adjustScreens(-1); });
}

int OvDisplayManager::desktopScreenCount() const
{
    return int(QGuiApplication::screens().count());
}

// Gives -1 when there is no primary screen; callers that need an index raise it to 0.
int OvDisplayManager::desktopPrimaryScreen() const
{
    return int(QGuiApplication::screens().indexOf(QGuiApplication::primaryScreen()));
}

QRect OvDisplayManager::desktopScreenGeometry(int index) const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (index < 0 || index >= screens.count())
        return QRect();
    return screens.at(index)->geometry();
}

// Without multi-screen use the answer is 1, however many screens the desktop has.
int OvDisplayManager::numScreens() const
{
    return mUseMultiScreen ? desktopScreenCount() : 1;
}

// Gives each screen in use one role. With three screens, primary 0 and no swap, control is 0,
// display 1 and the previous pages get 2. With primary 2, control is 2, display 0 and the previous
// pages get 1.
void OvDisplayManager::assignScreens()
{
    const int n = numScreens();

    mControlScreenIndex = -1;
    if (n >= 1) {
        mControlScreenIndex = qMax(0, desktopPrimaryScreen());
        if (OvSettings::settings()->appSwapControlAndDisplayScreens->get().toBool()) {
            // Swapping never names a screen the desktop does not have.
            const int swapped = mControlScreenIndex ^ 1;
            // The exclusive or pairs 0 with 1 and 2 with 3; with three screens, 2 would become 3
            // and so stays. The bound is the desktop's count, not numScreens(), so the swap also
            // works when a single screen is in use.
            if (swapped < desktopScreenCount())
                mControlScreenIndex = swapped;
        }
    }

    mDisplayScreenIndex = -1;
    if (n >= 2)
        mDisplayScreenIndex = mControlScreenIndex == 0 ? 1 : 0;

    mPreviousScreenIndexes.clear();
    // The display has taken screen 0 if control sits at 2 or above, which leaves screen 1 free to
    // stand in for the control screen in this list.
    for (int i = 2; i < n; ++i)
        mPreviousScreenIndexes << (i == mControlScreenIndex ? 1 : i);
}

void OvDisplayManager::attachControlWidget(QWidget *widget)
{
    if (hasControlScreen() && widget && widget != mControlWidget) {
        mControlWidget = widget;
        // Forgetting the last place makes the next placeWidgets lay out the new widget even where
        // the rectangle is unchanged.
        mControlPlacedAt = QRect();
    }
}

void OvDisplayManager::attachDesktopWidget(QWidget *widget)
{
    // The control widget is refused because placeWidgets hides the desktop widget.
    if (widget && widget != mControlWidget)
        mDesktopWidget = widget;
}

void OvDisplayManager::attachPreviousPageWidgets(const QList<QWidget *> &widgets)
{
    // The order counts: the widget at position i goes to the screen at position i of
    // mPreviousScreenIndexes.
    mPreviousPageWidgets.clear();
    for (QWidget *widget : widgets)
        mPreviousPageWidgets << widget;
}

void OvDisplayManager::attachDisplayWidget(QWidget *widget)
{
    if (!widget || widget == mDisplayWidget)
        return;
    // The new widget takes over the old one's window flags before it is shown, since setting flags
    // hides a visible widget.
    if (mDisplayWidget) {
        mDisplayWidget->hide();
        widget->setGeometry(mDisplayWidget->geometry());
        widget->setWindowFlags(mDisplayWidget->windowFlags());
    }
    mDisplayWidget = widget;
    mDisplayPlacedAt = QRect();
    // Without a display screen the widget gets the primary screen's rectangle for now; the next
    // placeWidgets hides it.
    mDisplayWidget->setGeometry(hasDisplay() ? desktopScreenGeometry(mDisplayScreenIndex)
                                             : desktopScreenGeometry(qMax(0, desktopPrimaryScreen())));
    // Full screen, but without asking for the keyboard focus as
    // showFullScreen() does: the control widget keeps it, and the request
    // would otherwise still be pending when the next placing hides this
    // widget again, and fail.
    if (OvSettings::settings()->appUseMusliscreenMode->get().toBool()) {
        mDisplayWidget->setWindowState((mDisplayWidget->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized))
                                       | Qt::WindowFullScreen);
        mDisplayWidget->show();
    }
}

void OvDisplayManager::placeWidgets()
{
    if (hasControlScreen()) {
        const QRect control = desktopScreenGeometry(mControlScreenIndex);
        // The desktop widget gets the control screen's geometry but stays hidden, ready to be
        // shown there.
        if (mDesktopWidget) {
            mDesktopWidget->hide();
            mDesktopWidget->setGeometry(control);
        }
        if (mControlWidget)
            placeFullScreen(mControlWidget, control, &mControlPlacedAt);
    }

    if (mDisplayWidget) {
        if (hasDisplay())
            placeFullScreen(mDisplayWidget, desktopScreenGeometry(mDisplayScreenIndex), &mDisplayPlacedAt);
        else
            mDisplayWidget->hide();
    }

    for (int i = 0; i < mPreviousPageWidgets.count(); ++i) {
        QWidget *widget = mPreviousPageWidgets.at(i);
        if (!widget)
            continue;
        // Widgets without a screen of their own are hidden: four screens leave two for previous
        // pages, so a third widget is not shown.
        if (i >= mPreviousScreenIndexes.count()) {
            widget->hide();
        } else {
            widget->setGeometry(desktopScreenGeometry(mPreviousScreenIndexes.at(i)));
            widget->showFullScreen();
        }
    }

    // Comes last, because showing the other windows full screen may take the focus from the
    // control widget.
    if (mControlWidget && hasControlScreen())
        mControlWidget->activateWindow();
}

void OvDisplayManager::placeFullScreen(QWidget *widget, const QRect &where, QRect *placedAt)
{
    // One change of the desktop can send several signals; a widget already full screen at this
    // place is left alone, so it does not flicker through hide and show. A minimized one is
    // brought back.
    if (*placedAt == where && widget->isVisible() && widget->isFullScreen() && !widget->isMinimized())
        return;
    widget->hide();
    widget->setGeometry(where);
    widget->showFullScreen();
    *placedAt = where;
}

void OvDisplayManager::adjustScreens(int screen)
{
    Q_UNUSED(screen);
    // The indexes must be fresh before the placing reads them, and the signal comes last so that
    // receivers find the widgets in place.
    assignScreens();
    placeWidgets();
    emit screenLayoutChanged();
}

void OvDisplayManager::reinitScreens(bool flag)
{
    Q_UNUSED(flag);
    adjustScreens(-1);
}

void OvDisplayManager::blackout()
{
    // The control screen goes in first, which lets the loop below recognise it by position 0.
    QList<int> screens;
    if (hasControlScreen())
        screens << mControlScreenIndex;
    if (hasDisplay())
        screens << mDisplayScreenIndex;
    screens << mPreviousScreenIndexes;

    for (int i = 0; i < screens.count(); ++i) {
        auto *widget = new OvBlackoutWidget(nullptr);
        Ui_BlackoutWidget form;
        form.setupUi(widget);
        connect(form.iconButton, &QToolButton::pressed, widget, &OvBlackoutWidget::doActivity);
        connect(widget, &OvBlackoutWidget::activity, this, &OvDisplayManager::unBlackout);
        const bool onControlScreen = hasControlScreen() && i == 0;
        // Only the control screen shows the button and its hint; the other screens are plain
        // covers.
        form.iconButton->setVisible(onControlScreen);
        form.labelClickToReturn->setVisible(onControlScreen);
        widget->setGeometry(desktopScreenGeometry(screens.at(i)));
        mBlackoutWidgets << widget;
    }

    OvPlatformUtils::beforeBlackout();

    // Shown in a second pass, once all covers are built and beforeBlackout has run.
    for (OvBlackoutWidget *widget : qAsConst(mBlackoutWidgets)) {
        if (widget)
            widget->showFullScreen();
    }
}

void OvDisplayManager::unBlackout()
{
    while (!mBlackoutWidgets.isEmpty()) {
        // Each cover leaves the list before it is closed, so a nested call does not meet it again;
        // one already deleted reads as null and is skipped.
        const QPointer<OvBlackoutWidget> widget = mBlackoutWidgets.takeFirst();
        if (widget)
            widget->close();
    }
    OvPlatformUtils::afterBlackout();
}
