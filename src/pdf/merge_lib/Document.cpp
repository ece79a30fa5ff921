#include "Document.h"

#include "Object.h"
#include "Page.h"

#include <iterator>

namespace merge_lib {

Document::Document(const std::string &name)
    : mDocumentName(name)
{
}

Document::~Document()
{
    mAllObjects.clear();
    mPages.clear();
}

Page *Document::getPage(unsigned pageNumber) const
{
    const auto page = mPages.find(pageNumber);
    return page == mPages.end() ? nullptr : page->second.get();
}

void Document::addPage(std::unique_ptr<Page> page)
{
    const unsigned number = page->getPageNumber();
    mPages[number] = std::move(page);
}

void Document::addObjects(std::vector<std::unique_ptr<Object>> &objects)
{
    mAllObjects.insert(mAllObjects.end(), std::make_move_iterator(objects.begin()),
                       std::make_move_iterator(objects.end()));
    objects.clear();
}

} // namespace merge_lib
