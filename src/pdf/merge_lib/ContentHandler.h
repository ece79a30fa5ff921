#pragma once

#include "PageElementHandler.h"

#include <string>

namespace merge_lib {

// The page's content streams, joined and compressed, become the XObject's
// own stream.
class ContentHandler : public PageElementHandler
{
public:
    ContentHandler(Object *page, const std::string &handlerName);

protected:
    void processElement(std::size_t start) override;
    void changeElement(std::size_t start) override;

private:
    std::string mContent;
};

} // namespace merge_lib
