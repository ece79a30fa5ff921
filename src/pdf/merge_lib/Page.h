#pragma once

#include <memory>
#include <string>
#include <vector>

class PageMergeDescription;

namespace merge_lib {

class Document;
class Object;

// One page of a document: its page dictionary (not owned) and its number.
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

    // Called on a page of the overlay document: a new page takes its place
    // in the page tree, drawing basePage (if any) and then this page, both
    // as form XObjects placed by description, which gains the
    // transformations that undo the base page's turn and box. The base
    // page's annotations move onto the new page; their appearances take
    // the fonts they borrow from the form of baseCatalog (the base
    // document's catalog) with them. duplicated: the base page serves
    // other pages too, so a copy of it is merged.
    void merge(Page *basePage, Object *baseCatalog, Document *overlayDocument, PageMergeDescription &description, bool duplicated);

    // Turns a page object into a form XObject in place: its box becomes
    // /BBox and /Matrix, its content streams its own stream, and the keys
    // only pages carry go; its annotations are handed to annotations.
    // keepFlateData: see ContentHandler.
    static Object *convertToFormXObject(Object *pageObject, std::vector<Object *> &annotations,
                                        bool keepFlateData = false);

private:
    Object *mPageObject = nullptr;
    unsigned mPageNumber;
    int mRotation = 0;
};

} // namespace merge_lib
