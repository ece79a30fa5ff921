#pragma once

struct sTeacherGuideElement;

// An entry widget of the teacher guide's trees that saves itself as one
// element of the page data.
class iOvTGSaveData
{
public:
    virtual ~iOvTGSaveData() = default;
    // A new element, which the caller owns; null when the entry has nothing
    // to save.
    virtual sTeacherGuideElement *saveData() = 0;
};
