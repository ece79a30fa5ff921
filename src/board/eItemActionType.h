#pragma once

// Why content reaches the board; it decides the status messages and what a
// paste replaces.
enum eItemActionType { eItemActionType_None = 0, eItemActionType_Duplicate = 1, eItemActionType_Paste = 2 };
