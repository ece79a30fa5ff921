/*
 * Merges a page of one document under a page of the overlay document by turning both into form
 * XObjects and building a new page dictionary that draws them. Page::merge drives the work: it
 * gathers rotation, crop and box offsets into the PageMergeDescription, converts the pages, then
 * writes the new page as text, noting where each reference starts. The helpers before it move
 * resources into objects that would otherwise lose them and adapt the base page's annotations.
 * Reading comes before conversion throughout, because conversion removes keys such as /Rotate and
 * /Parent from the page object itself. Text and child links are kept side by side, so an edit to a
 * reference has to change both.
 */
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

// /Rotate and /Parent are among the keys dropped here, so a page's rotation and anything it
// inherits must be read before convertToFormXObject runs on it.
const char *const pageOnlyKeys[] = {"/Parent", "/BleedBox", "/TrimBox", "/ArtBox", "/BoxColorInfo",
                                    "/Rotate", "/Thumb",    "/B",       "/Dur",    "/Trans"};
const char *const interactiveKeys[] = {"/AA",   "/ID",        "/PZ",      "/SeparationInfo", "/Tabs",
                                       "/TemplateInstantiated", "/PresSteps", "/UserUnit", "/VP"};

} // namespace

// Links the handlers into one chain, all working on the same page object: the unique_ptr holds the
// head and last follows the tail as each handler is added. The two calls at the end go to the
// head, processing before changing, and the pointer returned is the one passed in.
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

// With duplicated set, the conversion works on a clone owned by newObjects, which leaves the
// original a page for the next merge that needs it. Otherwise the base document's own object is
// converted and can't serve as a page again.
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

// Writes the value that runs from valueStart to valueEnd in holder into
// target at at, under key, with the references it holds.
void copyValueAs(Object *holder, std::size_t valueStart, std::size_t valueEnd, Object *target, std::size_t at,
                 const std::string &key)
{
    // The prefix length is part of every moved position. For "/Resources" it is 1 + 10 + 1 = 12
    // characters, so with at = 2 the shift is 14, and a reference at 105 in a value starting at
    // 100 lands at 105 - 100 + 14 = 19.
    const std::string prefix = " " + key + " ";
    target->insertToContent(at, prefix + holder->getObjectContent().substr(valueStart, valueEnd - valueStart) + " ");
    const std::size_t shift = at + prefix.size();
    // The target links to the same child objects as the holder; they are not cloned. Holder and
    // target must be different objects, since target may gain children while the holder's are
    // being walked.
    for (const auto &child : holder->getChildren()) {
        Object::ReferencePositions moved;
        for (std::size_t position : child.second.second) {
            if (position >= valueStart && position <= valueEnd)
                moved.push_back(position - valueStart + shift);
        }
        if (!moved.empty())
            target->addChild(child.second.first, moved);
    }
}

// Where the dictionary opens for keys to be added: just after its "<<".
std::size_t dictionaryInsertion(const Object *object)
{
    // A missing "<<" is passed on as notFound, because adding 2 to it would give a value that
    // looks like a real position.
    const std::size_t opening = object->getObjectContent().find("<<");
    return opening == notFound ? notFound : opening + 2;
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
    const std::size_t at = dictionaryInsertion(pageObject);
    if (key == notFound || at == notFound)
        return;
    copyValueAs(holder, key + resources.size(), endOfKeyValue(text, key), pageObject, at, resources);
}

// The form's default resources (/AcroForm /DR of the catalog): the object
// that holds their value and where it runs; no holder when there are none.
struct FormResources
{
    Object *holder = nullptr;
    std::size_t start = notFound;
    std::size_t end = notFound;
};

// The object a dictionary's key names by reference, or holder itself when
// the value is written there; valueStart is where the value begins in it.
Object *valueHolder(Object *holder, const std::string &key, std::size_t &valueStart)
{
    // For "/AcroForm 12 0 R" there is no "<<" inside the value, so the result is the object
    // referenced there, with valueStart 0. For a dictionary written in place the result is holder,
    // with valueStart 9 characters after the start of "/AcroForm". A value that is neither gives
    // null.
    const std::string &text = holder->getObjectContent();
    const std::size_t at = findKey(text, key, 0);
    if (at == notFound)
        return nullptr;
    const std::size_t end = endOfKeyValue(text, at);
    valueStart = at + key.size();
    if (text.find("<<", valueStart) < end)
        return holder;
    const std::vector<Object *> named = holder->getSortedByPositionChildren(valueStart, end);
    valueStart = named.empty() ? notFound : 0;
    return named.empty() ? nullptr : named.front();
}

// A null catalog, a catalog without a form and a form without /DR all give an empty result, which
// giveFormResources takes as nothing to copy.
FormResources formResourcesOf(Object *catalog)
{
    static const std::string defaults = "/DR";
    FormResources resources;
    std::size_t formStart = notFound;
    Object *form = catalog ? valueHolder(catalog, "/AcroForm", formStart) : nullptr;
    if (!form)
        return resources;
    const std::string &text = form->getObjectContent();
    // Searching from formStart matters when the form is written inside the catalog: a match ahead
    // of /AcroForm is passed over.
    const std::size_t key = findKey(text, defaults, formStart);
    if (key == notFound)
        return resources;
    resources.holder = form;
    // The range begins after the key itself, because the copy is written under /Resources instead
    // of /DR.
    resources.start = key + defaults.size();
    resources.end = endOfKeyValue(text, key);
    return resources;
}

// An appearance stream without resources of its own takes its fonts from
// the form's defaults, which the merged file's catalog does not carry: it
// gets a copy of them.
void giveFormResources(Object *stream, const FormResources &form)
{
    static const std::string resources = "/Resources";
    const std::string &content = stream->getObjectContent();
    const std::size_t streamKeyword = content.find("stream");
    const std::size_t own = findKey(content, resources, 0);
    const std::size_t at = dictionaryInsertion(stream);
    // Matches past the stream keyword lie in the stream's data, not in its dictionary: a
    // /Resources found there does not count as the stream's own, and a "<<" found there is no
    // place to insert.
    if (!form.holder || (own != notFound && own < streamKeyword) || at == notFound || at > streamKeyword)
        return;
    copyValueAs(form.holder, form.start, form.end, stream, at, resources);
}

// Form fields paint their background first; that fill would hide what the
// overlay draws under them, so it is dropped from every appearance stream.
void fixWidgetAppearance(Object *annotation, const FormResources &form)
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
        giveFormResources(stream, form);
        std::string data;
        Filter(stream).getDecodedStream(data);
        std::string word;
        std::size_t wordStart = notFound;
        for (std::size_t pos = 0; getNextWord(word, data, pos, &wordStart);) {
            // Only the first fill operator is blanked, so later ones still paint. Overwriting it
            // with a space keeps the other bytes where they are: "0 0 9 9 re f" keeps its length
            // and loses just the f.
            if (word == "f" || word == "F") {
                data[wordStart] = ' ';
                break;
            }
        }
        // Returns false, changing nothing, when the key is absent or turns up only after the
        // stream keyword, that is, in the data. Child links go before the text does, while at and
        // end still describe the same range; for "/Length 8 0 R" this drops the link to object 8
        // as well as the words.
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
        // The data is compressed again only if the dictionary named a filter; otherwise it goes
        // back as plain bytes. This has to come before /Length is written, since encoding changes
        // data.size().
        if (replaceValue("/Filter", "/Filter /FlateDecode "))
            FlateDecode().encode(data);
        // The old parameters described the encoding that was just undone and would make readers
        // misread the new data.
        replaceValue("/DecodeParms", "");
        // The size counts the data alone, not the line end written between it and endstream.
        replaceValue("/Length", "/Length " + uIntToStr(data.size()) + "\n");
        const std::string &content = stream->getObjectContent();
        // Searched for again because the replacements above may have moved the keyword.
        const std::size_t keyword = content.find("stream");
        if (keyword == notFound)
            continue;
        const std::size_t endstream = content.find("endstream", keyword);
        // When the text has no endstream, its last character is left in place and ends up between
        // the new data and the endstream appended below.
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

// Uses the transformations gathered so far, so merge calls it after the rotation, crop and box
// offsets have been added. An annotation without /Rect is left alone.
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
    // Without a reference in the value there is no link to redirect, and the text stays as it was.
    if (oldPages.empty())
        return;
    annotation->removeChildrenByBounds(key, end);
    std::string replacement = "/P " + uIntToStr(newPage->getObjectNumber()) + " "
                              + uIntToStr(newPage->getGenerationNumber()) + " R\n";
    // Padding keeps the text behind the entry in place when the new reference is shorter. An old
    // entry of 12 characters replaced by "/P 7 0 R" and its line end, 9 characters, gets 3 blanks.
    if (replacement.size() < end - key)
        replacement.append(end - key - replacement.size(), ' ');
    annotation->eraseContent(key, end - key);
    annotation->insertToContent(key, replacement);
    // The reference starts 3 characters after the key's start, behind "/P ".
    annotation->addChild(newPage, {key + 3});
}

std::string reference(const Object *object)
{
    return uIntToStr(object->getObjectNumber()) + " " + uIntToStr(object->getGenerationNumber()) + " R";
}

// The base page is drawn first so that the overlay lies on top. Each q and Q pair keeps one page's
// matrix from affecting the other. The names /OriginalPage1 and /OriginalPage2 must match those
// merge writes into the /XObject resources.
std::string buildMergedContentStream(const PageMergeDescription &description)
{
    std::string drawing;
    if (!description.skipBasePage)
        drawing += "1.000000 0 0 1.000000 0 0 cm\nq\n" + description.baseTransformation.getCMT()
                   + "/OriginalPage2 Do\nQ\n";
    if (!description.skipOverlayPage)
        drawing += "1.000000 0 0 1.000000 0 0 cm\nq\n" + description.overlayTransformation.getCMT()
                   + "/OriginalPage1 Do\nQ\n";
    // Compressed before the dictionary is put together, so that /Length gives the encoded size.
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

// The description d is changed along the way and its transformations add up, so a second merge
// needs a fresh one. On return mPageObject is the new page, and the former page object lives on as
// the overlay's form XObject.
void Page::merge(Page *basePage, Object *baseCatalog, Document *overlayDocument, PageMergeDescription &d, bool duplicated)
{
    // Every later use of basePage and baseXObject is behind this flag, which is what makes a null
    // base page acceptable.
    if (!basePage)
        d.skipBasePage = true;
    std::vector<std::unique_ptr<Object>> newObjects;

    Object *overlayXObject = nullptr;
    if (!d.skipOverlayPage) {
        // Read before the conversion below, which replaces the page's box keys with /BBox.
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
        // The line above maps -90 to 270 and 450 to 90; an angle such as 45 survives it and is
        // treated as no rotation here.
        if (mRotation % 90 != 0)
            mRotation = 0;
        d.baseTransformation.addRotation(mRotation);
        // Annotation rectangles are measured on the whole media box; the
        // content is drawn from the crop box's corner.
        if (basePageObject->getObjectContent().find("/Annots") != notFound) {
            if (Object *crop = basePageObject->findPatternInObjOrParents("/CropBox")) {
                const Rectangle box("/CropBox", crop->getObjectContent());
                // A crop box with its corner at (20, 30) adds a shift of (-20, -30). A coordinate
                // that counts as equal to 0 is passed as plain 0.
                if (!isEqual(box.x1, 0) || !isEqual(box.y1, 0))
                    d.baseTransformation.addTransformation(
                        Translation(isEqual(box.x1, 0) ? 0 : -box.x1, isEqual(box.y1, 0) ? 0 : -box.y1));
            }
        }
        // Has to precede the conversion, which removes the /Parent link. The copy goes into the
        // original page even when a clone is merged, so a later merge of the same page finds the
        // resources already there.
        copyInheritedResources(basePageObject);
        baseXObject = getBaseFormXObject(basePage, newObjects, annotations, duplicated);
        // /BBox exists only once the page has been converted.
        const Rectangle box("/BBox", baseXObject->getObjectContent());
        d.baseTransformation.addBoxTranslation(box.getWidth(), box.getHeight());
    }

    Object *node = nullptr;
    std::size_t kidsPosition = notFound;
    if (!overlayDocument->getRoot() || !overlayDocument->getRoot()->findObject("/Kids", node, kidsPosition))
        throw Exception(std::string("Wrong document ") + "There is no object with Kids field");
    // The positions of the old page's references in the /Kids text are kept, and the new page is
    // linked at the same places at the end of this function.
    const Object::ReferencePositions kids = node->removeChild(mPageObject);

    // The dictionary of the new page, with the positions of its references.
    std::string page = "<<\n/Type /Page\n/Contents ";
    // Each position is taken just before the reference is appended, so it points at the first
    // digit of the object number. Text must not be inserted ahead of it afterwards.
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
    // Stays notFound when the overlay is skipped, and is read again only under the same condition.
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
        const FormResources form = formResourcesOf(baseCatalog);
        for (Object *annotation : annotations) {
            fixWidgetAppearance(annotation, form);
            transformAnnotationRect(annotation, d);
            // Entry i belongs to annotations[i]; the loop that links the children relies on the
            // two lists running in step.
            annotationPositions.push_back(page.size());
            page += reference(annotation) + " ";
        }
    }
    page += "] \n>>\n";

    // Taking over the old page's number and generation keeps the reference already written in
    // /Kids correct for the new page.
    auto newPage = std::make_unique<Object>(mPageObject->getObjectNumber(), mPageObject->getGenerationNumber(), page);
    // Number 1 matches the "1 0 R" written after /Contents.
    auto content = std::make_unique<Object>(1, 0, buildMergedContentStream(d));
    // Kept as a plain pointer because newPage is moved into newObjects before its last use.
    Object *merged = newPage.get();
    merged->addChild(content.get(), {contentPosition});
    merged->addChild(node, {parentPosition});
    if (!d.skipOverlayPage)
        merged->addChild(overlayXObject, {overlayPosition});
    if (!d.skipBasePage) {
        merged->addChild(baseXObject, {basePosition});
        for (std::size_t i = 0; i < annotations.size(); ++i) {
            // Done in this second loop because /P must name the new page, which did not exist when
            // the annotations were first walked.
            updateAnnotationParent(annotations[i], merged);
            merged->addChild(annotations[i], {annotationPositions[i]});
        }
    }
    newObjects.push_back(std::move(newPage));
    newObjects.push_back(std::move(content));
    // Passes on the clone, if there is one, the new page and its content stream. They must outlive
    // this function, since the page tree and mPageObject go on pointing at the new page.
    overlayDocument->addObjects(newObjects);
    node->addChild(merged, kids);
    mPageObject = merged;
}

} // namespace merge_lib
