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

void collectContent(Object *object, std::size_t begin, std::size_t end, std::string &out,
                    std::vector<Object *> *holders, int depth)
{
    if (depth > maxArrayDepth)
        throw Exception("Page contents nested too deep in object " + uIntToStr(object->getObjectNumber()));
    for (Object *child : object->getSortedByPositionChildren(begin, end)) {
        if (child->hasStream()) {
            std::string data;
            Filter(child).getDecodedStream(data);
            // Readers end a token where a stream ends: "Q" closing one stream
            // and "q" opening the next must not become "Qq".
            if (!out.empty() && !data.empty())
                out += '\n';
            out += data;
            continue;
        }
        collectContent(child, 0, child->getObjectContent().size(), out, holders, depth + 1);
        if (holders)
            holders->push_back(child);
    }
}

} // namespace

ContentHandler::ContentHandler(Object *page, const std::string &handlerName, bool keepFlateData)
    : PageElementHandler(page, handlerName)
    , mKeepFlateData(keepFlateData)
{
}

std::string ContentHandler::readContent(Object *object, std::size_t begin, std::size_t end,
                                       std::vector<Object *> *holders)
{
    std::string content;
    collectContent(object, begin, end, content, holders, 0);
    return content;
}

void ContentHandler::processElement(std::size_t start)
{
    const std::size_t end = findEndOfElementContent(start);
    if (mKeepFlateData) {
        const std::vector<Object *> streams = mPage->getChildrenByBounds(start, end);
        if (streams.size() == 1 && streams.front()->hasStream() && Filter(streams.front()).isPlainFlate()) {
            // The data runs up to endstream, the end of line before it
            // included, which its /Length does not count.
            std::string data;
            const std::size_t length = streams.front()->getDeclaredStreamLength();
            if (length != notFound && streams.front()->getStream(data) && data.size() >= length) {
                data.resize(length);
                mContent.swap(data);
                return;
            }
        }
    }
    std::vector<Object *> holders;
    std::string content = readContent(mPage, start, end, &holders);
    // An array object of the streams forgets them: they are written no more.
    for (Object *holder : holders)
        holder->removeChildrenByBounds(0, holder->getObjectContent().size());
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
