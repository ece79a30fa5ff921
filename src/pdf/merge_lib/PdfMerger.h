#pragma once

#include "PageDrawing.h"
#include "PageMergeDescription.h"
#include "StreamSpool.h"

#include <cstddef>
#include <ostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace merge_lib {
class Document;
}

// Lays the pages of base PDF files under the pages of an overlay PDF: each
// merged page draws its base page (if any) and then its overlay page, the
// base page's text and vector drawing kept as they are. The merged file is
// the overlay document with its pages replaced. Errors throw
// merge_lib::Exception. The library keeps state for the whole process:
// one merge at a time.
class PdfMerger
{
public:
    PdfMerger();
    ~PdfMerger();
    PdfMerger(const PdfMerger &) = delete;
    PdfMerger &operator=(const PdfMerger &) = delete;

    // A path loaded before is not parsed again.
    void loadBaseDocument(const char *path);
    void loadOverlayDocument(const char *path);
    // Merges the pages the descriptions name, in their order; the
    // descriptions gain the transformations of their pages. A description
    // whose base document was not loaded, or whose base page it lacks, gives
    // a page with the overlay alone. The streams each merged page draws
    // go to a scratch file as soon as it is merged, so a merge of many
    // pages holds none of them until the file is written.
    void mergePages(const char *overlayPath, std::vector<PageMergeDescription> &descriptions);
    // Writes the merged file; the file at path is replaced only by a
    // complete one that passes checkMerged.
    void saveMerged(const char *path);
    // The merged file into out; the number of bytes it has.
    std::size_t writeMerged(std::ostream &out);
    // Reads the merged file at path back and throws unless every merged
    // page draws all that its base page drew: its content and every
    // resource. What the library cannot merge it refuses, rather than
    // hand over a file that lost part of its base.
    void checkMerged(const char *path);

private:
    // Declared first so that it outlasts the objects that read from it.
    merge_lib::StreamSpool mSpool;
    std::map<std::string, std::unique_ptr<merge_lib::Document>> mBaseDocuments;
    std::unique_ptr<merge_lib::Document> mOverlayDocument;
    // What each merged page (by its number) must draw of its base page.
    std::map<int, merge_lib::PageDrawing> mExpectedDrawings;
};
