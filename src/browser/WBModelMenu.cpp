/*
 * Turns the rows of an item model into menu actions when the menu opens. aboutToShow empties the
 * root menu, lets beforePopulate and afterPopulate add to it, and has createMenu read the model;
 * rows with children become empty sub-menus that the same slot fills at their first opening. An
 * action carries its row as a persistent index in its data, which triggered and hovered read back
 * to emit activated or the hover text.
 */
#include "browser/WBModelMenu.h"

#include <QAbstractItemModel>

#include <algorithm>

WBModelMenu::WBModelMenu(QWidget *parent)
    : QMenu(parent)
{
    connect(this, &QMenu::aboutToShow, this, &WBModelMenu::aboutToShow);
}

void WBModelMenu::setModel(QAbstractItemModel *model)
{
    mModel = model;
}

QAbstractItemModel *WBModelMenu::model() const
{
    return mModel;
}

void WBModelMenu::setMaxRows(int max)
{
    // -1 means no limit. Rows above the first separator come on top of it: with 3 there and a
    // limit of 10, up to 13 rows are shown.
    mMaxRows = max;
}

int WBModelMenu::maxRows() const
{
    return mMaxRows;
}

void WBModelMenu::setFirstSeparator(int offset)
{
    mFirstSeparator = offset;
}

int WBModelMenu::firstSeparator() const
{
    return mFirstSeparator;
}

void WBModelMenu::setRootIndex(const QModelIndex &index)
{
    mRoot = index;
}

QModelIndex WBModelMenu::rootIndex() const
{
    return mRoot;
}

void WBModelMenu::setHoverRole(int role)
{
    mHoverRole = role;
}

int WBModelMenu::hoverRole() const
{
    return mHoverRole;
}

void WBModelMenu::setSeparatorRole(int role)
{
    mSeparatorRole = role;
}

int WBModelMenu::separatorRole() const
{
    return mSeparatorRole;
}

// True asks for a separator below what a subclass has added here.
bool WBModelMenu::beforePopulate()
{
    return false;
}

void WBModelMenu::afterPopulate()
{
}

QModelIndex WBModelMenu::indexOf(const QAction *action)
{
    const QVariant data = action->data();
    // Actions that did not come from the model, such as a subclass's own, may carry other data or
    // none.
    if (data.userType() != qMetaTypeId<QPersistentModelIndex>())
        return QModelIndex();
    return data.value<QPersistentModelIndex>();
}

void WBModelMenu::removeEntries()
{
    clear();
    // clear() deletes the actions this menu owns and shows itself, and their pointers read null
    // here. Sub-menus and the actions inside them are owned by this menu too, but stay until
    // deleted here.
    for (const QPointer<QObject> &entry : qAsConst(mEntries))
        delete entry.data();
    mEntries.clear();
}

void WBModelMenu::aboutToShow()
{
    auto *menu = qobject_cast<QMenu *>(sender());
    if (menu && menu != this) {
        // A sub-menu opened for the first time: filled once.
        disconnect(menu, &QMenu::aboutToShow, this, &WBModelMenu::aboutToShow);
        const QModelIndex parent = indexOf(menu->menuAction());
        if (parent.isValid())
            createMenu(parent, -1, menu, menu);
        return;
    }

    removeEntries();
    if (beforePopulate())
        addSeparator();
    // Read after beforePopulate, which may set the first separator as well as the model.
    int max = mMaxRows;
    if (max != -1)
        max += mFirstSeparator;
    createMenu(mRoot, max, this, this);
    afterPopulate();
}

void WBModelMenu::createMenu(const QModelIndex &parent, int max, QMenu *parentMenu, QMenu *menu)
{
    if (!mModel)
        return;

    // Without a menu to fill, a folder gets an empty sub-menu; its rows are read when it opens.
    if (!menu) {
        auto *subMenu = new QMenu(parent.data().toString(), this);
        subMenu->setIcon(qvariant_cast<QIcon>(parent.data(Qt::DecorationRole)));
        subMenu->menuAction()->setData(QVariant::fromValue(QPersistentModelIndex(parent)));
        parentMenu->addMenu(subMenu);
        connect(subMenu, &QMenu::aboutToShow, this, &WBModelMenu::aboutToShow);
        mEntries << subMenu;
        return;
    }

    int end = mModel->rowCount(parent);
    if (max != -1)
        end = std::min(max, end);

    // Once per menu, however often the root menu is filled again.
    connect(menu, &QMenu::triggered, this, &WBModelMenu::triggered, Qt::UniqueConnection);
    connect(menu, &QMenu::hovered, this, qOverload<QAction *>(&WBModelMenu::hovered), Qt::UniqueConnection);

    for (int i = 0; i < end; ++i) {
        const QModelIndex idx = mModel->index(i, 0, parent);
        if (mModel->hasChildren(idx))
            createMenu(idx, -1, menu, nullptr);
        else if (mSeparatorRole != 0 && idx.data(mSeparatorRole).toBool())
            menu->addSeparator();
        else
            menu->addAction(makeAction(idx));
        // Comes after row 2 if the offset is 3; with 0 no row matches.
        if (menu == this && i == mFirstSeparator - 1)
            addSeparator();
    }
}

QAction *WBModelMenu::makeAction(const QModelIndex &index)
{
    const QIcon icon = qvariant_cast<QIcon>(index.data(Qt::DecorationRole));
    QAction *action = makeAction(icon, index.data().toString(), this);
    action->setData(QVariant::fromValue(QPersistentModelIndex(index)));
    mEntries << action;
    return action;
}

QAction *WBModelMenu::makeAction(const QIcon &icon, const QString &text, QObject *parent)
{
    const QFontMetrics metrics(font());
    // Measured once, as the width of 30 letters m; longer texts lose their middle.
    if (mMaxWidth == -1)
        mMaxWidth = metrics.horizontalAdvance(QLatin1Char('m')) * 30;
    const QString elided = metrics.elidedText(text, Qt::ElideMiddle, mMaxWidth);
    return new QAction(icon, elided, parent);
}

bool WBModelMenu::holds(QObject *menu, QAction *action)
{
    auto *widget = qobject_cast<QWidget *>(menu);
    // QMenu passes the signals of a sub-menu's actions on through its parent menus, to which the
    // slots are connected too; this check makes one choice count once.
    return !widget || widget->actions().contains(action);
}

void WBModelMenu::triggered(QAction *action)
{
    if (!holds(sender(), action))
        return;
    const QModelIndex idx = indexOf(action);
    if (idx.isValid())
        emit activated(idx);
}

void WBModelMenu::hovered(QAction *action)
{
    if (!holds(sender(), action))
        return;
    const QModelIndex idx = indexOf(action);
    if (!idx.isValid())
        return;
    const QString text = idx.data(mHoverRole).toString();
    if (!text.isEmpty())
        emit hovered(text);
}
