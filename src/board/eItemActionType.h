#pragma once

// Why content reaches the board: it decides which status messages the board
// shows when the content is placed, and what pasted text does.
enum eItemActionType {
    // Downloads, local files, drops on the board, widgets moved to the desktop.
    eItemActionType_None = 0,
    // The duplicate button of an item's frame.
    eItemActionType_Duplicate = 1,
    // The board's paste.
    eItemActionType_Paste = 2
};
