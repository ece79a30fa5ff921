#pragma once

#include "AbstractBoxElementHandler.h"

namespace merge_lib {

// The media box becomes the /BBox, unless a crop box became it first: then
// the media box goes.
class MediaBoxElementHandler : public AbstractBoxElementHandler
{
public:
    explicit MediaBoxElementHandler(Object *page);

protected:
    void changeElement(std::size_t start) override;
    void elementNotFound() override;
};

} // namespace merge_lib
