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
    ContentHandler(Object *page, const std::string &handlerName);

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
};

} // namespace merge_lib
