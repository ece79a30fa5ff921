#pragma once

#include "PageElementHandler.h"

namespace merge_lib {

// /Type /Page becomes /Type /XObject /Subtype /Form.
class TypeElementHandler : public PageElementHandler
{
public:
    explicit TypeElementHandler(Object *page);

protected:
    void changeElement(std::size_t start) override;
};

} // namespace merge_lib
