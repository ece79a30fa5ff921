#pragma once

// The kind of a row of a guide tree, kept under Qt::UserRole in its first
// two columns: an add row names the kind of entry it adds, entry rows carry
// none.
enum eOvTGAddItemType {
    eOvTGAddItemType_None = 0,
    eOvTGAddItemType_Action = 1,
    eOvTGAddItemType_Media = 2,
    eOvTGAddItemType_Url = 3,
    eOvTGAddItemType_File = 4
};
