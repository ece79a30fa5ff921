#include "palettes/OvSplitModePalette.h"

#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "mainwindow/OvMainWindow.h"

#include <QAction>

OvSplitModePalette::OvSplitModePalette(QWidget *parent)
    : QWidget(parent)
    , mActiveShelf(OvSettings::settings()->appActiveShelf->get().toBool())
{
    hide();
}

void OvSplitModePalette::applyUsersState(const QList<QChar> &flags)
{
    OvApplicationController *controller = OvApplication::applicationController;
    if (!mActiveShelf || !controller || controller->mainMode() != OvApplicationController::Board)
        return;
    if (flags.size() != 5)
        return;

    mEraser = flags.at(0) != QLatin1Char('0');
    int active = 0;
    for (int user = 0; user < mUserActive.size(); ++user) {
        mUserActive[user] = flags.at(user + 1) != QLatin1Char('0');
        if (mUserActive.at(user))
            ++active;
    }

    if (!OvSettings::settings()->appAutomaticSplitMode->get().toBool())
        return;

    const int columns = qMax(1, active);
    // The same number of columns only lays the users out again, which the
    // columns of this palette do not have yet.
    if (columns - 1 == OvApplicationController::splitMode)
        return;

    OvMainWindow *window = OvApplication::mainWindow;
    if (!window)
        return;
    QAction *const splitActions[] = {window->actionSplit1, window->actionSplit2, window->actionSplit3,
                                     window->actionSplit4};
    if (QAction *split = splitActions[columns - 1]) {
        mSwitching = true;
        split->trigger();
        mSwitching = false;
    }
}

void OvSplitModePalette::resetUsers()
{
    if (mSwitching)
        return;
    mUserActive = {true, true, true, true};
}

bool OvSplitModePalette::isUserActive(int user) const
{
    return user >= 0 && user < mUserActive.size() && mUserActive.at(user);
}

void OvSplitModePalette::layoutUsers(int lastUser)
{
    Q_UNUSED(lastUser);
}

void OvSplitModePalette::updateColors(bool isDark)
{
    Q_UNUSED(isDark);
}
