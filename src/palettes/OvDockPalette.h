#pragma once

#include "palettes/eOvDockPaletteWidgetMode.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class OvDockPaletteWidget;
class OvDocumentProxy;
class OvSetting;
class OvTabDockPalette;
class QStackedWidget;
class QVBoxLayout;

// The collapsible panel over the full height of the board at its left or
// right edge. It shows one of its pages at a time; a strip of tabs at its
// inner edge picks the page, collapses or expands the dock with a click on
// the current tab, and resizes it when dragged. Per mode the dock remembers
// the tab that was open.
class OvDockPalette : public QWidget
{
    Q_OBJECT

public:
    enum Side { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    static constexpr int tabHeight = 50;
    static constexpr int tabStripWidth = 30;

    // type 0 is a left dock, 1 a right dock.
    OvDockPalette(int type, QWidget *parent, const char *name);
    ~OvDockPalette() override;

    int orientation() const { return mOrientation; }
    void setOrientation(int side);
    int dockType() const { return mDockType; }
    int tabSpacing() const { return 2; }

    // Adopts a page without giving it a tab.
    void registerWidget(OvDockPaletteWidget *page);
    // Lets every page registered so far ask for its tab.
    void connectSignals();
    void addTab(OvDockPaletteWidget *page);
    void removeTab(OvDockPaletteWidget *page);
    void showTabWidget(int index);
    // Shows the pages of the mode; false when none belongs to it. The side
    // docks first give themselves the width they keep for the mode.
    virtual bool switchMode(int mode);
    // After the board turned to another page: the pages of the mode for that
    // page get their tabs, the others lose theirs; the page shown stays
    // while it keeps its tab.
    void updateTabsForPage();
    void toggleCollapseExpand();
    // Folds an open dock to its tabs for the board's own sake: the width and
    // the folding the user chose stay stored as they were, and a click on a
    // tab opens it again as wide as it was. False for a dock folded already.
    bool foldForRoom();
    // A click on the tab index of the strip.
    void tabClicked(int index);
    void moveTabs();
    void resizeTabs();

    int currentTabIndex() const;
    int tabCount() const { return mTabWidgets.size(); }
    QList<OvDockPaletteWidget *> tabWidgets() const { return mTabWidgets; }
    int currentMode() const { return mCurrentMode; }
    void setTabsVerticalOffset(int offset);
    // The tab strip, in the parent's coordinates.
    QRect tabPaletteRect() const;
    OvTabDockPalette *tabPalette() const;
    // Whether a press on the tab strip is going on.
    bool isTabStripPressed() const { return mCanResize; }

    void setVisible(bool visible) override;

    // Moves the dock and its tab strip onto another surface.
    virtual void assignParent(QWidget *parent);
    virtual int border() const;
    virtual int radius() const;
    virtual int customMargin() const;
    virtual void updateMaxWidth();
    // Told when the dock is shown or hidden by whoever places it.
    virtual void setVisibility(bool visible);
    // The width the dock keeps for a mode, given to it; nothing in the base.
    virtual void applyModeWidth(int mode);
    // After the parent's resize: its full height, and the mode's width
    // within the parent's new width.
    void fitParent();
    // Narrower than this counts as collapsed.
    virtual int collapseWidth() const;

public slots:
    void onShowTabWidget(OvDockPaletteWidget *page);
    void onHideTabWidget(OvDockPaletteWidget *page);
    void onAllDownloadsFinished();
    virtual void onDocumentSet(OvDocumentProxy *document);
    void onToolbarPosUpdated();
    void onResizeRequest(QResizeEvent *event);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The side docks' memory of a mode: the width the mode reopens with
    // (kept in the stored width) or 0 when the mode left the dock collapsed.
    int readModeWidth(OvSetting *width, OvSetting *collapsed);
    // A new width w of the dock for its mode: kept only when wider than
    // the collapse width; the collapsed flag, when given, is (w == 0).
    void storeModeWidth(OvSetting *width, OvSetting *collapsed, int w) const;
    // Gives the dock the width it keeps for a mode. The resize this causes,
    // at once or when a hidden dock is shown, is no width the user chose, so
    // placementResize tells it apart (with resizes that keep the width) and
    // it is stored under no mode.
    void placeWidth(int width);
    bool placementResize(const QResizeEvent *event);

    int mCurrentMode = eOvDockPaletteWidget_BoardMode;
    int mOrientation = Left;
    int mCollapseWidth = 150;
    int mLastWidth = -1;
    bool mTabsAtBottom = false;
    QMap<int, int> mLastOpenedTabForMode;

private:
    friend class OvTabDockPalette;

    // Gives a tab to each page of the current mode for the page the board
    // shows, in the order they were registered; false when none belongs.
    bool offerPages();

    bool mPlacing = false;
    int mPendingPlacedWidth = -1;
    bool mCanResize = false;
    bool mResized = false;
    QStackedWidget *mStackedWidget;
    QVBoxLayout *mLayout;
    int mCurrentTab = 0;
    QList<OvDockPaletteWidget *> mTabWidgets;
    QList<OvDockPaletteWidget *> mRegisteredWidgets;
    QString mCurrentTabWidgetName;
    int mDockType;
    // Owned by the dock's parent, which may delete it first.
    QPointer<OvTabDockPalette> mTabPalette;
};
