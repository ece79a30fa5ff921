#include "Page.h"

#include "AnnotsHandler.h"
#include "ContentHandler.h"
#include "CropBoxElementHandler.h"
#include "Document.h"
#include "Exception.h"
#include "Filter.h"
#include "FlateDecode.h"
#include "MediaBoxElementHandler.h"
#include "Object.h"
#include "PageMergeDescription.h"
#include "Rectangle.h"
#include "RemoveHimselfHandler.h"
#include "RotationHandler.h"
#include "TokenUtils.h"
#include "Translation.h"
#include "TypeElementHandler.h"

#include <algorithm>

namespace merge_lib {

namespace {

const char *const pageOnlyKeys[] = {"/Parent", "/BleedBox", "/TrimBox", "/ArtBox", "/BoxColorInfo",
                                    "/Rotate", "/Thumb",    "/B",       "/Dur",    "/Trans"};
const char *const interactiveKeys[] = {"/AA",   "/ID",        "/PZ",      "/SeparationInfo", "/Tabs",
                                       "/TemplateInstantiated", "/PresSteps", "/UserUnit", "/VP"};

} // namespace

Object *Page::convertToFormXObject(Object *pageObject, std::vector<Object *> &annotations, bool keepFlateData)
{
    auto chain = std::make_unique<CropBoxElementHandler>(pageObject);
    PageElementHandler *last = chain->setNext(std::make_unique<MediaBoxElementHandler>(pageObject));
    for (const char *key : pageOnlyKeys)
        last = last->setNext(std::make_unique<RemoveHimselfHandler>(pageObject, key));
    last = last->setNext(std::make_unique<AnnotsHandler>(pageObject, "/Annots", annotations));
    for (const char *key : interactiveKeys)
        last = last->setNext(std::make_unique<RemoveHimselfHandler>(pageObject, key));
    last = last->setNext(std::make_unique<TypeElementHandler>(pageObject));
    last->setNext(std::make_unique<ContentHandler>(pageObject, "/Contents", keepFlateData));
    chain->processObjectContent();
    chain->changeObjectContent();
    return pageObject;
}

namespace {

Object *getBaseFormXObject(Page *basePage, std::vector<std::unique_ptr<Object>> &newObjects,
                           std::vector<Object *> &annotations, bool duplicated)
{
    Object *pageObject = basePage->getPageObject();
    if (duplicated)
        pageObject = pageObject->getClone(newObjects);
    return Page::convertToFormXObject(pageObject, annotations);
}

// The end of the value of the key at key in text.
std::size_t endOfKeyValue(const std::string &text, std::size_t key)
{
    return PageElementHandler::findEndOfKeyAndValue(text, key);
}

// A page with no /Resources of its own takes a copy of those it inherits,
// since the XObject it becomes has no page-tree parents.
void copyInheritedResources(Object *pageObject)
{
    static const std::string resources = "/Resources";
    if (findKey(pageObject->getObjectContent(), resources, 0) != notFound)
        return;
    Object *holder = pageObject->findPatternInObjOrParents(resources);
    if (!holder || holder == pageObject)
        return;
    const std::string &text = holder->getObjectContent();
    const std::size_t key = findKey(text, resources, 0);
    if (key == notFound)
        return;
    const std::size_t end = endOfKeyValue(text, key);
    const std::size_t insertion = pageObject->getObjectContent().find("<<");
    if (insertion == notFound)
        return;
    const std::size_t at = insertion + 2;
    pageObject->insertToContent(at, " " + text.substr(key, end - key) + " ");
    const std::size_t shift = at + 1;
    for (const auto &child : holder->getChildren()) {
        Object::ReferencePositions moved;
        for (std::size_t position : child.second.second) {
            if (position >= key && position <= end)
                moved.push_back(position - key + shift);
        }
        if (!moved.empty())
            pageObject->addChild(child.second.first, moved);
    }
}

// Form fields paint their background first; that fill would hide what the
// overlay draws under them, so it is dropped from every appearance stream.
void fixWidgetAppearance(Object *annotation)
{
    const std::string &text = annotation->getObjectContent();
    if (text.find("/Widget") == notFound)
        return;
    const std::size_t appearance = findKey(text, "/AP", 0);
    if (appearance == notFound)
        return;
    const std::size_t appearanceEnd = text.find(">>", appearance);
    if (appearanceEnd == notFound)
        return;
    for (Object *stream : annotation->getChildrenByBounds(appearance, appearanceEnd)) {
        if (!stream->hasStream())
            continue;
        std::string data;
        Filter(stream).getDecodedStream(data);
        std::string word;
        std::size_t wordStart = notFound;
        for (std::size_t pos = 0; getNextWord(word, data, pos, &wordStart);) {
            if (word == "f" || word == "F") {
                data[wordStart] = ' ';
                break;
            }
        }
        const auto replaceValue = [stream](const std::string &key, const std::string &replacement) {
            const std::string &content = stream->getObjectContent();
            const std::size_t at = findKey(content, key, 0);
            const std::size_t streamKeyword = content.find("stream");
            if (at == notFound || (streamKeyword != notFound && at > streamKeyword))
                return false;
            const std::size_t end = endOfKeyValue(content, at);
            stream->removeChildrenByBounds(at, end);
            stream->eraseContent(at, end - at);
            stream->insertToContent(at, replacement);
            return true;
        };
        if (replaceValue("/Filter", "/Filter /FlateDecode "))
            FlateDecode().encode(data);
        replaceValue("/DecodeParms", "");
        replaceValue("/Length", "/Length " + uIntToStr(data.size()) + "\n");
        const std::string &content = stream->getObjectContent();
        const std::size_t keyword = content.find("stream");
        if (keyword == notFound)
            continue;
        const std::size_t endstream = content.find("endstream", keyword);
        const std::size_t end = endstream != notFound ? endstream : content.size() - 1;
        stream->eraseContent(keyword, end - keyword);
        if (endstream != notFound) {
            stream->insertToContent(keyword, "\nstream\n" + data + "\n");
        } else {
            stream->insertToContent(keyword, "\nstream\n" + data);
            stream->appendContent("endstream\n");
        }
        stream->setHasStreamInContent();
    }
}

void transformAnnotationRect(Object *annotation, const PageMergeDescription &description)
{
    Object *holder = nullptr;
    std::size_t position = notFound;
    if (!annotation->findObject("/Rect", holder, position))
        return;
    Rectangle rectangle("/Rect", holder->getObjectContent());
    rectangle.recalculateInternalRectangleCoordinates(description.baseTransformation.getAnnotsTransformations());
    rectangle.updateRectangle(annotation, " ");
}

// The annotation's /P names the page it lies on: now the merged page.
void updateAnnotationParent(Object *annotation, Object *newPage)
{
    const std::string &text = annotation->getObjectContent();
    const std::size_t key = findKey(text, "/P", 0);
    if (key == notFound)
        return;
    const std::size_t end = endOfKeyValue(text, key);
    const std::vector<Object *> oldPages = annotation->getSortedByPositionChildren(key, end);
    if (oldPages.empty())
        return;
    annotation->removeChildrenByBounds(key, end);
    std::string replacement = "/P " + uIntToStr(newPage->getObjectNumber()) + " "
                              + uIntToStr(newPage->getGenerationNumber()) + " R\n";
    if (replacement.size() < end - key)
        replacement.append(end - key - replacement.size(), ' ');
    annotation->eraseContent(key, end - key);
    annotation->insertToContent(key, replacement);
    annotation->addChild(newPage, {key + 3});
}

std::string reference(const Object *object)
{
    return uIntToStr(object->getObjectNumber()) + " " + uIntToStr(object->getGenerationNumber()) + " R";
}

std::string buildMergedContentStream(const PageMergeDescription &description)
{
    std::string drawing;
    if (!description.skipBasePage)
        drawing += "1.000000 0 0 1.000000 0 0 cm\nq\n" + description.baseTransformation.getCMT()
                   + "/OriginalPage2 Do\nQ\n";
    if (!description.skipOverlayPage)
        drawing += "1.000000 0 0 1.000000 0 0 cm\nq\n" + description.overlayTransformation.getCMT()
                   + "/OriginalPage1 Do\nQ\n";
    FlateDecode().encode(drawing);
    return "<<\n/Length " + uIntToStr(drawing.size()) + "\n/Filter /FlateDecode\n>>\nstream\n" + drawing
           + "\nendstream\n";
}

} // namespace

Page::Page(unsigned pageNumber)
    : mPageNumber(pageNumber)
{
}

void Page::recalculateObjectNumbers(unsigned &n)
{
    if (mPageObject)
        mPageObject->recalculateObjectNumbers(n);
}

void Page::merge(Page *basePage, Document *overlayDocument, PageMergeDescription &d, bool duplicated)
{
    if (!basePage)
        d.skipBasePage = true;
    std::vector<std::unique_ptr<Object>> newObjects;

    Object *overlayXObject = nullptr;
    if (!d.skipOverlayPage) {
        const Rectangle media("/MediaBox", mPageObject->getObjectContent());
        d.overlayTransformation.addBoxTranslation(media.getWidth(), media.getHeight());
        // The overlay page's own annotations do not reach the merged page.
        std::vector<Object *> dropped;
        // The overlay is the toolkit's print, compressed as this library
        // compresses: its content is kept as it is.
        overlayXObject = Page::convertToFormXObject(mPageObject, dropped, true);
    }

    Object *baseXObject = nullptr;
    std::vector<Object *> annotations;
    if (!d.skipBasePage) {
        Object *basePageObject = basePage->getPageObject();
        // /Rotate is inherited like the boxes: a page without one of its
        // own is turned as the nearest page-tree node above it says.
        mRotation = 0;
        if (Object *rotated = basePageObject->findPatternInObjOrParents("/Rotate"))
            RotationHandler(rotated, "/Rotate", *this).processObjectContent();
        // Readers take the angle modulo 360 and ignore one that is no
        // multiple of 90.
        mRotation = ((mRotation % 360) + 360) % 360;
        if (mRotation % 90 != 0)
            mRotation = 0;
        d.baseTransformation.addRotation(mRotation);
        // Annotation rectangles are measured on the whole media box; the
        // content is drawn from the crop box's corner.
        if (basePageObject->getObjectContent().find("/Annots") != notFound) {
            if (Object *crop = basePageObject->findPatternInObjOrParents("/CropBox")) {
                const Rectangle box("/CropBox", crop->getObjectContent());
                if (!isEqual(box.x1, 0) || !isEqual(box.y1, 0))
                    d.baseTransformation.addTransformation(
                        Translation(isEqual(box.x1, 0) ? 0 : -box.x1, isEqual(box.y1, 0) ? 0 : -box.y1));
            }
        }
        copyInheritedResources(basePageObject);
        baseXObject = getBaseFormXObject(basePage, newObjects, annotations, duplicated);
        const Rectangle box("/BBox", baseXObject->getObjectContent());
        d.baseTransformation.addBoxTranslation(box.getWidth(), box.getHeight());
    }

    Object *node = nullptr;
    std::size_t kidsPosition = notFound;
    if (!overlayDocument->getRoot() || !overlayDocument->getRoot()->findObject("/Kids", node, kidsPosition))
        throw Exception(std::string("Wrong document ") + "There is no object with Kids field");
    const Object::ReferencePositions kids = node->removeChild(mPageObject);

    // The dictionary of the new page, with the positions of its references.
    std::string page = "<<\n/Type /Page\n/Contents ";
    const std::size_t contentPosition = page.size();
    page += "1 0 R\n";
    Rectangle mediaBox("/MediaBox");
    mediaBox.x2 = d.outPageWidth;
    mediaBox.y2 = d.outPageHeight;
    page += mediaBox.getStringRepresentation(" ");
    page += "/Parent ";
    const std::size_t parentPosition = page.size();
    page += uIntToStr(node->getObjectNumber()) + " 0 R\n";
    page += "/Resources <<\n/ProcSet [ /PDF /Text /ImageB /ImageC /ImageI ]\n/XObject <<\n";
    std::size_t overlayPosition = notFound;
    if (!d.skipOverlayPage) {
        page += "/OriginalPage1 ";
        overlayPosition = page.size();
        page += uIntToStr(overlayXObject->getObjectNumber()) + " 0 R\n";
    }
    std::size_t basePosition = notFound;
    if (!d.skipBasePage) {
        page += "/OriginalPage2 ";
        basePosition = page.size();
        page += reference(baseXObject) + "\n";
    }
    page += ">>\n>>\n/Annots [ ";
    std::vector<std::size_t> annotationPositions;
    if (!d.skipBasePage) {
        for (Object *annotation : annotations) {
            fixWidgetAppearance(annotation);
            transformAnnotationRect(annotation, d);
            annotationPositions.push_back(page.size());
            page += reference(annotation) + " ";
        }
    }
    page += "] \n>>\n";

    auto newPage = std::make_unique<Object>(mPageObject->getObjectNumber(), mPageObject->getGenerationNumber(), page);
    auto content = std::make_unique<Object>(1, 0, buildMergedContentStream(d));
    Object *merged = newPage.get();
    merged->addChild(content.get(), {contentPosition});
    merged->addChild(node, {parentPosition});
    if (!d.skipOverlayPage)
        merged->addChild(overlayXObject, {overlayPosition});
    if (!d.skipBasePage) {
        merged->addChild(baseXObject, {basePosition});
        for (std::size_t i = 0; i < annotations.size(); ++i) {
            updateAnnotationParent(annotations[i], merged);
            merged->addChild(annotations[i], {annotationPositions[i]});
        }
    }
    newObjects.push_back(std::move(newPage));
    newObjects.push_back(std::move(content));
    overlayDocument->addObjects(newObjects);
    node->addChild(merged, kids);
    mPageObject = merged;
}

} // namespace merge_lib
