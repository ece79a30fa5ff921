#include "ContentHandler.h"

#include "Exception.h"
#include "Filter.h"
#include "FlateDecode.h"
#include "Object.h"
#include "TokenUtils.h"

namespace merge_lib {

namespace {

// A /Contents array holds streams; anything nested deeper is no page.
constexpr int maxArrayDepth = 8;

// The decoded streams reached from the references of object between begin
// and end, in reference order; an object without stream contributes those
// of its own references, which it then forgets.
void collectContent(Object *object, std::size_t begin, std::size_t end, std::string &out, int depth)
{
    if (depth > maxArrayDepth)
        throw Exception("Page contents nested too deep in object " + uIntToStr(object->getObjectNumber()));
    for (Object *child : object->getSortedByPositionChildren(begin, end)) {
        if (child->hasStream()) {
            std::string data;
            Filter(child).getDecodedStream(data);
            out += data;
            continue;
        }
        const std::size_t size = child->getObjectContent().size();
        collectContent(child, 0, size, out, depth + 1);
        child->removeChildrenByBounds(0, size);
    }
}

} // namespace

ContentHandler::ContentHandler(Object *page, const std::string &handlerName)
    : PageElementHandler(page, handlerName)
{
}

void ContentHandler::processElement(std::size_t start)
{
    std::string content;
    collectContent(mPage, start, findEndOfElementContent(start), content, 0);
    FlateDecode().encode(content);
    mContent.swap(content);
}

void ContentHandler::changeElement(std::size_t start)
{
    removeElement(start);
    const std::size_t end = pageContent().rfind(">>");
    if (end == notFound)
        throw Exception("Wrong page object " + uIntToStr(mPage->getObjectNumber()) + ": no end of its dictionary");
    mPage->insertToContent(end, "/Filter /FlateDecode\n/Length " + uIntToStr(mContent.size()) + "\n");
    mPage->appendContent("\nstream\n");
    mPage->appendContent(mContent);
    // The end of line before endstream is not counted in /Length.
    mPage->appendContent("\nendstream\n");
    mPage->setHasStreamInContent();
}

} // namespace merge_lib
