/*
 * Turns clicks, shortcuts and menu choices on the bar into signals that carry a tab index, and
 * leaves the opening, closing and reloading to whoever is connected. Several names exist twice:
 * the slot without arguments reads the index from the menu action that called it and emits the
 * signal of the same name. A left-button move that goes far enough upwards becomes a drag with the
 * tab's address, while other moves are left to QTabBar.
 */
#include "browser/WBTabBar.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QShortcut>
#include <QUrl>

namespace {

const QString menuStyle = QStringLiteral("color: #ebebeb");
const int tabShortcutCount = 10;
// A drag out of the bar: nearly straight up, more than this far.
const int dragOutMaxSideways = 2;
const int dragOutMinUpwards = 10;

} // namespace

WBTabBar::WBTabBar(QWidget *parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("ovWebBrowserTabBar"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAcceptDrops(true);
    connect(this, &QWidget::customContextMenuRequested, this, &WBTabBar::contextMenuRequested);

    for (int i = 1; i <= tabShortcutCount; ++i) {
        // The remainder turns the tenth shortcut into Alt+0: i = 10 gives 0, yet it sits at
        // position 9 of the list and so picks the tenth tab.
        auto *shortcut = new QShortcut(QKeySequence(QStringLiteral("Alt+%1").arg(i % tabShortcutCount)), this);
        shortcut->setContext(Qt::WindowShortcut);
        mTabShortcuts.append(shortcut);
        connect(shortcut, &QShortcut::activated, this, &WBTabBar::selectTabAction);
    }

    setTabsClosable(true);
    connect(this, &QTabBar::tabCloseRequested, this, QOverload<int>::of(&WBTabBar::closeTab));
    setSelectionBehaviorOnRemove(QTabBar::SelectPreviousTab);
    setMovable(true);
    setDocumentMode(false);
    setStyleSheet(menuStyle);
}

void WBTabBar::selectTabAction()
{
    // A shortcut's place in the list is the tab index. Shortcuts beyond the last tab do nothing.
    const int index = mTabShortcuts.indexOf(qobject_cast<QShortcut *>(sender()));
    if (index >= 0 && index < count())
        setCurrentIndex(index);
}

void WBTabBar::cloneTab()
{
    // Works only when a QAction's signal called it, since the index travels in the action's data;
    // called directly, it emits nothing. The three slots below work the same way.
    if (const auto *action = qobject_cast<QAction *>(sender()))
        emit cloneTab(action->data().toInt());
}

void WBTabBar::closeTab()
{
    if (const auto *action = qobject_cast<QAction *>(sender()))
        emit closeTab(action->data().toInt());
}

void WBTabBar::closeOtherTabs()
{
    if (const auto *action = qobject_cast<QAction *>(sender()))
        emit closeOtherTabs(action->data().toInt());
}

void WBTabBar::reloadTab()
{
    if (const auto *action = qobject_cast<QAction *>(sender()))
        emit reloadTab(action->data().toInt());
}

void WBTabBar::contextMenuRequested(const QPoint &position)
{
    QMenu menu;
    menu.setStyleSheet(menuStyle);
    menu.addAction(tr("New &Tab"), this, &WBTabBar::newTab, QKeySequence::AddTab);
    // The position serves only to find the tab under it; the menu itself opens at the cursor. Away
    // from the tabs, the entries that need an index are left out.
    const int index = tabAt(position);
    if (index != -1) {
        QList<QAction *> tabActions;
        tabActions << menu.addAction(tr("Clone Tab"), this, QOverload<>::of(&WBTabBar::cloneTab));
        menu.addSeparator();
        tabActions << menu.addAction(tr("&Close Tab"), this, QOverload<>::of(&WBTabBar::closeTab),
                                     QKeySequence::Close);
        tabActions << menu.addAction(tr("Close &Other Tabs"), this, QOverload<>::of(&WBTabBar::closeOtherTabs));
        menu.addSeparator();
        tabActions << menu.addAction(tr("Reload Tab"), this, QOverload<>::of(&WBTabBar::reloadTab),
                                     QKeySequence::Refresh);
        // The slots without arguments read this index back through sender().
        for (QAction *action : tabActions)
            action->setData(index);
    } else {
        menu.addSeparator();
    }
    menu.addAction(tr("Reload All Tabs"), this, &WBTabBar::reloadAllTabs);
    menu.exec(QCursor::pos());
}

void WBTabBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        mDragStartPos = event->pos();
    QTabBar::mousePressEvent(event);
}

void WBTabBar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::LeftButton && startsDragOut(event->pos() - mDragStartPos)) {
        auto *drag = new QDrag(this);
        // The tab is looked up where the button went down, because the pointer may have left the
        // bar by now. The drag takes ownership of the data.
        drag->setMimeData(dragData(tabAt(mDragStartPos)));
        drag->exec(Qt::MoveAction);
    }
    QTabBar::mouseMoveEvent(event);
}

bool WBTabBar::startsDragOut(const QPoint &offset)
{
    // Upwards is negative y. With a drag distance of 10, (1, -12) starts a drag; (1, -10) does
    // not, as the height must be exceeded, and neither does (3, -40), which is too far sideways.
    return offset.manhattanLength() > QApplication::startDragDistance() && qAbs(offset.x()) <= dragOutMaxSideways
           && offset.y() < -dragOutMinUpwards;
}

QMimeData *WBTabBar::dragData(int index) const
{
    auto *data = new QMimeData;
    // The address is the tab data that WBTabWidget stores whenever the view's URL changes.
    data->setUrls({tabData(index).toUrl()});
    data->setText(tabText(index));
    data->setData(QStringLiteral("action"), dragAction);
    return data;
}
