/*
 * Holds the expected state of the form's actions as a constant table and checks one live QAction
 * against one row of it. The table is plain data that a test walks; checkFormAction takes a row,
 * compares the texts, the shortcut and the properties derived from the flags string, and finally
 * the icon. Icons are compared as rendered pixels: iconImage draws both the action's icon and a
 * fresh icon made from the named resource, and the two images must be equal. Checks stop at the
 * first mismatch, so the later ones rely on what the earlier ones established. A QGuiApplication
 * must exist first, because pixmaps are drawn.
 */
#pragma once

// The main window form's actions as the program's users expect them: name, text,
// icon text, tooltip (null: the text), shortcut, the two centred paragraphs of a
// rich text, the images by mode and state (a leading "../" marks a plain file
// path, the others lie below ":/images/") and the flags that differ from the
// toolkit's defaults. In declaration order.

#include <QIcon>

// One picture of an icon together with the slot it fills. Rows hold a fixed array of these, and a
// null path marks the end of the used entries, so the path has to be looked at before the other
// two fields mean anything.
struct FormImage
{
    // Relative to the images folder of the resources, without the ":/images/" prefix, which
    // checkFormAction adds. Null means that the slot is unused. The pointer refers to a string
    // literal, so nothing has to be freed.
    const char *path;
    // Mode for which the picture is registered. When an icon has no picture for Disabled, Qt
    // derives one from the normal picture, so a Disabled entry here demands that the form sets its
    // own file, as "toolbar/undo.png" does for actionUndo.
    QIcon::Mode mode;
    // Always write the state out in a row. In Qt the zero value of this enum is QIcon::On, not
    // Off, so a picture entry that leaves it out would silently describe the On picture, and an
    // unused slot reads as Normal and On.
    QIcon::State state;
};

// One expected action. Rows are filled by position, and seven neighbouring fields share the type
// const char *, so swapping two of them or leaving out a nullptr can still compile and only shows
// up as a failed or misdirected comparison. Keep the field order and the table in step when adding
// a column.
struct FormActionRow
{
    // Expected objectName, and also the label in failure messages. It is the only column fit to
    // identify a row, since texts repeat: actionLineSmall, actionLineMedium and actionLineLarge
    // all read "Line".
    const char *name;
    // Exact text, compared character by character. It is null in the rows that use the rich text
    // pair below, and then it must not be needed elsewhere, which is why those rows all give a
    // tooltip.
    const char *text;
    // Null means that the icon text is not checked at all, unlike a null tooltip, which still
    // leads to a comparison. Give a value where the short label differs from the text, such as
    // "Light" for "Plain Light Background".
    const char *iconText;
    // Null does not mean that there is no tooltip. QAction falls back to its text when no tooltip
    // is set, so the expected value becomes the text, for example "Undo" for actionUndo.
    const char *toolTip;
    // Written as QKeySequence parses it, for example "Ctrl+Shift+H" or "PgUp". Null demands that
    // the action has no shortcut; it does not skip the check.
    const char *shortcut;
    // Non-null switches the check of the text from a plain comparison to one of parsed HTML. For
    // actionWebTrapToLibrary the pair is "Download to" and "library".
    const char *richFirst;
    // Read only when the first paragraph is given, so the two are set together or both left null.
    const char *richSecond;
    // Room for three pictures; a fourth in a row would not compile. Used entries must come first
    // without gaps, because the check stops at the first null path. Slots that a row leaves out
    // are zeroed by aggregate initialisation, which is what makes their path null.
    FormImage images[3];
    // A list separated by a comma and one blank, split again by checkFormAction. Whole entries are
    // compared, so the spelling and the blank matter: "checkable,checked" would be a single
    // unknown entry. Unknown entries are ignored without a message, and the property then is
    // expected at its default. An empty string means that all the defaults apply.
    const char *flags;
};

// Example of reading a row: actionUndo expects the text "Undo", leaves the icon text unchecked,
// expects the tooltip "Undo" because none is given, the shortcut Ctrl+Z, undoOn.png when normal
// and undo.png when disabled, and with empty flags an action that is enabled, visible and not
// checkable. The comparisons are exact, so even the blank at the end of the marker's tooltip
// counts. As an inline variable the table stays a single object however many sources include the
// header.
inline const FormActionRow formActionRows[] = {
    {"actionStylus", "Stylus", "Stylus", nullptr, "Ctrl+T", nullptr, nullptr,
     {{"toolbar/stylus.png", QIcon::Normal, QIcon::Off}}, "checkable, checked"},
    {"actionBackgrounds", "Backgrounds", nullptr, "Change Background", nullptr, nullptr, nullptr,
     {{"toolbar/background.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionUndo", "Undo", nullptr, nullptr, "Ctrl+Z", nullptr, nullptr,
     {{"toolbar/undoOn.png", QIcon::Normal, QIcon::Off}, {"toolbar/undo.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionRedo", "Redo", nullptr, nullptr, "Ctrl+Y", nullptr, nullptr,
     {{"toolbar/redoOn.png", QIcon::Normal, QIcon::Off}, {"toolbar/redo.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionBack", "Previous", nullptr, "Previous Page", "PgUp", nullptr, nullptr,
     {{"toolbar/previousPageOn.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionForward", "Next", nullptr, "Next Page", "PgDown", nullptr, nullptr,
     {{"toolbar/nextPageOn.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionDocument", "Documents", nullptr, "Manage Documents", "Ctrl+D", nullptr, nullptr,
     {{"toolbar/documents.png", QIcon::Normal, QIcon::Off}, {"toolbar/documentsD.png", QIcon::Disabled, QIcon::Off}}, "not checkable"},
    {"actionWeb", "OER", nullptr, "Open Educational Resources", "Ctrl+W", nullptr, nullptr,
     {{"../images/toolbar/web.png", QIcon::Normal, QIcon::Off}, {"toolbar/web.png", QIcon::Normal, QIcon::On}, {"toolbar/webD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionLineSmall", "Line", nullptr, "Small Line", nullptr, nullptr, nullptr,
     {{"toolbar/smallPen.png", QIcon::Normal, QIcon::Off}}, "checkable, checked"},
    {"actionLineMedium", "Line", nullptr, "Medium Line", nullptr, nullptr, nullptr,
     {{"toolbar/mediumPen.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionLineLarge", "Line", nullptr, "Large Line", nullptr, nullptr, nullptr,
     {{"toolbar/largePen.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionQuit", "Quit", nullptr, "Quit Open-Pelorin", nullptr, nullptr, nullptr,
     {{"toolbar/quitOn.png", QIcon::Normal, QIcon::Off}}, "menu role none"},
    {"actionEraserSmall", "Eraser", nullptr, "Smalle Eraser", nullptr, nullptr, nullptr,
     {{"toolbar/smallEraser.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionEraserMedium", "Eraser", nullptr, "Medium Eraser", nullptr, nullptr, nullptr,
     {{"toolbar/mediumEraser.png", QIcon::Normal, QIcon::Off}}, "checkable, checked"},
    {"actionEraserLarge", "Eraser", nullptr, "Large Eraser", nullptr, nullptr, nullptr,
     {{"toolbar/largeEraser.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionColor0", "Color", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/color.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionColor1", "Color", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/color1.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionColor2", "Color", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/color2.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionColor3", "Color", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/color3.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebBack", "Back", nullptr, "Previous Page", "Left", nullptr, nullptr,
     {{"toolbar/previousPageOn.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebForward", "Forward", nullptr, "Next Page", "Right", nullptr, nullptr,
     {{"toolbar/nextPageOn.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebReload", "Reload", nullptr, "Reload Current Page", nullptr, nullptr, nullptr,
     {{"toolbar/reload.png", QIcon::Normal, QIcon::Off}, {"toolbar/reloadD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionHome", "Home", nullptr, "Load Home Page", nullptr, nullptr, nullptr,
     {{"toolbar/home.png", QIcon::Normal, QIcon::Off}, {"toolbar/homeD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionBookmarks", "Bookmarks", nullptr, "Show Bookmarks", nullptr, nullptr, nullptr,
     {{"toolbar/bookmarks.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionAddBookmark", "Bookmark", "Add Bookmark", nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/addBookmark.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionBoard", "Board", nullptr, "Display Board", "Ctrl+B", nullptr, nullptr,
     {{"toolbar/board.png", QIcon::Normal, QIcon::Off}, {"toolbar/board.png", QIcon::Normal, QIcon::On}, {"toolbar/boardD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionErase", "Erase", nullptr, "Erase Content", nullptr, nullptr, nullptr,
     {{"toolbar/clearPage.png", QIcon::Normal, QIcon::Off}, {"toolbar/clearPage.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionPreferences", "Preferences", nullptr, "Display Preferences", nullptr, nullptr, nullptr,
     {{"toolbar/settings.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionLibrary", "Library", nullptr, "Show Library", "Ctrl+L", nullptr, nullptr,
     {{"toolbar/library.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionMenu", "Tremando", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/menu.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionDesktop", "Show Desktop", nullptr, "Show Computer Desktop", "Ctrl+Shift+H", nullptr, nullptr,
     {{"toolbar/display.png", QIcon::Normal, QIcon::Off}, {"toolbar/displayD.png", QIcon::Disabled, QIcon::On}}, ""},
    {"actionWebBigger", "Bigger", nullptr, "Zoom In", "Ctrl++", nullptr, nullptr,
     {{"stylusPalette/zoomIn.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebSmaller", "Smaller", nullptr, "Zoom Out", "Ctrl+-", nullptr, nullptr,
     {{"stylusPalette/zoomOut.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionNewFolder", "New Folder", nullptr, "Create a New Folder", nullptr, nullptr, nullptr,
     {{"toolbar/newFolder.png", QIcon::Normal, QIcon::Off}, {"toolbar/newFolderD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionNewDocument", "New Document", nullptr, "Create a New Document", nullptr, nullptr, nullptr,
     {{"toolbar/newDocument.png", QIcon::Normal, QIcon::Off}, {"toolbar/newDocumentD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionImport", "Import", nullptr, "Import a Document", nullptr, nullptr, nullptr,
     {{"toolbar/import.png", QIcon::Normal, QIcon::Off}, {"toolbar/importD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionExport", "Export", nullptr, "Export a Document", nullptr, nullptr, nullptr,
     {{"toolbar/export.png", QIcon::Normal, QIcon::Off}, {"toolbar/exportD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionOpen", "Open in Board", nullptr, "Open Page in Board", "Ctrl+O", nullptr, nullptr,
     {{"toolbar/open.png", QIcon::Normal, QIcon::Off}, {"toolbar/openD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionDuplicate", "Duplicate", nullptr, "Duplicate Selected Content", nullptr, nullptr, nullptr,
     {{"toolbar/duplicate.png", QIcon::Normal, QIcon::Off}, {"toolbar/duplicateD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionDelete", "Delete", nullptr, "Delete Selected Content", "Del", nullptr, nullptr,
     {{"toolbar/deleteDocument.png", QIcon::Normal, QIcon::Off}, {"toolbar/deleteDocumentD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionAddToWorkingDocument", "Add to Working Document", nullptr, "Add Selected Content to Open Document", nullptr, nullptr, nullptr,
     {{"toolbar/addToWorkingDoc.png", QIcon::Normal, QIcon::Off}, {"toolbar/addToWorkingDocD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionDocumentAdd", "Add", nullptr, "Add Content to Document", nullptr, nullptr, nullptr,
     {{"toolbar/addToPage.png", QIcon::Normal, QIcon::Off}, {"toolbar/addToPageD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionRename", "Rename", nullptr, "Rename Content", nullptr, nullptr, nullptr,
     {{"toolbar/rename.png", QIcon::Normal, QIcon::Off}, {"toolbar/renameD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionDocumentTools", "Tools", nullptr, "Display Tools", nullptr, nullptr, nullptr,
     {{"toolbar/tools.png", QIcon::Normal, QIcon::Off}, {"toolbar/toolsD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionWebTools", "Tools", nullptr, "Display Tools", nullptr, nullptr, nullptr,
     {{"toolbar/tools.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionMultiScreen", "Multi Screen", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/display.png", QIcon::Normal, QIcon::Off}}, "checkable, checked"},
    {"actionWidePageSize", "Wide Size (16/9)", "Wide Size (16/9)", "Use Document Wide Size (16/9)", nullptr, nullptr, nullptr,
     {{"toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, "checkable, no icon in menus"},
    {"actionRegularPageSize", "Regular Size (4/3)", "Regular Size (4/3)", "Use Document Regular Size (4/3)", nullptr, nullptr, nullptr,
     {{"toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, "checkable, no icon in menus"},
    {"actionCustomPageSize", "Custom Size", "Custom Size", "Use Custom Document Size", nullptr, nullptr, nullptr,
     {{"toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, "checkable, disabled, no icon in menus"},
    {"actionStopLoading", "Stop Loading", nullptr, "Stop Loading Web Page", nullptr, nullptr, nullptr,
     {{"toolbar/deleteDocument.png", QIcon::Normal, QIcon::Off}, {"toolbar/deleteDocumentD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionCut", "Cut", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/cut.png", QIcon::Normal, QIcon::Off}}, "application-wide shortcut"},
    {"actionCopy", "Copy", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/copy.png", QIcon::Normal, QIcon::Off}}, "application-wide shortcut"},
    {"actionPaste", "Paste", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/paste.png", QIcon::Normal, QIcon::Off}}, "application-wide shortcut"},
    {"actionSleep", "Sleep", nullptr, "Put Presentation to Sleep", nullptr, nullptr, nullptr,
     {{"extraPalette/blackout.png", QIcon::Normal, QIcon::Off}, {"extraPalette/blackoutOn.png", QIcon::Normal, QIcon::On}}, ""},
    {"actionVirtualKeyboard", "Virtual Keyboard", nullptr, "Display Virtual Keyboard", nullptr, nullptr, nullptr,
     {{"extraPalette/keyboard.png", QIcon::Normal, QIcon::Off}, {"extraPalette/keyboardOn.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionPlainLightBackground", "Plain Light Background", "Light", nullptr, nullptr, nullptr, nullptr,
     {{"backgroundPalette/background1.svg", QIcon::Normal, QIcon::Off}, {"backgroundPalette/background1On.svg", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionCrossedLightBackground", "Grid Light Background", "Light", nullptr, nullptr, nullptr, nullptr,
     {{"backgroundPalette/background2.svg", QIcon::Normal, QIcon::Off}, {"backgroundPalette/background2On.svg", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRuledLightBackground", "Ruled Light Background", "Light", nullptr, nullptr, nullptr, nullptr,
     {{"backgroundPalette/background5.svg", QIcon::Normal, QIcon::Off}, {"backgroundPalette/background5On.svg", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionPlainDarkBackground", "Plain Dark Background", "Dark", nullptr, nullptr, nullptr, nullptr,
     {{"backgroundPalette/background3.svg", QIcon::Normal, QIcon::Off}, {"backgroundPalette/background3On.svg", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionCrossedDarkBackground", "Grid Dark Background", "Dark", nullptr, nullptr, nullptr, nullptr,
     {{"backgroundPalette/background4.svg", QIcon::Normal, QIcon::Off}, {"backgroundPalette/background4On.svg", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRuledDarkBackground", "Ruled Dark Background", "Dark", nullptr, nullptr, nullptr, nullptr,
     {{"backgroundPalette/background6.svg", QIcon::Normal, QIcon::Off}, {"backgroundPalette/background6On.svg", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionPodcast", "Podcast", nullptr, "Record Presentation to Video", nullptr, nullptr, nullptr,
     {{"toolbar/record.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionPodcastRecord", "Record", nullptr, "Start Screen Recording", nullptr, nullptr, nullptr,
     {{"toolbar/record.png", QIcon::Normal, QIcon::Off}, {"toolbar/stop.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionEraseItems", "Erase Items", nullptr, "Erase All Items", nullptr, nullptr, nullptr,
     {{"erasePalette/eraseItem.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionEraseAnnotations", "Erase Annotations", nullptr, "Erase All Annotations", nullptr, nullptr, nullptr,
     {{"erasePalette/eraseAnnotation.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionClearPage", "Clear Page", nullptr, "Clear All Elements", nullptr, nullptr, nullptr,
     {{"erasePalette/eraseAll.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionAdd", "Add", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionPen", "Pen", nullptr, "Annotate Document", "Ctrl+I", nullptr, nullptr,
     {{"stylusPalette/pen.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/pen.png", QIcon::Normal, QIcon::On}}, "checkable, checked"},
    {"actionEraser", "Eraser", nullptr, "Erase Annotation", "Ctrl+E", nullptr, nullptr,
     {{"stylusPalette/eraser.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/eraser.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionMarker", "Marker", nullptr, "Highlight ", "Ctrl+M", nullptr, nullptr,
     {{"stylusPalette/marker.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/marker.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionSelector", "Selector", nullptr, "Select And Modify Objects", "Ctrl+F", nullptr, nullptr,
     {{"stylusPalette/arrow.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/arrow.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionHand", "Hand", nullptr, "Scroll Page", nullptr, nullptr, nullptr,
     {{"stylusPalette/hand.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/hand.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionZoomIn", "Zoom In", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"stylusPalette/zoomIn.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/zoomIn.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionZoomOut", "Zoom Out", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"stylusPalette/zoomOut.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/zoomOut.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionPointer", "Laser Pointer", nullptr, "Virtual Laser Pointer", "Ctrl+G", nullptr, nullptr,
     {{"stylusPalette/laser.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/laser.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionLine", "Line", nullptr, "Draw Lines", "Ctrl+J", nullptr, nullptr,
     {{"stylusPalette/line.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/line.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionText", "Text", nullptr, "Write Text", "Ctrl+K", nullptr, nullptr,
     {{"stylusPalette/text.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/text.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionCapture", "Capture", nullptr, "Capture Part of the Screen", nullptr, nullptr, nullptr,
     {{"stylusPalette/captureArea.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/captureArea.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionAddItemToCurrentPage", "Add To Current Page", "Add To Current Page", "Add Item To Current Page", nullptr, nullptr, nullptr,
     {{"addItemToCurrentPage.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionAddItemToNewPage", "Add To New Page", nullptr, "Add Item To New Page", nullptr, nullptr, nullptr,
     {{"addItemToNewPage.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionAddItemToLibrary", "Add To Library", nullptr, "Add Item To Library", nullptr, nullptr, nullptr,
     {{"addItemToLibrary.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionPages", "Pages", nullptr, "Create a New Page", nullptr, nullptr, nullptr,
     {{"toolbar/newDocument.png", QIcon::Normal, QIcon::Off}}, "not checkable"},
    {"actionNewPage", "New Page", nullptr, "Create a New Page", nullptr, nullptr, nullptr,
     {{"addItemToCurrentPage.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionDuplicatePage", "Duplicate Page", nullptr, "Duplicate the Current Page", nullptr, nullptr, nullptr,
     {{"addItemToNewPage.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionImportPage", "Import Page", nullptr, "Import an External Page", nullptr, nullptr, nullptr,
     {{"addItemToLibrary.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionPodcastPause", "Pause", nullptr, "Pause Podcast Recording", nullptr, nullptr, nullptr,
     {{"toolbar/pause.png", QIcon::Normal, QIcon::Off}}, "checkable, disabled"},
    {"actionPodcastConfig", "Podcast Config", nullptr, "Configure Podcast Recording", nullptr, nullptr, nullptr,
     {{"toolbar/settings.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebTrap", "Web Trap", nullptr, "Trap Web Content", nullptr, nullptr, nullptr,
     {{"extraPalette/webTrap.png", QIcon::Normal, QIcon::Off}, {"extraPalette/webTrapEnabled.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionWebCustomCapture", "Custom Capture", nullptr, "Capture Part of the Screen", nullptr, nullptr, nullptr,
     {{"toolbar/captureArea.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebWindowCapture", "Window Capture", nullptr, "Capture a Window", nullptr, nullptr, nullptr,
     {{"toolbar/captureWindow.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebShowHideOnDisplay", "Show on Display", nullptr, "Show Main Screen on Display Screen", nullptr, nullptr, nullptr,
     {{"toolbar/eyeClosed.png", QIcon::Normal, QIcon::Off}, {"toolbar/eyeOpened.png", QIcon::Normal, QIcon::On}}, "checkable, no auto-repeat"},
    {"actionEraseDesktopAnnotations", "Erase Annotations", nullptr, "Erase all Annotations", nullptr, nullptr, nullptr,
     {{"stylusPalette/eraseAll.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionEduMedia", "eduMedia", nullptr, "Import eduMedia simulation", nullptr, nullptr, nullptr,
     {{"toolbar/addToolToLibrary.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionTutorial", "Tutorial", nullptr, "Open the tutorial", nullptr, nullptr, nullptr,
     {{"toolbar/tutorial.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionCheckUpdate", "Check Update", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/updates.png", QIcon::Normal, QIcon::Off}}, "disabled, hidden"},
    {"actionPelorinEditor", "Open-Pelorin Editor", nullptr, "Show Open-Pelorin Widgets Editor", nullptr, nullptr, nullptr,
     {{"toolbar/orvetta.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionHideApplication", "Hide Tremando", nullptr, "Hide Tremando Application", "Ctrl+H", nullptr, nullptr,
     {{"toolbar/hide.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionGroupItems", "Group", nullptr, "Group items", nullptr, nullptr, nullptr,
     {{"toolbar/group.png", QIcon::Normal, QIcon::Off}, {"toolbar/ungroup.png", QIcon::Normal, QIcon::On}, {"toolbar/groupD.png", QIcon::Disabled, QIcon::Off}}, "checkable, disabled"},
    {"actionPlay", "Play", nullptr, "Interact with items", nullptr, nullptr, nullptr,
     {{"stylusPalette/handPlay.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/handPlay.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionEraseBackground", "Erase Background", nullptr, "Remove the backgound", nullptr, nullptr, nullptr,
     {{"erasePalette/eraseBackground.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionBookmark", "Bookmark", "Bookmark", nullptr, nullptr, nullptr, nullptr,
     {{"toolbar/bookmark.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebTrapContent", "Web Trap", nullptr, "Trap Web Content", nullptr, nullptr, nullptr,
     {{"toolbar/addToolToLibrary.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionWebTrapToLibrary", nullptr, nullptr, "Download to library", nullptr, "Download to", "library",
     {{"trapFlashPalette/downloadToLibrary.svg", QIcon::Normal, QIcon::Off}}, "disabled"},
    {"actionWebTrapToCurrentPage", nullptr, nullptr, "Download to current page", nullptr, "Download to", "current page",
     {{"trapFlashPalette/downloadToBoard.svg", QIcon::Normal, QIcon::Off}}, "disabled"},
    {"actionWebTrapLinkToLibrary", nullptr, nullptr, "Add link to library", nullptr, "Add link to", "library",
     {{"trapFlashPalette/linkToLibrary.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionWebTrapLinkToPage", nullptr, nullptr, "Add link to current page", nullptr, "Add link to", "current page",
     {{"trapFlashPalette/linkToBoard.svg", QIcon::Normal, QIcon::Off}}, ""},
    {"actionCenterImageBackground", "Center", nullptr, "Image position : center", nullptr, nullptr, nullptr,
     {{"../images/imageBackgroundPalette/centerBackground.png", QIcon::Normal, QIcon::Off}}, "not checkable, icon in menus"},
    {"actionAdjustImageBackground", "Adjust", nullptr, "Image position : adjust", nullptr, nullptr, nullptr,
     {{"../images/imageBackgroundPalette/adjustBackground.png", QIcon::Normal, QIcon::Off}, {"../images/imageBackgroundPalette/adjustBackground.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionExtendImageBackground", "Expand", nullptr, "Image position : expand", nullptr, nullptr, nullptr,
     {{"../images/imageBackgroundPalette/extendBackground.png", QIcon::Normal, QIcon::Off}}, "not checkable"},
    {"actionFillImageBackground", "Fill", nullptr, "Image position : fill", nullptr, nullptr, nullptr,
     {{"../images/imageBackgroundPalette/fillBackground.png", QIcon::Normal, QIcon::Off}, {"../images/imageBackgroundPalette/fillBackground.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionMosaicImageBackground", "Mosaic", nullptr, "Image position : mosaic", nullptr, nullptr, nullptr,
     {{"../images/imageBackgroundPalette/mosaicBackground.png", QIcon::Normal, QIcon::Off}, {"../images/imageBackgroundPalette/mosaicBackground.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionWidePageSize_16_10", "Wide Size (16/10)", "Wide Size (16/10)", "Use Document Wide Size (16/10)", nullptr, nullptr, nullptr,
     {{"toolbar/addToPage.png", QIcon::Normal, QIcon::Off}}, "checkable, no icon in menus"},
    {"actionRichTextEditor", "Rich Text Editor", nullptr, "Write Rich Text", nullptr, nullptr, nullptr,
     {{"stylusPalette/richTextEditor.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/richTextEditorOn.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionEllipse", "Ellipse", nullptr, "Draw an Ellipse", nullptr, nullptr, nullptr,
     {{"drawingPalette/ellipse.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/ellipse.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionChangeFillingColor", "Change Filling Color", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/paint-bucket.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucket.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionPolygon", "Polygon", nullptr, "Draw a Polygon", nullptr, nullptr, nullptr,
     {{"drawingPalette/free-shape.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/free-shape.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionDrawing", "Drawing", "Drawing", nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/paint-palette.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-palette.png", QIcon::Normal, QIcon::On}}, "checkable, unchecked"},
    {"actionCircle", "Circle", nullptr, "Draw a Circle", nullptr, nullptr, nullptr,
     {{"drawingPalette/cercle.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/cercle.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRectangle", "Rectangle", nullptr, "Draw a Rectangle", nullptr, nullptr, nullptr,
     {{"drawingPalette/rectangle.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/rectangle.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionSquare", "Square", nullptr, "Draw a Square", nullptr, nullptr, nullptr,
     {{"drawingPalette/square.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/square.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionSmartPen", "Freehand Drawing", nullptr, "Freehand drawing", nullptr, nullptr, nullptr,
     {{"drawingPalette/freeHand.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/freeHand.png", QIcon::Normal, QIcon::On}}, "checkable, checked"},
    {"actionSmartLine", "Line", nullptr, "Draw Lines", nullptr, nullptr, nullptr,
     {{"stylusPalette/line.png", QIcon::Normal, QIcon::Off}, {"stylusPalette/line.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRegularShapes", "Regular Shapes", nullptr, "Draw a regular shape", nullptr, nullptr, nullptr,
     {{"drawingPalette/triangle.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/triangle.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRegularTriangle", "Regular Triangle", nullptr, "Draw a regular triangle", nullptr, nullptr, nullptr,
     {{"drawingPalette/triangle.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/triangle.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRegularSquare", "Regular Square", nullptr, "Draw a regular square", nullptr, nullptr, nullptr,
     {{"drawingPalette/square.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/square.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRegularPentagone", "Regular Pentagon", nullptr, "Draw a regular pentagon", nullptr, nullptr, nullptr,
     {{"drawingPalette/Penta.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/Penta.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRegularHexagone", "Regular Hexagon", nullptr, "Draw a regular hexagon", nullptr, nullptr, nullptr,
     {{"drawingPalette/hexa.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/hexa.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRegularHeptagone", "Regular Heptagon", nullptr, "Draw a regular heptagon", nullptr, nullptr, nullptr,
     {{"drawingPalette/hepta.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/hepta.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionRegularOctogone", "Regular Octogon", nullptr, "Draw a regular octogon", nullptr, nullptr, nullptr,
     {{"drawingPalette/octo.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/octo.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionStrokeProperties", "Stroke Properties", nullptr, "Stroke properties", nullptr, nullptr, nullptr,
     {{"drawingPalette/line-thickness.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionFillProperties", "Filling Properties", nullptr, "Filling properties", nullptr, nullptr, nullptr,
     {{"drawingPalette/fill-modes.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionStrokePropertyThickness0", "Stroke Thickness", nullptr, "Stroke thickness", nullptr, nullptr, nullptr,
     {{"toolbar/smallPen.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionStrokePropertyThickness1", "Stroke Thickness", nullptr, "Stroke thickness", nullptr, nullptr, nullptr,
     {{"toolbar/mediumPen.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionStrokePropertyThickness2", "Stroke Thickness", nullptr, "Stroke thickness", nullptr, nullptr, nullptr,
     {{"toolbar/largePen.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionStrokePropertyStyleSolidLine", "Stroke Style Solid Line", nullptr, "Stroke style : Solid Line", nullptr, nullptr, nullptr,
     {{"drawingPalette/strokeStyleSolidLine.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionStrokePropertyStyleDotLine", "Stroke Style Dot Line", nullptr, "Stroke style : Dot Line", nullptr, nullptr, nullptr,
     {{"drawingPalette/strokeStyleDotLine .png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionColorStyleTransparent", "Filling Style : Transparent", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/fill-transparent.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/fill-transparent.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionColorStyleGradient", "Filling Style : Gradient", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/fill-gradient.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/fill-gradient.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionColorStyleFull", "Filling Style : Full", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/fill-plain.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/fill-plain.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionFillStyleDense", "Filling Style : Dense", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/fill-dotted.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/fill-dotted.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionFillStyleDiag", "Filling Style : Diagonal", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/fill-stripes.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/fill-stripes.png", QIcon::Normal, QIcon::On}}, "checkable"},
    {"actionStrokePropertyStyleCustomDash", "Stroke Style Dot Dash", nullptr, "Stroke style : Dot Dash", nullptr, nullptr, nullptr,
     {{"drawingPalette/strokeStyleCustomDash.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionAlignObject", "Align objects", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/align-left.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionAlignToLeft", "Align Left", nullptr, "Align objects to the left", nullptr, nullptr, nullptr,
     {{"drawingPalette/align-left.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionVerticalCenter", "Align Center Vertically", nullptr, "Align the center of the objects vertically", nullptr, nullptr, nullptr,
     {{"drawingPalette/align-center.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionAlignToRight", "Align Right", nullptr, "Align objects to the right", nullptr, nullptr, nullptr,
     {{"drawingPalette/align-right.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionAlignToTop", "Align Top", nullptr, "Align objects to the top", nullptr, nullptr, nullptr,
     {{"drawingPalette/align-top.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionHorizontalCenter", "Align Center Horizontally", nullptr, "Align the center of the objects horizontally", nullptr, nullptr, nullptr,
     {{"drawingPalette/align-middle.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, "not checkable"},
    {"actionAlignToBottom", "Align Bottom", nullptr, "Align objects to the bottom", nullptr, nullptr, nullptr,
     {{"drawingPalette/align-bottom.png", QIcon::Normal, QIcon::Off}, {"drawingPalette/paint-bucketOn.png", QIcon::Normal, QIcon::On}}, ""},
    {"actionEndArrowStyleArrow", "End arrow style : Arrow", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/endArrowStyleArrow.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionStartArrowStyleArrow", "Start arrow style : Arrow", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/startArrowStyleArrow.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionEndArrowStyleRound", "End arrow style : Round", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/endArrowStyleRound.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionStartArrowStyleRound", "Start arrow style : Round", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/startArrowStyleRound.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionEndArrowStyleNone", "End arrow style : None", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/endArrowStyleNone.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionStartArrowStyleNone", "Start arrow style : None", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"drawingPalette/startArrowStyleNone.png", QIcon::Normal, QIcon::Off}}, "checkable"},
    {"actionArrowProperties", "Arrows Properties", nullptr, "Arrows properties", nullptr, nullptr, nullptr,
     {{"drawingPalette/arrowsProperties.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionSplit1", "One user", nullptr, "Change to one user mode", nullptr, nullptr, nullptr,
     {{"toolbar/splitMode1.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionSplit", "Split screen", nullptr, "Change to split mode", nullptr, nullptr, nullptr,
     {{"toolbar/splitMode.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionSplit2", "Two users", nullptr, "Change to two users mode", nullptr, nullptr, nullptr,
     {{"toolbar/splitMode2.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionSplit3", "Three users", nullptr, "Change to three users mode", nullptr, nullptr, nullptr,
     {{"toolbar/splitMode3.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionSplit4", "Four users", nullptr, "Change to four users mode", nullptr, nullptr, nullptr,
     {{"toolbar/splitMode4.png", QIcon::Normal, QIcon::Off}}, ""},
    {"actionPresentation", "Presentation", nullptr, "Display Board", nullptr, nullptr, nullptr,
     {{"toolbar/presentation.png", QIcon::Normal, QIcon::Off}, {"toolbar/presentationD.png", QIcon::Disabled, QIcon::Off}}, ""},
    {"actionCalibration", "Calibration", nullptr, "Calibration of the touch overlay", nullptr, nullptr, nullptr,
     {}, ""},
    {"actionDefaultGridSize", "Reset grid size", nullptr, nullptr, nullptr, nullptr, nullptr,
     {{"backgroundPalette/resetDefaultGridSize.svg", QIcon::Normal, QIcon::Off}}, ""},
};

#include <QAction>
#include <QFile>
#include <QImage>
#include <QKeySequence>
#include <QSet>
#include <QStringList>
#include <QTextDocument>
#include <QtTest>

// Images that the actions name but that are deliberately not compiled in.
inline const QSet<QString> imagesNotCompiledIn = {
    QStringLiteral("drawingPalette/paint-bucketOn.png"), QStringLiteral("extraPalette/blackoutOn.png"),
    QStringLiteral("extraPalette/keyboardOn.png"), QStringLiteral("stylusPalette/richTextEditorOn.png")};

// Renders an icon for one mode and state into an image that can be compared with ==. Both sides of
// a comparison have to go through here, so that size, scaling and pixel format are the same and
// only the picture itself can differ.
inline QImage iconImage(const QIcon &icon, QIcon::Mode mode, QIcon::State state)
{
    // The 48 by 48 size is an upper bound for ordinary pixmaps: larger ones are scaled down with
    // their proportions kept, smaller ones are not enlarged. Details lost in that scaling cannot
    // be told apart. The conversion to one format is needed because QImage treats images of
    // different formats as unequal, whatever they show. An icon without a picture gives a null
    // image, and two null images count as equal, so callers must make sure that there is something
    // to draw.
    return icon.pixmap(QSize(48, 48), mode, state).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Compares one action with its row; the caller checks QTest::currentTestFailed().
inline void checkFormAction(const QAction *action, const FormActionRow &row)
{
    // Must stay first, since everything below dereferences the pointer. By default the QtTest
    // macros record the failure and return from the enclosing function, which is also why this
    // function returns void. A missing action is reported by its row name, the only thing known
    // about it at this point.
    QVERIFY2(action, row.name);
    // Confirms that the caller paired the right action with the row. Without it, a shift between
    // the two would show up as confusing differences in text or icon further down.
    QCOMPARE(action->objectName(), QString::fromUtf8(row.name));
    // Splitting into whole entries is what keeps similar flags apart. "not checkable" is one entry
    // and does not equal "checkable", and "unchecked" does not equal "checked"; a substring search
    // on the raw string would mix them up. Skipping empty parts turns "" into an empty list rather
    // than a list with one empty string.
    const QStringList flags = QString::fromUtf8(row.flags).split(QStringLiteral(", "), Qt::SkipEmptyParts);
    // The presence of the first paragraph alone selects the branch; the row's plain text is not
    // looked at in this case. Comparing the raw HTML instead would tie the test to header, style
    // and whitespace details of the markup.
    if (row.richFirst) {
        // A scratch document used only as an HTML parser; it lives on the stack for this one
        // comparison.
        QTextDocument document;
        // Takes the action's text as markup. Tags, entities and the style header disappear in
        // parsing, so only what a user would read is left for the next comparison.
        document.setHtml(action->text());
        // QTextDocument puts a line feed between paragraphs, so two paragraphs must come out as
        // one string with a single '\n' in it, for example "Download to\nlibrary". An additional
        // empty paragraph in the markup would add another line feed and fail here.
        QCOMPARE(document.toPlainText(),
                 QString::fromUtf8(row.richFirst) + QChar('\n') + QString::fromUtf8(row.richSecond));
        // The plain text above says nothing about alignment, so the markup itself is searched. The
        // pattern has no closing bracket because further attributes may follow, but align has to
        // be the first attribute of the tag to be counted. Exactly two matches are required, one
        // for each paragraph.
        QCOMPARE(action->text().count(QStringLiteral("<p align=\"center\"")), 2);
    } else {
        // Exact comparison, including case, punctuation and blanks. An ampersand that marks a
        // mnemonic would count as a character too, so a row has to carry it if the form does.
        QCOMPARE(action->text(), QString::fromUtf8(row.text));
    }
    // Checked only when the row gives a value. With none set, QAction derives the icon text from
    // the text, so for most rows there is nothing separate to state. For actionAddBookmark the two
    // differ: the text is "Bookmark" and the icon text "Add Bookmark".
    if (row.iconText)
        QCOMPARE(action->iconText(), QString::fromUtf8(row.iconText));
    // The fallback repeats what QAction does when no tooltip is set, except that Qt also strips
    // mnemonic ampersands and trailing dots from the text. A row whose text contained those would
    // therefore need its tooltip written out. The rich text rows have a null text and depend on
    // their explicit tooltip here.
    QCOMPARE(action->toolTip(), QString::fromUtf8(row.toolTip ? row.toolTip : row.text));
    // Comparing key sequences rather than strings makes the result independent of how the shortcut
    // is spelled: "PgUp" becomes the page up key and "Ctrl++" the plus key with Ctrl. The empty
    // sequence for a null entry makes an unexpected shortcut fail as well.
    QCOMPARE(action->shortcut(), row.shortcut ? QKeySequence(QString::fromUtf8(row.shortcut)) : QKeySequence());
    // Entries such as "not checkable" only record the default in the table; they do not match
    // here, so the expected value is false, just as for an empty flags string.
    QCOMPARE(action->isCheckable(), flags.contains(QStringLiteral("checkable")));
    // This is live state rather than a fixed property: triggering a checkable action changes it.
    // The comparison holds only while nothing has toggled the actions since the form was set up.
    // In the table "checked" appears only together with "checkable", as for actionStylus.
    QCOMPARE(action->isChecked(), flags.contains(QStringLiteral("checked")));
    // The flag names the exception, so the test is negated: actions are expected to be enabled
    // unless the row says otherwise. Code that enables or disables actions according to the
    // program's state must not have run before this check.
    QCOMPARE(action->isEnabled(), !flags.contains(QStringLiteral("disabled")));
    // Concerns the action's own visible property, not whether a toolbar or menu is showing it at
    // the moment, so no window has to be on screen. Only actionCheckUpdate is expected to be
    // hidden.
    QCOMPARE(action->isVisible(), !flags.contains(QStringLiteral("hidden")));
    // If an action does not set this property, Qt answers according to the application attribute
    // AA_DontShowIconsInMenus. The expected default of true therefore needs a test application in
    // which that attribute is not set. The entry "icon in menus" does not equal the flag searched
    // for and so leaves the default in place.
    QCOMPARE(action->isIconVisibleInMenu(), !flags.contains(QStringLiteral("no icon in menus")));
    // TextHeuristicRole is the default of QAction. On macOS it lets Qt move an action into the
    // application menu because of its text, for instance one that reads "Quit"; NoRole prevents
    // that. actionQuit is the row that carries the flag.
    QCOMPARE(action->menuRole(), flags.contains(QStringLiteral("menu role none")) ? QAction::NoRole
                                                                                 : QAction::TextHeuristicRole);
    // Auto-repeat is on by default, which means that holding the shortcut down triggers the action
    // again and again. Only actionWebShowHideOnDisplay is expected to have it switched off.
    QCOMPARE(action->autoRepeat(), !flags.contains(QStringLiteral("no auto-repeat")));
    // The context is compared independently of the shortcut. actionCut, actionCopy and actionPaste
    // carry the flag although their shortcut column is null: they must have the application-wide
    // context and, at the same time, no key sequence. Without the flag the expected value is
    // WindowShortcut, the default.
    QCOMPARE(action->shortcutContext(), flags.contains(QStringLiteral("application-wide shortcut"))
                                            ? Qt::ApplicationShortcut : Qt::WindowShortcut);
    // There is no column for status tips because no action is expected to have one. If the form is
    // to gain one, the row type needs a new field and this line has to compare with it.
    QCOMPARE(action->statusTip(), QString());

    // The first slot decides whether an icon is expected at all. actionCalibration has an empty
    // list, so its path is null and the action's icon must be null too. Rows with only "../" paths
    // still expect an icon that is not null, even though the loop below does not look at their
    // pictures.
    QCOMPARE(action->icon().isNull(), !row.images[0].path);
    // Visits the slots in table order; each picture is checked on its own, with its own mode and
    // state. A row that fills all three slots, such as actionBoard, ends the loop without meeting
    // a null path.
    for (const FormImage &image : row.images) {
        // Zeroed slots follow the used ones, so the first null path ends the list. Testing it here
        // also keeps the unset mode and state of such a slot from being taken for a real Normal
        // and On picture.
        if (!image.path)
            break;
        // Kept relative, without the resource prefix, because both the "../" test and the lookup
        // in imagesNotCompiledIn work on this form.
        const QString path = QString::fromUtf8(image.path);
        // A plain file path depends on the directory the program runs in, so its picture cannot be
        // compared reliably. Skipping only this entry, rather than leaving the loop, matters for
        // actionWeb: its first path starts with "../", but the On and Disabled pictures after it
        // are resources and still get checked.
        if (path.startsWith(QStringLiteral("../")))
            continue;
        // A leading colon makes Qt look in the compiled-in resources instead of the file system.
        // "toolbar/undo.png" becomes ":/images/toolbar/undo.png".
        const QString resource = QStringLiteral(":/images/") + path;
        // The set holds relative paths, so the lookup uses path and not resource. A match turns
        // the expectation around: the picture has to be absent, and there are no pixels to
        // compare. Several rows can share one entry, as the alignment actions do with
        // "drawingPalette/paint-bucketOn.png".
        if (imagesNotCompiledIn.contains(path)) {
            // Keeps the set honest: as soon as such a picture is added to the resources this
            // fails, and its entry has to be removed from the set, after which the picture is
            // compared like the others. The pointer from qPrintable belongs to a temporary and is
            // valid only within this expression, so it must not be stored.
            QVERIFY2(!QFile::exists(resource), qPrintable(resource));
            // Needed because the next check demands the opposite, that the resource exists.
            continue;
        }
        // Has to come before the pixel comparison. With a missing resource the expected image
        // would be null, and if the action's icon had nothing to draw either, two null images
        // would compare equal and hide the problem. Failing here also names the missing path
        // directly.
        QVERIFY2(QFile::exists(resource), qPrintable(resource));
        // The left side asks the action's icon for the picture in the row's mode and state; the
        // right side loads the same file into a new icon, where it is registered as Normal and
        // Off. It is therefore rendered unaltered, even when the row says Disabled. If the form
        // set no disabled picture, the left side would be Qt's greyed version of the normal one
        // and the images would differ. A missing On picture is less visible, since Qt falls back
        // to the Off one: for actionBoard both name board.png, so either way passes.
        QVERIFY2(iconImage(action->icon(), image.mode, image.state) == iconImage(QIcon(resource), QIcon::Normal, QIcon::Off),
                 qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(row.name), resource)));
    }
}
