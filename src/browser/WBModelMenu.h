#pragma once

#include <QList>
#include <QMenu>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemModel;

// A menu filled from an item model at every showing: each row an action
// (text elided to a fixed width, icon from the model), each row with children
// a sub-menu filled when first opened. Choosing or hovering an entry is told
// with the row's index or its hover text.
class WBModelMenu : public QMenu
{
    Q_OBJECT

public:
    explicit WBModelMenu(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model);
    QAbstractItemModel *model() const;

    // At most this many rows plus the first separator's value in the root
    // menu; -1 for no limit.
    void setMaxRows(int max);
    int maxRows() const;

    // A separator follows the root menu's n-th row; -1 for none.
    void setFirstSeparator(int offset);
    int firstSeparator() const;

    void setRootIndex(const QModelIndex &index);
    QModelIndex rootIndex() const;

    // The role whose text is told on hover.
    void setHoverRole(int role);
    int hoverRole() const;

    // Rows whose data in this role is true become separators; 0 for none.
    void setSeparatorRole(int role);
    int separatorRole() const;

signals:
    void activated(const QModelIndex &index);
    void hovered(const QString &text);

protected:
    // Run before the model's rows are added: a subclass adds its own fixed
    // entries and returns true when a separator shall follow them.
    virtual bool beforePopulate();
    virtual void afterPopulate();

    // Fills `menu` with the rows under `parent`, at most `max` (-1: all);
    // without a menu, adds to `parentMenu` a sub-menu for `parent` that is
    // filled when first opened.
    void createMenu(const QModelIndex &parent, int max, QMenu *parentMenu = nullptr, QMenu *menu = nullptr);
    QAction *makeAction(const QModelIndex &index);
    QAction *makeAction(const QIcon &icon, const QString &text, QObject *parent);

private slots:
    void aboutToShow();
    void triggered(QAction *action);
    void hovered(QAction *action);

private:
    // The index an action or a sub-menu was made for; invalid for entries
    // of a subclass and once the model has changed under it.
    static QModelIndex indexOf(const QAction *action);
    // A menu tells of its own entries and of those of every sub-menu opened
    // from it: only the menu holding the entry speaks for it.
    static bool holds(QObject *menu, QAction *action);
    void removeEntries();

    int mMaxRows = 7;
    int mFirstSeparator = -1;
    int mMaxWidth = -1;
    int mHoverRole = 0;
    int mSeparatorRole = 0;
    QAbstractItemModel *mModel = nullptr;
    QPersistentModelIndex mRoot;
    // The actions and sub-menus made from the model, replaced at every showing.
    QList<QPointer<QObject>> mEntries;
};
