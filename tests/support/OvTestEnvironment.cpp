/*
 * Installs a test's board for the life of the environment and prepares it again between tests. The
 * constructor hands the board its undo stack before installing it, and setTool() then finds the
 * installed board through OvBoardServices::instance(). reset() finishes by giving each split user
 * the pen through setTool().
 */
#include "OvTestEnvironment.h"

#include "app/OvSetting.h"
#include "app/OvSettings.h"
#include "palettes/OvCreateLinkPalette.h"
#include "board/OvDrawingController.h"
#include "board/OvStylusTool.h"

#include <QStandardPaths>

OvTestEnvironment::OvTestEnvironment()
{
    // Comes before the settings are read, so standard paths looked up from here on are the test
    // ones.
    QStandardPaths::setTestModeEnabled(true);
    OvSettings::settings()->init();
    board.stack = &stack;
    OvBoardServices::install(&board);
}

OvTestEnvironment::~OvTestEnvironment()
{
    // The board member dies after this body, so its installed pointer is withdrawn first.
    OvBoardServices::install(nullptr);
    OvDrawingController::destroyDrawingControllers();
}

void OvTestEnvironment::reset()
{
    // Deletes the undo commands while the board still has its scene and document.
    stack.clear();
    board.scene = nullptr;
    board.sceneIndex = -1;
    board.document = nullptr;
    board.control = nullptr;
    board.display = nullptr;
    board.container = nullptr;
    board.button = nullptr;
    board.polygon = nullptr;
    board.setSystemScaleFactor(1);
    // Emits zoomChanged even when the zoom was 1 already.
    board.setCurrentZoom(1);
    board.split = 0;
    board.presentation = false;
    board.scroll = QPoint();
    board.placed.clear();
    board.toolBar = 0;
    board.inlineScripts.clear();
    board.libraryKinds.clear();
    board.messages.clear();
    board.documentName.clear();
    board.askedDocumentNames.clear();
    board.spinningWheels.clear();
    board.warnings.clear();
    board.loadedUrls.clear();
    board.downloadWindowStates.clear();
    board.downloadsTabStates.clear();
    board.verbose = false;
    board.internetShown = 0;
    board.pageMoves.clear();
    board.duplicated.clear();
    board.duplicateArguments.clear();
    board.returnedToCreation.clear();
    delete board.linkPalette;
    board.window = nullptr;
    board.selectedTreeIndex = QPersistentModelIndex();
    board.keyboardAction = nullptr;
    board.keyboardActive = false;
    board.disabledStates.clear();
    board.insertedThumbPages.clear();
    OvSettings *settings = OvSettings::settings();
    settings->boardPenFineWidth->set(4.0);
    settings->boardPenMediumWidth->set(8.0);
    settings->boardMarkerFineWidth->set(12.0);
    for (int user = 0; user < OvSettings::splitUserCount; ++user) {
        settings->setPenWidthIndex(0, user);
        settings->setMarkerWidthIndex(0, user);
        setTool(user, OvStylusTool::Pen);
    }
}

void OvTestEnvironment::setTool(int user, int tool)
{
    // A user beyond the split mode takes no tool: the test's user is on the board.
    OvTestBoardServices *board = qobject_cast<OvTestBoardServices *>(OvBoardServices::instance());
    const int split = board ? board->split : 0;
    // Raises the split only as far as needed: user 1 on split 0 gets 1 during the call, then 0
    // again; user 0 on split 2 leaves it at 2.
    if (board)
        board->split = qMax(split, user);
    OvDrawingController::drawingController(user)->setStylusTool(tool);
    if (board)
        board->split = split;
}
