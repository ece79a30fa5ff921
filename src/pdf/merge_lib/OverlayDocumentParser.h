#pragma once

#include "Parser.h"

#include <cstddef>
#include <map>
#include <string>

namespace merge_lib {

// Reads the files the program writes itself, the printed overlay and the
// merged file, without holding the whole file: it relies on their layout
// (one cross-reference table "0 n" whose entries 1 .. n - 1 are all in use,
// then a short trailer) and reads the objects through a window moving over
// the file. Stream data stays in the file until it is written out.
class OverlayDocumentParser : public Parser
{
public:
    // Bytes read from the end of the file to find "startxref" and the trailer.
    static constexpr std::size_t tailSize = 30;
    static constexpr std::size_t trailerSize = 3 * tailSize;
    static constexpr std::size_t defaultWindowSize = 10485760;

    // windowSize: how much of the file is held at a time; an object larger
    // than that gets a window of its own size.
    explicit OverlayDocumentParser(std::size_t windowSize = defaultWindowSize);

protected:
    unsigned getRootObjectNumber() override;
    // Only takes the file's name: the overlay is not read whole, and its
    // header is the program's own.
    void readPdf(const std::string &path) override;
    void readObjects() override;
    // The trailer is looked for in the tail that getRootObjectNumber reads.
    std::size_t getStartOfXref() override;

private:
    // Reads length bytes from offset into the file text; a negative offset
    // counts from the end of the file (and a tail longer than the file is
    // the whole file).
    void readPartOfFile(long long offset, std::size_t length);
    // The offset of every object, by its entry in the table.
    void readXRef(std::map<unsigned, std::size_t> &offsets);

    std::string mFileName;
    std::size_t mWindowSize;
};

} // namespace merge_lib
