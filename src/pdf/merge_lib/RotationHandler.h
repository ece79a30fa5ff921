#pragma once

#include "PageElementHandler.h"

namespace merge_lib {

class Page;

// Reads the page's /Rotate into the page being merged.
class RotationHandler : public PageElementHandler
{
public:
    RotationHandler(Object *page, const std::string &handlerName, Page &target);

protected:
    void processElement(std::size_t start) override;
    void changeElement(std::size_t start) override;

private:
    Page &mTarget;
};

} // namespace merge_lib
