/*
 * Takes the first run of digits in the element as the page's angle and hands it to the target
 * page, leaving the page text alone. An element without digits leaves the target's rotation as it
 * was.
 */
#include "RotationHandler.h"

#include "Object.h"
#include "Page.h"
#include "TokenUtils.h"

#include <climits>

namespace merge_lib {

RotationHandler::RotationHandler(Object *page, const std::string &handlerName, Page &target)
    : PageElementHandler(page, handlerName)
    , mTarget(target)
{
}

void RotationHandler::processElement(std::size_t start)
{
    const std::string element = pageContent().substr(start, findEndOfElementContent(start) - start);
    const std::size_t first = element.find_first_of(digits);
    if (first == notFound)
        return;
    std::size_t end = element.find_first_not_of(digits, first);
    if (end == notFound)
        end = element.size();
    // Longer runs of digits are no angle; they would not fit.
    if (end - first > 9)
        return;
    const int value = strToIntSkippingZeros(element.substr(first, end - first));
    // The sign counts only directly before the digits: "-90" gives -90.
    mTarget.setRotation(first > 0 && element[first - 1] == '-' ? -value : value);
}

void RotationHandler::changeElement(std::size_t)
{
}

} // namespace merge_lib
