#pragma once

#include "Object.h"

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace merge_lib {

class Document;

// Reads a PDF file into a Document: the cross-reference sections, newest
// first and then through /Prev to the older ones, the text of every object in
// use, the references between them and the pages in page-tree order. Only
// unencrypted files of versions 1.0 to 1.4 with classic cross-reference
// tables are read; anything else throws merge_lib::Exception.
//
// Damaged and hostile files throw or come out with the damaged objects left
// out; they never make the parser loop, read outside the file or hold more
// object text than the file has.
class Parser
{
public:
    Parser();
    virtual ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    // The caller owns the document.
    std::unique_ptr<Document> parseDocument(const std::string &path);

protected:
    using References = std::map<unsigned, Object::ReferencePositions>;

    // The reading steps, which the overlay parser replaces.
    virtual unsigned getRootObjectNumber();
    virtual void readPdf(const std::string &path);
    virtual void readObjects();
    virtual std::size_t getStartOfXref();

    // The text of the file, or of the window of it being read.
    const std::string &fileText() const { return mFileText; }
    void setFileText(std::string text);
    // The size of the whole file: it bounds offsets and the object text held.
    void setFileSize(std::size_t size);

    // Reads the object whose "n g obj" starts at offset of the file text and
    // registers it, unless its number is registered already. shift turns
    // positions in the file text into offsets in the file.
    void readObjectAt(std::size_t offset, std::size_t shift);

    // Token functions over the file text.
    std::string getNextToken(std::size_t &pos) const;
    std::size_t getEndOfLine(std::size_t pos) const;
    std::size_t countTokens(std::size_t begin, std::size_t end) const;

    // Where each registered object is referenced in text (before any stream).
    References getReferences(const std::string &text) const;

private:
    void createObjectTree(const std::string &path);
    void createDocument();
    void retrieveAllPages(Object *node);
    void clearParser();

    // The position after the "obj" of the header at offset.
    std::size_t readObjectHeader(std::size_t offset, unsigned &objectNumber, unsigned &generationNumber) const;
    // The object's text, from the first non-whitespace after its header.
    // lengthObject: the object that holds the stream's /Length, 0 when it is
    // stated in the dictionary itself.
    std::string getObjectContent(std::size_t afterHeader, unsigned objectNumber, Object::StreamBounds &streamBounds,
                                 bool &hasStream, unsigned &lengthObject) const;
    // Streams whose /Length another object holds end where that length says.
    void resolveIndirectLengths();
    // The first occurrence of a keyword at or after pos, from an index made
    // once per file text, so that objects overlapping in a damaged file do
    // not make every one of them search the rest of the file.
    static std::size_t firstAtOrAfter(const std::vector<std::size_t> &positions, std::size_t pos);
    // Reads the subsections of the section at pos; pos ends at its "trailer".
    void readXrefSection(std::size_t &pos, std::size_t &xrefBytes, std::set<std::size_t> &objectOffsets);

    Object *mRoot = nullptr;
    std::string mFileText;
    std::size_t mFileSize = 0;
    std::vector<std::size_t> mEndobjPositions;
    std::vector<std::size_t> mStreamPositions;
    std::vector<std::size_t> mEndstreamPositions;
    // The objects read so far, by number; the parser owns them until the
    // document takes them over.
    std::map<unsigned, std::unique_ptr<Object>> mObjects;
    // Streams read so far whose /Length is a reference: stream object, length object.
    std::vector<std::pair<unsigned, unsigned>> mIndirectLengths;
    // Object text that may still be registered: at most the file's size,
    // which no file whose objects do not overlap can exceed.
    std::size_t mTextBudget = 0;
    Document *mDocument = nullptr;
};

} // namespace merge_lib
