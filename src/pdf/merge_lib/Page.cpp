#include "Page.h"

#include "Object.h"

namespace merge_lib {

Page::Page(unsigned pageNumber)
    : mPageNumber(pageNumber)
{
}

void Page::recalculateObjectNumbers(unsigned &n)
{
    if (mPageObject)
        mPageObject->recalculateObjectNumbers(n);
}

} // namespace merge_lib
