/*
 * Collects the objects that /Annots refers to, by position, looking one level deeper when it names
 * an array object.
 */
#include "AnnotsHandler.h"

#include "Object.h"
#include "TokenUtils.h"

namespace merge_lib {

AnnotsHandler::AnnotsHandler(Object *page, const std::string &handlerName, std::vector<Object *> &annotations)
    : RemoveHimselfHandler(page, handlerName)
    , mAnnotations(annotations)
{
}

void AnnotsHandler::processElement(std::size_t start)
{
    // mAnnotations is a reference, so this replaces what the caller's vector held.
    mAnnotations = mPage->getSortedByPositionChildren(start, findEndOfElementContent(start));
    if (mAnnotations.empty())
        return;
    // /Annots named an array object rather than holding the array.
    Object *first = mAnnotations.front();
    const std::string &text = first->getObjectContent();
    // Either key marks the first object as an annotation itself, and the list stands.
    if (findToken(text, "/Rect", 0) == notFound && findToken(text, "/Subtype", 0) == notFound)
        mAnnotations = first->getSortedByPositionChildren(0, text.size());
}

} // namespace merge_lib
