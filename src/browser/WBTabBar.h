#pragma once

#include <QList>
#include <QPoint>
#include <QTabBar>

class QMimeData;
class QShortcut;

// The tab bar of a browser window: a context menu, Alt+1 to Alt+9 and Alt+0
// to pick the first ten tabs, closable and movable tabs, and a tab dragged
// straight up out of the bar offered as its address.
class WBTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit WBTabBar(QWidget *parent = nullptr);

    // The data of a tab dragged out of the bar carries this under "action".
    static inline const QByteArray dragAction = QByteArrayLiteral("tab-reordering");

    // Whether a left-button move by this offset from the press drags the tab
    // out of the bar (straight up, beyond the drag distance).
    static bool startsDragOut(const QPoint &offset);
    // What a tab dragged out of the bar carries: its address and its text.
    QMimeData *dragData(int index) const;

signals:
    void newTab();
    void cloneTab(int index);
    void closeTab(int index);
    void closeOtherTabs(int index);
    void reloadTab(int index);
    void reloadAllTabs();
    void tabMoveRequested(int fromIndex, int toIndex);

public slots:
    void selectTabAction();
    void cloneTab();
    void closeTab();
    void closeOtherTabs();
    void reloadTab();
    void contextMenuRequested(const QPoint &position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:

    QList<QShortcut *> mTabShortcuts;
    QPoint mDragStartPos;
};
