/*
 * Finds, steps over, removes and inserts keys in the text of a page dictionary, working on the
 * text itself rather than on a parsed tree. The scanning helpers take a position and return the
 * one just past what they read, or the size of the text when it ends early. A handler looks up its
 * key with them and hands the position to the hooks of its subclass, which may edit the text. An
 * edit moves whatever follows it, so a position holds only until the next edit and each handler
 * searches anew.
 */
#include "PageElementHandler.h"

#include "Exception.h"
#include "Object.h"
#include "TokenUtils.h"

#include <set>

namespace merge_lib {

namespace {

// Deeper nesting than this inside one page key is no real page.
constexpr int maxNesting = 1000;

const std::set<std::string> &pageKeys()
{
    // Names stand here without their slash, unlike a handler's name, which is compared with the
    // slash included.
    static const std::set<std::string> keys = {
        "Type",      "Parent",         "LastModified", "Resources", "MediaBox",  "CropBox",
        "BleedBox",  "TrimBox",        "ArtBox",       "BoxColorInfo", "Contents", "Rotate",
        "Group",     "Thumb",          "B",            "Dur",       "Trans",     "Annots",
        "AA",        "Metadata",       "PieceInfo",    "StructParents", "ID",     "PZ",
        "SeparationInfo", "Tabs",      "TemplateInstantiated", "PresSteps", "UserUnit", "VP",
        "Subtype",   "FormType",       "BBox",         "Matrix",    "Ref",       "StructParent",
        "OPI",       "OC",             "Name"};
    return keys;
}

// White space and comments, which may stand between any two tokens.
std::size_t skipSpaces(const std::string &text, std::size_t pos)
{
    for (;;) {
        pos = text.find_first_not_of(whitespaces, pos);
        if (pos == notFound)
            return text.size();
        if (text[pos] != '%')
            return pos;
        // Stops on the line end itself; the next round skips it as white space and meets any
        // further comment.
        pos = text.find_first_of("\r\n", pos);
        if (pos == notFound)
            return text.size();
    }
}

std::size_t endOfToken(const std::string &text, std::size_t pos)
{
    while (pos < text.size() && !isWhitespaceOrDelimiter(text[pos]))
        ++pos;
    return pos;
}

bool isNumber(const std::string &text, std::size_t begin, std::size_t end)
{
    // A run of digits up to the end of the text gives notFound, which also counts as at or past
    // end. Signs and points fail the test: "1.5" stops at 1, before its end at 3.
    return end > begin && text.find_first_not_of(digits, begin) >= end;
}

// The end of the PDF value that starts at pos.
std::size_t endOfValue(const std::string &text, std::size_t pos, int depth)
{
    if (depth > maxNesting)
        throw Exception("Page dictionary nested too deep");
    if (pos >= text.size())
        return text.size();
    const char c = text[pos];
    // Tested before the single '<' below, which would take a dictionary for a hexadecimal string
    // and end it at the first '>'.
    if (text.compare(pos, 2, "<<") == 0) {
        pos += 2;
        for (;;) {
            pos = skipSpaces(text, pos);
            if (pos >= text.size())
                return pos;
            if (text.compare(pos, 2, ">>") == 0)
                return pos + 2;
            pos = endOfValue(text, pos, depth + 1);
        }
    }
    if (c == '[') {
        ++pos;
        for (;;) {
            pos = skipSpaces(text, pos);
            if (pos >= text.size())
                return pos;
            if (text[pos] == ']')
                return pos + 1;
            pos = endOfValue(text, pos, depth + 1);
        }
    }
    if (c == '(') {
        // Counts nested parentheses, so "(a(b)c)" ends at its last one. A backslash skips the
        // character after it, which keeps an escaped parenthesis out of the count.
        int open = 0;
        for (; pos < text.size(); ++pos) {
            if (text[pos] == '\\')
                ++pos;
            else if (text[pos] == '(')
                ++open;
            else if (text[pos] == ')' && --open == 0)
                return pos + 1;
        }
        return text.size();
    }
    if (c == '<') {
        const std::size_t close = text.find('>', pos);
        return close == notFound ? text.size() : close + 1;
    }
    if (c == '/')
        return endOfToken(text, pos + 1);
    // A stray delimiter, such as an unmatched ')', counts as a value of one character, so the
    // loops above always move forward.
    if (isWhitespaceOrDelimiter(c))
        return pos + 1;
    return endOfToken(text, pos);
}

} // namespace

// The page is not owned and must outlive the handler.
PageElementHandler::PageElementHandler(Object *page, const std::string &handlerName)
    : mPage(page)
    , mHandlerName(handlerName)
{
}

PageElementHandler::~PageElementHandler()
{
    // Unlinked one by one, so that a long chain does not recurse.
    while (mNext)
        mNext = std::move(mNext->mNext);
}

PageElementHandler *PageElementHandler::setNext(std::unique_ptr<PageElementHandler> next)
{
    // next must not be null, and a chain it already had is replaced. The old followers move behind
    // it first, since assigning mNext before that would destroy them.
    PageElementHandler *added = next.get();
    added->mNext = std::move(mNext);
    mNext = std::move(next);
    return added;
}

void PageElementHandler::processObjectContent()
{
    for (PageElementHandler *handler = this; handler; handler = handler->mNext.get()) {
        const std::size_t start = handler->findStartOfElement();
        if (start != notFound)
            handler->processElement(start);
    }
}

void PageElementHandler::changeObjectContent()
{
    // The next handler is taken after the call: a handler may link another
    // one right behind itself.
    for (PageElementHandler *handler = this; handler; handler = handler->mNext.get()) {
        // Searched only now, as the handlers before this one may have moved or removed text.
        const std::size_t start = handler->findStartOfElement();
        if (start == notFound)
            handler->elementNotFound();
        else
            handler->changeElement(start);
    }
}

bool PageElementHandler::isPageKey(const std::string &name)
{
    return pageKeys().count(name) != 0;
}

void PageElementHandler::processElement(std::size_t)
{
}

void PageElementHandler::elementNotFound()
{
}

const std::string &PageElementHandler::pageContent() const
{
    return mPage->getObjectContent();
}

std::size_t PageElementHandler::findStartOfElement() const
{
    // Only keys of the page dictionary itself count, not those of the
    // dictionaries it holds.
    const std::string &text = pageContent();
    const std::size_t open = text.find("<<");
    if (open == notFound)
        return notFound;
    std::size_t pos = open + 2;
    for (;;) {
        pos = skipSpaces(text, pos);
        if (pos >= text.size() || text.compare(pos, 2, ">>") == 0)
            return notFound;
        const std::size_t keyEnd = text[pos] == '/' ? endOfToken(text, pos + 1) : endOfValue(text, pos, 0);
        // The whole token must match, so "/B" is not found in "/BBox".
        if (text.compare(pos, keyEnd - pos, mHandlerName) == 0 && keyEnd - pos == mHandlerName.size())
            return pos;
        // Key and value are passed together, so a name used as a value is not taken for a key: in
        // "/Type /Page /Rotate 90" the search goes from /Type straight to /Rotate.
        pos = text[pos] == '/' ? findEndOfElementContent(pos) : keyEnd;
    }
}

std::size_t PageElementHandler::findEndOfElementContent(std::size_t start) const
{
    return findEndOfKeyAndValue(pageContent(), start);
}

std::size_t PageElementHandler::findEndOfKeyAndValue(const std::string &text, std::size_t start)
{
    // In "/Parent 12 0 R /Rotate 90" with start 0, the value begins at 8 and first ends at 10; the
    // generation and R carry the end to 14, and the closing skip to 15, where /Rotate starts.
    std::size_t pos = skipSpaces(text, endOfToken(text, start + 1));
    const std::size_t valueStart = pos;
    pos = endOfValue(text, pos, 0);
    // A reference is three tokens: number, generation and R.
    if (isNumber(text, valueStart, pos)) {
        const std::size_t generation = skipSpaces(text, pos);
        const std::size_t generationEnd = endOfToken(text, generation);
        const std::size_t r = skipSpaces(text, generationEnd);
        // R must be a token of one character. At the end of the text that test fails first, so
        // text[r] is not read there.
        if (isNumber(text, generation, generationEnd) && endOfToken(text, r) == r + 1 && text[r] == 'R')
            pos = r + 1;
    }
    return skipSpaces(text, pos);
}

void PageElementHandler::removeElement(std::size_t start)
{
    // The end is measured and the references dropped while the text is still whole; after the
    // erasure the same bounds would cover the elements that follow.
    const std::size_t end = findEndOfElementContent(start);
    mPage->removeChildrenByBounds(start, end);
    mPage->eraseContent(start, end - start);
}

void PageElementHandler::retrieveBoxFromParent()
{
    Object *holder = mPage->findPatternInObjOrParents(mHandlerName);
    if (!holder || holder == mPage)
        return;
    const std::string &text = holder->getObjectContent();
    const std::size_t name = text.find(mHandlerName);
    // Only a value written as an array is taken over; without both brackets after the name the
    // page stays as it is.
    const std::size_t open = name == notFound ? notFound : text.find('[', name);
    const std::size_t close = name == notFound ? notFound : text.find(']', name);
    if (open == notFound || close == notFound || close < open)
        return;
    // The last ">>" closes the outer dictionary, so the key does not land in a nested one.
    const std::size_t insertion = pageContent().rfind(">>");
    if (insertion == notFound)
        return;
    mPage->insertToContent(insertion, text.substr(name, close - name + 1) + "\n");
    // The inserted text begins with the key, so insertion is now the start of the element.
    changeElement(insertion);
}

} // namespace merge_lib
