#pragma once

#include "PageElementHandler.h"

#include <string>
#include <vector>

namespace merge_lib {

// The page's content streams, joined and compressed, become the XObject's
// own stream.
class ContentHandler : public PageElementHandler
{
public:
    // keepFlateData: a single content stream of plain Flate data is taken
    // as it is instead of decoded and compressed again, for pages whose
    // writer compressed as this library does (the printed overlay).
    ContentHandler(Object *page, const std::string &handlerName, bool keepFlateData = false);

    // What the content streams referenced in object's text between begin
    // and end draw, decoded and joined as readers join them; an object that
    // holds references only (an array) gives those of its references, and
    // goes to holders.
    static std::string readContent(Object *object, std::size_t begin, std::size_t end,
                                   std::vector<Object *> *holders = nullptr);

protected:
    void processElement(std::size_t start) override;
    void changeElement(std::size_t start) override;

private:
    std::string mContent;
    const bool mKeepFlateData;
};

} // namespace merge_lib
