#pragma once

#include "PageElementHandler.h"

namespace merge_lib {

// A page key that a form XObject may not carry: it goes.
class RemoveHimselfHandler : public PageElementHandler
{
public:
    RemoveHimselfHandler(Object *page, const std::string &handlerName);

protected:
    void changeElement(std::size_t start) override;
};

} // namespace merge_lib
