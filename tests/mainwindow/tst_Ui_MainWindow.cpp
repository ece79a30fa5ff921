/*
 * Checks what setupUi() builds on a bare QMainWindow: its actions, the window's own properties,
 * the toolbars and the actions placed on them. The tests create a window and a form of their own,
 * so none depends on what another left behind. Where a function has a partner ending in _data, Qt
 * Test calls the partner first and then runs the function once for each row it added. The actions
 * are checked against the table formActionRows, which therefore has to change together with the
 * form.
 */
#include "mainwindow/Ui_MainWindow.h"

#include "formactions.h"

#include <QMainWindow>
#include <QToolBar>
#include <QtTest>

class tst_Ui_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    void actions_data();
    void actions();
    void windowProperties_data();
    void windowProperties();
    void toolBars_data();
    void toolBars();
    void toolBarContents();
    void undoImageFollowsEnabledState();
};

static QAction *actionNamed(QMainWindow &window, const char *name)
{
    // The search stops at the window's direct children, so an action with another parent is not
    // found and the caller gets a null pointer.
    return window.findChild<QAction *>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly);
}

void tst_Ui_MainWindow::actions_data()
{
    QTest::addColumn<int>("row");
    // Only the index travels through the data table, so the row type needs no registration with
    // Qt's meta types. The action's name labels the row and shows up in a failure message.
    for (int i = 0; i < int(std::size(formActionRows)); ++i)
        QTest::newRow(formActionRows[i].name) << i;
}

void tst_Ui_MainWindow::actions()
{
    QFETCH(int, row);
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    checkFormAction(actionNamed(window, formActionRows[row].name), formActionRows[row]);
}

void tst_Ui_MainWindow::windowProperties_data()
{
    QTest::addColumn<QString>("givenName");
    QTest::addColumn<QString>("expectedName");
    // A window without a name is called "MainWindow" by setupUi(), while a name given beforehand
    // survives.
    QTest::newRow("unnamed") << QString() << QStringLiteral("MainWindow");
    QTest::newRow("named") << QStringLiteral("ownName") << QStringLiteral("ownName");
}

void tst_Ui_MainWindow::windowProperties()
{
    QFETCH(QString, givenName);
    QFETCH(QString, expectedName);
    QMainWindow window;
    // Has to come before setupUi(), which decides by the name it finds.
    window.setObjectName(givenName);
    Ui_MainWindow form;
    form.setupUi(&window);

    QCOMPARE(window.objectName(), expectedName);
    QCOMPARE(window.size(), QSize(1342, 351));
    QCOMPARE(window.sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
    QCOMPARE(window.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(window.iconSize(), QSize(32, 32));
    QCOMPARE(window.toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QCOMPARE(window.windowTitle(), QStringLiteral("Tremando"));
    // QIcon accepts a path that does not exist without complaint, so without this check the
    // comparison below could match two blank images.
    QVERIFY(QFile::exists(QStringLiteral(":/images/olvane.png")));
    QVERIFY(iconImage(window.windowIcon(), QIcon::Normal, QIcon::Off)
            == iconImage(QIcon(QStringLiteral(":/images/olvane.png")), QIcon::Normal, QIcon::Off));
    QCOMPARE(window.centralWidget(), form.centralwidget);
    QCOMPARE(form.centralwidget->objectName(), QStringLiteral("centralwidget"));
    // The count catches an action that the form has but the table lacks. A recursive search would
    // count too many, because each QToolBar owns a toggle-view action as its own child.
    QCOMPARE(window.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(),
             int(std::size(formActionRows)));
    for (const FormActionRow &row : formActionRows)
        QCOMPARE(actionNamed(window, row.name)->parent(), &window);
}

void tst_Ui_MainWindow::toolBars_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("iconSize");
    QTest::addColumn<bool>("breakBefore");
    // The last column tells whether the toolbar starts a new row. The board toolbar comes first
    // and needs no break, the others each begin a row below it.
    QTest::newRow("board") << "boardToolBar" << "Board" << QSize(40, 24) << false;
    QTest::newRow("web") << "webToolBar" << "Web" << QSize(48, 32) << true;
    QTest::newRow("documents") << "documentToolBar" << "Documents" << QSize(48, 32) << true;
    QTest::newRow("split") << "splitToolBar" << "SplitBar" << QSize(48, 32) << true;
}

void tst_Ui_MainWindow::toolBars()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(QSize, iconSize);
    QFETCH(bool, breakBefore);
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);

    // Finding the toolbar this way also proves its object name and that the window is its parent.
    auto *toolBar = window.findChild<QToolBar *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(toolBar);
    QCOMPARE(toolBar->windowTitle(), title);
    QCOMPARE(toolBar->iconSize(), iconSize);
    QCOMPARE(window.toolBarArea(toolBar), Qt::TopToolBarArea);
    QCOMPARE(window.toolBarBreak(toolBar), breakBefore);
    QCOMPARE(toolBar->contextMenuPolicy(), Qt::PreventContextMenu);
    QVERIFY(!toolBar->isMovable());
    QVERIFY(!toolBar->isFloatable());
    QCOMPARE(toolBar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // These values are compared for the "board" row alone; the other rows end above.
    if (toolBar == form.boardToolBar) {
        QCOMPARE(toolBar->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(toolBar->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // 16777215 is Qt's QWIDGETSIZE_MAX, meaning no limit. The height is one less, so it counts
        // as a limit that was set, although no real toolbar reaches it.
        QCOMPARE(toolBar->maximumSize(), QSize(16777215, 16777214));
        QCOMPARE(toolBar->font().pointSize(), 5);
        QVERIFY(toolBar->font().kerning());
        QVERIFY(!toolBar->autoFillBackground());
    }
}

void tst_Ui_MainWindow::toolBarContents()
{
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    // One QAction can sit on several toolbars, so the same six objects are expected at the end of
    // three of them.
    const QList<QAction *> modes = {form.actionPresentation, form.actionBoard, form.actionWeb,
                                    form.actionDocument, form.actionDesktop, form.actionMenu};
    // Comparing lists of pointers checks order and number as well as membership: an action added,
    // dropped or moved in the form fails here.
    QCOMPARE(form.boardToolBar->actions(),
             QList<QAction *>({form.actionStylus, form.actionDrawing, form.actionBackgrounds, form.actionErase,
                               form.actionGroupItems, form.actionUndo, form.actionRedo, form.actionSplit})
                 + modes);
    QCOMPARE(form.webToolBar->actions(),
             QList<QAction *>({form.actionWebTools, form.actionWebBack, form.actionWebForward,
                               form.actionWebReload, form.actionStopLoading, form.actionHome,
                               form.actionBookmark, form.actionWebBigger, form.actionWebSmaller})
                 + modes);
    QCOMPARE(form.documentToolBar->actions(),
             QList<QAction *>({form.actionDocumentTools, form.actionNewDocument, form.actionNewFolder,
                               form.actionImport, form.actionExport, form.actionRename, form.actionDuplicate,
                               form.actionDelete, form.actionOpen, form.actionAddToWorkingDocument,
                               form.actionDocumentAdd})
                 + modes);
    QVERIFY(form.splitToolBar->actions().isEmpty());
}

void tst_Ui_MainWindow::undoImageFollowsEnabledState()
{
    QMainWindow window;
    Ui_MainWindow form;
    form.setupUi(&window);
    const QImage enabledImage = iconImage(QIcon(QStringLiteral(":/images/toolbar/undoOn.png")), QIcon::Normal, QIcon::Off);
    const QImage disabledImage = iconImage(QIcon(QStringLiteral(":/images/toolbar/undo.png")), QIcon::Normal, QIcon::Off);
    // With two equal pictures the comparisons below could not tell the states apart.
    QVERIFY(enabledImage != disabledImage);
    QCOMPARE(iconImage(form.actionUndo->icon(), QIcon::Normal, QIcon::Off), enabledImage);
    // QIcon makes a greyed copy of the normal picture when it has none for the disabled state, so
    // this fails if the form leaves the second picture out.
    QCOMPARE(iconImage(form.actionUndo->icon(), QIcon::Disabled, QIcon::Off), disabledImage);
}

QTEST_MAIN(tst_Ui_MainWindow)
#include "tst_Ui_MainWindow.moc"
