#pragma once

#include "RemoveHimselfHandler.h"

#include <vector>

namespace merge_lib {

// Hands the page's annotations to the caller, who moves them onto the
// merged page, and removes /Annots from the XObject.
class AnnotsHandler : public RemoveHimselfHandler
{
public:
    AnnotsHandler(Object *page, const std::string &handlerName, std::vector<Object *> &annotations);

protected:
    void processElement(std::size_t start) override;

private:
    std::vector<Object *> &mAnnotations;
};

} // namespace merge_lib
