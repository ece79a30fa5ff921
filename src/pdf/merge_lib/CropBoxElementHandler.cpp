/*
 * Rewrites the page's /CropBox as a /BBox of the same rectangle and a /Matrix that shifts it,
 * turning to the parent when the page has none.
 */
#include "CropBoxElementHandler.h"

#include "Object.h"
#include "Rectangle.h"
#include "TokenUtils.h"

namespace merge_lib {

namespace {
const std::string cropBox = "/CropBox";
} // namespace

CropBoxElementHandler::CropBoxElementHandler(Object *page)
    : AbstractBoxElementHandler(page, cropBox)
{
}

void CropBoxElementHandler::changeElement(std::size_t start)
{
    Rectangle box(cropBox, pageContent().substr(start));
    // A corner at 10, 20 gives "1 0 0 1 -10 -20"; one at zero stays 0 rather than -0.
    const double tx = isEqual(box.x1, 0) ? 0 : -box.x1;
    const double ty = isEqual(box.y1, 0) ? 0 : -box.y1;
    box.setNewRectangleName("/BBox");
    removeElement(start);
    mPage->insertToContent(start, box.getStringRepresentation(" "));
    mPage->insertToContent(start, "/Matrix [ 1 0 0 1 " + doubleToStr(tx) + " " + doubleToStr(ty) + " ]\n");
}

void CropBoxElementHandler::elementNotFound()
{
    retrieveBoxFromParent();
}

} // namespace merge_lib
