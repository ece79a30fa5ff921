/*
 * Renames a page's /MediaBox key to /BBox and puts an identity /Matrix before it. A page with
 * neither key takes the box from its parent.
 */
#include "MediaBoxElementHandler.h"

#include "Object.h"
#include "RemoveHimselfHandler.h"
#include "TokenUtils.h"

namespace merge_lib {

namespace {
const std::string mediaBox = "/MediaBox";
const std::string boundingBox = "/BBox";
} // namespace

MediaBoxElementHandler::MediaBoxElementHandler(Object *page)
    : AbstractBoxElementHandler(page, mediaBox)
{
}

void MediaBoxElementHandler::changeElement(std::size_t start)
{
    if (findToken(pageContent(), boundingBox, 0) != notFound) {
        setNext(std::make_unique<RemoveHimselfHandler>(mPage, mediaBox));
        return;
    }
    mPage->eraseContent(start, mediaBox.size());
    mPage->insertToContent(start, boundingBox);
    // Inserted at the same start, so /Matrix ends up before /BBox and the old rectangle follows
    // its new key.
    mPage->insertToContent(start, "/Matrix [ 1 0 0 1 0 0 ]\n");
}

void MediaBoxElementHandler::elementNotFound()
{
    if (findToken(pageContent(), boundingBox, 0) == notFound)
        retrieveBoxFromParent();
}

} // namespace merge_lib
