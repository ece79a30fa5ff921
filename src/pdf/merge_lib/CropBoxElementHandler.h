#pragma once

#include "AbstractBoxElementHandler.h"

namespace merge_lib {

// The crop box becomes the /BBox, and the /Matrix moves its corner to the
// origin.
class CropBoxElementHandler : public AbstractBoxElementHandler
{
public:
    explicit CropBoxElementHandler(Object *page);

protected:
    void changeElement(std::size_t start) override;
    void elementNotFound() override;
};

} // namespace merge_lib
