#pragma once

#include "PageElementHandler.h"

namespace merge_lib {

// A box of the page, which becomes the XObject's /BBox and /Matrix.
class AbstractBoxElementHandler : public PageElementHandler
{
public:
    AbstractBoxElementHandler(Object *page, const std::string &handlerName);
};

} // namespace merge_lib
