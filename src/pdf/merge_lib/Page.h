#pragma once

namespace merge_lib {

class Object;

// One page of a document: its page dictionary (not owned) and its number.
// Not done yet: merge, which lays a base page and this overlay page onto one new page.
class Page
{
public:
    explicit Page(unsigned pageNumber);

    Object *getPageObject() const { return mPageObject; }
    void setPageObject(Object *pageObject) { mPageObject = pageObject; }
    unsigned getPageNumber() const { return mPageNumber; }
    // Degrees; a base page's /Rotate is kept here during a merge.
    int getRotation() const { return mRotation; }
    void setRotation(int rotation) { mRotation = rotation; }

    void recalculateObjectNumbers(unsigned &n);

private:
    Object *mPageObject = nullptr;
    unsigned mPageNumber;
    int mRotation = 0;
};

} // namespace merge_lib
