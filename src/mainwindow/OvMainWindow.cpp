/*
 * Builds the main window and turns the form's actions into tool buttons. Two tables of member
 * pointers say which action makes which button; createToolBarButtons walks them, and keepShortcuts
 * then gives the keys of the toolbar actions back to the new buttons, because the actions
 * themselves are deleted on the way. The board, web and documents views share one stacked layout:
 * each is handed over once through addPage and brought forward by switchToPage. The rest are modal
 * message boxes, the download window's visibility and a close event that is passed on as a signal
 * instead of closing the window.
 */
#include "mainwindow/OvMainWindow.h"

#include "app/OvApplication.h"
#include "app/OvBrand.h"
#include "app/OvLogging.h"
#include "palettes/OvDownloadWidget.h"

#include <QAction>
#include <QCloseEvent>
#include <QDebug>
#include <QFont>
#include <QHash>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QStackedLayout>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace {

// Copy leaves the form action alive for a later row; Move deletes it and nulls its member. An
// action used by several rows must therefore be moved in its last row, as the mode actions are in
// the documents toolbar's rows.
enum class Making { Copy, Move };

// One toolbar button: the form action it is made from, how, the toolbar it joins
// and the member that keeps its toolbar entry (null: the entry is dropped).
struct ButtonSpec
{
    // Pointers to members rather than values: the tables are constant and name slots of whichever
    // window applies them with this->*.
    QToolButton *OvMainWindow::*button;
    QAction *OvMainWindow::*action;
    Making making;
    QToolBar *OvMainWindow::*toolBar;
    // This may be the same member as action. The move nulls it first and the toolbar entry is
    // stored afterwards, so actionUndo, for example, ends up pointing at the entry that holds
    // boardUndoButton and no longer at the form's action.
    QAction *OvMainWindow::*entry;
};

// In the order in which the buttons are created: the board, web and document
// tools, then the mode buttons of the board, web and documents toolbars. The mode
// actions are moved last, once each of them has its third button.
const ButtonSpec toolBarButtonSpecs[] = {
    {&OvMainWindow::boardStylusButton, &OvMainWindow::actionStylus, Making::Move, &OvMainWindow::boardToolBar, &OvMainWindow::boardStylusAction},
    {&OvMainWindow::boardDrawingButton, &OvMainWindow::actionDrawing, Making::Move, &OvMainWindow::boardToolBar, &OvMainWindow::boardDrawingAction},
    {&OvMainWindow::boardBackgroundsButton, &OvMainWindow::actionBackgrounds, Making::Move, &OvMainWindow::boardToolBar, &OvMainWindow::actionBackgrounds},
    {&OvMainWindow::boardEraseButton, &OvMainWindow::actionErase, Making::Move, &OvMainWindow::boardToolBar, nullptr},
    {&OvMainWindow::boardGroupButton, &OvMainWindow::actionGroupItems, Making::Move, &OvMainWindow::boardToolBar, &OvMainWindow::boardGroupAction},
    {&OvMainWindow::boardUndoButton, &OvMainWindow::actionUndo, Making::Move, &OvMainWindow::boardToolBar, &OvMainWindow::actionUndo},
    {&OvMainWindow::boardRedoButton, &OvMainWindow::actionRedo, Making::Move, &OvMainWindow::boardToolBar, nullptr},
    {&OvMainWindow::boardSplitButton, &OvMainWindow::actionSplit, Making::Move, &OvMainWindow::boardToolBar, &OvMainWindow::actionSplit},

    {&OvMainWindow::webToolsButton, &OvMainWindow::actionWebTools, Making::Move, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webBackButton, &OvMainWindow::actionWebBack, Making::Move, &OvMainWindow::webToolBar, &OvMainWindow::actionWebBack},
    {&OvMainWindow::webForwardButton, &OvMainWindow::actionWebForward, Making::Move, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webReloadButton, &OvMainWindow::actionWebReload, Making::Move, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webStopButton, &OvMainWindow::actionStopLoading, Making::Move, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webHomeButton, &OvMainWindow::actionHome, Making::Move, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webBookmarkButton, &OvMainWindow::actionBookmark, Making::Move, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webBiggerButton, &OvMainWindow::actionWebBigger, Making::Move, &OvMainWindow::webToolBar, &OvMainWindow::actionWebBigger},
    {&OvMainWindow::webSmallerButton, &OvMainWindow::actionWebSmaller, Making::Move, &OvMainWindow::webToolBar, nullptr},

    {&OvMainWindow::documentToolsButton, &OvMainWindow::actionDocumentTools, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentNewDocumentButton, &OvMainWindow::actionNewDocument, Making::Move, &OvMainWindow::documentToolBar, &OvMainWindow::actionNewDocument},
    {&OvMainWindow::documentNewFolderButton, &OvMainWindow::actionNewFolder, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentImportButton, &OvMainWindow::actionImport, Making::Move, &OvMainWindow::documentToolBar, &OvMainWindow::actionImport},
    {&OvMainWindow::documentExportButton, &OvMainWindow::actionExport, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentRenameButton, &OvMainWindow::actionRename, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentDuplicateButton, &OvMainWindow::actionDuplicate, Making::Move, &OvMainWindow::documentToolBar, &OvMainWindow::actionDuplicate},
    {&OvMainWindow::documentDeleteButton, &OvMainWindow::actionDelete, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentOpenButton, &OvMainWindow::actionOpen, Making::Move, &OvMainWindow::documentToolBar, &OvMainWindow::actionOpen},
    {&OvMainWindow::documentAddToWorkingDocumentButton, &OvMainWindow::actionAddToWorkingDocument, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentAddButton, &OvMainWindow::actionDocumentAdd, Making::Move, &OvMainWindow::documentToolBar, nullptr},

    {&OvMainWindow::boardPresentationButton, &OvMainWindow::actionPresentation, Making::Copy, &OvMainWindow::boardToolBar, &OvMainWindow::boardPresentationAction},
    {&OvMainWindow::boardBoardButton, &OvMainWindow::actionBoard, Making::Copy, &OvMainWindow::boardToolBar, &OvMainWindow::boardBoardAction},
    {&OvMainWindow::boardWebButton, &OvMainWindow::actionWeb, Making::Copy, &OvMainWindow::boardToolBar, &OvMainWindow::boardWebAction},
    {&OvMainWindow::boardDocumentButton, &OvMainWindow::actionDocument, Making::Copy, &OvMainWindow::boardToolBar, nullptr},
    {&OvMainWindow::boardDesktopButton, &OvMainWindow::actionDesktop, Making::Copy, &OvMainWindow::boardToolBar, nullptr},
    {&OvMainWindow::boardMenuButton, &OvMainWindow::actionMenu, Making::Copy, &OvMainWindow::boardToolBar, nullptr},

    {&OvMainWindow::webPresentationButton, &OvMainWindow::actionPresentation, Making::Copy, &OvMainWindow::webToolBar, &OvMainWindow::webPresentationAction},
    {&OvMainWindow::webBoardButton, &OvMainWindow::actionBoard, Making::Copy, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webWebButton, &OvMainWindow::actionWeb, Making::Copy, &OvMainWindow::webToolBar, &OvMainWindow::webWebAction},
    {&OvMainWindow::webDocumentButton, &OvMainWindow::actionDocument, Making::Copy, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webDesktopButton, &OvMainWindow::actionDesktop, Making::Copy, &OvMainWindow::webToolBar, nullptr},
    {&OvMainWindow::webMenuButton, &OvMainWindow::actionMenu, Making::Copy, &OvMainWindow::webToolBar, nullptr},

    {&OvMainWindow::documentPresentationButton, &OvMainWindow::actionPresentation, Making::Move, &OvMainWindow::documentToolBar, &OvMainWindow::documentPresentationAction},
    {&OvMainWindow::documentBoardButton, &OvMainWindow::actionBoard, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentWebButton, &OvMainWindow::actionWeb, Making::Move, &OvMainWindow::documentToolBar, &OvMainWindow::documentWebAction},
    {&OvMainWindow::documentDocumentButton, &OvMainWindow::actionDocument, Making::Move, &OvMainWindow::documentToolBar, &OvMainWindow::documentDocumentAction},
    {&OvMainWindow::documentDesktopButton, &OvMainWindow::actionDesktop, Making::Move, &OvMainWindow::documentToolBar, nullptr},
    {&OvMainWindow::documentMenuButton, &OvMainWindow::actionMenu, Making::Move, &OvMainWindow::documentToolBar, nullptr},
};

// The page buttons belong to the window; the page navigator places them.
const ButtonSpec pageButtonSpecs[] = {
    {&OvMainWindow::pagesButton, &OvMainWindow::actionPages, Making::Move, nullptr, nullptr},
    {&OvMainWindow::previousPageButton, &OvMainWindow::actionBack, Making::Copy, nullptr, nullptr},
    {&OvMainWindow::nextPageButton, &OvMainWindow::actionForward, Making::Copy, nullptr, nullptr},
};

} // namespace

// The order matters: setupUi creates the actions and toolbars, createToolBarButtons consumes part
// of the actions, and only those still alive afterwards are added to the window.
OvMainWindow::OvMainWindow(QWidget *parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    setupUi(this);

    // Created without a parent, so it is a window of its own that Qt will not delete with this
    // one; the destructor does. Being application modal, it blocks input to the program's other
    // windows while shown.
    downloadWidget = new OvDownloadWidget(nullptr, "OvDownloadWidget");
    downloadWidget->setWindowModality(Qt::ApplicationModal);

    QPalette toolTipPalette;
    toolTipPalette.setColor(QPalette::ToolTipBase, QColor(QStringLiteral("#FFFFDC")));
    toolTipPalette.setColor(QPalette::ToolTipText, Qt::black);
    // The tool tip palette is static in Qt, so these colours apply to the whole program and not
    // just to this window.
    QToolTip::setPalette(toolTipPalette);

    // The form's central widget goes; keep the member pointing at the one in use.
    centralwidget = new QWidget(this);
    setCentralWidget(centralwidget);
    stackedLayout = new QStackedLayout(centralwidget);

    setWindowTitle(OvBrand::brandFlag ? QStringLiteral("Kestrano Digital IWB")
                                            : QStringLiteral("Tremando IWB"));

    // Neither action appears in the button tables, so both outlive createToolBarButtons and keep
    // their keys as ordinary actions of the window.
    actionPreferences->setShortcut(QKeySequence(Qt::ALT + Qt::Key_Return));
    actionQuit->setShortcut(QKeySequence(Qt::ALT + Qt::Key_F4));

    boardToolBar->setStyleSheet(QStringLiteral("QToolButton::menu-indicator {bottom: -5px; left: 2px; }"));
    webToolBar->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { bottom: -5px; left: 2px; }"));
    documentToolBar->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { bottom: -5px; left: 2px; }"));

    createToolBarButtons();

    // Qt fires an action's shortcut only while the action sits on a visible
    // widget; the form's actions live on the window, so their keys work whichever
    // toolbar or palette is shown.
    addActions(findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly));
}

OvMainWindow::~OvMainWindow()
{
    delete downloadWidget;
    downloadWidget = nullptr;
}

// Creates the buttons in table order, which is also their order on each toolbar. It can run only
// once per window: the moved actions are gone afterwards and their members are null or hold
// toolbar entries.
void OvMainWindow::createToolBarButtons()
{
    // The keys of the actions that become buttons, taken before the moves destroy them.
    QHash<QToolButton *, QKeySequence> keys;
    auto makeButton = [this](const ButtonSpec &spec, QToolButton *button) {
        this->*spec.button = button;
        if (spec.making == Making::Copy)
            copyActionToButton(this->*spec.action, button);
        else
            moveActionToButton(this->*spec.action, button);
    };

    for (const ButtonSpec &spec : toolBarButtonSpecs) {
        QToolBar *toolBar = this->*spec.toolBar;
        auto *button = new QToolButton(toolBar);
        // Read before makeButton, which may delete the action. The mode actions are read once for
        // each of their three buttons, and each button gets the same key.
        keys.insert(button, (this->*spec.action)->shortcut());
        makeButton(spec, button);
        // These settings have to follow makeButton, because copyActionToButton sets the object
        // name from the action and unchecks the button. The stylus button is the one that starts
        // checked.
        if (button == boardStylusButton) {
            button->setObjectName(QStringLiteral("palettes"));
            button->setChecked(true);
        } else if (button == boardDrawingButton) {
            button->setObjectName(QStringLiteral("palettes"));
        }
        // The toolbar takes over the button and returns the action standing for it. Showing or
        // hiding a button on a toolbar goes through that action, which is why some rows keep it in
        // a member.
        QAction *entry = toolBar->addWidget(button);
        if (spec.entry)
            this->*spec.entry = entry;
        toolBarButtons.append(button);
    }

    // Hidden until the page navigator puts them on its toolbar: a child of the
    // window left unplaced would sit over the top-left corner of the toolbar.
    for (const ButtonSpec &spec : pageButtonSpecs) {
        auto *button = new QToolButton(this);
        button->hide();
        // Page buttons get no entry in keys and are not appended to toolBarButtons, so
        // keepShortcuts leaves them alone. The back and forward actions are only copied and keep
        // working as actions of the window.
        makeButton(spec, button);
    }

    // Comes last because it needs every toolbar button in place and the form actions behind them
    // deleted: a key held by both an action and a QShortcut would be ambiguous to Qt, and neither
    // would simply fire.
    keepShortcuts(keys);
}

// Copies looks only. No signal is connected and the shortcut, tool tip and enabled state are not
// taken over, so clicking the button does not trigger the action; users of the button connect to
// the button itself. Each button becomes checkable, so a click also toggles its checked state.
void OvMainWindow::copyActionToButton(QAction *action, QToolButton *button)
{
    button->setObjectName(action->objectName());
    button->setStyleSheet(QStringLiteral("color: #ebebeb;"));
    button->setFont(QFont(QStringLiteral("Calibri"), 10));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setIcon(action->icon());
    button->setText(action->text());
    button->setCheckable(true);
    button->setChecked(false);
}

// Takes the pointer by reference so that the window's own member becomes null and does not dangle.
// Deleting the action also removes it from every widget it was added to. The action must not be
// null on entry.
void OvMainWindow::moveActionToButton(QAction *&action, QToolButton *button)
{
    copyActionToButton(action, button);
    action->setVisible(false);
    delete action;
    action = nullptr;
}

// Works in two passes: first the groups whose key works across the whole window, then each
// remaining toolbar button by itself. The placed list keeps the second pass from giving a grouped
// button a second shortcut for the same key.
void OvMainWindow::keepShortcuts(const QHash<QToolButton *, QKeySequence> &keys)
{
    // Undo, redo and the mode buttons answer their keys whichever toolbar is
    // shown; a mode key presses the button of the toolbar in view.
    const QList<QList<QToolButton *>> windowWide = {
        {boardUndoButton},
        {boardRedoButton},
        {boardPresentationButton, webPresentationButton, documentPresentationButton},
        {boardBoardButton, webBoardButton, documentBoardButton},
        {boardWebButton, webWebButton, documentWebButton},
        {boardDocumentButton, webDocumentButton, documentDocumentButton},
        {boardDesktopButton, webDesktopButton, documentDesktopButton},
        {boardMenuButton, webMenuButton, documentMenuButton},
    };
    QList<QToolButton *> placed;
    for (const QList<QToolButton *> &buttons : windowWide) {
        placed += buttons;
        // Every button of a group was made from the same action, so the board's button, listed
        // first, supplies the key for all.
        const QKeySequence sequence = keys.value(buttons.first());
        if (sequence.isEmpty())
            continue;
        auto *shortcut = new QShortcut(sequence, this);
        // The group is captured by value because windowWide is gone once this method returns.
        connect(shortcut, &QShortcut::activated, this, [buttons]() {
            QToolButton *target = buttons.first();
            for (QToolButton *button : buttons) {
                // The test looks at the toolbar, not the button. With the web toolbar in view, the
                // presentation key passes over boardPresentationButton and clicks
                // webPresentationButton. If no toolbar of the group is visible the first button is
                // clicked, which is how undo and redo work outside the board.
                if (button->parentWidget()->isVisible()) {
                    target = button;
                    break;
                }
            }
            // A click runs whatever is connected to the button, as the mouse would; on a disabled
            // button it does nothing.
            target->click();
        });
    }

    // The other keys belong to their toolbar's task (web navigation, deleting a
    // document): they are live only while their button is shown and enabled,
    // so they never take a key away from the board in another mode.
    for (QToolButton *button : qAsConst(toolBarButtons)) {
        const QKeySequence sequence = keys.value(button);
        if (sequence.isEmpty() || placed.contains(button))
            continue;
        // The button is the shortcut's parent, which ties the key to the button's visibility and
        // enabled state and deletes the shortcut along with it.
        auto *shortcut = new QShortcut(sequence, button);
        connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
}

// Fills one page slot of the window. A slot already taken keeps its page, and the new widget is
// then neither shown nor adopted, so it stays with the caller. The page argument must be a member
// of this window: the destroyed handler keeps a reference to it long after this call, and the
// connection is bound to the window's lifetime.
void OvMainWindow::addPage(QWidget *&page, QWidget *widget)
{
    if (page)
        return;
    page = widget;
    // The layout makes the widget a child of the central widget. The first page added to an empty
    // stack also becomes the current one, without any switch.
    stackedLayout->addWidget(widget);
    // A page deleted while the window lives (a browser window closed, say)
    // leaves no pointer behind: the next one given takes its place.
    connect(widget, &QObject::destroyed, this, [&page] { page = nullptr; });
}

void OvMainWindow::addBoardWidget(QWidget *widget)
{
    addPage(boardWidget, widget);
}

void OvMainWindow::addWebWidget(QWidget *widget)
{
    addPage(webWidget, widget);
}

void OvMainWindow::addDocumentsWidget(QWidget *widget)
{
    addPage(documentsWidget, widget);
}

// A page that was not added yet, or has been destroyed, is null here; the view in front then stays
// as it is.
void OvMainWindow::switchToPage(QWidget *page)
{
    if (page)
        stackedLayout->setCurrentWidget(page);
}

void OvMainWindow::switchToBoardWidget()
{
    switchToPage(boardWidget);
}

void OvMainWindow::switchToWebWidget()
{
    // Checked here as well as in switchToPage, because the log line below reads the widget's size.
    if (!webWidget)
        return;
    qCDebug(lcMainWindow) << "popped out from StackedLayout size height: " << webWidget->height()
             << " width: " << webWidget->width();
    switchToPage(webWidget);
}

void OvMainWindow::switchToDocumentsWidget()
{
    switchToPage(documentsWidget);
}

// Blocks until the box is closed. The result is true for a click on Yes alone; Escape or closing
// the box counts as No.
bool OvMainWindow::yesNoQuestion(const QString &title, const QString &text)
{
    QMessageBox messageBox(this);
    messageBox.setWindowTitle(title);
    messageBox.setText(text);
    QPushButton *yesButton = messageBox.addButton(tr("Yes"), QMessageBox::YesRole);
    messageBox.addButton(tr("No"), QMessageBox::NoRole);
    messageBox.setIcon(QMessageBox::Question);
    // Takes over the main window's flags, such as staying on top, minus the title bar's help
    // button. Flags are set before exec because changing them hides a visible window.
    messageBox.setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    messageBox.setWindowIcon(windowIcon());
    messageBox.exec();
    // The buttons are added with a text and a role, so exec returns no standard button code to
    // test; the clicked button is compared instead.
    return messageBox.clickedButton() == yesButton;
}

void OvMainWindow::showMessageBox(const QString &title, const QString &text, QMessageBox::Icon icon)
{
    QMessageBox messageBox(this);
    messageBox.setWindowFlags(Qt::Dialog);
    messageBox.setWindowTitle(title);
    messageBox.setText(text);
    // As the only button it also serves as the escape button, so the box can be dismissed from the
    // keyboard.
    messageBox.addButton(tr("Ok"), QMessageBox::YesRole);
    messageBox.setIcon(icon);
    messageBox.exec();
}

void OvMainWindow::warning(const QString &title, const QString &text)
{
    showMessageBox(title, text, QMessageBox::Warning);
}

void OvMainWindow::information(const QString &title, const QString &text)
{
    showMessageBox(title, text, QMessageBox::Information);
}

void OvMainWindow::showDownloadWidget()
{
    if (downloadWidget)
        downloadWidget->show();
}

void OvMainWindow::hideDownloadWidget()
{
    if (downloadWidget)
        downloadWidget->hide();
}

// Enables these seven buttons whatever their state or the current selection was. The import, new
// folder and add to working document buttons are not touched.
void OvMainWindow::onExportDone()
{
    documentExportButton->setEnabled(true);
    documentNewDocumentButton->setEnabled(true);
    documentRenameButton->setEnabled(true);
    documentDuplicateButton->setEnabled(true);
    documentDeleteButton->setEnabled(true);
    documentOpenButton->setEnabled(true);
    documentAddButton->setEnabled(true);
}

void OvMainWindow::keyPressEvent(QKeyEvent *event)
{
    // The board's keys are the board view's; the window itself acts on none.
    QMainWindow::keyPressEvent(event);
}

void OvMainWindow::closeEvent(QCloseEvent *event)
{
    // The application runs its closing sequence and ends the process.
    event->ignore();
    // The event belongs to Qt and is valid only during this call, so receivers must be connected
    // directly and must not keep the pointer. As it is ignored beforehand, the window stays open
    // unless a receiver accepts it.
    emit closeEvent_Signal(event);
}

// QMainWindow would offer a context menu for switching toolbars and docks on and off; returning
// null suppresses it, so users cannot hide a toolbar that way.
QMenu *OvMainWindow::createPopupMenu()
{
    return nullptr;
}
