/*
 * Checks what the static helpers of OvApplication and OvApplicationController put on toolbars:
 * button menus, spacers and separators, and the toolbar height they report. The helpers find the
 * main window through OvApplication::mainWindow, so a new window is published there before each
 * test and withdrawn after it. The menu tests then compare the entries with that window's own
 * actions.
 */
#include "app/OvApplication.h"
#include "app/OvApplicationController.h"
#include "mainwindow/OvMainWindow.h"

#include <QFrame>
#include <QMenu>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

// The menus, spacers and separators the controllers put on their toolbars.
class tst_OvToolbarDecoration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void actionMenu();
    void splitMenu();
    void buttonWithMenuKeepsIt();
    void spacers();
    void separators_data();
    void separators();
    void toolBarHeight();

private:
    // Owns the window; OvApplication::mainWindow only borrows it between init() and cleanup().
    std::unique_ptr<OvMainWindow> mWindow;
};

void tst_OvToolbarDecoration::initTestCase()
{
    // Standard paths lead to test locations from here on, so the windows made later do not use the
    // user's own.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_OvToolbarDecoration::init()
{
    mWindow = std::make_unique<OvMainWindow>();
    OvApplication::mainWindow = mWindow.get();
}

void tst_OvToolbarDecoration::cleanup()
{
    // Withdrawn before the window is destroyed, so the shared pointer does not lead to a window
    // that is going away.
    OvApplication::mainWindow = nullptr;
    mWindow.reset();
}

void tst_OvToolbarDecoration::actionMenu()
{
    QToolButton button;
    OvApplication::decorateActionMenu(&button);
    // The second call meets a button that already has its menu and must add nothing: the entry
    // count below would show doubled actions.
    OvApplication::decorateActionMenu(&button);

    QCOMPARE(button.objectName(), QStringLiteral("ovButtonMenu"));
    QCOMPARE(button.popupMode(), QToolButton::InstantPopup);
    QMenu *menu = button.menu();
    QVERIFY(menu);
    // The window is the parent, so the menu outlives this local button and goes with the window in
    // cleanup().
    QCOMPARE(menu->parent(), mWindow.get());
    QCOMPARE(mWindow->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly).count(menu), 1);

    OvMainWindow *w = mWindow.get();
    // A nullptr marks the place of a separator. Separators are actions of the menu too, so the
    // eleven window actions and three separators make fourteen entries.
    const QList<QAction *> expected{w->actionCut,         w->actionCopy,        w->actionPaste,
                                    w->actionAdd,         w->actionHideApplication, w->actionSleep,
                                    nullptr,
                                    w->actionPreferences, w->actionCalibration, w->actionMultiScreen,
                                    nullptr,              w->actionPodcast,     nullptr,
                                    w->actionQuit};
    const QList<QAction *> entries = menu->actions();
    // Checked before the loop, which uses one index for both lists.
    QCOMPARE(entries.count(), expected.count());
    for (int i = 0; i < entries.count(); ++i) {
        if (expected.at(i))
            QCOMPARE(entries.at(i), expected.at(i));
        else
            QVERIFY(entries.at(i)->isSeparator());
    }
    QCOMPARE(w->actionPodcast->text(), QStringLiteral("Podcast"));
    QCOMPARE(menu->styleSheet(), QStringLiteral("color: #ebebeb"));
    QCOMPARE(menu->font().family(), QStringLiteral("Calibri"));
    QCOMPARE(menu->font().pointSize(), 12);
}

void tst_OvToolbarDecoration::splitMenu()
{
    QToolButton button;
    OvApplication::decorateSplitMenu(&button);
    QCOMPARE(button.objectName(), QStringLiteral("ovButtonSplit"));
    QCOMPARE(button.popupMode(), QToolButton::InstantPopup);
    QVERIFY(button.menu());
    const QList<QAction *> expected{mWindow->actionSplit1, mWindow->actionSplit2, mWindow->actionSplit3,
                                    mWindow->actionSplit4};
    // Compares pointers and order: the menu shows the window's own actions, not copies, and has no
    // separators.
    QCOMPARE(button.menu()->actions(), expected);
    QCOMPARE(button.menu()->styleSheet(), QStringLiteral("color: #ebebeb"));
}

void tst_OvToolbarDecoration::buttonWithMenuKeepsIt()
{
    QToolButton button;
    button.setObjectName(QStringLiteral("own"));
    // setMenu() does not take ownership, so the menu can live on the stack.
    QMenu own;
    button.setMenu(&own);
    // A menu already set makes both helpers leave the button alone, its name included, so neither
    // menu style is applied by name.
    OvApplication::decorateActionMenu(&button);
    OvApplication::decorateSplitMenu(&button);
    QCOMPARE(button.menu(), &own);
    QCOMPARE(button.objectName(), QStringLiteral("own"));

    // A null button is accepted; returning without a crash is the whole check.
    OvApplication::decorateActionMenu(nullptr);
}

void tst_OvToolbarDecoration::spacers()
{
    QToolBar toolBar;
    QAction *first = toolBar.addAction(QStringLiteral("first"));
    QAction *second = toolBar.addAction(QStringLiteral("second"));
    // Each spacer goes directly before the given action, so of two put before the same one the
    // later stands closer to it. The result is: expanding, first, 0 wide, 30 wide, second, which
    // gives the indexes 0 to 4 used below.
    OvApplication::insertSpaceToToolbarBeforeAction(&toolBar, second, 0);
    OvApplication::insertSpaceToToolbarBeforeAction(&toolBar, second, 30);
    // A negative width asks for a spacer that takes up the free room instead of a fixed one.
    OvApplication::insertSpaceToToolbarBeforeAction(&toolBar, first, -1);

    const QList<QAction *> actions = toolBar.actions();
    QCOMPARE(actions.count(), 5);
    QCOMPARE(actions.at(1), first);
    QCOMPARE(actions.at(4), second);
    QWidget *expanding = toolBar.widgetForAction(actions.at(0));
    QWidget *none = toolBar.widgetForAction(actions.at(2));
    QWidget *thirty = toolBar.widgetForAction(actions.at(3));
    QVERIFY(expanding && none && thirty);
    QCOMPARE(expanding->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
    QCOMPARE(expanding->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(none->sizeHint().width(), 0);
    QCOMPARE(thirty->sizeHint().width(), 30);
}

void tst_OvToolbarDecoration::separators_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("styleSheet");
    // The line runs across the bar: a horizontal toolbar gets a vertical line with its margin at
    // the bottom, a vertical toolbar a horizontal line with its margin at the left.
    QTest::newRow("horizontal toolbar") << int(Qt::Horizontal) << int(QFrame::VLine)
                                        << "color: #CBCBCB; background-color: transparent; margin-bottom: 13px;";
    QTest::newRow("vertical toolbar") << int(Qt::Vertical) << int(QFrame::HLine)
                                      << "color: #CBCBCB; background-color: transparent; margin-left: 13px;";
}

void tst_OvToolbarDecoration::separators()
{
    QFETCH(int, orientation);
    QFETCH(int, shape);
    QFETCH(QString, styleSheet);

    QWidget parent;
    // The parent owns the separator and deletes it at the end of the test.
    QFrame *separator = OvApplicationController::createToolBarSeparator(&parent, Qt::Orientation(orientation));
    QCOMPARE(separator->parent(), &parent);
    QCOMPARE(int(separator->frameShape()), shape);
    QCOMPARE(separator->frameShadow(), QFrame::Plain);
    QCOMPARE(separator->styleSheet(), styleSheet);
    // Equal minimum and maximum fix the length of the line at 43; which dimension is the length
    // depends on the orientation.
    if (orientation == Qt::Horizontal) {
        QCOMPARE(separator->minimumHeight(), 43);
        QCOMPARE(separator->maximumHeight(), 43);
    } else {
        QCOMPARE(separator->minimumWidth(), 43);
        QCOMPARE(separator->maximumWidth(), 43);
    }
}

void tst_OvToolbarDecoration::toolBarHeight()
{
    mWindow->show();
    // The toolbar has its final height only once the window has been laid out and shown.
    QVERIFY(QTest::qWaitForWindowExposed(mWindow.get()));
    QCOMPARE(OvApplication::toolBarHeight(), mWindow->boardToolBar->height());
    // Without a main window the height is 0 rather than a crash. cleanup() sets the pointer to
    // null again, which does no harm.
    OvApplication::mainWindow = nullptr;
    QCOMPARE(OvApplication::toolBarHeight(), 0);
}

QTEST_MAIN(tst_OvToolbarDecoration)
#include "tst_OvToolbarDecoration.moc"
