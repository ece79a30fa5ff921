#pragma once

#include "OvTestBoardServices.h"

#include <QUndoStack>

// The board and application of a test: standard paths in test mode, the
// settings read, and the test's board services with their undo stack
// installed for as long as the environment lives.
class OvTestEnvironment
{
public:
    OvTestEnvironment();
    ~OvTestEnvironment();
    OvTestEnvironment(const OvTestEnvironment &) = delete;
    OvTestEnvironment &operator=(const OvTestEnvironment &) = delete;

    // Back to the start of a test: an empty undo stack, a board with no page
    // and no views at scale and zoom 1 that was asked nothing, one user out
    // of presentation, and every user's pen with the fine widths.
    void reset();

    // Gives a split user a tool.
    static void setTool(int user, int tool);

    QUndoStack stack;
    OvTestBoardServices board;
};
