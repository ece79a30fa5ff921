/*
 * Passes the page and the element's name on to PageElementHandler.
 */
#include "AbstractBoxElementHandler.h"

namespace merge_lib {

AbstractBoxElementHandler::AbstractBoxElementHandler(Object *page, const std::string &handlerName)
    : PageElementHandler(page, handlerName)
{
}

} // namespace merge_lib
