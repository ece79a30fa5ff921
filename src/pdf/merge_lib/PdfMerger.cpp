#include "PdfMerger.h"

#include "Document.h"
#include "Exception.h"
#include "Object.h"
#include "OverlayDocumentParser.h"
#include "Page.h"
#include "Parser.h"
#include "SaveFile.h"
#include "TokenUtils.h"

namespace {

const char noOverlay[] = "Error loading overlay document!";
// How much of the overlay, and of the merged file when it is read back, is
// held at a time: neither is held whole, however many pages it has.
constexpr std::size_t readWindowSize = 1 << 20;

// The parser of base documents, shared by every merger of the process.
merge_lib::Parser &sharedParser()
{
    static merge_lib::Parser parser;
    return parser;
}

// The form XObject a merged page draws its base page through.
merge_lib::Object *formOfBasePage(merge_lib::Object *page)
{
    if (!page)
        return nullptr;
    const std::string &text = page->getObjectContent();
    const std::size_t key = merge_lib::findKey(text, "/OriginalPage2", 0);
    if (key == merge_lib::notFound)
        return nullptr;
    const std::vector<merge_lib::Object *> forms
        = page->getChildrenByBounds(key, merge_lib::findEndOfValue(text, key + 14));
    return forms.size() == 1 ? forms.front() : nullptr;
}

// The forms a merged page draws, made by its merge, go aside.
void spoolMergedStreams(merge_lib::Object *mergedPage, merge_lib::StreamSpool &spool)
{
    for (const auto &child : mergedPage->getChildren())
        child.second.first->moveStreamTo(spool);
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
    merge_lib::OverlayDocumentParser parser(readWindowSize);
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
    // A base page serving several pages is read once.
    std::map<const merge_lib::Page *, merge_lib::PageDrawing> drawings;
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
        if (basePage) {
            // Read before the merge, which turns the base page into a form.
            auto drawn = drawings.find(basePage);
            if (drawn == drawings.end())
                drawn = drawings.emplace(basePage, merge_lib::PageDrawing::ofPage(basePage->getPageObject())).first;
            mExpectedDrawings[description.overlayPageNumber] = drawn->second;
        }
        overlayPage->merge(basePage, base ? base->getRoot() : nullptr, mOverlayDocument.get(), description, duplicated);
        spoolMergedStreams(overlayPage->getPageObject(), mSpool);
    }
}

void PdfMerger::saveMerged(const char *path)
{
    if (!mOverlayDocument)
        throw merge_lib::Exception(noOverlay);
    merge_lib::SaveFile file(path);
    if (!file.open())
        throw merge_lib::Exception(std::string("Access denied on file ") + path);
    writeMerged(file.stream());
    file.stream().flush();
    if (!file.stream())
        throw merge_lib::Exception(std::string("Cannot write the file ") + path);
    checkMerged(file.temporaryPath().c_str());
    if (!file.commit())
        throw merge_lib::Exception(std::string("Cannot write the file ") + path);
}

std::size_t PdfMerger::writeMerged(std::ostream &out)
{
    if (!mOverlayDocument)
        throw merge_lib::Exception(noOverlay);
    return mOverlayDocument->write(out);
}

void PdfMerger::checkMerged(const char *path)
{
    if (mExpectedDrawings.empty())
        return;
    merge_lib::OverlayDocumentParser parser(readWindowSize);
    const std::unique_ptr<merge_lib::Document> merged = parser.parseDocument(path);
    for (const auto &expected : mExpectedDrawings) {
        const std::string page = std::to_string(expected.first);
        const merge_lib::Page *mergedPage = merged->getPage(unsigned(expected.first));
        merge_lib::Object *form = mergedPage ? formOfBasePage(mergedPage->getPageObject()) : nullptr;
        if (!form)
            throw merge_lib::Exception("Page " + page + " of " + path + " does not draw its base page");
        const std::string lost = expected.second.differenceFrom(merge_lib::PageDrawing::ofForm(form));
        if (!lost.empty())
            throw merge_lib::Exception("Page " + page + " of " + path + " does not draw what its base page drew: "
                                       + lost);
    }
}
