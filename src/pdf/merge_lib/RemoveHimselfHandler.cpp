/*
 * Answers the base handler's change step by removing the element at start, with nothing put in its
 * place.
 */
#include "RemoveHimselfHandler.h"

namespace merge_lib {

RemoveHimselfHandler::RemoveHimselfHandler(Object *page, const std::string &handlerName)
    : PageElementHandler(page, handlerName)
{
}

void RemoveHimselfHandler::changeElement(std::size_t start)
{
    removeElement(start);
}

} // namespace merge_lib
