#pragma once

#include "browser/WBModelMenu.h"

#include <QList>
#include <QUrl>

class QAction;
class WBHistoryManager;
class WBHistoryMenuModel;

// The history as a menu: the newest visits, then one folder per day; the
// chosen visit's address leaves by openUrl. Leading actions of the owner
// stand above the visits.
class WBHistoryMenu : public WBModelMenu
{
    Q_OBJECT

public:
    explicit WBHistoryMenu(QWidget *parent = nullptr);

    void setLeadingActions(const QList<QAction *> &actions);

signals:
    void openUrl(const QUrl &url);

protected:
    bool beforePopulate() override;

private slots:
    void activated(const QModelIndex &index);

private:
    WBHistoryManager *mHistoryManager = nullptr;
    WBHistoryMenuModel *mHistoryMenuModel = nullptr;
    QList<QAction *> mLeadingActions;
};
