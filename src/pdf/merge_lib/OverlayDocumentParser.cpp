/*
 * Reads the objects of a PDF through its cross-reference table, holding one stretch of the file in
 * memory at a time. readPdf just stores the path, so it has to come before the calls that read.
 * readObjects gets the offsets from readXRef, sorts them and hands the objects to readObjectAt
 * window by window. Each readPartOfFile replaces the text behind fileText(), so a position found
 * in one part means nothing after the next read.
 */
#include "OverlayDocumentParser.h"

#include "Exception.h"
#include "TokenUtils.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace merge_lib {

namespace {

const char freeEntry[] = "0000000000 65535 f ";
const char usedEntryEnd[] = " n";
// The shortest entry the table can hold: "0 0 n" and its end.
constexpr std::size_t shortestEntry = 6;

// The digits from the first one at or after pos, or nothing.
std::string digitRunFrom(const std::string &text, std::size_t pos)
{
    const std::size_t begin = text.find_first_of(digits, pos);
    if (begin == notFound)
        return std::string();
    std::size_t end = text.find_first_not_of(digits, begin);
    if (end == notFound)
        end = text.size();
    return text.substr(begin, end - begin);
}

} // namespace

OverlayDocumentParser::OverlayDocumentParser(std::size_t windowSize)
    : mWindowSize(std::max<std::size_t>(windowSize, 1))
{
}

void OverlayDocumentParser::readPdf(const std::string &path)
{
    mFileName = path;
}

std::size_t OverlayDocumentParser::getStartOfXref()
{
    return 0;
}

unsigned OverlayDocumentParser::getRootObjectNumber()
{
    readPartOfFile(-static_cast<long long>(trailerSize), trailerSize);
    return Parser::getRootObjectNumber();
}

// A negative offset counts back from the end and is clipped to the file: for 100 bytes, offset
// -1024 with length 1024 reads all 100. Any other range must lie wholly inside the file, or this
// throws.
void OverlayDocumentParser::readPartOfFile(long long offset, std::size_t length)
{
    const std::size_t size = getFileSize(mFileName);
    std::size_t begin = 0;
    if (offset < 0) {
        const std::size_t back = static_cast<std::size_t>(-offset);
        begin = back < size ? size - back : 0;
        length = std::min(length, size - begin);
    } else {
        begin = static_cast<std::size_t>(offset);
        // Testing begin first keeps size - begin from wrapping below zero.
        if (begin > size || length > size - begin)
            throw Exception("Part of " + mFileName + " at " + uIntToStr(begin) + " lies outside the file");
    }
    std::ifstream file(mFileName, std::ios::binary);
    std::string text(length, '\0');
    if (!file || !file.seekg(static_cast<std::streamoff>(begin))
        || !file.read(&text[0], static_cast<std::streamsize>(length)))
        throw Exception("File " + mFileName + " is absent");
    setFileText(std::move(text));
}

void OverlayDocumentParser::readXRef(std::map<unsigned, std::size_t> &offsets)
{
    const std::size_t size = getFileSize(mFileName);
    readPartOfFile(-static_cast<long long>(tailSize), tailSize);
    const std::size_t keyword = fileText().find("startxref");
    if (keyword == notFound)
        throw Exception("Cannot find startxref");
    const std::string start = digitRunFrom(fileText(), keyword + 9);
    if (start.empty())
        throw Exception("Cannot find startxref");
    const std::size_t xref = static_cast<std::size_t>(strToIntSkippingZeros(start));
    if (xref >= size)
        throw Exception("Cross-reference section at " + uIntToStr(xref) + " lies outside the file");

    readPartOfFile(static_cast<long long>(xref), size - xref);
    const std::string &table = fileText();
    // In "0 5" the count is 5 and includes the free entry of object 0, so the loop below reads
    // objects 1 to 4.
    const std::size_t subsection = table.find("0 ");
    const std::string countText = subsection == notFound ? std::string() : digitRunFrom(table, subsection + 2);
    if (countText.empty())
        throw Exception("Wrong xref in some document");
    const unsigned count = static_cast<unsigned>(strToIntSkippingZeros(countText));
    // Rejects a count the table has no room for before the loop starts: 600 bytes allow at most
    // 100 entries after the free one. Testing count > 1 first keeps count - 1 from wrapping when
    // the count is 0.
    if (count > 1 && count - 1 > table.size() / shortestEntry)
        throw Exception("Wrong xref in some document");
    std::size_t pos = table.find(freeEntry);
    if (pos == notFound)
        throw Exception("Wrong xref in some document");
    pos += sizeof(freeEntry) - 1;
    for (unsigned i = 1; i < count; ++i) {
        // "offset generation n": the merged file keeps the generations of
        // the base documents' objects.
        const std::size_t begin = table.find_first_of(digits, pos);
        // Each step passes notFound on, so the one check below catches a break anywhere in the
        // entry. An entry ending in "f" throws as well: after object 0, each number must be in
        // use.
        const std::size_t offsetEnd = begin == notFound ? notFound : table.find_first_not_of(digits, begin);
        const std::size_t generation = offsetEnd == notFound || table[offsetEnd] != ' ' ? notFound : offsetEnd + 1;
        const std::size_t generationEnd
            = generation == notFound ? notFound : table.find_first_not_of(digits, generation);
        if (generationEnd == notFound || generationEnd == generation
            || table.compare(generationEnd, sizeof(usedEntryEnd) - 1, usedEntryEnd) != 0)
            throw Exception("Wrong xref in some document");
        const std::size_t offset
            = static_cast<std::size_t>(strToIntSkippingZeros(table.substr(begin, offsetEnd - begin)));
        // readObjects relies on this bound when it subtracts a window's start from the file size.
        if (offset >= size)
            throw Exception("Object offset " + uIntToStr(offset) + " lies outside the file");
        offsets[i] = offset;
        pos = generationEnd + sizeof(usedEntryEnd) - 1;
    }
}

void OverlayDocumentParser::readObjects()
{
    std::map<unsigned, std::size_t> offsets;
    readXRef(offsets);
    const std::size_t size = getFileSize(mFileName);
    setFileSize(size);

    // An object reaches up to the next object of the file (or its end).
    std::vector<std::size_t> starts;
    for (const auto &entry : offsets)
        starts.push_back(entry.second);
    std::sort(starts.begin(), starts.end());
    // Numbers sharing an offset count as one object, which would otherwise be read twice.
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    // Starts 15, 80 and 200 in a file of 500 bytes give ends 80, 200 and 500. With no starts,
    // nothing is skipped and the loop below does not run.
    std::vector<std::size_t> ends(starts.begin() + (starts.empty() ? 0 : 1), starts.end());
    ends.push_back(size);

    std::size_t next = 0;
    while (next < starts.size()) {
        const std::size_t windowStart = starts[next];
        // A window always holds the first object not read yet, so each one
        // moves on, however large that object is.
        const std::size_t windowEnd = std::max(ends[next], windowStart + std::min(mWindowSize, size - windowStart));
        readPartOfFile(static_cast<long long>(windowStart), windowEnd - windowStart);
        // Takes the objects that end inside the window; one that is cut off opens the next window.
        // With the starts above and a window size of 100, the first window is 15 to 115 and yields
        // one object, and the second is stretched to 80 to 200 to hold the next.
        for (; next < starts.size() && ends[next] <= windowEnd; ++next)
            readObjectAt(starts[next] - windowStart, windowStart);
    }
}

} // namespace merge_lib
