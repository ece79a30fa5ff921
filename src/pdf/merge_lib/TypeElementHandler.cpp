/*
 * Turns a page's type entry into that of a form XObject by editing the page text in place.
 */
#include "TypeElementHandler.h"

#include "Object.h"
#include "TokenUtils.h"

namespace merge_lib {

namespace {
const std::string pageType = "/Page";
} // namespace

TypeElementHandler::TypeElementHandler(Object *page)
    : PageElementHandler(page, "/Type")
{
}

void TypeElementHandler::changeElement(std::size_t start)
{
    const std::size_t value = findToken(pageContent(), pageType, start);
    // A /Page beyond the end of this entry belongs to something else and stays.
    if (value == notFound || value >= findEndOfElementContent(start))
        return;
    mPage->eraseContent(value, pageType.size());
    mPage->insertToContent(value, " /XObject\n");
    // The text just inserted is 10 characters long, so this lands right behind it.
    mPage->insertToContent(value + 10, "/Subtype /Form\n");
}

} // namespace merge_lib
