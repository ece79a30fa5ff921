#include "Parser.h"

#include "Document.h"
#include "Exception.h"
#include "Page.h"
#include "TokenUtils.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <string_view>

namespace merge_lib {

namespace {

const char headerMark[] = "%PDF-1.";
const char wrongXref[] = "Wrong xref in some document";
const char noRoot[] = "Cannot find Root object !";
const char wrongDocument[] = "Some document is wrong";

// How far after an offset the object header ("12 0 obj") or the "xref"
// keyword may start: far more than any writer leaves, and it keeps an offset
// into a long run of blanks or digits from costing a scan of that run.
constexpr std::size_t headerWindow = 1024;
// The shortest line of a cross-reference table: one character and its end.
constexpr std::size_t shortestEntryLine = 2;
// What may stand between the end of a stream's data, as its length gives
// it, and its endstream keyword.
constexpr std::size_t declaredEndSlack = 8;

// The digits that start at pos (none when pos is not a digit).
std::string digitRunAt(const std::string &text, std::size_t pos)
{
    if (pos >= text.size())
        return std::string();
    std::size_t end = text.find_first_not_of(digits, pos);
    if (end == notFound)
        end = text.size();
    return text.substr(pos, end - pos);
}

std::vector<std::size_t> occurrences(const std::string &text, const char *keyword)
{
    std::vector<std::size_t> positions;
    for (std::size_t p = text.find(keyword); p != notFound; p = text.find(keyword, p + 1))
        positions.push_back(p);
    return positions;
}

// The next token of view from pos that ends at one of enders; pos moves to
// its end.
std::string_view tokenIn(std::string_view view, std::size_t &pos, const char *enders)
{
    const std::size_t begin = view.find_first_not_of(whitespaces, pos);
    if (begin == std::string_view::npos) {
        pos = view.size();
        return std::string_view();
    }
    std::size_t end = view.find_first_of(enders, begin);
    if (end == std::string_view::npos)
        end = view.size();
    pos = end;
    return view.substr(begin, end - begin);
}

// How a stream's dictionary gives its length: a number, a reference to
// the object holding the number, or neither.
struct DeclaredLength
{
    std::size_t bytes = notFound;
    unsigned lengthObject = 0;
};

// The length of a stream from the words after its /Length key.
DeclaredLength declaredLength(const std::string &dictionary, std::size_t afterKey)
{
    DeclaredLength declared;
    std::size_t end = 0;
    std::size_t begin = 0;
    TokenWalker walker(dictionary, afterKey);
    std::string_view words[3];
    int count = 0;
    for (; count < 3 && walker.next(begin, end); ++count)
        words[count] = std::string_view(dictionary).substr(begin, end - begin);
    if (count == 0)
        return declared;
    const auto number = [](std::string_view word) -> std::size_t {
        // "/Length 53/Filter/FlateDecode": the number is what the word starts with.
        const std::string digitsOfWord = digitRunAt(std::string(word), 0);
        if (digitsOfWord.empty() || digitsOfWord.size() != word.size())
            return notFound;
        try {
            return static_cast<std::size_t>(strToIntSkippingZeros(digitsOfWord));
        } catch (const Exception &) {
            return notFound;
        }
    };
    if (count == 3 && words[2] == "R") {
        const std::size_t object = number(words[0]);
        if (object != notFound && number(words[1]) != notFound && object <= std::numeric_limits<unsigned>::max())
            declared.lengthObject = static_cast<unsigned>(object);
        return declared;
    }
    declared.bytes = number(words[0]);
    return declared;
}

} // namespace

Parser::Parser() = default;

Parser::~Parser() = default;

std::unique_ptr<Document> Parser::parseDocument(const std::string &path)
{
    auto document = std::make_unique<Document>(path);
    mDocument = document.get();
    try {
        createObjectTree(path);
        createDocument();
    } catch (...) {
        clearParser();
        mDocument = nullptr;
        throw;
    }
    mDocument = nullptr;
    return document;
}

void Parser::createObjectTree(const std::string &path)
{
    readPdf(path);
    readObjects();
    const unsigned rootNumber = getRootObjectNumber();
    resolveIndirectLengths();
    // References to objects that were not read stay plain text.
    for (auto &entry : mObjects) {
        Object *object = entry.second.get();
        for (const auto &reference : getReferences(object->getObjectContent())) {
            const auto child = mObjects.find(reference.first);
            if (child != mObjects.end())
                object->addChild(child->second.get(), reference.second);
        }
    }
    const auto root = mObjects.find(rootNumber);
    if (root == mObjects.end())
        throw Exception(noRoot);
    mRoot = root->second.get();
    std::vector<std::unique_ptr<Object>> objects;
    objects.reserve(mObjects.size());
    for (auto &entry : mObjects)
        objects.push_back(std::move(entry.second));
    mObjects.clear();
    mDocument->addObjects(objects);
}

void Parser::createDocument()
{
    mDocument->setRoot(mRoot);
    const std::string &catalog = mRoot->getObjectContent();
    const std::size_t pages = catalog.find("/Pages");
    if (pages == notFound)
        throw Exception(wrongDocument);
    const std::size_t reference = catalog.find('R', pages);
    if (reference == notFound)
        throw Exception(wrongDocument);
    const std::vector<Object *> tree = mRoot->getChildrenByBounds(pages, reference);
    if (tree.size() != 1)
        throw Exception(wrongDocument);
    retrieveAllPages(tree.front());
    unsigned highest = 0;
    mRoot->retrieveMaxObjectNumber(highest);
    mDocument->setMaxObjectNumber(highest);
    clearParser();
}

void Parser::retrieveAllPages(Object *node)
{
    // Depth first in /Kids order, on a stack of its own: a page tree may be
    // deep, and one that leads back to a node it has passed would never end.
    std::set<const Object *> visited;
    std::vector<Object *> pending{node};
    while (!pending.empty()) {
        Object *current = pending.back();
        pending.pop_back();
        if (!visited.insert(current).second)
            throw Exception("The page tree leads back to object " + uIntToStr(current->getObjectNumber()));
        const std::string &text = current->getObjectContent();
        const std::size_t kids = findToken(text, "/Kids", 0);
        if (kids == notFound && findToken(text, "/Page", 0) != notFound) {
            auto page = std::make_unique<Page>(static_cast<unsigned>(mDocument->getPages().size() + 1));
            page->setPageObject(current);
            mDocument->addPage(std::move(page));
            continue;
        }
        if (kids == notFound)
            continue;
        const std::vector<Object *> children = current->getSortedByPositionChildren(kids, text.find(']', kids));
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

void Parser::resolveIndirectLengths()
{
    for (const auto &pending : mIndirectLengths) {
        const auto stream = mObjects.find(pending.first);
        const auto holder = mObjects.find(pending.second);
        if (stream == mObjects.end() || holder == mObjects.end() || holder->second->hasStream())
            continue;
        std::string number = holder->second->getObjectContent();
        trim(number);
        if (number.empty() || number.find_first_not_of(digits) != notFound || number.size() > 15)
            continue;
        const std::size_t length = static_cast<std::size_t>(std::stoull(number));
        Object &object = *stream->second;
        const std::size_t begin = object.getStreamBounds().first;
        if (length > mFileSize - std::min(begin, mFileSize))
            continue;
        // The data ends where its length says when the endstream keyword
        // follows there, after at most an end of line and some blanks.
        std::ifstream file(object.getFileName(), std::ios::binary);
        char after[declaredEndSlack + 9] = {};
        if (!file || !file.seekg(static_cast<std::streamoff>(begin + length)))
            continue;
        file.read(after, sizeof(after));
        const std::string_view read(after, static_cast<std::size_t>(file.gcount()));
        const std::size_t keyword = read.find_first_not_of(" \t\r\n\f");
        if (keyword != std::string_view::npos && keyword <= declaredEndSlack
            && read.compare(keyword, 9, "endstream") == 0)
            object.setStreamBounds(Object::StreamBounds(begin, begin + length + keyword));
    }
    mIndirectLengths.clear();
}

void Parser::clearParser()
{
    mIndirectLengths.clear();
    mRoot = nullptr;
    std::string().swap(mFileText);
    std::vector<std::size_t>().swap(mEndobjPositions);
    std::vector<std::size_t>().swap(mStreamPositions);
    std::vector<std::size_t>().swap(mEndstreamPositions);
    // Objects not handed to the document yet go with the failed parse.
    mObjects.clear();
    mFileSize = 0;
    mTextBudget = 0;
}

void Parser::setFileText(std::string text)
{
    mFileText = std::move(text);
    mEndobjPositions = occurrences(mFileText, "endobj");
    mStreamPositions = occurrences(mFileText, "stream");
    mEndstreamPositions = occurrences(mFileText, "endstream");
}

void Parser::setFileSize(std::size_t size)
{
    mFileSize = size;
    mTextBudget = size;
}

void Parser::readPdf(const std::string &path)
{
    const std::size_t size = getFileSize(path);
    std::ifstream file(path, std::ios::binary);
    std::string text(size, '\0');
    if (!file || !file.read(&text[0], static_cast<std::streamsize>(size)))
        throw Exception("File " + path + " is absent");
    if (text.compare(0, sizeof(headerMark) - 1, headerMark) != 0 || text.size() < sizeof(headerMark))
        throw Exception("Unrecognized header of PDF file");
    const char minor = text[sizeof(headerMark) - 1];
    if (minor < '0' || minor > '4')
        throw Exception(std::string(" File with verion 1.") + minor + " is not currently supported by merge library\n");
    setFileText(std::move(text));
    setFileSize(size);
}

std::size_t Parser::getStartOfXref()
{
    const std::size_t keyword = mFileText.rfind("startxref");
    if (keyword == notFound)
        throw Exception("Cannot find startxref");
    const std::size_t number = mFileText.find_first_of(digits, keyword + 9);
    if (number == notFound)
        throw Exception("Cannot find startxref");
    return static_cast<std::size_t>(strToIntSkippingZeros(digitRunAt(mFileText, number)));
}

void Parser::readObjects()
{
    // A /Prev back to a section read before would go round for ever.
    std::set<std::size_t> sections;
    // An offset listed again, in this section or an older one, names the
    // object read there already.
    std::set<std::size_t> objectOffsets;
    // The bytes of all sections together: sections that overlap each other
    // could otherwise make the reading quadratic.
    std::size_t xrefBytes = 0;
    std::size_t pos = getStartOfXref();
    for (;;) {
        if (pos >= mFileText.size())
            throw Exception("Cross-reference section at " + uIntToStr(pos) + " lies outside the file");
        if (!sections.insert(pos).second)
            throw Exception("Cross-reference sections lead back to the one at " + uIntToStr(pos));
        readXrefSection(pos, xrefBytes, objectOffsets);

        // The older section, named by /Prev in this section's trailer.
        const std::size_t trailer = findToken(mFileText, "trailer", pos);
        if (trailer == notFound)
            throw Exception("Cannot find trailer!");
        const std::size_t prev = mFileText.find("Prev ", trailer);
        if (prev == notFound)
            return;
        const std::string_view beforePrev = std::string_view(mFileText).substr(trailer, prev - trailer);
        if (beforePrev.find("startxref") != std::string_view::npos)
            return;
        pos = static_cast<std::size_t>(strToIntSkippingZeros(digitRunAt(mFileText, prev + 5)));
    }
}

void Parser::readXrefSection(std::size_t &pos, std::size_t &xrefBytes, std::set<std::size_t> &objectOffsets)
{
    const std::size_t sectionStart = pos;
    {
        std::size_t at = 0;
        const std::string_view head = std::string_view(mFileText).substr(pos, headerWindow);
        if (tokenIn(head, at, whitespaces) != "xref")
            throw Exception(wrongXref);
        pos += at;
    }
    const std::size_t lineStart = mFileText.find_first_not_of(whitespaces, pos);
    const std::size_t lineEnd = getEndOfLine(pos);
    if (lineStart == notFound || lineEnd == notFound || countTokens(lineStart, lineEnd) != 2)
        throw Exception(wrongXref);
    for (;;) {
        getNextToken(pos); // the first object number, which the objects' own headers repeat
        const std::size_t count = static_cast<std::size_t>(strToIntSkippingZeros(getNextToken(pos)));
        if (count > (mFileText.size() - std::min(pos, mFileText.size())) / shortestEntryLine)
            throw Exception(wrongXref);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t end = getEndOfLine(pos);
            if (end == notFound)
                throw Exception(wrongXref);
            if (countTokens(pos, end) == 3) {
                // A damaged entry or object is left out; the others still count.
                try {
                    const std::size_t offset = static_cast<std::size_t>(strToIntSkippingZeros(getNextToken(pos)));
                    getNextToken(pos);
                    if (getNextToken(pos) == "n" && objectOffsets.insert(offset).second)
                        readObjectAt(offset, 0);
                } catch (const Exception &) {
                }
            }
            pos = end + 1;
        }
        std::size_t peek = pos;
        if (getNextToken(peek) == "trailer")
            break;
    }
    xrefBytes += pos - sectionStart;
    if (xrefBytes > mFileText.size())
        throw Exception(wrongXref);
}

unsigned Parser::getRootObjectNumber()
{
    const std::size_t trailer = findToken(mFileText, "trailer", getStartOfXref());
    const std::size_t root = findToken(mFileText, "/Root", trailer);
    if (root == notFound)
        throw Exception(noRoot);
    if (findToken(mFileText, "/Encrypt", trailer) != notFound)
        throw Exception("Encrypted PDF is not supported!");
    return static_cast<unsigned>(strToIntSkippingZeros(digitRunAt(mFileText, root + 6)));
}

void Parser::readObjectAt(std::size_t offset, std::size_t shift)
{
    unsigned objectNumber = 0;
    unsigned generationNumber = 0;
    const std::size_t afterHeader = readObjectHeader(offset, objectNumber, generationNumber);
    // The newest definition was read first and stays.
    if (mObjects.count(objectNumber))
        return;
    Object::StreamBounds streamBounds(0, 0);
    bool hasStream = false;
    unsigned lengthObject = 0;
    std::string text = getObjectContent(afterHeader, objectNumber, streamBounds, hasStream, lengthObject);
    if (hasStream)
        streamBounds = Object::StreamBounds(streamBounds.first + shift, streamBounds.second + shift);
    if (hasStream && lengthObject != 0)
        mIndirectLengths.emplace_back(objectNumber, lengthObject);
    mTextBudget -= text.size();
    mObjects.emplace(objectNumber, std::make_unique<Object>(objectNumber, generationNumber, text,
                                                            mDocument->getDocumentName(), streamBounds, hasStream));
}

std::size_t Parser::readObjectHeader(std::size_t offset, unsigned &objectNumber, unsigned &generationNumber) const
{
    if (offset >= mFileText.size())
        throw Exception("Object offset " + uIntToStr(offset) + " lies outside the file");
    const std::string_view head = std::string_view(mFileText).substr(offset, headerWindow);
    std::size_t pos = 0;
    objectNumber = static_cast<unsigned>(strToIntSkippingZeros(std::string(tokenIn(head, pos, whitespaces))));
    generationNumber = static_cast<unsigned>(strToIntSkippingZeros(std::string(tokenIn(head, pos, whitespaces))));
    if (tokenIn(head, pos, whitespacesAndDelimiters) != "obj")
        throw Exception("Wrong object in PDF, in position " + uIntToStr(offset + pos) + " cannot continue!\n");
    return offset + pos;
}

std::string Parser::getObjectContent(std::size_t afterHeader, unsigned objectNumber,
                                     Object::StreamBounds &streamBounds, bool &hasStream,
                                     unsigned &lengthObject) const
{
    lengthObject = 0;
    const std::size_t content = mFileText.find_first_not_of(whitespaces, afterHeader);
    if (content == notFound)
        throw Exception("Wrong object " + uIntToStr(objectNumber) + "in PDF, cannot find content for it\n");
    const std::size_t endobj = firstAtOrAfter(mEndobjPositions, content);
    if (endobj == notFound)
        throw Exception("Corrupted PDF file, obj does not have matching endobj");
    const std::size_t endstream = firstAtOrAfter(mEndstreamPositions, content);
    hasStream = endstream != notFound && endstream < endobj;
    std::size_t textEnd = endobj;
    std::size_t keyword = notFound;
    if (hasStream) {
        // The first "stream" at or after the content comes at the latest
        // with the "endstream" found.
        keyword = firstAtOrAfter(mStreamPositions, content);
        std::size_t dataBegin = keyword + 6;
        while (dataBegin < mFileText.size() && mFileText[dataBegin] == '\r')
            ++dataBegin;
        if (dataBegin < mFileText.size() && mFileText[dataBegin] == '\n')
            ++dataBegin;
        if (dataBegin > endstream)
            throw Exception("Corrupted PDF file, the stream of object " + uIntToStr(objectNumber)
                            + " has no stream keyword");
        streamBounds = Object::StreamBounds(dataBegin, endstream);
        textEnd = dataBegin;
    }
    if (textEnd - content > mTextBudget)
        throw Exception("Corrupted PDF file, object " + uIntToStr(objectNumber) + " overlaps others");
    if (hasStream) {
        // A stated /Length lets data that holds the word endstream through;
        // it never reaches beyond the object's own endobj. A length held by
        // another object is looked up once every object has been read.
        const std::string dictionary = mFileText.substr(content, keyword - content);
        const std::size_t key = findKey(dictionary, "/Length", 0);
        const DeclaredLength length = key == notFound ? DeclaredLength() : declaredLength(dictionary, key + 7);
        lengthObject = length.lengthObject;
        if (length.bytes != notFound && length.bytes <= endobj - streamBounds.first) {
            const std::size_t end = firstAtOrAfter(mEndstreamPositions, streamBounds.first + length.bytes);
            if (end < endobj)
                streamBounds.second = end;
        }
    }
    return mFileText.substr(content, textEnd - content);
}

std::size_t Parser::firstAtOrAfter(const std::vector<std::size_t> &positions, std::size_t pos)
{
    const auto found = std::lower_bound(positions.begin(), positions.end(), pos);
    return found == positions.end() ? notFound : *found;
}

std::string Parser::getNextToken(std::size_t &pos) const
{
    std::size_t at = std::min(pos, mFileText.size());
    const std::string_view token = tokenIn(mFileText, at, whitespaces);
    pos = at;
    return std::string(token);
}

std::size_t Parser::getEndOfLine(std::size_t pos) const
{
    const std::size_t first = mFileText.find_first_not_of(whitespaces, pos);
    if (first == notFound)
        return notFound;
    return mFileText.find_first_of("\n\r", first);
}

std::size_t Parser::countTokens(std::size_t begin, std::size_t end) const
{
    end = std::min(end, mFileText.size());
    std::size_t count = 0;
    std::size_t pos = begin;
    for (;;) {
        pos = mFileText.find_first_not_of(whitespaces, pos);
        if (pos == notFound || pos >= end)
            return count;
        ++count;
        pos = mFileText.find_first_of(whitespaces, pos);
        if (pos == notFound)
            return count;
    }
}

Parser::References Parser::getReferences(const std::string &text) const
{
    References references;
    for (const Reference &reference : findReferences(text))
        references[reference.objectNumber].push_back(reference.position);
    return references;
}

} // namespace merge_lib
