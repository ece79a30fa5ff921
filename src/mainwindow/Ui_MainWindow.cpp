/*
 * Builds the widgets behind the main window from static tables: one row per QAction, and three
 * ordered lists that place those actions on toolbars. setupUi() creates all actions first, then
 * the central widget and four toolbars, and fills three of the toolbars with actions. It then
 * calls retranslateUi() for every visible text and shortcut, and lastly connects slots by object
 * name. Both passes walk the same action table and reach the fields of Ui_MainWindow through
 * member pointers, so an action needs a row here as well as its field in the class. The window
 * passed in becomes parent and owner of everything created.
 */
#include "mainwindow/Ui_MainWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QKeySequence>
#include <QMainWindow>
#include <QSizePolicy>
#include <QToolBar>
#include <QWidget>

namespace {

// One bit per QAction setting, combined with | in the action table and tested with & in
// createAction(). Several settings come as a pair of opposites, so a row can ask for a value
// explicitly or, by giving neither bit, leave the toolkit's default alone. For example Checkable |
// Checked is 1 | 4 = 5, and Checkable | Disabled | NoIconInMenu is 1 + 16 + 128 = 145. A new flag
// needs an unused bit and its own test in createAction().
enum ActionFlag : unsigned {
    // Keeps every default of a fresh QAction: not checkable, enabled, visible, auto-repeating,
    // with a shortcut that works within its window.
    NoFlags = 0,
    // Turns the action into a toggle. Rows whose icon list has an image for QIcon::On usually need
    // this, since a checked action is what selects that image.
    Checkable = 1u << 0,
    // Gives the same result as omitting both checkable flags, because a new QAction is not
    // checkable. It must not be combined with Checkable: createAction() tests it second, so it
    // would win.
    NotCheckable = 1u << 1,
    // Initial checked state. Every row using it also sets Checkable, without which a check mark
    // has no meaning for the action. No action group is set up here, so several actions, such as
    // actionStylus and actionPen, start out checked at once.
    Checked = 1u << 2,
    // States the default check state explicitly; actionDrawing is the row that uses it, next to
    // Checkable.
    Unchecked = 1u << 3,
    // Starts the action greyed out, so that other code has to enable it before it can be
    // triggered, as with actionPodcastPause and actionGroupItems.
    Disabled = 1u << 4,
    // Starts the action invisible in every menu and toolbar that holds it. actionCheckUpdate
    // combines it with Disabled (16 + 32 = 48), so making that action visible later is not enough
    // to make it usable.
    Hidden = 1u << 5,
    // Forces the icon to appear in menus whatever the application-wide setting says. Without this
    // flag or the next one, the action follows the Qt::AA_DontShowIconsInMenus attribute.
    IconInMenu = 1u << 6,
    // Forces the icon out of menus. The page-size actions use it: they share one general image,
    // which would say nothing about the size if it stood beside each menu entry.
    NoIconInMenu = 1u << 7,
    // Matters on macOS, where Qt otherwise looks at an action's text and may move entries such as
    // "Quit" into the application menu. With this flag the action stays in the menu it was added
    // to.
    NoMenuRole = 1u << 8,
    // Holding the shortcut down triggers the action once rather than repeatedly. It suits a toggle
    // such as actionWebShowHideOnDisplay, which would flicker between its two states under key
    // repeat.
    NoAutoRepeat = 1u << 9,
    // Widens the shortcut from the window to the whole application, so it also works while another
    // window of the program is active. The rows for cut, copy and paste use it and give no
    // shortcut text, so it governs whatever shortcut those actions are assigned elsewhere.
    ApplicationShortcut = 1u << 10,
};

// A translatable text with its optional disambiguation.
struct FormText
{
    // The untranslated literal, which doubles as the lookup key in the translation catalogue, so
    // rewording it orphans existing translations. Null means that there is no such text.
    const char *source;
    // Tells apart equal source texts that need different translations. The tooltip of
    // actionBookmark uses it: QT_TRANSLATE_NOOP3 expands to a braced pair, "Bookmark" and
    // "tooltip", which fills the two fields in this order. Swapping the fields would therefore
    // break that row without a compile error. Null stands for no disambiguation.
    const char *comment;
};

// One image file of an icon, together with the mode and state it is drawn for. Several of these
// make up one QIcon, which picks among them when painting and derives what is not supplied, for
// example a greyed image for a disabled action that lists only a normal one.
struct IconImage
{
    // Paths that begin with ":/" are read from the resources compiled into the program.
    const char *path; // null ends the list
    // Normal or Disabled in the table. The disabled image replaces the greyed version that Qt
    // would otherwise generate, as undo.png does for actionUndo.
    QIcon::Mode mode;
    // Off for an unchecked action and On for a checked one. actionPodcastRecord, for instance,
    // shows record.png while off and stop.png while on.
    QIcon::State state;
};

// One row of the action table, holding everything needed to build an action and to translate it
// again later. It is a plain aggregate filled by position, so adding, removing or reordering a
// field means changing every row. The strings are literals that live as long as the program, so
// the struct owns nothing.
struct ActionSpec
{
    // Names the field of Ui_MainWindow that receives the action, without tying the row to an
    // object. One constant table can thus serve any instance: setupUi() writes through it with
    // this->*member, and retranslateUi() reads through it the same way. A field without a row is
    // not assigned by the loop in setupUi().
    QAction *Ui_MainWindow::*member;
    // Becomes the object name, by which findChild(), style sheets and the automatic slot
    // connection find the action. The rows keep it equal to the field's name, and the compiler
    // does not check that.
    const char *name;
    // The main label, marked for extraction with QT_TRANSLATE_NOOP but stored untranslated,
    // because no translation can be looked up while static data is initialised. It must not be
    // null, as retranslateUi() uses it unconditionally. A few web trap rows hold an HTML fragment
    // instead of a plain label, and the markup is part of the translation key.
    const char *text;
    // The shorter or different label that toolbar buttons show. Qt derives its default from the
    // main text, so a row needs this only where the two differ, or where they should be fixed
    // separately.
    const char *iconText; // null: the toolkit's default
    // Held as a pair because a tooltip may repeat the label word for word and still need its own
    // translation.
    FormText toolTip;     // null source: the tooltip is the text
    // Null leaves the action without a shortcut from this table. Because the text goes through the
    // translator, a language can assign different keys, so code should not assume that the key
    // seen here is the one in effect.
    const char *shortcut; // key-sequence text, translated like the texts
    // Rows list one to three images, or none. Slots left out are zero-initialised, so their null
    // path acts as the terminator. A row that fills all three, such as actionGroupItems, has no
    // terminator, and the array bound ends the loop instead. A fourth image would need a larger
    // array.
    IconImage icons[3];   // normal-off image first
    // A set of ActionFlag bits. It is a plain unsigned because combining two enumerators with |
    // yields an integer, which would need a cast to go back into the enum type.
    unsigned flags;
};

// Every action of the form, in declaration (and creation) order.
const ActionSpec actionSpecs[] = {
    {&Ui_MainWindow::actionStylus, "actionStylus", QT_TRANSLATE_NOOP("MainWindow", "Stylus"), QT_TRANSLATE_NOOP("MainWindow", "Stylus"), {nullptr, nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+T"),
     {{":/images/toolbar/stylus.png", QIcon::Normal, QIcon::Off}}, Checkable | Checked},
    {&Ui_MainWindow::actionBackgrounds, "actionBackgrounds", QT_TRANSLATE_NOOP("MainWindow", "Backgrounds"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Change Background"), nullptr}, nullptr,
     {{":/images/toolbar/background.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionUndo, "actionUndo", QT_TRANSLATE_NOOP("MainWindow", "Undo"), nullptr, {nullptr, nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+Z"),
     {{":/images/toolbar/undoOn.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/undo.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionRedo, "actionRedo", QT_TRANSLATE_NOOP("MainWindow", "Redo"), nullptr, {nullptr, nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+Y"),
     {{":/images/toolbar/redoOn.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/redo.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionBack, "actionBack", QT_TRANSLATE_NOOP("MainWindow", "Previous"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Previous Page"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "PgUp"),
     {{":/images/toolbar/previousPageOn.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionForward, "actionForward", QT_TRANSLATE_NOOP("MainWindow", "Next"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Next Page"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "PgDown"),
     {{":/images/toolbar/nextPageOn.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionDocument, "actionDocument", QT_TRANSLATE_NOOP("MainWindow", "Documents"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Manage Documents"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+D"),
     {{":/images/toolbar/documents.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/documentsD.png", QIcon::Disabled, QIcon::Off}}, NotCheckable},
    {&Ui_MainWindow::actionWeb, "actionWeb", QT_TRANSLATE_NOOP("MainWindow", "OER"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Open Educational Resources"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+W"),
     {{"../images/toolbar/web.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/web.png", QIcon::Normal, QIcon::On}, {":/images/toolbar/webD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionLineSmall, "actionLineSmall", QT_TRANSLATE_NOOP("MainWindow", "Line"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Small Line"), nullptr}, nullptr,
     {{":/images/toolbar/smallPen.png", QIcon::Normal, QIcon::Off}}, Checkable | Checked},
    {&Ui_MainWindow::actionLineMedium, "actionLineMedium", QT_TRANSLATE_NOOP("MainWindow", "Line"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Medium Line"), nullptr}, nullptr,
     {{":/images/toolbar/mediumPen.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionLineLarge, "actionLineLarge", QT_TRANSLATE_NOOP("MainWindow", "Line"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Large Line"), nullptr}, nullptr,
     {{":/images/toolbar/largePen.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionQuit, "actionQuit", QT_TRANSLATE_NOOP("MainWindow", "Quit"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Quit Open-Pelorin"), nullptr}, nullptr,
     {{":/images/toolbar/quitOn.png", QIcon::Normal, QIcon::Off}}, NoMenuRole},
    {&Ui_MainWindow::actionEraserSmall, "actionEraserSmall", QT_TRANSLATE_NOOP("MainWindow", "Eraser"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Smalle Eraser"), nullptr}, nullptr,
     {{":/images/toolbar/smallEraser.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionEraserMedium, "actionEraserMedium", QT_TRANSLATE_NOOP("MainWindow", "Eraser"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Medium Eraser"), nullptr}, nullptr,
     {{":/images/toolbar/mediumEraser.png", QIcon::Normal, QIcon::Off}}, Checkable | Checked},
    {&Ui_MainWindow::actionEraserLarge, "actionEraserLarge", QT_TRANSLATE_NOOP("MainWindow", "Eraser"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Large Eraser"), nullptr}, nullptr,
     {{":/images/toolbar/largeEraser.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionColor0, "actionColor0", QT_TRANSLATE_NOOP("MainWindow", "Color"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/color.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionColor1, "actionColor1", QT_TRANSLATE_NOOP("MainWindow", "Color"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/color1.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionColor2, "actionColor2", QT_TRANSLATE_NOOP("MainWindow", "Color"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/color2.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionColor3, "actionColor3", QT_TRANSLATE_NOOP("MainWindow", "Color"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/color3.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebBack, "actionWebBack", QT_TRANSLATE_NOOP("MainWindow", "Back"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Previous Page"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Left"),
     {{":/images/toolbar/previousPageOn.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebForward, "actionWebForward", QT_TRANSLATE_NOOP("MainWindow", "Forward"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Next Page"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Right"),
     {{":/images/toolbar/nextPageOn.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebReload, "actionWebReload", QT_TRANSLATE_NOOP("MainWindow", "Reload"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Reload Current Page"), nullptr}, nullptr,
     {{":/images/toolbar/reload.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/reloadD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionHome, "actionHome", QT_TRANSLATE_NOOP("MainWindow", "Home"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Load Home Page"), nullptr}, nullptr,
     {{":/images/toolbar/home.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/homeD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionBookmarks, "actionBookmarks", QT_TRANSLATE_NOOP("MainWindow", "Bookmarks"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Show Bookmarks"), nullptr}, nullptr,
     {{":/images/toolbar/bookmarks.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionAddBookmark, "actionAddBookmark", QT_TRANSLATE_NOOP("MainWindow", "Bookmark"), QT_TRANSLATE_NOOP("MainWindow", "Add Bookmark"), {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/addBookmark.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionBoard, "actionBoard", QT_TRANSLATE_NOOP("MainWindow", "Board"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Display Board"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+B"),
     {{":/images/toolbar/board.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/board.png", QIcon::Normal, QIcon::On}, {":/images/toolbar/boardD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionErase, "actionErase", QT_TRANSLATE_NOOP("MainWindow", "Erase"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Erase Content"), nullptr}, nullptr,
     {{":/images/toolbar/clearPage.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/clearPage.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionPreferences, "actionPreferences", QT_TRANSLATE_NOOP("MainWindow", "Preferences"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Display Preferences"), nullptr}, nullptr,
     {{":/images/toolbar/settings.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionLibrary, "actionLibrary", QT_TRANSLATE_NOOP("MainWindow", "Library"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Show Library"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+L"),
     {{":/images/toolbar/library.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionMenu, "actionMenu", QT_TRANSLATE_NOOP("MainWindow", "Tremando"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/menu.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionDesktop, "actionDesktop", QT_TRANSLATE_NOOP("MainWindow", "Show Desktop"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Show Computer Desktop"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+Shift+H"),
     {{":/images/toolbar/display.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/displayD.png", QIcon::Disabled, QIcon::On}}, NoFlags},
    {&Ui_MainWindow::actionWebBigger, "actionWebBigger", QT_TRANSLATE_NOOP("MainWindow", "Bigger"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Zoom In"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl++"),
     {{":/images/stylusPalette/zoomIn.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebSmaller, "actionWebSmaller", QT_TRANSLATE_NOOP("MainWindow", "Smaller"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Zoom Out"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+-"),
     {{":/images/stylusPalette/zoomOut.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionNewFolder, "actionNewFolder", QT_TRANSLATE_NOOP("MainWindow", "New Folder"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Create a New Folder"), nullptr}, nullptr,
     {{":/images/toolbar/newFolder.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/newFolderD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionNewDocument, "actionNewDocument", QT_TRANSLATE_NOOP("MainWindow", "New Document"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Create a New Document"), nullptr}, nullptr,
     {{":/images/toolbar/newDocument.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/newDocumentD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionImport, "actionImport", QT_TRANSLATE_NOOP("MainWindow", "Import"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Import a Document"), nullptr}, nullptr,
     {{":/images/toolbar/import.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/importD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionExport, "actionExport", QT_TRANSLATE_NOOP("MainWindow", "Export"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Export a Document"), nullptr}, nullptr,
     {{":/images/toolbar/export.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/exportD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionOpen, "actionOpen", QT_TRANSLATE_NOOP("MainWindow", "Open in Board"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Open Page in Board"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+O"),
     {{":/images/toolbar/open.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/openD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionDuplicate, "actionDuplicate", QT_TRANSLATE_NOOP("MainWindow", "Duplicate"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Duplicate Selected Content"), nullptr}, nullptr,
     {{":/images/toolbar/duplicate.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/duplicateD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionDelete, "actionDelete", QT_TRANSLATE_NOOP("MainWindow", "Delete"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Delete Selected Content"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Del"),
     {{":/images/toolbar/deleteDocument.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/deleteDocumentD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionAddToWorkingDocument, "actionAddToWorkingDocument", QT_TRANSLATE_NOOP("MainWindow", "Add to Working Document"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Add Selected Content to Open Document"), nullptr}, nullptr,
     {{":/images/toolbar/addToWorkingDoc.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/addToWorkingDocD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionDocumentAdd, "actionDocumentAdd", QT_TRANSLATE_NOOP("MainWindow", "Add"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Add Content to Document"), nullptr}, nullptr,
     {{":/images/toolbar/addToPage.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/addToPageD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionRename, "actionRename", QT_TRANSLATE_NOOP("MainWindow", "Rename"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Rename Content"), nullptr}, nullptr,
     {{":/images/toolbar/rename.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/renameD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionDocumentTools, "actionDocumentTools", QT_TRANSLATE_NOOP("MainWindow", "Tools"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Display Tools"), nullptr}, nullptr,
     {{":/images/toolbar/tools.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/toolsD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebTools, "actionWebTools", QT_TRANSLATE_NOOP("MainWindow", "Tools"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Display Tools"), nullptr}, nullptr,
     {{":/images/toolbar/tools.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionMultiScreen, "actionMultiScreen", QT_TRANSLATE_NOOP("MainWindow", "Multi Screen"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/display.png", QIcon::Normal, QIcon::Off}}, Checkable | Checked},
    {&Ui_MainWindow::actionWidePageSize, "actionWidePageSize", QT_TRANSLATE_NOOP("MainWindow", "Wide Size (16/9)"), QT_TRANSLATE_NOOP("MainWindow", "Wide Size (16/9)"), {QT_TRANSLATE_NOOP("MainWindow", "Use Document Wide Size (16/9)"), nullptr}, nullptr,
     {{":/images/toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, Checkable | NoIconInMenu},
    {&Ui_MainWindow::actionRegularPageSize, "actionRegularPageSize", QT_TRANSLATE_NOOP("MainWindow", "Regular Size (4/3)"), QT_TRANSLATE_NOOP("MainWindow", "Regular Size (4/3)"), {QT_TRANSLATE_NOOP("MainWindow", "Use Document Regular Size (4/3)"), nullptr}, nullptr,
     {{":/images/toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, Checkable | NoIconInMenu},
    {&Ui_MainWindow::actionCustomPageSize, "actionCustomPageSize", QT_TRANSLATE_NOOP("MainWindow", "Custom Size"), QT_TRANSLATE_NOOP("MainWindow", "Custom Size"), {QT_TRANSLATE_NOOP("MainWindow", "Use Custom Document Size"), nullptr}, nullptr,
     {{":/images/toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, Checkable | Disabled | NoIconInMenu},
    {&Ui_MainWindow::actionStopLoading, "actionStopLoading", QT_TRANSLATE_NOOP("MainWindow", "Stop Loading"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stop Loading Web Page"), nullptr}, nullptr,
     {{":/images/toolbar/deleteDocument.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/deleteDocumentD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionCut, "actionCut", QT_TRANSLATE_NOOP("MainWindow", "Cut"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/cut.png", QIcon::Normal, QIcon::Off}}, ApplicationShortcut},
    {&Ui_MainWindow::actionCopy, "actionCopy", QT_TRANSLATE_NOOP("MainWindow", "Copy"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/copy.png", QIcon::Normal, QIcon::Off}}, ApplicationShortcut},
    {&Ui_MainWindow::actionPaste, "actionPaste", QT_TRANSLATE_NOOP("MainWindow", "Paste"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/paste.png", QIcon::Normal, QIcon::Off}}, ApplicationShortcut},
    {&Ui_MainWindow::actionSleep, "actionSleep", QT_TRANSLATE_NOOP("MainWindow", "Sleep"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Put Presentation to Sleep"), nullptr}, nullptr,
     {{":/images/extraPalette/blackout.png", QIcon::Normal, QIcon::Off}, {":/images/extraPalette/blackoutOn.png", QIcon::Normal, QIcon::On}}, NoFlags},
    {&Ui_MainWindow::actionVirtualKeyboard, "actionVirtualKeyboard", QT_TRANSLATE_NOOP("MainWindow", "Virtual Keyboard"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Display Virtual Keyboard"), nullptr}, nullptr,
     {{":/images/extraPalette/keyboard.png", QIcon::Normal, QIcon::Off}, {":/images/extraPalette/keyboardOn.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionPlainLightBackground, "actionPlainLightBackground", QT_TRANSLATE_NOOP("MainWindow", "Plain Light Background"), QT_TRANSLATE_NOOP("MainWindow", "Light"), {nullptr, nullptr}, nullptr,
     {{":/images/backgroundPalette/background1.svg", QIcon::Normal, QIcon::Off}, {":/images/backgroundPalette/background1On.svg", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionCrossedLightBackground, "actionCrossedLightBackground", QT_TRANSLATE_NOOP("MainWindow", "Grid Light Background"), QT_TRANSLATE_NOOP("MainWindow", "Light"), {nullptr, nullptr}, nullptr,
     {{":/images/backgroundPalette/background2.svg", QIcon::Normal, QIcon::Off}, {":/images/backgroundPalette/background2On.svg", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRuledLightBackground, "actionRuledLightBackground", QT_TRANSLATE_NOOP("MainWindow", "Ruled Light Background"), QT_TRANSLATE_NOOP("MainWindow", "Light"), {nullptr, nullptr}, nullptr,
     {{":/images/backgroundPalette/background5.svg", QIcon::Normal, QIcon::Off}, {":/images/backgroundPalette/background5On.svg", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionPlainDarkBackground, "actionPlainDarkBackground", QT_TRANSLATE_NOOP("MainWindow", "Plain Dark Background"), QT_TRANSLATE_NOOP("MainWindow", "Dark"), {nullptr, nullptr}, nullptr,
     {{":/images/backgroundPalette/background3.svg", QIcon::Normal, QIcon::Off}, {":/images/backgroundPalette/background3On.svg", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionCrossedDarkBackground, "actionCrossedDarkBackground", QT_TRANSLATE_NOOP("MainWindow", "Grid Dark Background"), QT_TRANSLATE_NOOP("MainWindow", "Dark"), {nullptr, nullptr}, nullptr,
     {{":/images/backgroundPalette/background4.svg", QIcon::Normal, QIcon::Off}, {":/images/backgroundPalette/background4On.svg", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRuledDarkBackground, "actionRuledDarkBackground", QT_TRANSLATE_NOOP("MainWindow", "Ruled Dark Background"), QT_TRANSLATE_NOOP("MainWindow", "Dark"), {nullptr, nullptr}, nullptr,
     {{":/images/backgroundPalette/background6.svg", QIcon::Normal, QIcon::Off}, {":/images/backgroundPalette/background6On.svg", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionPodcast, "actionPodcast", QT_TRANSLATE_NOOP("MainWindow", "Podcast"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Record Presentation to Video"), nullptr}, nullptr,
     {{":/images/toolbar/record.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionPodcastRecord, "actionPodcastRecord", QT_TRANSLATE_NOOP("MainWindow", "Record"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Start Screen Recording"), nullptr}, nullptr,
     {{":/images/toolbar/record.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/stop.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionEraseItems, "actionEraseItems", QT_TRANSLATE_NOOP("MainWindow", "Erase Items"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Erase All Items"), nullptr}, nullptr,
     {{":/images/erasePalette/eraseItem.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionEraseAnnotations, "actionEraseAnnotations", QT_TRANSLATE_NOOP("MainWindow", "Erase Annotations"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Erase All Annotations"), nullptr}, nullptr,
     {{":/images/erasePalette/eraseAnnotation.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionClearPage, "actionClearPage", QT_TRANSLATE_NOOP("MainWindow", "Clear Page"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Clear All Elements"), nullptr}, nullptr,
     {{":/images/erasePalette/eraseAll.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionAdd, "actionAdd", QT_TRANSLATE_NOOP("MainWindow", "Add"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionPen, "actionPen", QT_TRANSLATE_NOOP("MainWindow", "Pen"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Annotate Document"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+I"),
     {{":/images/stylusPalette/pen.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/pen.png", QIcon::Normal, QIcon::On}}, Checkable | Checked},
    {&Ui_MainWindow::actionEraser, "actionEraser", QT_TRANSLATE_NOOP("MainWindow", "Eraser"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Erase Annotation"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+E"),
     {{":/images/stylusPalette/eraser.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/eraser.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionMarker, "actionMarker", QT_TRANSLATE_NOOP("MainWindow", "Marker"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Highlight "), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+M"),
     {{":/images/stylusPalette/marker.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/marker.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionSelector, "actionSelector", QT_TRANSLATE_NOOP("MainWindow", "Selector"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Select And Modify Objects"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+F"),
     {{":/images/stylusPalette/arrow.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/arrow.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionHand, "actionHand", QT_TRANSLATE_NOOP("MainWindow", "Hand"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Scroll Page"), nullptr}, nullptr,
     {{":/images/stylusPalette/hand.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/hand.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionZoomIn, "actionZoomIn", QT_TRANSLATE_NOOP("MainWindow", "Zoom In"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/stylusPalette/zoomIn.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/zoomIn.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionZoomOut, "actionZoomOut", QT_TRANSLATE_NOOP("MainWindow", "Zoom Out"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/stylusPalette/zoomOut.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/zoomOut.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionPointer, "actionPointer", QT_TRANSLATE_NOOP("MainWindow", "Laser Pointer"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Virtual Laser Pointer"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+G"),
     {{":/images/stylusPalette/laser.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/laser.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionLine, "actionLine", QT_TRANSLATE_NOOP("MainWindow", "Line"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw Lines"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+J"),
     {{":/images/stylusPalette/line.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/line.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionText, "actionText", QT_TRANSLATE_NOOP("MainWindow", "Text"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Write Text"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+K"),
     {{":/images/stylusPalette/text.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/text.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionCapture, "actionCapture", QT_TRANSLATE_NOOP("MainWindow", "Capture"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Capture Part of the Screen"), nullptr}, nullptr,
     {{":/images/stylusPalette/captureArea.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/captureArea.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionAddItemToCurrentPage, "actionAddItemToCurrentPage", QT_TRANSLATE_NOOP("MainWindow", "Add To Current Page"), QT_TRANSLATE_NOOP("MainWindow", "Add To Current Page"), {QT_TRANSLATE_NOOP("MainWindow", "Add Item To Current Page"), nullptr}, nullptr,
     {{":/images/addItemToCurrentPage.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionAddItemToNewPage, "actionAddItemToNewPage", QT_TRANSLATE_NOOP("MainWindow", "Add To New Page"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Add Item To New Page"), nullptr}, nullptr,
     {{":/images/addItemToNewPage.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionAddItemToLibrary, "actionAddItemToLibrary", QT_TRANSLATE_NOOP("MainWindow", "Add To Library"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Add Item To Library"), nullptr}, nullptr,
     {{":/images/addItemToLibrary.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionPages, "actionPages", QT_TRANSLATE_NOOP("MainWindow", "Pages"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Create a New Page"), nullptr}, nullptr,
     {{":/images/toolbar/newDocument.png", QIcon::Normal, QIcon::Off}}, NotCheckable},
    {&Ui_MainWindow::actionNewPage, "actionNewPage", QT_TRANSLATE_NOOP("MainWindow", "New Page"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Create a New Page"), nullptr}, nullptr,
     {{":/images/addItemToCurrentPage.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionDuplicatePage, "actionDuplicatePage", QT_TRANSLATE_NOOP("MainWindow", "Duplicate Page"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Duplicate the Current Page"), nullptr}, nullptr,
     {{":/images/addItemToNewPage.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionImportPage, "actionImportPage", QT_TRANSLATE_NOOP("MainWindow", "Import Page"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Import an External Page"), nullptr}, nullptr,
     {{":/images/addItemToLibrary.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionPodcastPause, "actionPodcastPause", QT_TRANSLATE_NOOP("MainWindow", "Pause"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Pause Podcast Recording"), nullptr}, nullptr,
     {{":/images/toolbar/pause.png", QIcon::Normal, QIcon::Off}}, Checkable | Disabled},
    {&Ui_MainWindow::actionPodcastConfig, "actionPodcastConfig", QT_TRANSLATE_NOOP("MainWindow", "Podcast Config"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Configure Podcast Recording"), nullptr}, nullptr,
     {{":/images/toolbar/settings.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebTrap, "actionWebTrap", QT_TRANSLATE_NOOP("MainWindow", "Web Trap"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Trap Web Content"), nullptr}, nullptr,
     {{":/images/extraPalette/webTrap.png", QIcon::Normal, QIcon::Off}, {":/images/extraPalette/webTrapEnabled.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionWebCustomCapture, "actionWebCustomCapture", QT_TRANSLATE_NOOP("MainWindow", "Custom Capture"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Capture Part of the Screen"), nullptr}, nullptr,
     {{":/images/toolbar/captureArea.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebWindowCapture, "actionWebWindowCapture", QT_TRANSLATE_NOOP("MainWindow", "Window Capture"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Capture a Window"), nullptr}, nullptr,
     {{":/images/toolbar/captureWindow.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebShowHideOnDisplay, "actionWebShowHideOnDisplay", QT_TRANSLATE_NOOP("MainWindow", "Show on Display"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Show Main Screen on Display Screen"), nullptr}, nullptr,
     {{":/images/toolbar/eyeClosed.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/eyeOpened.png", QIcon::Normal, QIcon::On}}, Checkable | NoAutoRepeat},
    {&Ui_MainWindow::actionEraseDesktopAnnotations, "actionEraseDesktopAnnotations", QT_TRANSLATE_NOOP("MainWindow", "Erase Annotations"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Erase all Annotations"), nullptr}, nullptr,
     {{":/images/stylusPalette/eraseAll.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionEduMedia, "actionEduMedia", QT_TRANSLATE_NOOP("MainWindow", "eduMedia"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Import eduMedia simulation"), nullptr}, nullptr,
     {{":/images/toolbar/addToolToLibrary.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionTutorial, "actionTutorial", QT_TRANSLATE_NOOP("MainWindow", "Tutorial"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Open the tutorial"), nullptr}, nullptr,
     {{":/images/toolbar/tutorial.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionCheckUpdate, "actionCheckUpdate", QT_TRANSLATE_NOOP("MainWindow", "Check Update"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/toolbar/updates.png", QIcon::Normal, QIcon::Off}}, Disabled | Hidden},
    {&Ui_MainWindow::actionPelorinEditor, "actionPelorinEditor", QT_TRANSLATE_NOOP("MainWindow", "Open-Pelorin Editor"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Show Open-Pelorin Widgets Editor"), nullptr}, nullptr,
     {{":/images/toolbar/orvetta.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionHideApplication, "actionHideApplication", QT_TRANSLATE_NOOP("MainWindow", "Hide Tremando"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Hide Tremando Application"), nullptr}, QT_TRANSLATE_NOOP("MainWindow", "Ctrl+H"),
     {{":/images/toolbar/hide.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionGroupItems, "actionGroupItems", QT_TRANSLATE_NOOP("MainWindow", "Group"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Group items"), nullptr}, nullptr,
     {{":/images/toolbar/group.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/ungroup.png", QIcon::Normal, QIcon::On}, {":/images/toolbar/groupD.png", QIcon::Disabled, QIcon::Off}}, Checkable | Disabled},
    {&Ui_MainWindow::actionPlay, "actionPlay", QT_TRANSLATE_NOOP("MainWindow", "Play"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Interact with items"), nullptr}, nullptr,
     {{":/images/stylusPalette/handPlay.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/handPlay.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionEraseBackground, "actionEraseBackground", QT_TRANSLATE_NOOP("MainWindow", "Erase Background"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Remove the backgound"), nullptr}, nullptr,
     {{":/images/erasePalette/eraseBackground.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionBookmark, "actionBookmark", QT_TRANSLATE_NOOP("MainWindow", "Bookmark"), QT_TRANSLATE_NOOP("MainWindow", "Bookmark"), QT_TRANSLATE_NOOP3("MainWindow", "Bookmark", "tooltip"), nullptr,
     {{":/images/toolbar/bookmark.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebTrapContent, "actionWebTrapContent", QT_TRANSLATE_NOOP("MainWindow", "Web Trap"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Trap Web Content"), nullptr}, nullptr,
     {{":/images/toolbar/addToolToLibrary.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionWebTrapToLibrary, "actionWebTrapToLibrary", QT_TRANSLATE_NOOP("MainWindow",
                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                      "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                      "p, li { white-space: pre-wrap; }\n"
                      "</style></head><body style=\" font-weight:400; font-style:normal;\">\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">Download to</p>\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">library</p></body></html>"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Download to library"), nullptr}, nullptr,
     {{":/images/trapFlashPalette/downloadToLibrary.svg", QIcon::Normal, QIcon::Off}}, Disabled},
    {&Ui_MainWindow::actionWebTrapToCurrentPage, "actionWebTrapToCurrentPage", QT_TRANSLATE_NOOP("MainWindow",
                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                      "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                      "p, li { white-space: pre-wrap; }\n"
                      "</style></head><body style=\" font-weight:400; font-style:normal;\">\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">Download to</p>\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">current page</p></body></html>"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Download to current page"), nullptr}, nullptr,
     {{":/images/trapFlashPalette/downloadToBoard.svg", QIcon::Normal, QIcon::Off}}, Disabled},
    {&Ui_MainWindow::actionWebTrapLinkToLibrary, "actionWebTrapLinkToLibrary", QT_TRANSLATE_NOOP("MainWindow",
                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                      "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                      "p, li { white-space: pre-wrap; }\n"
                      "</style></head><body style=\" font-weight:400; font-style:normal;\">\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">Add link to</p>\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">library</p></body></html>"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Add link to library"), nullptr}, nullptr,
     {{":/images/trapFlashPalette/linkToLibrary.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionWebTrapLinkToPage, "actionWebTrapLinkToPage", QT_TRANSLATE_NOOP("MainWindow",
                      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">\n"
                      "<html><head><meta name=\"qrichtext\" content=\"1\" /><style type=\"text/css\">\n"
                      "p, li { white-space: pre-wrap; }\n"
                      "</style></head><body style=\" font-weight:400; font-style:normal;\">\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">Add link to</p>\n"
                      "<p align=\"center\" style=\" margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;\">current page</p></body></html>"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Add link to current page"), nullptr}, nullptr,
     {{":/images/trapFlashPalette/linkToBoard.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionCenterImageBackground, "actionCenterImageBackground", QT_TRANSLATE_NOOP("MainWindow", "Center"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Image position : center"), nullptr}, nullptr,
     {{"../images/imageBackgroundPalette/centerBackground.png", QIcon::Normal, QIcon::Off}}, NotCheckable | IconInMenu},
    {&Ui_MainWindow::actionAdjustImageBackground, "actionAdjustImageBackground", QT_TRANSLATE_NOOP("MainWindow", "Adjust"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Image position : adjust"), nullptr}, nullptr,
     {{"../images/imageBackgroundPalette/adjustBackground.png", QIcon::Normal, QIcon::Off}, {"../images/imageBackgroundPalette/adjustBackground.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionExtendImageBackground, "actionExtendImageBackground", QT_TRANSLATE_NOOP("MainWindow", "Expand"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Image position : expand"), nullptr}, nullptr,
     {{"../images/imageBackgroundPalette/extendBackground.png", QIcon::Normal, QIcon::Off}}, NotCheckable},
    {&Ui_MainWindow::actionFillImageBackground, "actionFillImageBackground", QT_TRANSLATE_NOOP("MainWindow", "Fill"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Image position : fill"), nullptr}, nullptr,
     {{"../images/imageBackgroundPalette/fillBackground.png", QIcon::Normal, QIcon::Off}, {"../images/imageBackgroundPalette/fillBackground.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionMosaicImageBackground, "actionMosaicImageBackground", QT_TRANSLATE_NOOP("MainWindow", "Mosaic"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Image position : mosaic"), nullptr}, nullptr,
     {{"../images/imageBackgroundPalette/mosaicBackground.png", QIcon::Normal, QIcon::Off}, {"../images/imageBackgroundPalette/mosaicBackground.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionWidePageSize_16_10, "actionWidePageSize_16_10", QT_TRANSLATE_NOOP("MainWindow", "Wide Size (16/10)"), QT_TRANSLATE_NOOP("MainWindow", "Wide Size (16/10)"), {QT_TRANSLATE_NOOP("MainWindow", "Use Document Wide Size (16/10)"), nullptr}, nullptr,
     {{":/images/toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, Checkable | NoIconInMenu},
    {&Ui_MainWindow::actionRichTextEditor, "actionRichTextEditor", QT_TRANSLATE_NOOP("MainWindow", "Rich Text Editor"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Write Rich Text"), nullptr}, nullptr,
     {{":/images/stylusPalette/richTextEditor.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/richTextEditorOn.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionEllipse, "actionEllipse", QT_TRANSLATE_NOOP("MainWindow", "Ellipse"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw an Ellipse"), nullptr}, nullptr,
     {{":/images/drawingPalette/ellipse.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/ellipse.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionChangeFillingColor, "actionChangeFillingColor", QT_TRANSLATE_NOOP("MainWindow", "Change Filling Color"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/paint-bucket.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucket.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionPolygon, "actionPolygon", QT_TRANSLATE_NOOP("MainWindow", "Polygon"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a Polygon"), nullptr}, nullptr,
     {{":/images/drawingPalette/free-shape.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/free-shape.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionDrawing, "actionDrawing", QT_TRANSLATE_NOOP("MainWindow", "Drawing"), QT_TRANSLATE_NOOP("MainWindow", "Drawing"), {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/paint-palette.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-palette.png", QIcon::Normal, QIcon::On}}, Checkable | Unchecked},
    {&Ui_MainWindow::actionCircle, "actionCircle", QT_TRANSLATE_NOOP("MainWindow", "Circle"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a Circle"), nullptr}, nullptr,
     {{":/images/drawingPalette/cercle.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/cercle.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRectangle, "actionRectangle", QT_TRANSLATE_NOOP("MainWindow", "Rectangle"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a Rectangle"), nullptr}, nullptr,
     {{":/images/drawingPalette/rectangle.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/rectangle.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionSquare, "actionSquare", QT_TRANSLATE_NOOP("MainWindow", "Square"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a Square"), nullptr}, nullptr,
     {{":/images/drawingPalette/square.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/square.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionSmartPen, "actionSmartPen", QT_TRANSLATE_NOOP("MainWindow", "Freehand Drawing"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Freehand drawing"), nullptr}, nullptr,
     {{":/images/drawingPalette/freeHand.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/freeHand.png", QIcon::Normal, QIcon::On}}, Checkable | Checked},
    {&Ui_MainWindow::actionSmartLine, "actionSmartLine", QT_TRANSLATE_NOOP("MainWindow", "Line"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw Lines"), nullptr}, nullptr,
     {{":/images/stylusPalette/line.png", QIcon::Normal, QIcon::Off}, {":/images/stylusPalette/line.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRegularShapes, "actionRegularShapes", QT_TRANSLATE_NOOP("MainWindow", "Regular Shapes"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a regular shape"), nullptr}, nullptr,
     {{":/images/drawingPalette/triangle.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/triangle.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRegularTriangle, "actionRegularTriangle", QT_TRANSLATE_NOOP("MainWindow", "Regular Triangle"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a regular triangle"), nullptr}, nullptr,
     {{":/images/drawingPalette/triangle.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/triangle.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRegularSquare, "actionRegularSquare", QT_TRANSLATE_NOOP("MainWindow", "Regular Square"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a regular square"), nullptr}, nullptr,
     {{":/images/drawingPalette/square.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/square.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRegularPentagone, "actionRegularPentagone", QT_TRANSLATE_NOOP("MainWindow", "Regular Pentagon"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a regular pentagon"), nullptr}, nullptr,
     {{":/images/drawingPalette/Penta.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/Penta.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRegularHexagone, "actionRegularHexagone", QT_TRANSLATE_NOOP("MainWindow", "Regular Hexagon"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a regular hexagon"), nullptr}, nullptr,
     {{":/images/drawingPalette/hexa.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/hexa.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRegularHeptagone, "actionRegularHeptagone", QT_TRANSLATE_NOOP("MainWindow", "Regular Heptagon"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a regular heptagon"), nullptr}, nullptr,
     {{":/images/drawingPalette/hepta.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/hepta.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionRegularOctogone, "actionRegularOctogone", QT_TRANSLATE_NOOP("MainWindow", "Regular Octogon"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Draw a regular octogon"), nullptr}, nullptr,
     {{":/images/drawingPalette/octo.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/octo.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionStrokeProperties, "actionStrokeProperties", QT_TRANSLATE_NOOP("MainWindow", "Stroke Properties"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stroke properties"), nullptr}, nullptr,
     {{":/images/drawingPalette/line-thickness.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionFillProperties, "actionFillProperties", QT_TRANSLATE_NOOP("MainWindow", "Filling Properties"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Filling properties"), nullptr}, nullptr,
     {{":/images/drawingPalette/fill-modes.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionStrokePropertyThickness0, "actionStrokePropertyThickness0", QT_TRANSLATE_NOOP("MainWindow", "Stroke Thickness"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stroke thickness"), nullptr}, nullptr,
     {{":/images/toolbar/smallPen.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionStrokePropertyThickness1, "actionStrokePropertyThickness1", QT_TRANSLATE_NOOP("MainWindow", "Stroke Thickness"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stroke thickness"), nullptr}, nullptr,
     {{":/images/toolbar/mediumPen.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionStrokePropertyThickness2, "actionStrokePropertyThickness2", QT_TRANSLATE_NOOP("MainWindow", "Stroke Thickness"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stroke thickness"), nullptr}, nullptr,
     {{":/images/toolbar/largePen.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionStrokePropertyStyleSolidLine, "actionStrokePropertyStyleSolidLine", QT_TRANSLATE_NOOP("MainWindow", "Stroke Style Solid Line"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stroke style : Solid Line"), nullptr}, nullptr,
     {{":/images/drawingPalette/strokeStyleSolidLine.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionStrokePropertyStyleDotLine, "actionStrokePropertyStyleDotLine", QT_TRANSLATE_NOOP("MainWindow", "Stroke Style Dot Line"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stroke style : Dot Line"), nullptr}, nullptr,
     {{":/images/drawingPalette/strokeStyleDotLine .png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionColorStyleTransparent, "actionColorStyleTransparent", QT_TRANSLATE_NOOP("MainWindow", "Filling Style : Transparent"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/fill-transparent.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/fill-transparent.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionColorStyleGradient, "actionColorStyleGradient", QT_TRANSLATE_NOOP("MainWindow", "Filling Style : Gradient"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/fill-gradient.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/fill-gradient.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionColorStyleFull, "actionColorStyleFull", QT_TRANSLATE_NOOP("MainWindow", "Filling Style : Full"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/fill-plain.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/fill-plain.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionFillStyleDense, "actionFillStyleDense", QT_TRANSLATE_NOOP("MainWindow", "Filling Style : Dense"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/fill-dotted.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/fill-dotted.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionFillStyleDiag, "actionFillStyleDiag", QT_TRANSLATE_NOOP("MainWindow", "Filling Style : Diagonal"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/fill-stripes.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/fill-stripes.png", QIcon::Normal, QIcon::On}}, Checkable},
    {&Ui_MainWindow::actionStrokePropertyStyleCustomDash, "actionStrokePropertyStyleCustomDash", QT_TRANSLATE_NOOP("MainWindow", "Stroke Style Dot Dash"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Stroke style : Dot Dash"), nullptr}, nullptr,
     {{":/images/drawingPalette/strokeStyleCustomDash.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionAlignObject, "actionAlignObject", QT_TRANSLATE_NOOP("MainWindow", "Align objects"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/align-left.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionAlignToLeft, "actionAlignToLeft", QT_TRANSLATE_NOOP("MainWindow", "Align Left"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Align objects to the left"), nullptr}, nullptr,
     {{":/images/drawingPalette/align-left.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionVerticalCenter, "actionVerticalCenter", QT_TRANSLATE_NOOP("MainWindow", "Align Center Vertically"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Align the center of the objects vertically"), nullptr}, nullptr,
     {{":/images/drawingPalette/align-center.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionAlignToRight, "actionAlignToRight", QT_TRANSLATE_NOOP("MainWindow", "Align Right"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Align objects to the right"), nullptr}, nullptr,
     {{":/images/drawingPalette/align-right.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionAlignToTop, "actionAlignToTop", QT_TRANSLATE_NOOP("MainWindow", "Align Top"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Align objects to the top"), nullptr}, nullptr,
     {{":/images/drawingPalette/align-top.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionHorizontalCenter, "actionHorizontalCenter", QT_TRANSLATE_NOOP("MainWindow", "Align Center Horizontally"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Align the center of the objects horizontally"), nullptr}, nullptr,
     {{":/images/drawingPalette/align-middle.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, NotCheckable},
    {&Ui_MainWindow::actionAlignToBottom, "actionAlignToBottom", QT_TRANSLATE_NOOP("MainWindow", "Align Bottom"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Align objects to the bottom"), nullptr}, nullptr,
     {{":/images/drawingPalette/align-bottom.png", QIcon::Normal, QIcon::Off}, {":/images/drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, NoFlags},
    {&Ui_MainWindow::actionEndArrowStyleArrow, "actionEndArrowStyleArrow", QT_TRANSLATE_NOOP("MainWindow", "End arrow style : Arrow"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/endArrowStyleArrow.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionStartArrowStyleArrow, "actionStartArrowStyleArrow", QT_TRANSLATE_NOOP("MainWindow", "Start arrow style : Arrow"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/startArrowStyleArrow.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionEndArrowStyleRound, "actionEndArrowStyleRound", QT_TRANSLATE_NOOP("MainWindow", "End arrow style : Round"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/endArrowStyleRound.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionStartArrowStyleRound, "actionStartArrowStyleRound", QT_TRANSLATE_NOOP("MainWindow", "Start arrow style : Round"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/startArrowStyleRound.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionEndArrowStyleNone, "actionEndArrowStyleNone", QT_TRANSLATE_NOOP("MainWindow", "End arrow style : None"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/endArrowStyleNone.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionStartArrowStyleNone, "actionStartArrowStyleNone", QT_TRANSLATE_NOOP("MainWindow", "Start arrow style : None"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/drawingPalette/startArrowStyleNone.png", QIcon::Normal, QIcon::Off}}, Checkable},
    {&Ui_MainWindow::actionArrowProperties, "actionArrowProperties", QT_TRANSLATE_NOOP("MainWindow", "Arrows Properties"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Arrows properties"), nullptr}, nullptr,
     {{":/images/drawingPalette/arrowsProperties.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionSplit1, "actionSplit1", QT_TRANSLATE_NOOP("MainWindow", "One user"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Change to one user mode"), nullptr}, nullptr,
     {{":/images/toolbar/splitMode1.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionSplit, "actionSplit", QT_TRANSLATE_NOOP("MainWindow", "Split screen"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Change to split mode"), nullptr}, nullptr,
     {{":/images/toolbar/splitMode.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionSplit2, "actionSplit2", QT_TRANSLATE_NOOP("MainWindow", "Two users"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Change to two users mode"), nullptr}, nullptr,
     {{":/images/toolbar/splitMode2.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionSplit3, "actionSplit3", QT_TRANSLATE_NOOP("MainWindow", "Three users"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Change to three users mode"), nullptr}, nullptr,
     {{":/images/toolbar/splitMode3.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionSplit4, "actionSplit4", QT_TRANSLATE_NOOP("MainWindow", "Four users"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Change to four users mode"), nullptr}, nullptr,
     {{":/images/toolbar/splitMode4.png", QIcon::Normal, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionPresentation, "actionPresentation", QT_TRANSLATE_NOOP("MainWindow", "Presentation"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Display Board"), nullptr}, nullptr,
     {{":/images/toolbar/presentation.png", QIcon::Normal, QIcon::Off}, {":/images/toolbar/presentationD.png", QIcon::Disabled, QIcon::Off}}, NoFlags},
    {&Ui_MainWindow::actionCalibration, "actionCalibration", QT_TRANSLATE_NOOP("MainWindow", "Calibration"), nullptr, {QT_TRANSLATE_NOOP("MainWindow", "Calibration of the touch overlay"), nullptr}, nullptr,
     {}, NoFlags},
    {&Ui_MainWindow::actionDefaultGridSize, "actionDefaultGridSize", QT_TRANSLATE_NOOP("MainWindow", "Reset grid size"), nullptr, {nullptr, nullptr}, nullptr,
     {{":/images/backgroundPalette/resetDefaultGridSize.svg", QIcon::Normal, QIcon::Off}}, NoFlags},
};

using ToolBarActions = std::initializer_list<QAction *Ui_MainWindow::*>;

// Left-to-right content of the board toolbar: eight board tools, then the six actions that also
// end the other two lists, 14 in all. The list object is itself a namespace-scope constant
// initialised from braces, so its hidden array lives as long as the program. A list returned from
// a function or assigned later would not keep its array alive in that way.
const ToolBarActions boardToolBarActions = {
    &Ui_MainWindow::actionStylus, &Ui_MainWindow::actionDrawing, &Ui_MainWindow::actionBackgrounds,
    &Ui_MainWindow::actionErase, &Ui_MainWindow::actionGroupItems, &Ui_MainWindow::actionUndo,
    &Ui_MainWindow::actionRedo, &Ui_MainWindow::actionSplit, &Ui_MainWindow::actionPresentation,
    &Ui_MainWindow::actionBoard, &Ui_MainWindow::actionWeb, &Ui_MainWindow::actionDocument,
    &Ui_MainWindow::actionDesktop, &Ui_MainWindow::actionMenu};

// Nine browser actions followed by the same closing six, 15 in all. Those six are the same QAction
// objects as on the board toolbar, so disabling, hiding or checking one of them acts on every
// toolbar at once. Anything that must differ per toolbar has to be done on the toolbar's own entry
// or button.
const ToolBarActions webToolBarActions = {
    &Ui_MainWindow::actionWebTools, &Ui_MainWindow::actionWebBack, &Ui_MainWindow::actionWebForward,
    &Ui_MainWindow::actionWebReload, &Ui_MainWindow::actionStopLoading, &Ui_MainWindow::actionHome,
    &Ui_MainWindow::actionBookmark, &Ui_MainWindow::actionWebBigger, &Ui_MainWindow::actionWebSmaller,
    &Ui_MainWindow::actionPresentation, &Ui_MainWindow::actionBoard, &Ui_MainWindow::actionWeb,
    &Ui_MainWindow::actionDocument, &Ui_MainWindow::actionDesktop, &Ui_MainWindow::actionMenu};

// Eleven document actions and then the shared six, 17 in all. The order matches the order in which
// OvMainWindow declares its document buttons, which makes the two easy to compare when an action
// is added or moved.
const ToolBarActions documentToolBarActions = {
    &Ui_MainWindow::actionDocumentTools, &Ui_MainWindow::actionNewDocument,
    &Ui_MainWindow::actionNewFolder, &Ui_MainWindow::actionImport, &Ui_MainWindow::actionExport,
    &Ui_MainWindow::actionRename, &Ui_MainWindow::actionDuplicate, &Ui_MainWindow::actionDelete,
    &Ui_MainWindow::actionOpen, &Ui_MainWindow::actionAddToWorkingDocument,
    &Ui_MainWindow::actionDocumentAdd, &Ui_MainWindow::actionPresentation,
    &Ui_MainWindow::actionBoard, &Ui_MainWindow::actionWeb, &Ui_MainWindow::actionDocument,
    &Ui_MainWindow::actionDesktop, &Ui_MainWindow::actionMenu};

// Builds one action from its row: name, flags, then icon. Labels, tooltip and shortcut are
// deliberately absent, because they depend on the language and retranslateUi() sets them. Until
// that has run, the action has no text. The flags are applied in a fixed order, and the caller
// must store the returned pointer in the field named by the row.
QAction *createAction(const ActionSpec &spec, QMainWindow *window)
{
    // The window becomes the parent and deletes the action when it is destroyed, so the pointers
    // kept in Ui_MainWindow must not be deleted or used after that. Being a child does not add the
    // action to the window's own action list: its shortcut starts to work only once the action has
    // been added to some widget.
    auto *action = new QAction(window);
    // Has to be set before connectSlotsByName() runs at the end of setupUi(), since that call
    // matches slots against the names of the window's children.
    action->setObjectName(QString::fromUtf8(spec.name));
    // Comes before the check state is touched, because QAction treats checking as meaningful only
    // for a checkable action. Reversing the two could leave actionStylus unchecked at startup.
    if (spec.flags & Checkable)
        action->setCheckable(true);
    // Changes nothing on a new action, as it already has this value; it only makes the row's wish
    // explicit.
    if (spec.flags & NotCheckable)
        action->setCheckable(false);
    // Nothing is connected to the new action yet, so the toggled signal caused here reaches no
    // one. Code that depends on the initial state must read it rather than wait for a signal.
    if (spec.flags & Checked)
        action->setChecked(true);
    // Has no effect on a new action, which starts unchecked.
    if (spec.flags & Unchecked)
        action->setChecked(false);
    // An explicit disable is remembered separately from visibility, so it survives the action
    // being hidden and shown again.
    if (spec.flags & Disabled)
        action->setEnabled(false);
    // Menus and toolbars that receive the action later respect this and leave its entry out until
    // it becomes visible.
    if (spec.flags & Hidden)
        action->setVisible(false);
    // Calling the setter at all, with either value, detaches the action from the application-wide
    // attribute. For that reason it is called only when a flag asks for it, and not with a
    // computed boolean for every row.
    if (spec.flags & IconInMenu)
        action->setIconVisibleInMenu(true);
    // Affects menus only; a toolbar button for the same action still shows the icon.
    if (spec.flags & NoIconInMenu)
        action->setIconVisibleInMenu(false);
    // Must be in place before the action is added to a menu, since the macOS menu bar uses the
    // role when it is built.
    if (spec.flags & NoMenuRole)
        action->setMenuRole(QAction::NoRole);
    // Independent of the shortcut itself, so it can be set here although the key is assigned
    // later.
    if (spec.flags & NoAutoRepeat)
        action->setAutoRepeat(false);
    // The context is stored on the action and applies to any shortcut set afterwards, so it does
    // not matter that none is assigned yet.
    if (spec.flags & ApplicationShortcut)
        action->setShortcutContext(Qt::ApplicationShortcut);
    // Tests the first slot to recognise a row without images. actionCalibration has an empty list,
    // so its path is null and the action keeps a null icon, which leaves a button or menu entry
    // with text alone.
    if (spec.icons[0].path) {
        // Local to one action, so images from one row cannot leak into the next.
        QIcon icon;
        // Walks at most three slots and collects them all in one icon. For actionUndo it adds
        // undoOn.png as normal and undo.png as disabled, then stops at the third, zeroed slot.
        for (const IconImage &image : spec.icons) {
            // Needed because the unused slots still exist in the array; without the test, a null
            // path would be passed on as an empty file name.
            if (!image.path)
                break;
            // An empty QSize leaves the size to be taken from the file itself, and Qt scales down
            // from it for each toolbar. That lets one image serve both the 40 by 24 and the 48 by
            // 32 icon areas.
            icon.addFile(QString::fromUtf8(image.path), QSize(), image.mode, image.state);
        }
        // The icon is handed over when it is complete, because the action keeps its own implicitly
        // shared copy and would not see images added to the local one afterwards.
        action->setIcon(icon);
    }
    // The pointer is never null, and it does not transfer ownership: the window keeps that.
    return action;
}

// Creates a toolbar with the settings that all four have in common and docks it at the top. The
// order of the calls is the order on screen, since each new bar goes after the existing ones. With
// newRow the bar starts a row of its own instead of continuing beside the previous bar. Actions
// and title are left to the caller.
QToolBar *createToolBar(QMainWindow *window, const char *name, const QSize &iconSize, bool newRow)
{
    // The window owns the toolbar from here on; adding it to the layout below only places it.
    auto *toolBar = new QToolBar(window);
    // QMainWindow::saveState() and restoreState() identify toolbars by object name, so each bar
    // needs a unique and stable one. A style sheet can address the bar by the same name.
    toolBar->setObjectName(QString::fromUtf8(name));
    // The toolbar swallows the right click instead of passing it to the main window, which would
    // answer with its popup menu for showing and hiding toolbars. Qt::NoContextMenu would not be
    // enough, because it defers to the parent.
    toolBar->setContextMenuPolicy(Qt::PreventContextMenu);
    // Removes the drag handle, so the user cannot rearrange the bars and the row layout made here
    // stays as it is.
    toolBar->setMovable(false);
    // Also keeps the bar from being detached into a window of its own.
    toolBar->setFloatable(false);
    // Excludes the left and right edges. As dragging is switched off, this limits the user only if
    // a bar is made movable again. The area used for docking below is one of the two allowed.
    toolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    // An explicit size takes precedence over the main window's icon size, so later changes to the
    // window's value do not reach these bars.
    toolBar->setIconSize(iconSize);
    // Appends the bar to the last row of the top area. It must come before the break is inserted,
    // because the break is positioned relative to a bar that is already in the layout.
    window->addToolBar(Qt::TopToolBarArea, toolBar);
    // Puts a break in front of this bar, not after it. The first bar has nothing before it and
    // therefore needs none.
    if (newRow)
        window->insertToolBarBreak(toolBar);
    // Returned so that setupUi() can store it in the matching field and add what is particular to
    // that bar.
    return toolBar;
}

} // namespace

// Populates an empty main window, and has to run before any action, toolbar or central widget
// field is used. Its steps depend on each other: actions must exist before the toolbars take them,
// both must exist before retranslateUi() dereferences them, and the slot connection needs the
// finished, named child objects. It is meant to run once per window: a second call would create a
// second set and overwrite the pointers, while the first set stayed alive as children of the
// window.
void Ui_MainWindow::setupUi(QMainWindow *MainWindow)
{
    // A name chosen by the caller beforehand is kept, so style sheets or lookups that rely on it
    // continue to work.
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName(QString::fromUtf8("MainWindow"));
    // Only a starting size in pixels; the window can still be resized or maximised afterwards.
    MainWindow->resize(1342, 351);
    // The width follows the layout's preference while the height stays at the size hint. The
    // object is used twice, first for the window and then, with one property updated, for the
    // board toolbar.
    QSizePolicy sizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Zero gives no claim to extra space ahead of other widgets. It is also the default, as is the
    // vertical value that follows.
    sizePolicy.setHorizontalStretch(0);
    sizePolicy.setVerticalStretch(0);
    // Setting a policy replaces the old one completely, so the widget's existing height-for-width
    // flag is copied into the new policy first. Otherwise that property would be lost silently.
    sizePolicy.setHeightForWidth(MainWindow->sizePolicy().hasHeightForWidth());
    // The policy is stored by value, which is why the local object can be changed and reused
    // further down without affecting the window.
    MainWindow->setSizePolicy(sizePolicy);
    // Built in a local icon like the action icons, though with a single image that serves for
    // every mode and state.
    QIcon windowIcon;
    windowIcon.addFile(QString::fromUtf8(":/images/olvane.png"), QSize(), QIcon::Normal, QIcon::Off);
    // Qt also uses this icon for the window's dialogs and other child windows that have none of
    // their own.
    MainWindow->setWindowIcon(windowIcon);
    // The fallback for toolbars that do not choose a size. Each bar created below sets its own, so
    // this affects only bars that are added elsewhere without one.
    MainWindow->setIconSize(QSize(32, 32));
    // Toolbars without a style of their own follow the window, and none is given one here, so
    // their buttons show the icon text below the image. This is why the icon text of an action
    // matters and not just its main text.
    MainWindow->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Affects macOS alone, where the toolbars would otherwise merge with the title bar; other
    // platforms ignore it.
    MainWindow->setUnifiedTitleAndToolBarOnMac(false);

    // Creates the actions in table order and stores each in its field. It has to finish before the
    // toolbar loops, which read those fields: a null pointer there would mean an action whose row
    // is missing from the table. The action still lacks its texts after this loop.
    for (const ActionSpec &spec : actionSpecs)
        this->*spec.member = createAction(spec, MainWindow);

    // An empty container that holds the central area; this code puts no layout or child into it.
    centralwidget = new QWidget(MainWindow);
    // The name makes the container reachable by findChild() and by style sheets, independently of
    // the field.
    centralwidget->setObjectName(QString::fromUtf8("centralwidget"));
    // The main window takes ownership of the widget. Setting another central widget later would
    // delete this one and leave the centralwidget field dangling, so content should be placed
    // inside it instead.
    MainWindow->setCentralWidget(centralwidget);

    // The first bar, so it needs no break and occupies the top row. Its icons are smaller than
    // those on the other three bars, 40 by 24 instead of 48 by 32.
    boardToolBar = createToolBar(MainWindow, "boardToolBar", QSize(40, 24), false);
    // Replaces the flag copied from the window with the toolbar's own value, so the reused policy
    // does not carry the window's setting over to the bar.
    sizePolicy.setHeightForWidth(boardToolBar->sizePolicy().hasHeightForWidth());
    // The Fixed vertical part keeps the bar at the height of its hint, so it does not stretch when
    // the window has room to spare.
    boardToolBar->setSizePolicy(sizePolicy);
    // The width is Qt's QWIDGETSIZE_MAX, which means no limit. The height is one less, so it
    // formally counts as a maximum but is far too large to constrain anything.
    boardToolBar->setMaximumSize(QSize(16777215, 16777214));
    // Starts from the application's default font, so family and weight are inherited and only the
    // properties set below differ.
    QFont boardFont;
    // The labels under the board icons are much smaller than usual, which helps to fit the bar's
    // 14 actions in one row. The size is in points, so the pixel height depends on the screen's
    // resolution.
    boardFont.setPointSize(5);
    // Kerning is on by default; setting it marks the property as chosen explicitly, so it is not
    // overridden when fonts are inherited from a parent.
    boardFont.setKerning(true);
    // The font spreads to the buttons inside this bar, including those added later, unless they
    // have one of their own. The other bars keep the window's font.
    boardToolBar->setFont(boardFont);
    // Leaves the painting of the background to the style or a style sheet, rather than filling it
    // with the palette colour first.
    boardToolBar->setAutoFillBackground(false);
    // Passing true puts the web bar on a row below the board bar. All four bars are created
    // visible, so showing just the one that belongs to the current mode is left to other code.
    webToolBar = createToolBar(MainWindow, "webToolBar", QSize(48, 32), true);
    // Uses the same icon size and row break as the web bar, so switching between these two does
    // not change the icon scale.
    documentToolBar = createToolBar(MainWindow, "documentToolBar", QSize(48, 32), true);
    // No list of actions belongs to this bar, so it is still empty when setupUi() returns. It must
    // exist all the same, because retranslateUi() sets its title.
    splitToolBar = createToolBar(MainWindow, "splitToolBar", QSize(48, 32), true);

    // Appends the actions from left to right, and the toolbar makes a button for each. The toolbar
    // only refers to the action, so removing it from the bar does not delete it. Adding also
    // registers the action with a widget, which is what brings its shortcut to life.
    for (QAction *Ui_MainWindow::*member : boardToolBarActions)
        boardToolBar->addAction(this->*member);
    // The last six entries are already on the board bar. Qt allows one action in several widgets
    // and creates a separate button in each, so a click on any of them triggers the same signal.
    for (QAction *Ui_MainWindow::*member : webToolBarActions)
        webToolBar->addAction(this->*member);
    // With this loop the shared actions are on three bars each. Actions that are in none of the
    // lists, such as actionPen, exist only as objects until other code puts them into a menu, a
    // palette or a widget.
    for (QAction *Ui_MainWindow::*member : documentToolBarActions)
        documentToolBar->addAction(this->*member);

    // Placed after the toolbars because it sets their titles too. Buttons that already exist
    // update themselves when an action changes, so giving the texts last loses nothing.
    retranslateUi(MainWindow);

    // Connects slots of the window named on_<object name>_<signal> to the matching children, for
    // example on_actionUndo_triggered(). It runs last so that the actions, toolbars and central
    // widget are all found. Children created afterwards are not covered and need explicit
    // connections, and a slot that is also connected by hand would run twice.
    QMetaObject::connectSlotsByName(MainWindow);
}

// Writes every translated text from the tables into the existing objects. It creates nothing, so
// it may be called again after a new translator has been installed, but only once setupUi() has
// filled the fields. A repeat call overwrites what other code has changed in the meantime: always
// the main text, and the icon text, tooltip and shortcut wherever the row gives one.
void Ui_MainWindow::retranslateUi(QMainWindow *MainWindow)
{
    // translate() returns the source text when no translation is found, so a missing catalogue
    // gives English labels and not empty ones. The context "MainWindow" has to be the same as in
    // the QT_TRANSLATE_NOOP marks of the table, or the lookup fails.
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Tremando", nullptr));
    // Goes through the same rows as the creating loop, so each action is guaranteed to exist and
    // no second list of texts has to be kept in step.
    for (const ActionSpec &spec : actionSpecs) {
        // Reads the pointer stored by setupUi(). It is fetched anew on each call, so a field that
        // has been pointed at another action would receive the row's texts.
        QAction *action = this->*spec.member;
        // Set first because Qt falls back to it for both the icon text and the tooltip as long as
        // those have not been given explicitly. Rows with null in those places therefore change
        // language through this one call.
        action->setText(QCoreApplication::translate("MainWindow", spec.text, nullptr));
        // Used where the button needs different words: actionPlainLightBackground is "Plain Light
        // Background" in a menu but just "Light" under its icon. The null test matters, since an
        // explicit empty icon text would not be the same as leaving the default in force.
        if (spec.iconText)
            action->setIconText(QCoreApplication::translate("MainWindow", spec.iconText, nullptr));
        // For actionBack the label is "Previous" and the tooltip "Previous Page". The second part
        // of the pair goes along as the disambiguation, so the tooltip of actionBookmark can be
        // translated differently from its identical label.
        if (spec.toolTip.source)
            action->setToolTip(QCoreApplication::translate("MainWindow", spec.toolTip.source,
                                                           spec.toolTip.comment));
        // Parses the translated text into keys, so "Ctrl++" becomes the Ctrl key with plus.
        // Translators must keep the portable key names, because a text that cannot be parsed gives
        // no usable shortcut. Rows with null are skipped, which preserves a shortcut assigned by
        // other code when the language changes.
        if (spec.shortcut)
            action->setShortcut(QKeySequence(QCoreApplication::translate("MainWindow", spec.shortcut, nullptr)));
    }
    // The title is not drawn on a docked bar. It serves as the text of the bar's
    // toggleViewAction(), the entry by which a menu can show or hide it.
    boardToolBar->setWindowTitle(QCoreApplication::translate("MainWindow", "Board", nullptr));
    // Titles are set one by one because the toolbars, unlike the actions, have no table; a new
    // toolbar needs its own line here.
    webToolBar->setWindowTitle(QCoreApplication::translate("MainWindow", "Web", nullptr));
    documentToolBar->setWindowTitle(QCoreApplication::translate("MainWindow", "Documents", nullptr));
    // Dereferences the bar although it holds no actions, so all four toolbar fields must be valid
    // when this method runs.
    splitToolBar->setWindowTitle(QCoreApplication::translate("MainWindow", "SplitBar", nullptr));
}
