#include "PdfMerger.h"

#include "Document.h"
#include "Exception.h"
#include "OverlayDocumentParser.h"
#include "Page.h"
#include "Parser.h"

namespace {

const char noOverlay[] = "Error loading overlay document!";

// The parser of base documents, shared by every merger of the process.
merge_lib::Parser &sharedParser()
{
    static merge_lib::Parser parser;
    return parser;
}

} // namespace

PdfMerger::PdfMerger() = default;

PdfMerger::~PdfMerger()
{
    mBaseDocuments.clear();
    mOverlayDocument.reset();
}

void PdfMerger::loadBaseDocument(const char *path)
{
    if (mBaseDocuments.count(path))
        return;
    std::unique_ptr<merge_lib::Document> document = sharedParser().parseDocument(path);
    mBaseDocuments.emplace(path, std::move(document));
}

void PdfMerger::loadOverlayDocument(const char *path)
{
    mOverlayDocument.reset();
    merge_lib::OverlayDocumentParser parser;
    mOverlayDocument = parser.parseDocument(path);
    if (!mOverlayDocument)
        throw merge_lib::Exception(noOverlay);
}

void PdfMerger::mergePages(const char *overlayPath, std::vector<PageMergeDescription> &descriptions)
{
    if (!mOverlayDocument)
        loadOverlayDocument(overlayPath);
    if (!mOverlayDocument)
        throw merge_lib::Exception(noOverlay);
    for (PageMergeDescription &description : descriptions) {
        merge_lib::Page *overlayPage = description.overlayPageNumber > 0
                                           ? mOverlayDocument->getPage(unsigned(description.overlayPageNumber))
                                           : nullptr;
        if (!overlayPage)
            throw merge_lib::Exception("There is no page with " + std::to_string(description.overlayPageNumber)
                                       + " number in " + overlayPath);
        // A name never loaded leaves an entry without document behind.
        const std::unique_ptr<merge_lib::Document> &base = mBaseDocuments[description.baseDocumentName];
        merge_lib::Page *basePage = base && description.basePageNumber > 0
                                        ? base->getPage(unsigned(description.basePageNumber))
                                        : nullptr;
        // A base page that serves several pages is merged from a copy each
        // time, since merging turns it into a form XObject.
        bool duplicated = false;
        if (basePage) {
            int uses = 0;
            for (const PageMergeDescription &other : descriptions) {
                if (other.basePageNumber == description.basePageNumber && ++uses == 2)
                    break;
            }
            duplicated = uses >= 2;
        }
        overlayPage->merge(basePage, mOverlayDocument.get(), description, duplicated);
    }
}

void PdfMerger::saveMerged(const char *path)
{
    if (!mOverlayDocument)
        throw merge_lib::Exception(noOverlay);
    mOverlayDocument->saveAs(path);
}
