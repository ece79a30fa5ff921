#include "PageDrawing.h"

#include "ContentHandler.h"
#include "Exception.h"
#include "Filter.h"
#include "Object.h"
#include "PageElementHandler.h"
#include "TokenUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include <zlib.h>

namespace merge_lib {

namespace {

// Beyond this a resource's objects are not followed any further, on either
// side alike.
constexpr std::size_t maximumObjects = 20000;
constexpr int maximumDepth = 200;
// What may stand between the end of a stream's data, as its /Length says,
// and its endstream keyword: the end of line and some blanks.
constexpr std::size_t streamEndSlack = 8;

// Keys whose references lead back to pages, not to what a page draws.
const std::set<std::string_view> &backReferenceKeys()
{
    static const std::set<std::string_view> keys{"/Parent", "/P", "/Pg", "/Dest", "/D"};
    return keys;
}

bool isUnsignedInteger(std::string_view token)
{
    return !token.empty() && token.find_first_not_of(digits) == std::string_view::npos;
}

// The fingerprint of a stream's data, taken eight bytes at a time: each
// step is one-to-one in the running value, so two streams that differ in
// one place always differ here.
std::uint64_t fingerprint(const std::string &data)
{
    std::uint64_t hash = 14695981039346656037ull ^ data.size();
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= data.size(); at += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, data.data() + at, sizeof word);
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
    }
    for (; at < data.size(); ++at)
        hash = (hash ^ static_cast<unsigned char>(data[at])) * 0x9e3779b97f4a7c15ull;
    return hash;
}

struct Span
{
    std::size_t begin;
    std::size_t end;
};

// Whether the token first starts a reference "n g R"; walker then moves
// past its R.
bool takeReference(std::string_view text, TokenWalker &walker, std::string_view first)
{
    if (!isUnsignedInteger(first))
        return false;
    std::size_t begin = 0;
    std::size_t end = 0;
    TokenWalker ahead = walker;
    if (ahead.next(begin, end) && isUnsignedInteger(text.substr(begin, end - begin)) && ahead.next(begin, end)
        && text.substr(begin, end - begin) == "R") {
        walker = ahead;
        return true;
    }
    return false;
}

// The end of the value whose first token ends at firstEnd: a dictionary or
// array whole, a reference "n g R" whole; walker moves past it.
std::size_t valueEnd(std::string_view text, TokenWalker &walker, std::size_t firstBegin, std::size_t firstEnd)
{
    const std::string_view first = text.substr(firstBegin, firstEnd - firstBegin);
    std::size_t begin = 0;
    std::size_t end = 0;
    if (first == "<<" || first == "[") {
        int depth = 1;
        while (walker.next(begin, end)) {
            const std::string_view token = text.substr(begin, end - begin);
            if (token == "<<" || token == "[")
                ++depth;
            else if ((token == ">>" || token == "]") && --depth == 0)
                return end;
        }
        return text.size();
    }
    TokenWalker ahead = walker;
    if (takeReference(text, ahead, first)) {
        std::size_t afterR = firstEnd;
        // The R's end: the third token from the first.
        TokenWalker count = walker;
        count.next(begin, afterR);
        count.next(begin, afterR);
        walker = ahead;
        return afterR;
    }
    return firstEnd;
}

struct Entry
{
    std::string key;
    Span value;
};

// The entries of the dictionary that opens at open in text.
std::vector<Entry> entriesOf(std::string_view text, std::size_t open)
{
    std::vector<Entry> entries;
    TokenWalker walker(text, open);
    std::size_t begin = 0;
    std::size_t end = 0;
    if (!walker.next(begin, end) || text.substr(begin, end - begin) != "<<")
        return entries;
    while (walker.next(begin, end)) {
        const std::string_view key = text.substr(begin, end - begin);
        if (key == ">>")
            break;
        if (key.front() != '/' || !walker.next(begin, end))
            continue;
        const std::size_t valueBegin = begin;
        entries.push_back({std::string(key), {valueBegin, valueEnd(text, walker, begin, end)}});
    }
    return entries;
}

// Writes what spans of objects name, each object once: its text without
// the object numbers, the objects it references in the order of their
// references, and its stream's size and fingerprint.
class Describer
{
public:
    std::string span(Object *holder, Span bounds)
    {
        std::string out;
        writeSpan(holder, bounds, out, 0);
        return out;
    }

    // The object a reference that starts at position in holder's text names.
    static Object *referenced(Object *holder, std::size_t position)
    {
        for (const auto &child : holder->getChildren()) {
            for (std::size_t p : child.second.second) {
                if (p == position)
                    return child.second.first;
            }
        }
        return nullptr;
    }

private:
    void writeSpan(Object *holder, Span bounds, std::string &out, int depth)
    {
        const std::string &text = holder->getObjectContent();
        const std::string_view view = std::string_view(text).substr(0, std::min(bounds.end, text.size()));
        TokenWalker walker(view, bounds.begin);
        std::size_t begin = 0;
        std::size_t end = 0;
        std::string_view previous;
        while (walker.next(begin, end)) {
            const std::string_view token = view.substr(begin, end - begin);
            if (token == "stream")
                break;
            const std::size_t reference = begin;
            if (takeReference(view, walker, token)) {
                out += "R";
                Object *child = referenced(holder, reference);
                if (!child)
                    out += "?";
                else if (!backReferenceKeys().count(previous))
                    writeObject(child, out, depth + 1);
                out += ' ';
                previous = std::string_view();
                continue;
            }
            out.append(token.data(), token.size());
            out += ' ';
            previous = token;
        }
    }

    void writeObject(Object *object, std::string &out, int depth)
    {
        const auto seen = mSeen.find(object);
        if (seen != mSeen.end()) {
            out += "@" + uIntToStr(seen->second);
            return;
        }
        mSeen.emplace(object, mSeen.size());
        if (mSeen.size() > maximumObjects || depth > maximumDepth) {
            out += "...";
            return;
        }
        out += "{ ";
        writeSpan(object, {0, object->getObjectContent().size()}, out, depth);
        if (object->hasStream()) {
            std::string data;
            object->getStream(data);
            checkLength(object, data);
            out += "stream " + uIntToStr(data.size()) + " " + std::to_string(fingerprint(data)) + " ";
        }
        out += "}";
    }

    // The data a parser found must be what the stream's /Length says it
    // is, give or take the end of line before endstream.
    static void checkLength(Object *object, const std::string &data)
    {
        const std::size_t length = object->getDeclaredStreamLength();
        if (length == notFound)
            return;
        const bool fits = data.size() >= length && data.size() - length <= streamEndSlack
                          && data.find_first_not_of(" \t\r\n\f", length) == notFound;
        if (!fits)
            throw Exception("The stream of object " + uIntToStr(object->getObjectNumber()) + " in "
                            + object->getFileName() + " is read as " + uIntToStr(data.size())
                            + " bytes, its /Length says " + uIntToStr(length));
    }

    std::map<const Object *, std::size_t> mSeen;
};

// Where the value of key in the dictionary text of object starts.
std::size_t valueOf(const std::string &text, const std::string &key)
{
    const std::size_t at = findKey(text, key, 0);
    return at == notFound ? notFound : at + key.size();
}

} // namespace

PageDrawing PageDrawing::ofPage(Object *page)
{
    PageDrawing drawing;
    const std::string &text = page->getObjectContent();
    const std::size_t contents = findKey(text, "/Contents", 0);
    if (contents != notFound) {
        const std::size_t end = PageElementHandler::findEndOfKeyAndValue(text, contents);
        // Walked once for the lengths of its streams, which reading does not check.
        Describer().span(page, {contents + 9, end});
        drawing.setContent(ContentHandler::readContent(page, contents, end));
    }
    if (Object *holder = page->findPatternInObjOrParents("/Resources"))
        drawing.readResources(holder);
    return drawing;
}

PageDrawing PageDrawing::ofForm(Object *form)
{
    PageDrawing drawing;
    std::string content;
    Filter(form).getDecodedStream(content);
    drawing.setContent(content);
    drawing.readResources(form);
    return drawing;
}

void PageDrawing::setContent(const std::string &content)
{
    mContentBytes = content.size();
    mContentFingerprint = fingerprint(content);
    // A second checksum of another kind beside the fingerprint; zlib takes
    // its length in pieces that fit its unsigned type.
    uLong checksum = crc32(0L, Z_NULL, 0);
    const auto *bytes = reinterpret_cast<const Bytef *>(content.data());
    for (std::size_t done = 0; done < content.size();) {
        const uInt piece = uInt(std::min<std::size_t>(content.size() - done, 1u << 30));
        checksum = crc32(checksum, bytes + done, piece);
        done += piece;
    }
    mContentChecksum = checksum;
}

void PageDrawing::readResources(Object *holder)
{
    const std::size_t value = valueOf(holder->getObjectContent(), "/Resources");
    if (value == notFound)
        return;
    // The dictionary itself, or the object a reference names.
    Object *dictionaryHolder = holder;
    std::size_t open = value;
    {
        const std::string &text = holder->getObjectContent();
        TokenWalker walker(text, value);
        std::size_t begin = 0;
        std::size_t end = 0;
        if (!walker.next(begin, end))
            return;
        if (takeReference(text, walker, std::string_view(text).substr(begin, end - begin))) {
            dictionaryHolder = Describer::referenced(holder, begin);
            if (!dictionaryHolder) {
                mResources["/Resources"] = "R?";
                return;
            }
            open = 0;
        } else {
            open = begin;
        }
    }
    Describer describer;
    const std::string &text = dictionaryHolder->getObjectContent();
    for (const Entry &category : entriesOf(text, open)) {
        // A category is a dictionary of names, given in place or by reference.
        Object *namesHolder = dictionaryHolder;
        std::size_t namesOpen = category.value.begin;
        if (text.compare(category.value.begin, 2, "<<") != 0) {
            Object *target = Describer::referenced(dictionaryHolder, category.value.begin);
            if (target && target->getObjectContent().compare(0, 2, "<<") == 0) {
                namesHolder = target;
                namesOpen = 0;
            } else {
                mResources[category.key] = describer.span(dictionaryHolder, category.value);
                continue;
            }
        }
        for (const Entry &name : entriesOf(namesHolder->getObjectContent(), namesOpen))
            mResources[category.key + " " + name.key] = describer.span(namesHolder, name.value);
    }
}

std::string PageDrawing::differenceFrom(const PageDrawing &other) const
{
    if (mContentBytes != other.mContentBytes || mContentFingerprint != other.mContentFingerprint
        || mContentChecksum != other.mContentChecksum)
        return "its content (" + uIntToStr(mContentBytes) + " bytes decoded, against " + uIntToStr(other.mContentBytes)
               + ")";
    for (const auto &resource : mResources) {
        const auto found = other.mResources.find(resource.first);
        if (found == other.mResources.end())
            return "its resource " + resource.first + ", which is missing";
        if (found->second != resource.second)
            return "its resource " + resource.first;
    }
    for (const auto &resource : other.mResources) {
        if (!mResources.count(resource.first))
            return "its resource " + resource.first + ", which it did not have";
    }
    return std::string();
}

} // namespace merge_lib
