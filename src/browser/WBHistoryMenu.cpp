/*
 * Builds its model the first time it is shown, puts the owner's actions above the visits at every
 * showing, and turns an activated row into its address.
 */
#include "browser/WBHistoryMenu.h"

#include "browser/WBBrowserWindow.h"
#include "browser/WBHistoryManager.h"
#include "browser/WBHistoryMenuModel.h"
#include "browser/WBHistoryModel.h"

WBHistoryMenu::WBHistoryMenu(QWidget *parent)
    : WBModelMenu(parent)
{
    connect(this, &WBModelMenu::activated, this, &WBHistoryMenu::activated);
    setHoverRole(WBHistoryModel::HistoryUrlTextRole);
}

void WBHistoryMenu::activated(const QModelIndex &index)
{
    emit openUrl(index.data(WBHistoryModel::HistoryUrlRole).toUrl());
}

bool WBHistoryMenu::beforePopulate()
{
    if (!mHistoryManager) {
        mHistoryManager = WBBrowserWindow::historyManager();
        mHistoryMenuModel = new WBHistoryMenuModel(mHistoryManager->treeModel(), this);
        setModel(mHistoryMenuModel);
    }
    // The base class has just emptied the menu with clear(), so the leading actions go in again.
    for (QAction *action : qAsConst(mLeadingActions))
        addAction(action);
    if (!mLeadingActions.isEmpty())
        addSeparator();
    // The number of top visits changes with the history, so the separator's place is read anew.
    setFirstSeparator(mHistoryMenuModel->topVisitCount());
    return false;
}

void WBHistoryMenu::setLeadingActions(const QList<QAction *> &actions)
{
    mLeadingActions = actions;
    for (QAction *action : actions)
        addAction(action);
}
