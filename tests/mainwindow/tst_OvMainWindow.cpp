/*
 * Checks a main window by building it anew in the tests and comparing it with constant tables of
 * its toolbar buttons, toolbar entries and form actions. Data functions mostly pass a table index,
 * and the test then applies the row's member pointer to its own window. The later tests drive
 * behaviour: switching central pages, answering modal boxes, refusing to close, and sending keys
 * with a chosen toolbar shown. A modal call blocks, so its answerer must exist before the call is
 * made. The brand flag and the Qt message handler outlive a single window, so init() resets the
 * first and the test that swaps the second puts it back.
 */
#include "mainwindow/OvMainWindow.h"

#include "app/OvApplication.h"
#include "app/OvBrand.h"
#include "formactions.h"
#include "../OvModalAnswerer.h"
#include "palettes/OvDownloadWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedLayout>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QtTest>

#include <functional>

// QCloseEvent is not a QObject, so Qt does not declare its pointer type by itself. closeRequests()
// needs this to read the pointer back out of the QVariant that the spy recorded.
Q_DECLARE_METATYPE(QCloseEvent *)

namespace {

// The values 0, 1 and 2 travel through test data as plain ints and also index the list of bars in
// shortcuts(), where Documents + 1 = 3 means the split toolbar. Keep this order and that list in
// step.
enum ToolBarId { Board, Web, Documents };

// Ties a button member of the window to the form action it was made from. Several rows may share
// an action: actionMenu appears three times, once for each toolbar.
struct ButtonRow
{
    // Names the data row in buttonLook_data() and is the text that shortcuts() matches its target
    // against, so it must be spelled exactly as in shortcuts_data().
    const char *member;
    // A pointer to member needs no window, so the table can be constant and each test applies it
    // with window.*row.button.
    QToolButton *OvMainWindow::*button;
    // Must be a name found in formActionRows, otherwise formRow() aborts the run. It is also the
    // object name expected on the button, except for the two palette buttons.
    const char *action;
    ToolBarId toolBar;
};

// Every toolbar button in the order of its creation.
const ButtonRow buttonRows[] = {
    {"boardStylusButton", &OvMainWindow::boardStylusButton, "actionStylus", Board},
    {"boardDrawingButton", &OvMainWindow::boardDrawingButton, "actionDrawing", Board},
    {"boardBackgroundsButton", &OvMainWindow::boardBackgroundsButton, "actionBackgrounds", Board},
    {"boardEraseButton", &OvMainWindow::boardEraseButton, "actionErase", Board},
    {"boardGroupButton", &OvMainWindow::boardGroupButton, "actionGroupItems", Board},
    {"boardUndoButton", &OvMainWindow::boardUndoButton, "actionUndo", Board},
    {"boardRedoButton", &OvMainWindow::boardRedoButton, "actionRedo", Board},
    {"boardSplitButton", &OvMainWindow::boardSplitButton, "actionSplit", Board},
    {"webToolsButton", &OvMainWindow::webToolsButton, "actionWebTools", Web},
    {"webBackButton", &OvMainWindow::webBackButton, "actionWebBack", Web},
    {"webForwardButton", &OvMainWindow::webForwardButton, "actionWebForward", Web},
    {"webReloadButton", &OvMainWindow::webReloadButton, "actionWebReload", Web},
    {"webStopButton", &OvMainWindow::webStopButton, "actionStopLoading", Web},
    {"webHomeButton", &OvMainWindow::webHomeButton, "actionHome", Web},
    {"webBookmarkButton", &OvMainWindow::webBookmarkButton, "actionBookmark", Web},
    {"webBiggerButton", &OvMainWindow::webBiggerButton, "actionWebBigger", Web},
    {"webSmallerButton", &OvMainWindow::webSmallerButton, "actionWebSmaller", Web},
    {"documentToolsButton", &OvMainWindow::documentToolsButton, "actionDocumentTools", Documents},
    {"documentNewDocumentButton", &OvMainWindow::documentNewDocumentButton, "actionNewDocument", Documents},
    {"documentNewFolderButton", &OvMainWindow::documentNewFolderButton, "actionNewFolder", Documents},
    {"documentImportButton", &OvMainWindow::documentImportButton, "actionImport", Documents},
    {"documentExportButton", &OvMainWindow::documentExportButton, "actionExport", Documents},
    {"documentRenameButton", &OvMainWindow::documentRenameButton, "actionRename", Documents},
    {"documentDuplicateButton", &OvMainWindow::documentDuplicateButton, "actionDuplicate", Documents},
    {"documentDeleteButton", &OvMainWindow::documentDeleteButton, "actionDelete", Documents},
    {"documentOpenButton", &OvMainWindow::documentOpenButton, "actionOpen", Documents},
    {"documentAddToWorkingDocumentButton", &OvMainWindow::documentAddToWorkingDocumentButton, "actionAddToWorkingDocument", Documents},
    {"documentAddButton", &OvMainWindow::documentAddButton, "actionDocumentAdd", Documents},
    {"boardPresentationButton", &OvMainWindow::boardPresentationButton, "actionPresentation", Board},
    {"boardBoardButton", &OvMainWindow::boardBoardButton, "actionBoard", Board},
    {"boardWebButton", &OvMainWindow::boardWebButton, "actionWeb", Board},
    {"boardDocumentButton", &OvMainWindow::boardDocumentButton, "actionDocument", Board},
    {"boardDesktopButton", &OvMainWindow::boardDesktopButton, "actionDesktop", Board},
    {"boardMenuButton", &OvMainWindow::boardMenuButton, "actionMenu", Board},
    {"webPresentationButton", &OvMainWindow::webPresentationButton, "actionPresentation", Web},
    {"webBoardButton", &OvMainWindow::webBoardButton, "actionBoard", Web},
    {"webWebButton", &OvMainWindow::webWebButton, "actionWeb", Web},
    {"webDocumentButton", &OvMainWindow::webDocumentButton, "actionDocument", Web},
    {"webDesktopButton", &OvMainWindow::webDesktopButton, "actionDesktop", Web},
    {"webMenuButton", &OvMainWindow::webMenuButton, "actionMenu", Web},
    {"documentPresentationButton", &OvMainWindow::documentPresentationButton, "actionPresentation", Documents},
    {"documentBoardButton", &OvMainWindow::documentBoardButton, "actionBoard", Documents},
    {"documentWebButton", &OvMainWindow::documentWebButton, "actionWeb", Documents},
    {"documentDocumentButton", &OvMainWindow::documentDocumentButton, "actionDocument", Documents},
    {"documentDesktopButton", &OvMainWindow::documentDesktopButton, "actionDesktop", Documents},
    {"documentMenuButton", &OvMainWindow::documentMenuButton, "actionMenu", Documents},
};

// Pairs the action that stands for a button on its toolbar with that button. toolBarEntries() uses
// the pair to show that enabling or hiding the one reaches the other.
struct EntryRow
{
    const char *member;
    // May point to a member first set up by the form, such as actionUndo, or to one named after
    // its toolbar, such as webWebAction.
    QAction *OvMainWindow::*entry;
    QToolButton *OvMainWindow::*button;
};

// Toolbar entries kept by the window: the nine re-pointed form members first.
const EntryRow entryRows[] = {
    {"actionBackgrounds", &OvMainWindow::actionBackgrounds, &OvMainWindow::boardBackgroundsButton},
    {"actionUndo", &OvMainWindow::actionUndo, &OvMainWindow::boardUndoButton},
    {"actionSplit", &OvMainWindow::actionSplit, &OvMainWindow::boardSplitButton},
    {"actionWebBack", &OvMainWindow::actionWebBack, &OvMainWindow::webBackButton},
    {"actionWebBigger", &OvMainWindow::actionWebBigger, &OvMainWindow::webBiggerButton},
    {"actionNewDocument", &OvMainWindow::actionNewDocument, &OvMainWindow::documentNewDocumentButton},
    {"actionImport", &OvMainWindow::actionImport, &OvMainWindow::documentImportButton},
    {"actionDuplicate", &OvMainWindow::actionDuplicate, &OvMainWindow::documentDuplicateButton},
    {"actionOpen", &OvMainWindow::actionOpen, &OvMainWindow::documentOpenButton},
    {"boardPresentationAction", &OvMainWindow::boardPresentationAction, &OvMainWindow::boardPresentationButton},
    {"webPresentationAction", &OvMainWindow::webPresentationAction, &OvMainWindow::webPresentationButton},
    {"documentPresentationAction", &OvMainWindow::documentPresentationAction, &OvMainWindow::documentPresentationButton},
    {"webWebAction", &OvMainWindow::webWebAction, &OvMainWindow::webWebButton},
    {"boardWebAction", &OvMainWindow::boardWebAction, &OvMainWindow::boardWebButton},
    {"documentWebAction", &OvMainWindow::documentWebAction, &OvMainWindow::documentWebButton},
    {"boardStylusAction", &OvMainWindow::boardStylusAction, &OvMainWindow::boardStylusButton},
    {"boardDrawingAction", &OvMainWindow::boardDrawingAction, &OvMainWindow::boardDrawingButton},
    {"boardGroupAction", &OvMainWindow::boardGroupAction, &OvMainWindow::boardGroupButton},
    {"boardBoardAction", &OvMainWindow::boardBoardAction, &OvMainWindow::boardBoardButton},
    {"documentDocumentAction", &OvMainWindow::documentDocumentAction, &OvMainWindow::documentDocumentButton},
};
// Rows 0 to 8 are below this count and get the extra check for an empty shortcut in
// toolBarEntries(). A new re-pointed member has to go before boardPresentationAction, and this
// number has to grow with it.
const int repointedCount = 9;

// Form members whose action became a button and is gone, with no entry kept in them.
QAction *OvMainWindow::*const clearedMembers[] = {
    &OvMainWindow::actionStylus, &OvMainWindow::actionDrawing, &OvMainWindow::actionErase,
    &OvMainWindow::actionGroupItems, &OvMainWindow::actionRedo, &OvMainWindow::actionWebTools,
    &OvMainWindow::actionWebForward, &OvMainWindow::actionWebReload, &OvMainWindow::actionStopLoading,
    &OvMainWindow::actionHome, &OvMainWindow::actionBookmark, &OvMainWindow::actionWebSmaller,
    &OvMainWindow::actionDocumentTools, &OvMainWindow::actionNewFolder, &OvMainWindow::actionExport,
    &OvMainWindow::actionRename, &OvMainWindow::actionDelete, &OvMainWindow::actionAddToWorkingDocument,
    &OvMainWindow::actionDocumentAdd, &OvMainWindow::actionPresentation, &OvMainWindow::actionBoard,
    &OvMainWindow::actionWeb, &OvMainWindow::actionDocument, &OvMainWindow::actionDesktop,
    &OvMainWindow::actionMenu, &OvMainWindow::actionPages};

// Finds a row by a linear search on its name. The loop variable is a reference, so the result
// refers to the table entry itself and stays valid after the return.
const FormActionRow &formRow(const char *name)
{
    for (const FormActionRow &row : formActionRows) {
        if (qstrcmp(row.name, name) == 0)
            return row;
    }
    // qFatal() does not return, which is why no value follows it. A misspelt name in a table stops
    // the whole run here instead of failing one test.
    qFatal("no form action %s", name);
}

// Tells the form actions replaced by buttons from those still alive. buttonActionsAreGone()
// expects the first group to be missing, and liveActions_data() makes test rows from the second.
bool isMadeIntoButton(const char *name)
{
    // The pages button sits on no toolbar of the window and so has no row in buttonRows. Without
    // this special case its action would be expected to be alive.
    if (qstrcmp(name, "actionPages") == 0)
        return true;
    for (const ButtonRow &row : buttonRows) {
        if (qstrcmp(row.action, name) == 0)
            return true;
    }
    return false;
}

// Maps the id from the test data to the toolbar of the given window.
QToolBar *toolBarOf(OvMainWindow &window, ToolBarId id)
{
    switch (id) {
    case Board:
        return window.boardToolBar;
    case Web:
        return window.webToolBar;
    case Documents:
        return window.documentToolBar;
    }
    // Reached only if an int outside the enum was cast to ToolBarId.
    return nullptr;
}

// Returns the buttons in toolbar order, so comparing the list with the table checks order as well
// as content.
QList<QToolButton *> buttonsOnToolBar(QToolBar *toolBar)
{
    QList<QToolButton *> buttons;
    // An entry whose widget is not a tool button, such as a separator, yields a null pointer in
    // the list. It is kept on purpose to make the comparison with the expected buttons fail.
    for (QAction *entry : toolBar->actions())
        buttons.append(qobject_cast<QToolButton *>(toolBar->widgetForAction(entry)));
    return buttons;
}

// Answers the next message box and records what it showed.
class BoxAnswerer
{
public:
    // The box is read before the given answer runs, because the answer ends the box and the test
    // looks at the results only after the blocking call has returned. The callback holds this
    // object's address, so the object must stay alive and in place until the box has been
    // answered.
    explicit BoxAnswerer(std::function<void(QMessageBox *)> answer)
        : m_answerer([this, answer = std::move(answer)](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            flags = box->windowFlags();
            windowIconKey = box->windowIcon().cacheKey();
            for (QAbstractButton *button : box->buttons())
                buttons.append(qMakePair(button->text(), box->buttonRole(button)));
            // Must come last: a click or close here finishes the box whose properties were copied
            // above.
            answer(box);
        })
    {
    }

    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::WindowFlags flags;
    // Zero is also the cache key of a null icon, so a comparison means something only when the
    // window has been given an icon of its own.
    qint64 windowIconKey = 0;
    QList<QPair<QString, QMessageBox::ButtonRole>> buttons;

private:
    // Declared after the fields, so it is constructed after them and destroyed before them. Its
    // callback writes to those fields.
    OvModalAnswerer<QMessageBox> m_answerer;
};

// Compares the exact button text, including case, and returns null when no button has it.
QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Global because a Qt message handler is a plain function pointer and cannot carry a list of its
// own.
QStringList capturedMessages;

// Keeps the bare text and drops type and context. While it is installed, messages are stored here
// and not printed.
void captureMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the test of
// the same name, which then runs once for each row; init() runs before each of those runs.
class tst_OvMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void toolBarButtons_data();
    void toolBarButtons();
    void buttonList();
    void buttonLook_data();
    void buttonLook();
    void buttonActionsAreGone();
    void toolBarEntries_data();
    void toolBarEntries();
    void liveActions_data();
    void liveActions();
    void pageButtons();
    void windowTitle_data();
    void windowTitle();
    void lookOfTheWindow();
    void centralPages();
    void webPageDebugLine();
    void questionBox_data();
    void questionBox();
    void messageBoxes_data();
    void messageBoxes();
    void closeRequests();
    void exportDone();
    void downloadWidget();
    void noToolBarMenuAndNoKeys();
    void shortcuts_data();
    void shortcuts();
    void disabledUndoKeepsItsKey();
};

void tst_OvMainWindow::initTestCase()
{
    // QSignalSpy can record a signal argument only if its type is known to the meta type system at
    // run time. It has to be registered before closeRequests() creates its spy.
    qRegisterMetaType<QCloseEvent *>();
}

void tst_OvMainWindow::init()
{
    // The flag is static and windowTitle() sets it to true in its last row. Without the reset, the
    // tests after it would build their windows under the other brand.
    OvBrand::brandFlag = false;
}

void tst_OvMainWindow::toolBarButtons_data()
{
    QTest::addColumn<int>("toolBar");
    QTest::newRow("board") << int(Board);
    QTest::newRow("web") << int(Web);
    QTest::newRow("documents") << int(Documents);
}

// Filters the button table by toolbar and compares the result with what the bar really holds, in
// order. The expected sizes are 14 for the board, 15 for the web and 17 for the documents toolbar,
// 46 in all.
void tst_OvMainWindow::toolBarButtons()
{
    QFETCH(int, toolBar);
    OvMainWindow window;
    QList<QToolButton *> expected;
    for (const ButtonRow &row : buttonRows) {
        if (row.toolBar == toolBar)
            expected.append(window.*row.button);
    }
    QToolBar *bar = toolBarOf(window, ToolBarId(toolBar));
    QCOMPARE(buttonsOnToolBar(bar), expected);
    // qAsConst keeps the loop from detaching, that is copying, the shared list.
    for (QToolButton *button : qAsConst(expected))
        QCOMPARE(button->parentWidget(), bar);
    // The split toolbar starts empty; the window itself puts no button on it.
    QVERIFY(window.splitToolBar->actions().isEmpty());
}

// The window's own list follows creation order, not toolbar order: the tools of all three bars
// come first (8 + 9 + 11 = 28), then the six navigation buttons of each bar. So
// boardPresentationButton is expected at index 28.
void tst_OvMainWindow::buttonList()
{
    OvMainWindow window;
    QList<QToolButton *> expected;
    for (const ButtonRow &row : buttonRows)
        expected.append(window.*row.button);
    QCOMPARE(window.toolBarButtons, expected);
}

void tst_OvMainWindow::buttonLook_data()
{
    // The row number is passed instead of the row, since an int needs no meta type declaration.
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(buttonRows)); ++i)
        QTest::newRow(buttonRows[i].member) << i;
}

void tst_OvMainWindow::buttonLook()
{
    QFETCH(int, row);
    const ButtonRow &buttonRow = buttonRows[row];
    const FormActionRow &action = formRow(buttonRow.action);
    OvMainWindow window;
    QToolButton *button = window.*buttonRow.button;
    QVERIFY(button);

    // These two buttons share the object name "palettes"; the others carry the name of their
    // action. Object names are therefore not unique, and a button is better found through its
    // member.
    const bool palette = button == window.boardStylusButton || button == window.boardDrawingButton;
    QCOMPARE(button->objectName(), palette ? QStringLiteral("palettes") : QString::fromUtf8(buttonRow.action));
    QCOMPARE(button->text(), QString::fromUtf8(action.text));
    QCOMPARE(button->styleSheet(), QStringLiteral("color: #ebebeb;"));
    QCOMPARE(button->font().family(), QStringLiteral("Calibri"));
    QCOMPARE(button->font().pointSize(), 10);
    QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QVERIFY(button->isCheckable());
    // Every button can be checked, but the stylus is the one tool that starts out checked.
    QCOMPARE(button->isChecked(), button == window.boardStylusButton);
    QCOMPARE(button->toolTip(), QString());
    // The button holds no key of its own, although shortcuts() expects keys to click it. Setting
    // one here as well would give the same key two owners.
    QVERIFY(button->shortcut().isEmpty());
    // The button shows the action's image; the web action's own image is a plain
    // file that does not exist, so its checked image stands in.
    const FormImage &image = qstrcmp(buttonRow.action, "actionWeb") == 0 ? action.images[1] : action.images[0];
    // Compares the images drawn from the two icons, because separately built QIcon objects cannot
    // be compared directly. Both are taken in the normal, unchecked state.
    QCOMPARE(iconImage(button->icon(), QIcon::Normal, QIcon::Off),
             iconImage(QIcon(QStringLiteral(":/images/") + QString::fromUtf8(image.path)), QIcon::Normal, QIcon::Off));
}

// The 34 different actions named in buttonRows plus actionPages make 35 replaced actions. Of their
// window members, 26 must be null and the remaining nine point to toolbar entries instead.
void tst_OvMainWindow::buttonActionsAreGone()
{
    OvMainWindow window;
    for (QAction *OvMainWindow::*member : clearedMembers)
        QVERIFY(!(window.*member));
    // Looks by object name through the whole tree below the window. For a re-pointed member such
    // as actionUndo this also means that the toolbar entry it now holds must not carry the old
    // name. The buttons that do carry it are not QActions and do not match.
    for (const FormActionRow &row : formActionRows) {
        if (isMadeIntoButton(row.name))
            QVERIFY2(!window.findChild<QAction *>(QString::fromUtf8(row.name)), row.name);
    }
    // The 129 other form actions stay, and nothing else is an action of the window.
    QCOMPARE(window.findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly).size(), 129);
    // Every toolbar holds exactly its buttons: no form action is left on one.
    for (QToolBar *bar : {window.boardToolBar, window.webToolBar, window.documentToolBar}) {
        for (QAction *entry : bar->actions())
            QVERIFY(qobject_cast<QToolButton *>(bar->widgetForAction(entry)));
    }
}

void tst_OvMainWindow::toolBarEntries_data()
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < int(std::size(entryRows)); ++i)
        QTest::newRow(entryRows[i].member) << i;
}

void tst_OvMainWindow::toolBarEntries()
{
    QFETCH(int, row);
    const EntryRow &entryRow = entryRows[row];
    OvMainWindow window;
    // isVisible() is true only when all ancestors are shown too, so the checks on the button need
    // the window on screen.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction *entry = window.*entryRow.entry;
    QToolButton *button = window.*entryRow.button;
    QVERIFY(entry);
    auto *bar = qobject_cast<QToolBar *>(button->parentWidget());
    QVERIFY(button->isVisible());
    QVERIFY(bar->actions().contains(entry));
    QCOMPARE(bar->widgetForAction(entry), button);
    // For the re-pointed members the entry must not hold the key that its form action once had.
    if (row < repointedCount)
        QVERIFY(entry->shortcut().isEmpty());

    // Whoever enables or hides the entry acts on its button.
    entry->setEnabled(false);
    QVERIFY(!button->isEnabled());
    entry->setEnabled(true);
    QVERIFY(button->isEnabled());
    entry->setVisible(false);
    // A toolbar shows or hides the widgets of its entries when it is laid out, which normally
    // happens in a later event. Activating the layout does it at once, so the next check sees the
    // new state.
    bar->layout()->activate();
    QVERIFY(!button->isVisible());
    entry->setVisible(true);
    bar->layout()->activate();
    QVERIFY(button->isVisible());
}

void tst_OvMainWindow::liveActions_data()
{
    QTest::addColumn<int>("row");
    // The index counts through the full table, skipped rows included, because liveActions() uses
    // it to index that same table.
    for (int i = 0; i < int(std::size(formActionRows)); ++i) {
        if (!isMadeIntoButton(formActionRows[i].name))
            QTest::newRow(formActionRows[i].name) << i;
    }
}

void tst_OvMainWindow::liveActions()
{
    QFETCH(int, row);
    // A copy, so that changing the expected shortcut below leaves the shared table untouched.
    FormActionRow expected = formActionRows[row];
    // The window is expected to give this action and the quit action fixed keys, whatever the form
    // table lists for them.
    if (qstrcmp(expected.name, "actionPreferences") == 0)
        expected.shortcut = "Alt+Return";
    if (qstrcmp(expected.name, "actionQuit") == 0)
        expected.shortcut = "Alt+F4";
    OvMainWindow window;
    QAction *action = window.findChild<QAction *>(QString::fromUtf8(expected.name), Qt::FindDirectChildrenOnly);
    checkFormAction(action, expected);
    // A failed check inside a helper returns from the helper alone. The test has to ask for the
    // result itself in order to stop here.
    if (QTest::currentTestFailed())
        return;
    // A shortcut works only if its action has been added to a widget. Being a child of the window
    // is not enough.
    QVERIFY(window.actions().contains(action));
}

// These three buttons belong directly to the window and wait there until some toolbar takes them.
// The actions for back and forward stay alive beside their buttons, while the pages action is
// gone.
void tst_OvMainWindow::pageButtons()
{
    OvMainWindow window;
    const QList<QPair<QToolButton *, QString>> buttons = {
        {window.pagesButton, QStringLiteral("actionPages")},
        {window.previousPageButton, QStringLiteral("actionBack")},
        {window.nextPageButton, QStringLiteral("actionForward")}};
    for (const auto &pair : buttons) {
        QToolButton *button = pair.first;
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), &window);
        QCOMPARE(button->objectName(), pair.second);
        // The expected text comes from the form row whose name is the button's object name.
        QCOMPARE(button->text(), QString::fromUtf8(formRow(pair.second.toUtf8().constData()).text));
        QVERIFY(button->isCheckable());
        QVERIFY(!window.toolBarButtons.contains(button));
    }
    QVERIFY(!window.actionPages);
    QVERIFY(window.actionBack);
    QVERIFY(window.actionForward);
    // The entries stay null until a toolbar is given the buttons, which the end of this test does
    // for the pages button.
    QVERIFY(!window.pagesAction);
    QVERIFY(!window.previousPageAction);
    QVERIFY(!window.nextPageAction);

    // Unplaced, they stay out of sight over the shown window's toolbar.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing a window also shows its children unless they were hidden explicitly, so this holds
    // only if the window has hidden the buttons itself.
    for (const auto &pair : buttons)
        QVERIFY2(!pair.first->isVisible(), qPrintable(pair.second));

    // The page navigator puts them on a toolbar of its own.
    QToolBar navigator;
    window.pagesAction = navigator.addWidget(window.pagesButton);
    // Qt starts the entry of an explicitly hidden widget as hidden, so adding the button is not
    // enough to make it appear.
    window.pagesAction->setVisible(true);
    navigator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&navigator));
    navigator.layout()->activate();
    // The toolbar now owns the button. As the later local variable it is destroyed before the
    // window and takes the button with it, so the window no longer has that child to delete.
    QCOMPARE(navigator.widgetForAction(window.pagesAction), window.pagesButton);
    QVERIFY(window.pagesButton->isVisible());
}

void tst_OvMainWindow::windowTitle_data()
{
    QTest::addColumn<bool>("brand");
    QTest::addColumn<QString>("title");
    QTest::newRow("second brand") << false << "Tremando IWB";
    QTest::newRow("first brand") << true << "Kestrano Digital IWB";
}

void tst_OvMainWindow::windowTitle()
{
    QFETCH(bool, brand);
    QFETCH(QString, title);
    // Must be set before the window is built, since the title is read straight after construction.
    OvBrand::brandFlag = brand;
    OvMainWindow window;
    QCOMPARE(window.windowTitle(), title);
}

void tst_OvMainWindow::lookOfTheWindow()
{
    OvMainWindow window(nullptr, Qt::FramelessWindowHint);
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    // The tooltip palette belongs to the whole application, so it is read from QToolTip and not
    // from the window.
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipBase), QColor(QStringLiteral("#FFFFDC")));
    QCOMPARE(QToolTip::palette().color(QPalette::ToolTipText), QColor(Qt::black));
    // The comparison is exact, spaces included: the board's style has no space after the brace,
    // while the other two have one.
    QCOMPARE(window.boardToolBar->styleSheet(), QStringLiteral("QToolButton::menu-indicator {bottom: -5px; left: 2px; }"));
    QCOMPARE(window.webToolBar->styleSheet(), QStringLiteral("QToolButton::menu-indicator { bottom: -5px; left: 2px; }"));
    QCOMPARE(window.documentToolBar->styleSheet(), QStringLiteral("QToolButton::menu-indicator { bottom: -5px; left: 2px; }"));
    QCOMPARE(window.splitToolBar->styleSheet(), QString());
}

void tst_OvMainWindow::centralPages()
{
    OvMainWindow window;
    QVERIFY(window.stackedLayout);
    QCOMPARE(window.centralWidget()->layout(), window.stackedLayout);
    QCOMPARE(window.centralwidget, window.centralWidget());
    QCOMPARE(window.stackedLayout->count(), 0);

    // Switching to pages that were never added changes nothing.
    window.switchToBoardWidget();
    window.switchToWebWidget();
    window.switchToDocumentsWidget();
    QCOMPARE(window.stackedLayout->count(), 0);

    auto *boardA = new QWidget;
    auto *boardB = new QWidget;
    auto *documents = new QWidget;
    // The second board page is refused by the window and never gets a parent, so the test has to
    // delete it.
    QScopedPointer<QWidget> ownB(boardB);
    window.addBoardWidget(boardA);
    window.addBoardWidget(boardB);
    window.addDocumentsWidget(documents);
    QCOMPARE(window.boardWidget, boardA);
    // Two pages, boardA and the documents page: while a board page is set, another one is ignored
    // and the first is kept.
    QCOMPARE(window.stackedLayout->count(), 2);
    QCOMPARE(window.stackedLayout->indexOf(boardB), -1);

    window.switchToDocumentsWidget();
    QCOMPARE(window.stackedLayout->currentWidget(), documents);
    window.switchToBoardWidget();
    QCOMPARE(window.stackedLayout->currentWidget(), boardA);
    // There is no web page yet, so the request leaves the board page in front.
    window.switchToWebWidget();
    QCOMPARE(window.stackedLayout->currentWidget(), boardA);

    // A page deleted while the window lives leaves nothing to switch to, and
    // the next one given takes its place.
    auto *webA = new QWidget;
    window.addWebWidget(webA);
    delete webA;
    // The member must clear itself when the page is deleted elsewhere. Otherwise the next switch
    // would use a dangling pointer, and the window would take the slot for occupied and refuse
    // webB.
    QVERIFY(!window.webWidget);
    window.switchToWebWidget();
    QCOMPARE(window.stackedLayout->currentWidget(), boardA);
    auto *webB = new QWidget;
    window.addWebWidget(webB);
    window.switchToWebWidget();
    QCOMPARE(window.stackedLayout->currentWidget(), webB);
}

void tst_OvMainWindow::webPageDebugLine()
{
    OvMainWindow window;
    capturedMessages.clear();
    // The handler applies to the whole process, so the previous one is kept to be put back.
    const QtMessageHandler previous = qInstallMessageHandler(captureMessages);
    window.switchToWebWidget();
    // A snapshot taken before the page exists. The list is not cleared afterwards, so the later
    // size of 1 covers the whole test and also shows that adding the page logs nothing.
    const QStringList withoutPage = capturedMessages;

    auto *web = new QWidget;
    web->resize(200, 100);
    window.addWebWidget(web);
    // Sized again because being put into the layout may have changed the size.
    web->resize(200, 100);
    window.switchToWebWidget();
    // Restored before the first check. A failing check returns at once and would leave the
    // capturing handler in place for the rest of the run.
    qInstallMessageHandler(previous);

    QVERIFY(withoutPage.isEmpty());
    QCOMPARE(capturedMessages.size(), 1);
    // Height comes before width. The numbers are read from the page itself; if it keeps 200 by
    // 100, the line ends in "height:  100  width:  200".
    QCOMPARE(capturedMessages.first(),
             QStringLiteral("popped out from StackedLayout size height:  %1  width:  %2").arg(web->height()).arg(web->width()));
    QCOMPARE(window.stackedLayout->currentWidget(), web);
}

void tst_OvMainWindow::questionBox_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("result");
    QTest::newRow("yes") << "Yes" << true;
    QTest::newRow("no") << "No" << false;
    // Escape and closing must both count as No. QMessageBox by itself takes a single button with
    // NoRole as its escape button, so changing that role can change these two results.
    QTest::newRow("escape") << "escape" << false;
    QTest::newRow("closed") << "close" << false;
}

void tst_OvMainWindow::questionBox()
{
    QFETCH(QString, answer);
    QFETCH(bool, result);
    OvMainWindow window(nullptr, Qt::FramelessWindowHint);
    // Gives the window an icon with a key other than zero, so the comparison at the end shows that
    // the box uses the window's icon.
    window.setWindowIcon(QIcon(QStringLiteral(":/images/toolbar/board.png")));
    window.show();
    // Has to be set up before yesNoQuestion(), which does not return until the box is answered.
    BoxAnswerer answerer([answer](QMessageBox *box) {
        if (answer == QLatin1String("escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == QLatin1String("close"))
            box->close();
        else
            buttonWithText(box, answer)->click();
    });
    QCOMPARE(window.yesNoQuestion(QStringLiteral("Delete"), QStringLiteral("Delete the page?")), result);
    QCOMPARE(answerer.title, QStringLiteral("Delete"));
    QCOMPARE(answerer.text, QStringLiteral("Delete the page?"));
    QCOMPARE(answerer.icon, QMessageBox::Question);
    QCOMPARE(answerer.buttons.size(), 2);
    // Checked with contains(), which leaves the order of the two buttons open.
    QVERIFY(answerer.buttons.contains(qMakePair(QStringLiteral("Yes"), QMessageBox::YesRole)));
    QVERIFY(answerer.buttons.contains(qMakePair(QStringLiteral("No"), QMessageBox::NoRole)));
    QVERIFY(!(answerer.flags & Qt::WindowContextHelpButtonHint));
    // The question box is frameless here, unlike the plain message boxes, which keep their frame
    // even over a frameless window.
    QVERIFY(answerer.flags & Qt::FramelessWindowHint);
    QCOMPARE(answerer.windowIconKey, window.windowIcon().cacheKey());
}

void tst_OvMainWindow::messageBoxes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << "warning" << int(QMessageBox::Warning);
    QTest::newRow("information") << "information" << int(QMessageBox::Information);
    QTest::newRow("critical") << "critical" << int(QMessageBox::Critical);
}

void tst_OvMainWindow::messageBoxes()
{
    QFETCH(QString, kind);
    QFETCH(int, icon);
    OvMainWindow window(nullptr, Qt::FramelessWindowHint);
    window.show();
    BoxAnswerer answerer([](QMessageBox *box) { buttonWithText(box, QStringLiteral("Ok"))->click(); });
    const QString title = QStringLiteral("Export");
    const QString text = QStringLiteral("The document was exported.");
    // Warning and information go through their own methods. The critical case calls
    // showMessageBox() directly with its icon.
    if (kind == QLatin1String("warning"))
        window.warning(title, text);
    else if (kind == QLatin1String("information"))
        window.information(title, text);
    else
        window.showMessageBox(title, text, QMessageBox::Critical);
    QCOMPARE(answerer.title, title);
    QCOMPARE(answerer.text, text);
    QCOMPARE(int(answerer.icon), icon);
    // The single button has the text "Ok" and YesRole, which is not the role Qt gives its standard
    // OK button.
    QCOMPARE(answerer.buttons, (QList<QPair<QString, QMessageBox::ButtonRole>>{{QStringLiteral("Ok"), QMessageBox::YesRole}}));
    // The mask keeps the window type and drops the hint bits, which may differ between platforms.
    QCOMPARE(answerer.flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(!(answerer.flags & Qt::FramelessWindowHint));
}

// The window does not close by itself: it ignores the event and hands it on through a signal,
// leaving the decision to the receiver.
void tst_OvMainWindow::closeRequests()
{
    OvMainWindow window(nullptr, Qt::FramelessWindowHint);
    QSignalSpy spy(&window, &OvMainWindow::closeEvent_Signal);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QCloseEvent event;
    QApplication::sendEvent(&window, &event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(spy.count(), 1);
    // Only the address is compared, which shows that the signal passes on the very event that was
    // sent and not a copy.
    QCOMPARE(spy.at(0).at(0).value<QCloseEvent *>(), &event);
    QVERIFY(window.isVisible());

    // close() returns false when the event is not accepted. It sends an event of its own, hence
    // the second signal.
    QVERIFY(!window.close());
    QCOMPARE(spy.count(), 2);
    QVERIFY(window.isVisible());
}

void tst_OvMainWindow::exportDone()
{
    OvMainWindow window;
    const QList<QToolButton *> documentButtons = {
        window.documentToolsButton, window.documentNewDocumentButton, window.documentNewFolderButton,
        window.documentImportButton, window.documentExportButton, window.documentRenameButton,
        window.documentDuplicateButton, window.documentDeleteButton, window.documentOpenButton,
        window.documentAddToWorkingDocumentButton, window.documentAddButton};
    // Seven of the eleven buttons come back. Document tools, new folder, import and add to working
    // document must stay disabled.
    const QList<QToolButton *> enabledByExport = {
        window.documentExportButton, window.documentNewDocumentButton, window.documentRenameButton,
        window.documentDuplicateButton, window.documentDeleteButton, window.documentOpenButton,
        window.documentAddButton};
    // All are disabled first, so any button found enabled afterwards was enabled by the slot.
    for (QToolButton *button : documentButtons)
        button->setEnabled(false);
    // Called by name through the meta object, which works whatever the slot's access level. In the
    // same thread it runs before this line returns.
    QMetaObject::invokeMethod(&window, "onExportDone");
    for (QToolButton *button : documentButtons)
        QCOMPARE(button->isEnabled(), enabledByExport.contains(button));
}

void tst_OvMainWindow::downloadWidget()
{
    // Turns null when the widget is deleted, so it can still be tested after the window is gone.
    QPointer<OvDownloadWidget> list;
    {
        OvMainWindow window;
        list = window.downloadWidget;
        QVERIFY(list);
        QCOMPARE(list->objectName(), QStringLiteral("OvDownloadWidget"));
        // With no parent the widget is not deleted as a child, so the window has to delete it
        // itself. The check after the inner scope depends on that.
        QVERIFY(!list->parent());
        QCOMPARE(list->windowModality(), Qt::ApplicationModal);
        QCOMPARE(list->windowTitle(), QStringLiteral("Downloading files"));
        QVERIFY(list->findChild<QPushButton *>(QStringLiteral("DockPaletteWidgetButton")));
        QCOMPARE(list->findChild<QPushButton *>(QStringLiteral("DockPaletteWidgetButton"))->text(), QStringLiteral("Cancel"));
        window.showDownloadWidget();
        QVERIFY(list->isVisible());
        window.hideDownloadWidget();
        QVERIFY(!list->isVisible());
        // Hiding keeps the same widget for the next showing.
        QCOMPARE(window.downloadWidget, list.data());
    }
    QVERIFY(!list);
}

void tst_OvMainWindow::noToolBarMenuAndNoKeys()
{
    OvMainWindow window;
    // Without this menu a right click on a toolbar offers no way to switch toolbars off.
    QVERIFY(!window.createPopupMenu());
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&window, &key);
    // A new key event starts out accepted, so this passes only if the window left the key
    // unhandled.
    QVERIFY(!key.isAccepted());
}

// Undo and redo fire whichever toolbar is shown. Navigation keys go to the shown toolbar's own
// button, with the board's button standing in for the split toolbar. Keys for tools of one
// toolbar, such as the stylus, fire only while that toolbar is shown.
void tst_OvMainWindow::shortcuts_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("fires");
    // Index 3, the place of the split toolbar in the list that shortcuts() builds.
    const int split = Documents + 1;
    QTest::newRow("undo, web toolbar shown") << "Ctrl+Z" << int(Web) << "boardUndoButton" << true;
    QTest::newRow("undo, documents toolbar shown") << "Ctrl+Z" << int(Documents) << "boardUndoButton" << true;
    QTest::newRow("undo, board toolbar shown") << "Ctrl+Z" << int(Board) << "boardUndoButton" << true;
    QTest::newRow("redo, split toolbar shown") << "Ctrl+Y" << split << "boardRedoButton" << true;
    QTest::newRow("board, web toolbar shown") << "Ctrl+B" << int(Web) << "webBoardButton" << true;
    // The counterpart of the row above: the same key and toolbar, but watching the button on the
    // hidden bar, which must stay silent.
    QTest::newRow("board, not the hidden board toolbar") << "Ctrl+B" << int(Web) << "boardBoardButton" << false;
    QTest::newRow("board, documents toolbar shown") << "Ctrl+B" << int(Documents) << "documentBoardButton" << true;
    QTest::newRow("web, board toolbar shown") << "Ctrl+W" << int(Board) << "boardWebButton" << true;
    QTest::newRow("documents, web toolbar shown") << "Ctrl+D" << int(Web) << "webDocumentButton" << true;
    QTest::newRow("documents, split toolbar shown") << "Ctrl+D" << split << "boardDocumentButton" << true;
    QTest::newRow("desktop, documents toolbar shown") << "Ctrl+Shift+H" << int(Documents) << "documentDesktopButton" << true;
    QTest::newRow("stylus, board toolbar shown") << "Ctrl+T" << int(Board) << "boardStylusButton" << true;
    QTest::newRow("stylus, web toolbar shown") << "Ctrl+T" << int(Web) << "boardStylusButton" << false;
    QTest::newRow("web back, web toolbar shown") << "Left" << int(Web) << "webBackButton" << true;
    QTest::newRow("web back, board toolbar shown") << "Left" << int(Board) << "webBackButton" << false;
    QTest::newRow("web forward, web toolbar shown") << "Right" << int(Web) << "webForwardButton" << true;
    QTest::newRow("bigger, web toolbar shown") << "Ctrl++" << int(Web) << "webBiggerButton" << true;
    QTest::newRow("smaller, web toolbar shown") << "Ctrl+-" << int(Web) << "webSmallerButton" << true;
    QTest::newRow("delete, documents toolbar shown") << "Del" << int(Documents) << "documentDeleteButton" << true;
    QTest::newRow("delete, board toolbar shown") << "Del" << int(Board) << "documentDeleteButton" << false;
    QTest::newRow("open, documents toolbar shown") << "Ctrl+O" << int(Documents) << "documentOpenButton" << true;
    // The remaining targets are form actions that stayed alive, so they are looked up by object
    // name and not in the button table.
    QTest::newRow("next page, web toolbar shown") << "PgDown" << int(Web) << "actionForward" << true;
    QTest::newRow("previous page, documents toolbar shown") << "PgUp" << int(Documents) << "actionBack" << true;
    QTest::newRow("library, web toolbar shown") << "Ctrl+L" << int(Web) << "actionLibrary" << true;
    QTest::newRow("pen, documents toolbar shown") << "Ctrl+I" << int(Documents) << "actionPen" << true;
    QTest::newRow("hide, board toolbar shown") << "Ctrl+H" << int(Board) << "actionHideApplication" << true;
    QTest::newRow("preferences") << "Alt+Return" << int(Board) << "actionPreferences" << true;
}

void tst_OvMainWindow::shortcuts()
{
    QFETCH(QString, keys);
    QFETCH(int, shown);
    QFETCH(QString, target);
    QFETCH(bool, fires);
    OvMainWindow window(nullptr, Qt::FramelessWindowHint);
    // The order must follow ToolBarId, with the split toolbar last.
    const QList<QToolBar *> bars = {window.boardToolBar, window.webToolBar, window.documentToolBar, window.splitToolBar};
    for (int i = 0; i < bars.size(); ++i)
        bars[i]->setVisible(i == shown);
    window.show();
    // Qt delivers window shortcuts to the active window, so the key would go nowhere before
    // activation.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Whether a button or an action is watched is decided at run time, and a QSignalSpy cannot be
    // copied or assigned, so it is held by pointer.
    QScopedPointer<QSignalSpy> spy;
    // The member name is tried first because the object names repeat: boardMenuButton,
    // webMenuButton and documentMenuButton are all called actionMenu.
    for (const ButtonRow &row : buttonRows) {
        if (target == QLatin1String(row.member))
            spy.reset(new QSignalSpy(window.*row.button, &QToolButton::clicked));
    }
    if (!spy) {
        QAction *action = window.findChild<QAction *>(target, Qt::FindDirectChildrenOnly);
        QVERIFY(action);
        spy.reset(new QSignalSpy(action, &QAction::triggered));
    }
    QTest::keySequence(&window, QKeySequence(keys));
    // Exactly one click is expected. If two enabled shortcuts claimed the same key, Qt would
    // report it as ambiguous and trigger neither in the normal way, giving 0.
    QCOMPARE(spy->count(), fires ? 1 : 0);
}

// Disabling the entry must silence the key through the button, and enabling it again must bring
// the key back without setting it anew.
void tst_OvMainWindow::disabledUndoKeepsItsKey()
{
    OvMainWindow window(nullptr, Qt::FramelessWindowHint);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy spy(window.boardUndoButton, &QToolButton::clicked);
    window.actionUndo->setEnabled(false);
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(spy.count(), 0);
    window.actionUndo->setEnabled(true);
    QTest::keySequence(&window, QKeySequence(QStringLiteral("Ctrl+Z")));
    // The spy is not cleared in between, so the total of 1 comes from the second key press alone.
    QCOMPARE(spy.count(), 1);
}

// Supplies main() with an application object and runs the class above. The generated moc code is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_OvMainWindow)
#include "tst_OvMainWindow.moc"
